#pragma once
// The endless result: kills and experience only.
#include "game/popups/ResultContainerController.h"

namespace game {

class ResultContainerControllerEndless : public ResultContainerController {};

} // namespace game
