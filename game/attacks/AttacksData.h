#pragma once
// assets/data/attacks.json: the air strike's levels and the characters' special attacks. Every
// key is required; an unknown key, a wrong type or a value out of range is an error naming the
// file and the key. The three air-strike arrays have one entry per level (one to three),
// thresholds ascending.
#include "engine/Math.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct AttacksSettings {
    // Air strike.
    std::vector<int> AirstrikeLevel;
    std::vector<float> AirstrikeRange;
    std::vector<float> AirstrikeDamage;
    float RainDuration = 6;
    float AudioPitch = 2.2f;
    // The rain agent: seconds between damage ticks, height of its damage area.
    float AttackFrequency = 0.5f;
    float rainAreaHeight = 6;
    // Special attack: seconds after a use before another can be bought by advert.
    float buyDelay = 40;
    std::string rewardedPlacement = "rewardedSpecialAttack";
    // Zombie.
    float ZombiesJrDuration = 30;
    float damage = 80;
    float atkSpeed = 2;
    int HP = 400;
    float minionScale = 0.25f;
    float minionSpeed = 2;
    // Mummy.
    float sandStormFallingDamage = 500;
    float sandStormDuration = 30;
    float sandStormKnockUpPhysicForce = 60;
    engine::Vector2 stormSize{2.6f, 3.2f};
    // Vampire.
    float draculTransformationDuration = 30;
    float transformedDraculaDamage = 60;
    std::array<float, 4> rotationSpeed{180, 180, 180, 180};
    float velocityOfBats = 6;
    float batDamage = 150;
    float rotatingRadius = 1.9f;
    float timeToDisable = 60;
    // Werewolf.
    float transformedWereWolveDamage = 120;
    float attackSpeed = 0.5f;
    float WolveTransformationDuration = 30;
    // Skeleton.
    float SkeletonTransformationDuration = 3000;
    // Frankenstein's cloud.
    float cloudDruation = 30;
    float cloudDamage = 150;
    float cloudSpeed = 3;
    float cloudAltitude = 2.6f;
    float delayToResetTarget = 0.5f;

    static AttacksSettings Load(const std::filesystem::path& path);
    static AttacksSettings Parse(std::string_view text, std::string displayName);
};

} // namespace game
