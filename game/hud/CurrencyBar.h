#pragma once
// The stored brains and diamonds on screen, in any scene that has the bar. It polls the
// progress store each physics step, so a change made anywhere (a pickup, the shop, a gift)
// shows within one step, with the coins' particles and bump animation. Does nothing while no
// progress store exists. Main thread only.
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "game/hud/Subscription.h"

namespace engine {
class Animator;
class ParticleSystem;
} // namespace engine
namespace engine::ui {
class Text;
}

namespace game {

class IProgressStore;

class CurrencyBar : public engine::Component {
public:
    engine::ui::Text* txtCoins = nullptr;
    engine::ui::Text* txtDiamonds = nullptr;
    // Designer data; not played by the bar.
    engine::ClipRef sndCoins;
    engine::ParticleSystem* ParticleCoins = nullptr;
    engine::ParticleSystem* ParticleDiamonds = nullptr;
    engine::Animator* animatorCoins = nullptr;
    // The values last shown.
    int _lastCoins = 0;
    int _lastDiamonds = 0;

    // Records and shows the stored values.
    void Start() override;
    // Shows what changed in the store since the last step.
    void FixedUpdate() override;

private:
    IProgressStore* Store();
    Subscription store_; // the store found last (its id tells when it is gone)
};

} // namespace game
