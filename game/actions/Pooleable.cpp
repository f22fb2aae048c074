#include "game/actions/Pooleable.h"

namespace GameScripts::Utilities {

void Pooleable::Reset() {
    // A Pool<Pooleable> source resets what it takes back, which calls here again.
    if (resetting_)
        return;
    resetting_ = true;
    if (engine::GameObject* go = gameObject())
        go->SetActive(false);
    if (Source)
        Source->free(this);
    resetting_ = false;
}

} // namespace GameScripts::Utilities
