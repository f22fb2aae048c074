#pragma once
// The remote configuration as the menus read it. The live service registers itself in
// Instance when it claims its singleton and clears it when it goes; readers ask at every use
// and treat a missing service as "no remote values".
#include "game/shared/Enums.h"

namespace game {

class IRemoteConfig {
public:
    static IRemoteConfig* Instance() { return instance_; }
    // Registers (service) or clears (nullptr) the live configuration.
    static void SetInstance(IRemoteConfig* config) { instance_ = config; }

    // The game type offered to this player.
    virtual RemoteGameType GameType() const = 0;
    // "AdAtBeginingOfTheGame": 1 shows the enter-game interstitial after the intro.
    virtual int AdAtBeginingOfTheGame_Remote() const = 0;
    // "AdNetworkToUse": 0 the Android side's ad network, any other value the engine's
    // advertising package first.
    virtual int AdNetworkToUse_Remote() const { return 0; }
    // "DiamondsToDropEnemyUltra": the diamonds a dead Ultra drops.
    virtual int DiamondsToDropEnemyUltra_Remote() const = 0;
    // Sends the defaults to the Android side; the advertising service calls it once at start.
    virtual void Init() {}

protected:
    ~IRemoteConfig() = default;

private:
    static inline IRemoteConfig* instance_ = nullptr;
};

} // namespace game
