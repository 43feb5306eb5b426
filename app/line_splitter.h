#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace app {

/// Cuts a byte stream, in chunks of any size, into lines: a line ends at '\n' and loses one '\r'
/// before it. A line longer than `maxLine` bytes comes out cut to its first `maxLine` + 1 bytes
/// (so the taker knows it was too long) as soon as that many have come; the rest of it is
/// dropped unread, so an endless line costs no memory.
class LineSplitter {
public:
    using Take = std::function<void(std::string line)>;

    explicit LineSplitter(size_t maxLine = SIZE_MAX) : maxLine_(maxLine) {}

    /// The next bytes; `take` receives every line they complete.
    void Feed(std::string_view bytes, const Take& take);
    /// At end of input: the last line if it had no newline.
    std::optional<std::string> Finish();

private:
    void Emit(std::string line, const Take& take) const;

    size_t maxLine_;
    std::string partial_;
    // Past the cap, the rest of the line up to its newline is dropped.
    bool skipping_ = false;
};

}  // namespace app
