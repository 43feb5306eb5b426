#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/audio/recording.h"

class SoundStore;

/// One recording on its way to the game, made away from the frames: read back from the store,
/// or synthesized on a worker thread and kept there. The browser build links its own version,
/// which synthesizes in the page's sound worker (a page has no threads).
class RecordingJob {
public:
    RecordingJob(std::shared_ptr<const SoundStore> store, Recording recording);
    ~RecordingJob();
    RecordingJob(RecordingJob&&) noexcept;
    RecordingJob& operator=(RecordingJob&&) noexcept;

    /// The bytes can be taken without waiting for a synthesizer.
    bool Ready();
    /// The WAV bytes (once); waits for them when not Ready().
    std::vector<uint8_t> Take();
    /// Not yet taken.
    bool pending() const { return work_ != nullptr; }

private:
    struct Work;
    std::unique_ptr<Work> work_;
};
