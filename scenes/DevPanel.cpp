/*
 * Lays out a card with a weapon grid above a block of cheat buttons and wires each button to the
 * layout manager on the card. The manager is created before the buttons because their click
 * handlers hold a plain pointer to it, so it must live as long as they can be clicked. A separate
 * key object on the canvas gets the same pointer.
 */
#include "scenes/DevPanel.h"

#include "game/hud/HudWidgets.h"
#include "game/menus/DevPanelKey.h"
#include "game/menus/LayoutManager.h"

namespace scenes {

using namespace engine;
using namespace engine::ui;
namespace Palette = game::hud::Palette;

void BuildDevPanel(Engine& e, Transform* canvas) {
    Image* card = CreateImage(e, canvas, "DevPanel", Anchor::Left, {24, 40}, {300, 470},
                              Palette::Night.WithAlpha(0.92f));
    card->cornerRadius = 24;
    card->outlineWidth = 4;
    card->outlineColor = Palette::Ink;
    auto* panel = card->gameObject()->AddComponent<game::LayoutManager>();
    // The two blocks fill the card's height closely: 16 + 260 + 170 + 16 is 462 of 470, so a
    // taller block would overlap the other.
    RectTransform* weapons =
        CreateRect(e, card->transform(), "Weapons", Anchor::Top, {0, 16}, {270, 260});
    static constexpr const char* kWeapons[] = {"Pistol", "Shotgun", "Uzi",
                                               "Rifle",  "Sniper",  "RocketLauncher"};
    for (int i = 0; i < 6; ++i) {
        const char* name = kWeapons[i];
        // Two columns, filled row by row: i = 5 lands at x 138, y 168 and ends at 268 by 242,
        // inside the 270 by 260 block.
        Button* b = game::hud::LabelButton(
            e, weapons->transform(), std::string("btn") + name, Anchor::TopLeft,
            {static_cast<float>(i % 2) * 138, static_cast<float>(i / 2) * 84}, {130, 74}, name,
            Palette::Orange, game::hud::Icon::Count, 20);
        // The name is both the caption and the argument to SetWeapon, so rewording a caption also
        // changes the weapon asked for. Capturing the pointer is enough, as string literals last
        // for the whole program.
        b->onClick.Add([panel, name] { panel->SetWeapon(name); });
    }
    RectTransform* cheats =
        CreateRect(e, card->transform(), "Cheats", Anchor::Bottom, {0, -16}, {270, 170});
    Button* god =
        game::hud::LabelButton(e, cheats->transform(), "btnGod", Anchor::TopLeft, {0, 0}, {130, 74},
                               "GOD", Palette::Red, game::hud::Icon::Count, 24);
    god->onClick.Add<&game::LayoutManager::GothMode>(panel);
    Button* combo =
        game::hud::LabelButton(e, cheats->transform(), "btnCombo", Anchor::TopRight, {0, 0},
                               {130, 74}, "+5 COMBO", Palette::Teal, game::hud::Icon::Count, 22);
    combo->onClick.Add<&game::LayoutManager::AddCombo>(panel);
    Button* character =
        game::hud::LabelButton(e, cheats->transform(), "btnCharacter", Anchor::Bottom, {0, 0},
                               {270, 74}, "NEXT HERO", Palette::Purple, game::hud::Icon::Count, 24);
    character->onClick.Add<&game::LayoutManager::ChangeCharacter>(panel);
    panel->GoPanel = {weapons->gameObject(), cheats->gameObject(), nullptr};

    // Parented to the canvas and not to the card, so deactivating the card would not deactivate
    // the key object with it.
    GameObject* keyGo = e.CreateObject("DevPanelKey", canvas);
    keyGo->AddComponent<RectTransform>();
    keyGo->AddComponent<game::DevPanelKey>()->panel = panel;
}

} // namespace scenes
