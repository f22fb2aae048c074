// The remote configuration: the defaults it sends, the fetched values it takes (strictly, up to
// the first bad one), the desktop's remote_config.json, the designer's file and the A/B test's
// game type.
#include "game/remote/RemoteConfig.h"

#include "engine/Error.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "game/save/SaveData.h"
#include "game/services/AndroidSide.h"
#include "game/services/DesktopAndroidSide.h"
#include "game/services/RecordingAndroidSide.h"
#include "tests/support/Harness.h"
#include "tests/support/LogLines.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using game::RemoteConfig;
using game::RemoteGameType;
using game::RemoteSettings;

using gmtest::LogLines;

// The five settings, in declaration order.
std::vector<int> Values(const RemoteSettings& s) {
    return {s.AdAtBeginingOfTheGame_Remote, s.GameModesAvaliable_Remote,
            s.DiamondsToDropEnemyUltra_Remote, s.ForcePriorABTestUsersToEndlessMode_Remote,
            s.AdNetworkToUse_Remote};
}

// Designer values the remote may change: 0, 2, 5, 0, 0.
const std::vector<int> Designer{0, 2, 5, 0, 0};

// The service on its object with the desktop's Android side over the harness's data folder.
struct Remote {
    gmtest::Harness h;
    game::DesktopAndroidSide* side = nullptr;
    RemoteConfig* rc = nullptr;
    explicit Remote(const char* remoteFile = nullptr) {
        if (remoteFile)
            std::ofstream(h.dataDir() / "remote_config.json") << remoteFile;
        auto owned = std::make_unique<game::DesktopAndroidSide>(h.engine());
        side = owned.get();
        game::AndroidBridge::Install(h.engine(), std::move(owned));
        rc = h->CreateObject(RemoteConfig::ObjectName)->AddComponent<RemoteConfig>();
        rc->settings = RemoteSettings::Load(h->AssetPath("data/remote.json"));
        h.Frame();
    }
    // Init, then the frame the fetched-values message arrives in.
    std::vector<int> Fetch() {
        rc->Init();
        h.Frame();
        return Values(rc->settings);
    }
};

TEST(RemoteConfig, InitSendsEverySettingUnderItsKeyAsTheDefaults) {
    gmtest::Harness h;
    auto owned = std::make_unique<game::RecordingAndroidSide>();
    game::RecordingAndroidSide* side = owned.get();
    game::AndroidBridge::Install(h.engine(), std::move(owned));
    auto* rc = h->CreateObject(RemoteConfig::ObjectName)->AddComponent<RemoteConfig>();
    rc->settings = RemoteSettings::Load(h->AssetPath("data/remote.json"));
    EXPECT_EQ(Values(rc->settings), Designer);
    rc->settings.DiamondsToDropEnemyUltra_Remote = 7;
    h.Frame();
    rc->Init();
    const game::IAndroidSide::RemoteDefaults expected{{"AdAtBeginingOfTheGame", "0"},
                                                      {"AdNetworkToUse", "0"},
                                                      {"DiamondsToDropEnemyUltra", "7"},
                                                      {"ForcePriorABTestUsersToEndlessMode", "0"},
                                                      {"GameModesAvaliable", "2"}};
    EXPECT_EQ(side->remoteDefaults, expected);
    EXPECT_EQ(side->Count("initRemoteConfig"), 1);
    EXPECT_EQ(rc->dicRemoteValues.size(), 5u);
    side->remoteValues["AdNetworkToUse"] = "1";
    side->remoteValues["NotAKey"] = "1";
    EXPECT_EQ(rc->GetRemoteValue("AdNetworkToUse"), "1");
    EXPECT_FALSE(rc->GetRemoteValue("NotAKey").has_value()) << "only the keys Init sent";
}

TEST(RemoteConfig, FetchedValuesReplaceTheSettingsUpToTheFirstBadOne) {
    struct Case {
        const char* file;
        std::vector<int> expected;
        const char* logged; // the key named in the log line, or nullptr
    } cases[] = {
        {nullptr, Designer, nullptr},
        {R"({"AdAtBeginingOfTheGame": "1", "GameModesAvaliable": "1", "DiamondsToDropEnemyUltra":
            "9", "ForcePriorABTestUsersToEndlessMode": "1", "AdNetworkToUse": "1"})",
         {1, 1, 9, 1, 1},
         nullptr},
        // Numbers stand for their text; keys left out keep the defaults the game sent.
        {R"({"DiamondsToDropEnemyUltra": 12})", {0, 2, 12, 0, 0}, nullptr},
        // Not an integer: that setting and every later one keep their values.
        {R"({"AdAtBeginingOfTheGame": "abc", "DiamondsToDropEnemyUltra": "9", "AdNetworkToUse":
            "1"})",
         Designer, "\"AdAtBeginingOfTheGame\" = \"abc\""},
        // Out of its range: the same, and the ones before it keep their new values.
        {R"({"AdAtBeginingOfTheGame": "1", "DiamondsToDropEnemyUltra": "1001", "AdNetworkToUse":
            "1"})",
         {1, 2, 5, 0, 0},
         "\"DiamondsToDropEnemyUltra\" = \"1001\""},
        {R"({"AdAtBeginingOfTheGame": "1", "AdNetworkToUse": "-1"})",
         {1, 2, 5, 0, 0},
         "\"AdNetworkToUse\" = \"-1\""},
        {R"({"GameModesAvaliable": "3"})", Designer, "\"GameModesAvaliable\" = \"3\""},
        {R"({"DiamondsToDropEnemyUltra": 2.5})", Designer,
         "\"DiamondsToDropEnemyUltra\" = \"2.5\""},
        {R"({"DiamondsToDropEnemyUltra": true})", Designer,
         "\"DiamondsToDropEnemyUltra\" = \"true\""},
        // Control characters of a fetched text reach the log escaped.
        {R"({"AdAtBeginingOfTheGame": "1\n2"})", Designer, "\"1\\x0a2\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        LogLines log;
        Remote r(c.file);
        EXPECT_EQ(r.Fetch(), c.expected);
        if (c.logged) {
            EXPECT_TRUE(log.Has(c.logged)) << c.logged;
        }
    }
}

TEST(RemoteConfig, OnlyAWholeDecimalIntIsAValue) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {{"0", 0},           {"7", 7},    {"-3", -3},  {"2147483647", INT32_MAX},
                 {"", {}},           {" 1", {}},  {"1 ", {}},  {"+1", {}},
                 {"1.0", {}},        {"0x1", {}}, {"1e2", {}}, {"3abc", {}},
                 {"2147483648", {}}, {"-", {}},   {"١", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(game::ParseRemoteInt(c.text), c.value);
    }
}

TEST(RemoteConfig, AMalformedRemoteFileIsLoggedAndIgnored) {
    for (const char* file :
         {"{not json", "[1, 2]", "\"1\"", R"({"AdNetworkToUse": "1", "AdNetworkToUse": "1"})"}) {
        SCOPED_TRACE(file);
        LogLines log;
        Remote r(file);
        EXPECT_EQ(r.Fetch(), Designer);
        EXPECT_TRUE(log.Has("remote_config.json")) << file;
    }
    // A key the game did not send is left out; the others still count.
    LogLines log;
    Remote r(R"({"Foo\u0007": "1", "AdNetworkToUse": "1"})");
    EXPECT_EQ(r.Fetch(), (std::vector<int>{0, 2, 5, 0, 1}));
    EXPECT_TRUE(log.Has("\"Foo\\u0007\" is not a remote key"));
}

TEST(RemoteConfig, AReportBeforeInitChangesNothing) {
    LogLines log;
    Remote r(R"({"AdAtBeginingOfTheGame": "1", "AdNetworkToUse": "1"})");
    game::AndroidBridge::SendMessage(RemoteConfig::ObjectName, "OnRemoteValuesFetched", "");
    r.h.Frame();
    EXPECT_EQ(Values(r.rc->settings), Designer);
    EXPECT_TRUE(log.Has("\"AdAtBeginingOfTheGame\" was not sent"));
    EXPECT_FALSE(log.Has("no receiver"));
    // After Init the same report takes the values.
    EXPECT_EQ(r.Fetch(), (std::vector<int>{1, 2, 5, 0, 1}));
}

TEST(RemoteConfig, GameTypeFollowsTheTestGroupAndThePriorPlayersSwitch) {
    struct Case {
        const char* name;
        int prior;         // "priorToABTesting"
        int force;         // ForcePriorABTestUsersToEndlessMode_Remote
        const char* entry; // "GameTypeABTesting": an int, "text" for a string, nullptr: none
        RemoteGameType type;
    } cases[] = {
        {"no entry", 0, 0, nullptr, RemoteGameType::Endless},
        {"new install in Both", 0, 1, "2", RemoteGameType::Both},
        {"story group", 0, 0, "1", RemoteGameType::Story},
        {"prior player, forced", 1, 1, "2", RemoteGameType::Endless},
        {"prior player, not forced", 1, 0, "2", RemoteGameType::Both},
        {"outside the type", 0, 0, "7", RemoteGameType::Endless},
        {"negative", 0, 0, "-1", RemoteGameType::Endless},
        {"not an int", 0, 0, "text", RemoteGameType::Endless},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Remote r;
        engine::PreferenceStore& prefs = r.h->prefs();
        prefs.DeleteKey("GameTypeABTesting"); // the desktop side's group for the ungrouped
        prefs.SetInt("priorToABTesting", c.prior);
        if (c.entry && std::string(c.entry) == "text")
            prefs.SetString("GameTypeABTesting", "2");
        else if (c.entry)
            prefs.SetInt("GameTypeABTesting", std::stoi(c.entry));
        r.rc->settings.ForcePriorABTestUsersToEndlessMode_Remote = c.force;
        EXPECT_EQ(r.rc->GameType(), c.type);
        // The record's view of it is the same.
        ASSERT_TRUE(game::SaveData::remoteGameType);
        EXPECT_EQ(game::SaveData::remoteGameType(), c.type);
    }
    EXPECT_FALSE(game::SaveData::remoteGameType) << "cleared when the service went";
}

TEST(RemoteConfig, DesignerValuesAreReadStrictly) {
    const char* good = R"({"version": 1, "AdAtBeginingOfTheGame_Remote": 1,
        "GameModesAvaliable_Remote": 2, "DiamondsToDropEnemyUltra_Remote": 9,
        "ForcePriorABTestUsersToEndlessMode_Remote": 1, "AdNetworkToUse_Remote": 1})";
    EXPECT_EQ(Values(RemoteSettings::Parse(good, "remote.json")),
              (std::vector<int>{1, 2, 9, 1, 1}));
    struct Case {
        std::string text;
        const char* key;
    } cases[] = {
        {std::string(good).replace(std::string(good).find("\"AdNetworkToUse_Remote\": 1"), 26,
                                   "\"AdNetworkToUse_Remote\": 2"),
         "AdNetworkToUse_Remote"},
        {std::string(good).replace(std::string(good).find("9"), 1, "\"9\""),
         "DiamondsToDropEnemyUltra_Remote"},
        {std::string(good).replace(std::string(good).find("\"version\": 1,"), 13,
                                   "\"version\": 1, \"AdNetwork\": 0,"),
         "AdNetwork"},
        {std::string(good).replace(std::string(good).find("\"GameModesAvaliable_Remote\": 2,"), 31,
                                   ""),
         "GameModesAvaliable_Remote"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            RemoteSettings::Parse(c.text, "remote.json");
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find("remote.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
        }
    }
}

TEST(RemoteConfig, TheDesktopSideSaysWhetherTheEuAppliesAndMayPutThePlayerInATestGroup) {
    struct Case {
        const char* file;
        bool inEU;
        int group; // "GameTypeABTesting" afterwards, -1: none
        const char* logged;
    } cases[] = {
        {R"({"inEU": false, "abTestGameType": 1})", false, 1, nullptr},
        {R"({"inEU": true})", true, 2, nullptr}, // ungrouped: both modes
        {nullptr, true, 2, nullptr},
        {R"({"abTestGameType": null})", true, -1, nullptr},
        {R"({"abTestGameType": 5, "inEU": "no"})", true, 2, "\"abTestGameType\" is not a setting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        LogLines log;
        gmtest::Harness h;
        if (c.file)
            std::ofstream(h.dataDir() / "desktop_side.json") << c.file;
        game::DesktopAndroidSide side(h.engine());
        EXPECT_EQ(side.isInEU(), c.inEU);
        EXPECT_EQ(h->prefs().GetInt("GameTypeABTesting", -1), c.group);
        if (c.logged) {
            EXPECT_TRUE(log.Has(c.logged));
            EXPECT_TRUE(log.Has("\"inEU\" is not a setting"));
        }
    }
}

TEST(RemoteConfig, ALaterCopyDestroysItselfAndTheFirstStays) {
    Remote r;
    EXPECT_EQ(RemoteConfig::Instance(), r.rc);
    EXPECT_EQ(game::IRemoteConfig::Instance(), r.rc);
    r.h->CreateObject(RemoteConfig::ObjectName)->AddComponent<RemoteConfig>();
    r.h.Frame();
    int live = 0;
    for (engine::GameObject* o : r.h->objects())
        if (o && !o->destroyed() && o->GetComponent<RemoteConfig>())
            ++live;
    EXPECT_EQ(live, 1) << "the copy destroyed its own object";
    EXPECT_EQ(RemoteConfig::Instance(), r.rc);
    r.h->Destroy(r.rc->gameObject());
    r.h.Frame();
    EXPECT_EQ(RemoteConfig::Instance(), nullptr);
    EXPECT_EQ(game::IRemoteConfig::Instance(), nullptr);
}

} // namespace
