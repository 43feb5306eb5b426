#pragma once

namespace engine::audio {

/// The audio output (stub).
class Device {
public:
};

}  // namespace engine::audio
