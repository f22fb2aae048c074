#pragma once
// The pause popup: shown and hidden by the HUD when the run controller pauses and resumes; its
// buttons are bound by the HUD builder to the run controller's TooglePause and ExitGame.
#include "game/popups/SimplePopup.h"

namespace game {

class PausePanel : public SimplePopup {};

} // namespace game
