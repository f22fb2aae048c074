#pragma once
// Bringing a record written by an older build (or a damaged one) to the shape the game reads, as
// the progress store does after each load. Pure: no file, no engine.
#include "game/save/nrbf/PlayerData.h"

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

} // namespace nrbf
