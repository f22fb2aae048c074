#include "game/hud/HealthBar.h"

#include "engine/ColorTarget.h"

namespace game {

void HealthBar::Start() {
    if (Player) {
        damage_.Set(Player,
                    Player->AddOnDamageTaken(
                        GameHandler<HealthEventArgs>::Bind<&HealthBar::OnDamageTaken>(this)));
        heal_.Set(Player, Player->AddOnHealed(
                              GameHandler<HealthEventArgs>::Bind<&HealthBar::OnHealed>(this)));
    }
    if (Fill)
        fillScale = Fill->transform()->localScale();
}

void HealthBar::OnDestroy() {
    if (IHealthEvents* p = damage_.Live<IHealthEvents>()) {
        p->RemoveOnDamageTaken(damage_.id());
        p->RemoveOnHealed(heal_.id());
    }
    damage_.Clear();
    heal_.Clear();
}

void HealthBar::OnDamageTaken(Sender, const HealthEventArgs& args) {
    Show(args.health);
}

void HealthBar::OnHealed(Sender, const HealthEventArgs& args) {
    Show(args.health);
}

void HealthBar::Show(float health) {
    if (!Fill)
        return;
    // Health goes below 0 on the killing blow and above 100 for a character with more: the bar
    // stays within its track and between its two colours.
    const float f = engine::Mathf::Clamp01(health * 0.01f);
    if (auto* target = dynamic_cast<engine::IColorTarget*>(Fill))
        target->SetColor(engine::Color::Lerp(FullColor, EmptyColor, 1 - f));
    Fill->transform()->SetLocalScale({fillScale.x * f, 1, 1});
}

} // namespace game
