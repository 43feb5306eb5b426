// The ad settings file: a damaged one is refused with the file's name, never a crash.
#include "game/ads/ads_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/state_temp_dir.h"

namespace {

TEST(AdsSettings, ADamagedFileIsRefusedNamingIt) {
    // The second case is a number beyond double range, which the JSON reader does not call a
    // parse error (found by fuzzing the content tables).
    // The third is a number of seconds beyond float range, which would be kept as infinity.
    for (const char* text : {"{\"units\": ", "{\"units\": {\"banner\": 3.0e83899341}}",
                             "{\"network\": {\"loadSeconds\": 1e39}}"}) {
        TempDir tmp;
        std::ofstream(tmp.path() + "/ads.json") << text;
        try {
            LoadAdsSettings(tmp.path());
            ADD_FAILURE() << text << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("ads.json"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
