#include "game/save/nrbf/Repair.h"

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
    if (missing) {
        v = init;
        done.push_back({m, RepairKind::Missing});
    } else if (v.size() < init.size()) {
        v.resize(init.size(), fill);
        done.push_back({m, RepairKind::Padded});
    }
}

} // namespace

std::vector<Repair> ApplyRepairs(PlayerData& r) {
    std::vector<Repair> done;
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
        default:
            if (missing) {
                *IntField(r, m) = *IntField(fresh, m);
                done.push_back({m, RepairKind::Missing});
            }
            break;
        }
        r.SetPresence(m, Presence::Present);
    }
    return done;
}

} // namespace nrbf
