#pragma once
// The "Roulette" scene: a strip of prize items scrolls for a few seconds and stops on the next
// prize of a fixed, designer-ordered list (one step further at each visit). The prize is
// claimed once, or doubled after a rewarded advert; a claim starts a six-hour wait.
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "game/menus/GiftsData.h"

#include <cstdint>
#include <vector>

namespace engine {
class Animator;
class AudioSource;
class Transform;
namespace ui {
class Button;
}
} // namespace engine

namespace game {

class ItemRoulette;

class RoulleteController : public engine::Component {
public:
    static constexpr int64_t TimeToEnableNextRoulette = 6 * 3600; // seconds
    // The rewarded placement the claim-double advert asks for.
    static constexpr const char* RewardedPlacement = "RewRoulette";

    // --- designer values ---
    std::vector<RoulettePrize> ItemsAvaliable; // fillers, at least two
    std::vector<RoulettePrize> ItemsToWin;     // the prize sequence
    engine::Transform* itemsContainer = nullptr;
    int MaxItemsToCompleteRoulette = 30;
    float TimeInSeconds = 3;
    float endPosition = -9385.7f;
    float itemSpacing = 347.6f;
    std::vector<engine::Vector2> speedCurve;
    // Makes one item on the strip (the scene's art); items are placed by the controller.
    using ItemFactory = engine::Delegate<ItemRoulette*(engine::Transform*, const RoulettePrize&)>;
    ItemFactory makeItem;

    // --- state ---
    int _lastRoulleteItem = 0;
    ItemRoulette* _awardedItem = nullptr;
    std::vector<ItemRoulette*> lstItemsCreated;
    float _from = 0, _to = 0;

    engine::Animator* animatorRoullete = nullptr;
    engine::ui::Button* btnClaim = nullptr;
    engine::ui::Button* btnClaimX2 = nullptr;
    engine::AudioSource* Audio = nullptr;
    engine::ClipRef sndRoulette, sndWin, sndCoins;
    int countSounds = 0;

    // Zero when a claim is more than six hours old (or there is none), else the rest of the
    // wait. A stored date that cannot be read counts as none (logged); one in the future counts
    // as now, so a clock set back never makes the wait longer than six hours.
    static int64_t TimeLeftForNext();
    static bool IsAvaliable();

    void Awake() override;
    // Builds the strip and spins a second later.
    void Start() override;
    void FireRoulette();
    void PlaySoundRoulette();
    void AnimateOnRouletteEnd();
    void btnClaim_clicked();
    void btnClaimVideo_clicked();
    void GoToMainMenu();
    engine::Routine Move(float pos1, float pos2, float time);

    // The curve at t (linear between keys; the identity without keys).
    float SpeedCurve(float t) const;
    // The strip's horizontal position.
    float StripPosition() const;
    void SetStripPosition(float x);
    bool spinning() const { return spinning_; }
    bool spun() const { return spun_; }

private:
    void Claim(int multiplyBy);
    void Play(const engine::ClipRef& clip);
    ItemRoulette* Create(const RoulettePrize& prize, int slot);
    bool spinning_ = false;
    bool spun_ = false;
    bool claimed_ = false;
};

} // namespace game
