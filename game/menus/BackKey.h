#pragma once
// The back key of every menu: Escape (the Android back button) or the controller's B or Back.
#include "engine/Input.h"

namespace game {

inline bool BackKeyDown(const engine::Input& in) {
    return in.GetKeyDown(engine::Key::Escape) || in.GetButtonDown(engine::PadButton::B) ||
           in.GetButtonDown(engine::PadButton::Back);
}

} // namespace game
