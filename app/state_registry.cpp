/*
 * Assembles the state JSON from the registered reporters and adds the clock and paused members
 * itself. Each reporter run also records the member names it wrote, and the filtered snapshot uses
 * that record to run only the reporters it needs.
 */
#include "app/state_registry.h"

#include <cmath>

#include "engine/engine.h"

namespace app {

void StateRegistry::RunReporter(Entry& entry, nlohmann::ordered_json& out) const {
    // Written apart and merged, so the registry learns which members each reporter holds; a
    // member written again keeps its first place, as if written into `out` directly.
    nlohmann::ordered_json part = nlohmann::ordered_json::object();
    entry.reporter(part);
    for (auto& [key, value] : part.items()) {
        entry.wrote.insert(key);
        out[key] = std::move(value);
    }
}

void StateRegistry::AddClock(engine::Engine& engine, nlohmann::ordered_json& out) const {
    out["frame"] = engine.frame();
    out["time"] = ReportedTime(engine.time().time);
}

nlohmann::ordered_json StateRegistry::Snapshot(engine::Engine& engine) const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    AddClock(engine, out);
    for (Entry& entry : reporters_) RunReporter(entry, out);
    // A reporter may not hide the clock.
    AddClock(engine, out);
    out["paused"] = engine.paused();
    return out;
}

nlohmann::ordered_json StateRegistry::Snapshot(engine::Engine& engine,
                                               const std::set<std::string>& only) const {
    // One name without a recorded writer is enough to force the full snapshot, which also brings
    // the records up to date.
    bool known = true;
    for (const std::string& name : only) {
        bool written = false;
        for (const Entry& entry : reporters_) written = written || entry.wrote.count(name);
        known = known && written;
    }
    nlohmann::ordered_json all;
    if (!known) {
        all = Snapshot(engine);
    } else {
        all = nlohmann::ordered_json::object();
        AddClock(engine, all);
        // A chosen reporter writes all its members, wanted or not; the copy below drops the extras
        // and keeps the order.
        for (Entry& entry : reporters_) {
            bool wanted = false;
            for (const std::string& name : only) wanted = wanted || entry.wrote.count(name);
            if (wanted) RunReporter(entry, all);
        }
        AddClock(engine, all);
        all["paused"] = engine.paused();
    }
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (auto& [key, value] : all.items())
        if (key == "frame" || key == "time" || key == "paused" || only.count(key))
            out[key] = std::move(value);
    return out;
}

double ReportedTime(double seconds) {
    // For example, one frame of 1/60 s is reported as 0.016667.
    return std::round(seconds * 1e6) / 1e6;
}

}  // namespace app
