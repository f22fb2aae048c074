/*
 * Drives the intro from one clock: Update adds the frame time to elapsed, Pose derives every scale
 * and alpha from it, and passing length shows the button and tells the manager once.
 */
#include "game/menus/IntroAnimation.h"

#include "engine/Engine.h"
#include "engine/ui/Panel.h"
#include "game/menus/IntroManager.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// Runs from 0 at t = 0 to 1 at t = 1 but overshoots on the way: t = 0.5 gives about 1.09, which
// makes the logo swell and settle.
float EaseOutBack(float t) {
    const float c = 1.70158f;
    const float u = t - 1;
    return 1 + (c + 1) * u * u * u + c * u * u;
}
void Alpha(engine::GameObject* go, float a) {
    if (!go)
        return;
    auto* panel = go->GetComponent<engine::ui::Panel>();
    if (!panel)
        panel = go->AddComponent<engine::ui::Panel>();
    panel->alpha = a;
}
} // namespace

void IntroAnimation::Start() {
    if (startButton)
        startButton->SetActive(false);
    Pose();
}

void IntroAnimation::Pose() {
    const float drop = std::clamp(elapsed / 0.9f, 0.0f, 1.0f);
    if (logo) {
        const float s = 0.4f + 0.6f * EaseOutBack(drop);
        logo->transform()->SetLocalScale({s, s, 1});
        // Opaque after a third of the drop, at 0.3 s.
        Alpha(logo, std::min(1.0f, drop * 3));
    }
    // Fades in from 1.2 s to 2.0 s.
    Alpha(tagline, std::clamp((elapsed - 1.2f) / 0.8f, 0.0f, 1.0f));
}

void IntroAnimation::Update() {
    if (ended)
        return;
    elapsed += engine().time().deltaTime;
    Pose();
    if (elapsed < length)
        return;
    ended = true;
    if (startButton) {
        if (auto* panel = startButton->GetComponent<engine::ui::Panel>())
            panel->Show();
        else
            startButton->SetActive(true);
    }
    if (manager)
        manager->animationEnded();
}

} // namespace game
