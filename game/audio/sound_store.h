#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// The game's recordings as WAV bytes, rendered once and kept in a folder under the hash of the
/// recipes that made them, so later runs read them instead of synthesizing. A changed recipe
/// changes the hash, and the old recordings are cleared away. Safe to use from worker threads:
/// each recording is its own file, written whole or not at all.
class SoundStore {
public:
    /// `folder` holds one sub-folder per recipe hash; empty: nothing is kept, everything renders.
    explicit SoundStore(std::string folder);

    /// The recording `name`: read back, or made by `render` and kept.
    std::vector<uint8_t> Wav(const std::string& name,
                             const std::function<std::vector<uint8_t>()>& render) const;

    /// The recording `name` is kept, so `Wav` will read it rather than render it.
    bool Has(const std::string& name) const;

    /// The folder of this build's recordings.
    const std::string& folder() const { return folder_; }
    /// The hash of the recipes this build synthesizes with.
    static const char* RecipeHash();

private:
    std::string root_, folder_;
};
