#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/sdl_handles.h"

namespace engine::render {

class SvgDocument;

/// One SVG raster: straight-alpha ARGB8888 pixels, made without any SDL render call, so on any
/// thread. Null surface with `error` set on failure.
struct RasterResult {
    SurfacePtr surface;
    /// No transparent pixel: the texture may be drawn without blending.
    bool opaque = false;
    std::string error;
};

/// Rasterizes `doc` at width × height: stretched over the box, or fitted at its own aspect.
RasterResult RasterizeSvg(const SvgDocument& doc, int width, int height, bool stretch);

/// A few threads that turn SVG documents into pixels, so the main thread only uploads them.
/// Urgent jobs (art a frame needs now) go before the others (art a screen will need).
/// With no threads every job runs when its result is taken, on the taker's thread. A large
/// raster is drawn in bands of rows that threads (and its taker) draw side by side, so one
/// screen-sized raster does not keep its taker waiting on a single thread.
class RasterWorkers {
public:
    struct Job;
    using Ticket = std::shared_ptr<Job>;

    explicit RasterWorkers(int threads);
    ~RasterWorkers();
    RasterWorkers(const RasterWorkers&) = delete;
    RasterWorkers& operator=(const RasterWorkers&) = delete;

    int threads() const { return wanted_; }

    Ticket Submit(std::shared_ptr<const SvgDocument> doc, int width, int height, bool stretch,
                  bool urgent);
    /// Moves a queued job ahead of the ones not urgent.
    void Hurry(const Ticket& ticket);
    static bool Ready(const Ticket& ticket);
    /// The job's result: run here if no thread has started it, else waited for.
    RasterResult Take(const Ticket& ticket);

    /// Threads for a renderer: a share of the cores, leaving one to the main thread.
    static int DefaultThreads();
    /// How many bands a width × height raster is drawn in: by its size alone, so the pixels
    /// are the same however many threads draw them.
    static int BandsFor(int width, int height);

private:
    /// One band of a job: what a thread takes from a queue.
    struct Piece {
        Ticket job;
        int band;
    };
    void Work();
    void Run(const Piece& piece);
    std::vector<Piece> Unqueue(const Ticket& ticket);

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Piece> urgent_, later_;
    bool stopping_ = false;
    int wanted_ = 0;
    std::vector<std::thread> threads_;
};

}  // namespace engine::render
