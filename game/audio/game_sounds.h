#pragma once
#include <cstdint>

namespace engine {
class Node;
class Scene;
}  // namespace engine
class AudioManager;
enum class SoundType : int32_t;

/// An effect's own volume in the manager's table, 0..1.
float EffectVolume(SoundType type);

/// Renders the game's effects into clips and fills `manager`'s effect table with them and their
/// volumes. The music tracks are rendered the first time each is played (through `loadTrack`):
/// they take most of the rendering time and usually only one is needed at start.
void LoadGameSounds(AudioManager& manager);

/// The audio manager's scene object under `parent` (the root when null), with its music player
/// on a child "Music", loaded with the game's sounds.
AudioManager& CreateAudioManager(engine::Scene& scene, engine::Node* parent = nullptr);
