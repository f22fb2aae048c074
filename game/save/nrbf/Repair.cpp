/*
 * Brings a decoded record to the current shape, then checks or corrects its values. ApplyRepairs
 * goes through the members once, takes missing values from a newly constructed record, lengthens
 * what is too short and notes each change. OutOfPlay and ClampToPlay run the same walk over the
 * bounds, one collecting texts and the other changing values, so they agree on what is out of
 * range. The walk looks only at entries that exist, which is why the shape is repaired first.
 */
#include "game/save/nrbf/Repair.h"

#include <algorithm>

namespace nrbf {

std::string RepairName(const Repair& repair) {
    return std::string(MemberName(repair.member)) +
           (repair.kind == RepairKind::Missing ? ".missing" : ".padded");
}

namespace {

bool Missing(const PlayerData& r, Member m) {
    return r.PresenceOf(m) != Presence::Present;
}

// Absent or null: the new-record value; shorter than it: padded with `fill`.
template <class T>
void RepairArray(std::vector<T>& v, const std::vector<T>& init, T fill, bool missing, Member m,
                 std::vector<Repair>& done) {
    // Presence decides before length does: whatever the vector of an absent or null member holds
    // is discarded, even if it is long enough.
    if (missing) {
        v = init;
        done.push_back({m, RepairKind::Missing});
    } else if (v.size() < init.size()) {
        // Existing entries stay: 10 weapon levels gain two zeros to reach 12, while 15 would be
        // left alone.
        v.resize(init.size(), fill);
        done.push_back({m, RepairKind::Padded});
    }
}

} // namespace

std::vector<Repair> ApplyRepairs(PlayerData& r) {
    std::vector<Repair> done;
    // Supplies both the replacement values and the lengths that the arrays are measured against.
    const PlayerData fresh;
    for (std::size_t i = 0; i < MEMBER_COUNT; ++i) {
        const auto m = static_cast<Member>(i);
        const bool missing = Missing(r, m);
        switch (m) {
        case Member::levelWeapons:
            RepairArray(r.levelWeapons, fresh.levelWeapons, 0, missing, m, done);
            break;
        case Member::unLockedWeapons:
            RepairArray(r.unLockedWeapons, fresh.unLockedWeapons, false, missing, m, done);
            break;
        case Member::unlockedCharacters:
            RepairArray(r.unlockedCharacters, fresh.unlockedCharacters, false, missing, m, done);
            break;
        case Member::lstStarstInLevels:
            if (missing) {
                r.lstStarstInLevels = fresh.lstStarstInLevels;
                done.push_back({m, RepairKind::Missing});
            } else if (r.lstStarstInLevels.Count() < STAR_SLOTS) {
                // Appending, instead of assigning a new list, moves capacity and change counter as
                // a .NET list would: a full list of 98 ends with 100 values, capacity 196 and a
                // version 2 higher.
                while (r.lstStarstInLevels.Count() < STAR_SLOTS) {
                    r.lstStarstInLevels.Add(0);
                }
                done.push_back({m, RepairKind::Padded});
            }
            break;
        case Member::experience:
            if (missing) {
                r.experience = fresh.experience;
                done.push_back({m, RepairKind::Missing});
            }
            break;
        case Member::firstPlayOfTheAplication:
            if (missing) {
                r.firstPlayOfTheAplication = fresh.firstPlayOfTheAplication;
                done.push_back({m, RepairKind::Missing});
            }
            break;
        // Only the eleven Int32 members get here, so IntField does not return nullptr. A new
        // member of another type needs its own case above.
        default:
            if (missing) {
                *IntField(r, m) = *IntField(fresh, m);
                done.push_back({m, RepairKind::Missing});
            }
            break;
        }
        // Must follow the repair, since the old presence is what marked the member as missing.
        r.SetPresence(m, Presence::Present);
    }
    return done;
}

namespace {

// shopOption and skin are left out because Walk gives them narrower bounds of their own.
constexpr Member kCounters[] = {
    Member::brains,         Member::diamonds,   Member::nearDeathKills,
    Member::sprayKills,     Member::deaths,     Member::boxPickups,
    Member::bigZombieKills, Member::totalKills, Member::oneRunKillRecord};

// Visits every bound of the record: report(what) for each value outside it, and with fix the
// value is moved inside.
template <class Report> void Walk(PlayerData& r, bool fix, Report report) {
    auto field = [&](std::string what, auto& value, auto lo, auto hi) {
        if (value >= lo && value <= hi)
            return;
        // Built before the value is changed, so the text shows the value as it was found.
        report(what + " " + std::to_string(value));
        if (fix)
            value = value < lo ? lo : hi;
    };
    field("experience", r.experience, std::int64_t{0}, MAX_EXPERIENCE);
    for (Member m : kCounters)
        field(std::string(MemberName(m)), *IntField(r, m), 0, INT32_MAX);
    // Needs the counters done first, because totalKills is the upper bound here. With fix, a total
    // of -3 is already 0, so a record of 50 becomes 0; without fix the bound is still -3 and the
    // record is reported as well.
    field("oneRunKillRecord", r.oneRunKillRecord, 0, r.totalKills);
    field("shopOption", r.shopOption, 0, 1);
    for (std::size_t i = 0; i < r.levelWeapons.size(); ++i)
        field("levelWeapons[" + std::to_string(i) + "]", r.levelWeapons[i], 0, MAX_WEAPON_LEVEL);
    if (!r.unlockedCharacters.empty() && !r.unlockedCharacters[0]) {
        report("unlockedCharacters[0] false");
        if (fix)
            r.unlockedCharacters[0] = true;
    }
    // Not checked against the unlocked characters: the character swap key cycles through all.
    if (r.skin < 0 || r.skin >= static_cast<std::int32_t>(CHARACTER_SLOTS)) {
        report("skin " + std::to_string(r.skin));
        if (fix)
            r.skin = 0;
    }
    // The span views the list's own storage. Set overwrites a slot without resizing, so the span
    // stays valid while the loop corrects entries.
    const std::span<const std::int32_t> stars = r.lstStarstInLevels.Values();
    for (std::size_t i = 0; i < stars.size(); ++i) {
        const std::int32_t s = stars[i];
        if (s >= 0 && s <= MAX_STARS)
            continue;
        report("lstStarstInLevels[" + std::to_string(i) + "] " + std::to_string(s));
        // Each correction made through Set also advances the list's change counter: 7 becomes 3
        // and -1 becomes 0.
        if (fix)
            r.lstStarstInLevels.Set(i, s < 0 ? 0 : MAX_STARS);
    }
}

} // namespace

std::vector<std::string> OutOfPlay(const PlayerData& record) {
    std::vector<std::string> found;
    // With fix false no assignment in Walk is reached, so the const_cast does not lead to a write.
    Walk(const_cast<PlayerData&>(record), false,
         [&](std::string what) { found.push_back(std::move(what)); });
    return found;
}

void ClampToPlay(PlayerData& record) {
    Walk(record, true, [](const std::string&) {});
}

} // namespace nrbf
