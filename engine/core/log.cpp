/*
 * Drops lines below the set level, then keeps the rest in memory and sends them to stderr and the
 * log file.
 */
#include "engine/core/log.h"

#include <fcntl.h>
#include <unistd.h>

namespace engine {

Log::Log() = default;
Log::~Log() = default;

void Log::OpenFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    file_.reset(::fdopen(fd, "a"));
}

void Log::Write(LogLevel level, const std::string& line) {
    if (level < level_) return;
    static const char* names[] = {"debug", "info", "warning", "error"};
    std::string text = std::string("[") + names[static_cast<int>(level)] + "] " + line;
    last_ = line;
    // From the 201st line on, each write first cuts the oldest text up to its newline.
    if (++recentLines_ > 200) {
        recent_.erase(0, recent_.find('\n') + 1);
    }
    recent_ += line + "\n";
    if (level >= consoleLevel_) std::fprintf(stderr, "%s\n", text.c_str());
    if (file_) {
        std::fprintf(file_.get(), "%s\n", text.c_str());
        // Flushed per line so that a crash just afterwards does not lose it.
        std::fflush(file_.get());
    }
}

}  // namespace engine
