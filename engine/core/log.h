#pragma once
#include <cstdio>
#include <memory>
#include <string>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

/// Diagnostics for developers: to stderr and to a log file in the data folder. Never shown to
/// the player.
class Log {
public:
    Log();
    ~Log();
    /// Also append every line to this file (created 0600).
    void OpenFile(const std::string& path);
    /// Lines below this level go nowhere.
    void SetLevel(LogLevel level) { level_ = level; }
    /// Lines below this level still go to the file but not to stderr.
    void SetConsoleLevel(LogLevel level) { consoleLevel_ = level; }

    void Write(LogLevel level, const std::string& line);
    void Debug(const std::string& line) { Write(LogLevel::Debug, line); }
    void Info(const std::string& line) { Write(LogLevel::Info, line); }
    void Warning(const std::string& line) { Write(LogLevel::Warning, line); }
    void Error(const std::string& line) { Write(LogLevel::Error, line); }

    /// The last line written, for tests.
    const std::string& lastLine() const { return last_; }
    /// Every line written since start, for tests (kept short: the last 200).
    const std::string& recent() const { return recent_; }

private:
    struct FileCloser {
        void operator()(std::FILE* f) const {
            if (f) std::fclose(f);
        }
    };
    std::unique_ptr<std::FILE, FileCloser> file_;
    LogLevel level_ = LogLevel::Debug;
    LogLevel consoleLevel_ = LogLevel::Info;
    std::string last_;
    std::string recent_;
    int recentLines_ = 0;
};

}  // namespace engine
