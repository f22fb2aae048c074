/*
 * Sets up a run's characters and special attacks and joins them to the run controller and the HUD.
 * BuildCharacters reuses a character controller that already exists, makes the skin manager and,
 * if the command line picked a character, adds a component that writes the pick into the record on
 * waking. BuildSuperAttacks registers the attack templates first, then fills one
 * SuperAttacksController with sounds, templates, agents and whichever HUD parts are present. That
 * order matters, because the controller is handed the templates that registration prepares.
 */
#include "scenes/GameSceneSpecials.h"

#include "engine/render/Shapes.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "game/attacks/AttackTemplates.h"
#include "game/attacks/AttacksData.h"
#include "game/attacks/BatManager.h"
#include "game/attacks/SandStorm.h"
#include "game/attacks/SpaceShip.h"
#include "game/attacks/SuperAttacksController.h"
#include "game/characters/CharacterController.h"
#include "game/characters/CharactersData.h"
#include "game/characters/SkinManager.h"
#include "game/characters/SpriteSwaper.h"
#include "game/hud/HudWidgets.h"
#include "game/hud/RunHud.h"
#include "game/run/GameController.h"
#include "game/save/SaveData.h"
#include "game/sound/ClipLibrary.h"
#include "scenes/Launch.h"

namespace scenes {

namespace {

// The command line's pick stands in for the menu's, once: later runs keep what the player
// selects in between. Applied when the scene wakes, after the record has loaded.
class LaunchCharacter : public engine::Component {
public:
    // With no store, or a store without data, the pick stays in place and the next game scene
    // built tries again. Once it is written, the -1 stops it from overriding a later choice.
    void Awake() override {
        LaunchOptions& launch = Launch();
        game::SaveData* store = game::SaveData::Instance();
        if (launch.character >= 0 && store && store->HasData()) {
            store->Data().skin = launch.character;
            launch.character = -1;
        }
    }
};

// The air-strike button's icon per level: the acid cloud with one, two or three gold pips.
std::vector<engine::Sprite> AirstrikeLevelSprites() {
    using namespace engine;
    std::vector<Sprite> out;
    const Sprite& base = game::hud::IconSprite(game::hud::Icon::AcidCloud);
    // Without a mesh there is nothing to measure or copy, so the list comes back empty.
    if (!base.mesh)
        return out;
    // The bounds start inside out, so the first vertex replaces both corners.
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (Vector2 p : base.mesh->positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const float w = hi.x - lo.x, h = hi.y - lo.y;
    for (int level = 1; level <= 3; ++level) {
        // Each level draws on its own copy. Drawing on the base mesh would change the shared icon
        // and pile up pips from level to level.
        auto mesh = std::make_shared<ShapeMesh>(*base.mesh);
        const float r = w * 0.09f;
        for (int k = 0; k < level; ++k) {
            // Centres the row of pips on the icon. With w = 100, r is 9 and the step 23.4, so
            // level 3 puts pips at -23.4, 0 and 23.4 from the middle, and level 2 at -11.7 and
            // 11.7.
            const float x =
                lo.x + w * 0.5f + (static_cast<float>(k) - (level - 1) * 0.5f) * r * 2.6f;
            const Vector2 c{x, lo.y + h * 0.08f};
            // The larger dark disc goes down first, so the yellow one leaves a rim of 0.2 r around
            // it.
            Shapes::FillEllipse(*mesh, c, {r * 1.2f, r * 1.2f}, Paint::Solid(ui::Theme::Ink));
            Shapes::FillEllipse(*mesh, c, {r, r}, Paint::Solid(ui::Theme::Yellow));
        }
        out.push_back(Sprite::FromMesh(std::move(mesh)));
    }
    return out;
}

// Makes a stretched panel that starts inactive. It takes no raycasts, so the buttons can still be
// pressed while it is shown.
engine::GameObject* FullScreenPanel(engine::Engine& e, engine::Transform* canvas, const char* name,
                                    engine::Color color) {
    engine::ui::Image* img =
        engine::ui::CreateImage(e, canvas, name, engine::ui::Anchor::Stretch, {}, {0, 0}, color,
                                engine::ui::ImageShape::Rectangle);
    img->raycastTarget = false;
    img->gameObject()->SetActive(false);
    return img->gameObject();
}

} // namespace

void BuildCharacters(engine::Engine& e, game::GameController& gc) {
    // A second game scene finds the instance and skips both the creation and the loading of the
    // settings.
    if (!game::CharacterController::Instance())
        game::CharacterController::Create(
            e, game::CharactersSettings::Load(e.AssetPath("data/characters.json")));
    gc.skinManager = game::SkinManager::Create(e);
    if (Launch().character >= 0)
        gc.gameObject()->AddComponent<LaunchCharacter>();
}

void BuildSuperAttacks(engine::Engine& e, game::GameController& gc, const game::hud::RunHud& hud,
                       float floorY) {
    using game::AttackTemplates;
    const game::AttacksSettings settings =
        game::AttacksSettings::Load(e.AssetPath("data/attacks.json"));
    AttackTemplates::Register(e, settings, floorY);
    game::ClipLibrary& clips = game::ClipLibrary::For(e);

    engine::GameObject* go = e.CreateObject("SuperAttacksController");
    auto* sac = go->AddComponent<game::SuperAttacksController>();
    sac->Apply(settings);
    sac->AirstrikeStormSound = clips.Get("AirstrikeStormSound");
    sac->AirstrikeRainSound = clips.Get("AirstrikeRainSound");
    sac->zombieShout = clips.Get("ZombieShout");
    sac->mummySandstormSound = clips.Get("MummySandstorm");
    sac->wereWolveTransformationSound = clips.Get("WerewolfHowl");
    sac->wereWolveMeleeSounds = {clips.Get("WerewolfBite1"), clips.Get("WerewolfBite2")};
    sac->skeletonLought = clips.Get("SkeletonLaugh");
    sac->rainTemplate = AttackTemplates::Rain;
    sac->minionTemplate = AttackTemplates::Minion;
    sac->VampireHelper.fill(AttackTemplates::Bat);
    sac->sandStorm = AttackTemplates::CreateSandStorm(e, settings);
    sac->cloud = AttackTemplates::CreateCloud(e, settings, floorY);
    sac->BatManagerObject = AttackTemplates::CreateBatManager(e)->gameObject();
    gc.superAttacksController = sac;

    // The HUD's parts are optional: a missing one leaves its field on the controller untouched.
    if (hud.fire)
        sac->FireButton = hud.fire->gameObject();
    if (hud.special) {
        sac->SpecialAttackButton = hud.special->gameObject();
        // The handler keeps a bare pointer, so the controller must live as long as the button can
        // be pressed.
        hud.special->onClick.Add([sac] { sac->SpecialAttackButtonPressed(); });
    }
    if (hud.airStrike) {
        sac->AirstrikeButton = hud.airStrike->gameObject();
        auto* swaper = sac->AirstrikeButton->AddComponent<game::SpriteSwaper>();
        if (engine::Transform* icon = sac->AirstrikeButton->transform()->Find("Icon"))
            swaper->Target = icon->gameObject()->GetComponent<engine::ui::Image>();
        swaper->values = AirstrikeLevelSprites();
    }
    if (hud.gameUI) {
        // Next to the special attack's button, where it stood: a video badge buys another.
        engine::ui::Button* buy = game::hud::IconButton(
            e, hud.gameUI->transform(), "BtnBuySpecialAttack", engine::ui::Anchor::BottomRight,
            {-242, -196}, {112, 112}, game::hud::Palette::Orange, game::hud::Icon::Video, true);
        buy->onClick.Add([sac] { sac->btnBuySpecialAttack_clicked(); });
        // Stays hidden until something activates it through BtnBuySpecialAttack.
        buy->gameObject()->SetActive(false);
        sac->BtnBuySpecialAttack = buy->gameObject();
    }
    if (hud.canvas) {
        engine::Transform* canvas = hud.canvas->transform();
        sac->OclusionPanel =
            FullScreenPanel(e, canvas, "OclusionPanel", {0.25f, 0.02f, 0.05f, 0.1f});
        sac->FlashPanel = FullScreenPanel(e, canvas, "FlashPanel", engine::Color::white());
    }
}

} // namespace scenes
