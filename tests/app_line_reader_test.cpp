/*
 * Checks that app::LineReader hands out lines in order from a file, an endless device and standard
 * input. A line over the cap arrives as cap + 1 bytes, which lets the taker tell it from a line
 * exactly at the cap.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "app/line_reader.h"

namespace {

using namespace std::chrono_literals;

std::string NextLine(app::LineReader& reader) {
    // On a timeout the check fails and an empty string is returned, so the test carries on.
    auto line = reader.WaitPop(5s);
    EXPECT_TRUE(line.has_value());
    return line.value_or("");
}

TEST(AppLineReader, AnOverlongLineArrivesCutJustPastTheCapAndTheNextLineIsWhole) {
    const std::string path = ::testing::TempDir() + "mixcup_lines_" + std::to_string(::getpid());
    {
        std::ofstream out(path, std::ios::binary);
        out << "first\n" << std::string(300'000, 'x') << "\n" << std::string(1000, 'y') << "\n";
        out << std::string(1001, 'z') << "\nlast\n";
    }
    app::LineReader reader(path, 1000);
    EXPECT_EQ(NextLine(reader), "first");
    EXPECT_EQ(NextLine(reader), std::string(1001, 'x'));
    EXPECT_EQ(NextLine(reader), std::string(1000, 'y')) << "a line at the cap is whole";
    EXPECT_EQ(NextLine(reader), std::string(1001, 'z'));
    EXPECT_EQ(NextLine(reader), "last");
    ::unlink(path.c_str());
}

TEST(AppLineReader, AnEndlessLineIsReportedOnceWithoutBeingKept) {
    // This device gives neither a newline nor an end, so the reader can never finish the line.
    app::LineReader reader("/dev/zero", 1000);
    EXPECT_EQ(NextLine(reader).size(), 1001u);
    EXPECT_FALSE(reader.WaitPop(200ms).has_value()) << "the rest of the line is dropped";
}

TEST(AppLineReader, StdinIsReadByTheTakerUpToItsEndAndALastLineWithoutNewline) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // Standard input belongs to the whole process, so it is saved here and put back for later
    // tests.
    const int savedStdin = ::dup(STDIN_FILENO);
    ASSERT_GE(::dup2(pipeFds[0], STDIN_FILENO), 0);
    ::close(pipeFds[0]);
    {
        app::LineReader reader("-", 1000);
        EXPECT_FALSE(reader.TryPop().has_value()) << "nothing sent yet";
        EXPECT_FALSE(reader.ended());
        const std::string sent = "first\r\n" + std::string(1500, 'x') + "\nlast";
        // Nothing reads during this write, so the 7 + 1500 + 5 bytes must fit the pipe's buffer.
        // Closing the write end afterwards is what completes "last", which has no newline.
        ASSERT_EQ(::write(pipeFds[1], sent.data(), sent.size()), ssize_t(sent.size()));
        ::close(pipeFds[1]);
        EXPECT_EQ(NextLine(reader), "first");
        EXPECT_EQ(NextLine(reader), std::string(1001, 'x'));
        EXPECT_EQ(NextLine(reader), "last");
        EXPECT_FALSE(reader.WaitPop(50ms).has_value());
        EXPECT_TRUE(reader.ended());
    }
    ::dup2(savedStdin, STDIN_FILENO);
    ::close(savedStdin);
}

}  // namespace
