#pragma once
// Designer values of the pickups (assets/data/pickups.json): the pool's drop timers and sizes
// and the cases' countdowns, read strictly (an unknown key, a wrong type or a value out of
// range throws DataError naming the file and the key).
#include <filesystem>
#include <string>
#include <string_view>

namespace game {

struct PickupsSettings {
    bool SpawnHealthPickups = true;
    bool SpawnWeaponPickups = true;
    bool SpawnCharacterPickups = true;
    int sizeOfBrainPool = 100;
    int sizeOfDiamondPool = 1;
    int healthCaseCount = 2;
    float timeToStartSpawnWeapons = 3, timeToStartSpawnHealth = 4, timeToStartSpawnCharacters = 4;
    float timeBetweenWeaponCreates = 10, timeBetweenHealthCrates = 15, timeBetweenCharacters = 10;
    float timeBetweenRandomVlaue = 5;
    float dropHeight = 5;
    int maxSpotAttempts = 64;
    // --- the cases ---
    float landedLifetime = 12;
    float fadeTime = 1.5f;
    float brainTimeToReturn = 60;
    float diamondTimeToReturn = 60;
    float healthPercent = 20;
    int diamondsPerCase = 5;
    // The clip a health, weapon or character case plays on the floor.
    std::string landingSound = "CaseLanding";

    static PickupsSettings Load(const std::filesystem::path& path);
    static PickupsSettings Parse(std::string_view text, std::string displayName);
};

} // namespace game
