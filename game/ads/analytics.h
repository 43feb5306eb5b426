#pragma once
#include <nlohmann/json.hpp>
#include <string>

// The analytics sink: each event is one JSON line appended to a file in the data folder.
namespace LocalAds {

/// One analytics parameter: a name and a text or number value.
struct Parameter {
    std::string name;
    nlohmann::json value;
    Parameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    Parameter(std::string n, const char* v) : name(std::move(n)), value(v) {}
    Parameter(std::string n, long long v) : name(std::move(n)), value(v) {}
    Parameter(std::string n, int v) : name(std::move(n)), value(v) {}
    Parameter(std::string n, double v) : name(std::move(n)), value(v) {}
};

class Analytics {
public:
    /// The file's name in the data folder.
    static constexpr const char* kFileName = "analytics.jsonl";

    /// `path`: the file to append to; empty: events are counted but written nowhere.
    explicit Analytics(std::string path = {}) : path_(std::move(path)) {}

    /// Appends {"time":seconds,"event":name,"params":{parameter}}. False (with the reason in
    /// lastError) when the line could not be written.
    bool LogEvent(const std::string& name, const Parameter& parameter, double time);
    /// Events logged in this run.
    int count() const { return count_; }
    const std::string& path() const { return path_; }
    const std::string& lastError() const { return lastError_; }

private:
    std::string path_;
    int count_ = 0;
    std::string lastError_;
};

}  // namespace LocalAds
