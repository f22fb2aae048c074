#pragma once
// Bringing a record written by an older build (or a damaged one) to the shape the game reads, as
// the progress store does after each load. Pure: no file, no engine.
#include "game/save/nrbf/PlayerData.h"

#include <climits>
#include <string>
#include <vector>

namespace nrbf {

enum class RepairKind : std::uint8_t {
    Missing, // absent or null: replaced by the new-record value
    Padded,  // too short: extended with the new-record value of the missing entries
};

struct Repair {
    Member member;
    RepairKind kind;
    bool operator==(const Repair&) const = default;
};

// "lstStarstInLevels.missing", "levelWeapons.padded", ...
std::string RepairName(const Repair& repair);

// Applies every repair the record needs and returns them in member order (empty for a record of
// the current shape). Afterwards every member is Present, levelWeapons and unLockedWeapons have at
// least WEAPON_SLOTS entries, unlockedCharacters at least CHARACTER_SLOTS and the stars list at
// least STAR_SLOTS; longer arrays are kept as they are.
//  - the stars list missing or null: 100 zeros, built as a new record builds it;
//  - unLockedWeapons missing or null: 12 x false;
//  - levelWeapons with 11 or fewer entries (missing or null counts as none): padded with 0;
//  - unLockedWeapons or unlockedCharacters too short, or unlockedCharacters missing or null:
//    padded (false) or replaced with the new-record value, so that no weapon or character index
//    reads past the end;
//  - the stars list shorter than 100: padded with zeros by appending, as the list grows;
//  - a primitive member missing: its new-record value.
std::vector<Repair> ApplyRepairs(PlayerData& record);

// Bounds of what play can produce. Experience stays within 32 bits (a run's gains are ints);
// weapon levels go to a weapon's maxlevel (5 in the data) and this leaves room for more.
inline constexpr std::int64_t MAX_EXPERIENCE = INT32_MAX;
inline constexpr std::int32_t MAX_WEAPON_LEVEL = 20;
inline constexpr std::int32_t MAX_STARS = 3;

// The values of a repaired record that no play can produce, each as "brains -5" (empty for a
// sound record): a counter below 0, experience past MAX_EXPERIENCE, a one-run record above the
// total kills, shopOption other than 0 or 1, a skin that is no character, the Normal character
// locked, a weapon level outside 0..MAX_WEAPON_LEVEL, stars outside
// 0..MAX_STARS. Such a record is damaged even though it decodes.
std::vector<std::string> OutOfPlay(const PlayerData& record);
// Moves each such value to the nearest one play can produce (the skin to Normal, shopOption to
// 0), so that a record with nothing better to replace it keeps the rest of its progress.
void ClampToPlay(PlayerData& record);

} // namespace nrbf
