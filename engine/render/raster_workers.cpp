#include "engine/render/raster_workers.h"

#include <algorithm>
#include <atomic>

#include "engine/render/svg_document.h"

namespace engine::render {

namespace {

bool AllOpaque(const SDL_Surface* s) {
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

}  // namespace

RasterResult RasterizeSvg(const SvgDocument& doc, int width, int height, bool stretch) {
    RasterResult r;
    r.surface = stretch ? doc.RasterizeStretched(width, height, &r.error)
                        : doc.Rasterize(width, height, &r.error);
    if (r.surface) r.opaque = AllOpaque(r.surface.get());
    return r;
}

struct RasterWorkers::Job {
    enum class State { Queued, Running, Done };
    std::shared_ptr<const SvgDocument> doc;
    int width, height;
    bool stretch;
    std::atomic<State> state{State::Queued};
    RasterResult result;
};

RasterWorkers::RasterWorkers(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

RasterWorkers::~RasterWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        urgent_.clear();
        later_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

int RasterWorkers::DefaultThreads() {
#ifdef __EMSCRIPTEN__
    return 0;  // a page has no threads: rasters are made when asked
#endif
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 3);
}

RasterWorkers::Ticket RasterWorkers::Submit(std::shared_ptr<const SvgDocument> doc, int width,
                                            int height, bool stretch, bool urgent) {
    auto job = std::make_shared<Job>();
    job->doc = std::move(doc);
    job->width = width;
    job->height = height;
    job->stretch = stretch;
    if (threads_.empty()) return job;
    {
        std::lock_guard lock(mutex_);
        (urgent ? urgent_ : later_).push_back(job);
    }
    wake_.notify_one();
    return job;
}

void RasterWorkers::Hurry(const Ticket& ticket) {
    std::lock_guard lock(mutex_);
    auto it = std::find(later_.begin(), later_.end(), ticket);
    if (it == later_.end()) return;
    later_.erase(it);
    urgent_.push_back(ticket);
}

bool RasterWorkers::Ready(const Ticket& ticket) {
    return ticket->state.load() == Job::State::Done;
}

void RasterWorkers::Run(Job& job) {
    job.result = RasterizeSvg(*job.doc, job.width, job.height, job.stretch);
}

bool RasterWorkers::Unqueue(const Ticket& ticket) {
    for (auto* queue : {&urgent_, &later_}) {
        auto it = std::find(queue->begin(), queue->end(), ticket);
        if (it != queue->end()) {
            queue->erase(it);
            return true;
        }
    }
    return false;
}

RasterResult RasterWorkers::Take(const Ticket& ticket) {
    Job& job = *ticket;
    bool runHere = false;
    {
        std::unique_lock lock(mutex_);
        if (job.state == Job::State::Queued) {
            if (!threads_.empty()) Unqueue(ticket);
            job.state = Job::State::Running;
            runHere = true;
        } else {
            done_.wait(lock, [&] { return job.state == Job::State::Done; });
        }
    }
    if (runHere) {
        Run(job);
        job.state = Job::State::Done;
    }
    return std::move(job.result);
}

void RasterWorkers::Work() {
    while (true) {
        Ticket job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !urgent_.empty() || !later_.empty(); });
            if (stopping_) return;
            auto& queue = urgent_.empty() ? later_ : urgent_;
            job = std::move(queue.front());
            queue.pop_front();
            job->state = Job::State::Running;
        }
        Run(*job);
        {
            std::lock_guard lock(mutex_);
            job->state = Job::State::Done;
        }
        done_.notify_all();
    }
}

}  // namespace engine::render
