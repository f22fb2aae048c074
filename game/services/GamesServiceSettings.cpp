/*
 * Turns the games-service JSON into checked settings; Load and Parse differ only in where the text
 * comes from, and both go through Read. Read takes the targets first, because ReadKeys compares
 * each id array with them, then both platforms' ids, the leaderboard ids and the titles. Ids maps
 * a tiered kind's index to its array and TieredNames gives the field names in the same order, so
 * the two must be changed together.
 */
#include "game/services/GamesServiceSettings.h"

#include "engine/Data.h"

#include <set>

namespace game {

namespace {

constexpr int MaxTarget = 100000000;

AchievementsKeys ReadKeys(const engine::DataObject& o, const GamesServiceSettings& s,
                          std::set<std::string>& seen) {
    AchievementsKeys keys;
    // Checks one id and records it in seen, so a repeat is caught across all tiers and the two
    // single ids of a platform, not just within one array.
    auto takeId = [&](const engine::DataObject& at, std::string_view key, std::string id) {
        if (id.empty())
            at.Fail(key, "expected a non-empty id");
        if (!seen.insert(id).second)
            at.Fail(key, "id \"" + id + "\" is used twice");
        return id;
    };
    for (size_t i = 0; i < GamesServiceSettings::TieredNames.size(); ++i) {
        const std::string key = std::string(GamesServiceSettings::TieredNames[i]) + "Key";
        const engine::DataObject arr = o.Array(key);
        if (arr.Size() != s.targets[i].size())
            o.Fail(key, "expected " + std::to_string(s.targets[i].size()) +
                            " ids, one per target of " +
                            std::string(GamesServiceSettings::TieredNames[i]));
        std::vector<std::string>& ids = GamesServiceSettings::Ids(keys, i);
        for (size_t k = 0; k < arr.Size(); ++k)
            ids.push_back(takeId(arr, "[" + std::to_string(k) + "]", arr.At(k).AsString()));
    }
    keys.NearDeathRecoveryKey = takeId(o, "NearDeathRecoveryKey", o.String("NearDeathRecoveryKey"));
    keys.NearDeathAirstrikeKey =
        takeId(o, "NearDeathAirstrikeKey", o.String("NearDeathAirstrikeKey"));
    o.Finish();
    return keys;
}

GamesServiceSettings Read(const engine::DataFile& file) {
    GamesServiceSettings s;
    const engine::DataObject root = file.Root();
    const engine::DataObject targets = root.Object("targets");
    for (size_t i = 0; i < GamesServiceSettings::TieredNames.size(); ++i) {
        const std::string_view name = GamesServiceSettings::TieredNames[i];
        const engine::DataObject arr = targets.Array(name);
        // Starting at 0 lets a first target of 1 or more pass; after that 10, 50, 50 fails at [2],
        // since 50 <= 50.
        int last = 0;
        for (size_t k = 0; k < arr.Size(); ++k) {
            const int t = arr.At(k).AsInt(1, MaxTarget);
            if (t <= last)
                arr.Fail("[" + std::to_string(k) + "]", "expected targets that rise");
            s.targets[i].push_back(last = t);
        }
    }
    targets.Finish();
    // One set per platform: the same id may stand in both key blocks but not twice in one.
    std::set<std::string> androidIds, iosIds;
    s.androidKeys = ReadKeys(root.Object("androidKeys"), s, androidIds);
    s.iosKeys = ReadKeys(root.Object("iosKeys"), s, iosIds);
    s.leaderboardIdGP = root.String("leaderboardIdGP");
    if (s.leaderboardIdGP.empty())
        root.Fail("leaderboardIdGP", "expected a non-empty id");
    // May be absent and is then empty, unlike leaderboardIdGP, which must have text.
    s.leaderboardId = root.String("leaderboardId", "");
    const engine::DataObject titles = root.Object("titles");
    for (size_t i = 0; i < GamesServiceSettings::TieredNames.size(); ++i)
        s.titles[i] = titles.String(GamesServiceSettings::TieredNames[i]);
    s.titles[8] = titles.String("NearDeathRecovery");
    s.titles[9] = titles.String("NearDeathAirstrike");
    s.leaderboardTitle = titles.String("Leaderboard");
    titles.Finish();
    root.Finish();
    return s;
}

} // namespace

GamesServiceSettings GamesServiceSettings::Load(const std::filesystem::path& path) {
    return Read(engine::DataFile::Load(path));
}

GamesServiceSettings GamesServiceSettings::Parse(std::string_view text, std::string displayName) {
    return Read(engine::DataFile::Parse(text, std::move(displayName)));
}

std::vector<std::string>& GamesServiceSettings::Ids(AchievementsKeys& k, size_t i) {
    std::vector<std::string>* all[] = {
        &k.OneRunKillsKey,    &k.UndamagedKillsKey, &k.BoxPickupsKey, &k.SprayKillsKey,
        &k.NearDeathKillsKey, &k.BigZombieKillsKey, &k.ComboKey,      &k.TotalKillsKey};
    return *all[i];
}

// Casting const away changes nothing here: the other overload only picks an array, and the result
// becomes const again.
const std::vector<std::string>& GamesServiceSettings::Ids(const AchievementsKeys& k, size_t i) {
    return Ids(const_cast<AchievementsKeys&>(k), i);
}

} // namespace game
