/*
 * Chooses what carries out a vibration: an SDL device that can rumble, or the log. OpenSdlHaptics
 * never returns null, so its result can be used without a check. The haptic subsystem stays
 * initialised only while an SdlHaptics lives; the log fallback has nothing to quit.
 */
#include "engine/input/haptics.h"

#include <SDL.h>

#include <string>

#include "engine/core/log.h"

namespace engine::input {

void LogHaptics::Vibrate() {
    log_.Info("vibrate");
}

namespace {

struct HapticCloser {
    void operator()(SDL_Haptic* h) const { SDL_HapticClose(h); }
};

class SdlHaptics : public Haptics {
public:
    SdlHaptics(std::unique_ptr<SDL_Haptic, HapticCloser> device, Log& log)
        : device_(std::move(device)), log_(log) {}
    ~SdlHaptics() override {
        // Members are destroyed after this body, so without the reset the device would close after
        // its subsystem had quit.
        device_.reset();
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
    void Vibrate() override {
        // Strength 0..1, length in milliseconds: a short, firm buzz.
        if (SDL_HapticRumblePlay(device_.get(), 0.8f, 400) != 0)
            log_.Warning(std::string("vibrate failed: ") + SDL_GetError());
    }

private:
    std::unique_ptr<SDL_Haptic, HapticCloser> device_;
    Log& log_;
};

}  // namespace

std::unique_ptr<Haptics> OpenSdlHaptics(Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        log.Info(std::string("no haptics: ") + SDL_GetError());
        return std::make_unique<LogHaptics>(log);
    }
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        std::unique_ptr<SDL_Haptic, HapticCloser> device(SDL_HapticOpen(i));
        if (!device) continue;
        // Rumble must be initialised before it can play. A device failing either test is closed by
        // its unique_ptr.
        if (SDL_HapticRumbleSupported(device.get()) == SDL_TRUE &&
            SDL_HapticRumbleInit(device.get()) == 0)
            return std::make_unique<SdlHaptics>(std::move(device), log);
    }
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    log.Info("no rumble device: vibration goes to the log");
    return std::make_unique<LogHaptics>(log);
}

}  // namespace engine::input
