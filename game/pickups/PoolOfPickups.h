#pragma once
// The scene's pickups: every case of a run is made when the pool starts (brains again only
// when they run out) and recycled through one free list per kind. Zombies drop brains (the
// boss its diamonds) through SpawnBrain / SpawnDiamond; weapon and health cases fall from the
// sky at random free spots on the pool's clocks. The run controller pauses and resumes the
// clocks; special attacks stop weapon and character drops while they last. Main thread only.
#include "engine/Object.h"
#include "game/actions/Clock.h"
#include "game/shared/EventArgs.h"
#include "game/shared/IRunParts.h"

#include <string>
#include <vector>

namespace game {

struct PickupsSettings;

class PoolOfPickups : public engine::Component, public IPoolOfPickups {
public:
    // The scene's pool: set when it is created, cleared when it is destroyed.
    static inline PoolOfPickups* instance = nullptr;
    static PoolOfPickups* Get() { return instance; }

    // --- designer values (constructor defaults) ---
    bool SpawnHealthPickups = true;
    bool SpawnWeaponPickups = true;
    bool SpawnCharacterPickups = true;
    // Brains made at start and at each refill.
    int sizeOfBrainPool = 100;
    int sizeOfDiamondPool = 1;
    // Health cases made at start (at most this many are ever out at once).
    int healthCaseCount = 2;
    float timeToStartSpawnWeapons = 3, timeToStartSpawnHealth = 4, timeToStartSpawnCharacters = 4;
    float timeBetweenWeaponCreates = 10, timeBetweenHealthCrates = 15, timeBetweenCharacters = 10;
    // Upper bound of the random extra added to each next interval.
    float timeBetweenRandomVlaue = 5;
    // Height at which dropped cases appear (they fall to the floor).
    float dropHeight = 5;
    // A free spot is searched this many times at most; the last one tried is taken then.
    int maxSpotAttempts = 64;
    // The street's ends for drops.
    engine::Transform* LeftLimit = nullptr;
    engine::Transform* RightLimit = nullptr;
    // Template names of the five case kinds.
    std::string HealthCaseTemplate = "HealthCase", WeaponCaseTemplate = "WeaponCase",
                BrainCaseTemplate = "BrainCase", DiamondCaseTemplate = "DiamondCase",
                CharacterCaseTemplate = "CharacterCase";
    // Kept for the designer data; not read by the game.
    int sizeOfPool = 4, sizeofCharacterPool = 10, porcentToBeHealth = 30;
    float timeToStartRandomValue = 4;
    int charactersTypeSize = 10;
    std::vector<int> availableWeapons;

    void Apply(const PickupsSettings& s);

    // --- state ---
    float LeftLimitX = -8, RightLimitX = 8;
    std::vector<engine::GameObject*> poolWeaponsCase, poolHelathCase, poolBrainCase,
        poolDiamondCase, poolCharactersCase;
    // Weapon and health cases out now (drops keep apart from them).
    std::vector<engine::GameObject*> currentDrops;
    int WeaponTypesSize = 12;
    engine::Vector3 spawnPoint{};
    engine::Vector3 originPosition{100, 100, 0};
    engine::Vector3 startPos{-5, -5, 0};
    GameScripts::Utilities::Clock weaponSpawnClock, healthSpawnClock, characterSpawnClock;
    // Brains shown on the street this run (a zombie that dies with its drop point outside the
    // street leaves none).
    int brainsDropped = 0;

    PoolOfPickups();

    // --- operations ---
    // Shows a brain at pos, scaled to size, holding amount (refills the brains when none is
    // free).
    void SpawnBrain(engine::Vector3 pos, float size, int amount);
    // Shows a diamond case at pos holding amount diamonds, when one is free.
    void SpawnDiamond(engine::Vector3 pos, float size, int amount);
    // Takes a case back into the given free list (once: a case already there is left alone).
    void freePickup(engine::GameObject* pickup, std::vector<engine::GameObject*>& pool);
    // freePickup into the list of the kind.
    void Free(engine::GameObject* pickup, PickupTypes type);
    // The free list of a kind.
    std::vector<engine::GameObject*>& PoolOf(PickupTypes type);
    // IPoolOfPickups: the three drop clocks stop and run again.
    void Pause() override;
    void Resume() override;
    // The run controller's special-attack event: weapon and character drops stop.
    void OnSpecialCharacterAbilityActivated(Sender sender, const EventArgs& e);
    // End of a transformation: they are allowed again.
    void OnSpecialCharacterAbilityFinished();
    // The clocks' drops.
    void SpawnWeapon();
    void SpawnHealth();
    // Does nothing: no code path drops a character case.
    void SpawnCharacter() {}
    // Uncalled helpers.
    bool isAvailable(engine::GameObject* weaponCase);
    bool isUnlocked(engine::GameObject* characterCase);
    int GetOne(const std::vector<engine::GameObject*>& list) const;
    void ReOrder(std::vector<engine::GameObject*>& list);
    int RandomIndex();
    // A spot at dropHeight over the street, away from the drops that are out.
    engine::Vector3 VecRandom(engine::GameObject* pickup);

    // --- engine hooks ---
    void Awake() override;
    // Fills the pools and schedules the drop clocks.
    void Start() override;
    // Advances the clocks by the scaled frame time.
    void Update() override;
    void OnDestroy() override;

private:
    engine::GameObject* Make(const std::string& templ);
    void FillPoolBrains();
    void onGameEnd(Sender sender, const EventArgs& e);
    int SelectedCharacter() const;
    bool subscribed_ = false;
    engine::HandlerId specialId_ = 0, endId_ = 0;
};

} // namespace game
