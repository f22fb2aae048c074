/*
 * Drives the real player in the fixture's street and checks how it answers input, damage, death,
 * pickups and the passing of time. Each case builds its own Range, acts through the player's
 * public calls, steps frames for whatever takes time, and then reads the player, its animation
 * tracks and the recording doubles. Where character stats or adverts matter, a Registered is
 * declared before the Range, so the doubles are in the global registries before the street is
 * built and are cleared only after it is gone.
 */
#include "game/player/EyeBlink.h"
#include "game/player/PlayerAnimations.h"
#include "tests/game/player/PlayerFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace playertest;

namespace {

// Restores the registries the tests change.
struct Registered {
    // The registries are given the addresses of these members, so this object must outlive the
    // code that uses them. Two alive at once would disturb each other, because either destructor
    // sets both registries to null.
    Characters characters;
    Ads ads;
    Registered() {
        ICharacterController::SetInstance(&characters);
        IAdsImplementation::SetInstance(&ads);
    }
    ~Registered() {
        ICharacterController::SetInstance(nullptr);
        IAdsImplementation::SetInstance(nullptr);
    }
};

} // namespace

// ------------------------------------------------------------------ walking and facing

TEST(PlayerWalk, WalksAtItsSpeedAndFacesTheWayItWalks) {
    Range r;
    EXPECT_EQ(r.player->GetEquippedWeapon()->WeaponType(), WeaponTypes::Water)
        << "the default weapon on the first frame";
    const float speed = r.player->Speed;
    const float x0 = r.x();
    r.player->MoveRight(nullptr, ButtonEventArgs(true));
    r.Seconds(1.0);
    // Speed is in units per second, so one second of walking should cover that distance, give or
    // take 5 percent.
    EXPECT_NEAR(r.x() - x0, speed * 1.0f, speed * 0.05f);
    EXPECT_FALSE(r.player->lookingLeft);
    EXPECT_FALSE(r.player->skeletonAnimation->skeleton().flipX);
    EXPECT_EQ(r.Playing(PlayerTracks::Run), PlayerAnimations::Run);

    r.player->MoveRight(nullptr, ButtonEventArgs(false));
    // Gives the release a few frames to act before the resting position is taken; from there on
    // the position must not change at all.
    r.Seconds(0.1);
    const float stopped = r.x();
    r.Seconds(0.5);
    EXPECT_FLOAT_EQ(r.x(), stopped) << "a release stops at once";
    EXPECT_EQ(r.Playing(PlayerTracks::Base), PlayerAnimations::Idle);

    r.player->MoveLeft(nullptr, ButtonEventArgs(true));
    r.Seconds(0.5);
    EXPECT_LT(r.x(), stopped);
    EXPECT_TRUE(r.player->lookingLeft);
    EXPECT_TRUE(r.player->skeletonAnimation->skeleton().flipX);
    EXPECT_FLOAT_EQ(r.player->body->velocity().y, 0) << "the character never falls or jumps";
}

TEST(PlayerWalk, AWallStopsTheMoveAndPressingAwayMovesOff) {
    // Starts 1.8 units short of the right wall's inner face at 8.3, close enough to reach it
    // within the two seconds.
    Range r("PlayerRange", 6.5f);
    r.player->MoveRight(nullptr, ButtonEventArgs(true));
    r.Seconds(2.0);
    EXPECT_FALSE(r.player->horizontalMovement) << "the wall ends the move";
    const float atWall = r.x();
    // This is the wall's inner face, 8.5 - 0.2 = 8.3, which the player's position must stay left
    // of.
    EXPECT_LT(atWall, 8.5f - 0.2f);
    // The right button is still held, as no release was sent, so this also shows that the player
    // neither creeps into the wall nor bounces off it.
    r.Seconds(0.5);
    EXPECT_NEAR(r.x(), atWall, 0.01f);

    // Left is pressed without releasing right first, so the new direction has to win over the held
    // one and start the move again.
    r.player->MoveLeft(nullptr, ButtonEventArgs(true));
    r.Seconds(0.5);
    EXPECT_LT(r.x(), atWall - 1.0f);
    EXPECT_TRUE(r.player->horizontalMovement);
}

TEST(PlayerWalk, SpeedStatScalesTheSpeedOncePerCall) {
    Registered reg;
    reg.characters.stats.speed = 5;
    Range r;
    // Read after the street has started, so the ratio measures this one SetSpeed call: 5 points
    // give 1.5 times the speed, or a tenth more for each point.
    const float base = r.player->Speed;
    r.player->SetSpeed();
    EXPECT_FLOAT_EQ(r.player->Speed, base * 1.5f);
}

// ------------------------------------------------------------------ damage and healing

TEST(PlayerHealth, ResistanceTakesTenthsOfTheDamage) {
    Registered reg;
    // Hides the fixture's pickup Case inside this test.
    struct Case {
        int resistance;
        float damage, expected;
        bool undamaged;
    };
    // The expected loss is damage * (10 - resistance) / 10: 10 damage costs 7 at resistance 3 and
    // nothing at 10, where the player must also report itself undamaged.
    const Case cases[] = {{0, 10, 10, false}, {3, 10, 7, false}, {10, 10, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resistance);
        // The stats are set before the Range exists, so it does not matter whether the player
        // reads them at its start or at the hit.
        reg.characters.stats.resistance = c.resistance;
        Range r;
        // Starts at a value no case expects, so a missing event fails the check even where the
        // expected change is 0.
        float reported = -1;
        r.player->AddOnDamageTaken(
            [&](Sender, const HealthEventArgs& e) { reported = e.healthChange; });
        const float before = r.player->health;
        r.player->TakeDamage({0, 0}, c.damage, WeaponTypes::ZombieAttack);
        EXPECT_FLOAT_EQ(before - r.player->health, c.expected);
        EXPECT_FLOAT_EQ(reported, c.expected);
        EXPECT_EQ(r.player->isUndamaged(), c.undamaged);
        // The cause is recorded even when resistance absorbs the whole hit.
        EXPECT_EQ(r.player->LastDamageCausedBy, WeaponTypes::ZombieAttack);
    }
}

TEST(PlayerHealth, HurtAnimationAndTheMonsterFormsThatTakeNoDamage) {
    Range r;
    r.player->TakeDamage({0, 0}, 5, WeaponTypes::ZombieAttack);
    EXPECT_EQ(r.Playing(PlayerTracks::Hurt), PlayerAnimations::Hurt);
    // Sets the flag directly instead of playing a transformation. The form itself comes from the
    // skin in the store, which is read at each hit: changing it between hits is enough to change
    // the outcome.
    r.player->transformed = true;
    for (CharacterType c : {CharacterType::Werewolve, CharacterType::Skeleton}) {
        r.store->skinV = static_cast<int>(c);
        const float before = r.player->health;
        r.player->TakeDamage({0, 0}, 30, WeaponTypes::ZombieAttack);
        EXPECT_FLOAT_EQ(r.player->health, before);
    }
    // Transformed as well, but this form has no immunity and takes the full 30, so the flag alone
    // does not protect.
    r.store->skinV = static_cast<int>(CharacterType::Vampire);
    const float before = r.player->health;
    r.player->TakeDamage({0, 0}, 30, WeaponTypes::ZombieAttack);
    EXPECT_FLOAT_EQ(r.player->health, before - 30);
}

TEST(PlayerHealth, HealsAPercentageOfTheStartingHealthUpToTheCap) {
    Range r;
    // Healing 20 percent takes 50 to 70, so the starting health here is 100 and percentages equal
    // points. Healing 50 more would reach 120; the player stops at the cap and the event reports
    // the 20 that did not fit.
    r.player->health = 50;
    float change = -1, now = -1;
    r.player->AddOnHealed([&](Sender, const HealthEventArgs& e) {
        change = e.healthChange;
        now = e.health;
    });
    r.player->Heal(20);
    EXPECT_FLOAT_EQ(r.player->health, 70);
    EXPECT_FLOAT_EQ(change, 20);
    r.player->Heal(50);
    EXPECT_FLOAT_EQ(r.player->health, r.player->MaxHealth);
    // The health in the event was 70 after the first heal, so this also proves that the second
    // heal raised one.
    EXPECT_FLOAT_EQ(now, r.player->MaxHealth);
    EXPECT_FLOAT_EQ(change, 20) << "the part above the cap is reported";
}

TEST(PlayerHealth, RecoveringFromNearDeathIsCheckedOncePerCrossingHeal) {
    Range r;
    // Relative to this threshold the heals go from -10 to -5, then to +15, and then start from
    // above it. Only the second one crosses, so only that one is checked.
    const float nd = r.player->NearDeathValue;
    r.player->health = nd - 10;
    r.player->Heal(5); // stays at or below
    EXPECT_EQ(r.achievements->Count(AchievementCodes::NEARDEATH_RECOVERY_ACHIEVEMENT), 0);
    r.player->Heal(20); // crosses
    EXPECT_EQ(r.achievements->Count(AchievementCodes::NEARDEATH_RECOVERY_ACHIEVEMENT), 1);
    r.player->Heal(20); // already above
    EXPECT_EQ(r.achievements->Count(AchievementCodes::NEARDEATH_RECOVERY_ACHIEVEMENT), 1);
}

// ------------------------------------------------------------------ death and the continue

TEST(PlayerDeath, FirstDeathFreezesAndOffersTheContinueOnce) {
    Registered reg;
    Range r;
    // One hit far above the player's health. The offer is checked without stepping a frame, so it
    // has to open within this call.
    r.player->TakeDamage({0, 0}, 1000, WeaponTypes::ZombieAttack);
    EXPECT_EQ(r.popup->shown, 1);
    EXPECT_FLOAT_EQ(r.e.time().timeScale, 0) << "the game freezes on the offer";
    EXPECT_TRUE(r.player->showingContinue);
    // Tries both ways into a death while the offer is open: through damage and by calling OnDeath
    // directly.
    r.player->TakeDamage({0, 0}, 1000, WeaponTypes::ZombieAttack);
    r.player->OnDeath();
    EXPECT_EQ(r.popup->shown, 1) << "a second death during the offer is ignored";

    // Accepted and rewarded: full health, 3 s immune, the game runs again.
    r.popup->bought();
    EXPECT_EQ(reg.ads.shown, 1);
    EXPECT_FLOAT_EQ(r.e.time().timeScale, 1);
    EXPECT_FLOAT_EQ(r.player->health, r.player->MaxHealth);
    EXPECT_FALSE(r.player->dead);
    r.player->TakeDamage({0, 0}, 10, WeaponTypes::ZombieAttack);
    EXPECT_FLOAT_EQ(r.player->health, r.player->MaxHealth) << "untouchable after the revive";
    // Just past the 3 s of immunity, so the next hit counts again.
    r.Seconds(3.1);
    r.player->TakeDamage({0, 0}, 10, WeaponTypes::ZombieAttack);
    EXPECT_FLOAT_EQ(r.player->health, r.player->MaxHealth - 10);

    // The second death of the run ends it without an offer.
    r.player->TakeDamage({0, 0}, 1000, WeaponTypes::ZombieAttack);
    EXPECT_EQ(r.popup->shown, 1);
    EXPECT_TRUE(r.player->dead);
}

TEST(PlayerDeath, DecliningPlaysTheDeathInSlowMotionWithoutTouchingTheTimeScale) {
    Registered reg;
    Range r;
    int gameOvers = 0;
    r.gc->OnPlayerDeath.Add([&](Sender, const EventArgs&) { ++gameOvers; });
    r.player->TakeDamage({0, 0}, 1000, WeaponTypes::ZombieAttack);
    // No frame is stepped between this call and the checks, so the death, the slow motion and the
    // game-over event must all happen inside it.
    r.popup->closed();
    EXPECT_TRUE(r.player->dead);
    EXPECT_TRUE(r.player->IsDead());
    EXPECT_FLOAT_EQ(r.e.time().timeScale, 1) << "never the engine's time scale";
    // The slow motion sits on the player's own skeleton and sound pitch, both taken from the run
    // controller's OnDeathSlowmoScale, while the engine goes from the frozen 0 back to 1.
    EXPECT_FLOAT_EQ(r.state().timeScale, r.gc->OnDeathSlowmoScale);
    EXPECT_FLOAT_EQ(r.player->SoundPitch(), r.gc->OnDeathSlowmoScale);
    EXPECT_EQ(r.Playing(PlayerTracks::Base), PlayerAnimations::Death);
    EXPECT_EQ(gameOvers, 1) << "the run controller's game over";
    // Dead: no movement, healing or damage.
    r.player->MoveRight(nullptr, ButtonEventArgs(true));
    r.player->Heal(50);
    const float x = r.x();
    // The move was pressed and never released, so half a second is enough to show whether a dead
    // player still walks.
    r.Seconds(0.5);
    EXPECT_FLOAT_EQ(r.x(), x);
    // Healing 50 would have to show here if it still worked after death.
    EXPECT_LE(r.player->health, 0);
}

TEST(PlayerDeath, CancelledAdvertAndForcedDeathEndTheRun) {
    {
        // Leaves with its block and sets the advert registry back to null, which the last block
        // relies on to have no service.
        Registered reg;
        reg.ads.reward = false;
        Range r;
        r.player->TakeDamage({0, 0}, 1000, WeaponTypes::ZombieAttack);
        r.popup->bought();
        EXPECT_TRUE(r.player->dead);
        EXPECT_FLOAT_EQ(r.e.time().timeScale, 1);
    }
    {
        Range r;
        // A forced death makes no offer, even though this is the first death of the run.
        r.player->SetForceDeath(true);
        r.player->TakeDamage({0, 0}, 1000, WeaponTypes::GameGod);
        EXPECT_EQ(r.popup->shown, 0);
        EXPECT_TRUE(r.player->dead);
    }
    {
        // Accepted with no advertising service while frozen: taken as declined.
        Range r;
        r.player->TakeDamage({0, 0}, 1000, WeaponTypes::ZombieAttack);
        r.popup->bought();
        EXPECT_TRUE(r.player->dead);
        EXPECT_FLOAT_EQ(r.e.time().timeScale, 1);
    }
}

// ------------------------------------------------------------------ pickups by touch

TEST(PlayerPickups, HealthBrainAndDiamondCasesAreTakenByTouch) {
    Range r;
    // Placed on the player itself, so contact starts without any walking.
    Case* health = r.AddCase(Tags::HealthPickup, r.x());
    r.Seconds(0.2);
    EXPECT_EQ(health->freed, 0) << "not taken at full health";
    // The contact is already there, so no new touch begins; the player has to look again while it
    // lasts. 90 plus the case's 20 would pass the maximum, hence the cap below.
    r.player->health = 90;
    r.Seconds(0.1);
    EXPECT_EQ(health->freed, 1) << "taken while the contact lasts once health drops";
    EXPECT_FLOAT_EQ(r.player->health, r.player->MaxHealth);

    const int brains = r.gc->BrainsPickedUp();
    Case* brain = r.AddCase(Tags::Brain, r.x());
    brain->type = PickupTypes::Brain;
    Case* diamond = r.AddCase(Tags::DiamondPickUp, r.x());
    diamond->type = PickupTypes::Diamond;
    r.Seconds(0.1);
    EXPECT_EQ(brain->freed, 1);
    EXPECT_EQ(diamond->freed, 1);
    EXPECT_EQ(r.gc->BrainsPickedUp(), brains + 1);
    // The case holds 5 diamonds by default and the store started at 0.
    EXPECT_EQ(r.store->diamondsV, 5);
}

TEST(PlayerPickups, WeaponCaseNeedsThePickButtonAndRefillsTheWeapon) {
    Range r;
    // Starts true so that the first check passes only if an event with false has really arrived.
    bool button = true;
    int falses = 0;
    r.player->OnPickupButtonStateChange().Add([&](Sender, const PickupButtonChangeEventArgs& e) {
        button = e.activated;
        falses += !e.activated;
    });
    r.Seconds(0.1);
    EXPECT_FALSE(button);
    EXPECT_GE(falses, 5) << "nothing within reach: raised every frame";

    Weapon* uzi = r.wc->GetWeapon(WeaponTypes::Uzi);
    Case* box = r.AddCase(Tags::WeaponPickup, r.x() + 0.3f);
    box->type = PickupTypes::Weapon;
    box->weapon = uzi;
    r.Seconds(0.1);
    EXPECT_TRUE(button);
    EXPECT_EQ(box->freed, 0) << "touch alone does not take a weapon case";
    // Takes the case within the call: it is freed and its weapon equipped before another frame
    // runs.
    r.player->PickItem(nullptr, ButtonEventArgs(true));
    EXPECT_EQ(box->freed, 1);
    EXPECT_EQ(r.player->GetEquippedWeapon(), uzi);
    EXPECT_FLOAT_EQ(uzi->ammo, uzi->WeaponStats()->ammo);
    EXPECT_EQ(r.gc->boxPickups, 1);
    EXPECT_EQ(r.Playing(PlayerTracks::Pickup), PlayerAnimations::Pickup);
    r.Seconds(0.1);
    EXPECT_FALSE(button) << "the case is gone: the button hides";
}

// ------------------------------------------------------------------ eyes

TEST(PlayerEyes, MonsterEyesBlinkThroughTheirThreeFrames) {
    Range r;
    EyeBlink* blink = r.player->eyeBlink;
    ASSERT_NE(blink, nullptr);
    engine::Skeleton& s = r.player->skeletonAnimation->skeleton();
    const int eye = s.FindSlotIndex(PlayerAnimations::LeftEye);
    auto shown = [&]() -> std::string {
        const engine::Attachment* a = s.slots[static_cast<size_t>(eye)].attachment;
        // A slot without an attachment reads as an empty string instead of dereferencing null.
        return a ? a->name : "";
    };
    bool half = false, closed = false;
    // Looks after each of 300 single frames, because a frame of the blink may pass too quickly for
    // coarser steps. The flags keep what was seen once.
    for (int i = 0; i < 60 * 5; ++i) {
        r.h.Frame();
        half |= shown() == blink->LeftAttachment[1];
        closed |= shown() == blink->LeftAttachment[2];
    }
    EXPECT_TRUE(half);
    EXPECT_TRUE(closed);
    // Must restore the first image at once, since no frame runs before the check.
    blink->Reset();
    EXPECT_EQ(shown(), blink->LeftAttachment[0]);
}
