/*
 * Finds the first accelerometer that opens and keeps SDL's sensor subsystem running for it. A
 * successful init in Open is matched by one quit: in the destructor once a sensor is held, or at
 * the end of Open when none was.
 */
#include "engine/input/accelerometer.h"

#include <string>

#include "engine/core/log.h"

namespace engine::input {

std::unique_ptr<Accelerometer> Accelerometer::Open(Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) {
        log.Info(std::string("no sensors: ") + SDL_GetError());
        return nullptr;
    }
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        SDL_Sensor* sensor = SDL_SensorOpen(i);
        if (!sensor) {
            log.Warning(std::string("accelerometer would not open: ") + SDL_GetError());
            continue;
        }
        log.Info("accelerometer opened");
        return std::make_unique<Accelerometer>(sensor);
    }
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
    return nullptr;
}

Accelerometer::~Accelerometer() {
    // Left to member destruction, the sensor would close only after the subsystem had quit.
    sensor_.reset();
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

float Accelerometer::ToG(float metresPerSecond2) {
    return -metresPerSecond2 / SDL_STANDARD_GRAVITY;
}

}  // namespace engine::input
