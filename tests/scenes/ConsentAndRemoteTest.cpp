// The consent screen of the launch chain, the settings screen's revoke and privacy buttons, and
// the remote values from the data folder's remote_config.json reaching the scenes that read
// them: the mode selection and the record's game type, the intro's advert, the level-end
// advert's network and the boss's diamonds.
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "game/pickups/DiamondCase.h"
#include "game/pickups/PoolOfPickups.h"
#include "game/remote/RemoteConfig.h"
#include "game/save/PrefKeys.h"
#include "game/save/SaveData.h"
#include "game/save/SessionData.h"
#include "game/services/AdsImplementation.h"
#include "game/services/AdsSettings.h"
#include "game/services/AndroidSide.h"
#include "game/services/DesktopAndroidSide.h"
#include "game/zombies/EnemyAI.h"
#include "game/zombies/EnemySpawn.h"
#include "tests/scenes/MenuRig.h"
#include "tests/support/LogLines.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

using menutest::MenuRig;
namespace Keys = game::PrefKeys;

using gmtest::LogLines;

// False both when no object has that name and when the object, or a parent above it, is switched
// off, so a false result alone does not tell hidden from absent.
bool Active(MenuRig& rig, std::string_view name) {
    engine::GameObject* go = rig.e().Find(name);
    return go && go->activeInHierarchy();
}

// The cast gives null when the bridge's side is not the desktop one. Callers use the result
// unchecked, so a rig has to exist first.
game::DesktopAndroidSide* Desktop() {
    return dynamic_cast<game::DesktopAndroidSide*>(game::AndroidBridge::Side());
}

// What the next launch would read from the preference file.
int StoredConsent(MenuRig& rig) {
    // A second store opened on the same path is asked instead of the rig's live one, so the value
    // must have reached the file. -1 means the key is absent, which differs from the 0 that a
    // revoke leaves.
    return engine::PreferenceStore(rig.prefs().path()).GetInt("Gdpr_Accepted", -1);
}

// The temporary stream closes at the end of the statement, so the file is complete on return. The
// rig must exist first, because its harness owns the data folder, and the file must be there
// before the scenes ask for the value.
void RemoteFile(MenuRig& rig, const std::string& json) {
    std::ofstream(rig.h.dataDir() / "remote_config.json") << json;
}

TEST(Consent, AFreshInstallWaitsAtTheConsentScreenUntilItAcceptsAndIsNeverAskedAgain) {
    LogLines log;
    // With false the preference file starts without a consent answer, which is what makes the
    // chain stop at the consent screen.
    MenuRig rig("Splash", false);
    ASSERT_TRUE(rig.RunUntil("Consent", 3));
    // Far longer than the steps around it take, so still being here means the screen waits for an
    // answer and has no timeout of its own.
    rig.h.Seconds(5);
    EXPECT_EQ(rig.scene(), "Consent");
    EXPECT_TRUE(Active(rig, "popup"));
    // Before anything else starts: no progress store, no advertising, no remote values.
    EXPECT_EQ(game::SaveData::Instance(), nullptr);
    EXPECT_EQ(game::AdsImplementation::Instance(), nullptr);
    EXPECT_EQ(game::RemoteConfig::Instance(), nullptr);

    ASSERT_TRUE(rig.Tap("btnPrivacyPolicy"));
    // Matching stops after the scheme, so the page's address can change without breaking the test.
    EXPECT_TRUE(log.Has("Open URL (headless, no browser started): https://"));
    EXPECT_EQ(rig.scene(), "Consent");

    ASSERT_TRUE(rig.Tap("btnAccept"));
    ASSERT_TRUE(rig.RunUntil("FirstLoadingServices", 0.1));
    // The answer has to be in the file by the time the next scene opens, or a launch after a crash
    // would ask again.
    EXPECT_EQ(StoredConsent(rig), 1);
    ASSERT_TRUE(rig.RunUntil("Intro", 2));

    // Later launches pass the consent screen in its first frame, the popup hidden.
    rig.h->LoadSceneNow("Consent");
    rig.h.Frame();
    EXPECT_FALSE(Active(rig, "popup"));
    EXPECT_TRUE(rig.RunUntil("FirstLoadingServices", 1.0 / 60));
}

TEST(Consent, OutsideTheEuTheConsentScreenGoesStraightOnWithoutStoringConsent) {
    MenuRig rig("Splash", false);
    // Set after the rig has put the desktop side in place, but while Splash is still showing, so
    // that the consent scene already finds the player outside the EU.
    Desktop()->SetInEU(false);
    ASSERT_TRUE(rig.RunUntil("Consent", 3));
    EXPECT_TRUE(rig.RunUntil("FirstLoadingServices", 2.0 / 60));
    // No key at all, neither 1 for accepted nor 0 for revoked: passing through is not recorded as
    // an answer.
    EXPECT_EQ(rig.prefs().GetInt("Gdpr_Accepted", -1), -1);
}

TEST(Consent, RevokingInTheSettingsQuitsAndTheNextLaunchAsksAgain) {
    MenuRig rig("Settings");
    rig.h.Frame();
    ASSERT_TRUE(Active(rig, "btnGdpr"));
    ASSERT_TRUE(rig.Tap("btnGdpr"));
    ASSERT_TRUE(Active(rig, "GdpPopup"));
    // Opening the popup must not quit by itself; the quit request belongs to the revoke button
    // inside it.
    EXPECT_FALSE(rig.e().quitRequested());
    ASSERT_TRUE(rig.Tap("btnRevoke"));
    EXPECT_TRUE(rig.e().quitRequested());
    EXPECT_EQ(StoredConsent(rig), 0);

    // Quitting is just a request to the engine here, so the same rig can go on and play the next
    // launch from the stored 0.
    rig.h->LoadSceneNow("Consent");
    rig.h.Seconds(1);
    EXPECT_EQ(rig.scene(), "Consent");
    EXPECT_TRUE(Active(rig, "popup"));
}

TEST(Consent, OutsideTheEuTheSettingsShowOnlyThePrivacyButtonInTheRevokeButtonsPlace) {
    for (const bool inEU : {true, false}) {
        SCOPED_TRACE(inEU ? "EU" : "outside");
        MenuRig rig("Splash");
        Desktop()->SetInEU(inEU);
        rig.h->LoadSceneNow("Settings");
        // Read before the scene's first frame, while the button is still at its designed place.
        // The privacy button is read after that frame, when it has been moved if the player is
        // outside the EU.
        const engine::Vector2 revokeAt = rig.ButtonNamed("btnGdpr")
                                             ->GetComponent<engine::ui::RectTransform>()
                                             ->anchoredPosition();
        rig.h.Frame();
        EXPECT_EQ(Active(rig, "btnGdpr"), inEU);
        EXPECT_TRUE(Active(rig, "btnPrivacy"));
        const engine::Vector2 privacyAt = rig.ButtonNamed("btnPrivacy")
                                              ->GetComponent<engine::ui::RectTransform>()
                                              ->anchoredPosition();
        // In the EU the two places must differ; outside they must be equal, so both directions are
        // checked by one comparison.
        EXPECT_EQ(privacyAt == revokeAt, !inEU);
    }
}

// Splash to the scene after the intro, on a later launch (the back key leaves the intro).
void LaunchPastTheIntro(MenuRig& rig) {
    // Must be stored before the intro starts, because on a first run the back key does not leave
    // it.
    Keys::Set(rig.prefs(), Keys::applicationFirstRun, 1);
    ASSERT_TRUE(rig.RunUntil("Intro", 4));
    // One frame lets the intro start before the key press arrives.
    rig.h.Frame();
    rig.Press(engine::Key::Escape);
}

// The stored group picks the type, and a prior player is sent to Endless when the remote value is
// "1". Group 2 with prior 1 therefore ends in the main menu as Endless with "1", but stays at the
// mode selection as Both with "0".
TEST(Remote, ModeSelectionAndTheRecordFollowTheTestGroup) {
    struct Case {
        const char* name;
        int group;          // "GameTypeABTesting", -1: none
        int prior;          // "priorToABTesting"
        const char* remote; // remote_config.json, or nullptr
        game::RemoteGameType type;
    } cases[] = {
        {"no entry", -1, 0, nullptr, game::RemoteGameType::Endless},
        {"both", 2, 0, nullptr, game::RemoteGameType::Both},
        {"story", 1, 0, nullptr, game::RemoteGameType::Story},
        {"prior player, forced", 2, 1, R"({"ForcePriorABTestUsersToEndlessMode": "1"})",
         game::RemoteGameType::Endless},
        {"prior player, not forced", 2, 1, R"({"ForcePriorABTestUsersToEndlessMode": "0"})",
         game::RemoteGameType::Both},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRig rig;
        // A negative group removes the key instead of storing -1, since it is the missing entry
        // that this case is about.
        if (c.group >= 0)
            rig.prefs().SetInt("GameTypeABTesting", c.group);
        else // the desktop side put the ungrouped player in both modes; the phone's would not
            rig.prefs().DeleteKey("GameTypeABTesting");
        if (c.remote)
            RemoteFile(rig, c.remote);
        ASSERT_TRUE(rig.RunUntil("Intro", 4));
        // The save marked a new install at load; this player's progress predates the test.
        rig.prefs().SetInt("priorToABTesting", c.prior);
        Keys::Set(rig.prefs(), Keys::applicationFirstRun, 1);
        rig.h.Frame();
        rig.Press(engine::Key::Escape);
        rig.h.Seconds(1);
        // This is a hook that is called like a function, so it has to be filled before the next
        // line may call it.
        ASSERT_TRUE(game::SaveData::remoteGameType);
        EXPECT_EQ(game::SaveData::remoteGameType(), c.type);
        // With both modes offered no type is settled until the player taps, so the session check
        // below does not apply.
        if (c.type == game::RemoteGameType::Both) {
            EXPECT_EQ(rig.scene(), "ModeSelection") << "the player chooses";
            continue;
        }
        EXPECT_EQ(rig.scene(), "MainMenu");
        EXPECT_EQ(game::SessionData::Instance()->gameType, c.type == game::RemoteGameType::Story
                                                               ? game::GameTypes::Story
                                                               : game::GameTypes::Endless);
    }
}

TEST(Remote, TheIntroShowsTheEnterGameAdvertWhenTheRemoteAsks) {
    for (const bool advert : {false, true}) {
        SCOPED_TRACE(advert ? "advert" : "none");
        MenuRig rig;
        // Group 2 makes the mode selection wait for the player. With a single mode it would pass
        // straight on to the main menu and could be missed.
        rig.prefs().SetInt("GameTypeABTesting", 2);
        RemoteFile(rig, advert ? R"({"AdAtBeginingOfTheGame": "1"})"
                               : R"({"AdAtBeginingOfTheGame": "0"})");
        LaunchPastTheIntro(rig);
        if (!advert) {
            EXPECT_TRUE(rig.RunUntil("ModeSelection", 0.1));
            continue;
        }
        EXPECT_TRUE(Active(rig, "goPanelAds"));
        rig.h.Seconds(0.9);
        EXPECT_EQ(rig.scene(), "Intro");
        // The desktop's interstitial closes by itself; its end opens the mode selection.
        const double advertEnds = 0.2 + game::DesktopAdSettings::Current().interstitialSeconds;
        // The advert is requested about 1 s after the key press. If it lasted 2 s it would end
        // near 3.0; this wait stops at 0.9 + 2.2 - 0.5 = 2.6, still inside it, and the 1.5 s
        // allowed below reach to 4.1.
        rig.h.Seconds(advertEnds - 0.5);
        EXPECT_EQ(rig.scene(), "Intro");
        EXPECT_TRUE(rig.RunUntil("ModeSelection", 1.5));
    }
}

TEST(Remote, TheLevelEndAdvertComesFromTheNetworkTheRemoteNames) {
    for (const char* network : {"0", "1"}) {
        SCOPED_TRACE(network);
        LogLines log;
        scenes::LaunchOptions story;
        story.mode = "story";
        story.level = 1;
        MenuRig rig("Splash");
        RemoteFile(rig, std::string(R"({"AdNetworkToUse": ")") + network + "\"}");
        // Set before the scene loads, because the game scene picks its mode and level from these
        // options while it is built.
        scenes::Launch() = story;
        rig.h->LoadSceneNow("GameScene");
        rig.h.Seconds(1);
        game::EnemySpawn::Get()->LevelWin();
        rig.h.Seconds(3.5);
        // Comparing with a std::string compares the text; two plain char pointers would compare
        // addresses.
        const bool package = network == std::string("1");
        // Both lines are checked in each case, so an advert from the wrong network fails the test
        // as surely as a missing one.
        EXPECT_EQ(log.Has("ShowInterstitialLevelEnd: the engine package's network"), package);
        EXPECT_EQ(log.Has("Show inter Android side."), !package);
        // The options are global and outlive the rig, so without this reset later tests would
        // start in story mode.
        scenes::Launch() = {};
    }
}

// A missing file and a value that is not a number both fall back to the designer's 5; "9" replaces
// it.
TEST(Remote, TheBossDropsTheRemoteNumberOfDiamondsInARun) {
    struct Case {
        const char* remote;
        int diamonds;
    } cases[] = {{nullptr, 5},
                 {R"({"DiamondsToDropEnemyUltra": "9"})", 9},
                 {R"({"DiamondsToDropEnemyUltra": "lots"})", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote ? c.remote : "designer");
        MenuRig rig("GameScene");
        if (c.remote)
            RemoteFile(rig, c.remote);
        rig.h.Seconds(0.5);
        game::EnemySpawn* spawner = game::EnemySpawn::Get();
        spawner->SpawnEnemy(static_cast<int>(game::EnemyTypes::Ultra));
        game::EnemyAI* boss = nullptr;
        // The spawner's children include the zombies waiting in the pool, so the boss must be
        // active, out of the pool and of the Ultra type.
        for (int i = 0; i < spawner->transform()->childCount(); ++i) {
            auto* z =
                spawner->transform()->GetChild(i)->gameObject()->GetComponent<game::EnemyAI>();
            if (z && z->gameObject()->activeSelf() && !z->inPool &&
                z->EnemyType == game::EnemyTypes::Ultra)
                boss = z;
        }
        ASSERT_NE(boss, nullptr);
        rig.h.Frames(2);
        engine::Vector3 p = boss->transform()->position();
        // Puts the boss at a known spot on the street, which the hit point below repeats.
        p.x = 3;
        boss->transform()->SetPosition(p);
        rig.h.Frame();
        // The damage is huge so that a single hit is enough.
        boss->TakeDamage({3, p.y}, 1e6f, game::WeaponTypes::Pistol);
        game::DiamondCase* drop = nullptr;
        // Steps frame by frame for up to 5 s, about 300 frames, and stops at the first drop,
        // before it can be collected or recycled.
        for (double t = 0; t < 5 && !drop; t += 1.0 / 60) {
            rig.h.Frame();
            engine::Transform* pool = game::PoolOfPickups::Get()->transform();
            for (int i = 0; i < pool->childCount(); ++i) {
                engine::GameObject* o = pool->GetChild(i)->gameObject();
                // Pooled cases exist all the time; an active one is the drop.
                if (auto* d = o->GetComponent<game::DiamondCase>(); d && o->activeSelf())
                    drop = d;
            }
        }
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(drop->diamond, c.diamonds);
    }
}

} // namespace
