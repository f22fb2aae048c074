#pragma once
// The playable characters as the menus page through them and sell them: the character
// controller's table and the skin manager's featured character, behind one interface. The
// live implementation registers itself in Instance and clears it when it goes; without one
// the menus feature the plain human only.
#include <string>

namespace engine {
class Component;
}

namespace game {

// One character's card values (the character controller's stats).
struct CharacterCard {
    std::string cname;
    int type = 0;
    int attack = 0;
    int speed = 0;
    int resistance = 0;
    // Designer flag: playable without buying.
    bool unlocked = false;
    int diamondsToUnlock = 0;
};

class ICharacterRoster {
public:
    static ICharacterRoster* Instance() { return instance_; }
    static void SetInstance(ICharacterRoster* roster) { instance_ = roster; }

    virtual int TotalCharacters() const = 0;
    // index in 0..TotalCharacters()-1.
    virtual CharacterCard GetStats(int index) const = 0;
    // PlayerData.skin is unlocked in the progress or by its designer flag.
    virtual bool IsSelectedCharacterUnlocked() const = 0;
    // The skin manager: dresses skeletonAnimation (a SkeletonAnimation) from now on.
    virtual void SetSkeleton(engine::Component* skeletonAnimation) = 0;
    virtual void ChangeSkin(int skin) = 0;
    // Features the next (right) or previous character, storing it as PlayerData.skin; returns
    // whether it is unlocked.
    virtual bool ChangeFeaturedPlayer(bool right) = 0;

protected:
    ~ICharacterRoster() = default;

private:
    static inline ICharacterRoster* instance_ = nullptr;
};

} // namespace game
