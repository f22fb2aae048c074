#pragma once
// Makes a monster character blink: walks three frames of eye attachments on the skeleton's
// "ojo" and "ojo atras" slots (frame 0 is open eyes).
#include "engine/Engine.h"

#include <array>
#include <string>

namespace engine {
class SkeletonAnimation;
}

namespace game {

class EyeBlink : public engine::Component {
public:
    // Attachment names per frame for the front and the rear eye.
    std::array<std::string, 3> LeftAttachment{"ojo", "ojo medio", "ojo cerrado"};
    std::array<std::string, 3> RightAttachment{"ojo", "ojo medio", "ojo cerrado"};
    std::array<float, 3> FrameDuration{2.5f, 0.06f, 0.12f};
    // Seconds the open eyes stay at least.
    float Delay = 0.6f;
    int index = 0;
    int currentAttachment = -1;
    float animationTime = 0;
    engine::SkeletonAnimation* Skeleton = nullptr;

    bool Blinking() const { return blinking_; }
    void SetBlinking(bool b) { blinking_ = b; }

    // Shows frame `index`.
    void Set();
    // Shows frame 0 without touching `index`.
    void Reset();

    void Start() override;
    void Update() override;

private:
    void Show(int frame);
    bool blinking_ = false;
};

} // namespace game
