#pragma once
// Frame pacing on a grid of deadlines at the target rate, in ticks of whatever clock the
// caller reads. A frame that overruns its slot is made up by starting the next ones at once,
// so the rate holds on average; one that is more than a whole slot late starts a new grid
// instead of rushing a burst of frames out, and one that ends within a millisecond of its slot
// goes on at once (a vsync a shade faster than the rate then paces alone). It also keeps what a
// player would notice: frames that came late and the spread of the work time per frame. Nothing
// here allocates.
#include <array>
#include <cstdint>

namespace platform {

class FramePacer {
public:
    explicit FramePacer(uint64_t ticksPerSecond) : freq_(ticksPerSecond) {}

    // Call when a frame begins (after any sleep); `now` in ticks.
    void FrameStarted(uint64_t now);
    // Call when a frame's work is done. Returns the ticks to sleep before the next frame
    // begins; 0 when behind, or when rate <= 0 (unpaced, or vsync does the pacing).
    uint64_t FrameDone(uint64_t now, int rate);

    // Frames begun since the first FrameStarted (the first not counted).
    int64_t frames() const { return frames_; }
    // Frames begun more than one and a half slots after the one before.
    int64_t late() const { return late_; }
    // The work time of the given share of frames (0.99: 99 in 100 took at most this),
    // in milliseconds, to a quarter of one; 0 before any frame is done.
    double WorkPercentileMs(double share) const;
    double slowestWorkMs() const { return slowestWork_ * 1000.0 / static_cast<double>(freq_); }

private:
    static constexpr int kBins = 400; // a quarter of a millisecond each; the last holds the rest
    uint64_t freq_;
    bool started_ = false;
    uint64_t frameStart_ = 0;
    double deadline_ = 0; // when the next frame should begin
    double slot_ = 0;     // the last rate's slot, for telling a late frame
    int64_t frames_ = 0, late_ = 0;
    uint64_t slowestWork_ = 0;
    std::array<int64_t, kBins> work_{};
};

} // namespace platform
