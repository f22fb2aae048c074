// The air strike and the special attacks in the real game scene: offers, launches, timers,
// the melee forms and everything undone at the end.
#include "engine/Files.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/attacks/AttacksData.h"
#include "game/attacks/BatManager.h"
#include "game/attacks/MobAi.h"
#include "game/attacks/RainScript.h"
#include "game/attacks/SandStorm.h"
#include "game/attacks/SpaceShip.h"
#include "game/characters/SkinManager.h"
#include "game/hud/UIButtonEvents.h"
#include "game/hud/UIController.h"
#include "game/weapons/Weapon.h"
#include "tests/game/attacks/AttackRig.h"

#include <gtest/gtest.h>

namespace {

using attacktest::AttackRig;
using game::CharacterType;
using game::EnemyTypes;

// A null object counts as hidden. Because activeInHierarchy is asked, a button that is itself on
// but sits under a switched-off parent counts as hidden too.
bool Shown(engine::GameObject* go) {
    return go && go->activeInHierarchy();
}

// Loads the shipped file first, then breaks one spot of its text at a time. An error has to name
// both the file and the offending key, so that whoever edits the data can find the mistake.
TEST(AttacksData, ShippedFileLoadsAndBadOnesNameTheKey) {
    const std::string path = std::string(GM_SOURCE_ASSETS) + "/data/attacks.json";
    const game::AttacksSettings s = game::AttacksSettings::Load(path);
    EXPECT_EQ(s.AirstrikeLevel.size(), s.AirstrikeRange.size());
    std::string text;
    ASSERT_TRUE(engine::Files::ReadAll(path, text, nullptr, 1 << 20));
    // Each row swaps one piece of the shipped text for a bad one: thresholds that don't rise, a
    // list of the wrong length, an unknown key, a negative value. The third string is the key the
    // error must mention.
    struct Case {
        std::string from, to, key;
    } cases[] = {
        {"[30, 60, 100]", "[30, 20, 100]", "AirstrikeLevel"},
        {"[8, 12, 18]", "[8, 12]", "AirstrikeRange"},
        {"\"RainDuration\": 6", "\"RainDuration\": 6, \"Rainbow\": 1", "Rainbow"},
        {"[180, 220, 160, 200]", "[180]", "rotationSpeed"},
        {"\"HP\": 400", "\"HP\": -4", "HP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::string bad = text;
        const size_t at = bad.find(c.from);
        // The search strings copy the shipped values, so retuning attacks.json means updating
        // these rows. Without this check a missing string would break the replace below.
        ASSERT_NE(at, std::string::npos);
        bad.replace(at, c.from.size(), c.to);
        try {
            game::AttacksSettings::Parse(bad, "attacks.json");
            // Reached only if Parse did not throw. ADD_FAILURE records it and lets the remaining
            // cases run.
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("attacks.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
        }
    }
}

// The wire: kills in the real scene grow the run controller's combo, which offers the strike.
TEST(AirStrike, ThirtyKillComboInTheGameSceneOffersTheStrikeAndTheButtonRains) {
    // The Normal character has no special attack, so the strike is the only attack in play.
    AttackRig rig(CharacterType::Normal);
    game::GameController* gc = rig.gc();
    game::SuperAttacksController* sac = rig.sac();
    ASSERT_NE(sac, nullptr);
    ASSERT_EQ(gc->superAttacksController, sac);
    ASSERT_FALSE(Shown(sac->AirstrikeButton));
    // One kill short of the first threshold, 29 with the shipped 30. The single kill after the
    // check is then what brings the button.
    for (int i = 0; i < sac->AirstrikeLevel[0] - 1; ++i)
        gc->OnZombieDeath(EnemyTypes::Basic, game::WeaponTypes::Pistol);
    EXPECT_FALSE(Shown(sac->AirstrikeButton));
    gc->OnZombieDeath(EnemyTypes::Basic, game::WeaponTypes::Pistol);
    EXPECT_TRUE(Shown(sac->AirstrikeButton));
    EXPECT_EQ(sac->airstrikeCurrentLevel, 0);

    // Pressed through the HUD's own event.
    auto* buttons = rig.h->FindObjectOfType<game::UIButtonEvents>();
    ASSERT_NE(buttons, nullptr);
    buttons->AirStrikeButtonPressed();
    EXPECT_FALSE(Shown(sac->AirstrikeButton));
    ASSERT_NE(sac->rain, nullptr);
    EXPECT_TRUE(sac->rain->IsActive());
    EXPECT_TRUE(sac->raining());
    EXPECT_EQ(sac->rain->range, sac->AirstrikeRange[0]);
    // Launching spends the combo, so the next offer has to be earned from zero.
    EXPECT_EQ(gc->CurrenctComboAirStrike(), 0);
    EXPECT_TRUE(Shown(sac->FlashPanel));
    // The combo does not count towards a strike while it rains.
    gc->OnZombieDeath(EnemyTypes::Basic, game::WeaponTypes::Pistol);
    EXPECT_EQ(gc->CurrenctComboAirStrike(), 0);
    // The rain ends, its object goes a second later and the clean-up clears raining.
    rig.h.Seconds(sac->RainDuration + 2.5);
    // With the shipped RainDuration of 6 this is 8.5 s after the launch, enough for the rain, the
    // second its object lingers and the clean-up.
    EXPECT_FALSE(sac->rain->gameObject()->activeSelf());
    EXPECT_FALSE(sac->raining());
    EXPECT_FALSE(Shown(sac->FlashPanel));
}

// Feeds combo values straight into CheckAirstrike to walk through the states of the offer: locked,
// waiting, launched, upgraded and reset.
TEST(AirStrike, LevelsUnlockUpgradeAndResetAsTheComboGoes) {
    AttackRig rig(CharacterType::Normal);
    game::SuperAttacksController* sac = rig.sac();
    // Small tables of its own keep the test independent of the shipped balance. The three lists
    // run in parallel: index 1 means threshold 20, range 6 and damage 2.
    sac->AirstrikeLevel = {10, 20, 30};
    sac->AirstrikeRange = {5, 6, 7};
    sac->AirstrikeDamage = {1, 2, 3};
    sac->CheckAirstrike(9);
    EXPECT_EQ(sac->airstrikeCurrentLevel, -1);
    // 25 has passed 10 and 20 but not 30, so the highest threshold reached is index 1. Level 0 is
    // skipped, as the combo jumps there from 9.
    sac->CheckAirstrike(25);
    EXPECT_EQ(sac->airstrikeCurrentLevel, 1);
    EXPECT_EQ(sac->airstrikeRange, 6);
    // A reset while one waits leaves it.
    sac->onComboReset(nullptr, game::EventArgs::Empty());
    EXPECT_TRUE(Shown(sac->AirstrikeButton));
    EXPECT_EQ(sac->airstrikeCurrentLevel, 1);
    // Invoked as the button event's handler would be, with no sender and a pressed argument.
    sac->AirStrike(nullptr, game::ButtonEventArgs(true));
    EXPECT_EQ(sac->rain->damage, 2);
    sac->CheckAirstrike(26);
    EXPECT_FALSE(Shown(sac->AirstrikeButton)) << "only a higher threshold unlocks again";
    // 30 is exactly the third threshold, so reaching it is enough. The level moves from 1 to 2 and
    // the button returns.
    sac->CheckAirstrike(30);
    EXPECT_EQ(sac->airstrikeCurrentLevel, 2);
    // A second strike while the rain falls renews it with the new values.
    sac->AirStrike(nullptr, game::ButtonEventArgs(true));
    EXPECT_EQ(sac->rain->damage, 3);
    EXPECT_EQ(sac->rain->range, 7);
    EXPECT_EQ(sac->airstrikesLaunched, 2);
    sac->onComboReset(nullptr, game::EventArgs::Empty());
    // With no strike waiting this time, the same reset does go through: the level returns to -1.
    EXPECT_EQ(sac->airstrikeCurrentLevel, -1);
    EXPECT_FALSE(Shown(sac->AirstrikeButton));
}

// The offer and the rain are separate paths. In story mode kills never unlock a strike, while
// AirStrikeToContinue starts one without any offer.
TEST(AirStrike, StoryCombosOfferNothingButTheContinueRainsTheStrongest) {
    AttackRig rig(CharacterType::Normal, "story");
    game::SuperAttacksController* sac = rig.sac();
    // 120 kills lie beyond the shipped top threshold of 100, so an endless run would have been
    // offered the highest level by now.
    for (int i = 0; i < 120; ++i)
        rig.gc()->OnZombieDeath(EnemyTypes::Basic, game::WeaponTypes::Pistol);
    EXPECT_FALSE(Shown(sac->AirstrikeButton));
    EXPECT_EQ(sac->airstrikeCurrentLevel, -1);
    sac->AirStrikeToContinue();
    EXPECT_TRUE(sac->rain->IsActive());
    // The level is still -1 here, so range and damage have to come from the last entries of the
    // tables and not from the current level.
    EXPECT_EQ(sac->rain->range, sac->AirstrikeRange.back());
    EXPECT_EQ(sac->rain->damage, sac->AirstrikeDamage.back());
}

// Measures the rain by the health of two frozen zombies, one under it and one beyond its edge, on
// an otherwise empty street.
TEST(AcidRain, HitsZombiesInsideOncePerTickAndNoneOutside) {
    AttackRig rig(CharacterType::Normal);
    rig.ClearStreet();
    game::SuperAttacksController* sac = rig.sac();
    const float x = rig.PlayerX();
    game::EnemyAI* inside = rig.Place(EnemyTypes::Basic, x + 1.5f);
    // The range is the full width, centred on the player, so half of it is the edge. With the
    // shipped 8 this zombie stands at 8 / 2 + 2 = 6 units, two outside.
    game::EnemyAI* outside = rig.Place(EnemyTypes::Basic, x + sac->AirstrikeRange[0] / 2 + 2);
    ASSERT_TRUE(inside && outside);
    // Sets the offer by hand instead of earning it with kills, which also lets the test choose a
    // damage of 10 that is easy to count.
    sac->airstrikeButtonEnabled = true;
    sac->airstrikeRange = sac->AirstrikeRange[0];
    sac->airstrikeDamage = 10;
    sac->AirStrike(nullptr, game::ButtonEventArgs(true));
    const float freq = sac->rain->AttackFrequency;
    // Three and a half periods put the check half a period away from both the third and the fourth
    // tick, so small timing differences can't change the count of three.
    rig.h.Seconds(freq * 3.5);
    EXPECT_FLOAT_EQ(inside->Health(), 1000 - 30) << "three ticks, one hit each";
    EXPECT_FLOAT_EQ(outside->Health(), 1000);
    // Every emitter rains while it is on.
    for (engine::ParticleSystem* p : sac->rain->rainEmitters)
        EXPECT_TRUE(p->isEmitting());
}

// Runs the same steps in both modes. The first use is free in each; only endless then offers
// another for an advert, and the delay starts again after that bought use.
TEST(SpecialAttack, OncePerRunWithTheAdvertRenewalInEndlessOnly) {
    for (const char* mode : {"endless", "story"}) {
        SCOPED_TRACE(mode);
        AttackRig rig(CharacterType::Frankenstein, mode);
        rig.ClearStreet();
        // Declared after the rig, so it is destroyed just before the rig's destructor, which
        // resets the instance pointer to null. The pointer is not an owner: the object lives on
        // the stack.
        attacktest::Ads ads;
        game::IAdsImplementation::SetInstance(&ads);
        game::SuperAttacksController* sac = rig.sac();
        const bool endless = std::string(mode) == "endless";
        ASSERT_TRUE(Shown(sac->SpecialAttackButton));
        sac->SpecialAttackButtonPressed();
        EXPECT_FALSE(Shown(sac->SpecialAttackButton));
        EXPECT_TRUE(sac->cloud->gameObject()->activeSelf());
        // One second short of the delay. With the 30 s attack and the 40 s delay the messages
        // below speak of, this is 39 s: the cloud is gone and the offer has not come yet. The next
        // 1.5 s cross the line.
        rig.h.Seconds(sac->buyDelay - 1);
        EXPECT_FALSE(Shown(sac->BtnBuySpecialAttack));
        EXPECT_FALSE(sac->cloud->gameObject()->activeSelf()) << "ended after its 30 s";
        rig.h.Seconds(1.5);
        EXPECT_EQ(Shown(sac->BtnBuySpecialAttack), endless);
        if (!endless)
            continue;
        // ShowRewarded answers within the call, with cancel while watch is false and with the
        // reward while it is true. The results can therefore be checked right after each click.
        ads.watch = false;
        sac->btnBuySpecialAttack_clicked();
        EXPECT_EQ(sac->specialAttacksUsed, 1) << "a cancelled advert grants nothing";
        ads.watch = true;
        sac->btnBuySpecialAttack_clicked();
        EXPECT_EQ(sac->specialAttacksUsed, 2);
        EXPECT_FALSE(Shown(sac->BtnBuySpecialAttack));
        EXPECT_TRUE(sac->cloud->gameObject()->activeSelf());
        rig.h.Seconds(sac->buyDelay + 0.5);
        EXPECT_TRUE(Shown(sac->BtnBuySpecialAttack)) << "again 40 s after the bought one";
    }
}

// Shows that the buy offer runs on its own delay and doesn't need a special attack to have been
// used first.
TEST(SpecialAttack, TheHumanHasNoneButTheBuyButtonStillComesInEndless) {
    AttackRig rig(CharacterType::Normal);
    rig.ClearStreet();
    game::SuperAttacksController* sac = rig.sac();
    EXPECT_FALSE(Shown(sac->SpecialAttackButton));
    // For a character without a special attack this has to be a no-op: runningAttack stays at -1
    // and no use is counted.
    sac->activateSpecialAttack();
    EXPECT_EQ(sac->runningAttack, -1);
    EXPECT_EQ(sac->specialAttacksUsed, 0);
    rig.h.Seconds(sac->buyDelay + 0.5);
    EXPECT_TRUE(Shown(sac->BtnBuySpecialAttack));
}

// Checks the changes made by the form twice, once while it lasts and once after its timer, so a
// value that is set but not restored shows up.
TEST(SpecialAttack, WerewolfFormIsUndoneAtItsEnd) {
    AttackRig rig(CharacterType::Werewolve);
    game::SuperAttacksController* sac = rig.sac();
    game::PlayerBehaviour* p = rig.player();
    // Read before the change, as the form doubles it and the end has to give back this very value.
    const float speed = p->Speed;
    engine::GameObject* moon = rig.h->Find("luna");
    ASSERT_NE(moon, nullptr);
    sac->SpecialAttackButtonPressed();
    EXPECT_TRUE(p->transformed);
    EXPECT_FLOAT_EQ(p->Speed, speed * 2);
    EXPECT_FLOAT_EQ(p->spineAnimationState->timeScale, 1.6f);
    EXPECT_EQ(moon->transform()->localScale().x, 4);
    EXPECT_TRUE(Shown(sac->OclusionPanel));
    EXPECT_FALSE(Shown(sac->FireButton));
    EXPECT_STREQ(p->skeletonAnimation->skeleton().skinName(), "Hombre lobo especial");
    // Immune while transformed.
    const float health = p->health;
    // A hit of 50 that must leave health untouched, as TakeDamage ignores it in this form.
    p->TakeDamage({0, 0}, 50, game::WeaponTypes::ZombieAttack);
    EXPECT_EQ(p->health, health);

    // The form ends by its own timer here; 0.2 s is a margin past the duration. Other tests end it
    // by calling disTransform.
    rig.h.Seconds(sac->WolveTransformationDuration + 0.2);
    EXPECT_FALSE(p->transformed);
    EXPECT_FLOAT_EQ(p->Speed, speed);
    EXPECT_FLOAT_EQ(p->spineAnimationState->timeScale, 1.0f);
    EXPECT_EQ(moon->transform()->localScale().x, 1);
    EXPECT_FALSE(Shown(sac->OclusionPanel));
    EXPECT_TRUE(Shown(sac->FireButton));
    EXPECT_STREQ(p->skeletonAnimation->skeleton().skinName(), "Hombre lobo");
    // Undoing the form has to leave a weapon in the player's hands. The assertion guards the
    // dereference in the next line.
    ASSERT_NE(p->GetEquippedWeapon(), nullptr);
    EXPECT_EQ(p->GetEquippedWeapon()->WeaponType(), game::WeaponTypes::Spray);
}

// Calls MeleeAttack directly on two frozen zombies, one on either side of the player, for the
// three characters that fight in close combat. They share the front-only rule but differ in hit
// rate, damage and tint.
TEST(Melee, EachFormHitsItsWayOnlyInFront) {
    struct Case {
        CharacterType c;
        game::WeaponTypes source;
    } cases[] = {
        {CharacterType::Werewolve, game::WeaponTypes::WerewolveTransformed},
        {CharacterType::Skeleton, game::WeaponTypes::SkeletonTransformed},
        {CharacterType::Vampire, game::WeaponTypes::VampireTransformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.c));
        AttackRig rig(c.c);
        rig.ClearStreet();
        game::SuperAttacksController* sac = rig.sac();
        game::PlayerBehaviour* p = rig.player();
        sac->SpecialAttackButtonPressed();
        // Fixes the facing, which decides what counts as in front: the right side, where front is
        // placed.
        p->lookingLeft = false;
        const float x = rig.PlayerX();
        game::EnemyAI* front = rig.Place(EnemyTypes::Basic, x + 0.5f, 5000);
        game::EnemyAI* behind = rig.Place(EnemyTypes::Basic, x - 0.5f, 5000);
        auto* frontBox = front->GetComponent<engine::Collider>();
        auto* behindBox = behind->GetComponent<engine::Collider>();
        // Tried before any hit has landed, so the missing damage can only come from the direction
        // and not from the wait between hits.
        sac->MeleeAttack(behindBox);
        EXPECT_EQ(behind->Health(), 5000) << "behind the player";
        // Two calls in the same instant tell the forms apart: the werewolf is held to one hit per
        // attackSpeed, while the other two land both.
        sac->MeleeAttack(frontBox);
        sac->MeleeAttack(frontBox);
        const float dealt = 5000 - front->Health();
        const engine::Color tint = front->Skeleton()->skeleton().color;
        switch (c.c) {
        case CharacterType::Werewolve:
            EXPECT_FLOAT_EQ(dealt, sac->transformedWereWolveDamage) << "once per 0.5 s";
            // Just past the wait, so the third call lands and the total becomes two hits although
            // three were tried.
            rig.h.Seconds(sac->attackSpeed + 0.05);
            sac->MeleeAttack(frontBox);
            EXPECT_FLOAT_EQ(5000 - front->Health(), 2 * sac->transformedWereWolveDamage);
            break;
        case CharacterType::Skeleton:
            // 2 * 666 = 1332, which leaves 3668 of the 5000. The large starting health keeps the
            // zombie alive through both blows.
            EXPECT_FLOAT_EQ(dealt, 2 * 666.0f);
            EXPECT_EQ(tint.g, 100);
            break;
        default:
            EXPECT_FLOAT_EQ(dealt, 2 * sac->transformedDraculaDamage);
            EXPECT_EQ(tint.r, 300);
            break;
        }
        EXPECT_EQ(front->LastDamageCausedBy, c.source);
    }
}

// Follows the scythe from the special attack to its end: it must be in the hand slot, survive a
// pick-up press, kill at exactly its damage and be gone with the form.
TEST(Melee, TheScytheKillsAt666AndTheRunsEndRestoresTheSkeleton) {
    AttackRig rig(CharacterType::Skeleton);
    rig.ClearStreet();
    game::SuperAttacksController* sac = rig.sac();
    game::PlayerBehaviour* p = rig.player();
    sac->SpecialAttackButtonPressed();
    // A reference, so the later checks on sk see the live skeleton after each change and not a
    // copy from this moment.
    const engine::Skeleton& sk = p->skeletonAnimation->skeleton();
    const int slot = sk.data().FindSlotIndex("socaloArmaDerecha");
    ASSERT_NE(sk.slots[static_cast<size_t>(slot)].attachment, nullptr);
    EXPECT_EQ(sk.slots[static_cast<size_t>(slot)].attachment->name, "Esqueleto/especial/guadaña");
    // A pick-up press mid-attack leaves the scythe in the hands.
    p->PickItem(nullptr, game::ButtonEventArgs(true));
    EXPECT_EQ(sk.slots[static_cast<size_t>(slot)].attachment->name, "Esqueleto/especial/guadaña");
    p->lookingLeft = true;
    // The player now faces left, so in front means a smaller x. Health equals the scythe's 666, so
    // one blow leaves exactly 0, and a zombie at 0 is dead.
    game::EnemyAI* z = rig.Place(EnemyTypes::Basic, rig.PlayerX() - 0.4f, 666);
    sac->MeleeAttack(z->GetComponent<engine::Collider>());
    EXPECT_TRUE(z->isDead());
    // The skeleton's form lasts 3000 s; its end still undoes it.
    sac->disTransform();
    EXPECT_FALSE(p->transformed);
    EXPECT_STREQ(sk.skinName(), "Esqueleto");
    EXPECT_TRUE(Shown(sac->FireButton));
}

} // namespace
