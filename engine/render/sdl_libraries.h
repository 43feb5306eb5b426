#pragma once

namespace engine::render {

/// Keeps SDL_ttf (and, when asked, SDL's video subsystem) initialised while any holder lives.
/// The libraries are process-wide, so holders are counted across renderers; the last one out
/// shuts them down.
class SdlLibraries {
public:
    explicit SdlLibraries(bool video);
    ~SdlLibraries();
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;

    /// False when SDL_ttf failed to start (texts then draw nothing).
    bool fontsReady() const { return fontsReady_; }
    /// False when the video subsystem was asked for and failed (no display).
    bool videoReady() const { return videoReady_; }

private:
    bool video_;
    bool fontsReady_ = false;
    bool videoReady_ = false;
};

}  // namespace engine::render
