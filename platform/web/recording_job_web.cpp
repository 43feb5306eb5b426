// RecordingJob in the browser: a page has no threads, so a recording that is not kept yet is
// synthesized by the page's sound worker (a second, small WebAssembly module built from the same
// objects, so its bytes are the game's own) and handed over when it arrives. Where no worker
// can start, the recording is made on the page's thread as before, one a frame.
#include <emscripten.h>

#include "game/audio/recording_job.h"
#include "game/audio/sound_store.h"

namespace {

EM_JS(int, mixcup_synth_request, (int kind, int index),
      { return Module.mixcupSynth.request(kind, index); });
EM_JS(int, mixcup_synth_size, (int id), { return Module.mixcupSynth.size(id); });
EM_JS(void, mixcup_synth_take, (int id, uint8_t* out), { Module.mixcupSynth.take(id, out); });

constexpr int kPending = -1;  // what mixcup_synth_size says of a recording still being made

}  // namespace

struct RecordingJob::Work {
    std::shared_ptr<const SoundStore> store;
    Recording recording;
    int request = -1;  // the worker's request id; -1 when read from the store or made here
};

RecordingJob::RecordingJob(std::shared_ptr<const SoundStore> store, Recording recording)
    : work_(std::make_unique<Work>()) {
    work_->store = std::move(store);
    work_->recording = recording;
    if (!work_->store->Has(RecordingName(recording)))
        work_->request = mixcup_synth_request(static_cast<int>(recording.kind), recording.index);
}

RecordingJob::~RecordingJob() = default;
RecordingJob::RecordingJob(RecordingJob&&) noexcept = default;
RecordingJob& RecordingJob::operator=(RecordingJob&&) noexcept = default;

bool RecordingJob::Ready() {
    // A worker that failed answers below -1: the recording is then made here.
    return work_ && (work_->request < 0 || mixcup_synth_size(work_->request) != kPending);
}

std::vector<uint8_t> RecordingJob::Take() {
    if (!work_) return {};
    const Work work = std::move(*work_);
    work_.reset();
    return work.store->Wav(RecordingName(work.recording), [&work] {
        const int size = work.request < 0 ? -1 : mixcup_synth_size(work.request);
        if (size < 0) return RecordingWav(work.recording);
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        mixcup_synth_take(work.request, bytes.data());
        return bytes;
    });
}
