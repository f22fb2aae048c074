#pragma once
// The enumerations every subsystem shares. Values are fixed: they are stored (the save file,
// the preference store) and used as indices (weapons, characters, backgrounds).
#include <array>
#include <optional>
#include <string_view>

namespace game {

// The twelve weapons (0..11), then the other sources a damage report can name.
enum class WeaponTypes {
    Shotgun = 0,
    Pistol = 1,
    DoublePistol = 2,
    Uzi = 3,
    Water = 4,
    Desintegrator = 5,
    Spray = 6,
    Rifle = 7,
    Sniper = 8,
    RocketLauncher = 9,
    Grenade = 10,
    SpecialWeapon = 11,
    WerewolveTransformed = 12,
    SkeletonTransformed = 13,
    VampireTransformed = 14,
    SandStorm = 15,
    UltraZombieChain = 16,
    ZombieAttack = 17,
    ZombiffMob = 18,
    AcidRain = 19,
    SpaceShip = 20,
    GameGod = 21,
};
// Weapons proper are the members below this count.
inline constexpr int WeaponCount = 12;

// Special is a basic zombie turned super zombie; Ultra is the boss.
enum class EnemyTypes { Basic = 0, Fast = 1, Big = 2, Ultra = 3, Special = 4 };

enum class CharacterType {
    Normal = 0,
    Zombie = 1,
    Mummy = 2,
    Vampire = 3,
    Werewolve = 4,
    Skeleton = 5,
    Frankenstein = 6,
};
// One background per character, with the same members and values.
enum class BackgroundTypes {
    Normal = 0,
    Zombie = 1,
    Mummy = 2,
    Vampire = 3,
    Werewolve = 4,
    Skeleton = 5,
    Frankenstein = 6,
};
inline constexpr int CharacterCount = 7;

enum class PickupTypes { Health = 0, Character = 1, Weapon = 2, Brain = 3, Diamond = 4 };

enum class ProjectileType {
    None = 0,
    Bubble = 1,
    Grenade = 2,
    Rocket = 3,
    Invisible = 4,
    Special = 5
};

// Scene objects carry the member's name as their tag text (TagName); code compares that text.
enum class Tags {
    Enemy = 0,
    Player = 1,
    Wall = 2,
    Weapon = 3,
    WeaponPickup = 4,
    Floor = 5,
    HealthPickup = 6,
    Brain = 7,
    Configurator = 8,
    CharacterPickup = 9,
    DiamondPickUp = 10,
};
// Minions are tagged with this text, which is not a member of Tags.
inline constexpr std::string_view MobTag = "Mob";

// A member's name is the name its scene is loaded by (SceneName).
enum class SceneNames {
    GameScene = 0,
    ModeSelection = 1,
    MainMenu = 2,
    Shop = 3,
    TestingScene = 4,
    Settings = 5,
    Loading = 6,
    Intro = 7,
};

// The game type of a run (the session's choice).
enum class GameTypes { Endless = 0, Story = 1 };
// The game type the remote configuration offers a new player.
enum class RemoteGameType { Endless = 0, Story = 1, Both = 2 };

enum class SoundTypes { Music = 0, Sound = 1 };

enum class AchievementCodes {
    ONERUN_KILLS_ACHIEVEMENT = 0,
    UNDAMAGED_KILLS_ACHIEVEMENT = 1,
    BOXPICKUP_ACHIEVEMENT = 2,
    SPRAY_KILLS_ACHIEVEMENT = 3,
    NEARDEATH_KILLS_ACHIEVEMENT = 4,
    NEARDEATH_AIRSTRIKE_ACHIEVEMENT = 5,
    BIGZOMBIE_KILLS_ACHIEVEMENT = 6,
    COMBO_ACHIEVEMENT = 7,
    TOTAL_KILLS_ACHIEVEMENT = 8,
    NEARDEATH_RECOVERY_ACHIEVEMENT = 9,
    UNKNOWN = 10,
};

namespace detail {
inline constexpr std::array<std::string_view, 11> TagNames = {
    "Enemy",        "Player", "Wall",         "Weapon",          "WeaponPickup", "Floor",
    "HealthPickup", "Brain",  "Configurator", "CharacterPickup", "DiamondPickUp"};
inline constexpr std::array<std::string_view, 8> SceneNameTexts = {
    "GameScene",    "ModeSelection", "MainMenu", "Shop",
    "TestingScene", "Settings",      "Loading",  "Intro"};
inline constexpr std::array<std::string_view, 11> AchievementNames = {
    "ONERUN_KILLS_ACHIEVEMENT",
    "UNDAMAGED_KILLS_ACHIEVEMENT",
    "BOXPICKUP_ACHIEVEMENT",
    "SPRAY_KILLS_ACHIEVEMENT",
    "NEARDEATH_KILLS_ACHIEVEMENT",
    "NEARDEATH_AIRSTRIKE_ACHIEVEMENT",
    "BIGZOMBIE_KILLS_ACHIEVEMENT",
    "COMBO_ACHIEVEMENT",
    "TOTAL_KILLS_ACHIEVEMENT",
    "NEARDEATH_RECOVERY_ACHIEVEMENT",
    "UNKNOWN"};
template <class E, size_t N>
constexpr std::string_view NameIn(const std::array<std::string_view, N>& names, E e) {
    const auto i = static_cast<size_t>(e);
    return i < N ? names[i] : std::string_view{};
}
} // namespace detail

// The tag text of a member ("Player"); empty for a value outside the enumeration.
constexpr std::string_view TagName(Tags t) {
    return detail::NameIn(detail::TagNames, t);
}
// The scene a member names ("GameScene"); empty for a value outside the enumeration.
constexpr std::string_view SceneName(SceneNames s) {
    return detail::NameIn(detail::SceneNameTexts, s);
}
constexpr std::string_view AchievementName(AchievementCodes c) {
    return detail::NameIn(detail::AchievementNames, c);
}
// The member whose name is exactly text (case-sensitive), or nothing.
constexpr std::optional<SceneNames> ParseSceneName(std::string_view text) {
    for (size_t i = 0; i < detail::SceneNameTexts.size(); ++i)
        if (detail::SceneNameTexts[i] == text)
            return static_cast<SceneNames>(i);
    return std::nullopt;
}

} // namespace game
