/*
 * Turns the pickups JSON into a PickupsSettings value. Load and Parse differ only in where the
 * text comes from; both hand a DataFile to Read, which takes the "pool" group and then the "cases"
 * group, with a range for each number.
 */
#include "game/pickups/PickupsData.h"

#include "engine/Data.h"

namespace game {

namespace {
PickupsSettings Read(const engine::DataFile& file) {
    engine::DataObject root = file.Root();
    PickupsSettings s;
    engine::DataObject pool = root.Object("pool");
    s.SpawnHealthPickups = pool.Bool("SpawnHealthPickups");
    s.SpawnWeaponPickups = pool.Bool("SpawnWeaponPickups");
    s.SpawnCharacterPickups = pool.Bool("SpawnCharacterPickups");
    // At least one brain is required because SpawnBrain refills an empty list with this same
    // number; with 0 the refill would add nothing and no brain could appear. Diamonds are not
    // refilled, so 0 simply means none.
    s.sizeOfBrainPool = pool.Int("sizeOfBrainPool", 1, 10000);
    s.sizeOfDiamondPool = pool.Int("sizeOfDiamondPool", 0, 1000);
    s.healthCaseCount = pool.Int("healthCaseCount", 0, 100);
    s.timeToStartSpawnWeapons = pool.Float("timeToStartSpawnWeapons", 0, 3600);
    s.timeToStartSpawnHealth = pool.Float("timeToStartSpawnHealth", 0, 3600);
    s.timeToStartSpawnCharacters = pool.Float("timeToStartSpawnCharacters", 0, 3600);
    // The 0.1 minimum on the three intervals keeps a drop clock from getting a target time of
    // zero.
    s.timeBetweenWeaponCreates = pool.Float("timeBetweenWeaponCreates", 0.1f, 3600);
    s.timeBetweenHealthCrates = pool.Float("timeBetweenHealthCrates", 0.1f, 3600);
    s.timeBetweenCharacters = pool.Float("timeBetweenCharacters", 0.1f, 3600);
    s.timeBetweenRandomVlaue = pool.Float("timeBetweenRandomVlaue", 0, 3600);
    s.dropHeight = pool.Float("dropHeight", -100, 100);
    s.maxSpotAttempts = pool.Int("maxSpotAttempts", 1, 10000);
    // Finish closes the group after its last read, so a new key has to be read above this line.
    pool.Finish();
    engine::DataObject cases = root.Object("cases");
    s.landedLifetime = cases.Float("landedLifetime", 0, 3600);
    s.fadeTime = cases.Float("fadeTime", 0, 60);
    s.brainTimeToReturn = cases.Float("brainTimeToReturn", 0.1f, 3600);
    s.diamondTimeToReturn = cases.Float("diamondTimeToReturn", 0.1f, 3600);
    s.healthPercent = cases.Float("healthPercent", 0, 100);
    s.diamondsPerCase = cases.Int("diamondsPerCase", 0, 1000);
    s.landingSound = cases.String("landingSound", "");
    cases.Finish();
    root.Finish();
    return s;
}
} // namespace

PickupsSettings PickupsSettings::Load(const std::filesystem::path& path) {
    return Read(engine::DataFile::Load(path));
}

PickupsSettings PickupsSettings::Parse(std::string_view text, std::string displayName) {
    return Read(engine::DataFile::Parse(text, std::move(displayName)));
}

} // namespace game
