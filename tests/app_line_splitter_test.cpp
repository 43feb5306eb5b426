/*
 * Feeds the same bytes to app::LineSplitter in chunks of several sizes and expects the same lines
 * each time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/line_splitter.h"

namespace {

std::vector<std::string> Split(const std::string& bytes, size_t chunk, size_t cap) {
    app::LineSplitter splitter(cap);
    std::vector<std::string> lines;
    for (size_t at = 0; at < bytes.size(); at += chunk)
        splitter.Feed(std::string_view(bytes).substr(at, chunk),
                      [&](std::string l) { lines.push_back(std::move(l)); });
    if (auto last = splitter.Finish()) lines.push_back(*last);
    return lines;
}

TEST(AppLineSplitter, TheLinesAreTheSameHoweverTheBytesArrive) {
    // With a cap of 5, the long line is cut to 6 bytes, "too lo". "five!\r" is also 6 bytes but
    // stays whole, because its \r is not counted.
    const std::string bytes = "one\r\n\ntoo long a line\nfive!\r\nlast\r";
    const std::vector<std::string> expected = {"one", "", "too lo", "five!", "last"};
    for (size_t chunk : {1, 2, 3, 5, 7, 64}) EXPECT_EQ(Split(bytes, chunk, 5), expected) << chunk;
}

}  // namespace
