/*
 * Writes and reads binary recordings of a run: a checksummed header, then chunks that each hold a
 * batch of frames followed by a checkpoint of engine state hashes, then an end record with the
 * frame total. Writer gathers frames in memory and writes them out as chunks. Reader checks the
 * complete byte image once in Validate, after which Next decodes frame by frame from the same
 * bytes. The Put and Get functions mirror each other field by field, so a change to one needs the
 * same change in the other.
 */
#include "app/replay/ReplayFile.h"

#include "engine/Hash.h"
#include "engine/Log.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

namespace app::replay {

namespace fs = std::filesystem;
using engine::InputEvent;
using engine::InputEventType;

namespace {

constexpr char kMagic[8] = {'G', 'M', 'R', 'E', 'P', 'L', 'A', 'Y'};
// Magic, format version, header length and header checksum, 20 bytes in all; Validate reads the
// last three at offsets 8, 12 and 16.
constexpr size_t kPreamble = 8 + 4 + 4 + 4;
// Tag, payload length and payload checksum, so the payload starts 9 bytes into a chunk.
constexpr size_t kChunkHead = 1 + 4 + 4;
constexpr uint8_t kFramesTag = 'F';
constexpr uint8_t kEndTag = 'E';
constexpr uint8_t kHasDt = 1, kHasEvents = 2;
// An event's tag byte has the type in its low four bits and these two flags on top. Bits 0x30 stay
// zero, and GetEvent refuses a tag that sets them.
constexpr uint8_t kDown = 0x80, kIntCoords = 0x40, kTypeMask = 0x0F;
constexpr int32_t kMaxScreen = 16384;
constexpr int64_t kMaxChunkFrames = 1 << 16;
constexpr float kMaxDt = 3600.0f;

// ------------------------------------------------------------------ bytes out

struct Out {
    std::vector<uint8_t>& b;
    void U8(uint8_t v) { b.push_back(v); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    // Seven bits a byte, lowest group first, with the top bit set while more follow: 300 becomes
    // AC 02. Values below 128 take a single byte.
    void Var(uint64_t v) {
        while (v >= 0x80) {
            b.push_back(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        b.push_back(static_cast<uint8_t>(v));
    }
    // Folds the sign into the lowest bit so that small negative numbers stay short in Var: 0, -1,
    // 1, -2 become 0, 1, 2, 3.
    void Zig(int64_t v) { Var((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
    // Copies the bit pattern, so the value read back is exactly the one written; a frame time must
    // not change by even one rounding.
    void F32(float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        U32(u);
    }
    void Bytes(const void* p, size_t n) {
        auto* c = static_cast<const uint8_t*>(p);
        b.insert(b.end(), c, c + n);
    }
    void Str(const std::string& s) {
        Var(s.size());
        Bytes(s.data(), s.size());
    }
};

// ------------------------------------------------------------------ bytes in

// Bounded reader: every read checks what is left; the first failure is kept.
struct In {
    const uint8_t* p;
    size_t n;
    size_t at = 0;
    const char* what = nullptr; // first problem

    bool Fail(const char* why) {
        if (!what)
            what = why;
        return false;
    }
    // at never passes n, so the subtraction cannot wrap; at + k could overflow for a huge k taken
    // from the file.
    bool Need(size_t k) { return n - at >= k ? true : Fail("ends in the middle of a value"); }
    bool U8(uint8_t& v) {
        if (!Need(1))
            return false;
        v = p[at++];
        return true;
    }
    bool U32(uint32_t& v) {
        if (!Need(4))
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(p[at++]) << (8 * i);
        return true;
    }
    bool U64(uint64_t& v) {
        if (!Need(8))
            return false;
        v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<uint64_t>(p[at++]) << (8 * i);
        return true;
    }
    // At most ten bytes are taken (shifts 0 to 63). If the tenth still announces another, the
    // number is refused rather than shifted by 64 or more, which is undefined.
    bool Var(uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t c;
            if (!U8(c))
                return false;
            v |= static_cast<uint64_t>(c & 0x7F) << shift;
            if (!(c & 0x80))
                return true;
        }
        return Fail("holds an over-long number");
    }
    // Checks the range while the value is still 64 bits wide, so callers can narrow it afterwards
    // without losing bits. v is already overwritten when the check fails.
    bool VarMax(uint64_t& v, uint64_t max, const char* why) {
        if (!Var(v))
            return false;
        return v <= max ? true : Fail(why);
    }
    bool Zig(int64_t& v) {
        uint64_t u;
        if (!Var(u))
            return false;
        // Undoes the fold in Out::Zig: u = 3 gives 1 ^ -1 = -2, and u = 4 gives 2 ^ 0 = 2.
        v = static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
        return true;
    }
    bool F32(float& v) {
        uint32_t u;
        if (!U32(u))
            return false;
        std::memcpy(&v, &u, 4);
        return std::isfinite(v) ? true : Fail("holds a number that is not finite");
    }
    bool Str(std::string& s, uint64_t max) {
        uint64_t len;
        if (!VarMax(len, max, "holds an over-long text"))
            return false;
        // The length is checked against the bytes left before the string is built, so a false
        // length costs no allocation.
        if (!Need(len))
            return false;
        s.assign(reinterpret_cast<const char*>(p + at), len);
        at += len;
        return true;
    }
    bool End() const { return at == n; }
};

// ------------------------------------------------------------------ events

void PutEvent(Out& o, const InputEvent& ev) {
    uint8_t tag = static_cast<uint8_t>(ev.type) | (ev.down ? kDown : 0);
    switch (ev.type) {
    case InputEventType::Key:
    case InputEventType::PadButton:
        o.U8(tag);
        o.Var(static_cast<uint32_t>(ev.code));
        break;
    case InputEventType::PadStick:
        o.U8(tag);
        o.F32(ev.pos.x);
        o.F32(ev.pos.y);
        break;
    case InputEventType::PointerDown:
    case InputEventType::PointerMove:
    case InputEventType::PointerUp: {
        // Mouse positions are whole pixels: two small numbers instead of two floats.
        auto small = [](float v) { return std::fabs(v) < 1e6f && v == std::trunc(v); };
        // Minus zero equals its truncation but would lose its sign as an unsigned integer, so the
        // signbit tests send it down the float path. NaN fails the fabs comparison and goes there
        // too. A mouse event at (640, 360) with finger 0 takes 6 bytes this way instead of 10.
        bool ints = small(ev.pos.x) && small(ev.pos.y) && !std::signbit(ev.pos.x) &&
                    !std::signbit(ev.pos.y);
        o.U8(tag | (ints ? kIntCoords : 0));
        o.Zig(ev.code);
        if (ints) {
            o.Var(static_cast<uint64_t>(ev.pos.x));
            o.Var(static_cast<uint64_t>(ev.pos.y));
        } else {
            o.F32(ev.pos.x);
            o.F32(ev.pos.y);
        }
        break;
    }
    case InputEventType::Text: {
        // Only the bytes before the terminator are stored. The length has a single byte, and
        // GetEvent accepts no more than InputEvent::MaxText.
        size_t len = std::strlen(ev.text);
        o.U8(tag);
        o.U8(static_cast<uint8_t>(len));
        o.Bytes(ev.text, len);
        break;
    }
    case InputEventType::ReleaseAll:
    case InputEventType::AppPause:
        o.U8(tag);
        break;
    case InputEventType::ScreenSize:
        o.U8(tag);
        o.Var(static_cast<uint32_t>(ev.code));
        o.Var(static_cast<uint32_t>(ev.code2));
        break;
    case InputEventType::Count:
        break;
    }
}

// Decodes what PutEvent wrote and checks each value against its range, so codes cast to the enums
// later name existing keys and buttons. On false, in.what holds the reason and ev may be half
// filled.
bool GetEvent(In& in, InputEvent& ev) {
    uint8_t tag;
    if (!in.U8(tag))
        return false;
    uint8_t type = tag & kTypeMask;
    if (type >= static_cast<uint8_t>(InputEventType::Count) || (tag & 0x30))
        return in.Fail("holds an unknown kind of input");
    // Starts from a fresh event, because callers may pass one in use and each type below sets only
    // its own fields.
    ev = InputEvent{};
    ev.type = static_cast<InputEventType>(type);
    ev.down = (tag & kDown) != 0;
    uint64_t a, b;
    switch (ev.type) {
    case InputEventType::Key:
        if (!in.VarMax(a, static_cast<uint64_t>(engine::Key::Count) - 1, "names an unknown key"))
            return false;
        ev.code = static_cast<int32_t>(a);
        return true;
    case InputEventType::PadButton:
        if (!in.VarMax(a, static_cast<uint64_t>(engine::PadButton::Count) - 1,
                       "names an unknown controller button"))
            return false;
        ev.code = static_cast<int32_t>(a);
        return true;
    case InputEventType::PadStick:
        if (!in.F32(ev.pos.x) || !in.F32(ev.pos.y))
            return false;
        if (std::fabs(ev.pos.x) > 1.0f || std::fabs(ev.pos.y) > 1.0f)
            return in.Fail("holds a stick position outside -1..1");
        return true;
    case InputEventType::PointerDown:
    case InputEventType::PointerMove:
    case InputEventType::PointerUp: {
        int64_t finger;
        if (!in.Zig(finger))
            return false;
        if (finger < -1000000 || finger > 1000000)
            return in.Fail("names an impossible finger");
        ev.code = static_cast<int32_t>(finger);
        if (tag & kIntCoords) {
            // The limit matches the fabs(v) < 1e6 test in PutEvent: whole numbers up to 999999 are
            // exact in a float, so the coordinates come back unchanged.
            if (!in.VarMax(a, 999999, "holds a pointer outside the screen") ||
                !in.VarMax(b, 999999, "holds a pointer outside the screen"))
                return false;
            ev.pos = {static_cast<float>(a), static_cast<float>(b)};
            return true;
        }
        return in.F32(ev.pos.x) && in.F32(ev.pos.y);
    }
    case InputEventType::Text: {
        uint8_t len;
        if (!in.U8(len))
            return false;
        if (len > InputEvent::MaxText)
            return in.Fail("holds an over-long text input");
        if (!in.Need(len))
            return false;
        // Copies no terminator, so the end of the text comes from the fresh InputEvent above.
        std::memcpy(ev.text, in.p + in.at, len);
        in.at += len;
        // A zero inside would make strlen see a shorter text than the stored length claims.
        if (std::memchr(ev.text, 0, len))
            return in.Fail("holds a text input with a zero byte");
        return true;
    }
    case InputEventType::ReleaseAll:
    case InputEventType::AppPause:
        return true;
    case InputEventType::ScreenSize:
        if (!in.VarMax(a, kMaxScreen, "holds an impossible screen size") ||
            !in.VarMax(b, kMaxScreen, "holds an impossible screen size"))
            return false;
        if (a == 0 || b == 0)
            return in.Fail("holds an impossible screen size");
        ev.code = static_cast<int32_t>(a);
        ev.code2 = static_cast<int32_t>(b);
        return true;
    case InputEventType::Count:
        break;
    }
    return in.Fail("holds an unknown kind of input");
}

// lastDt carries the frame time from one frame to the next, since a frame stores it only when it
// changes. Frames therefore have to be decoded in order, across chunk borders too. A negative
// lastDt means no time has been seen yet, so the first frame must bring its own.
bool GetFrame(In& in, float& lastDt, Frame& f) {
    uint8_t flags;
    if (!in.U8(flags))
        return false;
    if (flags & ~(kHasDt | kHasEvents))
        return in.Fail("holds a frame with unknown flags");
    if (flags & kHasDt) {
        if (!in.F32(lastDt))
            return false;
        if (lastDt < 0 || lastDt > kMaxDt)
            return in.Fail("holds an impossible frame time");
    } else if (lastDt < 0) {
        return in.Fail("holds a frame without its time");
    }
    f.dt = lastDt;
    // Next and Validate pass the same Frame again and again, so events of the previous frame have
    // to go even when this one has none.
    f.events.clear();
    if (flags & kHasEvents) {
        uint64_t count;
        if (!in.VarMax(count, MaxEventsPerFrame, "holds a frame with too many input events"))
            return false;
        for (uint64_t i = 0; i < count; ++i) {
            InputEvent ev;
            if (!GetEvent(in, ev))
                return false;
            f.events.push_back(ev);
        }
    }
    return true;
}

// Hashes the engine as it stands at the call, so it must run right after the frame it is numbered
// with and before the next one changes the state.
void PutCheckpoint(Out& o, int64_t frame, const engine::Engine& e) {
    engine::Engine::StateParts parts = e.StateHashParts();
    o.Var(static_cast<uint64_t>(frame));
    o.U64(parts.objects);
    o.U64(parts.positions);
    o.U64(parts.counters);
    o.Var(static_cast<uint64_t>(parts.objectCount));
    o.U64(e.StateHash());
}

// Leaves the frame number unchecked; Validate compares it with its own running count.
bool GetCheckpoint(In& in, Checkpoint& c) {
    uint64_t frame, count;
    if (!in.Var(frame) || !in.U64(c.parts.objects) || !in.U64(c.parts.positions) ||
        !in.U64(c.parts.counters) || !in.VarMax(count, 1u << 30, "holds an impossible count") ||
        !in.U64(c.state))
        return false;
    c.frame = static_cast<int64_t>(frame);
    c.parts.objectCount = static_cast<int64_t>(count);
    return true;
}

// Checks no limits itself, while GetHeader refuses longer texts, larger screens or more files than
// it allows. The level goes through Zig because -1 is a legal value.
void PutHeader(Out& o, const Header& h) {
    o.Str(h.programVersion);
    o.U64(h.seed);
    o.Str(h.scene);
    o.Str(h.mode);
    o.Zig(h.level);
    o.Str(h.popup);
    o.Str(h.character);
    o.U8(static_cast<uint8_t>((h.autoplay ? 1 : 0) | (h.windowed ? 2 : 0)));
    o.Var(static_cast<uint32_t>(h.width));
    o.Var(static_cast<uint32_t>(h.height));
    o.U64(h.dataHash);
    o.Var(h.files.size());
    for (const DataFile& f : h.files) {
        o.Str(f.name);
        o.Var(f.bytes.size());
        o.Bytes(f.bytes.data(), f.bytes.size());
    }
}

// Accepts a bare file name only. Both kinds of slash are refused on every platform, as are "." and
// "..", so the name cannot lead out of the folder it is joined to.
bool SafeFileName(const std::string& n) {
    return !n.empty() && n.size() <= 255 && n != "." && n != ".." &&
           n.find('/') == std::string::npos && n.find('\\') == std::string::npos &&
           n.find('\0') == std::string::npos;
}

// Reads all fixed fields first and then tests the values that need more than an upper bound.
// Nothing is narrowed to 32 bits before its range has been checked.
bool GetHeader(In& in, Header& h) {
    int64_t level;
    uint8_t flags;
    uint64_t w, hh, files;
    if (!in.Str(h.programVersion, 64) || !in.U64(h.seed) || !in.Str(h.scene, 128) ||
        !in.Str(h.mode, 32) || !in.Zig(level) || !in.Str(h.popup, 128) ||
        !in.Str(h.character, 128) || !in.U8(flags) ||
        !in.VarMax(w, kMaxScreen, "holds an impossible screen size") ||
        !in.VarMax(hh, kMaxScreen, "holds an impossible screen size") || !in.U64(h.dataHash) ||
        !in.VarMax(files, MaxDataFiles, "lists too many data files"))
        return false;
    if (level < -1 || level > 1000)
        return in.Fail("names an impossible level");
    if (w == 0 || hh == 0)
        return in.Fail("holds an impossible screen size");
    // Bit 0 is autoplay and bit 1 windowed, so 3 is the highest value; a higher bit is refused,
    // not ignored.
    if (flags & ~3u)
        return in.Fail("holds unknown run flags");
    if (!h.character.empty() &&
        (h.character.size() != 1 || h.character[0] < '0' || h.character[0] > '6'))
        return in.Fail("names an unknown character");
    h.level = static_cast<int32_t>(level);
    h.autoplay = flags & 1;
    h.windowed = flags & 2;
    h.width = static_cast<int32_t>(w);
    h.height = static_cast<int32_t>(hh);
    h.files.clear();
    for (uint64_t i = 0; i < files; ++i) {
        DataFile f;
        uint64_t size;
        if (!in.Str(f.name, 255))
            return false;
        if (!SafeFileName(f.name))
            return in.Fail("names a data file outside its folder");
        // Need must pass before the assign below, which copies size bytes straight out of the
        // buffer.
        if (!in.VarMax(size, MaxDataFileBytes, "holds an oversized data file") || !in.Need(size))
            return false;
        f.bytes.assign(in.p + in.at, in.p + in.at + size);
        in.at += size;
        h.files.push_back(std::move(f));
    }
    // Leftover bytes mean that the writer and this reader disagree on the fields, so they count as
    // an error.
    return in.End() ? true : in.Fail("has bytes after its header fields");
}

// Puts the value together byte by byte, so neither alignment nor host byte order matters. The
// caller must have made sure that four bytes are there.
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Finds the size by seeking to the end and compares it with max before allocating. tooBig tells an
// oversized file from an unreadable one; an empty file succeeds with out empty.
bool ReadWholeFile(const fs::path& path, uint64_t max, std::vector<uint8_t>& out, bool& tooBig) {
    tooBig = false;
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return false;
    f.seekg(0, std::ios::end);
    std::streamoff size = f.tellg();
    if (size < 0)
        return false;
    if (static_cast<uint64_t>(size) > max) {
        tooBig = true;
        return false;
    }
    f.seekg(0);
    out.resize(static_cast<size_t>(size));
    if (size > 0 && !f.read(reinterpret_cast<char*>(out.data()), size))
        return false;
    return true;
}

} // namespace

// ------------------------------------------------------------------ helpers

uint32_t Crc32(const uint8_t* p, size_t n) {
    // Built on the first call and then kept; entry i is the effect of shifting the eight bits of i
    // through the polynomial.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i)
        c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

namespace {
// Directory order is unspecified, so the sort is what makes hashes and snapshots repeatable.
// Subfolders are not entered, and a folder that cannot be opened gives an empty list.
std::vector<fs::path> SortedFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    // is_regular_file shares ec with the loop, but increment sets it anew before the loop tests
    // it, so one entry that cannot be examined is passed over without ending the walk.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace

uint64_t HashFolder(const fs::path& dir) {
    engine::Hasher h;
    std::vector<uint8_t> bytes;
    for (const fs::path& p : SortedFiles(dir)) {
        bool big;
        // A file that is unreadable or over MaxFileBytes adds nothing to the hash, not even its
        // name.
        if (!ReadWholeFile(p, MaxFileBytes, bytes, big))
            continue;
        h.Str(p.filename().string());
        // The size goes in ahead of the bytes, so moving content from the end of one file to the
        // start of the next changes what is hashed.
        h.U64(bytes.size());
        h.Bytes(bytes.data(), bytes.size());
    }
    return h.value();
}

// Collects the folder's files for the replay header, within the limits that GetHeader enforces
// when reading them back. Files in skip are left out silently; those that are too big, unreadable
// or over the count are named in *warning, which may be null.
std::vector<DataFile> SnapshotFolder(const fs::path& dir, const std::vector<fs::path>& skip,
                                     std::string* warning) {
    std::vector<DataFile> out;
    std::error_code ec;
    std::vector<fs::path> skipped;
    // Both sides are made canonical, so a file in skip is recognised even when it was given as a
    // relative path or through a link.
    for (const fs::path& s : skip)
        skipped.push_back(fs::weakly_canonical(s, ec));
    for (const fs::path& p : SortedFiles(dir)) {
        if (std::find(skipped.begin(), skipped.end(), fs::weakly_canonical(p, ec)) != skipped.end())
            continue;
        std::string name = p.filename().string();
        if (!SafeFileName(name))
            continue;
        DataFile f;
        f.name = name;
        bool big;
        // Once the list is full, the || stops before the read, and every further file only adds
        // its name to the warning.
        if (out.size() >= MaxDataFiles || !ReadWholeFile(p, MaxDataFileBytes, f.bytes, big)) {
            if (warning)
                *warning += (warning->empty() ? "" : "; ") + name + " is not kept in the replay";
            continue;
        }
        out.push_back(std::move(f));
    }
    return out;
}

// Names the first part of the state that differs, or returns an empty string when all parts agree.
// The object count comes first, because a missing or extra object is a clearer message than the
// hash differences it would bring along. rec.state is not compared here.
std::string CompareCheckpoint(const Checkpoint& rec, const engine::Engine& e) {
    engine::Engine::StateParts now = e.StateHashParts();
    char line[200];
    if (now.objectCount != rec.parts.objectCount) {
        std::snprintf(line, sizeof line, "objects differ (recorded %lld objects, replayed %lld)",
                      static_cast<long long>(rec.parts.objectCount),
                      static_cast<long long>(now.objectCount));
        return line;
    }
    if (now.objects != rec.parts.objects)
        return "objects differ (names, activity or components of the " +
               std::to_string(now.objectCount) + " objects)";
    if (now.positions != rec.parts.positions)
        return "positions differ";
    if (now.counters != rec.parts.counters)
        return "counters differ (the components' state)";
    return "";
}

// ------------------------------------------------------------------ writer

Writer::~Writer() {
    if (file_)
        std::fclose(file_); // what was flushed stays: an incomplete but readable replay
}

// Writes preamble and header at once and flushes them, so the file can be identified from the
// start. On failure file_ is null again, which turns the later calls into no-ops.
bool Writer::Open(const fs::path& path, const Header& header, std::string* error) {
    path_ = path;
    std::error_code ec;
    // An error here is ignored on purpose of the next step: if the folder is still missing, fopen
    // fails and reports it.
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), ec);
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        if (error)
            *error = "--record: cannot write " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    // The header is encoded first because the preamble in front of it holds its length and
    // checksum.
    std::vector<uint8_t> head;
    Out o{head};
    PutHeader(o, header);
    std::vector<uint8_t> pre;
    Out p{pre};
    p.Bytes(kMagic, sizeof kMagic);
    p.U32(header.formatVersion);
    p.U32(static_cast<uint32_t>(head.size()));
    p.U32(Crc32(head.data(), head.size()));
    if (std::fwrite(pre.data(), 1, pre.size(), file_) != pre.size() ||
        std::fwrite(head.data(), 1, head.size(), file_) != head.size() || std::fflush(file_) != 0) {
        // The message is made before fclose, which may change errno.
        if (error)
            *error = "--record: cannot write " + path.string() + ": " + std::strerror(errno);
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    framesOut_.reserve(64 * 1024);
    chunk_.reserve(64 * 1024 + 64);
    return true;
}

// Buffers the input of one frame. Each call needs its AfterFrame before the next AddFrame, because
// chunkFrames_ grows here and frames_ only there; if they drift apart, Validate refuses the
// checkpoint. Events past MaxEventsPerFrame are dropped, since GetFrame would refuse the frame.
void Writer::AddFrame(float dt, const InputEvent* events, size_t count) {
    if (!file_)
        return;
    Out o{framesOut_};
    bool newDt = dt != lastDt_;
    count = std::min<size_t>(count, MaxEventsPerFrame);
    o.U8(static_cast<uint8_t>((newDt ? kHasDt : 0) | (count ? kHasEvents : 0)));
    if (newDt) {
        o.F32(dt);
        // Stays set across flushes, so the first frame of a later chunk may omit its time.
        lastDt_ = dt;
    }
    if (count) {
        o.Var(count);
        for (size_t i = 0; i < count; ++i)
            PutEvent(o, events[i]);
    }
    ++chunkFrames_;
    frameOpen_ = true;
}

void Writer::AfterFrame(const engine::Engine& e) {
    if (!file_ || !frameOpen_)
        return;
    ++frames_;
    frameOpen_ = false;
    // Flushing at half the limit leaves room for the frame that crosses it, the count and the
    // checkpoint, as Validate refuses a payload over MaxChunkBytes.
    if (chunkFrames_ >= CheckpointFrames || framesOut_.size() >= MaxChunkBytes / 2)
        FlushFrames(e);
}

// Builds a payload of frame count, frame bytes and checkpoint, in the order Validate and Next read
// it. frames_ must already include the buffered frames, since the checkpoint is numbered with it.
void Writer::FlushFrames(const engine::Engine& e) {
    chunk_.clear();
    Out o{chunk_};
    o.Var(static_cast<uint64_t>(chunkFrames_));
    o.Bytes(framesOut_.data(), framesOut_.size());
    PutCheckpoint(o, frames_, e);
    WriteChunk(kFramesTag, chunk_);
    framesOut_.clear();
    chunkFrames_ = 0;
}

// After one failed write failed_ blocks all later ones, so no chunk lands behind a partly written
// one. The flush after each chunk limits what a crash can lose to the frames still buffered.
void Writer::WriteChunk(uint8_t tag, const std::vector<uint8_t>& payload) {
    if (failed_)
        return;
    uint8_t head[kChunkHead];
    head[0] = tag;
    uint32_t len = static_cast<uint32_t>(payload.size());
    uint32_t crc = Crc32(payload.data(), payload.size());
    for (int i = 0; i < 4; ++i) {
        // Length at offset 1 and checksum at offset 5, lowest byte first, as ReadU32 expects them.
        head[1 + i] = static_cast<uint8_t>(len >> (8 * i));
        head[5 + i] = static_cast<uint8_t>(crc >> (8 * i));
    }
    if (std::fwrite(head, 1, sizeof head, file_) != sizeof head ||
        std::fwrite(payload.data(), 1, payload.size(), file_) != payload.size() ||
        std::fflush(file_) != 0) {
        failed_ = true;
        engine::Log::Warning("Replay: cannot write %s (%s); the recording stops here",
                             path_.c_str(), std::strerror(errno));
    }
}

// Flushes the remaining frames, adds the end record and closes the file. A second call, or the
// destructor, then finds file_ null and does nothing.
void Writer::Finish(const engine::Engine& e) {
    if (!file_)
        return;
    if (frameOpen_) { // the frame that stopped the run is kept
        ++frames_;
        frameOpen_ = false;
    }
    // An empty frames chunk must not be written: Validate refuses a count of 0.
    if (chunkFrames_ > 0)
        FlushFrames(e);
    chunk_.clear();
    Out o{chunk_};
    o.Var(static_cast<uint64_t>(frames_));
    WriteChunk(kEndTag, chunk_);
    std::fclose(file_);
    file_ = nullptr;
}

// ------------------------------------------------------------------ reader

std::unique_ptr<Reader> Reader::Open(const fs::path& path, std::string* error) {
    std::vector<uint8_t> bytes;
    bool tooBig = false;
    std::error_code ec;
    // Tested first so that a folder gets its own message instead of a general read error.
    if (fs::is_directory(path, ec)) {
        *error = path.string() + ": is a folder, not a replay file";
        return nullptr;
    }
    if (!ReadWholeFile(path, MaxFileBytes, bytes, tooBig)) {
        *error = path.string() + (tooBig ? ": too large for a replay (over " +
                                               std::to_string(MaxFileBytes >> 20) + " MB)"
                                         : ": cannot be read");
        return nullptr;
    }
    return FromBytes(std::move(bytes), path.string(), error);
}

// Takes over the bytes and returns a reader only if all of them pass Validate; otherwise null with
// the reason in *error, which must not be null.
std::unique_ptr<Reader> Reader::FromBytes(std::vector<uint8_t> bytes, const std::string& name,
                                          std::string* error) {
    std::unique_ptr<Reader> r(new Reader());
    r->bytes_ = std::move(bytes);
    r->name_ = name;
    if (r->bytes_.size() > MaxFileBytes) {
        *error = name + ": too large for a replay";
        return nullptr;
    }
    if (!r->Validate(error))
        return nullptr;
    // Validate finds firstChunk_, so the read position can be set only after it.
    r->chunkPos_ = r->firstChunk_;
    return r;
}

// Walks the entire file once, decoding every frame into a scratch object, and fills header_,
// totalFrames_, checkpoints_ and complete_. The tests run from general to specific and each bounds
// what the next one reads, so their order matters.
bool Reader::Validate(std::string* error) {
    auto fail = [&](const std::string& what) {
        *error = name_ + ": " + what;
        return false;
    };
    const uint8_t* b = bytes_.data();
    const size_t n = bytes_.size();
    if (n == 0)
        return fail("the file is empty (not a replay)");
    // A short file that matches the start of the magic counts as cut off: "GMR" is reported as
    // truncated, "GMX" as no replay at all.
    if (n < sizeof kMagic || std::memcmp(b, kMagic, sizeof kMagic) != 0)
        return fail(n < sizeof kMagic && std::memcmp(b, kMagic, n) == 0
                        ? "truncated: the file ends inside its header"
                        : "not a replay file (it does not start with GMREPLAY)");
    if (n < kPreamble)
        return fail("truncated: the file ends inside its header");
    uint32_t version = ReadU32(b + 8);
    // Tested before the header is decoded, because a newer format may lay it out differently.
    if (version > FormatVersion)
        return fail("format version " + std::to_string(version) +
                    " is newer than this program reads (" + std::to_string(FormatVersion) +
                    "); play it with a newer gravemire");
    if (version == 0)
        return fail("format version 0 does not exist: the file is damaged");
    uint32_t headLen = ReadU32(b + 12);
    if (headLen > MaxHeaderBytes)
        return fail("the header claims " + std::to_string(headLen) + " bytes (at most " +
                    std::to_string(MaxHeaderBytes) + "): the file is damaged");
    if (n - kPreamble < headLen)
        return fail("truncated: the file ends inside its header");
    if (Crc32(b + kPreamble, headLen) != ReadU32(b + 16))
        return fail("the header is damaged (checksum mismatch)");
    In hin{b + kPreamble, headLen};
    if (!GetHeader(hin, header_))
        return fail(std::string("the header ") + hin.what);
    header_.formatVersion = version;
    firstChunk_ = kPreamble + headLen;

    size_t at = firstChunk_;
    int64_t frames = 0;
    // Negative means no frame time yet; it lives outside the loop because frames inherit their
    // time across chunks.
    float lastDt = -1;
    Frame scratch;
    while (at < n) {
        const std::string where =
            " (byte " + std::to_string(at) + ", after frame " + std::to_string(frames) + ")";
        // at never exceeds n, so the subtraction holds. With a 100-byte header the first chunk is
        // at 120, and a 50-byte payload puts the next at 120 + 9 + 50 = 179.
        if (n - at < kChunkHead)
            return fail("truncated: the file ends inside a chunk" + where);
        uint8_t tag = b[at];
        uint32_t len = ReadU32(b + at + 1);
        if (tag != kFramesTag && tag != kEndTag)
            return fail("damaged: unknown chunk" + where);
        if (len > MaxChunkBytes)
            return fail("a chunk claims " + std::to_string(len) + " bytes (at most " +
                        std::to_string(MaxChunkBytes) + "): the file is damaged" + where);
        if (n - at - kChunkHead < len)
            return fail("truncated: the file ends inside a chunk" + where);
        const uint8_t* payload = b + at + kChunkHead;
        if (Crc32(payload, len) != ReadU32(b + at + 5))
            return fail("damaged: a chunk fails its checksum" + where);
        In in{payload, len};
        // Only an end record sets complete_. A file that stops right after a frames chunk leaves
        // the loop normally and is accepted as incomplete.
        if (tag == kEndTag) {
            uint64_t total;
            if (!in.Var(total) || !in.End() || static_cast<int64_t>(total) != frames)
                return fail("damaged: the end record does not match the frames" + where);
            if (at + kChunkHead + len != n)
                return fail("damaged: bytes follow the end record" + where);
            complete_ = true;
            break;
        }
        uint64_t count;
        if (!in.Var(count) || count == 0 || count > kMaxChunkFrames)
            return fail("damaged: a chunk holds an impossible number of frames" + where);
        // Each frame takes at least one byte, so a false count soon runs out of payload and fails
        // in GetFrame.
        for (uint64_t i = 0; i < count; ++i)
            if (!GetFrame(in, lastDt, scratch))
                return fail(std::string("damaged: frame ") +
                            std::to_string(frames + static_cast<int64_t>(i) + 1) + " " + in.what +
                            where);
        frames += static_cast<int64_t>(count);
        Checkpoint c;
        // The checkpoint must carry the running total and use up the payload exactly, so a lost,
        // repeated or reordered chunk shows up here.
        if (!GetCheckpoint(in, c) || c.frame != frames || !in.End())
            return fail("damaged: a checkpoint does not match its frames" + where);
        ++checkpoints_;
        at += kChunkHead + len;
    }
    totalFrames_ = frames;
    return true;
}

// Hands out the next frame and returns false at the end record or the end of the bytes. After a
// frame that closes its chunk, atCheckpoint_ is true and checkpoint_ holds the state recorded once
// that frame had run; the next call clears the flag.
bool Reader::Next(Frame& out) {
    atCheckpoint_ = false;
    if (chunkLeft_ == 0) {
        // Validated already: a frames chunk, or the end.
        if (chunkPos_ + kChunkHead > bytes_.size() || bytes_[chunkPos_] != kFramesTag)
            return false;
        uint32_t len = ReadU32(bytes_.data() + chunkPos_ + 1);
        framePos_ = chunkPos_ + kChunkHead;
        frameEnd_ = framePos_ + len;
        // Moved on to the following chunk right away; until chunkLeft_ drops to 0 again, only
        // framePos_ advances.
        chunkPos_ = frameEnd_;
        In in{bytes_.data() + framePos_, frameEnd_ - framePos_};
        uint64_t count = 0;
        in.Var(count);
        chunkLeft_ = static_cast<int64_t>(count);
        // Steps over the frame count, whose length varies, to the first frame.
        framePos_ += in.at;
    }
    In in{bytes_.data() + framePos_, frameEnd_ - framePos_};
    if (!GetFrame(in, lastDt_, out))
        return false;
    framePos_ += in.at;
    ++framesRead_;
    if (--chunkLeft_ == 0) {
        // After the last frame framePos_ stands exactly on the checkpoint. The result is not
        // tested because Validate has already decoded these same bytes.
        In c{bytes_.data() + framePos_, frameEnd_ - framePos_};
        GetCheckpoint(c, checkpoint_);
        atCheckpoint_ = true;
    }
    return true;
}

} // namespace app::replay
