#include "game/ads/analytics.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace LocalAds {

bool Analytics::LogEvent(const std::string& name, const Parameter& parameter, double time) {
    ++count_;
    if (path_.empty()) return true;
    nlohmann::ordered_json line = {
        {"time", time}, {"event", name}, {"params", {{parameter.name, parameter.value}}}};
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    // Names come from callers: bad UTF-8 is replaced rather than thrown on.
    if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!out) {
        lastError_ = path_ + ": " + std::strerror(errno);
        return false;
    }
    lastError_.clear();
    return true;
}

}  // namespace LocalAds
