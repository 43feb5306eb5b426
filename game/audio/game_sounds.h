#pragma once

namespace engine {
class Node;
class Scene;
}  // namespace engine
class AudioManager;

/// Renders the game's effects into clips and fills `manager`'s effect table with them and their
/// volumes. The music tracks are rendered the first time each is played (through `loadTrack`):
/// they take most of the rendering time and usually only one is needed at start.
void LoadGameSounds(AudioManager& manager);

/// The audio manager's scene object under `parent` (the root when null), with its music player
/// on a child "Music", loaded with the game's sounds.
AudioManager& CreateAudioManager(engine::Scene& scene, engine::Node* parent = nullptr);
