#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

/// What the control channel's "state" command reports. Scene builders add reporters for the parts
/// they build; each writes its own members into the snapshot. Members are a contract with test and
/// QA scripts: add new ones, never rename or drop one.
class StateRegistry {
public:
    using Reporter = std::function<void(nlohmann::ordered_json&)>;

    /// `name` is for diagnostics only; reporters run in the order they were added. Inline, so scene
    /// builders in the game library can register without linking the app library.
    void Add(std::string name, Reporter reporter) {
        reporters_.push_back({std::move(name), std::move(reporter), {}});
    }
    /// Always `frame` and `time` (seconds of game time), then every reporter's members.
    nlohmann::ordered_json Snapshot(engine::Engine& engine) const;
    /// The clock members and, of the rest, only those named in `only`, in the order of a full
    /// snapshot. Only the reporters that have written one of them run; a name no reporter has
    /// written yet runs them all.
    nlohmann::ordered_json Snapshot(engine::Engine& engine,
                                    const std::set<std::string>& only) const;
    size_t size() const { return reporters_.size(); }

private:
    struct Entry {
        std::string name;
        Reporter reporter;
        std::set<std::string> wrote;  // every member it has written so far
    };
    void RunReporter(Entry& entry, nlohmann::ordered_json& out) const;
    void AddClock(engine::Engine& engine, nlohmann::ordered_json& out) const;
    mutable std::vector<Entry> reporters_;
};

/// Game time in seconds for answers, rounded to the microsecond so that 1/60 s steps read well.
double ReportedTime(double seconds);

}  // namespace app
