#pragma once
#include <memory>
#include <string>

namespace app {

/// SDL for window mode: initialised once for the run, before the engine makes its window, and
/// shut down after the engine is gone.
class SdlSession {
public:
    /// Null with a reason in `error` when SDL cannot start (no display, say).
    static std::unique_ptr<SdlSession> Open(std::string& error);
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

private:
    SdlSession() = default;
};

}  // namespace app
