#pragma once
// The air strike and the characters' special attacks of one game scene (a scene singleton).
//
// Air strike: in endless mode the run controller's air-strike combo unlocks levels
// (AirstrikeLevel); the HUD's air-strike button then shows and, pressed, calls down the acid
// rain around the player with that level's range and damage, with a screen flash and thunder.
// Accepting the continue offer calls the strongest level for free, in either mode.
//
// Special attack: the special-attack button starts the selected character's attack once per
// run; in endless mode the buy button shows buyDelay seconds after each start and, through a
// watched rewarded advert, starts another. Each attack ends by itself after its duration
// (disTransform, an engine delayed call by name), which undoes whatever is active then. The
// vampire, werewolf and skeleton fight in melee (MeleeAttack) while transformed.
// Main thread only.
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "game/attacks/AttacksData.h"
#include "game/shared/IRunParts.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
namespace ui {
class Image;
}
} // namespace engine

namespace game {

class PlayerBehaviour;
class RainScript;
class SandStorm;
class SpaceShip;
class MobAi;
class BatManager;

class SuperAttacksController : public engine::Component, public ISuperAttacksController {
public:
    static inline SuperAttacksController* instance = nullptr;
    static SuperAttacksController* Get() { return instance; }

    // --- designer values (assets/data/attacks.json through Apply) ---
    std::vector<int> AirstrikeLevel;
    std::vector<float> AirstrikeRange;
    std::vector<float> AirstrikeDamage;
    float RainDuration = 6;
    float AudioPitch = 2.2f;
    engine::ClipRef AirstrikeStormSound, AirstrikeRainSound;
    // Template name of the rain agent (instantiated once at start); `rain` is the instance.
    std::string rainTemplate;
    RainScript* rain = nullptr;
    engine::GameObject* FlashPanel = nullptr;
    // The HUD's air-strike button (its SpriteSwaper shows the level).
    engine::GameObject* AirstrikeButton = nullptr;
    engine::GameObject* FireButton = nullptr;
    engine::GameObject* SpecialAttackButton = nullptr;
    engine::GameObject* BtnBuySpecialAttack = nullptr;
    // The minion template's name; four minions are made from it at start.
    std::string minionTemplate;
    std::array<MobAi*, 4> ZombiesJr{};
    float ZombiesJrDuration = 30;
    float damage = 80;
    float atkSpeed = 2;
    int HP = 400;
    float minionScale = 0.25f;
    engine::ClipRef zombieShout;
    SandStorm* sandStorm = nullptr;
    float sandStormFallingDamage = 500;
    float sandStormDuration = 30;
    float sandStormKnockUpPhysicForce = 60;
    engine::ClipRef mummySandstormSound;
    engine::GameObject* BatManagerObject = nullptr;
    // Bat template names; replaced by their instances at start.
    std::array<std::string, 4> VampireHelper;
    std::array<engine::GameObject*, 4> bats{};
    std::array<float, 4> rotationSpeed{180, 180, 180, 180};
    float velocityOfBats = 6;
    float draculTransformationDuration = 30;
    float transformedDraculaDamage = 60;
    float transformedWereWolveDamage = 120;
    float attackSpeed = 0.5f;
    float WolveTransformationDuration = 30;
    engine::GameObject* OclusionPanel = nullptr;
    engine::ClipRef wereWolveTransformationSound;
    std::vector<engine::ClipRef> wereWolveMeleeSounds;
    float SkeletonTransformationDuration = 3000;
    engine::ClipRef skeletonLought;
    SpaceShip* cloud = nullptr;
    float cloudDruation = 30;
    float cloudDamage = 150;
    float buyDelay = 40;
    std::string rewardedPlacement = "rewardedSpecialAttack";

    // --- run-time state ---
    PlayerBehaviour* player = nullptr;
    engine::GameObject* Player = nullptr;
    int airstrikeCurrentLevel = -1;
    bool airstrikeButtonEnabled = false;
    float airstrikeRange = 0;
    float airstrikeDamage = 0;
    bool raining_ = false;
    float activatedTime = 0;
    float transformedDamage = 30;
    float lastTimeDamageProvoked = -1000;
    float horizontalSpeedSave = 0;
    float animationsTimeScaleSave = 1;
    engine::GameObject* Moon = nullptr;
    // The character whose attack runs, or -1.
    int runningAttack = -1;
    // Special attacks started this run (button and adverts).
    int specialAttacksUsed = 0;
    int airstrikesLaunched = 0;

    void Apply(const AttacksSettings& s);

    // --- ISuperAttacksController ---
    void AirStrike(Sender sender, const ButtonEventArgs& e) override;
    void CheckAirstrike(int combo) override;
    bool raining() const override { return raining_; }
    void SetRaining(bool r) { raining_ = r; }
    void MeleeAttack(engine::Collider* zombie) override;
    void AirStrikeToContinue() override;

    // Combo reset: forgets the unlocked level unless a strike waits on the button.
    void onComboReset(Sender sender, const EventArgs& e);
    // The special-attack button.
    void activateSpecialAttack();
    // The button's binding in the game scene: the attack, and the run controller's event that
    // pauses weapon and character cases until the attack's end resumes them.
    void SpecialAttackButtonPressed();
    // The buy button: a rewarded advert, then a special attack.
    void btnBuySpecialAttack_clicked();
    // End of the running special attack.
    void disTransform();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetupBats();
    void launchAirstrike(float range, float damage);
    void SetUpMinions();
    void ShowBuyButtonLater();
    void StartAttack(float duration);
    int SelectedCharacter() const;
    float LevelTime() const;
    void PlayOneShot(const engine::ClipRef& clip, float speed = 1);
    engine::AudioSource* PlayRain();
    engine::HandlerId comboResetId_ = 0;
};

} // namespace game
