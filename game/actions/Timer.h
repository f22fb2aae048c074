#pragma once
// A per-frame timer on level time: every time more than eventTime seconds have passed since
// the last event it stamps lastEventTime and raises trigger for that frame.
#include "engine/Object.h"

namespace GameScripts::Utilities {

class Timer : public engine::Component {
public:
    // Called once per frame; reads the scaled time since the scene loaded.
    void Update() override;

    float eventTime = 1.0f;
    float time = 0;
    float lastEventTime = 0;
    // True only in the frames in which an event happened.
    bool trigger = false;
    // Off: no events (trigger stays false).
    bool OnOff = true;
    // The object reported as the source of the events; set by the owner.
    engine::GameObject* sender = nullptr;
};

} // namespace GameScripts::Utilities
