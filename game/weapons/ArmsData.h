#pragma once
// Designer values of the player and its arms, read from assets/data/player.json and
// assets/data/weapons.json. Every key is checked: an unknown key, a missing weapon or
// projectile, a wrong type or a value out of range throws engine::DataError naming the file and
// the key. Sound keys name a clip of the game's clip library (assets/data/sounds.json) or one
// of the synthesiser recipes a file may carry in its own "sounds".
#include "engine/Math.h"
#include "engine/audio/AudioClip.h"
#include "game/shared/Enums.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class DataFile;
class PhysicsSettings;
} // namespace engine

namespace game {

// Pool indices of the projectile pool: the ProjectileType values, then 6 + CharacterType for
// the characters' special projectiles.
inline constexpr int ProjectilePoolCount = 6 + CharacterCount;

// How a muzzle animation looks; the frames are drawn by ArmsArt.
enum class MuzzleStyle : uint8_t { None, Flash, Blast, Spray, Ray, Rocket, Puff, Toss };

struct WeaponDesign {
    // WeaponStats
    bool automatic = false;
    bool spawnsCasings = true;
    int levelToUnlock = 1;
    int brainCost = 1;
    int maxlevel = 5;
    int maxPenetration = 1;
    int DiamondsToUnlock = 0;
    float damageBase = 10, damageMax = 100;
    float rangeBase = 10, rangeMax = 40;
    float rateOfFireBase = 0.5f, rateOfFireMax = 0.1f;
    float ammoBase = 5, ammoMax = 30;
    // Weapon
    engine::ClipRef FireSound1, FireSound2;
    float Volume = 1;
    ProjectileType projectileType = ProjectileType::None;
    uint32_t EnemyLayerMask = 9;
    bool RaycastBased = true;
    float plusCassingRightOffset = 0;
    engine::Vector3 cassingLaunchPoint{0.52f, 1.9f, 0};
    // The muzzle in the right (left) weapon bone's space: where shots, flashes and
    // projectiles leave.
    engine::Vector2 muzzleRight, muzzleLeft;
    MuzzleStyle shootAnimation = MuzzleStyle::Flash;
    float shootAnimationScale = 1;
};

struct ProjectileDesign {
    bool present = false; // pool index 0 (None) has no objects
    ProjectileType Type = ProjectileType::Bubble;
    WeaponTypes WeaponType = WeaponTypes::Shotgun;
    uint32_t Targets = 9;
    float speed = 20;
    bool forceBased = false;
    engine::Vector2 force{100, 120};
    bool RaycastBased = false;
    float ExplosionRange = 0;
    float ExplosionY = 1;
    float DurationAfterImpact = 0.2f;
    bool Life = false;
    float LifeDuration = 0.2f;
    float rotationSpeed = 10;
    engine::ClipRef explosionSound;
    // The body: a trigger circle on the "Projectiles" layer.
    float radius = 0.2f;
    float gravityScale = 0;
    float mass = 1;
    // The drawing (ArmsArt): "bubble", "grenade", "rocket", "invisible", "special/<skin>".
    std::string look;
};

struct CasingDesign {
    int MaxCasings = 24;
    float Ejectforce = 50;
    float offsetX = -0.3f;
    float offsetY = 0.3f;
    float mass = 1;
    float bounciness = 0.4f;
    engine::Vector2 size{0.09f, 0.04f};
    std::array<engine::ClipRef, 3> casingPistolSound, casingShotgunSound;
};

struct EyeBlinkDesign {
    std::array<std::string, 3> LeftAttachment, RightAttachment;
    std::array<float, 3> FrameDuration{};
    float Delay = 0.6f;
};

struct PlayerDesign {
    float Speed = 0.06f;
    float health = 100;
    float MaxHealth = 100;
    float NearDeathValue = 20;
    WeaponTypes DefaultWeapon = WeaponTypes::Water;
    bool isDummyPlayer = false;
    engine::ClipRef DieSound, GrabPickupSound, ReloadSound;
    std::string rewardedContinuePlacement;
    float scale = 1; // of the character's object
    engine::Vector2 bodySize{0.8f, 2}, bodyOffset{0, 1};
    engine::Vector2 reachSize{1.2f, 2}, reachOffset{0, 1};
    EyeBlinkDesign eyeBlink;
    // The spray cone: a trigger box on a child, placed ±sprayX in front.
    engine::Vector2 spraySize{2, 1};
    float sprayX = 1.7f, sprayY = 1;
    int MaxProjectilePerType = 16;
    CasingDesign casing;
};

struct ArmsDesign {
    PlayerDesign player;
    std::array<WeaponDesign, WeaponCount> weapons;
    std::array<ProjectileDesign, ProjectilePoolCount> projectiles;
    int ExplosionPoolSize = 5;
    float explosionScale = 1;
    engine::ClipRef explosionSound;
};

namespace ArmsData {
// The design of the assets folder (data/player.json, data/weapons.json, data/physics.json for
// the layer names), loaded once per folder and shared.
std::shared_ptr<const ArmsDesign> Load(const std::filesystem::path& assetsDir);
// A sound by name from outside the two files (the clip library), or null.
using ClipLookup = std::function<engine::ClipRef(std::string_view)>;
// Parses the two files against those layers and that library (tests feed broken copies).
std::shared_ptr<const ArmsDesign> Parse(const engine::DataFile& player,
                                        const engine::DataFile& weapons,
                                        const engine::PhysicsSettings& layers,
                                        const ClipLookup& library = {});
// "Shotgun" ... "SpecialWeapon"; nothing for other text.
bool ParseWeaponType(std::string_view text, WeaponTypes& out);
std::string_view WeaponTypeName(WeaponTypes type);
} // namespace ArmsData

} // namespace game
