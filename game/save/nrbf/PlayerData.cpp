/*
 * Ties each record member to its spelling in the file and to its field, and keeps the integer list
 * that mirrors a .NET list's backing array, count and change counter. A Member's numeric value is
 * its index in the name table, so one table serves lookup in both directions. The list's factories
 * set up slots and count together, and its editors then keep the count within the slots and
 * advance the counter on each change.
 */
#include "game/save/nrbf/PlayerData.h"

#include <stdexcept>

namespace nrbf {

namespace {
// Indexed by the value of Member, so the order must match the enum. The fixed size rejects an
// extra name, but a forgotten one would compile and leave an empty entry at the end.
constexpr std::array<std::string_view, MEMBER_COUNT> MEMBER_NAMES = {
    "experience",
    "brains",
    "diamonds",
    "levelWeapons",
    "unLockedWeapons",
    "unlockedCharacters",
    "shopOption",
    "skin",
    "nearDeathKills",
    "sprayKills",
    "deaths",
    "boxPickups",
    "bigZombieKills",
    "totalKills",
    "oneRunKillRecord",
    "lstStarstInLevels",
    "firstPlayOfTheAplication",
};
} // namespace

std::string_view MemberName(Member member) {
    return MEMBER_NAMES[static_cast<std::size_t>(member)];
}

std::optional<Member> MemberByName(std::string_view name) {
    for (std::size_t i = 0; i < MEMBER_COUNT; ++i) {
        if (MEMBER_NAMES[i] == name) {
            return static_cast<Member>(i);
        }
    }
    return std::nullopt;
}

bool IsReferenceMember(Member member) {
    switch (member) {
    case Member::levelWeapons:
    case Member::unLockedWeapons:
    case Member::unlockedCharacters:
    case Member::lstStarstInLevels:
        return true;
    default:
        return false;
    }
}

IntList IntList::FromValues(std::vector<std::int32_t> values) {
    IntList list;
    // Taken before the move, which leaves values without its elements.
    list.size_ = values.size();
    list.slots_ = std::move(values);
    return list;
}

IntList IntList::FromSlots(std::vector<std::int32_t> slots, std::int32_t size,
                           std::int32_t version) {
    // A size below the slot count is valid: size 3 over 4 slots gives Count 3 and Capacity 4, and
    // the fourth slot keeps its stored value.
    if (size < 0 || static_cast<std::size_t>(size) > slots.size()) {
        throw std::invalid_argument("IntList: size outside the backing array");
    }
    IntList list;
    list.slots_ = std::move(slots);
    list.size_ = static_cast<std::size_t>(size);
    list.version_ = version;
    return list;
}

namespace {
// The counter wraps like an unchecked C# int.
std::int32_t NextVersion(std::int32_t v) {
    // Unsigned addition, because signed overflow is undefined in C++: 2147483647 is followed by
    // -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) + 1u);
}
} // namespace

void IntList::Set(std::size_t index, std::int32_t value) {
    if (index >= size_) {
        throw std::out_of_range("IntList::Set: index past the end");
    }
    slots_[index] = value;
    version_ = NextVersion(version_);
}

void IntList::Add(std::int32_t value) {
    if (size_ == slots_.size()) {
        // Capacity runs 0, 4, 8, 16; a full list of 100 grows to 200, and Slots() then shows the
        // unused zeros too.
        slots_.resize(slots_.empty() ? 4 : slots_.size() * 2, 0);
    }
    slots_[size_++] = value;
    version_ = NextVersion(version_);
}

std::int32_t* IntField(PlayerData& p, Member m) {
    switch (m) {
    case Member::brains:
        return &p.brains;
    case Member::diamonds:
        return &p.diamonds;
    case Member::shopOption:
        return &p.shopOption;
    case Member::skin:
        return &p.skin;
    case Member::nearDeathKills:
        return &p.nearDeathKills;
    case Member::sprayKills:
        return &p.sprayKills;
    case Member::deaths:
        return &p.deaths;
    case Member::boxPickups:
        return &p.boxPickups;
    case Member::bigZombieKills:
        return &p.bigZombieKills;
    case Member::totalKills:
        return &p.totalKills;
    case Member::oneRunKillRecord:
        return &p.oneRunKillRecord;
    default:
        // Reached by experience, which is 64 bits wide, by the bool, and by the arrays and the
        // list.
        return nullptr;
    }
}

std::vector<bool> PlayerData::NewUnlockedCharacters() {
    std::vector<bool> v(CHARACTER_SLOTS, false);
    v[0] = true;
    return v;
}

} // namespace nrbf
