#include "app/line_splitter.h"

namespace app {

void LineSplitter::Feed(std::string_view chunk, const Take& take) {
    // Only the new bytes are searched, so a long line costs its length once.
    while (!chunk.empty()) {
        const size_t nl = chunk.find('\n');
        const std::string_view piece = chunk.substr(0, nl);
        if (!skipping_ && piece.size() > maxLine_ - partial_.size()) {
            // One byte over the cap is enough for the taker of the line to refuse it.
            partial_.append(piece.substr(0, maxLine_ - partial_.size() + 1));
            Emit(std::move(partial_), take);
            partial_.clear();
            skipping_ = true;
        } else if (!skipping_) {
            partial_.append(piece);
        }
        if (nl == std::string_view::npos) break;
        if (!skipping_) Emit(std::move(partial_), take);
        partial_.clear();
        skipping_ = false;
        chunk.remove_prefix(nl + 1);
    }
}

std::optional<std::string> LineSplitter::Finish() {
    if (partial_.empty()) return std::nullopt;
    std::string line = std::move(partial_);
    partial_.clear();
    if (line.back() == '\r') line.pop_back();
    return line;
}

void LineSplitter::Emit(std::string line, const Take& take) const {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    take(std::move(line));
}

}  // namespace app
