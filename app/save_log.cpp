/*
 * Appends save notices as JSON lines through a raw file descriptor. A failed open leaves its
 * reason in the problem text and turns every later write into a no-op.
 */
#include "app/save_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

namespace app {

SaveLog::SaveLog(const std::string& path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0) problem_ = "cannot open " + path + ": " + std::strerror(errno);
}

SaveLog::~SaveLog() {
    if (fd_ >= 0) ::close(fd_);
}

void SaveLog::Write(bool landed, const std::map<std::string, std::string>& values) {
    if (fd_ < 0) return;
    const nlohmann::json line = {{"save", landed ? "landed" : "begun"}, {"values", values}};
    // Invalid UTF-8 is replaced, as the default handler would throw.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // A write may take only part of the text, so each round resumes after the bytes already
    // written.
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a full disk: the checker sees a cut line and ignores it
        done += size_t(n);
    }
}

}  // namespace app
