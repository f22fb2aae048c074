#pragma once
// The playable characters' stats and unlock answers. A persistent singleton: the first
// CharacterController to wake becomes Instance, survives scene changes and registers as the
// ICharacterController the player and the zombies read; a later copy destroys its own object.
// Unlocking is read from the progress record (PlayerData.unlockedCharacters). Main thread only.
#include "engine/Object.h"
#include "game/shared/ICharacters.h"

#include <vector>

namespace engine {
class Engine;
}

namespace game {

class CharacterStats;
class IProgressStore;
struct CharactersSettings;

class CharacterController : public engine::Component, public ICharacterController {
public:
    static CharacterController* Instance();

    // One object per CharacterType member, in order, each carrying its CharacterStats.
    std::vector<engine::GameObject*> Characters;
    // The record read for the selection and the unlock flags; the live SaveData when not set.
    IProgressStore* store = nullptr;

    // Makes the controller's object (named "CharacterController") with one child per entry of
    // the settings, unless a controller already lives; returns the live one.
    static CharacterController* Create(engine::Engine& e, const CharactersSettings& settings);

    // The stats of character c; nullptr outside the Characters list.
    CharacterStats* GetStats(int c) const;
    // The stats of PlayerData.skin; nullptr when there is no record or the skin is outside
    // the list.
    CharacterStats* GetStatsOfSelected() const;
    // ICharacterController: zeros when GetStatsOfSelected has nothing (the base numbers).
    CharacterStatsValues GetStatsOfSelectedCharacter() override;
    // PlayerData.unlockedCharacters[c]; Normal is always unlocked; false outside the list.
    bool IsCharacterUnlocked(int c) const;
    bool IsSelectedCharacterUnlocked() const;
    // Length of PlayerData.unlockedCharacters (7).
    int TotalCharacters() const;

    void Awake() override;
    void OnDestroy() override;

private:
    IProgressStore* Store() const;
};

} // namespace game
