#pragma once
// The real binary, headless, as a child process with its own data folder, answering commands
// on its control channel.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e_child_process.h"

namespace e2e {

struct HeadlessRun {
    std::string dataDir;
    std::string stderrPath;
    ChildProcess child;

    HeadlessRun(const std::string& name, std::vector<std::string> extra)
        : dataDir(TempPath("mixcup_" + name)),
          stderrPath(dataDir + ".stderr"),
          child(Args(dataDir, std::move(extra)), {}, stderrPath) {}

    static std::vector<std::string> Args(const std::string& dataDir,
                                         std::vector<std::string> extra) {
        std::filesystem::remove_all(dataDir);
        std::vector<std::string> args = {MIXCUP_BINARY, "--headless", "--data-dir", dataDir};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    ~HeadlessRun() {
        // The game's save writer may still be landing files: let it end before the folder goes.
        child.Terminate();
        child.Wait(3.0);
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    nlohmann::json Command(const std::string& line) {
        EXPECT_TRUE(child.Send(line)) << line;
        auto answer = child.ReadLine(20.0);
        EXPECT_TRUE(answer.has_value()) << "no answer to " << line << "\n"
                                        << ReadWholeFile(stderrPath);
        if (!answer) return nlohmann::json();
        nlohmann::json j = nlohmann::json::parse(*answer, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << *answer;
        return j;
    }
};

}  // namespace e2e
