// Decoding the reference files to the values listed beside them, and encoding records to the
// exact bytes the .NET writer produced.
#include "game/save/nrbf/Codec.h"
#include "tests/nrbf/NrbfFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace nrbf;
using nrbftest::Fixture;
using nrbftest::Listing;

// Stems only, because two tests add ".dat" to get the bytes and the first also adds ".txt" for the
// matching listing. A name put here needs both files.
const char* const READABLE[] = {"new_record", "filled", "old_no_stars"};

// A refused input marks the test failed but does not stop it: the caller gets a new record to go
// on with, so later mismatches in the same test may merely follow from that first failure.
PlayerData DecodeOk(const std::vector<std::uint8_t>& bytes) {
    DecodeResult r = Decode(bytes);
    EXPECT_TRUE(r) << r.error.ToString();
    return r ? *r.record : PlayerData{};
}

// Tells that the bytes occur somewhere, not where, so needles must be long enough not to turn up
// by chance.
bool Contains(const std::vector<std::uint8_t>& hay, const std::vector<std::uint8_t>& needle) {
    return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

TEST(NrbfCodec, DecodesEveryListedValueOfEachReferenceFile) {
    for (const char* name : READABLE) {
        SCOPED_TRACE(name);
        const PlayerData r = DecodeOk(Fixture(std::string(name) + ".dat"));
        const auto listing = Listing(std::string(name) + ".txt");
        // Without this an empty or cut-off listing would pass, since the loop below would compare
        // nothing. It is a lower bound because a listing may also carry the list's capacity and
        // version lines.
        ASSERT_GE(listing.size(), MEMBER_COUNT);
        for (const auto& [key, value] : listing) {
            EXPECT_EQ(nrbftest::ListingValue(r, key), value) << key;
        }
        // ListingValue has no key for the library name, so it is checked apart.
        EXPECT_EQ(r.libraryName, GAME_LIBRARY_NAME);
    }
}

TEST(NrbfCodec, OldShapeReadsMissingListAsAbsentAndShortArraysAsTheyAre) {
    const PlayerData r = DecodeOk(Fixture("old_no_stars.dat"));
    EXPECT_EQ(r.PresenceOf(Member::lstStarstInLevels), Presence::Absent);
    EXPECT_EQ(r.lstStarstInLevels.Count(), 0u);
    // The decoder reports ten entries as ten. Padding to twelve is left to ApplyRepairs, which
    // relies on seeing the true length.
    EXPECT_EQ(r.levelWeapons.size(), 10u);
    EXPECT_EQ(r.unLockedWeapons.size(), 10u);
    for (std::size_t i = 0; i < MEMBER_COUNT; ++i) {
        if (static_cast<Member>(i) != Member::lstStarstInLevels) {
            EXPECT_EQ(r.presence[i], Presence::Present) << MemberName(static_cast<Member>(i));
        }
    }
}

TEST(NrbfCodec, DecodedFilesEncodeToIdenticalBytes) {
    for (const char* name : READABLE) {
        SCOPED_TRACE(name);
        const auto bytes = Fixture(std::string(name) + ".dat");
        // Identical bytes mean the record keeps more than the visible values: presence, library
        // name, list capacity, spare slots and version all have to survive decoding.
        EXPECT_EQ(Encode(DecodeOk(bytes)), bytes);
    }
}

TEST(NrbfCodec, NewRecordEncodesExactlyAsTheReferenceNewRecord) {
    const auto bytes = Encode(PlayerData{});
    // filled.dat ends at 0x550, which makes 1361 bytes. The 112 bytes between the two are the 28
    // extra four-byte slots of its 128-slot list, against 100 here.
    EXPECT_EQ(bytes.size(), 1249u);
    EXPECT_EQ(bytes, Fixture("new_record.dat"));
    EXPECT_EQ(DecodeOk(bytes), PlayerData{});
}

// The game fills the stars list by appending; the list's growth and change count must match the
// .NET list's, or a saved file differs from what the original game wrote.
TEST(NrbfCodec, RecordBuiltByAppendingEncodesExactlyAsTheFilledReference) {
    PlayerData r;
    // Needs more than 32 bits (4886718345), so a value cut to an int anywhere on the way would
    // show.
    r.experience = 0x123456789;
    r.brains = -123456;
    r.diamonds = 987654;
    r.levelWeapons = {5, 0, 12, 3, 7, 1, 9, 2, 11, 4, 6, -1};
    r.unLockedWeapons = {true, false, true, true,  false, false,
                         true, false, true, false, false, true};
    r.unlockedCharacters = {true, false, true, false, false, true, true};
    r.shopOption = 3;
    r.skin = 5;
    r.nearDeathKills = 42;
    r.sprayKills = 1337;
    r.deaths = 77;
    r.boxPickups = 256;
    r.bigZombieKills = 65535;
    r.totalKills = 2147483647;
    // The lowest int is spelled as a subtraction because 2147483648 itself does not fit in an int.
    r.oneRunKillRecord = -2147483647 - 1;
    r.firstPlayOfTheAplication = true;
    // Start from capacity 0, so that the appends below go through the growth steps 4, 8, 16, 32,
    // 64 and 128.
    r.lstStarstInLevels = IntList{};
    for (const auto& [key, value] : Listing("filled.txt")) {
        if (key == "lstStarstInLevels") {
            // Entries are single digits parted by commas, so "3,0,2" has its digits at 0, 2 and 4.
            // An entry of two digits would be misread.
            for (std::size_t i = 0; i < value.size(); i += 2) {
                r.lstStarstInLevels.Add(value[i] - '0');
            }
        }
    }
    EXPECT_EQ(r.lstStarstInLevels.Count(), 100u);
    EXPECT_EQ(r.lstStarstInLevels.Capacity(), 128u);
    // One change per Add and none for the growth steps.
    EXPECT_EQ(r.lstStarstInLevels.Version(), 100);
    EXPECT_EQ(Encode(r), Fixture("filled.dat"));
}

TEST(NrbfCodec, NullMembersKeepTheirTypesAndCloseUpTheIds) {
    PlayerData r;
    r.SetPresence(Member::unLockedWeapons, Presence::Null);
    r.SetPresence(Member::lstStarstInLevels, Presence::Null);
    const auto bytes = Encode(r);
    // The class record still declares both members; their values are ObjectNull and the
    // remaining references are numbered 3 and 4 with no list objects after them.
    EXPECT_TRUE(Contains(bytes, {'l', 's', 't', 'S', 't', 'a', 'r', 's', 't'}));
    EXPECT_TRUE(Contains(bytes, {0x09, 3, 0, 0, 0, 0x0a, 0x09, 4, 0, 0, 0}));
    // Array record, id 4, length 7, element type Boolean: this is unlockedCharacters, which has id
    // 5 when unLockedWeapons is present.
    EXPECT_TRUE(Contains(bytes, {0x0f, 4, 0, 0, 0, 7, 0, 0, 0, 0x01}));
    EXPECT_FALSE(Contains(bytes, {0x0f, 5, 0, 0, 0}));
    const PlayerData back = DecodeOk(bytes);
    EXPECT_EQ(back.PresenceOf(Member::unLockedWeapons), Presence::Null);
    EXPECT_EQ(back.PresenceOf(Member::lstStarstInLevels), Presence::Null);
    EXPECT_EQ(Encode(back), bytes);
}

TEST(NrbfCodec, PresentEmptyArrayAndEmptyListDifferFromNull) {
    PlayerData r;
    r.levelWeapons.clear();
    r.lstStarstInLevels = IntList{};
    const auto bytes = Encode(r);
    // Id 3, length 0, element type Int32: an empty array still gets a record and an id, where a
    // null one gets neither.
    EXPECT_TRUE(Contains(bytes, {0x0f, 3, 0, 0, 0, 0, 0, 0, 0, 0x08}));
    const PlayerData back = DecodeOk(bytes);
    EXPECT_EQ(back.PresenceOf(Member::levelWeapons), Presence::Present);
    EXPECT_EQ(back.PresenceOf(Member::lstStarstInLevels), Presence::Present);
    EXPECT_EQ(back, r);
}

TEST(NrbfCodec, OlderShapesWithoutMembersRoundTrip) {
    PlayerData r;
    r.SetPresence(Member::unLockedWeapons, Presence::Absent);
    r.SetPresence(Member::lstStarstInLevels, Presence::Absent);
    // Members missing from the file decode as empty, so both are emptied here too. Otherwise the
    // whole-record comparison at the end would fail on values that were not written.
    r.unLockedWeapons.clear();
    r.lstStarstInLevels = IntList{};
    const auto bytes = Encode(r);
    // Low byte of the little-endian count at 0x66: the 17 members less the two absent ones.
    EXPECT_EQ(bytes[0x66], 15); // MemberCount
    // The capital L matters: "unlockedCharacters" is still in the file and must not match.
    EXPECT_FALSE(Contains(bytes, {'u', 'n', 'L', 'o', 'c', 'k', 'e', 'd'}));
    EXPECT_EQ(DecodeOk(bytes), r);
}

TEST(NrbfCodec, AnyLibraryNameIsReadAndKept) {
    PlayerData r;
    r.libraryName = "GameData, Version=2.3.0.0, Culture=neutral, PublicKeyToken=null";
    const auto bytes = Encode(r);
    const PlayerData back = DecodeOk(bytes);
    EXPECT_EQ(back.libraryName, r.libraryName);
    EXPECT_EQ(Encode(back), bytes);
}

TEST(NrbfCodec, ListSlotsPastTheCountAreKept) {
    PlayerData r;
    // Five slots, three in use, version 41. The two nines are leftovers beyond the count, which
    // the file stores all the same.
    r.lstStarstInLevels = IntList::FromSlots({1, 2, 3, 9, 9}, 3, 41);
    const PlayerData back = DecodeOk(Encode(r));
    EXPECT_EQ(back.lstStarstInLevels.Count(), 3u);
    EXPECT_EQ(back.lstStarstInLevels.Capacity(), 5u);
    EXPECT_EQ(back.lstStarstInLevels.Slots()[4], 9);
    EXPECT_EQ(back.lstStarstInLevels.Version(), 41);
}

TEST(NrbfCodec, RefusesToWriteWhatCouldNotBeReadBack) {
    struct Case {
        const char* name;
        void (*change)(PlayerData&);
    };
    const Case cases[] = {
        {"array over the entry limit",
         [](PlayerData& r) { r.levelWeapons.assign(MAX_ARRAY_ENTRIES + 1, 0); }},
        {"list capacity over the limit",
         [](PlayerData& r) {
             // The count is 0, yet this must be refused: the whole backing array is written, so
             // its capacity is what the limit applies to.
             r.lstStarstInLevels =
                 IntList::FromSlots(std::vector<std::int32_t>(MAX_ARRAY_ENTRIES + 1, 0), 0, 0);
         }},
        {"empty library name", [](PlayerData& r) { r.libraryName.clear(); }},
        {"library name not UTF-8", [](PlayerData& r) { r.libraryName = "Game\xff"; }},
        {"null primitive", [](PlayerData& r) { r.SetPresence(Member::brains, Presence::Null); }},
    };
    for (const Case& c : cases) {
        // A new record for each case, so that one change cannot cause the next case's exception.
        PlayerData r;
        c.change(r);
        EXPECT_THROW(Encode(r), EncodeError) << c.name;
    }
    // The limit itself is allowed. This pins the boundary from the other side of the first case
    // above.
    PlayerData atLimit;
    atLimit.levelWeapons.assign(MAX_ARRAY_ENTRIES, 7);
    EXPECT_EQ(DecodeOk(Encode(atLimit)), atLimit);
}

TEST(NrbfIntList, GrowsAndCountsChangesAsTheDotNetList) {
    IntList l;
    EXPECT_EQ(l.Capacity(), 0u);
    // The first Add allocates four slots and a full list doubles: the fifth Add gives 8, the ninth
    // 16.
    const std::size_t expectCapacity[] = {4, 4, 4, 4, 8, 8, 8, 8, 16};
    for (std::size_t i = 0; i < std::size(expectCapacity); ++i) {
        l.Add(static_cast<std::int32_t>(i));
        EXPECT_EQ(l.Capacity(), expectCapacity[i]);
    }
    EXPECT_EQ(l.Version(), 9);
    l.Set(2, 30);
    EXPECT_EQ(l.Get(2), 30);
    // Set counts as a change, Get does not: nine Adds and one Set make 10.
    EXPECT_EQ(l.Version(), 10);
    // Index 9 is past the count but inside the capacity of 16, and 1000 is past both. Reading
    // gives 0 in either case, while writing past the count throws.
    EXPECT_EQ(l.Get(9), 0);
    EXPECT_EQ(l.Get(1000), 0);
    EXPECT_THROW(l.Set(9, 1), std::out_of_range);
    // The count has to lie between 0 and the number of slots; 3 and -1 miss it on either side.
    EXPECT_THROW(IntList::FromSlots({1, 2}, 3, 0), std::invalid_argument);
    EXPECT_THROW(IntList::FromSlots({1, 2}, -1, 0), std::invalid_argument);
}

} // namespace
