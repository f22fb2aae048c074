/*
 * Keeps the shared instance in a function-local static, initialised once, thread-safely.
 */
#include "game/player/PlayerStats.h"

namespace game {

PlayerStats& PlayerStats::Get() {
    static PlayerStats instance;
    return instance;
}

} // namespace game
