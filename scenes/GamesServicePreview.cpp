/*
 * Builds a small menu over the night street with one button for achievements and one for the
 * leaderboard. A single SocialButtonController on the canvas serves both buttons and OpenAtStart,
 * so a screen asked for on the command line takes the same path as a press.
 */
#include "scenes/GamesServicePreview.h"

#include "engine/render/Camera.h"
#include "engine/ui/Widgets.h"
#include "game/battlefield/Battlefield.h"
#include "game/services/GamesServices.h"
#include "game/services/SocialButtonController.h"
#include "scenes/Launch.h"

namespace scenes {

using namespace engine;

namespace {

// Opens the screen the command line asked for once the services have signed in.
class OpenAtStart : public Component {
public:
    // Both fields are filled in right after the component is added; Start uses the pointer
    // unchecked, so it must be set by then.
    game::SocialButtonController* buttons = nullptr;
    std::string screen;
    // Any other text, the empty one included, opens nothing and leaves the menu as it is.
    void Start() override {
        if (screen == "achievements")
            buttons->showAchievementsButtonPressed();
        else if (screen == "leaderboard")
            buttons->showLeaderboardsButtonPressed();
    }
};

} // namespace

void BuildGamesServicePreview(Engine& e) {
    // Comes first, so the services are set up before a button or OpenAtStart can ask for a screen.
    game::EnsureGamesServices(e);
    GameObject* cam = e.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 2.5f, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 5;
    camera->backgroundColor = Color::FromRGB(0x05060c);
    camera->extendBeyondCanvas = true;
    game::BuildBattlefield(e, game::BackgroundTypes::Normal, {});

    ui::Canvas* canvas = ui::CreateCanvas(e, "Menu", 10);
    canvas->navigation = true;
    ui::Text* title =
        ui::CreateText(e, canvas->transform(), "Title", ui::Anchor::Top, {0, 60}, {1000, 120},
                       "GRAVE MIRE", 110, ui::Fonts::Title, ui::Theme::Yellow, 7);
    title->shadowOffset = {0, 7};
    auto* social = canvas->gameObject()->AddComponent<game::SocialButtonController>();
    ui::Button* achievements =
        ui::CreateButton(e, canvas->transform(), "btnAchievements", ui::Anchor::Bottom, {-190, -60},
                         {340, 96}, "ACHIEVEMENTS", ui::Theme::Orange, 32);
    achievements->onClick.Add([social] { social->showAchievementsButtonPressed(); });
    ui::Button* leaderboard =
        ui::CreateButton(e, canvas->transform(), "btnLeaderboards", ui::Anchor::Bottom, {190, -60},
                         {340, 96}, "LEADERBOARD", ui::Theme::Teal, 32);
    leaderboard->onClick.Add([social] { social->showLeaderboardsButtonPressed(); });
    // Gives keyboard and controller navigation a button to start from.
    canvas->firstSelected = achievements;

    auto* open = canvas->gameObject()->AddComponent<OpenAtStart>();
    open->buttons = social;
    open->screen = Launch().popup;
}

} // namespace scenes
