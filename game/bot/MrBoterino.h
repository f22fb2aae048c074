#pragma once
// The auto-play bot: a development helper that plays a run in place of a person. No code
// creates or refers to it; a scene that carries it (the game scene with --autoplay) is played
// by it. Each frame it takes the living zombie nearest to it by x (from the spawner's zombies),
// walks towards it until it is within the range of the weapon in hand, turns to face it and
// shoots, backing off when one gets too close and the street behind is open. It runs for a
// health case when hurt and for weapon and character cases when no zombie stands in the way,
// and for diamonds and brains when no zombie is near; it takes the cases the pick-up button
// offers. It presses the player's own controls (MoveLeft, MoveRight, Fire, PickItem) and lets
// go of all of them while the run is paused, frozen or over.
// Main thread only.
#include "engine/Object.h"
#include "game/shared/EventArgs.h"

#include <cstdint>
#include <vector>

namespace game {

class EnemyAI;
class EnemySpawn;
class PlayerBehaviour;

class MrBoterino : public engine::Component {
public:
    // --- designer values ---
    // The player it drives and the spawner whose zombies it hunts (found when not set).
    PlayerBehaviour* player = nullptr;
    EnemySpawn* spawner = nullptr;
    // It shoots once the target is within this share of the weapon's range.
    float rangeShare = 0.8f;
    // It backs away from a zombie nearer than this share of the weapon's range, kept within
    // minKeepAway..keepAway, while the street behind is open.
    float keepAwayShare = 0.35f;
    float minKeepAway = 0.8f;
    float keepAway = 3.0f;
    // Where the street ends for it: it does not back away past these x.
    float leftLimit = -7.6f, rightLimit = 7.6f;
    // Without a target it goes back to here.
    float homeX = 0;
    // Errands wait while a zombie is nearer than this, or half of it from the way there.
    float dangerDistance = 3.0f;
    // A case it runs for must have no zombie this far beyond it.
    float errandMargin = 0.6f;
    // A health case is worth fetching below this share of the maximum health.
    float hurtShare = 0.6f;

    // --- state ---
    EnemyAI* target = nullptr;
    // The case it walks to, or nullptr.
    engine::GameObject* errand = nullptr;
    int shotsPressed = 0;
    int pickups = 0;
    // Continue offers it took (at most one per run, and only with a rewarded video to watch).
    int continuesAccepted = 0;
    // Air strikes called and special attacks started when the HUD offered them.
    int airStrikesCalled = 0;
    int specialsUsed = 0;

    void Start() override;
    // Gathers the zombies, picks the target and presses the controls for this frame.
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    enum class Move { None, Left, Right };
    void SetMove(Move m);
    void SetFire(bool down);
    void ReleaseAll();
    // Calls an offered air strike and starts the special attack (or buys one) with a zombie out.
    void UseAttacks();
    EnemyAI* Nearest(float x) const;
    engine::GameObject* PickErrand(float x);
    // No living zombie on the way from `from` to `to` (with aroundStart: none near `from` and
    // a margin at both ends).
    bool PathIsClear(float from, float to, bool aroundStart = true) const;
    // No living zombie within dangerDistance on the side away from the target.
    bool RearIsClear(float x, bool targetLeft) const;
    void OnPickupButton(Sender sender, const PickupButtonChangeEventArgs& e);

    // Frames spent backing away from the current crowd; capped so that it turns and fights.
    static constexpr int kMaxBackOff = 40;
    int backingOff_ = 0;
    Move move_ = Move::None;
    bool fireDown_ = false;
    bool pickupInReach_ = false;
    engine::HandlerId pickupId_ = 0;
    // The player's object while it lives (the bot may outlive it at the end of the scene).
    bool PlayerAlive() const;
    uint64_t playerId_ = 0;
    // The scene's cases (see FindCases) and the object count they were found at.
    void FindCases();
    std::vector<engine::GameObject*> cases_;
    size_t objectCount_ = 0;
    static constexpr int kErrandFrames = 6;
    int errandClock_ = kErrandFrames;
};

} // namespace game
