#pragma once
#include <memory>
#include <vector>

#include "engine/audio/device.h"
#include "engine/scene/component.h"

namespace engine::audio {

class Clip;

/// Plays clips from a scene object: one main clip (optionally looping) plus any number of
/// overlapping one-shots. Owns one mixer channel from its first play until it is destroyed;
/// one-shots borrow free channels. Switching the component or its object off stops it.
class Player : public Behaviour<Player> {
public:
    Player() = default;
    /// Copies clip, loop and volume; the copy is silent until played.
    Player(const Player& other);
    ~Player() override;

    const std::shared_ptr<const Clip>& clip() const { return clip_; }
    /// A different clip stops the main clip if it was playing.
    void SetClip(std::shared_ptr<const Clip> clip);
    bool loop() const { return loop_; }
    /// Takes effect on the next Play.
    void SetLoop(bool on) { loop_ = on; }
    /// 0..1; applies at once to everything this player is playing.
    float volume() const { return volume_; }
    void SetVolume(float volume);

    /// Starts the main clip from its beginning (again, if it was playing). Nothing without a clip.
    void Play();
    /// Plays `clip` once at volume × `volumeScale`, over whatever else plays; main clip and loop
    /// flag stay as they were.
    void PlayOneShot(const std::shared_ptr<const Clip>& clip, float volumeScale = 1.0f);
    /// Stops the main clip and every one-shot.
    void Stop();
    /// The main clip or any one-shot is still sounding. On a silent or dummy device this follows
    /// the clip lengths on the game clock; on a real device it is what the mixer reports.
    bool IsPlaying() const;
    /// Seconds into the main clip (wrapping when it loops), by the game clock; 0 when stopped.
    float time() const;

    void OnDisable() override { Stop(); }

private:
    struct OneShot {
        Voice voice;
        float scale = 1;
    };
    Device* device();
    void PruneOneShots() const;

    std::shared_ptr<const Clip> clip_;
    bool loop_ = false;
    float volume_ = 1;

    Device* device_ = nullptr;  // set on first play; outlives the scene
    int channel_ = -1;
    Voice main_;
    double startedAt_ = 0;  // game seconds
    bool mainLoops_ = false;
    mutable std::vector<OneShot> oneShots_;
};

}  // namespace engine::audio
