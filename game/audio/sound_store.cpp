/*
 * Turns a recording's name into WAV bytes, reading the kept file when there is one and otherwise
 * rendering and writing it. The constructor settles folder_ once and the const methods only read
 * it; an empty folder_ switches keeping off.
 */
#include "game/audio/sound_store.h"

#include <filesystem>

#include "engine/storage/data_folder.h"

#ifndef MIXCUP_SOUND_RECIPES
#define MIXCUP_SOUND_RECIPES "unhashed"
#endif

namespace fs = std::filesystem;

SoundStore::SoundStore(std::string folder) : root_(std::move(folder)) {
    if (root_.empty()) return;
    folder_ = root_ + "/" + RecipeHash();
    std::error_code ec;
    // Recordings of older recipes are never read again.
    for (const auto& entry : fs::directory_iterator(root_, ec))
        if (entry.is_directory() && entry.path().filename() != RecipeHash())
            fs::remove_all(entry.path(), ec);
    fs::create_directories(folder_, ec);
    if (ec) folder_.clear();
}

const char* SoundStore::RecipeHash() {
    return MIXCUP_SOUND_RECIPES;
}

bool SoundStore::Has(const std::string& name) const {
    std::error_code ec;
    // For a missing file file_size sets ec and returns the largest uintmax_t, so the size test
    // alone would pass; !ec is what rejects it.
    return !folder_.empty() && fs::file_size(folder_ + "/" + name + ".wav", ec) > 0 && !ec;
}

std::vector<uint8_t> SoundStore::Wav(const std::string& name,
                                     const std::function<std::vector<uint8_t>()>& render) const {
    if (folder_.empty()) return render();
    const std::string path = folder_ + "/" + name + ".wav";
    // An empty file counts as not kept, so it is rendered again and replaced.
    if (auto kept = engine::storage::ReadFile(path); kept && !kept->empty())
        return std::vector<uint8_t>(kept->begin(), kept->end());
    std::vector<uint8_t> bytes = render();
    engine::storage::WriteFileAtomic(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return bytes;
}
