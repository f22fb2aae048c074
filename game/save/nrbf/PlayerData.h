#pragma once
// The player's record as the save file holds it, plus what the file carried beside the values
// (the library name, which members it had and which were null), so that a decoded record encodes
// back to the same bytes and the store can tell an older shape from a damaged one.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nrbf {

// The library name a new record is written with (the assembly that defines PlayerData).
inline constexpr std::string_view GAME_LIBRARY_NAME =
    "GameData, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Entries of a new record's arrays: one per weapon, one per CharacterType, one per story level.
inline constexpr std::size_t WEAPON_SLOTS = 12;
inline constexpr std::size_t CHARACTER_SLOTS = 7;
inline constexpr std::size_t STAR_SLOTS = 100;

// The record's members in declaration order, which is also their order in the file.
enum class Member : std::uint8_t {
    experience,
    brains,
    diamonds,
    levelWeapons,
    unLockedWeapons,
    unlockedCharacters,
    shopOption,
    skin,
    nearDeathKills,
    sprayKills,
    deaths,
    boxPickups,
    bigZombieKills,
    totalKills,
    oneRunKillRecord,
    lstStarstInLevels,
    firstPlayOfTheAplication,
};
inline constexpr std::size_t MEMBER_COUNT = 17;

// The member's name as the file spells it.
std::string_view MemberName(Member member);
// The member whose file name is `name`, if any.
std::optional<Member> MemberByName(std::string_view name);
// True for the arrays and the list: members that the file holds as references (and may be null).
bool IsReferenceMember(Member member);

enum class Presence : std::uint8_t {
    Present, // in the file with a value
    Null,    // in the file as a null reference (arrays and the list only)
    Absent,  // not in the file at all: a record of an older shape
};

// A .NET List<int> as the file stores it: the backing array, whose length is the capacity and
// whose every slot is written (also those past the count), and the list's change counter. Keeping
// both is what lets a decoded list encode to the same bytes.
class IntList {
public:
    // An empty list with no backing array (capacity 0), as `new List<int>()`.
    IntList() = default;
    // A list holding `values` with capacity == count and version 0, as `new List<int>(values)`.
    static IntList FromValues(std::vector<std::int32_t> values);
    // A list over a stored backing array; throws std::invalid_argument unless
    // 0 <= size <= slots.size().
    static IntList FromSlots(std::vector<std::int32_t> slots, std::int32_t size,
                             std::int32_t version);

    std::size_t Count() const { return size_; }
    std::size_t Capacity() const { return slots_.size(); }
    std::int32_t Version() const { return version_; }
    // The value at `index`, or 0 past the end: a level with no entry has no stars yet.
    std::int32_t Get(std::size_t index) const { return index < size_ ? slots_[index] : 0; }
    // Replaces the value at `index` < Count() and counts a change, as the list's indexer does;
    // throws std::out_of_range past the end.
    void Set(std::size_t index, std::int32_t value);
    // Appends and counts a change; a full list doubles its capacity (first to 4), as .NET's does.
    void Add(std::int32_t value);
    // The Count() values of the list.
    std::span<const std::int32_t> Values() const { return {slots_.data(), size_}; }
    // Every slot of the backing array, as written to the file.
    std::span<const std::int32_t> Slots() const { return slots_; }

    bool operator==(const IntList&) const = default;

private:
    std::vector<std::int32_t> slots_;
    std::size_t size_ = 0;
    std::int32_t version_ = 0;
};

// The saved record. A default-constructed PlayerData is a new record: every field as the game
// starts a player, written with GAME_LIBRARY_NAME and every member present.
struct PlayerData {
    std::int64_t experience = 0;
    std::int32_t brains = 0;
    std::int32_t diamonds = 0;
    std::vector<std::int32_t> levelWeapons = std::vector<std::int32_t>(WEAPON_SLOTS, 0);
    std::vector<bool> unLockedWeapons = std::vector<bool>(WEAPON_SLOTS, false);
    // Entry 0 is CharacterType Normal, unlocked from the start.
    std::vector<bool> unlockedCharacters = NewUnlockedCharacters();
    std::int32_t shopOption = 0;
    std::int32_t skin = 0;
    std::int32_t nearDeathKills = 0;
    std::int32_t sprayKills = 0;
    std::int32_t deaths = 0;
    std::int32_t boxPickups = 0;
    std::int32_t bigZombieKills = 0;
    std::int32_t totalKills = 0;
    std::int32_t oneRunKillRecord = 0;
    IntList lstStarstInLevels = IntList::FromValues(std::vector<std::int32_t>(STAR_SLOTS, 0));
    bool firstPlayOfTheAplication = false;

    // Not part of the game's record: how the file carried it. The encoder writes a Null member as
    // a null reference and leaves an Absent one out (its value is then ignored), so a record of an
    // older shape re-encodes as it was read; ApplyRepairs makes every member Present.
    std::string libraryName{GAME_LIBRARY_NAME};
    std::array<Presence, MEMBER_COUNT> presence{};

    Presence PresenceOf(Member member) const { return presence[static_cast<std::size_t>(member)]; }
    void SetPresence(Member member, Presence p) { presence[static_cast<std::size_t>(member)] = p; }

    static std::vector<bool> NewUnlockedCharacters();

    bool operator==(const PlayerData&) const = default;
};

// The field of an Int32 member (brains, diamonds, shopOption ... oneRunKillRecord), or nullptr for
// the others; lets code that walks the members by name reach the eleven counters.
std::int32_t* IntField(PlayerData& record, Member member);
inline const std::int32_t* IntField(const PlayerData& record, Member member) {
    return IntField(const_cast<PlayerData&>(record), member);
}

} // namespace nrbf
