// Writes the record the way a general .NET object-graph writer does: header, the library, the
// PlayerData class record with its inline primitives and references, then the referenced objects
// breadth-first, ids from one counter (root 1, library 2, then objects as they are met).
#include "game/save/nrbf/Codec.h"
#include "game/save/nrbf/Wire.h"

namespace nrbf {

namespace {

using namespace wire;

// Both ids are fixed, so the ids handed out in Encode start at 3. That leaves 0 free to mean "no
// object".
constexpr std::int32_t ROOT_ID = 1;
constexpr std::int32_t LIBRARY_ID = 2;

// Appends to a vector owned by the caller, which must outlive the Writer. Nothing here checks
// limits; Encode runs Check before it creates one.
class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}

    void U8(std::uint8_t b) { out_.push_back(b); }
    void I32(std::int32_t v) {
        // Going through unsigned makes the shifts well defined for negative values and fixes the
        // byte order as low byte first on any host: 258 gives 02 01 00 00, and -1 gives four FF
        // bytes.
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) {
            out_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
        }
    }
    void I64(std::int64_t v) {
        const auto u = static_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i) {
            out_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
        }
    }
    // The prefix is the length in bytes, not characters, in groups of seven bits with the low
    // group first; the high bit says another group follows. A 300-byte string starts with AC 02,
    // and an empty one is a single 0 byte.
    void String(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        while (n >= 0x80) {
            U8(static_cast<std::uint8_t>(n | 0x80));
            n >>= 7;
        }
        U8(static_cast<std::uint8_t>(n));
        out_.insert(out_.end(), s.begin(), s.end());
    }
    void IntArray(std::int32_t id, std::span<const std::int32_t> values) {
        U8(ArraySinglePrimitive);
        I32(id);
        I32(static_cast<std::int32_t>(values.size()));
        U8(Int32);
        for (std::int32_t v : values) {
            I32(v);
        }
    }
    // std::vector<bool> packs its bits and cannot be viewed as a span of bool, hence the vector
    // parameter. Each flag still takes a full byte in the stream.
    void BoolArray(std::int32_t id, const std::vector<bool>& values) {
        U8(ArraySinglePrimitive);
        I32(id);
        I32(static_cast<std::int32_t>(values.size()));
        U8(Boolean);
        for (bool v : values) {
            U8(v ? 1 : 0);
        }
    }

private:
    std::vector<std::uint8_t>& out_;
};

void CheckEntries(std::size_t n, Member m) {
    if (n > MAX_ARRAY_ENTRIES) {
        throw EncodeError("cannot write PlayerData: " + std::string(MemberName(m)) + " has " +
                          std::to_string(n) + " entries, at most " +
                          std::to_string(MAX_ARRAY_ENTRIES) + " can be read back");
    }
}

// Runs before Encode clears the output, so a record rejected here leaves the caller's buffer as it
// was.
void Check(const PlayerData& r) {
    if (r.libraryName.empty() || r.libraryName.size() > MAX_STRING_BYTES ||
        !IsValidUtf8(r.libraryName)) {
        throw EncodeError("cannot write PlayerData: the library name must be 1 to " +
                          std::to_string(MAX_STRING_BYTES) + " bytes of UTF-8");
    }
    for (std::size_t i = 0; i < MEMBER_COUNT; ++i) {
        const auto m = static_cast<Member>(i);
        // Absent is accepted for every member because Encode leaves it out entirely. Null needs a
        // reference member, since an inline primitive has no way to express it.
        if (r.presence[i] == Presence::Null && !IsReferenceMember(m)) {
            throw EncodeError("cannot write PlayerData: " + std::string(MemberName(m)) +
                              " is not a reference and cannot be null");
        }
    }
    CheckEntries(r.levelWeapons.size(), Member::levelWeapons);
    CheckEntries(r.unLockedWeapons.size(), Member::unLockedWeapons);
    CheckEntries(r.unlockedCharacters.size(), Member::unlockedCharacters);
    // Capacity is tested rather than Count because the list's backing array is written out, spare
    // slots included.
    CheckEntries(r.lstStarstInLevels.Capacity(), Member::lstStarstInLevels);
}

// Declared type of each member: the same bytes whatever the value (also when it is null).
struct MemberType {
    std::uint8_t binaryType;
    std::uint8_t primitive; // 0: the extra info is the list's class name
};

// The default case must agree with the value loop in Encode, which writes those members as 32-bit
// integers. A member of another type needs a case in both places, or the declared type and the
// bytes will differ.
constexpr MemberType TypeOf(Member m) {
    switch (m) {
    case Member::experience:
        return {Primitive, Int64};
    case Member::levelWeapons:
        return {PrimitiveArray, Int32};
    case Member::unLockedWeapons:
    case Member::unlockedCharacters:
        return {PrimitiveArray, Boolean};
    case Member::lstStarstInLevels:
        return {SystemClass, 0};
    case Member::firstPlayOfTheAplication:
        return {Primitive, Boolean};
    default:
        return {Primitive, Int32};
    }
}

} // namespace

void Encode(const PlayerData& r, std::vector<std::uint8_t>& out) {
    Check(r);
    out.clear();
    // The fixed part (header, library, class records, list record) is under 1 KB.
    out.reserve(1024 + 4 * (r.levelWeapons.size() + r.lstStarstInLevels.Capacity()) +
                r.unLockedWeapons.size() + r.unlockedCharacters.size());
    Writer w(out);

    // The stream header carries the root id, a header id of -1, then major version 1 and minor
    // version 0.
    w.U8(SerializedStreamHeader);
    w.I32(ROOT_ID);
    w.I32(-1);
    w.I32(1);
    w.I32(0);

    w.U8(BinaryLibrary);
    w.I32(LIBRARY_ID);
    w.String(r.libraryName);

    // A Null member counts as written: it keeps its name and type and gets an ObjectNull as its
    // value.
    auto written = [&r](std::size_t i) { return r.presence[i] != Presence::Absent; };
    std::int32_t count = 0;
    for (std::size_t i = 0; i < MEMBER_COUNT; ++i) {
        count += written(i) ? 1 : 0;
    }
    w.U8(ClassWithMembersAndTypes);
    w.I32(ROOT_ID);
    w.String(PLAYER_DATA_CLASS);
    w.I32(count);
    // Names, types, extra info and values are separate runs matched only by position, so each loop
    // must use the same filter and order, and count must equal the entries they emit.
    for (std::size_t i = 0; i < MEMBER_COUNT; ++i) {
        if (written(i)) {
            w.String(MemberName(static_cast<Member>(i)));
        }
    }
    for (std::size_t i = 0; i < MEMBER_COUNT; ++i) {
        if (written(i)) {
            w.U8(TypeOf(static_cast<Member>(i)).binaryType);
        }
    }
    for (std::size_t i = 0; i < MEMBER_COUNT; ++i) {
        if (!written(i)) {
            continue;
        }
        const MemberType t = TypeOf(static_cast<Member>(i));
        if (t.binaryType == SystemClass) {
            w.String(INT_LIST_CLASS);
        } else {
            w.U8(t.primitive);
        }
    }
    w.I32(LIBRARY_ID);

    // Member values; each non-null reference takes the next id, in member order.
    std::int32_t nextId = LIBRARY_ID + 1;
    // Entries stay 0 for absent, null and inline members, which is how the object section below
    // knows what to skip.
    std::array<std::int32_t, MEMBER_COUNT> ids{};
    for (std::size_t i = 0; i < MEMBER_COUNT; ++i) {
        if (!written(i)) {
            continue;
        }
        const auto m = static_cast<Member>(i);
        if (IsReferenceMember(m)) {
            if (r.presence[i] == Presence::Null) {
                w.U8(ObjectNull);
            } else {
                ids[i] = nextId++;
                w.U8(MemberReference);
                w.I32(ids[i]);
            }
        } else if (m == Member::experience) {
            w.I64(r.experience);
        } else if (m == Member::firstPlayOfTheAplication) {
            w.U8(r.firstPlayOfTheAplication ? 1 : 0);
        } else {
            w.I32(*IntField(r, m));
        }
    }

    // The referenced objects in the order they were met; the list's array is met last.
    auto id = [&ids](Member m) { return ids[static_cast<std::size_t>(m)]; };
    std::int32_t itemsId = 0;
    // An empty but non-null array has an id, so it is still written, with length 0.
    if (id(Member::levelWeapons)) {
        w.IntArray(id(Member::levelWeapons), r.levelWeapons);
    }
    if (id(Member::unLockedWeapons)) {
        w.BoolArray(id(Member::unLockedWeapons), r.unLockedWeapons);
    }
    if (id(Member::unlockedCharacters)) {
        w.BoolArray(id(Member::unlockedCharacters), r.unlockedCharacters);
    }
    if (id(Member::lstStarstInLevels)) {
        // The array's id follows all the member references: with four non-null references using 3
        // to 6, it is 7.
        itemsId = nextId++;
        w.U8(SystemClassWithMembersAndTypes);
        w.I32(id(Member::lstStarstInLevels));
        w.String(INT_LIST_CLASS);
        w.I32(3);
        w.String(LIST_ITEMS);
        w.String(LIST_SIZE);
        w.String(LIST_VERSION);
        // Three type codes come first, then the extra info for each: the element type of the items
        // array, and the types of size and version. No library id follows in this kind of record.
        w.U8(PrimitiveArray);
        w.U8(Primitive);
        w.U8(Primitive);
        w.U8(Int32);
        w.U8(Int32);
        w.U8(Int32);
        w.U8(MemberReference);
        w.I32(itemsId);
        // The size is the number of used elements, while the array below has its own length: 3
        // elements in 4 slots write 3 here and 4 there.
        w.I32(static_cast<std::int32_t>(r.lstStarstInLevels.Count()));
        w.I32(r.lstStarstInLevels.Version());
        w.IntArray(itemsId, r.lstStarstInLevels.Slots());
    }
    w.U8(MessageEnd);
}

std::vector<std::uint8_t> Encode(const PlayerData& record) {
    std::vector<std::uint8_t> out;
    Encode(record, out);
    return out;
}

} // namespace nrbf
