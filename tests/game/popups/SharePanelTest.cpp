// The share popup in the game scene as the program builds it: the run rated against the best
// run, and sharing through the Android side with a real capture of the screen.
#include "game/popups/SharePanel.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/UIController.h"
#include "game/run/GameController.h"
#include "game/save/SessionData.h"
#include "game/services/AndroidSide.h"
#include "game/services/Brisell.h"
#include "game/services/RecordingAndroidSide.h"
#include "game/services/ScreenShootManager.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlText.h"
#include "scenes/Launch.h"
#include "scenes/Scenes.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace game;

namespace {

// Width, height and RGB pixels of a PNG of ours (one IDAT, filter 0 on every row).
struct Decoded {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
};

uint32_t Be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

Decoded DecodeOurPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Decoded d;
    const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() < 8 || !std::equal(sig, sig + 8, b.begin()))
        return d;
    std::vector<uint8_t> idat;
    for (size_t at = 8; at + 12 <= b.size();) {
        const uint32_t len = Be32(&b[at]);
        const std::string type(reinterpret_cast<const char*>(&b[at + 4]), 4);
        if (type == "IHDR") {
            d.w = static_cast<int>(Be32(&b[at + 8]));
            d.h = static_cast<int>(Be32(&b[at + 12]));
        } else if (type == "IDAT") {
            idat.insert(idat.end(), b.begin() + static_cast<long>(at + 8),
                        b.begin() + static_cast<long>(at + 8 + len));
        }
        at += 12 + len;
    }
    std::vector<uint8_t> raw(static_cast<size_t>(d.w * 3 + 1) * static_cast<size_t>(d.h));
    uLongf size = raw.size();
    if (uncompress(raw.data(), &size, idat.data(), idat.size()) != Z_OK || size != raw.size())
        return {};
    for (int y = 0; y < d.h; ++y)
        d.rgb.insert(d.rgb.end(), raw.begin() + y * (d.w * 3 + 1) + 1,
                     raw.begin() + (y + 1) * (d.w * 3 + 1));
    return d;
}

struct Scene {
    gmtest::Harness h;
    RecordingAndroidSide* side = nullptr;
    std::unique_ptr<platform::SdlRenderBackend> offscreen;

    explicit Scene(GameTypes type = GameTypes::Endless) {
        scenes::Launch() = {};
        if (type == GameTypes::Story) {
            scenes::Launch().mode = "story";
            scenes::Launch().level = 1;
        }
        scenes::InstallModules(h.engine(), std::make_unique<platform::SdlText>());
        auto recording = std::make_unique<RecordingAndroidSide>();
        side = recording.get();
        side->folder = (h.dataDir() / "shots").string();
        AndroidBridge::Install(h.engine(), std::move(recording));
        scenes::RegisterAll(h.engine());
        h->SetScreenSize({1280, 720});
        offscreen = platform::SdlRenderBackend::Offscreen(640, 360);
        h->GetModule<engine::RenderModule>()->SetCaptureBackend(offscreen.get());
        h->LoadSceneNow("GameScene");
        h.Seconds(0.5);
    }
    ~Scene() {
        h->GetModule<engine::RenderModule>()->SetCaptureBackend(nullptr);
        Brisell::Clear();
        scenes::Launch() = {};
    }
    GameController* gc() { return GameController::Get(); }
    SharePanel* panel() { return static_cast<SharePanel*>(UIController::Get()->SharePanel); }
    void Rate(int kills, int record) {
        gc()->zombieskilled = kills;
        gc()->oneRunKillRecord = record;
        panel()->EvaluateAndShow();
    }
    bool Visible(engine::ui::Button* b) { return b->gameObject()->activeInHierarchy(); }
};

TEST(SharePanel, RatesTheRunAgainstTheBestAndOpensOnlyForAGoodEndlessRun) {
    struct Case {
        int kills, record;
        const char* tag;
        bool bestShown, opens;
    };
    const Case cases[] = {
        {10, 10, "Good Score!", true, true},     {9, 10, "Good Score!", true, true},
        {8, 10, "My Score!", true, false},       {5, 0, "New Highscore!", false, true},
        {12, 10, "New Highscore!", false, true}, {0, 0, "My Score!", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kills << " of " << c.record);
        Scene s;
        s.Rate(c.kills, c.record);
        EXPECT_EQ(s.panel()->killScoreTag->text(), c.tag);
        EXPECT_EQ(s.panel()->txtKills->text(), std::to_string(c.kills));
        EXPECT_EQ(s.panel()->MyBestContainer->activeSelf(), c.bestShown);
        EXPECT_FALSE(s.panel()->IsVisible());
        s.h.Seconds(1.1);
        EXPECT_EQ(s.panel()->IsVisible(), c.opens);
    }
}

TEST(SharePanel, StoryRunsNeverOpenItEvenForANewRecord) {
    Scene s(GameTypes::Story);
    s.Rate(30, 4);
    EXPECT_EQ(s.panel()->killScoreTag->text(), "New Highscore!");
    s.h.Seconds(1.5);
    EXPECT_FALSE(s.panel()->IsVisible());
}

TEST(SharePanel, SharingCapturesTheScreenWithoutTheButtonsThenShowsThemAgain) {
    Scene s;
    s.Rate(20, 10);
    s.h.Seconds(1.1);
    ASSERT_TRUE(s.panel()->IsVisible());
    s.h.Frame();
    // The same screen with the buttons, for comparison.
    std::vector<uint8_t> withButtons;
    int w = 0, h = 0;
    ASSERT_TRUE(s.h->GetModule<engine::RenderModule>()->CaptureScreen(withButtons, w, h));

    s.panel()->btnShare_click();
    EXPECT_FALSE(s.Visible(s.panel()->btnShare)); // hidden for the capture
    s.h.Frame();
    EXPECT_TRUE(s.Visible(s.panel()->btnShare));
    EXPECT_TRUE(s.Visible(s.panel()->btnBack));

    const std::filesystem::path file = std::filesystem::path(s.side->folder) / "screenshot.png";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(ScreenShootManager::Instance()->GetLastScreenshotPath(), file.string());
    ASSERT_EQ(s.side->Count("SimpleShareDataImageNative"), 1);
    EXPECT_EQ(s.side->Named("SimpleShareDataImageNative")[0].text, file.string());

    const Decoded png = DecodeOurPng(file);
    ASSERT_EQ(png.w, w);
    ASSERT_EQ(png.h, h);
    // Where the buttons are drawn on the screen, the capture shows what is behind them.
    auto differs = [&](engine::ui::Button* b) {
        const auto* rt = b->GetComponent<engine::ui::RectTransform>();
        const engine::Rect& r = rt->rect();
        const engine::Vector2 c = rt->LocalToScreen({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
        const int px = static_cast<int>(c.x * static_cast<float>(w) / 1280.f);
        const int py = static_cast<int>(c.y * static_cast<float>(h) / 720.f);
        const size_t i = static_cast<size_t>(py * w + px);
        int diff = 0;
        for (int k = 0; k < 3; ++k)
            diff += std::abs(int{withButtons[i * 4 + static_cast<size_t>(k)]} -
                             int{png.rgb[i * 3 + static_cast<size_t>(k)]});
        return diff > 40;
    };
    EXPECT_TRUE(differs(s.panel()->btnShare));
    EXPECT_TRUE(differs(s.panel()->btnBack));
}

TEST(SharePanel, ARefusedPermissionCapturesNothing) {
    Scene s;
    s.side->writePermission = false;
    s.Rate(20, 10);
    s.h.Seconds(1.1);
    s.panel()->btnShare_click();
    EXPECT_EQ(s.side->Count("RequestWritePermission"), 1);
    RecordingAndroidSide::AnswerPermission(false);
    s.h.Frames(3);
    EXPECT_TRUE(s.Visible(s.panel()->btnShare));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(s.side->folder) / "screenshot.png"));
    EXPECT_EQ(s.side->Count("SimpleShareDataImageNative"), 0);

    // Granted later: the answer arrives as the Android side's message and the capture runs.
    s.panel()->btnShare_click();
    RecordingAndroidSide::AnswerPermission(true);
    s.h.Frames(3);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(s.side->folder) / "screenshot.png"));
}

TEST(SharePanel, AnEmptyFolderWritesNoFileAndSharesThePreviousPath) {
    Scene s;
    s.side->folder.clear();
    s.Rate(20, 10);
    s.h.Seconds(1.1);
    s.panel()->btnShare_click();
    s.h.Frames(2);
    EXPECT_TRUE(s.Visible(s.panel()->btnShare));
    ASSERT_EQ(s.side->Count("SimpleShareDataImageNative"), 1);
    EXPECT_EQ(s.side->Named("SimpleShareDataImageNative")[0].text, "");
}

} // namespace
