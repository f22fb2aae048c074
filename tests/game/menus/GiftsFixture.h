/*
 * Holds what the gift tests share: an engine, the frozen clock, and ads that a test switches on
 * with UseAds. SetUp fixes the time before the scenes are registered; a test then prepares
 * preferences, loads a scene and acts on it. The clock and the ads instance are global, so
 * TearDown resets both for the next test.
 */
#pragma once
// The gift screens over a fresh data folder with the wall clock frozen, and an advertising
// service whose rewarded videos are watched or skipped at once.
#include "engine/Engine.h"
#include "engine/WallClock.h"
#include "game/save/PrefKeys.h"
#include "game/save/SaveData.h"
#include "game/services/IAdsImplementation.h"
#include "scenes/Scenes.h"
#include "tests/support/Harness.h"
#include "tests/support/LogLines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace giftstest {

using engine::WallClock;

struct InstantAds : game::IAdsImplementation {
    bool earn = true;
    int shown = 0;
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowInterstitialOnExit(Callback cb) override { cb(); }
    void ShowInterstitialLevelEnd(Callback cb) override { cb(); }
    void LoadRewarded(std::string_view) override {}
    // Calls one of the two callbacks before it returns, so a test can check the reward on the next
    // line. An empty callback is skipped.
    void ShowRewarded(std::string_view, Callback ok, Callback cancel) override {
        ++shown;
        if (earn && ok)
            ok();
        if (!earn && cancel)
            cancel();
    }
};

using LogCapture = gmtest::LogLines;

class GiftsTest : public ::testing::Test {
protected:
    gmtest::Harness h{1};
    InstantAds ads;
    bool withAds = false;

    void SetUp() override {
        WallClock::Set(WallClock::FromFields(2026, 12, 25, 10));
        scenes::RegisterAll(h.engine());
        scenes::InstallModules(h.engine());
    }
    void TearDown() override {
        // The global pointer refers to a member of this fixture and must be cleared before the
        // fixture is destroyed.
        game::IAdsImplementation::SetInstance(nullptr);
        WallClock::Set(std::nullopt);
    }
    void UseAds(bool earn) {
        ads.earn = earn;
        game::IAdsImplementation::SetInstance(&ads);
    }
    void Load(std::string_view scene) {
        ASSERT_TRUE(h->LoadSceneNow(scene));
        // Gives the new scene a frame to start before the test reads it.
        h.Frame();
    }
    engine::PreferenceStore& prefs() { return h->prefs(); }
    game::SaveData& store() { return *game::SaveData::Instance(); }
    void SetString(game::PrefKeys::StringKey k, std::string_view v) {
        game::PrefKeys::Set(prefs(), k, v);
    }
};

} // namespace giftstest
