/*
 * Runs one store lookup, with synthesis as its fallback, on a thread of its own and hands the
 * bytes over through a future. work_ is set from construction until Take or a move empties it.
 */
#include "game/audio/recording_job.h"

#include <chrono>
#include <future>

#include "game/audio/sound_store.h"

struct RecordingJob::Work {
    std::future<std::vector<uint8_t>> bytes;
};

RecordingJob::RecordingJob(std::shared_ptr<const SoundStore> store, Recording recording)
    : work_(std::make_unique<Work>()) {
    work_->bytes = std::async(std::launch::async, [store = std::move(store), recording] {
        return store->Wav(RecordingName(recording),
                          [recording] { return RecordingWav(recording); });
    });
}

// Defaulted here, where Work is a complete type. Destroying a job that was not taken waits for its
// thread, because the future comes from std::async.
RecordingJob::~RecordingJob() = default;
RecordingJob::RecordingJob(RecordingJob&&) noexcept = default;
RecordingJob& RecordingJob::operator=(RecordingJob&&) noexcept = default;

bool RecordingJob::Ready() {
    return work_ && work_->bytes.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::vector<uint8_t> RecordingJob::Take() {
    if (!work_) return {};
    std::vector<uint8_t> out = work_->bytes.get();
    work_.reset();
    return out;
}
