#pragma once
// The HUD bar of the boss's (the Ultra zombie's) health: a filled image whose fill amount is
// the boss's remaining share of its drawn health. The boss subscribes it when it comes out
// and unsubscribes it when it goes back to its pool.
#include "engine/Event.h"
#include "engine/Object.h"

namespace engine::ui {
class Image;
}

namespace game {

class EnemyAI;

class EnemyBossHealthBarScript : public engine::Component {
public:
    // The filled image (its fill amount is the health share).
    engine::ui::Image* slider = nullptr;
    // The object shown and hidden.
    engine::GameObject* Slider = nullptr;

    // Listens to the zombie's OnTakeDamageHPBar, fills the bar and shows it.
    void Subscribe(EnemyAI* enemy);
    // Stops listening and hides the bar.
    void UnSubscribe(EnemyAI* enemy);
    // Removes amount (a fraction of the drawn health) from the fill; the fill stays in 0..1.
    void UpdateHpBar(float amount);

private:
    EnemyAI* enemy_ = nullptr;
    engine::HandlerId id_ = 0;
};

} // namespace game
