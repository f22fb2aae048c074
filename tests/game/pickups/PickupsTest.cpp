/*
 * Runs the pickup pools in a simulated street and checks how many cases are made, when and where
 * they drop, and that each goes back to its list once. A case dropped from the sky leaves its pool
 * list for currentDrops, lands, becomes collectable, and returns when taken or faded out, so the
 * tests read its state from list sizes and active flags. Time moves only when a test runs frames,
 * which is why measured times are allowed a few frames of slack. The data test needs no street: it
 * feeds altered settings text to the parser.
 */
#include "engine/Error.h"
#include "game/pickups/BrainCase.h"
#include "game/pickups/CharacterCase.h"
#include "game/pickups/DiamondCase.h"
#include "game/pickups/HealthCase.h"
#include "game/pickups/WeaponCase.h"
#include "tests/game/zombies/Street.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

using namespace street;

namespace {

// The common start for the streets here. A test adds its tuneStore or tunePickups hook to the
// result before building the Street, since the pools are filled while it starts.
Options WithPickups() {
    Options o;
    o.spawner = false;
    o.pickups = true;
    return o;
}

// The first case of a list that is out (active).
engine::GameObject* FirstShown(PoolOfPickups* pool, const char* templ) {
    // Looks through the pool's children in order. The name only has to begin with the template's
    // name, so cases with something added after it match too.
    for (int i = 0; i < pool->transform()->childCount(); ++i) {
        engine::GameObject* o = pool->transform()->GetChild(i)->gameObject();
        if (o->activeSelf() && o->name().rfind(templ, 0) == 0)
            return o;
    }
    return nullptr;
}

// Counts instead of just finding, so a case put back twice shows up as 2.
int Count(const std::vector<engine::GameObject*>& v, engine::GameObject* o) {
    return static_cast<int>(std::count(v.begin(), v.end(), o));
}

// ------------------------------------------------------------------ the pools

TEST(PickupPools, EveryCaseIsMadeWhenThePoolStarts) {
    // The lists of owned weapons and characters go in, the expected numbers of cases come out.
    // pistolCases is the part of weaponCases that holds the pistol.
    struct Case {
        std::vector<WeaponTypes> weapons;
        std::vector<CharacterType> characters;
        bool keepsUnlocks;
        int weaponCases, pistolCases, characterCases;
    };
    // Not every owned weapon adds a case of its own: pistol and spray give two cases that both
    // hold the pistol, and the four weapons of the third row give only two cases. Characters add
    // one case each to the normal one, so two of them make three. With nothing owned and unlocks
    // not kept, one pistol case and one normal case are still there.
    const Case cases[] = {
        {{WeaponTypes::Pistol}, {}, true, 1, 1, 1},
        {{WeaponTypes::Pistol, WeaponTypes::Spray}, {}, true, 2, 2, 1},
        {{WeaponTypes::Pistol, WeaponTypes::Water, WeaponTypes::SpecialWeapon, WeaponTypes::Rifle},
         {CharacterType::Mummy, CharacterType::Skeleton},
         true,
         2,
         1,
         3},
        {{}, {}, false, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weaponCases);
        Options o = WithPickups();
        o.tuneStore = [&](FakeStore& st) {
            st.keepsUnlocks = c.keepsUnlocks;
            // Clears what the store owns by default, so that only the weapons of this row count.
            st.weapons = {};
            for (WeaponTypes w : c.weapons)
                st.weapons[static_cast<size_t>(w)] = true;
            for (CharacterType ch : c.characters)
                st.characters[static_cast<size_t>(ch)] = true;
        };
        Street s(o);
        PoolOfPickups* p = s.pickups;
        // These three sizes are the same in every row: they do not depend on what the player owns.
        EXPECT_EQ(p->poolHelathCase.size(), 2u);
        EXPECT_EQ(p->poolBrainCase.size(), 100u);
        EXPECT_EQ(p->poolDiamondCase.size(), 1u);
        ASSERT_EQ(p->poolWeaponsCase.size(), static_cast<size_t>(c.weaponCases));
        int pistols = 0;
        for (engine::GameObject* w : p->poolWeaponsCase) {
            auto* wc = w->GetComponent<WeaponCase>();
            EXPECT_FALSE(w->activeSelf());
            ASSERT_NE(wc->WeaponInside(), nullptr);
            // Compares pointers, not types: a case must hold the player's own weapon object, not a
            // second one of the same kind.
            EXPECT_EQ(wc->WeaponInside(), s.weapons->GetWeapon(wc->weaponType))
                << "the very weapon the player equips";
            pistols += wc->weaponType == static_cast<int>(WeaponTypes::Pistol) ? 1 : 0;
        }
        EXPECT_EQ(pistols, c.pistolCases);
        // Stops the test here if the size is wrong, because the lines below index into the list.
        ASSERT_EQ(p->poolCharactersCase.size(), static_cast<size_t>(c.characterCases));
        EXPECT_EQ(p->poolCharactersCase[0]->name(), "NormalCase");
        if (c.characterCases == 3) {
            EXPECT_EQ(p->poolCharactersCase[2]->name(), "SkeletonCase");
        }
    }
}

TEST(PickupPools, BrainsRefillWhenTheyRunOutAndDiamondsDoNot) {
    Street s(WithPickups());
    PoolOfPickups* p = s.pickups;
    // No frame runs between the calls, so no brain can come back in the meantime. The first 100
    // empty the pool, the 101st adds 100 and takes one of them, which leaves 99.
    for (int i = 0; i < 101; ++i)
        p->SpawnBrain({0, 2, 0}, 0.2f, 3);
    EXPECT_EQ(p->poolBrainCase.size(), 99u) << "100 more were made for the 101st";
    // The pool has a single diamond case and does not grow, so the second call changes nothing and
    // the first drop keeps its place at x = 1.
    p->SpawnDiamond({1, 2, 0}, 0.5f, 7);
    p->SpawnDiamond({2, 2, 0}, 0.5f, 7);
    engine::GameObject* d = FirstShown(p, "DiamondCase");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetComponent<DiamondCase>()->Diamond(), 7);
    EXPECT_EQ(d->transform()->position().x, 1) << "the second drop found no free case";
    EXPECT_TRUE(p->poolDiamondCase.empty());
}

// ------------------------------------------------------------------ drops from the sky

TEST(PickupDrops, WeaponAndHealthCasesFallOnTheirTimers) {
    Street s(WithPickups());
    PoolOfPickups* p = s.pickups;
    const double t0 = s.Now();
    std::vector<double> weaponAt, healthAt;
    size_t weapons = p->poolWeaponsCase.size(), healths = p->poolHelathCase.size();
    // Steps one frame at a time and recognises a drop by its list being shorter than at the end of
    // the frame before.
    while (s.Now() - t0 < 60) {
        s.Frames(1);
        if (p->poolWeaponsCase.size() < weapons)
            weaponAt.push_back(s.Now() - t0);
        if (p->poolHelathCase.size() < healths)
            healthAt.push_back(s.Now() - t0);
        // The cases are taken back at once, so each tick finds one free.
        for (engine::GameObject* o : std::vector<engine::GameObject*>(p->currentDrops))
            o->GetComponent<Pickup>()->freePickup();
        // Read after the returns, so the next shrinking is a new drop. The loop above walks a copy
        // of currentDrops because freePickup removes the case from that very list.
        weapons = p->poolWeaponsCase.size();
        healths = p->poolHelathCase.size();
    }
    ASSERT_GE(weaponAt.size(), 3u);
    ASSERT_GE(healthAt.size(), 2u);
    // The first drops come at set times. The gaps after them may vary, from 10 to 15 seconds for
    // weapons and from 15 to 20 for health, with a frame or two of slack because drops are only
    // seen at frame ends.
    EXPECT_NEAR(weaponAt[0], 13.0, 3 * Dt);
    EXPECT_NEAR(healthAt[0], 19.0, 3 * Dt);
    for (size_t i = 1; i < weaponAt.size(); ++i) {
        EXPECT_GE(weaponAt[i] - weaponAt[i - 1], 10 - Dt);
        EXPECT_LE(weaponAt[i] - weaponAt[i - 1], 15 + 2 * Dt);
    }
    for (size_t i = 1; i < healthAt.size(); ++i) {
        EXPECT_GE(healthAt[i] - healthAt[i - 1], 15 - Dt);
        EXPECT_LE(healthAt[i] - healthAt[i - 1], 20 + 2 * Dt);
    }
}

TEST(PickupDrops, ACaseFallsLandsWaitsTwelveSecondsFadesAndGoesBack) {
    Street s(WithPickups());
    PoolOfPickups* p = s.pickups;
    // Dropped by a direct call, so the test does not wait for the health timer.
    p->SpawnHealth();
    ASSERT_EQ(p->currentDrops.size(), 1u);
    engine::GameObject* o = p->currentDrops[0];
    auto* c = o->GetComponent<HealthCase>();
    EXPECT_FLOAT_EQ(o->transform()->position().y, 5);
    EXPECT_TRUE(c->falling);
    EXPECT_FALSE(c->PickupEnabled());
    ASSERT_TRUE(s.Until([&] { return !c->falling; }, 5));
    const double landed = s.Now();
    EXPECT_TRUE(c->PickupEnabled());
    EXPECT_NEAR(o->transform()->position().y, FloorY + 0.3f, 0.05f);
    // Measured from the landing: 12 seconds of waiting, then a fade of 1.5 seconds, 13.5 in all.
    // At 11.9 the case is still fully opaque; at 12.7 it is 0.7 seconds into the fade, where an
    // even fade would stand near 0.53.
    s.Seconds(11.9);
    EXPECT_EQ(c->sprite->color.a, 1);
    s.Seconds(0.8);
    EXPECT_LT(c->sprite->color.a, 0.7f) << "fading";
    EXPECT_TRUE(o->activeSelf());
    ASSERT_TRUE(s.Until([&] { return !o->activeSelf(); }, 2));
    // Each stage of the countdown starts on the scheduler's next tick: a few frames late.
    EXPECT_GE(s.Now() - landed, 13.5 - 1e-6);
    EXPECT_LE(s.Now() - landed, 13.5 + 4 * Dt);
    EXPECT_EQ(Count(p->poolHelathCase, o), 1);
    EXPECT_EQ(Count(p->currentDrops, o), 0);
    // The case will be used again, so its return must also undo the showing: back at the origin,
    // falling, not collectable, opaque and with its health amount in place.
    EXPECT_EQ(o->transform()->position(), p->originPosition);
    EXPECT_TRUE(c->falling);
    EXPECT_FALSE(c->PickupEnabled());
    EXPECT_EQ(c->sprite->color.a, 1);
    EXPECT_FLOAT_EQ(c->Health(), 20);
}

TEST(PickupDrops, DropsKeepApartAndANarrowStreetStillGivesASpot) {
    Street s(WithPickups());
    PoolOfPickups* p = s.pickups;
    p->SpawnHealth();
    engine::GameObject* first = p->currentDrops[0];
    // Moved to x = 0 so that the band to keep clear is simply half a case width to either side.
    first->transform()->SetPosition({0, 0, 0});
    const float w = p->poolWeaponsCase[0]->GetComponent<Pickup>()->box()->size().x;
    for (int i = 0; i < 200; ++i) {
        // Only asks for a spot and drops nothing, so the same case can be used for all 200 tries.
        // Results also stay one case width inside both limits.
        const float x = p->VecRandom(p->poolWeaponsCase[0]).x;
        EXPECT_FALSE(-w / 2 < x && x < w / 2) << x;
        EXPECT_GE(x, p->LeftLimitX + w);
        EXPECT_LE(x, p->RightLimitX - w);
    }
    // A street 1.4 wide with a case in its middle may have no free spot. The call must still come
    // back with an answer, so only the height is checked.
    p->LeftLimitX = -0.7f;
    p->RightLimitX = 0.7f;
    const engine::Vector3 spot = p->VecRandom(p->poolWeaponsCase[0]);
    EXPECT_FLOAT_EQ(spot.y, p->dropHeight);
}

TEST(PickupDrops, PauseStopsTheClocksAndResumeRunsThemEvenBeforeTheirStartDelay) {
    Street s(WithPickups());
    PoolOfPickups* p = s.pickups;
    // One second is still inside the start delay, so the weapon clock has not begun when the pause
    // comes.
    s.Seconds(1);
    EXPECT_FALSE(p->weaponSpawnClock.running);
    s.gc->Pause();
    s.Frames(30);
    s.gc->Resume();
    EXPECT_TRUE(p->weaponSpawnClock.running);
    EXPECT_TRUE(p->healthSpawnClock.running);
    const double t = s.Now();
    // Undisturbed, the first weapon drops 13 seconds after the start; here it comes 10 seconds
    // after the resume, because resuming skips what is left of the start delay.
    ASSERT_TRUE(s.Until([&] { return !p->currentDrops.empty(); }, 12));
    EXPECT_NEAR(s.Now() - t, 10.0, 3 * Dt) << "the weapon clock ran from the resume";
}

TEST(PickupDrops, SpecialWeaponDroppedForThePlainHumanHoldsTheShotgun) {
    Options o = WithPickups();
    o.tuneStore = [](FakeStore& st) {
        st.weapons = {};
        st.weapons[static_cast<size_t>(WeaponTypes::Rifle)] = true;
    };
    Street s(o);
    PoolOfPickups* p = s.pickups;
    auto* wc = p->poolWeaponsCase[0]->GetComponent<WeaponCase>();
    // The case is turned into a special weapon case by hand. Type and weapon inside are changed
    // together, so the two agree when SpawnWeapon takes it.
    wc->weaponType = static_cast<int>(WeaponTypes::SpecialWeapon);
    wc->weaponInside = s.weapons->GetWeapon(wc->weaponType);
    p->SpawnWeapon();
    EXPECT_EQ(wc->WeaponInside()->StatsType(), WeaponTypes::Shotgun);
    EXPECT_EQ(wc->sprite->sprite.mesh, wc->pickUpImgs[0].mesh) << "the shotgun's drawing";
}

// ------------------------------------------------------------------ special attacks, returns

TEST(PickupSpecialAttack, CharacterCasesVanishAlwaysWeaponCasesOnlyWhileTransformed) {
    for (bool transformed : {false, true}) {
        SCOPED_TRACE(transformed);
        Street s(WithPickups());
        PoolOfPickups* p = s.pickups;
        engine::GameObject* ch = p->poolCharactersCase[0];
        // Taken out of the list by hand, as a real drop would be. Left in, it would be listed
        // while lying in the street and its return could not be told apart.
        p->poolCharactersCase.erase(p->poolCharactersCase.begin());
        ch->transform()->SetPosition({-3, 0, 0});
        ch->SetActive(true);
        p->SpawnWeapon();
        engine::GameObject* weapon = p->currentDrops[0];
        // Gives the weapon case time to land and become collectable; otherwise the check after the
        // attack would prove nothing.
        s.Seconds(2);
        ASSERT_TRUE(weapon->GetComponent<Pickup>()->PickupEnabled());
        s.player->transformed = transformed;
        s.gc->OnSpecialCharacterAbilityActivated.Raise(s.gc, EventArgs::Empty());
        EXPECT_FALSE(p->SpawnWeaponPickups);
        EXPECT_FALSE(p->SpawnCharacterPickups);
        EXPECT_FALSE(p->weaponSpawnClock.running);
        EXPECT_TRUE(p->SpawnHealthPickups);
        // The character case stops being collectable at once, though it stays visible until its
        // fade is over.
        EXPECT_FALSE(ch->GetComponent<Pickup>()->PickupEnabled());
        EXPECT_EQ(weapon->GetComponent<Pickup>()->PickupEnabled(), !transformed);
        // Just longer than the 1.5 second fade. An untouched weapon case has been down for less
        // than 3.6 seconds by now, so its own 12 second wait cannot be what hides it.
        s.Seconds(1.6);
        EXPECT_FALSE(ch->activeSelf());
        EXPECT_EQ(Count(p->poolCharactersCase, ch), 1);
        EXPECT_EQ(weapon->activeSelf(), !transformed);
        EXPECT_EQ(p->poolCharactersCase.size(), 1u) << "pooled cases fade into their list once";
        p->OnSpecialCharacterAbilityFinished();
        EXPECT_TRUE(p->SpawnWeaponPickups);
        EXPECT_TRUE(p->weaponSpawnClock.running);
    }
}

TEST(PickupReturns, ACaseGoesBackOnceHoweverManyReturnsReachIt) {
    Street s(WithPickups());
    PoolOfPickups* p = s.pickups;
    p->SpawnHealth();
    engine::GameObject* o = p->currentDrops[0];
    auto* c = o->GetComponent<Pickup>();
    // Four returns by three routes: the case itself twice, the pool directly, and a fade that
    // would end later. Only the first may have an effect.
    c->freePickup();
    c->freePickup();
    p->freePickup(o, p->poolHelathCase);
    c->FadeFree();
    // Outlasts the fade, so a late second return would have happened by the time of the count.
    s.Seconds(2);
    EXPECT_EQ(Count(p->poolHelathCase, o), 1);
    EXPECT_EQ(p->poolHelathCase.size(), 2u);
    EXPECT_TRUE(p->currentDrops.empty());
}

TEST(PickupReturns, ABrainsSelfReturnBelongsToItsShowing) {
    Options o = WithPickups();
    o.tunePickups = [](PickupsSettings& ps) {
        // With a single brain in the pool, each showing uses the same object, which is what could
        // mix up their returns.
        ps.sizeOfBrainPool = 1;
        ps.brainTimeToReturn = 5;
    };
    Street s(o);
    PoolOfPickups* p = s.pickups;
    engine::GameObject* brain = p->poolBrainCase[0];
    // Shown below the street (it never lands): it goes back by itself after 5 s.
    p->SpawnBrain({0, -30, 0}, 0.2f, 1);
    brain->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    s.Seconds(4.9);
    EXPECT_TRUE(brain->activeSelf());
    s.Seconds(0.2);
    EXPECT_FALSE(brain->activeSelf());
    EXPECT_EQ(Count(p->poolBrainCase, brain), 1);

    // Shown, collected at 1 s, shown again at 2 s: the first showing's return does not take
    // the second showing away at 5 s.
    p->SpawnBrain({0, -30, 0}, 0.2f, 1);
    s.Seconds(1);
    brain->GetComponent<Pickup>()->freePickup();
    s.Seconds(1);
    p->SpawnBrain({0, -30, 0}, 0.2f, 1);
    EXPECT_TRUE(brain->activeSelf());
    // Now 5.5 seconds after the first showing and 3.5 after the second: the first one's return
    // time has passed, the second one's comes at 7.
    s.Seconds(3.5);
    EXPECT_TRUE(brain->activeSelf());
    s.Seconds(2);
    EXPECT_FALSE(brain->activeSelf()) << "its own return, 5 s after it was shown again";
    EXPECT_EQ(Count(p->poolBrainCase, brain), 1);
}

TEST(PickupReturns, GameEndPutsThePoolAndItsCasesAway) {
    Street s(WithPickups());
    PoolOfPickups* p = s.pickups;
    p->SpawnBrain({0, 0, 0}, 0.2f, 1);
    s.Frames(1);
    engine::GameObject* brain = FirstShown(p, "BrainCase");
    ASSERT_NE(brain, nullptr);
    // Raises the event directly, so nothing but the pool's reaction to the game's end is tested.
    // The brain must be put away itself, not only its pool.
    s.gc->OnGameEnd.Raise(s.gc, EventArgs::Empty());
    EXPECT_FALSE(brain->activeSelf());
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_FALSE(p->weaponSpawnClock.running);
}

// ------------------------------------------------------------------ data

TEST(PickupData, BadFileNamesTheFileAndTheKey) {
    std::ifstream f(std::string(GM_SOURCE_ASSETS) + "/data/pickups.json");
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string good = ss.str();
    // The unchanged text must parse, so that each failure below comes from the one edit made to
    // it.
    EXPECT_NO_THROW(PickupsSettings::Parse(good, "pickups.json"));
    struct Case {
        const char* from;
        const char* to;
        const char* key;
    };
    // One value out of range, one of the wrong type, and one key the parser does not know.
    const Case cases[] = {
        {"\"sizeOfBrainPool\": 100", "\"sizeOfBrainPool\": 0", "sizeOfBrainPool"},
        {"\"landedLifetime\": 12", "\"landedLifetime\": \"long\"", "landedLifetime"},
        {"\"fadeTime\": 1.5,", "\"fadeTime\": 1.5, \"sparkle\": 1,", "sparkle"}};
    for (const Case& c : cases) {
        std::string text = good;
        // The text to replace must stand in the data file exactly as written above, spaces
        // included. If it is not found, replace throws std::out_of_range, so a change to these
        // values in the file has to be made here too.
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        try {
            PickupsSettings::Parse(text, "pickups.json");
            // Reached only when Parse lets the bad text through. An exception of another type is
            // not caught here and fails the test as well.
            ADD_FAILURE() << c.key << " accepted";
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find("pickups.json"), std::string::npos);
            EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
        }
    }
}

} // namespace
