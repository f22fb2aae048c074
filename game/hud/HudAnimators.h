#pragma once
// The HUD's small animator state machines (designer assets, built in code once and shared).
#include "engine/render/Animator.h"

#include <memory>

namespace game::hud {

// Trigger "bump": the animated object pops to a larger scale and back.
std::shared_ptr<const engine::AnimatorController> BumpController(const char* trigger,
                                                                 float scale = 1.35f);
// The combo display: bool "display" shows its child "Body" with a pop and hides it with a
// shrink; trigger "bounce" bounces it while shown.
std::shared_ptr<const engine::AnimatorController> ComboController();
// The continue offer: hidden until "StartCountDown", then the child "Content" is shown in
// the looping one-second state "Counting" (each loop pulses "Content/Card/CountBadge") until
// "TimeOut", a moment after the count reaches 0.
std::shared_ptr<const engine::AnimatorController> ContinueController();
// A gentle endless pulse of scale, for a button that wants attention.
std::shared_ptr<const engine::AnimatorController> PulseController(float amount = 0.06f,
                                                                  float period = 1.1f);

// The spawner's phase announcements ("HORDE!"): trigger "show" slams the banner onto its band,
// holds it and folds it away (about 2.4 s at speed 1; the spawner sets the speed).
std::shared_ptr<const engine::AnimatorController> AnnouncementController();

} // namespace game::hud
