/*
 * Lets a test drive the services components and then read back which calls reached the Android
 * side. The constructor parses the settings, installs the recorder, puts both components on one
 * object, runs a frame, loads an empty state and then empties the call list. That order matters:
 * the recorder is in place before the components exist, and what start-up sends is gone before the
 * test's own part begins. Unlocked() then reduces the recording to achievement ids.
 */
#pragma once
// A headless engine with the recording Android side and the persistent games-service
// components built from a small settings file, plus a capture of the engine log.
#include "engine/Log.h"
#include "game/services/Achievements.h"
#include "game/services/AndroidSide.h"
#include "game/services/GamesServiceSettings.h"
#include "game/services/RecordingAndroidSide.h"
#include "game/services/SocialPlatform.h"
#include "tests/support/Harness.h"
#include "tests/support/LogLines.h"

#include <string>
#include <vector>

namespace servicestest {

using gmtest::LogLines;

// Combo tiers 10/25/50, a one-run tier of 200, one tier for every other kind.
inline const char* SmallSettings = R"({
  "version": 1,
  "leaderboardIdGP": "board_kills",
  "targets": {"OneRunKills": [200], "UndamagedKills": [5], "BoxPickups": [5], "SprayKills": [5],
              "NearDeathKills": [5], "BigZombieKills": [5], "Combo": [10, 25, 50],
              "TotalKills": [1000]},
  "androidKeys": {"OneRunKillsKey": ["run_200"], "UndamagedKillsKey": ["und_5"],
                  "BoxPickupsKey": ["box_5"], "SprayKillsKey": ["spray_5"],
                  "NearDeathKillsKey": ["nd_5"], "BigZombieKillsKey": ["big_5"],
                  "ComboKey": ["combo_10", "combo_25", "combo_50"], "TotalKillsKey": ["total_1k"],
                  "NearDeathRecoveryKey": "recovery", "NearDeathAirstrikeKey": "airstrike"},
  "iosKeys": {"OneRunKillsKey": ["i1"], "UndamagedKillsKey": ["i2"], "BoxPickupsKey": ["i3"],
              "SprayKillsKey": ["i4"], "NearDeathKillsKey": ["i5"], "BigZombieKillsKey": ["i6"],
              "ComboKey": ["i7", "i8", "i9"], "TotalKillsKey": ["i10"],
              "NearDeathRecoveryKey": "i11", "NearDeathAirstrikeKey": "i12"},
  "titles": {"OneRunKills": "a", "UndamagedKills": "b", "BoxPickups": "c", "SprayKills": "d",
             "NearDeathKills": "e", "BigZombieKills": "f", "Combo": "g", "TotalKills": "h",
             "NearDeathRecovery": "i", "NearDeathAirstrike": "j", "Leaderboard": "k"}
})";

struct Services {
    gmtest::Harness h;
    game::RecordingAndroidSide* side = nullptr;
    game::Achievements* achievements = nullptr;
    game::SocialPlatform* social = nullptr;

    Services() {
        auto owned = std::make_unique<game::RecordingAndroidSide>();
        // The raw pointer has to be taken before the move, because owned is null afterwards. The
        // bridge owns the recorder from then on, and side only looks at it.
        side = owned.get();
        game::AndroidBridge::Install(h.engine(), std::move(owned));
        const game::GamesServiceSettings s =
            game::GamesServiceSettings::Parse(SmallSettings, "small.json");
        engine::GameObject* go = h->CreateObject("SocialPlatform");
        social = go->AddComponent<game::SocialPlatform>();
        social->leaderboardIdGP = s.leaderboardIdGP;
        achievements = go->AddComponent<game::Achievements>();
        // Settings and leaderboard id are applied before the first frame, so they are in place
        // when the components get their first update.
        achievements->Apply(s);
        h.Frame();
        achievements->Load({});
        // Drops whatever the first frame and Load sent, so a test counts its own calls from zero.
        side->calls.clear();
    }
    // Nothing is sorted or merged here, so an id that was recorded twice is listed twice and a
    // repeated unlock shows.
    std::vector<std::string> Unlocked() const {
        std::vector<std::string> ids;
        for (const auto& c : side->Named("unlockAchievement"))
            ids.push_back(c.text);
        return ids;
    }
};

} // namespace servicestest
