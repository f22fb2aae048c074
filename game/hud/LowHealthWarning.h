#pragma once
// The low-health warning: while the player lives with health at or under its near-death
// value (player.json's NearDeathValue) and the run is not frozen, the life bar throbs, the
// screen's edge glows red and a heartbeat ("Heartbeat" of sounds.json) loops through the
// sound controller, all on one beat; healed above the value, paused, dead or with the HUD
// hidden, all of it stops. Checked every frame, so any way health changes is seen.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class AudioSource;
}
namespace engine::ui {
class Image;
}

namespace game {
class IRunPlayer;
}

namespace game::hud {

class LowHealthWarning : public engine::Component {
public:
    // The run controller's player when not set.
    IRunPlayer* Player = nullptr;
    // The screen-edge glow (a frame over the whole canvas; its alpha is driven).
    engine::ui::Image* edge = nullptr;
    // The life bar: its object throbs in scale and its fill brightens on each beat.
    engine::Transform* bar = nullptr;
    engine::ui::Image* barFill = nullptr;
    const char* clipName = "Heartbeat";
    // Seconds per beat: the heartbeat clip's length, so sound and throb keep step.
    float beatSeconds = 0.72f;
    float edgeAlpha = 0.75f;
    float throb = 0.07f;

    bool active() const { return active_; }
    // The beat's strength now, 1 on the beat falling towards 0 before the next.
    float beat() const { return beat_; }

    void Update() override;
    void OnDisable() override;

private:
    void Switch(bool on);
    void Beat();
    bool active_ = false;
    float phase_ = 0, beat_ = 0;
    engine::Color fillColor_{};
    engine::ClipRef clip_;
    engine::AudioSource* sound_ = nullptr;
};

} // namespace game::hud
