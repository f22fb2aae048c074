// The preference keys, the volumes, the story-level unlock, and the store's and session's
// singleton rule.
#include "engine/Prefs.h"
#include "game/save/PrefKeys.h"
#include "game/save/SessionData.h"
#include "game/services/ActivityHandler.h"
#include "game/services/IAdsImplementation.h"
#include "tests/game/save/SaveSupport.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <climits>
#include <variant>

namespace {

using namespace savetest;
using game::SessionData;
namespace PrefKeys = game::PrefKeys;

// Values the file may hold but no play writes: each is brought into its key's range when the
// store wakes, with a log line, and the file follows.
TEST(PrefKeys, StoredValuesOutsideTheirRangeAreClampedAtLoadWithALogLine) {
    // The alternative held by stored and read picks the typed setter and getter, so both must hold
    // the same type in a row. A read of -99 stands for a missing key, because -99 is the default
    // passed to every GetInt and GetFloat below.
    struct Case {
        const char* key;
        std::variant<int, float> stored, read;
    } cases[] = {
        {"maxLevelInStoryReached", -3, 0},
        {"maxLevelInStoryReached", INT_MAX, 100},
        {"soundVolume", -5.0f, 0.0f},
        {"musicVolume", 7.5f, 1.0f},
        // Consent and the first-run flag out of range are no answer: read as missing.
        {"Gdpr_Accepted", 2, -99},
        {"Gdpr_Accepted", -1, -99},
        {"applicationFirstRun", 7, -99},
        {"dailyGiftCount", INT_MIN, 0},
        {"maxLevelInStoryReached", 35, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each case has its own directory; several rows share a key, and a file left by one would
        // become the input of the next.
        gmtest::TempDir dir;
        {
            // A bare store writes the raw value by name, as a range applies only when SaveData
            // loads. The block closes it before the launch opens the same file.
            engine::PreferenceStore p(dir.path() / "prefs.json");
            if (auto* i = std::get_if<int>(&c.stored))
                p.SetInt(c.key, *i);
            else
                p.SetFloat(c.key, std::get<float>(c.stored));
            ASSERT_TRUE(p.Save());
        }
        // The capture has to exist before the launch, since the clamping and its log line happen
        // while the store wakes.
        LogCapture log;
        {
            Launch app(dir.path());
            engine::PreferenceStore& prefs = app.engine->prefs();
            if (auto* i = std::get_if<int>(&c.read)) {
                EXPECT_EQ(prefs.GetInt(c.key, -99), *i);
            } else {
                EXPECT_FLOAT_EQ(prefs.GetFloat(c.key, -99), std::get<float>(c.read));
            }
            // Variants are equal only when type and value both match, so 35 read back as 35
            // expects no line, while INT_MAX read back as 100 expects exactly one.
            EXPECT_EQ(log.Count(std::string("Preference \"") + c.key), c.stored == c.read ? 0 : 1);
            prefs.Save();
        }
        // A fresh store reads the file itself, so this sees what was saved and not what the
        // running engine holds in memory.
        engine::PreferenceStore after(dir.path() / "prefs.json");
        if (auto* i = std::get_if<int>(&c.read)) {
            EXPECT_EQ(after.GetInt(c.key, -99), *i);
        }
    }
}

TEST(PrefKeys, EveryKeyReadsItsMissingValueAndKeepsItsType) {
    using Missing = std::variant<int, float, std::string>;
    // One row per preference key: missing is what an empty store reads, stored is a different
    // value for the round trip. For a key that reads as an optional, missing is not consulted.
    struct Case {
        std::string_view name;
        PrefKeys::Type type;
        Missing missing;
        Missing stored;
    };
    // The row order is a contract. Rows are compared with PrefKeys::All by index and are picked by
    // number in the check calls below, so a key added in the middle shifts both.
    const Case cases[] = {
        {"soundVolume", PrefKeys::Type::Float, 0.0f, 0.5f},
        {"musicVolume", PrefKeys::Type::Float, 0.0f, 0.25f},
        {"applicationFirstRun", PrefKeys::Type::Int, 0, 1},
        {"maxLevelInStoryReached", PrefKeys::Type::Int, 0, 7},
        {"priorToABTesting", PrefKeys::Type::Int, 0, 1},
        {"GameTypeABTesting", PrefKeys::Type::Int, 0 /*absent*/, 2},
        {"lastRoulleteItem", PrefKeys::Type::Int, 0, 4},
        {"lastRouletteDate", PrefKeys::Type::String, std::string(), "2026-12-23 04:15:00"},
        {"lastDailyGiftDate", PrefKeys::Type::String, std::string(), "2026-12-23"},
        {"dailyGiftCount", PrefKeys::Type::Int, 0, 3},
        {"Gdpr_Accepted", PrefKeys::Type::Int, 0, 1},
        {"LastScene", PrefKeys::Type::String, std::string(), "MainMenu"},
        {"LoadTargetScene", PrefKeys::Type::Int, 0, 2},
    };
    // This is an ASSERT because the loop indexes cases by the size of All and would run past the
    // array if All were longer.
    ASSERT_EQ(std::size(cases), PrefKeys::All.size());
    for (std::size_t i = 0; i < PrefKeys::All.size(); ++i) {
        EXPECT_EQ(PrefKeys::All[i].name, cases[i].name);
        EXPECT_EQ(PrefKeys::All[i].type, cases[i].type) << cases[i].name;
    }

    // Each typed key reads the table's value from an empty store and gives back what it stored.
    gmtest::Harness h;
    // The checks share one store. Each uses its own key name, so what one writes does not disturb
    // the missing value another expects.
    engine::PreferenceStore& prefs = h->prefs();
    // A generic lambda gives each key type its own instantiation, and if constexpr drops the
    // branches that do not fit. That is needed because Get returns a different type for each. The
    // last branch takes any key type other than the three named, where Get returns an optional.
    auto check = [&](auto key, const Case& c) {
        using K = decltype(key);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(key.name, c.name);
        if constexpr (std::is_same_v<K, PrefKeys::IntKey>) {
            EXPECT_EQ(PrefKeys::Get(prefs, key), std::get<int>(c.missing));
            PrefKeys::Set(prefs, key, std::get<int>(c.stored));
            EXPECT_EQ(PrefKeys::Get(prefs, key), std::get<int>(c.stored));
        } else if constexpr (std::is_same_v<K, PrefKeys::FloatKey>) {
            EXPECT_EQ(PrefKeys::Get(prefs, key), std::get<float>(c.missing));
            PrefKeys::Set(prefs, key, std::get<float>(c.stored));
            EXPECT_EQ(PrefKeys::Get(prefs, key), std::get<float>(c.stored));
        } else if constexpr (std::is_same_v<K, PrefKeys::StringKey>) {
            EXPECT_EQ(PrefKeys::Get(prefs, key), std::get<std::string>(c.missing));
            PrefKeys::Set(prefs, key, std::get<std::string>(c.stored));
            EXPECT_EQ(PrefKeys::Get(prefs, key), std::get<std::string>(c.stored));
        } else {
            EXPECT_EQ(PrefKeys::Get(prefs, key), std::nullopt) << "absent until written";
            // The value goes in by plain name, so the typed read is tested against something the
            // typed Set did not write.
            prefs.SetInt(key.name, std::get<int>(c.stored));
            EXPECT_EQ(PrefKeys::Get(prefs, key), std::get<int>(c.stored));
            // The string replaces the int under the same name. Get must answer nullopt and not
            // parse the text into 2.
            prefs.SetString(key.name, "2");
            EXPECT_EQ(PrefKeys::Get(prefs, key), std::nullopt) << "a value of another type";
        }
    };
    // A key paired with the wrong row fails at the name comparison in check before its values can
    // mislead.
    check(PrefKeys::soundVolume, cases[0]);
    check(PrefKeys::musicVolume, cases[1]);
    check(PrefKeys::applicationFirstRun, cases[2]);
    check(PrefKeys::maxLevelInStoryReached, cases[3]);
    check(PrefKeys::priorToABTesting, cases[4]);
    check(PrefKeys::GameTypeABTesting, cases[5]);
    check(PrefKeys::lastRoulleteItem, cases[6]);
    check(PrefKeys::lastRouletteDate, cases[7]);
    check(PrefKeys::lastDailyGiftDate, cases[8]);
    check(PrefKeys::dailyGiftCount, cases[9]);
    check(PrefKeys::Gdpr_Accepted, cases[10]);
    check(PrefKeys::LastScene, cases[11]);
    check(PrefKeys::LoadTargetScene, cases[12]);

    // The names the store and the consent facade hold are the table's.
    EXPECT_EQ(game::ActivityHandler::GdprKey, PrefKeys::Gdpr_Accepted.name);
    // These are literals on purpose: renaming a constant's text would make existing saves and
    // preferences unreadable under the new name.
    EXPECT_EQ(SaveData::PlayerSaveFilePath, "PlayerSavefile.dat");
    EXPECT_EQ(SaveData::saveNameVolume, "soundVolume");
    EXPECT_EQ(SaveData::saveNameMusic, "musicVolume");
    EXPECT_EQ(SaveData::applicationFirstRun, "applicationFirstRun");
    EXPECT_EQ(SaveData::lastRoulleteItem, "lastRoulleteItem");
    EXPECT_EQ(SaveData::lastRouletteDate, "lastRouletteDate");
    EXPECT_EQ(SaveData::lastDailyGiftDate, "lastDailyGiftDate");
    EXPECT_EQ(SaveData::dailyGiftCount, "dailyGiftCount");
    EXPECT_EQ(SaveData::maxLevelInStoryReached, "maxLevelInStoryReached");
    EXPECT_EQ(SaveData::priorToABTesting, "priorToABTesting");
}

TEST(SaveVolumes, ReadZeroUntilSetAndAreNotFlushedBySetting) {
    // No SaveData component is created here, so the static volume accessors have to work from the
    // running engine's preferences alone.
    gmtest::Harness h;
    EXPECT_EQ(SaveData::GetSoundLevel(), 0.0f);
    EXPECT_EQ(SaveData::GetMusicLevel(), 0.0f);
    SaveData::SetSoundLevel(0.3f);
    SaveData::SetMusicLevel(0.8f);
    EXPECT_EQ(SaveData::GetSoundLevel(), 0.3f);
    EXPECT_EQ(SaveData::GetMusicLevel(), 0.8f);
    EXPECT_EQ(h->prefs().GetFloat("soundVolume"), 0.3f);
    // Setting a volume changes memory only. Whoever needs it on disk must save the preferences
    // afterwards.
    EXPECT_FALSE(fs::exists(h.dataDir() / "prefs.json"));
    SaveData::ResetAllPlayerPref();
    EXPECT_EQ(SaveData::GetSoundLevel(), 0.0f);
    // GetFloat would give 0 for a stored zero as well, so HasKey is what shows that the reset
    // removed the key.
    EXPECT_FALSE(h->prefs().HasKey("musicVolume"));
}

// Records what the advertising service is told.
struct LevelReports : game::IAdsImplementation {
    std::vector<int> levels;
    void ShowBanner() override {}
    void HideBanner() override {}
    // The callback runs at once, so a caller that waits for the interstitial to close carries on
    // in the same call.
    void ShowInterstitialOnExit(Callback cb) override { cb(); }
    void ShowInterstitialLevelEnd(Callback cb) override { cb(); }
    void LoadRewarded(std::string_view) override {}
    // Neither callback is run, so nothing that depends on a rewarded result happens through this
    // double.
    void ShowRewarded(std::string_view, Callback, Callback) override {}
    void LogLevelEnded(int level) override { levels.push_back(level); }
};

TEST(SaveUnlockLevel, OnlyTheHighestUnlockedLevelUnlocksTheNext) {
    // The level unlocks only when finished equals the stored value, and the new value is one
    // higher: 3 and 3 give 4, while 4 and 2 leave 4. INT_MAX stays as it is, because adding one
    // would overflow.
    struct Case {
        const char* label;
        int stored; // -1: key missing
        int finished;
        int expected;
    };
    const Case cases[] = {
        {"first level, nothing stored", -1, 0, 1},
        {"highest level", 3, 3, 4},
        {"older level replayed", 4, 2, 4},
        {"a level above the highest", 2, 5, 2},
        {"missing reads 0", -1, 1, 0},
        {"no level past the last int", INT_MAX, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        gmtest::TempDir dir;
        Launch app(dir.path());
        engine::PreferenceStore& prefs = app.engine->prefs();
        // The key is set after the launch. Set before it, INT_MAX would be clamped to 100 at load
        // and the overflow case would never be reached.
        if (c.stored >= 0)
            prefs.SetInt("maxLevelInStoryReached", c.stored);
        app.store->UnlockLevel(c.finished);
        EXPECT_EQ(prefs.GetInt("maxLevelInStoryReached"), c.expected);
        // The file is checked only when the value moved, with a missing key counted as 0. For the
        // first row 1 differs from 0 and the file must hold 1; for the row that finishes level 1
        // with no key, 0 equals 0 and no write is expected.
        if (c.expected != (c.stored < 0 ? 0 : c.stored)) {
            // Flushed at once.
            engine::PreferenceStore onDisk(dir.path() / "prefs.json");
            EXPECT_EQ(onDisk.GetInt("maxLevelInStoryReached", -1), c.expected);
        }
    }
}

TEST(SaveUnlockLevel, AnUnlockIsReportedToTheAdvertisingServiceOnlyInStoryRemoteGameType) {
    // The reported number is the level that was finished, not the one it opened: finishing level 0
    // reports 0 although the key becomes 1.
    struct Case {
        const char* label;
        bool remoteLive;
        game::RemoteGameType type;
        bool service;
        std::vector<int> reported;
    };
    const Case cases[] = {
        {"story", true, game::RemoteGameType::Story, true, {0}},
        {"endless", true, game::RemoteGameType::Endless, true, {}},
        {"both", true, game::RemoteGameType::Both, true, {}},
        {"no remote configuration", false, game::RemoteGameType::Story, true, {}},
        {"no advertising service", true, game::RemoteGameType::Story, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        gmtest::TempDir dir;
        Launch app(dir.path());
        LevelReports ads;
        // The service is registered by plain pointer to a local, so it has to be unregistered
        // before this iteration ends.
        game::IAdsImplementation::SetInstance(c.service ? &ads : nullptr);
        // A local copy lets the callable capture the type by value and not depend on the table
        // row.
        const game::RemoteGameType type = c.type;
        if (c.remoteLive)
            SaveData::remoteGameType = [type] { return type; };
        app.store->UnlockLevel(0);
        app.store->UnlockLevel(0); // now an older level: nothing unlocked, nothing reported
        EXPECT_EQ(ads.levels, c.reported);
        // The unlock itself does not depend on the report: the key reaches 1 in every row, and the
        // second call leaves it there.
        EXPECT_EQ(app.engine->prefs().GetInt("maxLevelInStoryReached"), 1);
        // The callable is static and outlives the launch. Left set, the row for no remote
        // configuration would still get the answer of the row before it.
        SaveData::remoteGameType.Reset();
        game::IAdsImplementation::SetInstance(nullptr);
    }
}

TEST(SaveStars, ReadZeroPastTheListAndSettingThereExtendsItUpToWhatASaveHolds) {
    gmtest::TempDir dir;
    {
        Launch app(dir.path());
        game::IProgressStore& store = *app.store;
        store.SetStarsInLevel(3, 2);
        EXPECT_EQ(store.GetStarsInLevel(3), 2);
        // Reading past the end or below zero answers 0 and does not need the entry to exist.
        EXPECT_EQ(store.GetStarsInLevel(150), 0);
        EXPECT_EQ(store.GetStarsInLevel(-1), 0);
        // The list grows to index plus one, so level 120 gives 121 entries, and the levels skipped
        // on the way hold 0.
        store.SetStarsInLevel(120, 3);
        EXPECT_EQ(app.data().lstStarstInLevels.Count(), 121u);
        EXPECT_EQ(store.GetStarsInLevel(119), 0);
        store.SetStarsInLevel(-1, 3);
        // Storing at this index would need one entry more than MAX_ARRAY_ENTRIES, so the call is
        // ignored, as the negative one is, and the count stays 121.
        store.SetStarsInLevel(static_cast<int>(nrbf::MAX_ARRAY_ENTRIES), 3);
        EXPECT_EQ(app.data().lstStarstInLevels.Count(), 121u);
        store.Save();
        EXPECT_EQ(app.store->lastSaveError(), "");
    }
    // The first launch ended with its block, so these stars can only come from the save file.
    Launch again(dir.path());
    EXPECT_EQ(again.store->GetStarsInLevel(3), 2);
    EXPECT_EQ(again.store->GetStarsInLevel(120), 3);
}

TEST(SaveArrays, WritesThroughTheRunsSpansReachTheRecordAndKeepDirectChanges) {
    gmtest::TempDir dir;
    {
        Launch app(dir.path());
        game::IProgressStore& store = *app.store;
        // The record keeps these flags in a std::vector<bool>, which has no bool objects to point
        // at. The span therefore covers separate storage, and writes to it have to be carried into
        // the record.
        std::span<bool> weapons = store.unLockedWeapons();
        std::span<bool> characters = store.unlockedCharacters();
        ASSERT_EQ(weapons.size(), 12u);
        ASSERT_EQ(characters.size(), 7u);
        EXPECT_TRUE(characters[0]) << "the plain human is owned from the start";
        weapons[1] = true;
        // Reaching the record through data() must already show the span's write, with no save in
        // between.
        EXPECT_TRUE(app.data().unLockedWeapons[1]);
        // A change made on the record while the span is out is not undone by the span.
        app.data().unLockedWeapons[2] = true;
        // The span still holds true at index 1 from the earlier write. Copying the whole span back
        // would undo this, so only what changed through the span since then may be carried over.
        app.data().unLockedWeapons[1] = false;
        weapons[4] = true;
        characters[5] = true;
        store.levelWeapons()[3] = 6;
        app.store->Save();
    }
    Launch again(dir.path());
    std::vector<bool> expected(12, false);
    // Index 2 came from the record and 4 from the span. Index 1 was set through the span, then
    // cleared on the record, and the later change wins.
    expected[2] = expected[4] = true;
    EXPECT_EQ(again.data().unLockedWeapons, expected);
    EXPECT_TRUE(again.data().unlockedCharacters[5]);
    EXPECT_EQ(again.data().levelWeapons[3], 6);

    // A span of the record that SetData replaced writes nothing into the new one.
    std::span<bool> stale = again.store->unLockedWeapons();
    // The span was taken before the replacement, so its write at index 7 belongs to the old
    // record. Both the new record and a newly taken span must stay clear.
    again.store->SetData(nrbf::PlayerData{});
    stale[7] = true;
    EXPECT_EQ(again.data().unLockedWeapons, std::vector<bool>(12, false));
    EXPECT_FALSE(again.store->unLockedWeapons()[7]);
}

TEST(SaveSingleton, TheFirstStoreLoadsAndSurvivesScenesALaterCopyDestroysItself) {
    gmtest::TempDir dir;
    Launch app(dir.path());
    EXPECT_EQ(SaveData::Instance(), app.store);
    EXPECT_EQ(SaveData::GetActualLevel(), 1);
    // The level is worked out from the record's current experience, so the change shows at once:
    // 950 gives level 3.
    app.data().experience = 950;
    EXPECT_EQ(SaveData::GetActualLevel(), 3);

    app.engine->RegisterScene(
        "Menu", [](engine::Engine& e) { e.CreateObject("SecondStore")->AddComponent<SaveData>(); });
    // Capturing starts after the first store has loaded, so a load line counted here could only
    // come from the second one.
    LogCapture log;
    app.engine->LoadSceneNow("Menu");
    // The frame gives the later copy's destruction time to take effect before the object is looked
    // up.
    app.engine->Frame(1.0f / 60);
    EXPECT_EQ(log.Count("Pior ABTesting"), 0) << "a later copy loads nothing";
    EXPECT_EQ(app.engine->Find("SecondStore"), nullptr);
    EXPECT_EQ(SaveData::Instance(), app.store);
    EXPECT_NE(app.engine->Find("PersistentServices"), nullptr);
    // The 950 was never saved, so a reload by either store would have lost it.
    EXPECT_EQ(app.data().experience, 950);
}

TEST(SessionDataTest, StartsEndlessAtLevelZeroAndOneInstanceLives) {
    gmtest::Harness h;
    engine::GameObject* holder = h->CreateObject("Session");
    holder->DontDestroyOnLoad(); // a scene setting: the session does not keep itself
    SessionData* session = holder->AddComponent<SessionData>();
    EXPECT_EQ(SessionData::Instance(), session);
    EXPECT_EQ(session->gameType, SessionData::GameTypes::Endless);
    EXPECT_EQ(session->ActualStoryLevel, 0);
    EXPECT_EQ(session->ActualArea, 0);
    EXPECT_EQ(session->ActualLevelTotalProgress, 0.0f);

    // These values differ from the defaults, so a session that was replaced or reset would show up
    // in the checks after the scene change.
    session->gameType = SessionData::GameTypes::Story;
    session->ActualStoryLevel = 4;
    session->ActualArea = 2;
    h->RegisterScene("GameScene", [](engine::Engine& e) {
        e.CreateObject("OtherSession")->AddComponent<SessionData>();
    });
    h->LoadSceneNow("GameScene");
    h.Frame();
    EXPECT_EQ(h->Find("OtherSession"), nullptr);
    EXPECT_EQ(SessionData::Instance(), session);
    // The same state has to be visible through the interface, which has its own getters for the
    // fields set above.
    const game::ISessionData& seen = *session;
    EXPECT_EQ(seen.GetGameType(), game::GameTypes::Story);
    EXPECT_EQ(seen.GetActualStoryLevel(), 4);
    EXPECT_EQ(seen.GetActualArea(), 2);
}

TEST(SessionDataTest, GoesWithItsSceneUnlessItsObjectIsKept) {
    gmtest::Harness h;
    h->RegisterScene(
        "Menu", [](engine::Engine& e) { e.CreateObject("Session")->AddComponent<SessionData>(); });
    h->RegisterScene("GameScene", [](engine::Engine&) {});
    h->LoadSceneNow("Menu");
    ASSERT_NE(SessionData::Instance(), nullptr);
    h->LoadSceneNow("GameScene");
    // The scene change destroys the session's object, and Instance must then be null and not point
    // at the dead component.
    EXPECT_EQ(SessionData::Instance(), nullptr);
}

} // namespace
