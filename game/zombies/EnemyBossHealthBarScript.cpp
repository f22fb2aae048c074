/*
 * Keeps a boss's health bar by subtracting the fraction each hit event reports, following one
 * enemy at a time.
 */
#include "game/zombies/EnemyBossHealthBarScript.h"

#include "engine/ui/Image.h"
#include "game/zombies/EnemyAI.h"

namespace game {

void EnemyBossHealthBarScript::Subscribe(EnemyAI* enemy) {
    if (!enemy)
        return;
    // Drops the earlier handler first, so hits are not counted twice or taken from two enemies.
    if (enemy_)
        enemy_->RemoveOnTakeDamageHPBar(id_);
    enemy_ = enemy;
    id_ = enemy->AddOnTakeDamageHPBar(
        EnemyAI::UpdateHpBarEvent::Handler::Bind<&EnemyBossHealthBarScript::UpdateHpBar>(this));
    if (slider)
        slider->fillAmount = 1;
    if (Slider)
        Slider->SetActive(true);
}

void EnemyBossHealthBarScript::UnSubscribe(EnemyAI* enemy) {
    if (enemy && enemy == enemy_) {
        enemy->RemoveOnTakeDamageHPBar(id_);
        enemy_ = nullptr;
        id_ = 0;
    }
    if (Slider)
        Slider->SetActive(false);
}

void EnemyBossHealthBarScript::UpdateHpBar(float amount) {
    // A hit of 0.25 takes a full bar to 0.75; overkill stops at 0.
    if (slider)
        slider->fillAmount = engine::Mathf::Clamp01(slider->fillAmount - amount);
}

} // namespace game
