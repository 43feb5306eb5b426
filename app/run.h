#pragma once
#include <functional>
#include <string>

#include "app/options.h"
#include "engine/engine.h"

namespace app {

/// The engine set-up for these options.
engine::EngineConfig MakeEngineConfig(const Options& options, uint32_t seed);

/// One whole run of the game: SDL (window mode), the engine, the scene, the control channel and
/// the loop. `answer` receives the control channel's lines (main: stdout, flushed). Returns the
/// process exit code.
int Run(const Options& options, const std::function<void(const std::string&)>& answer);

}  // namespace app
