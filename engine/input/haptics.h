#pragma once
#include <memory>

namespace engine {
class Log;
}

namespace engine::input {

/// Whatever makes the device buzz. Tests swap in a counter; desktops without a rumble device get
/// a log line instead.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Vibrate() = 0;
};

/// Writes "vibrate" to the engine log: the stand-in where no haptic device exists.
class LogHaptics : public Haptics {
public:
    explicit LogHaptics(Log& log) : log_(log) {}
    void Vibrate() override;

private:
    Log& log_;
};

/// The first SDL haptic device with rumble (the vibrator on Android), or the log stand-in when
/// there is none. Opens SDL's haptic subsystem for as long as it lives.
std::unique_ptr<Haptics> OpenSdlHaptics(Log& log);

}  // namespace engine::input
