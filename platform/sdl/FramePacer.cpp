#include "platform/sdl/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace platform {

void FramePacer::FrameStarted(uint64_t now) {
    if (started_) {
        ++frames_;
        if (slot_ > 0 && static_cast<double>(now - frameStart_) > 1.5 * slot_)
            ++late_;
    } else {
        started_ = true;
        deadline_ = static_cast<double>(now);
    }
    frameStart_ = now;
}

uint64_t FramePacer::FrameDone(uint64_t now, int rate) {
    const uint64_t work = now - frameStart_;
    slowestWork_ = std::max(slowestWork_, work);
    const double ms = static_cast<double>(work) * 1000.0 / static_cast<double>(freq_);
    ++work_[static_cast<size_t>(std::clamp(static_cast<int>(ms * 4.0), 0, kBins - 1))];
    const double t = static_cast<double>(now);
    if (rate <= 0) {
        slot_ = 0;
        deadline_ = t;
        return 0;
    }
    slot_ = static_cast<double>(freq_) / rate;
    deadline_ += slot_;
    if (deadline_ > t) {
        // A frame that ends just short of its slot goes on at once from a grid moved to now:
        // a display's vsync that is a shade faster than the rate already paces it, and
        // waiting out the gap each frame would let it grow until a refresh is missed.
        if (deadline_ - t < static_cast<double>(freq_) / 1000.0) {
            deadline_ = t;
            return 0;
        }
        return static_cast<uint64_t>(std::llround(deadline_ - t));
    }
    if (t - deadline_ > slot_)
        deadline_ = t;
    return 0;
}

double FramePacer::WorkPercentileMs(double share) const {
    int64_t done = 0;
    for (const int64_t n : work_)
        done += n;
    if (done == 0)
        return 0;
    const auto want = static_cast<int64_t>(std::ceil(share * static_cast<double>(done)));
    int64_t seen = 0;
    for (int i = 0; i < kBins; ++i) {
        seen += work_[static_cast<size_t>(i)];
        if (seen >= want)
            return (i + 1) * 0.25;
    }
    return kBins * 0.25;
}

} // namespace platform
