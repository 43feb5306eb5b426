#pragma once
#include <map>
#include <string>

namespace app {

/// Appends one JSON line per save notice of the game to a file:
/// {"save":"begun"|"landed","values":{KEY:TEXT,...}}. Each line goes out in one write, unbuffered,
/// so a kill -9 loses no line that was told and a checker can see what was on disk before it.
class SaveLog {
public:
    /// Opens (creates, appends to) `path`; `problem()` says why when it cannot.
    explicit SaveLog(const std::string& path);
    ~SaveLog();
    SaveLog(const SaveLog&) = delete;
    SaveLog& operator=(const SaveLog&) = delete;

    const std::string& problem() const { return problem_; }
    void Write(bool landed, const std::map<std::string, std::string>& values);

private:
    int fd_ = -1;
    std::string problem_;
};

}  // namespace app
