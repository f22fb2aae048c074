#pragma once
// The scenes from launch to the mode selection: "Splash" (the first scene: the logo, then the
// consent screen), "Consent" (asks for consent to data processing before anything else starts,
// or goes straight on), "FirstLoadingServices" (makes the persistent services, then the intro),
// "Intro" and "Loading" (the stop between a menu and the scene it opens), and "Settings".
#include "engine/Engine.h"

namespace scenes {

inline constexpr const char* kFirstScene = "Splash";

void BuildSplash(engine::Engine& e);
void BuildConsent(engine::Engine& e);
void BuildFirstLoadingServices(engine::Engine& e);
void BuildIntro(engine::Engine& e);
void BuildLoading(engine::Engine& e);
void BuildSettings(engine::Engine& e);

} // namespace scenes
