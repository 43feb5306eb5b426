// The mixcup executable: parse the command line, run, exit. Everything else lives in the app
// library so tests drive the same code.
#include <cstdio>

#include "app/options.h"
#include "app/run.h"

int main(int argc, char** argv) {
    const app::ParsedOptions parsed = app::ParseOptions(argc, argv);
    if (parsed.exit) {
        std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    return app::Run(parsed.options, [](const std::string& line) {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    });
}
