// Recordings are synthesized once and read back by later runs; a new recipe hash starts afresh.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/audio/sound_store.h"
#include "tests/state_temp_dir.h"

namespace {

TEST(AudioSoundStore, RendersOnceKeepsTheBytesAndClearsRecordingsOfOtherRecipes) {
    TempDir dir;
    const std::string root = dir / "sounds";
    std::filesystem::create_directories(root + "/0000stale0000");
    int renders = 0;
    const std::vector<uint8_t> bytes{'R', 'I', 'F', 'F', 1, 2, 3};
    auto render = [&] {
        ++renders;
        return bytes;
    };

    SoundStore first(root);
    EXPECT_FALSE(std::filesystem::exists(root + "/0000stale0000"));
    EXPECT_EQ(first.Wav("Pop", render), bytes);
    EXPECT_EQ(SoundStore(root).Wav("Pop", render), bytes);  // a later run
    EXPECT_EQ(renders, 1);

    // A recording cut short on disk (an empty file) is made again.
    std::ofstream(first.folder() + "/Pop.wav", std::ios::trunc).close();
    EXPECT_EQ(SoundStore(root).Wav("Pop", render), bytes);
    EXPECT_EQ(renders, 2);

    // No folder: nothing kept, every ask renders.
    SoundStore none("");
    none.Wav("Pop", render);
    none.Wav("Pop", render);
    EXPECT_EQ(renders, 4);
}

}  // namespace
