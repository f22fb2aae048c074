#pragma once
// The menus' view of the playable characters (ICharacterRoster) over the character controller
// and the skin manager. A persistent singleton beside them; it registers itself as the roster
// when it wakes and clears that when it goes.
#include "engine/Object.h"
#include "game/shared/ICharacterRoster.h"

namespace game {

class CharacterRoster : public engine::Component, public ICharacterRoster {
public:
    int TotalCharacters() const override;
    CharacterCard GetStats(int index) const override;
    bool IsSelectedCharacterUnlocked() const override;
    void SetSkeleton(engine::Component* skeletonAnimation) override;
    void ChangeSkin(int skin) override;
    bool ChangeFeaturedPlayer(bool right) override;

    void Awake() override;
    void OnDestroy() override;

private:
    bool claimed_ = false;
};

} // namespace game
