#pragma once
// The game type the remote configuration offers; without a remote configuration the player
// chooses (Both).
#include "game/shared/IRemoteConfig.h"

namespace game {

inline RemoteGameType MenuGameType() {
    const IRemoteConfig* remote = IRemoteConfig::Instance();
    return remote ? remote->GameType() : RemoteGameType::Both;
}

} // namespace game
