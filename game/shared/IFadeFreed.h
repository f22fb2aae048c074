#pragma once
// A pooled thing that a finished fade-out hands back to its pool (a dead zombie, a case that
// timed out). The colour swappers sit below both, so they reach them only through this.

namespace game {

class IFadeFreed {
public:
    // Called once the fade has ended and the swapper is back in its own pool.
    virtual void FreeAfterFade() = 0;

protected:
    ~IFadeFreed() = default;
};

} // namespace game
