#pragma once
// The in-run HUD as the game scene lays it out: a canvas scaled from the 1280×720 reference to
// the screen (the whole of it when the camera draws the world over the letterbox bars), with the
// controls and counters inside the safe area (move left and right at the bottom left, fire with
// pick-up, air strike and the special attack at the bottom right, pause at the top right; life bar
// and level at the top left, kills, the combo and the boss bar at the top centre, ammunition and
// brains at the top right) and the popups over it (continue offer, pause, sound settings, game-over
// panel with its story or endless result, brains collected). The keyboard mapping of controls.json
// holds the buttons too (arrows or A/D, Space or J, K, E, L); Escape is the back key (pause).
//
//   game::hud::RunHud hud = game::hud::BuildRunHud(engine);
//   game::hud::WireRunHud(*gameController, hud);      // GameUI, UIEvents, uiController, ...
//   hud.pickupButton->AddComponent<game::PickButton>() // the player's pick-up button
//
// The game-over panel picks its result container (story or endless) from the session's game
// type when it is created, so the session must exist when the HUD is built.
#include "engine/Engine.h"

namespace engine::ui {
class Button;
class Canvas;
class Image;
} // namespace engine::ui

namespace game {
class ContinuePopup;
class Counter;
class GameController;
class HealthBar;
class IHealthEvents;
class UIButtonEvents;
class UIController;
class saveSoundSettings;
} // namespace game

namespace game::hud {

class ButtonFade;
class FillImage;
class LowHealthWarning;

struct RunHudOptions {
    // Canvas drawing order (above the world, below overlays such as adverts).
    int sortingOrder = 10;
};

struct RunHud {
    UIController* controller = nullptr; // on the canvas root, tagged "UIController"
    UIButtonEvents* buttons = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    // The run controller's GameUI: every in-run widget (hidden while the continue offer is
    // open and at the end of the run).
    engine::GameObject* gameUI = nullptr;
    engine::ui::Button* left = nullptr;
    engine::ui::Button* right = nullptr;
    engine::ui::Button* fire = nullptr;
    engine::ui::Button* pickup = nullptr;
    engine::ui::Button* airStrike = nullptr;
    engine::ui::Button* special = nullptr;
    engine::ui::Button* pause = nullptr;
    // The pick-up button's object: the player's PickButton goes here, with pickupFade as its
    // colour target (faded while no case is in reach).
    engine::GameObject* pickupButton = nullptr;
    ButtonFade* pickupFade = nullptr;
    FillImage* lifeBar = nullptr;
    // The low-health warning (life bar throb, red screen edge, heartbeat) on GameUI.
    LowHealthWarning* lowHealth = nullptr;
    // The boss bar's fill (the boss's health bar script drives it).
    engine::ui::Image* bossFill = nullptr;
    Counter* brains = nullptr;
    Counter* experience = nullptr;
    Counter* level = nullptr;
    // The spawner's HugeWaveText: the phase announcements' banner (a text inside, animator
    // trigger "show").
    engine::GameObject* announcement = nullptr;
    ContinuePopup* continuePopup = nullptr;
    saveSoundSettings* soundSettings = nullptr;
};

// Builds the HUD in the current scene (inside the scene's build).
RunHud BuildRunHud(engine::Engine& e, const RunHudOptions& options = {});
// Hands the HUD to the run controller (GameUI, UIEvents, uiController, healthBar,
// continuePopup) and puts the brains, experience and level counters on its events. Call it
// while building the scene, before the run controller starts.
void WireRunHud(GameController& gc, const RunHud& hud);
// The two result-container templates of the game-over panel ("ResultContainerStory",
// "ResultContainerEndless"); BuildRunHud registers them when they are missing.
void RegisterHudTemplates(engine::Engine& e);

// A small world-space life bar over the player (a track and a fill that scales from its left
// end) with its HealthBar on the player's health events; size in world units, centred at
// position in the parent's space.
HealthBar* BuildWorldHealthBar(engine::Engine& e, engine::Transform* parent, IHealthEvents* player,
                               engine::Vector2 position, engine::Vector2 size);

} // namespace game::hud
