/*
 * Runs the web font subsetting script on a source tree and looks for wanted characters in the
 * UTF-8 text it prints. One test feeds it a small temporary tree that spells signs in several
 * ways, the other the project's own sources.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "state_temp_dir.h"

namespace {

/// What the web build's font subset keeps for the sources under `root`.
std::string FontChars(const std::string& root) {
    const std::string cmd =
        "python3 '" MIXCUP_SOURCE_DIR "/tools/web/font-chars.py' '" + root + "' 2>&1";
    std::string out;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buf{};
    while (size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
    // The exit status comes only with the close, after all output is read; stderr is merged in, so
    // the message carries the script's own error.
    if (::pclose(pipe) != 0) ADD_FAILURE() << "font-chars.py failed: " << out;
    return out;
}

}  // namespace

TEST(WebFontChars, EscapedCharactersInSourceStringsAreKept) {
    TempDir root;
    std::filesystem::create_directories(root / "game");
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // script reads it.
    std::ofstream(root / "game/texts.cpp")
        << "auto a = \"\\u25B6 SKIP\";\n"
           "auto b = \"\\xE2\\x9C\\xBF\";\n"  // U+273F as UTF-8 bytes
           "auto c = \"\\U0001F36D\";\n"
           "auto d = \"\xE2\x99\xA5 plain\";\n";
    const std::string chars = FontChars(root.path());
    for (const char* wanted : {"\u25B6", "\u273F", "\U0001F36D", "\u2665", "S", "K"})
        EXPECT_NE(chars.find(wanted), std::string::npos) << wanted << " missing from " << chars;
}

TEST(WebFontChars, TheGameTreeKeepsItsPlayAndStarSigns) {
    const std::string chars = FontChars(MIXCUP_SOURCE_DIR);
    EXPECT_NE(chars.find("\u25B6"), std::string::npos);
    EXPECT_NE(chars.find("\u2605"), std::string::npos);
}
