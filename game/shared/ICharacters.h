#pragma once
// The playable characters' numbers as the player and the zombies read them. The character
// controller (a singleton that survives scene changes) registers itself in Instance.
namespace game {

// Small integers applied as tenths: speed × (1 + speed/10), damage dealt × (1 + attack/10),
// damage taken × (1 − resistance/10).
struct CharacterStatsValues {
    int speed = 0;
    int attack = 0;
    int resistance = 0;
};

class ICharacterController {
public:
    static ICharacterController* Instance() { return instance_; }
    // Registers (the live controller) or clears (nullptr).
    static void SetInstance(ICharacterController* c) { instance_ = c; }

    // Stats of the selected character (PlayerData.skin).
    virtual CharacterStatsValues GetStatsOfSelectedCharacter() = 0;

protected:
    ~ICharacterController() = default;

private:
    static inline ICharacterController* instance_ = nullptr;
};

} // namespace game
