/*
 * Plays a main clip on a reserved channel and one-shots on borrowed ones, remembering the device's
 * voices to control them later. The device is looked up and the channel reserved only on first
 * use, so a player that never plays holds neither. Finished one-shots are dropped from the list
 * when the next one starts or the playing state is asked for.
 */
#include "engine/audio/player.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/clip.h"
#include "engine/engine.h"

namespace engine::audio {

// Device, channel and voices stay at their defaults, so two players never release the same
// channel.
Player::Player(const Player& other)
    : Behaviour<Player>(other), clip_(other.clip_), loop_(other.loop_), volume_(other.volume_) {}

Player::~Player() {
    if (!device_) return;
    for (auto& shot : oneShots_) device_->Stop(shot.voice);
    device_->ReleaseChannel(channel_);
}

Device* Player::device() {
    if (!device_) device_ = &engine().audio();
    return device_;
}

void Player::SetClip(std::shared_ptr<const Clip> clip) {
    if (clip == clip_) return;
    if (device_) device_->Stop(main_);
    // Forgetting the voice makes time() return 0 until the next Play.
    main_ = {};
    clip_ = std::move(clip);
}

void Player::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!device_) return;
    device_->SetVolume(main_, volume_);
    for (auto& shot : oneShots_) device_->SetVolume(shot.voice, volume_ * shot.scale);
}

void Player::Play() {
    if (!clip_) return;
    Device* d = device();
    if (channel_ < 0) channel_ = d->ReserveChannel();
    main_ = d->Play(channel_, *clip_, loop_, volume_);
    startedAt_ = d->now();
    // Keeps the loop flag this play started with, so a later SetLoop does not change how time()
    // wraps.
    mainLoops_ = loop_;
}

void Player::PlayOneShot(const std::shared_ptr<const Clip>& clip, float volumeScale) {
    if (!clip) return;
    PruneOneShots();
    // There is no upper limit here; the device clamps the product, so volume 0.5 at scale 3 plays
    // at 1.
    const float scale = std::max(volumeScale, 0.0f);
    Voice v = device()->PlayOnFreeChannel(*clip, volume_ * scale);
    if (v.valid()) oneShots_.push_back({v, scale});
}

void Player::Stop() {
    if (!device_) return;
    device_->Stop(main_);
    main_ = {};
    for (auto& shot : oneShots_) device_->Stop(shot.voice);
    oneShots_.clear();
}

void Player::PruneOneShots() const {
    if (!device_) return;
    std::erase_if(oneShots_, [&](const OneShot& s) { return !device_->IsPlaying(s.voice); });
}

float Player::time() const {
    if (!device_ || !clip_ || !device_->IsPlaying(main_)) return 0;
    const double t = device_->now() - startedAt_;
    const double length = clip_->length();
    // Five seconds into a 2-second clip gives 1 when looping and 2 otherwise.
    return static_cast<float>(mainLoops_ && length > 0 ? std::fmod(t, length)
                                                       : std::min(t, length));
}

bool Player::IsPlaying() const {
    if (!device_) return false;
    PruneOneShots();
    return device_->IsPlaying(main_) || !oneShots_.empty();
}

}  // namespace engine::audio
