// Loading older or damaged shapes: what the store repairs, and that indexes stay in range.
#include "game/save/nrbf/Repair.h"
#include "game/save/nrbf/Codec.h"
#include "tests/nrbf/NrbfFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace nrbf;

// Measured when values out of play began to be refused (1,595 before); a rise means a check
// was lost.
constexpr int DIFFERENT_BOUND = 298;

// Keeps the order of the repairs, so the comparisons below also pin the order in which
// ApplyRepairs reports them.
std::vector<std::string> Names(const std::vector<Repair>& repairs) {
    std::vector<std::string> names;
    for (const Repair& r : repairs) {
        names.push_back(RepairName(r));
    }
    return names;
}

TEST(NrbfRepair, OldRecordGetsStarsUnlockedWeaponsAndTwelveWeaponLevels) {
    const DecodeResult d = Decode(nrbftest::Fixture("old_no_stars.dat"));
    ASSERT_TRUE(d) << d.error.ToString();
    PlayerData r = *d.record;
    // ApplyRepairs changes the record in place, so the state as read has to be copied first.
    const PlayerData before = r;
    EXPECT_EQ(Names(ApplyRepairs(r)),
              (std::vector<std::string>{"levelWeapons.padded", "unLockedWeapons.padded",
                                        "lstStarstInLevels.missing"}));
    // The ten levels from the file stay at their indexes and two zeros follow.
    EXPECT_EQ(r.levelWeapons, (std::vector<std::int32_t>{1, 0, 2, 0, 3, 0, 4, 0, 5, 9, 0, 0}));
    EXPECT_EQ(r.unLockedWeapons, (std::vector<bool>{true, true, false, false, true, false, false,
                                                    false, false, true, false, false}));
    EXPECT_EQ(r.lstStarstInLevels, PlayerData{}.lstStarstInLevels);
    // Repaired members count as present afterwards, so the record is next written with its full
    // set of members.
    EXPECT_EQ(r.presence, PlayerData{}.presence);
    // Everything else as read.
    PlayerData others = r;
    // Puts the repaired fields back as they were and compares whole records. A change to any other
    // field shows up without the test having to name it.
    others.levelWeapons = before.levelWeapons;
    others.unLockedWeapons = before.unLockedWeapons;
    others.lstStarstInLevels = before.lstStarstInLevels;
    others.presence = before.presence;
    EXPECT_EQ(others, before);
    // The repaired record is of the current shape.
    EXPECT_EQ(Decode(Encode(r)).record, r);
}

TEST(NrbfRepair, CurrentRecordsNeedNone) {
    for (const char* name : {"new_record.dat", "filled.dat"}) {
        PlayerData r = *Decode(nrbftest::Fixture(name)).record;
        const PlayerData before = r;
        // Both must hold: an empty list of repairs alone would not rule out a change made without
        // being reported.
        EXPECT_TRUE(ApplyRepairs(r).empty()) << name;
        EXPECT_EQ(r, before) << name;
    }
}

TEST(NrbfRepair, NullCountsAsMissingAndShortArraysArePadded) {
    // One kind of damage, the single repair it must cause, and a check of the outcome. The lambdas
    // capture nothing, so they fit plain function pointers.
    struct Case {
        const char* label;
        void (*damage)(PlayerData&);
        const char* repair;
        void (*check)(const PlayerData&);
    };
    const Case cases[] = {
        {"null stars list",
         [](PlayerData& r) { r.SetPresence(Member::lstStarstInLevels, Presence::Null); },
         "lstStarstInLevels.missing",
         [](const PlayerData& r) { EXPECT_EQ(r.lstStarstInLevels.Count(), STAR_SLOTS); }},
        {"short stars list",
         [](PlayerData& r) {
             r.lstStarstInLevels = IntList::FromValues({3, 2, 1});
         },
         "lstStarstInLevels.padded",
         [](const PlayerData& r) {
             // The count is what proves the padding: Get gives 0 past the end as well, so the last
             // check alone would also pass on a list of three.
             EXPECT_EQ(r.lstStarstInLevels.Count(), STAR_SLOTS);
             EXPECT_EQ(r.lstStarstInLevels.Get(0), 3);
             EXPECT_EQ(r.lstStarstInLevels.Get(99), 0);
         }},
        {"null unlocked weapons",
         [](PlayerData& r) {
             r.unLockedWeapons.clear();
             r.SetPresence(Member::unLockedWeapons, Presence::Null);
         },
         "unLockedWeapons.missing",
         [](const PlayerData& r) {
             EXPECT_EQ(r.unLockedWeapons, std::vector<bool>(WEAPON_SLOTS, false));
         }},
        {"absent unlocked weapons",
         [](PlayerData& r) { r.SetPresence(Member::unLockedWeapons, Presence::Absent); },
         "unLockedWeapons.missing",
         [](const PlayerData& r) { EXPECT_EQ(r.unLockedWeapons.size(), WEAPON_SLOTS); }},
        {"eleven weapon levels", [](PlayerData& r) { r.levelWeapons.assign(11, 4); },
         "levelWeapons.padded",
         [](const PlayerData& r) {
             EXPECT_EQ(r.levelWeapons.size(), WEAPON_SLOTS);
             // Index 10 is the last level that was read and index 11 the one added.
             EXPECT_EQ(r.levelWeapons[10], 4);
             EXPECT_EQ(r.levelWeapons[11], 0);
         }},
        {"null weapon levels",
         [](PlayerData& r) { r.SetPresence(Member::levelWeapons, Presence::Null); },
         "levelWeapons.missing",
         [](const PlayerData& r) {
             EXPECT_EQ(r.levelWeapons, std::vector<std::int32_t>(WEAPON_SLOTS, 0));
         }},
        {"null characters",
         [](PlayerData& r) { r.SetPresence(Member::unlockedCharacters, Presence::Null); },
         "unlockedCharacters.missing",
         [](const PlayerData& r) {
             // A missing array gets the set a new record starts with, whereas a short one, in the
             // next case, is filled up with false.
             EXPECT_EQ(r.unlockedCharacters, PlayerData::NewUnlockedCharacters());
         }},
        {"short characters",
         [](PlayerData& r) {
             r.unlockedCharacters = {true, true};
         },
         "unlockedCharacters.padded",
         [](const PlayerData& r) {
             EXPECT_EQ(r.unlockedCharacters,
                       (std::vector<bool>{true, true, false, false, false, false, false}));
         }},
        {"absent primitive",
         [](PlayerData& r) {
             // Set to true first, so that the false found afterwards must come from the missing
             // member's default and not from a value that was never touched.
             r.firstPlayOfTheAplication = true;
             r.SetPresence(Member::firstPlayOfTheAplication, Presence::Absent);
         },
         "firstPlayOfTheAplication.missing",
         [](const PlayerData& r) { EXPECT_FALSE(r.firstPlayOfTheAplication); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PlayerData r;
        // A marker in a member that no case damages, to show that it comes through both the file
        // and the repair unchanged.
        r.brains = 77;
        c.damage(r);
        // Through the file, so the decoded shape is what the store really sees.
        const DecodeResult d = Decode(Encode(r));
        ASSERT_TRUE(d) << d.error.ToString();
        PlayerData loaded = *d.record;
        // Compared as a whole list, so a second, unexpected repair fails the case too.
        EXPECT_EQ(Names(ApplyRepairs(loaded)), std::vector<std::string>{c.repair});
        c.check(loaded);
        EXPECT_EQ(loaded.brains, 77);
        EXPECT_EQ(loaded.presence, PlayerData{}.presence);
    }
}

TEST(NrbfRepair, LongerArraysAreKept) {
    // Fourteen, thirteen and 120 entries are all more than the repairs fill up to. Repairs only
    // lengthen; cutting would lose what the player had saved.
    PlayerData r;
    r.levelWeapons.assign(14, 2);
    r.unLockedWeapons.assign(13, true);
    r.lstStarstInLevels = IntList::FromValues(std::vector<std::int32_t>(120, 1));
    const PlayerData before = r;
    EXPECT_TRUE(ApplyRepairs(r).empty());
    EXPECT_EQ(r, before);
}

// Every single-byte change of a new record (each byte XOR 0x01, 0x80 and 0xFF), read as the
// store reads it: refused by the decoder, refused for values no play produces, or loaded. A
// change that loads as a different record cannot be told from play without a checksum, which
// the format has no room for; the bound keeps it from growing back.
TEST(NrbfDamage, MostSingleByteChangesOfANewRecordAreRefused) {
    const std::vector<std::uint8_t> original = nrbftest::Fixture("new_record.dat");
    PlayerData base = *Decode(original).record;
    // Each changed record below is repaired before it is compared, so the base gets the same
    // treatment.
    ApplyRepairs(base);
    int tried = 0, decoderRefused = 0, outOfPlay = 0, same = 0, different = 0, differentValues = 0;
    for (std::size_t i = 0; i < original.size(); ++i)
        for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
            std::vector<std::uint8_t> b = original;
            // None of the masks is zero, so each try really changes the byte and none has to be
            // skipped.
            b[i] ^= mask;
            ++tried;
            const DecodeResult d = Decode(b);
            if (!d) {
                ++decoderRefused;
                continue;
            }
            PlayerData r = *d.record;
            ApplyRepairs(r);
            // The order of these tests puts each try into exactly one group. Values out of play
            // come first, so a record refused for them does not count towards the bound.
            if (!OutOfPlay(r).empty()) {
                ++outOfPlay;
            } else if (r == base) {
                ++same;
            } else {
                ++different;
                // With the library name put back, what still differs must be in the values. This
                // splits up the different records and is not a further group.
                PlayerData valuesOnly = r;
                valuesOnly.libraryName = base.libraryName;
                differentValues += valuesOnly != base;
            }
        }
    // Printed on every run, so that the numbers are at hand when the checks change and the bound
    // has to be measured again.
    std::printf("single-byte changes: %d tried, %d refused by the decoder, %d for values out of "
                "play, %d load as the same record, %d as a different one (%d in its values, the "
                "rest in the library name only)\n",
                tried, decoderRefused, outOfPlay, same, different, differentValues);
    // Three masks for each of the 1249 bytes. A fixture of another length would make the measured
    // bound meaningless.
    EXPECT_EQ(tried, 3747);
    EXPECT_GT(outOfPlay, 0);
    // An upper bound, so stricter checks pass without a change here; the constant can then be
    // lowered to hold the gain.
    EXPECT_LE(different, DIFFERENT_BOUND);
}

} // namespace
