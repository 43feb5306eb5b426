#include "app/frame_pacer.h"

namespace app {

void FramePacer::SetRefreshRate(int refreshHz) {
    period_ = 1.0 / (refreshHz > 0 ? refreshHz : 60);
}

double FramePacer::BeginFrame(Clock::time_point now) {
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period_));
    if (!started_) {
        started_ = true;
        stamp_ = now;
        due_ = now + period;
        return period_;
    }
    const auto late = now - due_;
    const bool onTime = late >= Clock::duration::zero() && late <= period / 4;
    const Clock::time_point stamp = onTime ? due_ : now;
    const auto elapsed = stamp - stamp_;
    stamp_ = stamp;
    // Late by less than a period, the next frame keeps to the beat (and comes sooner); after
    // a stall the beat starts again from now, with no run of short frames to catch up.
    due_ = late >= Clock::duration::zero() && late < period ? due_ + period : now + period;
    return elapsed == period ? period_ : std::chrono::duration<double>(elapsed).count();
}

}  // namespace app
