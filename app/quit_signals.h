#pragma once

namespace app {

/// SIGTERM and SIGINT ask the run to quit as the quit command does, instead of killing it
/// mid-frame (and instead of SDL's handlers, which only post an event a headless run never reads).
/// Installed once the engine is up, so they replace SDL's.
void InstallQuitSignals();
/// The signal that asked to quit, or 0.
int QuitSignal();

}  // namespace app
