/*
 * Turns SVG documents into pixel surfaces, on worker threads or on the thread that asks for the
 * result. Submit splits a job into bands and queues them as pieces; Work takes pieces from the
 * urgent queue first, and Run draws one and marks the job done after its last band. Take draws the
 * pieces nobody has started, then waits for the rest. One mutex guards the queues and the
 * finishing of jobs, while the drawing itself happens outside it.
 */
#include "engine/render/raster_workers.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "engine/render/svg_document.h"

namespace engine::render {

namespace {

// Alpha is the top byte of an ARGB8888 word. A surface in another format counts as not opaque,
// which costs only blending.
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

// Shared by the ticket holder and by each queued piece, so it lives until the last of them lets
// go.
struct RasterWorkers::Job {
    enum class State { Queued, Running, Done };
    std::shared_ptr<const SvgDocument> doc;
    int width, height;
    bool stretch;
    int bands = 1;
    std::once_flag surfaceMade;  // by the first band drawn
    // Atomic because Ready reads it without the mutex.
    std::atomic<State> state{State::Queued};
    // Guarded by the workers' mutex while bands are drawn.
    int bandsLeft = 1;
    // Starts true and is and-ed with each band's finding, so one band with a transparent pixel
    // settles it.
    bool opaque = true;
    std::string error;
    RasterResult result;
};

RasterWorkers::RasterWorkers(int threads) : wanted_(std::max(threads, 0)) {}

RasterWorkers::~RasterWorkers() {
    {
        std::lock_guard lock(mutex_);
        // Pieces still queued are dropped; one already being drawn is finished before join
        // returns.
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
    // hardware_concurrency may return 0, which gives -1 here and is raised to 1. Two cores give 1
    // thread, four or more give 3.
    return std::clamp(cores - 1, 1, 3);
}

int RasterWorkers::BandsFor(int width, int height) {
#ifdef __EMSCRIPTEN__
    return 1;  // the page's canvas draws whole pictures
#endif
    // A band of about half a million pixels costs a few milliseconds: smaller ones would spend
    // more on parsing and setting up than they save.
    constexpr long kBandPixels = 512L * 1024;
    const long pixels = long(std::max(width, 0)) * std::max(height, 0);
    // 1600 × 1000 is 1,600,000 pixels, over 524,288 is 3 bands; anything under two full bands
    // stays whole.
    return int(std::clamp<long>(pixels / kBandPixels, 1, 4));
}

RasterWorkers::Ticket RasterWorkers::Submit(std::shared_ptr<const SvgDocument> doc, int width,
                                            int height, bool stretch, bool urgent) {
    auto job = std::make_shared<Job>();
    job->doc = std::move(doc);
    job->width = width;
    job->height = height;
    job->stretch = stretch;
    job->bands = job->bandsLeft = BandsFor(width, height);
    // Without threads nothing is queued: the job stays Queued and Take makes its pieces itself.
    if (wanted_ == 0) return job;
    {
        std::lock_guard lock(mutex_);
        // Started with the first job, so a run that never draws never starts nor joins them.
        if (threads_.empty())
            for (int i = 0; i < wanted_; ++i) threads_.emplace_back([this] { Work(); });
        for (int band = 0; band < job->bands; ++band)
            (urgent ? urgent_ : later_).push_back({job, band});
    }
    if (job->bands > 1)
        wake_.notify_all();
    else
        wake_.notify_one();
    return job;
}

// Moved pieces join the back of the urgent queue in their old order. Bands already started, or
// already urgent, are not touched.
void RasterWorkers::Hurry(const Ticket& ticket) {
    std::lock_guard lock(mutex_);
    for (auto it = later_.begin(); it != later_.end();) {
        if (it->job == ticket) {
            urgent_.push_back(*it);
            it = later_.erase(it);
        } else {
            ++it;
        }
    }
}

bool RasterWorkers::Ready(const Ticket& ticket) {
    return ticket->state.load() == Job::State::Done;
}

void RasterWorkers::Run(const Piece& piece) {
    Job& job = *piece.job;
    if (job.bands == 1) {
        RasterResult made = RasterizeSvg(*job.doc, job.width, job.height, job.stretch);
        std::lock_guard lock(mutex_);
        job.result = std::move(made);
        job.state = Job::State::Done;
        return;
    }
    // The first band to arrive makes the surface while the others wait here. call_once also makes
    // that write visible to them, so the pointer is read below without the mutex.
    std::call_once(job.surfaceMade, [&job] {
        job.result.surface.reset(
            SDL_CreateRGBSurfaceWithFormat(0, job.width, job.height, 32, SDL_PIXELFORMAT_ARGB8888));
    });
    SDL_Surface* whole = job.result.surface.get();
    // Each band ends where the next begins, with no row lost to rounding: 1000 rows in 3 bands
    // give 0–333, 333–666 and 666–1000.
    const int top = job.height * piece.band / job.bands;
    const int bottom = job.height * (piece.band + 1) / job.bands;
    std::string error = whole ? "" : SDL_GetError();
    const bool drawn = whole && job.doc->RasterizeRows(whole, top, bottom, job.stretch, &error);
    bool opaque = drawn;
    for (int y = top; opaque && y < bottom; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(whole->pixels) + y * whole->pitch);
        for (int x = 0; x < job.width; ++x)
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
    }
    std::lock_guard lock(mutex_);
    job.opaque = job.opaque && opaque;
    if (!drawn && job.error.empty()) job.error = error;
    // Only the last band to finish goes on to publish the result, whichever band that is.
    if (--job.bandsLeft > 0) return;
    job.result.opaque = job.opaque;
    // One failed band discards the whole picture; the first error recorded is the one reported.
    if (!job.error.empty()) {
        job.result.surface.reset();
        job.result.error = job.error;
    }
    job.state = Job::State::Done;
}

std::vector<RasterWorkers::Piece> RasterWorkers::Unqueue(const Ticket& ticket) {
    std::vector<Piece> taken;
    for (auto* queue : {&urgent_, &later_})
        for (auto it = queue->begin(); it != queue->end();) {
            if (it->job == ticket) {
                taken.push_back(*it);
                it = queue->erase(it);
            } else {
                ++it;
            }
        }
    return taken;
}

// The result is moved out, so a ticket is to be taken once.
RasterResult RasterWorkers::Take(const Ticket& ticket) {
    Job& job = *ticket;
    std::vector<Piece> here;
    {
        std::lock_guard lock(mutex_);
        if (job.state == Job::State::Queued) {
            if (threads_.empty()) {
                for (int band = 0; band < job.bands; ++band) here.push_back({ticket, band});
            } else {
                here = Unqueue(ticket);
            }
            job.state = Job::State::Running;
        } else if (job.state == Job::State::Running) {
            // Bands no thread has started yet are drawn here rather than waited for.
            here = Unqueue(ticket);
        }
    }
    // Run locks the mutex itself, so the pieces are drawn after the lock above is released.
    for (const Piece& piece : here) Run(piece);
    {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return job.state == Job::State::Done; });
    }
    return std::move(job.result);
}

void RasterWorkers::Work() {
    while (true) {
        Piece piece;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !urgent_.empty() || !later_.empty(); });
            if (stopping_) return;
            auto& queue = urgent_.empty() ? later_ : urgent_;
            piece = std::move(queue.front());
            queue.pop_front();
            piece.job->state = Job::State::Running;
        }
        Run(piece);
        // Takers of different tickets wait on the same condition, so all are woken and each checks
        // its own job.
        done_.notify_all();
    }
}

}  // namespace engine::render
