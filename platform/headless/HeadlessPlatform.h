#pragma once
// The platform without a window: fixed 1/60 s frames, no audio device, input only from a
// script or from tests. The real clock is never read by the simulation.
#include "engine/Engine.h"

namespace platform {

class HeadlessPlatform {
public:
    static constexpr float FrameStep = 1.0f / 60.0f;
    explicit HeadlessPlatform(engine::Engine& e) : engine_(e) {}
    // One frame: the previous frame's one-shot input is cleared, then the engine runs.
    void Frame() {
        engine_.Frame(FrameStep);
        engine_.input().BeginFrame();
    }

private:
    engine::Engine& engine_;
};

} // namespace platform
