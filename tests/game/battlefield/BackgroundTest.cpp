// The run background per BackgroundTypes, the scrolling layers, and the designer data files.
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Coverage.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderModule.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battlefield/Another.h"
#include "game/battlefield/BackgroundManager.h"
#include "game/battlefield/Battlefield.h"
#include "game/battlefield/BloodRenderer.h"
#include "game/battlefield/Fog.h"
#include "game/battlefield/ParticleController.h"
#include "game/battlefield/TillingTexture.h"
#include "game/battlefield/TrailManager.h"
#include "tests/game/battlefield/EffectsFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <utility>

namespace {

using engine::GameObject;
using game::BackgroundTypes;

// Counts the children that are not destroyed, whether they are switched on or not. A background
// already destroyed but still attached to its parent is therefore left out.
int ActiveChildren(engine::Transform* t) {
    int n = 0;
    for (int i = 0; i < t->childCount(); ++i)
        n += t->GetChild(i)->gameObject()->destroyed() ? 0 : 1;
    return n;
}

// Switches one battlefield through the backgrounds in turn, so it also proves that each change
// removes the scene before it.
TEST(Background, EachTypeShowsItsOwnNightSceneWithTheMoon) {
    fxtest::FxHarness h;
    game::Battlefield bf = game::BuildBattlefield(h.engine(), BackgroundTypes::Normal);
    ASSERT_NE(bf.background, nullptr);
    for (int i = 0; i < game::CharacterCount; ++i) {
        // The loop index is used directly as the enum value, and the currentIndex check below
        // relies on the two staying equal. Reordering BackgroundTypes would change which scene an
        // index selects.
        const auto type = static_cast<BackgroundTypes>(i);
        bf.background->SetBackground(type);
        h.Frame(); // the previous background goes at the end of the frame
        const std::string name = "Background " + std::string(game::BackgroundTypeName(type));
        ASSERT_NE(bf.background->current(), nullptr);
        EXPECT_EQ(bf.background->current()->name(), name);
        EXPECT_EQ(bf.background->currentIndex(), i);
        EXPECT_EQ(bf.background->current()->transform()->parent(), bf.background->transform());
        // Exactly one child: a second would mean that the previous background had survived the
        // frame above.
        EXPECT_EQ(ActiveChildren(bf.background->transform()), 1) << name;
        // These nodes are looked up by name elsewhere, so the names matter: the werewolf's form
        // enlarges luna, and the coverage test below reads the mesh of Street.
        EXPECT_NE(bf.background->current()->transform()->Find("luna"), nullptr) << name;
        EXPECT_NE(bf.background->current()->transform()->Find("Street"), nullptr) << name;
        EXPECT_NE(bf.background->current()->transform()->Find("Fog"), nullptr) << name;
    }
}

// Two edges of SetBackground: asking for the scene already shown changes nothing, and an index out
// of range falls back to the first scene and logs it.
TEST(Background, SameIndexKeepsTheSceneAndABadIndexShowsTheFirstWithAnError) {
    fxtest::FxHarness h;
    game::Battlefield bf = game::BuildBattlefield(h.engine(), BackgroundTypes::Mummy);
    GameObject* shown = bf.background->current();
    bf.background->SetBackground(static_cast<int>(BackgroundTypes::Mummy));
    // The same pointer proves that the scene was kept. A rebuild with the same name would be a
    // different object.
    EXPECT_EQ(bf.background->current(), shown);

    // Static because the sink is a plain function pointer, and a lambda that captures a local
    // can't convert to one. It outlives the test, so it is cleared before use.
    static std::string logged;
    logged.clear();
    engine::Log::SetSink([](engine::LogLevel, const char* line, void*) { logged += line; },
                         nullptr);
    bf.background->SetBackground(42);
    // Put back before the checks, so that nothing logged from here on reaches the test's string.
    engine::Log::SetSink(nullptr, nullptr);
    EXPECT_NE(logged.find("no background at index 42"), std::string::npos) << logged;
    EXPECT_EQ(bf.background->currentIndex(), 0);
    EXPECT_EQ(bf.background->current()->name(), "Background Normal");
}

// Compares the pools with their configured sizes right after building. Filling them a second time
// would exceed these counts.
TEST(Background, BattlefieldFillsItsPoolsOnce) {
    fxtest::FxHarness h;
    game::Battlefield bf = game::BuildBattlefield(h.engine(), BackgroundTypes::Zombie);
    EXPECT_EQ(bf.blood->animatorPoolSize, bf.blood->MinPoolSize);
    EXPECT_EQ(static_cast<int>(bf.blood->animatorPool.size()), bf.blood->MinPoolSize);
    EXPECT_EQ(bf.particles->particles.size(), 4u);
    // The trail pool holds one more than poolCount, so the shipped 20 gives 21.
    EXPECT_EQ(bf.trails->TrailsPool.size(), static_cast<size_t>(bf.trails->poolCount + 1));
    EXPECT_EQ(game::TrailManager::Get(), bf.trails);
    EXPECT_EQ(game::ParticleController::Get(), bf.particles);
}

// Records where the frame may be drawn.
struct ClipRecorder : engine::RenderBackend {
    // Keeps the rectangle of the latest BeginFrame, so a test reads it after rendering and a new
    // frame overwrites it.
    engine::PixelRect drawn;
    // 2400 by 1080 is 20:9, wider than the 16:9 canvas, which is what leaves room at the sides.
    int OutputWidth() const override { return 2400; }
    int OutputHeight() const override { return 1080; }
    void BeginFrame(engine::Color, engine::PixelRect vp) override { drawn = vp; }
    void Submit(const engine::DrawList&) override {}
    void EndFrame() override {}
    void UploadTexture(int, int, int, const uint8_t*) override {}
    void ReleaseTexture(int) override {}
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
};

// Renders the same wide output before and after switching extendBeyondCanvas on. Only the drawn
// area may grow, while the canvas viewport keeps its place.
TEST(Background, WideScreensSeeMoreStreetInsteadOfBarsWhenTheCameraExtends) {
    fxtest::FxHarness h;
    auto* camera = h->CreateObject("Main Camera")->AddComponent<engine::Camera>();
    ClipRecorder backend;
    auto* rm = h->GetModule<engine::RenderModule>();
    rm->Render(backend);
    // At 1080 high a 16:9 canvas is 1920 wide, and the remaining 480 split into two bars of 240.
    EXPECT_EQ(backend.drawn, (engine::PixelRect{240, 0, 1920, 1080}));
    camera->extendBeyondCanvas = true;
    rm->Render(backend);
    EXPECT_EQ(backend.drawn, (engine::PixelRect{0, 0, 2400, 1080}));
    EXPECT_EQ(rm->viewport(), (engine::PixelRect{240, 0, 1920, 1080})); // the canvas stays put
}

// Every street claims an opaque cover from below the view up to its far edge; the claim must
// hold (its opaque triangles fill the rectangle), and the layers behind must then be drawn
// clipped above it, on a 20:9 phone as on a 16:9 one.
TEST(Background, EachStreetCoversWhatItClaimsAndTheLayersBehindAreClipped) {
    fxtest::FxHarness h;
    GameObject* camObj = h->CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform()->SetPosition({0, 2.5f, -10});
    auto* camera = camObj->AddComponent<engine::Camera>();
    camera->orthographicSize = 5;
    // Lets the 20:9 frame use its full width, so the covers are also tested beyond the canvas.
    camera->extendBeyondCanvas = true;
    game::Battlefield bf = game::BuildBattlefield(h.engine(), BackgroundTypes::Normal);
    auto* rm = h->GetModule<engine::RenderModule>();
    for (int i = 0; i < game::CharacterCount; ++i) {
        const auto type = static_cast<BackgroundTypes>(i);
        bf.background->SetBackground(type);
        h.Frame();
        const std::string name(game::BackgroundTypeName(type));
        engine::Transform* st = bf.background->current()->transform()->Find("Street");
        ASSERT_NE(st, nullptr) << name;
        auto* street = st->gameObject()->GetComponent<engine::ShapeRenderer>();
        ASSERT_NE(street, nullptr) << name;
        // Kept as a copy, since the claim on the street is emptied further down and restored from
        // here.
        const engine::Rect cover = street->opaqueRect;
        // An empty claim has to be ruled out first, because the area check below would pass for it
        // with nothing filled.
        ASSERT_GT(cover.w * cover.h, 0) << name;
        // Opaque triangles of the street's mesh inside the claimed rectangle, in 1/100 units.
        const engine::ShapeMesh& m = street->mesh();
        // PixelRect holds whole numbers, so world units are scaled by 100 and rounded: 2.5 becomes
        // 250. The mesh positions are scaled the same way below, so both sides share one unit.
        const engine::PixelRect clip{static_cast<int>(std::lround(cover.x * 100)),
                                     static_cast<int>(std::lround(cover.y * 100)),
                                     static_cast<int>(std::lround(cover.w * 100)),
                                     static_cast<int>(std::lround(cover.h * 100))};
        double filled = 0;
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            bool opaque = true;
            // A triangle counts only if its three corners are fully opaque. One fading corner
            // makes part of it see-through, and the layers behind would show there.
            for (size_t k = 0; k < 3; ++k)
                opaque = opaque && m.colors[m.indices[t + k]].a >= 1;
            if (opaque)
                filled += engine::ClippedTriangleArea(m.positions[m.indices[t]] * 100,
                                                      m.positions[m.indices[t + 1]] * 100,
                                                      m.positions[m.indices[t + 2]] * 100, clip);
        }
        // The small allowance absorbs the rounding of the rectangle to whole hundredths.
        EXPECT_GE(filled, 0.9999 * clip.w * clip.h) << name;

        // One 16:9 size and one 20:9 size, as the pixel row of the street's edge differs between
        // them.
        for (auto [w, hh] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
            rm->BuildFrame(w, hh);
            // The cover's upper edge as a pixel row, rounded down. If it falls at 412.7 this gives
            // 412, and the clips below have to lie at 413 or more, so no gap opens between the
            // street and the layers behind.
            const int streetTop = static_cast<int>(
                std::floor(camera->WorldToScreenPoint({0, cover.y + cover.h}, w, hh).y));
            int clipped = 0;
            for (const engine::DrawCmd& c : rm->frame().cmds)
                if (c.clipBottom != INT_MAX) {
                    EXPECT_GT(c.clipBottom, streetTop) << name << " " << w;
                    EXPECT_EQ(c.layer, engine::SortingLayer::Background) << name << " " << w;
                    ++clipped;
                }
            // Without this a frame with no clipped command would pass, because the checks in the
            // loop would never run.
            EXPECT_GT(clipped, 0) << name << " " << w;
            const engine::FrameCoverage withCover = rm->MeasureCoverage();
            // Emptying the claim turns the clipping off for a second build of the same scene,
            // which gives the figure to compare with. The frame must be rebuilt before measuring,
            // since the coverage is read from the built frame.
            street->opaqueRect = {};
            rm->BuildFrame(w, hh);
            const engine::FrameCoverage without = rm->MeasureCoverage();
            // Restored before the next screen size is built, as that pass needs the claim again.
            street->opaqueRect = cover;
            // The cover has to save more than 15 % of the drawn area: with an area of 1,000,000
            // the total must fall by over 150,000.
            EXPECT_LT(withCover.total, without.total - 0.15 * withCover.drawnArea)
                << name << " " << w;
        }
    }
}

// Recomputes the drift from the number of fixed steps and compares it with what Fog wrote to the
// sprite, for a slow, a backward and a fast speed.
TEST(Fog, DriftWrapsWithinOneTextureWidth) {
    struct Case {
        float spd;
        double seconds;
    };
    for (const Case c : {Case{0.3f, 10.0}, Case{-0.45f, 7.0}, Case{2.5f, 3.0}}) {
        fxtest::FxHarness h;
        GameObject* go = h->CreateObject("Fog");
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        sr->textureOffset = {0.25f, 0.5f};
        auto* fog = go->AddComponent<game::Fog>();
        fog->spd = c.spd;
        h.Seconds(c.seconds);
        // Counts the 0.02 s steps from the engine's own clock and not from c.seconds, because the
        // frames run may not add up to the requested time exactly.
        const double steps = std::round(h->time().time / 0.02);
        double expected = 0.25 + c.spd * 0.02 * steps;
        // Subtracting the floor wraps negative values into the range as well. For -0.45 over 7 s,
        // 0.25 - 3.15 = -2.9, whose floor is -3, which gives 0.1.
        expected -= std::floor(expected);
        EXPECT_GE(sr->textureOffset.x, 0.0f);
        EXPECT_LT(sr->textureOffset.x, 1.0f);
        // The tolerance leaves room for the float error that builds up over hundreds of steps,
        // about 500 of them in 10 s.
        EXPECT_NEAR(sr->textureOffset.x, expected, 1e-3) << "spd " << c.spd;
        EXPECT_FLOAT_EQ(sr->textureOffset.y, 0.5f);
        EXPECT_EQ(fog->offset.x, sr->textureOffset.x);
    }
}

// Tests two kinds of movement side by side: the stars jump at set times whatever the player does,
// while the clouds shift with the player's position.
TEST(ScrollingLayers, TillingStepsOncePerIntervalAndParallaxFollowsThePlayer) {
    fxtest::FxHarness h;
    GameObject* stars = h->CreateObject("Stars");
    auto* sr = stars->AddComponent<engine::SpriteRenderer>();
    auto* tilling = stars->AddComponent<game::TillingTexture>();
    // Despite the field's name the value ends up in the sprite's textureScale.x, as the check
    // further down shows.
    tilling->offsetX = 3;
    GameObject* player = h->CreateObject("Player");
    player->transform()->SetPosition({1, 0, 0});
    GameObject* clouds = h->CreateObject("Clouds");
    auto* csr = clouds->AddComponent<engine::SpriteRenderer>();
    clouds->AddComponent<game::Another>()->Player = player;

    // Stops just short of the first second, where nothing may have moved. The next 0.2 s reach 1.1
    // s, past one step but far from a second.
    h.Seconds(0.9);
    EXPECT_EQ(sr->textureOffset, (engine::Vector2{0, 0}));
    h.Seconds(0.2); // past 1 s of level time: one step of (0.5, 0.5)
    EXPECT_EQ(sr->textureOffset, (engine::Vector2{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(sr->textureScale.x, 3);

    // Taken just before the jump, so the difference covers a single frame.
    const float before = csr->textureOffset.x;
    player->transform()->SetPosition({3, 0, 0}); // two units right in one frame
    h.Frame();
    const float moved = csr->textureOffset.x - before;
    // The offset wraps, so the difference is brought into 0 to 1 before comparing. Two units to
    // the right shift it by -0.04; with the 0.0002 that makes -0.0398, which wraps to 0.9602.
    EXPECT_NEAR(moved - std::floor(moved), 0.0002f - 0.04f + 1.0f, 1e-4f);
}

// Pins some shipped values that other code and tests lean on, so an edit of the data files that
// changes them is noticed here.
TEST(EffectsData, ShippedFilesLoad) {
    fxtest::FxHarness h;
    auto fx = game::EffectsSettings::Load(h->AssetPath("data/effects.json"));
    auto bg = game::BackgroundSettings::Load(h->AssetPath("data/backgrounds.json"));
    EXPECT_EQ(fx.particles.size(), 4u);
    EXPECT_EQ(static_cast<int>(fx.blood.frameDuration.size()), game::EffectsSettings::BloodFrames);
    EXPECT_EQ(fx.trails.poolCount, 20);
    EXPECT_FLOAT_EQ(fx.trails.force, 1600);
    EXPECT_EQ(bg.Of(BackgroundTypes::Mummy).theme, game::BackdropTheme::Desert);
}

// Like the attacks data test, this breaks the shipped text one value at a time and requires the
// error to point at the spot.
TEST(EffectsData, BadValuesNameTheFileAndTheKey) {
    fxtest::FxHarness h;
    // Reads the file once in blocks of 4096 bytes until fread returns 0, in binary mode so that
    // line endings arrive unchanged.
    const std::string fxText = [&] {
        std::FILE* f = std::fopen(h->AssetPath("data/effects.json").c_str(), "rb");
        std::string s;
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            s.append(buf, n);
        std::fclose(f);
        return s;
    }();
    auto replaced = [&](const std::string& from, const std::string& to) {
        // Works on a copy, so fxText stays intact and each case carries just its own mistake.
        std::string s = fxText;
        const size_t at = s.find(from);
        // EXPECT is used because an ASSERT returns without a value, which a lambda returning a
        // string doesn't allow. If the text is missing, the replace below throws.
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    struct Case {
        std::string text;
        std::string expect;
    };
    // A misspelt key is reported by its section, as the proper key has no value to point at; the
    // other rows expect the key itself, mostly with its section in front.
    const Case cases[] = {
        {replaced("\"MinPoolSize\"", "\"MinPoolSise\""), "effects.json: blood"},
        {replaced("\"poolCount\": 20", "\"poolCount\": -3"), "trails.poolCount"},
        {replaced("\"sortingLayer\": \"Enemies\"", "\"sortingLayer\": \"Sky\""),
         "blood.sortingLayer"},
        {replaced("\"force\": 1600", "\"force\": \"lots\""), "trails.force"},
        {replaced("\"shape\": \"Circle\"", "\"shape\": \"Star\""), "shape"},
    };
    for (const Case& c : cases) {
        try {
            game::EffectsSettings::Parse(c.text, "effects.json");
            ADD_FAILURE() << "accepted: " << c.expect;
        } catch (const engine::DataError& e) {
            // Only DataError is caught, so a different exception type leaves the loop and fails
            // the test.
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
    // Uses a minimal document of its own instead of the shipped file, with an unknown theme as its
    // fault.
    try {
        game::BackgroundSettings::Parse(
            R"({"version": 1, "backgrounds": {"Normal": {"theme": "moonbase"}}})",
            "backgrounds.json");
        ADD_FAILURE() << "accepted an unknown theme";
    } catch (const engine::DataError& e) {
        // The message must give the whole path from the file name down to the theme, so the entry
        // can be found among several backgrounds.
        EXPECT_NE(std::string(e.what()).find("backgrounds.json: backgrounds.Normal.theme"),
                  std::string::npos)
            << e.what();
    }
}

} // namespace
