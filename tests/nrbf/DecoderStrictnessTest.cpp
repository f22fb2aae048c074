// What the decoder must refuse, and that it refuses it cleanly: with the offset of the problem
// and a reason, never a crash or a half-filled record.
#include "game/save/nrbf/Codec.h"
#include "tests/nrbf/NrbfFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace nrbf;
using nrbftest::Fixture;
using nrbftest::Patched;
using Bytes = std::vector<std::uint8_t>;

// Takes the first part by value, so the shared fixture bytes are left as they were and calls can
// be nested.
Bytes Cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Drops the closing MessageEnd byte so that more records can be put before a new one. The input
// must not be empty.
Bytes WithoutLast(Bytes b) {
    b.pop_back();
    return b;
}

// A rejected input must report where, within the input, and why.
void ExpectRejected(const Bytes& bytes, const std::string& fragment, std::size_t at,
                    const std::string& label) {
    const DecodeResult r = Decode(bytes);
    // A fatal assertion leaves this helper, not the calling test, so a table of cases goes on to
    // its next entry. It also keeps the lines below from reading an error that was not set.
    ASSERT_FALSE(r) << label << ": decoded, expected an error containing '" << fragment << "'";
    EXPECT_NE(r.error.message.find(fragment), std::string::npos)
        << label << ": " << r.error.ToString();
    // The offset is compared exactly, since a right message at a wrong place would mislead whoever
    // has to look into a damaged save.
    EXPECT_EQ(r.error.offset, at) << label << ": " << r.error.ToString();
}

TEST(NrbfDecoder, RejectsARootThatIsNotAPlayerData) {
    const DecodeResult r = Decode(Fixture("two_objects_or_wrong_type.dat"));
    ASSERT_FALSE(r);
    // Start of the root's class record: 17 bytes of stream header, then a library record of 69
    // (type byte, four-byte id, length byte, 63 bytes of name) make 86.
    EXPECT_EQ(r.error.offset, 0x56u);
    EXPECT_EQ(r.error.ToString(), "offset 86 (0x56): expected the root object to be a "
                                  "PlayerData, found class 'Settings'");
}

TEST(NrbfDecoder, RejectsTruncationAtEveryByte) {
    for (const char* name : {"filled.dat", "new_record.dat", "old_no_stars.dat"}) {
        const Bytes full = Fixture(name);
        // Runs from an empty input to one that lacks only its MessageEnd byte, so even a file with
        // all its values present is refused when the end mark is gone.
        for (std::size_t n = 0; n < full.size(); ++n) {
            const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
            const DecodeResult r = Decode(cut);
            ASSERT_FALSE(r) << name << " cut to " << n << " bytes decoded";
            EXPECT_NE(r.error.message.find("end of data"), std::string::npos)
                << name << " cut to " << n << ": " << r.error.ToString();
            // The offset may equal n: a read that starts exactly at the cut is reported there.
            EXPECT_LE(r.error.offset, n) << name << " cut to " << n;
        }
    }
}

TEST(NrbfDecoder, RejectsBytesAfterMessageEnd) {
    const Bytes filled = Fixture("filled.dat");
    // The error points at the first surplus byte, which is the length of the intact file. The
    // second call shows that a repeated MessageEnd is surplus like anything else.
    ExpectRejected(Cat(filled, {0x00}), "after MessageEnd, found 1 more bytes", filled.size(),
                   "one zero");
    ExpectRejected(Cat(filled, {0x0b, 0x0b}), "after MessageEnd, found 2 more bytes", filled.size(),
                   "two MessageEnds");
}

// Offsets are those of filled.dat (laid out as new_record.dat, with a 128-slot list array).
TEST(NrbfDecoder, RejectsEachKindOfCorruption) {
    struct Case {
        const char* label;
        // Where the patch goes. It overwrites in place, so the offsets of everything after it stay
        // valid.
        std::size_t offset;
        Bytes with;
        const char* fragment;
        // Where the error must be reported, often not where the patch is. A bad field is reported
        // at its first byte, so a patch to the top byte of MemberCount at 0x69 shows up at 0x66. A
        // mismatch between records is found when references are resolved: changing the array's id
        // at 0x235 is reported at the member's reference, 0x1fb.
        std::size_t at;
    };
    // Rows mostly follow file order. Integers are little-endian, so patches to the last of four
    // bytes make them negative or huge. The levelWeapons record shows the layout: type at 0x234,
    // id at 0x235, length at 0x239, element type at 0x23d, entries from 0x23e. Writing 0x0f at
    // 0x23a turns length 12 into 0x0f0c, or 3852, which passes the limit of 4096 but needs 15408
    // bytes, so the error is "end of data" at 0x23e. Likewise 0x81 at 0x33e makes _size 129
    // against 128 slots.
    const Case cases[] = {
        {"not a stream header", 0x00, {0x01}, "expected record type 0 (stream header)", 0x00},
        {"root id zero", 0x01, {0x00}, "RootId > 0", 0x01},
        {"root id of no object", 0x01, {0x09}, "9, which is not defined", 0x01},
        {"root is an array", 0x01, {0x05}, "PlayerData, found an array", 0x284},
        {"header id", 0x05, {0xfe}, "HeaderId -1", 0x05},
        {"major version", 0x09, {0x02}, "MajorVersion 1", 0x09},
        {"minor version", 0x0d, {0x01}, "MinorVersion 0", 0x0d},
        {"null run at top level", 0x11, {0x0d}, "found 13 (ObjectNullMultiple256)", 0x11},
        {"library id zero", 0x12, {0x00}, "LibraryId > 0", 0x12},
        {"library name too long", 0x16, {0xbf}, "at most 1024 bytes", 0x16},
        {"library name not UTF-8", 0x17, {0xff}, "UTF-8", 0x17},
        {"root written as BinaryArray", 0x56, {0x07}, "found 7 (BinaryArray)", 0x56},
        {"class without member types", 0x56, {0x02}, "found 2 (SystemClassWithMembers)", 0x56},
        {"class record id collides", 0x57, {0x03}, "duplicate object id 3", 0x235},
        {"root class renamed", 0x5c, {'Q'}, "found class 'QlayerData'", 0x56},
        {"control byte in class name", 0x5c, {0x01}, "found class '\\x01layerData'", 0x56},
        {"member count negative", 0x69, {0x80}, "MemberCount from 0 to 64", 0x66},
        {"unknown member", 0x6b, {'E'}, "unknown member 'Experience'", 0x6a},
        {"duplicate member name",
         0xb6,
         {'e', 'x', 'p', 'e', 'r', 'i', 'e', 'n', 'c', 'e'},
         "duplicate member name 'experience'",
         0xb5},
        {"bad BinaryTypeEnum", 0x148, {0x08}, "BinaryTypeEnum from 0 to 7", 0x148},
        // An array member's value must be a record: the Int64 value's first byte is none.
        {"experience declared an array", 0x147, {0x07}, "'experience', found 137 (unknown)", 0x1eb},
        {"variable-size primitive", 0x159, {0x05}, "found Decimal (5)", 0x159},
        {"brains declared UInt32",
         0x159,
         {0x0f},
         "'brains' to be Primitive Int32 (8), found Primitive UInt32 (15)",
         0x148},
        {"levelWeapons declared UInt32[]",
         0x15b,
         {0x0f},
         "'levelWeapons' to be PrimitiveArray Int32 (8), found PrimitiveArray UInt32",
         0x14a},
        {"unLockedWeapons declared Byte[]",
         0x15c,
         {0x02},
         "'unLockedWeapons' to be PrimitiveArray Boolean",
         0x14b},
        {"list of another element type", 0x195, {'6', '4'}, "SystemClass", 0x156},
        {"list class name differs from the declared one",
         0x1a0,
         {'6'},
         "to refer to an object of class",
         0x22e},
        {"class record names an undefined library", 0x1e7, {0x03}, "earlier library record", 0x1e7},
        {"Boolean value 2", 0x233, {0x02}, "Boolean 0 or 1", 0x233},
        {"Boolean array entry 2", 0x278, {0x02}, "Boolean 0 or 1", 0x278},
        {"reference to nothing",
         0x1fc,
         {0x09},
         "refers to object 9, which is not in the file",
         0x1fb},
        {"reference id zero", 0x1fc, {0x00}, "IdRef > 0", 0x1fc},
        {"reference to an array of the wrong type",
         0x1fc,
         {0x04},
         "to refer to an array of Int32",
         0x1fb},
        {"two members share an array", 0x201, {0x05}, "referenced more than once", 0x205},
        {"list member refers to the root", 0x22f, {0x01}, "referenced more than once", 0x22e},
        {"member value as a string record", 0x1fb, {0x06}, "found 6 (BinaryObjectString)", 0x1fb},
        {"array as ArraySingleObject", 0x234, {0x10}, "found 16 (ArraySingleObject)", 0x234},
        {"array id changed: reference dangles", 0x235, {0x08}, "refers to object 3", 0x1fb},
        {"negative array length", 0x23c, {0x80}, "Length >= 0", 0x239},
        {"huge array length", 0x23c, {0x7f}, "Length of at most 4096", 0x239},
        {"array longer than the data", 0x23a, {0x0f}, "end of data", 0x23e},
        {"array of strings", 0x23d, {0x12}, "fixed-size primitive element type", 0x23d},
        {"array of another element type",
         0x23d,
         {0x0f},
         "to refer to an array of Int32 (8), object 3 is an array of UInt32",
         0x1fb},
        {"list class renamed", 0x2a0, {'T'}, "to refer to an object of class", 0x22e},
        {"list member renamed", 0x31f, {'j'}, "_items, _size or _version, found '_jtems'", 0x31d},
        {"list _items refers to a Boolean array",
         0x33a,
         {0x05},
         "referenced more than once",
         0x339},
        {"list _size past the capacity", 0x33e, {0x81}, "_size from 0 to 128", 0x33e},
        {"list _size negative", 0x341, {0x80}, "_size from 0 to 128", 0x33e},
        {"MessageEnd replaced", 0x550, {0x00}, "found 0 (SerializedStreamHeader)", 0x550},
        {"MethodCall record", 0x550, {21}, "found 21 (MethodCall)", 0x550},
    };
    const Bytes filled = Fixture("filled.dat");
    for (const Case& c : cases) {
        // Patched works on a copy, so each row starts from the intact file.
        ExpectRejected(Patched(filled, c.offset, c.with), c.fragment, c.at, c.label);
    }
}

TEST(NrbfDecoder, RejectsObjectsAndLibrariesOutsideTheRecord) {
    const Bytes filled = Fixture("filled.dat");
    // Offset of the MessageEnd byte, which is where an appended record starts once that byte is
    // removed. Each appended sequence brings its own 0x0b.
    const std::size_t end = filled.size() - 1;
    // An empty Int32 array with an unused id is well formed by itself; it is refused because no
    // member leads to it, so its data would be lost on saving.
    ExpectRejected(Cat(WithoutLast(filled), {0x0f, 8, 0, 0, 0, 0, 0, 0, 0, 0x08, 0x0b}),
                   "object 8 that nothing refers to", end, "unreferenced array");
    ExpectRejected(Cat(WithoutLast(filled), {0x0c, 9, 0, 0, 0, 1, 'X', 0x0b}),
                   "library 9 that none uses", end, "unused library");
    // Reported one byte further on than the others: the fault is in the id field, after the record
    // type byte.
    ExpectRejected(Cat(WithoutLast(filled), {0x0c, 2, 0, 0, 0, 1, 'X', 0x0b}),
                   "duplicate library id 2", end + 1, "library id reused");
    // Object 3 exists, so it is the place of the reference that is refused, not its target.
    ExpectRejected(Cat(WithoutLast(filled), {0x09, 3, 0, 0, 0, 0x0b}), "found 9 (MemberReference)",
                   end, "reference at top level");
}

TEST(NrbfDecoder, RejectsAListWithoutItsArray) {
    const Bytes filled = Fixture("filled.dat");
    // _items' reference (0x339) made null and the array record (0x346..) dropped.
    Bytes noItems(filled.begin(), filled.begin() + 0x339);
    // One null byte stands in for the five-byte reference.
    noItems.push_back(0x0a);
    // The eight bytes of _size and _version are kept. The array record after them is left out, as
    // it would otherwise be an object that nothing refers to and could be refused for that.
    noItems.insert(noItems.end(), filled.begin() + 0x33e, filled.begin() + 0x346);
    noItems.push_back(0x0b);
    ExpectRejected(noItems, "expected the list's _items array, found a null reference", 0x339,
                   "null _items");
}

TEST(NrbfDecoder, RejectsMalformedStringLengthPrefixes) {
    const Bytes filled = Fixture("filled.dat");
    // Splits the file around the one-byte length at 0x16, so that other encodings of the length
    // can be put between the halves with the name itself unchanged.
    const Bytes head(filled.begin(), filled.begin() + 0x16);
    const Bytes tail(filled.begin() + 0x17, filled.end());
    // 63 as two bytes, and a five-byte prefix whose last byte sets bits past 2^31-1.
    ExpectRejected(Cat(Cat(head, {0xbf, 0x00}), tail), "minimal string length prefix", 0x16,
                   "padded prefix");
    // Each byte carries seven bits, so the fifth starts at bit 28 and its 0x08 is bit 31, one more
    // than a non-negative int can hold. The error is at that byte, 0x16 + 4.
    ExpectRejected(Cat(Cat(head, {0xbf, 0x80, 0x80, 0x80, 0x08}), tail), "fifth byte", 0x1a,
                   "five-byte prefix");
}

// The writer puts referenced objects after the class; the format also allows them inline.
TEST(NrbfDecoder, AcceptsAnArrayWrittenInlineAsTheMemberValue) {
    const Bytes filled = Fixture("filled.dat");
    // Half-open range, first offset in and second out, so neighbouring pieces join without
    // overlap.
    const auto at = [&](std::size_t a, std::size_t b) {
        return Bytes(filled.begin() + static_cast<std::ptrdiff_t>(a),
                     filled.begin() + static_cast<std::ptrdiff_t>(b));
    };
    // levelWeapons' reference (0x1fb, 5 bytes) replaced by its array record (0x234..0x26e).
    const Bytes inlined =
        Cat(Cat(Cat(at(0, 0x1fb), at(0x234, 0x26e)), at(0x200, 0x234)), at(0x26e, filled.size()));
    // The 58 bytes of the array record only move. What goes is the reference, a type byte and a
    // four-byte id.
    ASSERT_EQ(inlined.size(), filled.size() - 5);
    const DecodeResult r = Decode(inlined);
    ASSERT_TRUE(r) << r.error.ToString();
    const DecodeResult ref = Decode(filled);
    EXPECT_EQ(*r.record, *ref.record);
    // The record does not remember where the array stood, so encoding gives the usual form with a
    // reference, not the input's bytes.
    EXPECT_EQ(Encode(*r.record), filled);
}

TEST(NrbfDecoder, RejectsOversizedInputBeforeReadingIt) {
    Bytes big = Fixture("filled.dat");
    // The front is still a complete valid file. The size check has to come first, or the error
    // would be about bytes after MessageEnd.
    big.resize(MAX_FILE_BYTES + 1, 0);
    ExpectRejected(big, "at most 65536 bytes", MAX_FILE_BYTES, "oversized");
}

// Every byte of filled.dat changed a few ways: each result is a clean error within the input,
// or a record that encodes and decodes back to itself.
TEST(NrbfDecoder, SingleByteCorruptionsFailCleanlyOrDecodeConsistently) {
    const Bytes filled = Fixture("filled.dat");
    std::size_t rejected = 0, accepted = 0;
    for (std::size_t i = 0; i < filled.size(); ++i) {
        const std::uint8_t b = filled[i];
        // Lowest bit flipped, top bit flipped, all bits clear and all bits set. For 0x01 the first
        // and third are the same value, which just tries it twice.
        for (std::uint8_t v : {std::uint8_t(b ^ 0x01), std::uint8_t(b ^ 0x80), std::uint8_t(0x00),
                               std::uint8_t(0xff)}) {
            // A byte already 0x00 or 0xff would leave the file intact and be counted as an
            // accepted corruption.
            if (v == b) {
                continue;
            }
            const DecodeResult r = Decode(Patched(filled, i, {v}));
            if (!r) {
                ++rejected;
                EXPECT_LE(r.error.offset, filled.size()) << "byte " << i;
                EXPECT_FALSE(r.error.message.empty()) << "byte " << i;
                continue;
            }
            ++accepted;
            // Encode must not throw here: what the decoder accepts, the encoder has to be able to
            // write. Records are compared, not bytes, since different files can decode to the same
            // record, as the inline array above does.
            const DecodeResult again = Decode(Encode(*r.record));
            // Has to be fatal, because the next line dereferences the record.
            ASSERT_TRUE(again) << "byte " << i << ": " << again.error.ToString();
            EXPECT_EQ(*again.record, *r.record) << "byte " << i;
        }
    }
    // Values of primitives and array entries may change freely; structure may not.
    EXPECT_GT(accepted, 0u);
    EXPECT_GT(rejected, 0u);
}

} // namespace
