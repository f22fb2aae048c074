#pragma once
// The progress record and the per-launch session as the run sees them.
#include "game/shared/Enums.h"

#include <cstdint>
#include <span>
#include <vector>

namespace game {

// The progress store: the fields of the player's record that a run reads and writes (changes
// stay in memory until Save), the level unlock and the stored volumes.
class IProgressStore {
public:
    virtual int64_t& experience() = 0;
    virtual int& brains() = 0;
    virtual int& diamonds() = 0;
    // The selected character, a CharacterType value.
    virtual int& skin() = 0;
    virtual int& nearDeathKills() = 0;
    virtual int& sprayKills() = 0;
    // Finished runs, won ones included.
    virtual int& deaths() = 0;
    virtual int& boxPickups() = 0;
    virtual int& bigZombieKills() = 0;
    virtual int& totalKills() = 0;
    virtual int& oneRunKillRecord() = 0;
    // lstStarstInLevels: the stars won in a story level, by level index (0 none yet, else 1 to
    // 3). Reading past the end of the list gives 0; writing past it first extends the list
    // with zeros; a negative level is ignored. A store that keeps no list reads 0 throughout.
    virtual int GetStarsInLevel(int /*level*/) { return 0; }
    virtual void SetStarsInLevel(int /*level*/, int /*stars*/) {}
    // Upgrade level per weapon (indexed by WeaponTypes) and the weapons the player has
    // unlocked; empty when the store keeps none.
    virtual std::span<int> levelWeapons() { return {}; }
    virtual std::span<bool> unLockedWeapons() { return {}; }
    // The characters the player owns, indexed by CharacterType; empty when the store keeps
    // none.
    virtual std::span<bool> unlockedCharacters() { return {}; }

    // Writes the whole record.
    virtual void Save() = 0;
    // Unlocks the story level after levelFinished when it is the highest one unlocked.
    virtual void UnlockLevel(int levelFinished) = 0;
    // The stored volumes; named apart from SaveData's static GetSoundLevel() and the others,
    // since a static member cannot implement a virtual one.
    virtual float StoredSoundLevel() = 0;
    virtual float StoredMusicLevel() = 0;
    virtual void StoreSoundLevel(float volume) = 0;
    virtual void StoreMusicLevel(float music) = 0;

protected:
    ~IProgressStore() = default;
};

// What the menus hand to the game scene for one run (SessionData's fields of the same names).
class ISessionData {
public:
    virtual GameTypes GetGameType() const = 0;
    virtual int GetActualStoryLevel() const = 0;
    virtual int GetActualArea() const = 0;
    // The chosen story level's place on the story map, 0..1 (set by the story map).
    virtual float GetActualLevelTotalProgress() const { return 0; }

protected:
    ~ISessionData() = default;
};

} // namespace game
