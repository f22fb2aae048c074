#pragma once
// Per-weapon tables of the player's skeleton: the firing animation and the attachments each
// weapon puts on the hand, finger and weapon slots (indexed by WeaponTypes value; an empty
// entry clears the slot), the special weapon's look per character, and the display names.
#include "game/shared/Enums.h"

#include <array>
#include <string_view>

namespace game {

struct WeaponAnimations {
    using Table = std::array<std::string_view, WeaponCount>;

    static const Table Fire;
    static const Table Attachments;
    static const Table AttachmentsSlot2;
    static const Table FingerAttachments;
    static const Table RightHandAttachments;
    static const Table LeftHandAttachments;
    // The special weapon's right-hand attachment, indexed by CharacterType.
    static const std::array<std::string_view, CharacterCount> SpecialWeaponAttachments;

    static constexpr std::string_view SlotRightWeapon = "socaloArmaDerecha";
    static constexpr std::string_view SlotLeftWeapon = "socaloArmaIzquierda";
    static constexpr std::string_view SlotLeftHand = "socaloManoIzquierda";
    static constexpr std::string_view SlotRightHand = "socaloManoDerecha";
    static constexpr std::string_view SlotFinger = "dedo";
    static constexpr std::string_view LeftHandShortWeapon = "manoArmaCorta";
    static constexpr std::string_view LeftHandLongWeapon = "manoArmaLarga";
    static constexpr std::string_view RightHand = "manoDerecha";
    static constexpr std::string_view RightHandSpray = "manoSpray";
    // Keyed in the double pistol's animation; the second shot is timed in code instead.
    static constexpr std::string_view DoublePistolShootEvent = "secondPistolShoot";
    static constexpr std::string_view GrenadeShootEvent = "grenadeThrow";

    // Entry of a table for a weapon type; empty for a type outside the twelve weapons.
    static std::string_view Of(const Table& table, WeaponTypes type) {
        const auto i = static_cast<size_t>(type);
        return i < table.size() ? table[i] : std::string_view{};
    }
};

struct WeaponNames {
    // Display names of weapons 0..11.
    static const std::array<std::string_view, 12> names;
    // names[type]; empty for a type without a name (the transformations and attacks).
    static std::string_view GetName(WeaponTypes type);
};

} // namespace game
