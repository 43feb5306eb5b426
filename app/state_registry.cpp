#include "app/state_registry.h"

#include <cmath>

#include "engine/engine.h"

namespace app {

nlohmann::ordered_json StateRegistry::Snapshot(engine::Engine& engine) const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["frame"] = engine.frame();
    out["time"] = ReportedTime(engine.time().time);
    for (const auto& entry : reporters_) entry.reporter(out);
    // A reporter may not hide the clock.
    out["frame"] = engine.frame();
    out["time"] = ReportedTime(engine.time().time);
    out["paused"] = engine.paused();
    return out;
}

double ReportedTime(double seconds) {
    return std::round(seconds * 1e6) / 1e6;
}

}  // namespace app
