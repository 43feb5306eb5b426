#pragma once
#include <SDL.h>

#include <memory>

namespace engine {
class Log;
}

namespace engine::input {

/// The device's accelerometer through SDL's sensor API. Holds the sensor subsystem and the open
/// sensor for as long as it lives.
class Accelerometer {
public:
    /// The first accelerometer SDL finds, or null (desktops have none).
    static std::unique_ptr<Accelerometer> Open(Log& log);
    /// Takes over an open sensor; the sensor subsystem must be initialised once for it.
    explicit Accelerometer(SDL_Sensor* sensor)
        : sensor_(sensor), id_(SDL_SensorGetInstanceID(sensor)) {}
    ~Accelerometer();
    Accelerometer(const Accelerometer&) = delete;
    Accelerometer& operator=(const Accelerometer&) = delete;

    SDL_SensorID instanceId() const { return id_; }

    /// SDL reports m/s² of the force holding the device up (+y at rest, upright); the game wants
    /// gravity's direction in g, so the reading is flipped and scaled: upright at rest is
    /// (0, -1, 0), tipped to the right gives x > 0.
    static float ToG(float metresPerSecond2);

private:
    struct Closer {
        void operator()(SDL_Sensor* s) const { SDL_SensorClose(s); }
    };
    std::unique_ptr<SDL_Sensor, Closer> sensor_;
    SDL_SensorID id_;
};

}  // namespace engine::input
