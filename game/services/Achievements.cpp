/*
 * Turns game statistics into progress reports for the games service. Apply takes the settings,
 * BuildArrays lays them out as parallel arrays with one row per tiered kind, and Prepare makes the
 * containers from those rows. The CheckAchievement overloads find their containers and hand the
 * unfinished ones to Report, whose callback notes a completed id or queues a failed report. Load
 * has to run before the first check, because both maps are empty until Prepare has filled them.
 */
#include "game/services/Achievements.h"

#include "engine/Log.h"
#include "engine/Singleton.h"
#include "game/services/SocialPlatform.h"

#include <algorithm>

namespace game {

namespace {
// The position of a code is its row in every parallel array. The target lists in Apply and
// BuildArrays and the index passed to Ids follow the same order, so a change here has to be made
// there too.
constexpr std::array<AchievementCodes, 8> TieredCodes = {
    AchievementCodes::ONERUN_KILLS_ACHIEVEMENT,    AchievementCodes::UNDAMAGED_KILLS_ACHIEVEMENT,
    AchievementCodes::BOXPICKUP_ACHIEVEMENT,       AchievementCodes::SPRAY_KILLS_ACHIEVEMENT,
    AchievementCodes::NEARDEATH_KILLS_ACHIEVEMENT, AchievementCodes::BIGZOMBIE_KILLS_ACHIEVEMENT,
    AchievementCodes::COMBO_ACHIEVEMENT,           AchievementCodes::TOTAL_KILLS_ACHIEVEMENT};

std::string NameOf(AchievementCodes c) {
    return std::string(AchievementName(c));
}
} // namespace

void Achievements::Apply(const GamesServiceSettings& s) {
    std::vector<int>* targets[] = {&OneRunKills,    &UndamagedKills, &BoxPickups, &SprayKills,
                                   &NearDeathKills, &BigZombieKills, &Combo,      &TotalKills};
    for (size_t i = 0; i < 8; ++i)
        *targets[i] = s.targets[i];
    androidKeys = s.androidKeys;
    iosKeys = s.iosKeys;
    // Lets the next BuildArrays, from Start or Load, lay out the new settings instead of returning
    // early.
    arraysBuilt_ = false;
}

void Achievements::Awake() {
    if (!engine::Singleton<Achievements>::Claim(this))
        return;
    instance = this;
}

void Achievements::Start() {
    BuildArrays();
}

void Achievements::OnDestroy() {
    engine::Singleton<Achievements>::Release(this);
    // An instance whose claim was refused is destroyed too, and must not clear the pointer to the
    // one in use.
    if (instance == this)
        instance = nullptr;
}

void Achievements::BuildArrays() {
    if (arraysBuilt_)
        return;
    arraysBuilt_ = true;
    achievementsCodes = TieredCodes;
    achievementsLimits = {OneRunKills,    UndamagedKills, BoxPickups, SprayKills,
                          NearDeathKills, BigZombieKills, Combo,      TotalKills};
    for (size_t i = 0; i < 8; ++i)
        achievementsKeys[i] = GamesServiceSettings::Ids(androidKeys, i);
    actualKeys = androidKeys;
}

void Achievements::Load(engine::Delegate<void(bool)> callback) {
    // Covers a Load that comes before Start; if the arrays are already built this returns at once.
    BuildArrays();
    if (SocialPlatform* social = SocialPlatform::Instance())
        social->authenticate();
    // Forgets what was reported since the previous Load, so those tiers can be reported again.
    // clear keeps the capacity, so the reserve in Prepare allocates only when more room is needed.
    achievementsCompleted.clear();
    reportQueue.clear();
    // Records received from the games service would be taken in here; none are received.
    Prepare();
    if (callback)
        callback(true);
}

void Achievements::Prepare() {
    for (size_t i = 0; i < achievementsCodes.size(); ++i) {
        const AchievementCodes code = achievementsCodes[i];
        // The first code is the map key and the second the constructor argument. A set from an
        // earlier Load is returned with its tiers intact.
        AchievementSet& set = achievementSet.try_emplace(code, code).first->second;
        const std::vector<std::string>& ids = achievementsKeys[i];
        for (size_t k = 0; k < ids.size(); ++k) {
            // Prepare runs on every Load, so known ids are skipped. Their containers keep their
            // address, which reportQueue and pending callbacks hold, and also the limit they were
            // created with.
            if (set.ContainsKey(ids[k]))
                continue;
            const int limit = k < achievementsLimits[i].size() ? achievementsLimits[i][k] : -1;
            set.Add(std::make_unique<AchievementContainer>(code, GameServiceAchievement{ids[k]}, 0,
                                                           limit));
        }
    }
    achievements.try_emplace(AchievementCodes::NEARDEATH_RECOVERY_ACHIEVEMENT,
                             AchievementCodes::NEARDEATH_RECOVERY_ACHIEVEMENT,
                             GameServiceAchievement{actualKeys.NearDeathRecoveryKey}, 0, 1);
    achievements.try_emplace(AchievementCodes::NEARDEATH_AIRSTRIKE_ACHIEVEMENT,
                             AchievementCodes::NEARDEATH_AIRSTRIKE_ACHIEVEMENT,
                             GameServiceAchievement{actualKeys.NearDeathAirstrikeKey}, 0, 1);
    // One place per container is enough for both lists, since Report refuses a repeated id in one
    // and a repeated pointer in the other.
    size_t tiers = achievements.size();
    for (const auto& [code, set] : achievementSet)
        tiers += set.Get().size();
    achievementsCompleted.reserve(tiers);
    reportQueue.reserve(tiers);
}

// A tier is finished if its own record says so or if its id was noted since the last Load. The ids
// are compared by their text.
bool Achievements::ShouldReport(const AchievementContainer& c) const {
    return !c.IsCompleted() && std::find(achievementsCompleted.begin(), achievementsCompleted.end(),
                                         std::string_view(c.Id())) == achievementsCompleted.end();
}

void Achievements::Report(AchievementContainer& c, float percent) {
    SocialPlatform* social = SocialPlatform::Instance();
    if (!social)
        return;
    // The callback keeps this pointer, so it works on the same container even if the answer comes
    // after Report has returned.
    AchievementContainer* tier = &c;
    social->reportProgress(c.Id(), percent, [this, tier, percent](bool ok) {
        // Accepted progress below 100 percent is not noted, so the tier is reported again at the
        // next check.
        if (ok && percent >= 100.0f) {
            // Looked up again because a second report of the same tier may be sent before the
            // first is answered. The list stores a view of the container's id, so that string must
            // stay unchanged while it is listed.
            if (std::find(achievementsCompleted.begin(), achievementsCompleted.end(),
                          std::string_view(tier->Id())) == achievementsCompleted.end())
                achievementsCompleted.push_back(tier->Id());
#ifndef NDEBUG
            engine::Log::Debug("%s: %s:%s Completed IN ACHIEVEMENTS SERVICE.", TAG.data(),
                               tier->Id().c_str(), NameOf(tier->Code()).c_str());
#endif
        } else if (!ok) {
            for (AchievementContainer* queued : reportQueue)
                if (queued == tier)
                    return;
            reportQueue.push_back(tier);
        }
    });
}

void Achievements::CheckAchievement(AchievementCodes code, int value) {
    auto it = achievementSet.find(code);
    if (it == achievementSet.end()) {
        engine::Log::Info("(Social Platform)  Achievement with code %s is invalid or not part of "
                          "a set.",
                          NameOf(code).c_str());
        return;
    }
    // All tiers of a kind share one value: 30 against limits of 25 and 100 reports 100 percent for
    // the first tier and 30 for the second.
    for (const auto& tier : it->second.Get()) {
        tier->value = value;
        if (ShouldReport(*tier))
            Report(*tier, calculatePercent(value, tier->limit));
    }
}

void Achievements::CheckAchievement(AchievementCodes code) {
    auto it = achievements.find(code);
    if (it == achievements.end()) {
        engine::Log::Info("(Social Platform)  Achievement with code %s is invalid.",
                          NameOf(code).c_str());
        return;
    }
    if (ShouldReport(it->second))
        Report(it->second, 100.0f);
}

// Reports 100 percent directly, so the stored values of the tiers stay as they are.
void Achievements::CompleteAllAchievements() {
    for (auto& [code, set] : achievementSet)
        for (const auto& tier : set.Get())
            if (ShouldReport(*tier))
                Report(*tier, 100.0f);
    for (auto& [code, single] : achievements)
        if (ShouldReport(single))
            Report(single, 100.0f);
}

float Achievements::calculatePercent(int current, int total) {
    // Also returns before the division when total is 0 and current is 0 or more.
    if (current >= total)
        return 100.0f;
    const float ratio = static_cast<float>(current) / static_cast<float>(total);
    // Anything above 99 percent counts as complete: 995 of 1000 gives 100, which Report then notes
    // as finished, while 500 of 1000 gives 50.
    if (ratio > 0.99f)
        return 100.0f;
    return ratio * 100.0f;
}

} // namespace game
