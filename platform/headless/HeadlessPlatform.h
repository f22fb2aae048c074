#pragma once
// The platform without a window: fixed 1/60 s frames, no audio device, input only from a
// script or from tests. The real clock is never read by the simulation.
#include "engine/Engine.h"
#include "engine/InputEvent.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

// An input event the script delivers just before frame `frame` (1 = the first frame).
struct ScriptedInput {
    int64_t frame = 1;
    engine::InputEvent event;
};

class HeadlessPlatform {
public:
    static constexpr float FrameStep = 1.0f / 60.0f;
    explicit HeadlessPlatform(engine::Engine& e) : engine_(e) { delivered_.reserve(64); }
    // Events in frame order (stable for equal frames).
    void SetScript(std::vector<ScriptedInput> script) {
        script_ = std::move(script);
        next_ = 0;
    }
    // One frame: the script's events due now are fed, then the engine runs.
    void Frame() {
        Deliver();
        Advance();
    }
    // The two halves of Frame, for a recorder that stores what was delivered before the frame.
    void Deliver() {
        delivered_.clear();
        const int64_t frame = engine_.time().frameCount + 1;
        while (next_ < script_.size() && script_[next_].frame <= frame) {
            delivered_.push_back(script_[next_].event);
            engine::ApplyInputEvent(engine_, script_[next_++].event);
        }
    }
    // Runs the frame, then clears the frame's one-shot input.
    void Advance() {
        engine_.Frame(FrameStep);
        engine_.input().BeginFrame();
    }
    const std::vector<engine::InputEvent>& delivered() const { return delivered_; }

private:
    engine::Engine& engine_;
    std::vector<ScriptedInput> script_;
    size_t next_ = 0;
    std::vector<engine::InputEvent> delivered_;
};

} // namespace platform
