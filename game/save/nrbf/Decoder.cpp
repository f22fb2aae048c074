// A strict reader: it accepts what a .NET object-graph writer produces for PlayerData and rejects
// anything else with the offset and the reason. The stream is first read into flat tables (no
// value is trusted, nothing is allocated beyond what the bytes left can hold), then the graph is
// resolved against the PlayerData schema by member name, after MessageEnd, since references point
// forward.
#include "game/save/nrbf/Codec.h"
#include "game/save/nrbf/Wire.h"

#include <cstdio>
#include <cstring>

namespace nrbf {

// Offsets set by Decode never pass MAX_FILE_BYTES, so the longest head is "offset 65536 (0x10000):
// ", 24 characters, and fits the buffer.
std::string DecodeError::ToString() const {
    char head[48];
    std::snprintf(head, sizeof head, "offset %zu (0x%zx): ", offset, offset);
    return head + message;
}

namespace {

using namespace wire;

// Structural caps: a PlayerData stream has 7 objects, 1 library, 2 classes, 17 members, nesting
// of at most 2 inline levels.
constexpr std::size_t MAX_OBJECTS = 64;
constexpr std::size_t MAX_LIBRARIES = 16;
// Signed, because it is compared with the Int32 MemberCount as read, before that count is known to
// be non-negative.
constexpr std::int32_t MAX_MEMBERS = 64;
// Bounds the recursion ReadObject, ReadValues, ReadValue. A record in the main loop has depth 0
// and each inline object adds one, so an object at depth 4 is still read but another object inside
// it is refused.
constexpr int MAX_DEPTH = 4;

// Carries a problem from any depth of the parser straight to Decode, which turns it into the
// result's DecodeError.
struct Failure {
    std::size_t offset;
    std::string message;
};

// Marked noreturn, so code after a failed check can rely on the condition: callers use a looked-up
// pointer right after the test that calls this.
[[noreturn]] void Fail(std::size_t offset, std::string message) {
    throw Failure{offset, std::move(message)};
}

std::string Num(long long v) {
    return std::to_string(v);
}

// A name from the file, quoted, with control bytes escaped so a message stays on one line.
std::string Quote(std::string_view s) {
    std::string q = "'";
    for (char ch : s) {
        // Plain char may be signed, and a UTF-8 byte such as 0xc3 would then compare below 0x20
        // and be escaped. As unsigned it passes unchanged, while a newline becomes the four
        // characters \x0a.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02x", c);
            q += esc;
        } else {
            q += ch;
        }
    }
    return q + "'";
}

// Bytes one value takes in the stream, with 0 as the mark for a type this reader refuses.
// ReadPrimitiveArray and ReadClassMeta both fail on 0, so later size arithmetic and ReadValue only
// meet 1, 2, 4 or 8.
std::size_t PrimitiveSize(std::uint8_t t) {
    switch (t) {
    case Boolean:
    case Byte:
    case SByte:
        return 1;
    case Int16:
    case UInt16:
        return 2;
    case Int32:
    case UInt32:
    case Single:
        return 4;
    case Int64:
    case UInt64:
    case Double:
    case TimeSpan:
    case DateTime:
        return 8;
    default:
        return 0; // Char and Decimal are variable-length; Null and String are not values
    }
}

// The type code is the index, so the order of the table matters: 8 gives "Int32 (8)". Codes 0 and
// 4 name no type; their null slots keep the numbering and are reported as unknown.
std::string PrimitiveName(std::uint8_t t) {
    static constexpr const char* NAMES[] = {
        nullptr,  "Boolean", "Byte",   "Char",  nullptr,  "Decimal",  "Double",
        "Int16",  "Int32",   "Int64",  "SByte", "Single", "TimeSpan", "DateTime",
        "UInt16", "UInt32",  "UInt64", "Null",  "String",
    };
    if (t < std::size(NAMES) && NAMES[t]) {
        return std::string(NAMES[t]) + " (" + Num(t) + ")";
    }
    return "unknown (" + Num(t) + ")";
}

// The table is indexed by record type and ends at 17. Types 21 and 22 lie past a gap and are
// handled apart, so 18 to 20 come out as unknown.
std::string RecordName(std::uint8_t t) {
    static constexpr const char* NAMES[] = {
        "SerializedStreamHeader",
        "ClassWithId",
        "SystemClassWithMembers",
        "ClassWithMembers",
        "SystemClassWithMembersAndTypes",
        "ClassWithMembersAndTypes",
        "BinaryObjectString",
        "BinaryArray",
        "MemberPrimitiveTyped",
        "MemberReference",
        "ObjectNull",
        "MessageEnd",
        "BinaryLibrary",
        "ObjectNullMultiple256",
        "ObjectNullMultiple",
        "ArraySinglePrimitive",
        "ArraySingleObject",
        "ArraySingleString",
    };
    if (t < std::size(NAMES)) {
        return Num(t) + " (" + NAMES[t] + ")";
    }
    if (t == MethodCall) {
        return "21 (MethodCall)";
    }
    if (t == MethodReturn) {
        return "22 (MethodReturn)";
    }
    return Num(t) + " (unknown)";
}

std::string BinaryTypeName(std::uint8_t t) {
    static constexpr const char* NAMES[] = {"Primitive",   "String",        "Object",
                                            "SystemClass", "Class",         "ObjectArray",
                                            "StringArray", "PrimitiveArray"};
    return t < std::size(NAMES) ? NAMES[t] : "unknown (" + Num(t) + ")";
}

// What part of the stream a read belongs to, for messages: "Int32 LibraryId", or a member's.
struct What {
    // Text() is called only when a check fails, so a successful read passes a pointer and a view
    // and builds no string.
    const char* item;
    std::string_view member{};
    std::string Text() const {
        std::string s = item;
        if (!member.empty()) {
            s += " of member " + Quote(member);
        }
        return s;
    }
};

// A cursor over the input that never moves past its end: each read checks the bytes left before
// advancing, so Left() cannot wrap around. Strings are returned as views into the input, which
// must therefore outlive the parser and its tables.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : d_(bytes) {}

    std::size_t Pos() const { return pos_; }
    std::size_t Left() const { return d_.size() - pos_; }
    // Unchecked: the offset must lie in a range that Need has already covered, as the array data
    // recorded by ReadPrimitiveArray does.
    const std::uint8_t* At(std::size_t offset) const { return d_.data() + offset; }

    // Checks without advancing. Comparing n with the bytes left, instead of adding n to the
    // position, leaves no sum that could overflow.
    void Need(std::size_t n, const What& what) const {
        if (Left() < n) {
            Fail(pos_, "expected " + what.Text() + " (" + Num(static_cast<long long>(n)) +
                           " bytes), found the end of data (" +
                           Num(static_cast<long long>(Left())) + " bytes left)");
        }
    }
    // Unchecked, so a Need for at least n bytes must come first; otherwise the position could pass
    // the end and Left() would wrap.
    void Skip(std::size_t n) { pos_ += n; }
    std::uint8_t U8(const What& what) {
        Need(1, what);
        return d_[pos_++];
    }
    // Little-endian, `n` <= 8 bytes.
    std::uint64_t Raw(std::size_t n, const What& what) {
        Need(n, what);
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // The byte is widened before the shift, which reaches 56 bits for the eighth byte. The
            // bytes 03 01 give 3 + (1 << 8) = 259; bytes not read stay zero.
            v |= static_cast<std::uint64_t>(d_[pos_ + i]) << (8 * i);
        }
        pos_ += n;
        return v;
    }
    std::int32_t I32(const What& what) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(Raw(4, what)));
    }
    // A LengthPrefixedString: a minimal 7-bit varint of at most 5 bytes, then UTF-8.
    std::string_view String(const What& what) {
        // Kept so that a bad length is reported at the start of its prefix, not at the byte after
        // it.
        const std::size_t start = pos_;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            const std::uint8_t b = U8({"length prefix of a string", what.member});
            // The fifth byte supplies bits 28 and up. At most 0x07 fills bits 28 to 30, which
            // keeps the length within a positive Int32, and it has no continuation bit, so the
            // loop ends here at the latest.
            if (i == 4 && b > 0x07) {
                Fail(pos_ - 1, "expected the fifth byte of a string length prefix to be at most "
                               "0x07, found 0x" +
                                   Hex(b));
            }
            // Seven bits per byte, lowest group first: AC 02 gives 0x2c + (2 << 7) = 44 + 256 =
            // 300.
            length |= static_cast<std::uint32_t>(b & 0x7f) << (7 * i);
            if (!(b & 0x80)) {
                // A last byte of zero after others adds nothing: 85 00 would mean 5, just as 05
                // does. Refusing it leaves one spelling for each length; a lone 00 is still the
                // empty string.
                if (i > 0 && b == 0) {
                    Fail(start, "expected a minimal string length prefix, found a padded one");
                }
                break;
            }
        }
        if (length > MAX_STRING_BYTES) {
            Fail(start, "expected " + what.Text() + " of at most " +
                            Num(static_cast<long long>(MAX_STRING_BYTES)) + " bytes, found " +
                            Num(length));
        }
        // The view below is formed only once all its bytes are known to be there.
        Need(length, what);
        const std::string_view s(reinterpret_cast<const char*>(d_.data() + pos_), length);
        if (!IsValidUtf8(s)) {
            Fail(pos_, "expected " + what.Text() + " in UTF-8, found invalid bytes");
        }
        pos_ += length;
        return s;
    }

    static std::string Hex(std::uint8_t b) {
        char h[4];
        std::snprintf(h, sizeof h, "%02x", b);
        return h;
    }

private:
    std::span<const std::uint8_t> d_;
    std::size_t pos_ = 0;
};

// One member as its class record declares it. The offsets serve error messages, since the schema
// is checked only in Resolve, long after these bytes were read. A field that the binary type
// doesn't use keeps its default.
struct MemberInfo {
    std::string_view name;
    std::size_t nameOffset = 0;
    std::size_t typeOffset = 0; // of its BinaryTypeEnum byte
    std::uint8_t binaryType = 0;
    std::uint8_t primitive = 0;   // Primitive and PrimitiveArray
    std::string_view className{}; // SystemClass and Class
};

// Member layout shared by every object of the class. A ClassWithId record carries no layout of its
// own and finds this one through objectId, the id of the object that was defined along with it.
struct ClassMeta {
    std::int32_t objectId = 0; // of the record that carried this metadata
    std::string_view name;
    bool system = false;
    std::size_t library = 0; // index into the libraries, when not a system class
    std::vector<MemberInfo> members;
};

enum class ValueKind : std::uint8_t { Primitive, Reference, Null };

// One member's value before its meaning is known. A primitive keeps its bits in raw,
// zero-extended; a reference keeps the object id in ref, whether the object stood inline or was
// only named.
struct Value {
    ValueKind kind = ValueKind::Null;
    std::uint64_t raw = 0;
    std::int32_t ref = 0;
    std::size_t offset = 0;
};

// An entry for a class instance or a primitive array. A class points at its block in values_,
// while an array's contents stay in the input at dataOffset until Resolve copies them. The used
// flag finds objects with two owners and objects with none.
struct Object {
    std::int32_t id = 0;
    std::size_t offset = 0;
    bool isClass = false;
    bool used = false;
    std::size_t meta = 0;       // class
    std::size_t firstValue = 0; // class
    std::uint8_t elementType = 0;
    std::size_t dataOffset = 0; // array
    std::size_t length = 0;     // array
};

struct Library {
    std::int32_t id = 0;
    std::string_view name;
    std::size_t offset = 0;
    bool used = false;
};

// Works in two passes: Run fills the tables record by record, then Resolve turns them into a
// PlayerData. While the tables grow they link to each other by index or id, since a pointer would
// dangle when a vector reallocates; Resolve adds nothing and can hold pointers.
class Parser {
public:
    explicit Parser(std::span<const std::uint8_t> bytes) : r_(bytes) {
        // Starting capacities, not limits: the vectors still grow, up to the caps above.
        objects_.reserve(8);
        metas_.reserve(4);
        values_.reserve(32);
        libraries_.reserve(2);
    }

    PlayerData Run() {
        ReadHeader();
        for (;;) {
            const std::size_t at = r_.Pos();
            const std::uint8_t t = r_.U8({"a record type"});
            // Only a MessageEnd between top-level records ends the stream; inside an object
            // ReadValue refuses it. A stream without one fails in the read above when the data
            // runs out.
            if (t == MessageEnd) {
                break;
            }
            switch (t) {
            case BinaryLibrary:
                ReadLibrary(at);
                break;
            case ClassWithId:
            case SystemClassWithMembersAndTypes:
            case ClassWithMembersAndTypes:
            case ArraySinglePrimitive:
                // The returned id is not needed here: an object at top level is reached later,
                // through a reference or as the root.
                ReadObject(t, at, 0);
                break;
            default:
                Fail(at, "expected record type 1, 4, 5, 12, 15 or 11 (MessageEnd), found " +
                             RecordName(t));
            }
        }
        if (r_.Left() != 0) {
            Fail(r_.Pos(), "expected the end of data after MessageEnd, found " +
                               Num(static_cast<long long>(r_.Left())) + " more bytes");
        }
        // Left until every record is read, so that a reference may name an object defined further
        // on.
        return Resolve();
    }

private:
    void ReadHeader() {
        const std::uint8_t t = r_.U8({"record type 0 (stream header)"});
        if (t != SerializedStreamHeader) {
            Fail(0, "expected record type 0 (stream header), found " + RecordName(t));
        }
        // Kept because the root can be looked up only in Resolve, and a missing one is reported at
        // this field.
        rootIdOffset_ = r_.Pos();
        rootId_ = r_.I32({"Int32 RootId"});
        if (rootId_ <= 0) {
            Fail(rootIdOffset_, "expected RootId > 0, found " + Num(rootId_));
        }
        ExpectInt({"Int32 HeaderId"}, -1, "HeaderId");
        ExpectInt({"Int32 MajorVersion"}, 1, "MajorVersion");
        ExpectInt({"Int32 MinorVersion"}, 0, "MinorVersion");
    }

    void ExpectInt(const What& what, std::int32_t want, const char* name) {
        // Taken before the read, which advances the cursor; the message must point at the field
        // itself.
        const std::size_t at = r_.Pos();
        const std::int32_t v = r_.I32(what);
        if (v != want) {
            Fail(at, std::string("expected ") + name + " " + Num(want) + ", found " + Num(v));
        }
    }

    std::int32_t ReadObjectId(const char* what) {
        const std::size_t at = r_.Pos();
        const std::int32_t id = r_.I32({what});
        if (id <= 0) {
            Fail(at, std::string("expected ") + what + " > 0, found " + Num(id));
        }
        // Ids are unique across classes and arrays alike, since references look objects up by id
        // alone. A linear scan is enough with at most MAX_OBJECTS entries.
        for (const Object& o : objects_) {
            if (o.id == id) {
                Fail(at, "duplicate object id " + Num(id) + " (first defined at offset " +
                             Num(static_cast<long long>(o.offset)) + ")");
            }
        }
        return id;
    }

    void ReadLibrary(std::size_t at) {
        if (libraries_.size() >= MAX_LIBRARIES) {
            Fail(at, "expected at most " + Num(MAX_LIBRARIES) + " library records");
        }
        const std::size_t idAt = r_.Pos();
        const std::int32_t id = r_.I32({"Int32 LibraryId"});
        if (id <= 0) {
            Fail(idAt, "expected LibraryId > 0, found " + Num(id));
        }
        if (FindLibrary(id)) {
            Fail(idAt, "duplicate library id " + Num(id));
        }
        const std::size_t nameAt = r_.Pos();
        const std::string_view name = r_.String({"library name"});
        if (name.empty()) {
            Fail(nameAt, "expected a library name, found an empty string");
        }
        // Stored unused. UseLibrary sets the flag, and Resolve refuses a library whose flag is
        // still clear.
        libraries_.push_back({id, name, at, false});
    }

    Library* FindLibrary(std::int32_t id) {
        for (Library& l : libraries_) {
            if (l.id == id) {
                return &l;
            }
        }
        return nullptr;
    }

    // The library a record names must have been defined before it.
    std::size_t UseLibrary(std::string_view forWhat) {
        const std::size_t at = r_.Pos();
        const std::int32_t id = r_.I32({"Int32 LibraryId", forWhat});
        Library* l = FindLibrary(id);
        if (!l) {
            Fail(at, "expected the LibraryId of an earlier library record, found " + Num(id));
        }
        // A class named only as a member's type also counts as use of its library, so such a
        // library passes the final check in Resolve.
        l->used = true;
        // An index, not the pointer, because a later library record may move the vector's storage.
        return static_cast<std::size_t>(l - libraries_.data());
    }

    Object* FindObject(std::int32_t id) {
        for (Object& o : objects_) {
            if (o.id == id) {
                return &o;
            }
        }
        return nullptr;
    }

    std::size_t AddObject(const Object& o) {
        if (objects_.size() >= MAX_OBJECTS) {
            Fail(o.offset, "expected at most " + Num(MAX_OBJECTS) + " objects");
        }
        objects_.push_back(o);
        return objects_.size() - 1;
    }

    // Reads an object record whose type byte at `at` has been read; returns its id.
    std::int32_t ReadObject(std::uint8_t type, std::size_t at, int depth) {
        if (type == ArraySinglePrimitive) {
            return ReadPrimitiveArray(at);
        }
        Object o;
        o.offset = at;
        o.isClass = true;
        if (type == ClassWithId) {
            o.id = ReadObjectId("ObjectId");
            const std::size_t metaAt = r_.Pos();
            const std::int32_t metaId = r_.I32({"Int32 MetadataId"});
            bool found = false;
            // Only records that carried a member layout are in metas_. The id of an object that
            // was itself a ClassWithId is therefore not accepted as a MetadataId, although that
            // object exists.
            for (std::size_t i = 0; i < metas_.size(); ++i) {
                if (metas_[i].objectId == metaId) {
                    o.meta = i;
                    found = true;
                    break;
                }
            }
            if (!found) {
                Fail(metaAt,
                     "expected the MetadataId of an earlier class record, found " + Num(metaId));
            }
        } else {
            o.id = ReadObjectId("ObjectId");
            o.meta = ReadClassMeta(o.id, type == SystemClassWithMembersAndTypes);
        }
        // The object is added before its values are read. An inline child that repeats its
        // parent's id is thus refused as a duplicate, and the parent is passed on by index because
        // adding children can move objects_.
        const std::size_t index = AddObject(o);
        ReadValues(index, depth);
        return o.id;
    }

    std::int32_t ReadPrimitiveArray(std::size_t at) {
        Object o;
        o.offset = at;
        o.id = ReadObjectId("ObjectId");
        const std::size_t lenAt = r_.Pos();
        const std::int32_t length = r_.I32({"Int32 array Length"});
        if (length < 0) {
            Fail(lenAt, "expected an array Length >= 0, found " + Num(length));
        }
        // Negative lengths were refused above, so the cast keeps the value. The cap also keeps the
        // product below small: 4096 entries of 8 bytes are 32768.
        if (static_cast<std::size_t>(length) > MAX_ARRAY_ENTRIES) {
            Fail(lenAt, "expected an array Length of at most " + Num(MAX_ARRAY_ENTRIES) +
                            ", found " + Num(length));
        }
        const std::size_t typeAt = r_.Pos();
        o.elementType = r_.U8({"PrimitiveTypeEnum of the array"});
        const std::size_t size = PrimitiveSize(o.elementType);
        if (size == 0) {
            Fail(typeAt, "expected a fixed-size primitive element type, found " +
                             PrimitiveName(o.elementType));
        }
        o.length = static_cast<std::size_t>(length);
        o.dataOffset = r_.Pos();
        r_.Need(o.length * size, {"the array's values"});
        // Each byte is checked here, so CopyBools can later read it as true or false without
        // another test.
        if (o.elementType == Boolean) {
            for (std::size_t i = 0; i < o.length; ++i) {
                const std::uint8_t b = *r_.At(o.dataOffset + i);
                if (b > 1) {
                    Fail(o.dataOffset + i, "expected a Boolean 0 or 1, found 0x" + Reader::Hex(b));
                }
            }
        }
        // The values are skipped, not copied; the table keeps only where they start and how many
        // there are.
        r_.Skip(o.length * size);
        AddObject(o);
        return o.id;
    }

    // The layout comes in sections: all names, then all type bytes, then the extra data of the
    // types that have some, and the library id last. Each section needs its own loop, as merging
    // them would read bytes out of order.
    std::size_t ReadClassMeta(std::int32_t objectId, bool system) {
        ClassMeta m;
        m.objectId = objectId;
        m.system = system;
        m.name = r_.String({"class name"});
        const std::size_t countAt = r_.Pos();
        const std::int32_t count = r_.I32({"Int32 MemberCount"});
        if (count < 0 || count > MAX_MEMBERS) {
            Fail(countAt,
                 "expected a MemberCount from 0 to " + Num(MAX_MEMBERS) + ", found " + Num(count));
        }
        const auto n = static_cast<std::size_t>(count);
        // Each member needs at least a name byte and a type byte.
        r_.Need(2 * n, {"member names and types"});
        // The count is at most MAX_MEMBERS and the input has at least two bytes for each, so a
        // large count in a short file fails before this allocation.
        m.members.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            MemberInfo& mi = m.members[i];
            mi.nameOffset = r_.Pos();
            mi.name = r_.String({"member name"});
            // With duplicates allowed, a later member would overwrite an earlier one in Resolve,
            // and ReadList could count three members while one of its own was absent.
            for (std::size_t k = 0; k < i; ++k) {
                if (m.members[k].name == mi.name) {
                    Fail(mi.nameOffset,
                         "duplicate member name " + Quote(mi.name) + " in class " + Quote(m.name));
                }
            }
        }
        for (MemberInfo& mi : m.members) {
            mi.typeOffset = r_.Pos();
            mi.binaryType = r_.U8({"BinaryTypeEnum", mi.name});
            if (mi.binaryType > PrimitiveArray) {
                Fail(mi.typeOffset, "expected a BinaryTypeEnum from 0 to 7 for member " +
                                        Quote(mi.name) + ", found " + Num(mi.binaryType));
            }
        }
        for (MemberInfo& mi : m.members) {
            switch (mi.binaryType) {
            case Primitive:
            case PrimitiveArray: {
                const std::size_t at = r_.Pos();
                mi.primitive = r_.U8({"PrimitiveTypeEnum", mi.name});
                if (PrimitiveSize(mi.primitive) == 0) {
                    Fail(at, "expected a fixed-size PrimitiveTypeEnum for member " +
                                 Quote(mi.name) + ", found " + PrimitiveName(mi.primitive));
                }
                break;
            }
            // A system class is named without a library; a Class name is followed by the id of its
            // library.
            case SystemClass:
                mi.className = r_.String({"class name", mi.name});
                break;
            case Class:
                mi.className = r_.String({"class name", mi.name});
                UseLibrary(mi.name);
                break;
            // The remaining types have no extra data. They can be read here, but Resolve accepts
            // none of them as a member of the record or of its list.
            default:
                break;
            }
        }
        // A system class leaves the index at 0, which names no library of its own; Resolve refuses
        // a system class as root before it uses the index.
        if (!system) {
            m.library = UseLibrary({});
        }
        metas_.push_back(std::move(m));
        return metas_.size() - 1;
    }

    void ReadValues(std::size_t objectIndex, int depth) {
        const std::size_t meta = objects_[objectIndex].meta;
        const std::size_t n = metas_[meta].members.size();
        const std::size_t base = values_.size();
        // The whole block is claimed before any value is read, so an object's values stay together
        // even when nested objects add theirs. With three members at base 0, an inline child with
        // two gets slots 3 and 4.
        values_.resize(base + n);
        objects_[objectIndex].firstValue = base;
        for (std::size_t i = 0; i < n; ++i) {
            // Copied: a nested record may grow the tables.
            const MemberInfo mi = metas_[meta].members[i];
            const Value v = ReadValue(mi, depth);
            // The slot is looked up only after ReadValue has returned, since a nested object can
            // move values_.
            values_[base + i] = v;
        }
    }

    Value ReadValue(const MemberInfo& mi, int depth) {
        Value v;
        v.offset = r_.Pos();
        // A primitive member is stored as bare bytes, without a record type in front. Every other
        // member starts with a record that says what follows.
        if (mi.binaryType == Primitive) {
            v.kind = ValueKind::Primitive;
            v.raw = r_.Raw(PrimitiveSize(mi.primitive), {"value", mi.name});
            if (mi.primitive == Boolean && v.raw > 1) {
                Fail(v.offset, "expected a Boolean 0 or 1 for member " + Quote(mi.name) +
                                   ", found 0x" + Reader::Hex(static_cast<std::uint8_t>(v.raw)));
            }
            return v;
        }
        // Only a library record leads to another turn, so the loop ends: each one uses up input
        // and their number is capped.
        for (;;) {
            const std::size_t at = r_.Pos();
            // Set again on each turn, so the offset is that of the value itself and not of a
            // library record before it.
            v.offset = at;
            const std::uint8_t t = r_.U8({"a value record", mi.name});
            switch (t) {
            case MemberReference: {
                const std::size_t refAt = r_.Pos();
                v.kind = ValueKind::Reference;
                v.ref = r_.I32({"Int32 IdRef", mi.name});
                if (v.ref <= 0) {
                    Fail(refAt, "expected IdRef > 0, found " + Num(v.ref));
                }
                return v;
            }
            case ObjectNull:
                v.kind = ValueKind::Null;
                return v;
            case BinaryLibrary:
                // A writer may define a library right before the object that needs it.
                ReadLibrary(at);
                break;
            case ClassWithId:
            case SystemClassWithMembersAndTypes:
            case ClassWithMembersAndTypes:
            case ArraySinglePrimitive:
                if (depth >= MAX_DEPTH) {
                    Fail(at, "expected objects nested at most " + Num(MAX_DEPTH) + " deep");
                }
                v.kind = ValueKind::Reference;
                // An inline object yields the same kind of value as a MemberReference, so Resolve
                // handles both alike.
                v.ref = ReadObject(t, at, depth + 1);
                return v;
            default:
                Fail(at, "expected MemberReference, ObjectNull or an object record for member " +
                             Quote(mi.name) + ", found " + RecordName(t));
            }
        }
    }

    // --- Resolution against the PlayerData schema ---

    void ExpectType(const MemberInfo& mi, std::uint8_t binaryType, std::uint8_t primitive) {
        // Compares the type the class declares for a member, not the object it refers to; arrays
        // are checked a second time in TakeArray.
        if (mi.binaryType == binaryType && mi.primitive == primitive) {
            return;
        }
        std::string found = BinaryTypeName(mi.binaryType);
        if (mi.binaryType == Primitive || mi.binaryType == PrimitiveArray) {
            found += " " + PrimitiveName(mi.primitive);
        }
        Fail(mi.typeOffset, "expected member " + Quote(mi.name) + " to be " +
                                BinaryTypeName(binaryType) + " " + PrimitiveName(primitive) +
                                ", found " + found);
    }

    // The object a reference value names, marked as used: each object has one owner.
    Object& Take(const Value& v, std::string_view member) {
        Object* o = FindObject(v.ref);
        if (!o) {
            Fail(v.offset, "member " + Quote(member) + " refers to object " + Num(v.ref) +
                               ", which is not in the file");
        }
        // The root is marked before any member is taken, so this also refuses a reference back to
        // the root, and with it a cycle.
        if (o->used) {
            Fail(v.offset, "object " + Num(v.ref) + " is referenced more than once");
        }
        o->used = true;
        return *o;
    }

    const Object& TakeArray(const Value& v, std::string_view member, std::uint8_t elementType) {
        const Object& o = Take(v, member);
        // The element type in the array's own record may differ from the one the member declared.
        // Without this check CopyInts could read four bytes per entry from an array that has only
        // one.
        if (o.isClass || o.elementType != elementType) {
            Fail(v.offset, "expected member " + Quote(member) + " to refer to an array of " +
                               PrimitiveName(elementType) + ", object " + Num(o.id) + " is " +
                               (o.isClass ? "class " + Quote(metas_[o.meta].name)
                                          : "an array of " + PrimitiveName(o.elementType)));
        }
        return o;
    }

    // Built byte by byte, so neither the alignment of the data nor the byte order of the machine
    // matters: 2C 01 00 00 gives 300. The caller must stay within an array whose bytes were
    // checked when it was read.
    std::int32_t Int32At(std::size_t offset) const {
        const std::uint8_t* p = r_.At(offset);
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
            static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
    }

    void CopyInts(const Object& a, std::vector<std::int32_t>& out) const {
        out.resize(a.length);
        for (std::size_t i = 0; i < a.length; ++i) {
            out[i] = Int32At(a.dataOffset + 4 * i);
        }
    }

    void CopyBools(const Object& a, std::vector<bool>& out) const {
        out.resize(a.length);
        for (std::size_t i = 0; i < a.length; ++i) {
            out[i] = *r_.At(a.dataOffset + i) != 0;
        }
    }

    // Turns a referenced list object into an IntList. The object must be a system class whose name
    // equals the one the member declares, and its three members may stand in any order, since they
    // are matched by name.
    IntList ReadList(const MemberInfo& member, const Value& v) {
        const Object& o = Take(v, member.name);
        if (!o.isClass || !metas_[o.meta].system || metas_[o.meta].name != member.className) {
            Fail(v.offset, "expected member " + Quote(member.name) +
                               " to refer to an object of class " + Quote(member.className) +
                               ", object " + Num(o.id) + " is " +
                               (o.isClass ? "class " + Quote(metas_[o.meta].name) : "an array"));
        }
        const ClassMeta& m = metas_[o.meta];
        if (m.members.size() != 3) {
            Fail(o.offset, "expected the list to have the 3 members _items, _size and _version, "
                           "found " +
                               Num(static_cast<long long>(m.members.size())));
        }
        // This pointer and sizeValue stay valid because no table grows during Resolve.
        const Value* items = nullptr;
        std::int32_t size = 0;
        std::int32_t version = 0;
        const Value* sizeValue = nullptr;
        for (std::size_t i = 0; i < 3; ++i) {
            const MemberInfo& mi = m.members[i];
            const Value& mv = values_[o.firstValue + i];
            if (mi.name == LIST_ITEMS) {
                ExpectType(mi, PrimitiveArray, Int32);
                if (mv.kind == ValueKind::Null) {
                    Fail(mv.offset, "expected the list's _items array, found a null reference");
                }
                items = &mv;
            } else if (mi.name == LIST_SIZE) {
                ExpectType(mi, Primitive, Int32);
                size = static_cast<std::int32_t>(static_cast<std::uint32_t>(mv.raw));
                sizeValue = &mv;
            } else if (mi.name == LIST_VERSION) {
                ExpectType(mi, Primitive, Int32);
                version = static_cast<std::int32_t>(static_cast<std::uint32_t>(mv.raw));
            } else {
                Fail(mi.nameOffset,
                     "expected a list member _items, _size or _version, found " + Quote(mi.name));
            }
        }
        // Three distinct known names (duplicates were refused), so all three were seen.
        const Object& a = TakeArray(*items, LIST_ITEMS, Int32);
        // The sign is tested first, as a negative size would turn into a huge unsigned one. With
        // four slots, sizes 0 to 4 pass and 5 fails at the offset of _size.
        if (size < 0 || static_cast<std::size_t>(size) > a.length) {
            Fail(sizeValue->offset, "expected the list's _size from 0 to " +
                                        Num(static_cast<long long>(a.length)) +
                                        " (the _items length), found " + Num(size));
        }
        // All slots are handed over, including those past size, together with the version: a list
        // with 8 slots and size 5 passes on 8 values.
        std::vector<std::int32_t> slots;
        CopyInts(a, slots);
        return IntList::FromSlots(std::move(slots), size, version);
    }

    // Builds the record from the finished tables: it finds the root, matches each member by name
    // and declared type, copies the arrays, and last checks that nothing in the stream is left
    // over. Members may come in any order and may be missing.
    PlayerData Resolve() {
        Object* root = FindObject(rootId_);
        if (!root) {
            Fail(rootIdOffset_, "expected RootId to name an object in the file, found " +
                                    Num(rootId_) + ", which is not defined");
        }
        // No member refers to the root, so it is marked here; otherwise the check at the end would
        // report it as unowned.
        root->used = true;
        if (!root->isClass) {
            Fail(root->offset, "expected the root object to be a PlayerData, found an array");
        }
        const ClassMeta& meta = metas_[root->meta];
        if (meta.system || meta.name != PLAYER_DATA_CLASS) {
            Fail(root->offset,
                 "expected the root object to be a PlayerData, found class " + Quote(meta.name));
        }
        const std::size_t firstValue = root->firstValue;

        PlayerData out;
        // Each member counts as absent until its name turns up in the file, so a caller can tell a
        // missing member from one stored as zero.
        out.presence.fill(Presence::Absent);
        // The root is not a system class, so ReadClassMeta has set its library to an existing
        // entry.
        out.libraryName = libraries_[meta.library].name;
        // The arrays and the list start empty, so a missing or null one doesn't keep entries that
        // a new PlayerData might hold.
        out.levelWeapons.clear();
        out.unLockedWeapons.clear();
        out.unlockedCharacters.clear();
        out.lstStarstInLevels = IntList{};

        for (std::size_t i = 0; i < meta.members.size(); ++i) {
            const MemberInfo& mi = meta.members[i];
            const Value& v = values_[firstValue + i];
            const std::optional<Member> m = MemberByName(mi.name);
            if (!m) {
                Fail(mi.nameOffset,
                     "expected a member of PlayerData, found unknown member " + Quote(mi.name));
            }
            out.SetPresence(*m, Presence::Present);
            // Members held by value are never null: once ExpectType passes, raw holds the bits of
            // the value, and the cast restores its sign.
            if (!IsReferenceMember(*m)) {
                if (*m == Member::experience) {
                    ExpectType(mi, Primitive, Int64);
                    out.experience = static_cast<std::int64_t>(v.raw);
                } else if (*m == Member::firstPlayOfTheAplication) {
                    ExpectType(mi, Primitive, Boolean);
                    out.firstPlayOfTheAplication = v.raw != 0;
                } else {
                    // Members held by value are Int32 except for the two handled above.
                    ExpectType(mi, Primitive, Int32);
                    *IntField(out, *m) =
                        static_cast<std::int32_t>(static_cast<std::uint32_t>(v.raw));
                }
                continue;
            }
            if (*m == Member::lstStarstInLevels) {
                // Only the beginning of the class name is fixed here, so the rest may vary between
                // files. ReadList then requires the object to have exactly the name declared.
                if (mi.binaryType != SystemClass || !mi.className.starts_with(INT_LIST_PREFIX)) {
                    Fail(mi.typeOffset,
                         "expected member 'lstStarstInLevels' to be SystemClass " +
                             Quote(INT_LIST_CLASS) + ", found " + BinaryTypeName(mi.binaryType) +
                             (mi.className.empty() ? "" : " " + Quote(mi.className)));
                }
            } else {
                ExpectType(mi, PrimitiveArray, *m == Member::levelWeapons ? Int32 : Boolean);
            }
            // Tested after the declared type, so a member of the wrong type is refused even when
            // its value is null.
            if (v.kind == ValueKind::Null) {
                out.SetPresence(*m, Presence::Null);
                continue;
            }
            switch (*m) {
            case Member::levelWeapons:
                CopyInts(TakeArray(v, mi.name, Int32), out.levelWeapons);
                break;
            case Member::unLockedWeapons:
                CopyBools(TakeArray(v, mi.name, Boolean), out.unLockedWeapons);
                break;
            case Member::unlockedCharacters:
                CopyBools(TakeArray(v, mi.name, Boolean), out.unlockedCharacters);
                break;
            // Only the list of stars is left for this case.
            default:
                out.lstStarstInLevels = ReadList(mi, v);
                break;
            }
        }

        // Catches objects that were read but belong to nothing. Dropping them silently would
        // accept a file whose contents do not all reach the record.
        for (const Object& o : objects_) {
            if (!o.used) {
                Fail(o.offset, "expected every object to belong to the PlayerData, found object " +
                                   Num(o.id) + " that nothing refers to");
            }
        }
        for (const Library& l : libraries_) {
            if (!l.used) {
                Fail(l.offset, "expected every library to be used by a class, found library " +
                                   Num(l.id) + " that none uses");
            }
        }
        return out;
    }

    Reader r_;
    std::int32_t rootId_ = 0;
    std::size_t rootIdOffset_ = 0;
    std::vector<Library> libraries_;
    std::vector<ClassMeta> metas_;
    std::vector<Object> objects_;
    std::vector<Value> values_;
};

} // namespace

DecodeResult Decode(std::span<const std::uint8_t> bytes) {
    DecodeResult result;
    // Checked before parsing, so an oversized input costs no work; the reported offset is the
    // first byte beyond the limit.
    if (bytes.size() > MAX_FILE_BYTES) {
        result.error = {MAX_FILE_BYTES, "expected at most " + std::to_string(MAX_FILE_BYTES) +
                                            " bytes, found " + std::to_string(bytes.size())};
        return result;
    }
    try {
        // The record is assigned only when Run returns, so a failure halfway leaves it empty and
        // no partly filled PlayerData gets out.
        result.record = Parser(bytes).Run();
    } catch (Failure& f) {
        result.error = {f.offset, std::move(f.message)};
    }
    return result;
}

} // namespace nrbf
