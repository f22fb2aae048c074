#pragma once
// Dresses whichever skeleton it is given (the player's in the game scene, the featured
// character in the menus) in the selected character's skin and writes the selection
// (PlayerData.skin, saved with the record's next save). A persistent singleton: the first
// SkinManager to wake becomes Instance, survives scene changes and fills its skin tables; a
// later copy destroys its own object. Main thread only.
#include "engine/Object.h"
#include "game/shared/IRunParts.h"

#include <array>
#include <string>
#include <string_view>

namespace engine {
class SkeletonAnimation;
}

namespace game {

class IProgressStore;

class SkinManager : public engine::Component, public ISkinManager {
public:
    static constexpr int AvailableCharacters = 7;
    static SkinManager* Instance();

    // Skin worn by each character, and during its special attack (indexed by CharacterType).
    std::array<std::string, AvailableCharacters> skins;
    std::array<std::string, AvailableCharacters> specialSkins;
    engine::SkeletonAnimation* skeleton = nullptr;
    // The record the selection is written to; the live SaveData when not set.
    IProgressStore* store = nullptr;

    // Makes the manager's object unless one lives; returns the live one.
    static SkinManager* Create(engine::Engine& e);

    // The skeleton to dress from now on (a SkeletonAnimation; anything else clears it).
    void SetSkeleton(engine::Component* skeletonAnimation) override;
    // Selects skin (a skin outside the table selects the human) and dresses the skeleton in
    // its setup pose; in the game scene the player's weapon goes back into its hands.
    void SetSkin(int skin) override;
    // SetSkin, then the eyes and hands refresh of OnSkinChanged.
    void ChangeSkin(int skin) override;
    int skinCount() const override { return AvailableCharacters; }
    // The selected character's special skin, in setup pose; the vampire's has no finger.
    void SetSpecialSkin();
    // Menu arrows: features the next (right) or previous character, wrapping, whether it is
    // unlocked or not; returns whether it is unlocked. Leaving the mummy empties "vendas".
    bool ChangeFeaturedPlayer(bool right);
    // Skin name of the selected character.
    std::string_view GetCharacterSkin() const;
    // Monsters: slots to setup, open eyes and blinking on; the human: blinking off.
    void OnSkinChanged();
    // Outside "Shop" and "GameScene": setup pose, spray hand and finger back.
    void ResetAttach();
    // The selected character (PlayerData.skin, within the table), Normal without a record.
    int Selected() const;

    void Awake() override;
    void OnDestroy() override;

private:
    void initSkins();
    void switchRight();
    void switchLeft();
    void Wear(std::string_view skin, bool setupPose);
    IProgressStore* Store() const;
    int Count() const;
};

} // namespace game
