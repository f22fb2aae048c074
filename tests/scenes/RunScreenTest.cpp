// The run screen as the player sees it in the game scene the program builds: the end of a
// run, the horde announcement, the player in a crowd, the low-health warning, the on-screen
// controls and the safe area, measured on the laid-out screen at a 16:9 and a 20:9 size.
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"
#include "game/hud/ComboScript.h"
#include "game/hud/LowHealthWarning.h"
#include "game/hud/UIController.h"
#include "game/player/PlayerBehaviour.h"
#include "game/popups/CollectCoinsPopupController.h"
#include "game/popups/GameOverPanelController.h"
#include "game/popups/ResultContainerController.h"
#include "game/run/GameController.h"
#include "game/zombies/EnemyAI.h"
#include "game/zombies/EnemySpawn.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlText.h"
#include "scenes/Launch.h"
#include "scenes/Scenes.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using game::GameController;

// Grows to hold the points given to Add. It starts inside out, least sides at 1e9 and greatest at
// -1e9, so the first point sets all four. With no point added, rect() has a width and height of
// -2e9, which a caller has to rule out before trusting a comparison.
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Add(engine::Vector2 p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    engine::Rect rect() const { return {x0, y0, x1 - x0, y1 - y0}; }
};

struct Screen {
    int w, h;
};
constexpr Screen kScreens[] = {{1280, 720}, {2400, 1080}};

struct RunScreen {
    // Still alive while the destructor's body runs, since members are destroyed after it.
    gmtest::Harness h;
    // Goes straight to GameScene, without the menus. The order matters: the launch state is reset
    // before the modules and scenes are set up, and the size is set before the scene loads, so its
    // first layout is already for the screen under test.
    explicit RunScreen(Screen s = {1280, 720}, const std::string& controlsRemap = {}) {
        scenes::Launch() = {};
        // The player's remap lives in the data folder, read as the modules are installed.
        if (!controlsRemap.empty()) {
            // EXPECT, because googletest's fatal assertions return from the function and can't be
            // used in a constructor. A failed write is recorded and the scene still loads.
            EXPECT_TRUE(engine::Files::WriteAtomic(h.dataDir() / "controls.json", controlsRemap));
        }
        scenes::InstallModules(h.engine(), std::make_unique<platform::SdlText>());
        scenes::RegisterAll(h.engine());
        h->SetScreenSize({s.w, s.h});
        h->LoadSceneNow("GameScene");
        // The first layout. The controls.json test measures its buttons straight after
        // construction, with no frame of its own.
        h.Frame();
    }
    // The launch state outlives the rig, so it is put back for whatever test runs next in the
    // process.
    ~RunScreen() { scenes::Launch() = {}; }
    // This and hud() ask a static accessor, not h, and so aren't tied to one rig. The test that
    // keeps two rigs alive looks its objects up through each rig's own h instead.
    GameController* gc() const { return GameController::Get(); }
    game::UIController* hud() const { return game::UIController::Get(); }
    // Screen rectangle of a laid-out UI object.
    // Screen rectangle around a laid-out UI object as drawn (its scale and tilt included).
    static engine::Rect ScreenRect(const engine::ui::RectTransform* rt) {
        const engine::Rect& r = rt->rect();
        Box box;
        // All four corners go through the transform, since under a tilt any of them can be the
        // outermost. A 100 by 100 square turned by 45 degrees gives a box about 141 wide.
        for (engine::Vector2 c :
             {engine::Vector2{r.x, r.y}, engine::Vector2{r.x + r.w, r.y},
              engine::Vector2{r.x, r.y + r.h}, engine::Vector2{r.x + r.w, r.y + r.h}})
            box.Add(rt->LocalToScreen(c));
        return box.rect();
    }
    engine::GameObject* player() { return h->Find("Player"); }
    // Screen rectangle of what the player's skeleton draws this frame (body, arms, weapon).
    engine::Rect PlayerScreenRect() {
        auto* skel = player()->GetComponent<engine::SkeletonAnimation>();
        // A list of its own, so only the skeleton's vertices are measured. They are in world
        // units, and the camera turns each one into a screen point. If nothing is drawn the box
        // stays inside out and its width is negative.
        engine::DrawList list;
        skel->Draw(list);
        const engine::Camera* cam = engine::Camera::main();
        Box box;
        for (const engine::Vertex& v : list.vertices)
            box.Add(cam->WorldToScreenPoint({v.x, v.y}));
        return box.rect();
    }
    // Down and up fall in separate frames, so the interface sees a press and then a release, and a
    // last frame lets the click take effect. The centre is measured once, before the press. A
    // missing object fails the test but only leaves this function: the caller's next lines still
    // run.
    void Tap(const char* name) {
        engine::GameObject* go = h->Find(name);
        ASSERT_NE(go, nullptr) << name;
        const engine::Rect r = ScreenRect(go->GetComponent<engine::ui::RectTransform>());
        const engine::Vector2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        h->input().PointerDown(engine::Input::MouseFinger, c);
        h.Frame();
        h->input().PointerUp(engine::Input::MouseFinger, c);
        h.Frame();
    }
    // The player loses the run: its health runs out and the continue offer is declined.
    void LoseTheRun() {
        // The hit is sized from the health left: at 100 it is 1100, well past what is needed.
        gc()->Player->TakeDamage({}, gc()->Player->health() + 1000,
                                 game::WeaponTypes::ZombieAttack);
        // Gives the continue offer time to come up before its cancel button is looked for.
        h.Seconds(0.5);
        Tap("btnCancel");
    }
};

// Strict comparisons, so rectangles that only share an edge don't intersect: one ending at x 10
// and one starting at x 10 give 10 < 10, which is false.
bool Intersect(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

} // namespace

TEST(RunScreen, TheEndOfARunShowsTheBrainsPopupThenTheResultNeverBothAtOnce) {
    RunScreen s;
    s.LoseTheRun();
    game::CollectCoinsPopupController* popup = s.hud()->CollectCoinsPanel;
    game::GameOverPanelController* panel = s.hud()->GameOverPanel;
    ASSERT_NE(panel->_resultContainer, nullptr);
    engine::GameObject* result = panel->_resultContainer->gameObject();
    bool popupSeen = false;
    // Runs all 480 frames, eight seconds at 60 a second, even after the popup has appeared.
    // Nothing is tapped meanwhile, so a result that opened by itself behind or after the popup
    // would be caught.
    for (int frame = 0; frame < 8 * 60; ++frame) {
        s.h.Frame();
        const bool p = popup->gameObject()->activeInHierarchy();
        const bool r = result->activeInHierarchy();
        ASSERT_FALSE(p && r) << "frame " << frame;
        ASSERT_FALSE(r) << "the result came before the brains popup, frame " << frame;
        // Gathered over the frames, since the popup may take a while to come. Without it the loop
        // would also pass if neither of the two ever showed.
        popupSeen |= p;
    }
    ASSERT_TRUE(popupSeen);
    EXPECT_TRUE(panel->IsVisible()) << "the panel is open (dimmed) behind the popup";
    // No waiting follows: the popup must be gone and the result up by the end of the tap's own
    // last frame.
    s.Tap("btnCollect");
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_TRUE(result->activeInHierarchy());
}

TEST(RunScreen, PhaseAnnouncementsKeepToTheirBandAboveThePlayerAndTheCombo) {
    for (const Screen& screen : kScreens) {
        RunScreen s(screen);
        game::EnemySpawn* spawner = game::EnemySpawn::Get();
        ASSERT_NE(spawner->HugeWaveText, nullptr);
        auto* banner = spawner->HugeWaveText->GetComponent<engine::ui::RectTransform>();
        auto* fade = spawner->HugeWaveText->GetComponent<engine::ui::Panel>();
        ASSERT_NE(fade, nullptr);
        s.hud()->ComboGroup->SetCombo(12);
        auto* combo = s.hud()->ComboGroup->GetComponent<engine::ui::RectTransform>();
        // Two phases by three places on the street, six cases on each screen, all in one rig. Each
        // case therefore sets the player's place, its health and the spawner's phase afresh.
        for (int phase : {game::EnemySpawn::HordeState, game::EnemySpawn::QuietState}) {
            for (float x : {-7.0f, 0.0f, 7.0f}) {
                SCOPED_TRACE(testing::Message() << screen.w << "x" << screen.h << " phase " << phase
                                                << " player at " << x);
                engine::Vector3 p = s.player()->transform()->position();
                s.player()->transform()->SetPosition({x, p.y, p.z});
                // Keeps the player alive, as zombies may be about during the 150 frames of each
                // case.
                s.gc()->Player->Heal(1000);
                // Puts the spawner at the very start of the phase, so the announcement comes at
                // once instead of after the phases before it.
                spawner->stateIndex = phase;
                spawner->currentStateTime = 0;
                int shown = 0;
                for (int frame = 0; frame < 150; ++frame) {
                    s.h.Frame();
                    // A banner faded to almost nothing still has a rectangle, but the player can't
                    // see it, so those frames aren't measured.
                    if (!spawner->HugeWaveText->activeInHierarchy() || fade->alpha < 0.01f)
                        continue;
                    ++shown;
                    const engine::Rect b = RunScreen::ScreenRect(banner);
                    const engine::Rect pl = s.PlayerScreenRect();
                    // Guards the checks below. A skeleton that drew nothing would give an
                    // inside-out box with its top at 1e9, which intersects nothing and lies below
                    // any banner, and they would pass without measuring anything.
                    ASSERT_GT(pl.w, 0);
                    ASSERT_FALSE(Intersect(b, pl)) << "frame " << frame;
                    // A band: no place on the street brings the player under it.
                    ASSERT_LT(b.y + b.h, pl.y) << "frame " << frame;
                    ASSERT_FALSE(Intersect(b, RunScreen::ScreenRect(combo)))
                        << "frame " << frame << " banner " << b.y << ".." << b.y + b.h << " combo "
                        << RunScreen::ScreenRect(combo).y;
                }
                // The frames skipped above don't count, so this proves the banner was in sight for
                // a good part of the 150.
                EXPECT_GT(shown, 30);
                // The player must have stayed where it was put, or the three places would not have
                // been the ones tested.
                EXPECT_NEAR(s.player()->transform()->position().x, x, 0.5f);
            }
        }
    }
}

namespace {

// The walk starts at the object itself, so a root counts as being under itself.
bool Under(const engine::GameObject* o, const engine::GameObject* root) {
    for (const engine::Transform* t = o->transform(); t; t = t->parent())
        if (t->gameObject() == root)
            return true;
    return false;
}

// Drawing order: the layer decides, and the order counts only within one layer. {1, 500} comes
// before {2, 0}.
struct Key {
    int layer, order;
    bool operator<(const Key& o) const {
        return layer != o.layer ? layer < o.layer : order < o.order;
    }
};

// The sort keys of every renderer in a tree (shown or not: a hidden muzzle flash still counts).
std::vector<std::pair<std::string, Key>> Keys(engine::Engine& e, const engine::GameObject* root) {
    std::vector<std::pair<std::string, Key>> out;
    for (engine::GameObject* o : e.objects()) {
        if (!o || o->destroyed() || !Under(o, root))
            continue;
        // Goes through the components one by one, because an object can carry more than one
        // renderer and each has its own key.
        for (int i = 0; i < o->componentCount(); ++i)
            if (auto* r = dynamic_cast<engine::Renderer*>(o->componentAt(i)))
                out.push_back({o->name(), {static_cast<int>(r->sortingLayer), r->sortingOrder}});
    }
    return out;
}

} // namespace

TEST(RunScreen, ThePlayerIsDrawnAsOneGroupAboveAZombieTouchingIt) {
    RunScreen s;
    game::EnemySpawn* spawner = game::EnemySpawn::Get();
    engine::GameObject* zombie = nullptr;
    // Waits up to 1200 frames, 20 seconds at 60 a second, for a living zombie among the spawner's
    // children, healing the player after each frame so the run isn't lost first. Both loops stop
    // at the first one found.
    for (int i = 0; i < 20 * 60 && !zombie; ++i) {
        s.h.Frame();
        s.gc()->Player->Heal(1000);
        engine::Transform* t = spawner->transform();
        for (int c = 0; c < t->childCount() && !zombie; ++c) {
            engine::GameObject* z = t->GetChild(c)->gameObject();
            if (z->activeInHierarchy() && !z->GetComponent<game::EnemyAI>()->isDead())
                zombie = z;
        }
    }
    ASSERT_NE(zombie, nullptr);
    // Side by side with the player, overlapping it.
    const engine::Vector3 p = s.player()->transform()->position();
    zombie->transform()->SetPosition({p.x + 0.3f, zombie->transform()->position().y, 0});
    s.h.Frames(5);
    // The zombie moves by itself during the five frames, so its closeness is checked again before
    // the keys are compared.
    ASSERT_LT(std::fabs(zombie->transform()->position().x - p.x), 1.0f);

    const auto playerKeys = Keys(s.h.engine(), s.player());
    const auto zombieKeys = Keys(s.h.engine(), zombie);
    ASSERT_GE(playerKeys.size(), 3u) << "character, rim and muzzle flashes at least";
    ASSERT_FALSE(zombieKeys.empty());
    // Starting values for a maximum and a minimum: a key with a layer from 0 to 999 replaces both,
    // whatever its order.
    Key zombieTop{-1, 0}, zombieBottom{1000, 0};
    for (const auto& [name, k] : zombieKeys) {
        zombieTop = std::max(zombieTop, k);
        zombieBottom = std::min(zombieBottom, k);
    }
    // The marker is held to the opposite rule from the rest of the player. This shows it was
    // really met, so a renamed marker can't drop that check unnoticed.
    bool sawMarker = false;
    for (const auto& [name, k] : playerKeys) {
        if (name == "GroundMarker") {
            // The pool of light lies on the street, under the zombies' feet.
            EXPECT_TRUE(k < zombieBottom);
            sawMarker = true;
            continue;
        }
        // Strictly above: equal keys would leave the order to the objects' creation.
        EXPECT_TRUE(zombieTop < k) << name << " (layer " << k.layer << ", order " << k.order
                                   << ") is not above the zombie's top (layer " << zombieTop.layer
                                   << ", order " << zombieTop.order << ")";
    }
    EXPECT_TRUE(sawMarker);
}

TEST(RunScreen, ThePlayersRimIsOneDrawingStampedAtEightPlacesInAWindow) {
    RunScreen s({2400, 1080});
    s.h.Frames(30);
    auto* rm = s.h->GetModule<engine::RenderModule>();
    std::string error;
    auto backend = platform::SdlRenderBackend::Offscreen(2400, 1080, &error);
    ASSERT_TRUE(backend) << error;
    // Draws the current frame with stamping on or off. No frame runs between the two shots, so
    // both show the same pose and any difference comes from the way the repeats are drawn. The
    // check inside is an EXPECT because a lambda that returns a value can't hold a fatal
    // assertion.
    auto shoot = [&](bool stamps) {
        backend->stampRepeats = stamps;
        std::vector<uint8_t> px;
        int w = 0, hh = 0;
        EXPECT_TRUE(rm->Capture(*backend, px, w, hh));
        return px;
    };
    const std::vector<uint8_t> copies = shoot(false);
    const std::vector<uint8_t> stamped = shoot(true);
    std::vector<const engine::DrawCmd*> repeated;
    // A negative repeat marks a command drawn once; otherwise it is the index of its entry in the
    // frame's repeats, which holds the count checked below.
    for (const engine::DrawCmd& c : rm->frame().cmds)
        if (c.repeat >= 0)
            repeated.push_back(&c);
    ASSERT_EQ(repeated.size(), 1u) << "the rim, and nothing else";
    EXPECT_EQ(repeated[0]->layer, engine::SortingLayer::Foreground);
    EXPECT_GT(repeated[0]->indexCount, 3000u) << "the whole posed character, once";
    EXPECT_EQ(rm->frame().repeats[static_cast<size_t>(repeated[0]->repeat)].count, 8);
    // Offsets rounded to whole pixels move an edge pixel here and there, nothing more.
    ASSERT_EQ(copies.size(), stamped.size());
    // Counts differing pixels, not bytes: four bytes make a pixel, the first three are compared
    // and the fourth is left out. The limit is one pixel in a thousand, 2,592,000 / 1000 = 2592.
    size_t off = 0;
    for (size_t i = 0; i < copies.size(); i += 4)
        off += copies[i] != stamped[i] || copies[i + 1] != stamped[i + 1] ||
                       copies[i + 2] != stamped[i + 2]
                   ? 1
                   : 0;
    EXPECT_LT(off, 2400u * 1080u / 1000u);
}

namespace {

// Sources of the scene now playing the heartbeat.
int HeartbeatsPlaying(engine::Engine& e) {
    // A count and not a yes or no, so the test also notices two heartbeats playing over each
    // other.
    int n = 0;
    for (engine::GameObject* o : e.objects()) {
        if (!o || o->destroyed())
            continue;
        for (int i = 0; i < o->componentCount(); ++i)
            if (auto* a = dynamic_cast<engine::AudioSource*>(o->componentAt(i)))
                if (a->isPlaying() && a->clip() && a->clip()->name() == "Heartbeat")
                    ++n;
    }
    return n;
}

} // namespace

TEST(RunScreen, LowHealthThrobsTintsTheEdgeAndBeatsUntilHealed) {
    RunScreen s;
    // No zombie comes to change the health the test sets.
    game::EnemySpawn::Get()->SetEnabled(false);
    auto* warning = s.h->FindObjectOfType<game::hud::LowHealthWarning>();
    ASSERT_NE(warning, nullptr);
    ASSERT_NE(warning->edge, nullptr);
    ASSERT_NE(warning->barFill, nullptr);
    game::IRunPlayer* player = s.gc()->Player;
    // Taken before any damage, as the colour the bar must return to.
    const engine::Color calmFill = warning->barFill->color;
    struct Step {
        float health; // set through damage or healing
        bool warned;
    };
    // player.json's NearDeathValue is 25: at it and under it the warning is on.
    const Step steps[] = {{100, false}, {30, false}, {25, true},  {8, true},
                          {60, false},  {12, true},  {100, false}};
    // Each step starts from the health the last one left, so the threshold is crossed both ways
    // more than once. Only the difference is applied: 30 to 25 is a hit of 5, 8 to 60 a healing of
    // 52.
    for (const Step& st : steps) {
        SCOPED_TRACE(testing::Message() << "health " << st.health);
        const float now = player->health();
        if (st.health < now)
            player->TakeDamage({}, now - st.health, game::WeaponTypes::ZombieAttack);
        else if (st.health > now)
            player->Heal(st.health - now);
        // Past the hit's invulnerability and a beat or two.
        s.h.Seconds(1.5);
        // Makes sure the hit or the healing really landed before the warning is judged by it.
        ASSERT_NEAR(player->health(), st.health, 0.01f);
        EXPECT_EQ(warning->active(), st.warned);
        EXPECT_EQ(warning->edge->gameObject()->activeInHierarchy(), st.warned);
        EXPECT_EQ(HeartbeatsPlaying(s.h.engine()), st.warned ? 1 : 0);
        if (st.warned) {
            // It throbs: over a beat the edge and the bar change.
            float lo = 1, hi = 0, scaleHi = 0;
            // 45 frames are three quarters of a second at 60 a second. Keeping the lowest and
            // highest alpha makes it unimportant at which point of the beat the loop begins.
            for (int f = 0; f < 45; ++f) {
                s.h.Frame();
                lo = std::min(lo, warning->edge->color.a);
                hi = std::max(hi, warning->edge->color.a);
                scaleHi = std::max(scaleHi, warning->bar->localScale().x);
            }
            EXPECT_GT(hi - lo, 0.2f);
            EXPECT_GT(scaleHi, 1.03f);
        } else {
            // Compared exactly: the throb must be undone, not just stopped near its resting colour
            // and size.
            EXPECT_EQ(warning->barFill->color, calmFill);
            EXPECT_EQ(warning->bar->localScale().x, 1.0f);
        }
    }
    // Dead, the warning ends with the run.
    player->TakeDamage({}, 1000, game::WeaponTypes::ZombieAttack);
    // No health left is also under the threshold, so this is a case of its own: a warning that
    // looked at health alone would still be on.
    s.h.Seconds(0.5);
    EXPECT_FALSE(warning->active());
    EXPECT_EQ(HeartbeatsPlaying(s.h.engine()), 0);
}

namespace {

// The tests fill their rectangles in this order, so index i means the same button in both.
constexpr const char* kButtons[] = {"LeftButton",   "RightButton",     "FireButton",
                                    "PickupButton", "AirstrikeButton", "SuperAttacksButton"};

// The gap between two rectangles (0 when they touch or overlap).
float Gap(const engine::Rect& a, const engine::Rect& b) {
    // On each axis at most one of the two differences is above zero, whichever rectangle comes
    // first. Boxes 3 apart across and 4 apart down have a gap of 5, measured corner to corner.
    const float dx = std::max({0.0f, b.x - (a.x + a.w), a.x - (b.x + b.w)});
    const float dy = std::max({0.0f, b.y - (a.y + a.h), a.y - (b.y + b.h)});
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

TEST(RunScreen, ButtonsKeepTheirSpacingAndLeaveTheWalkwayInSight) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(testing::Message() << screen.w << "x" << screen.h);
        RunScreen s(screen);
        // Every button shown, the ones that come and go as well.
        for (const char* name : kButtons)
            s.h->Find("GameUI")->transform()->Find(name)->gameObject()->SetActive(true);
        // Lays out the buttons just switched on, before they are measured.
        s.h.Frame();
        const engine::ui::Controls& controls = engine::ui::UIModule::Find(s.h.engine())->controls();
        // At a phone's density: the screen's height is the mapping's millimetres.
        const float pxPerMm = static_cast<float>(screen.h) / controls.screenHeightMm;
        // The mapping gives millimetres and the rectangles are in pixels. If the height were 60
        // mm, 720 pixels would make 12 to the millimetre, and 8 mm would be 96 pixels.
        const float spacing = controls.spacingMm * pxPerMm;
        // The spacing comes from the same mapping that places the buttons, so without a floor here
        // a mapping asking for less would lower the test's own demand.
        ASSERT_GE(controls.spacingMm, 8.0f);
        std::vector<engine::Rect> rects;
        for (const char* name : kButtons) {
            engine::GameObject* go = s.h->Find(name);
            ASSERT_NE(go, nullptr) << name;
            rects.push_back(RunScreen::ScreenRect(go->GetComponent<engine::ui::RectTransform>()));
        }
        // Each pair once, 15 for the six buttons, with half a pixel allowed for rounding.
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_GE(Gap(rects[i], rects[j]), spacing - 0.5f)
                    << kButtons[i] << " and " << kButtons[j] << " are "
                    << Gap(rects[i], rects[j]) / pxPerMm << " mm apart";
        // The zombies walk in on the walkway: no button reaches above its front edge.
        const float floorY = engine::Camera::main()
                                 ->WorldToScreenPoint({0, s.player()->transform()->position().y})
                                 .y;
        // Screen y grows downwards, so a button's top must not be less than the floor line. One
        // hundredth of the height is allowed, 7.2 pixels at 720 and 10.8 at 1080, and the bottom
        // must stay on the screen.
        for (size_t i = 0; i < rects.size(); ++i) {
            EXPECT_GE(rects[i].y, floorY - 0.01f * static_cast<float>(screen.h)) << kButtons[i];
            EXPECT_LE(rects[i].y + rects[i].h, static_cast<float>(screen.h)) << kButtons[i];
        }
    }
}

TEST(RunScreen, ThePickupButtonIsFadedUntilACaseIsInReach) {
    RunScreen s;
    auto* pick = s.hud()->PickupButton;
    ASSERT_NE(pick, nullptr);
    auto* face = s.h->Find("PickupButton")->GetComponent<engine::ui::Panel>();
    ASSERT_NE(face, nullptr);
    // Read from the mapping, so the test follows a change of the shipped fade.
    const float idle = engine::ui::UIModule::Find(s.h.engine())->controls().idleAlpha;
    EXPECT_FALSE(pick->IsEnabled());
    EXPECT_FLOAT_EQ(face->alpha, idle);
    EXPECT_GT(face->alpha, 0.0f) << "faded, still in its place";
    // Sends the button the change directly, with no case on the street. No frame runs before the
    // checks, so the button must switch within the call.
    pick->UpdateButton(nullptr, game::PickupButtonChangeEventArgs(true));
    EXPECT_TRUE(pick->IsEnabled());
    EXPECT_FLOAT_EQ(face->alpha, 1.0f);
    pick->UpdateButton(nullptr, game::PickupButtonChangeEventArgs(false));
    EXPECT_FLOAT_EQ(face->alpha, idle);
}

TEST(RunScreen, ThePlayersControlsJsonMovesAButton) {
    RunScreen shipped;
    const engine::Rect before = RunScreen::ScreenRect(
        shipped.h->Find("FireButton")->GetComponent<engine::ui::RectTransform>());
    RunScreen moved({1280, 720}, R"({"version": 1, "actions": {"fire": {"keys": ["Space", "J"],
        "button": {"corner": "bottomLeft", "x": 500, "y": 30, "size": 140}}}})");
    const engine::Rect after = RunScreen::ScreenRect(
        moved.h->Find("FireButton")->GetComponent<engine::ui::RectTransform>());
    // From the bottom left corner x is the button's left side and y the gap under it. At 1280 by
    // 720 this puts it from 500 to 640 across, with its bottom at 720 - 30 = 690.
    EXPECT_NEAR(after.x, 500, 1);
    EXPECT_NEAR(after.w, 140, 1);
    EXPECT_NEAR(after.y + after.h, 720 - 30, 1);
    // Shows the shipped place was a different one, so the remap did the moving.
    EXPECT_GT(std::fabs(after.x - before.x), 100);
}

TEST(RunScreen, TheHudKeepsInsideASimulatedSafeArea) {
    struct Case {
        Screen screen;
        engine::ui::SafeInsets insets;
    };
    // A camera hole on the left, rounded corners and a gesture bar.
    const Case cases[] = {{{1280, 720}, {90, 24, 60, 30}}, {{2400, 1080}, {130, 0, 100, 40}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.w << "x" << c.screen.h);
        RunScreen s(c.screen);
        engine::ui::UIModule::Find(s.h.engine())->SetSafeArea(c.insets);
        engine::GameObject* gameUI = s.h->Find("GameUI");
        for (const char* name : kButtons)
            gameUI->transform()->Find(name)->gameObject()->SetActive(true);
        // The boss bar, the combo and the horde announcement come and go in play. They are brought
        // up together so that they are measured too.
        s.hud()->EnemyBossHealthBar->SetActive(true);
        s.hud()->ComboGroup->SetCombo(12);
        game::EnemySpawn::Get()->stateIndex = game::EnemySpawn::HordeState;
        game::EnemySpawn::Get()->currentStateTime = 0;
        // Time for the layout to take in the new insets and for the announcement to appear.
        s.h.Seconds(1.0);
        const float l = c.insets.left, t = c.insets.top;
        // Insets are distances in from an edge, so the right and bottom ones are turned into
        // coordinates: 60 off a width of 1280 leaves 1220.
        const float r = static_cast<float>(c.screen.w) - c.insets.right;
        const float b = static_cast<float>(c.screen.h) - c.insets.bottom;
        int checked = 0;
        engine::GameObject* banner = game::EnemySpawn::Get()->HugeWaveText;
        for (engine::GameObject* o : s.h->objects()) {
            if (!o || o->destroyed() || !o->activeInHierarchy() ||
                !(Under(o, gameUI) || Under(o, banner)))
                continue;
            // Only what draws is held to the area. An object without an enabled graphic, such as a
            // plain container, may reach past it.
            auto* g = o->GetComponent<engine::ui::Graphic>();
            auto* rt = o->GetComponent<engine::ui::RectTransform>();
            if (!g || !rt || !g->enabled())
                continue;
            const engine::Rect e = RunScreen::ScreenRect(rt);
            ++checked;
            EXPECT_GE(e.x, l - 1) << o->name();
            EXPECT_GE(e.y, t - 1) << o->name();
            EXPECT_LE(e.x + e.w, r + 1) << o->name();
            EXPECT_LE(e.y + e.h, b + 1) << o->name();
        }
        // Guards against the filters above leaving little or nothing to check.
        EXPECT_GT(checked, 30);
    }
}
