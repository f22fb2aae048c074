/*
 * Turns a decoded record into JSON and back. Both directions walk the members by index and switch
 * on the same cases, so a change to one switch usually needs its twin in the other. ToJson writes
 * null where a member has no value, while FromJson checks each value's type and range before
 * storing it, then records the member's presence. The small readers below throw on bad input
 * through one shared path, so a failed import never yields a half-filled record.
 */
#include "app/save/SaveJson.h"

#include "game/save/nrbf/Codec.h"

#include <limits>
#include <string>

namespace gravemire_save {

using nrbf::Member;
using nrbf::Presence;

namespace {

// ToJson and FromJson share these four names for what is not a member of its own. FromJson's check
// for unknown keys has to list each of them, or it would refuse ToJson's own output.
constexpr const char* LIBRARY_KEY = "library";
constexpr const char* CAPACITY_KEY = "lstStarstInLevels.capacity";
constexpr const char* VERSION_KEY = "lstStarstInLevels.version";
constexpr const char* REPAIRS_KEY = "repairs";

// Null and absent members both come out as null. The result starts as an explicit array because a
// default JSON value is null, and a present but empty array has to come out as [].
template <class Array>
nlohmann::ordered_json ArrayOrNull(const nrbf::PlayerData& r, Member m, const Array& values) {
    if (r.PresenceOf(m) != Presence::Present) {
        return nullptr;
    }
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (auto v : values) {
        a.push_back(v);
    }
    return a;
}

[[noreturn]] void Bad(std::string_view key, const std::string& expected,
                      const nlohmann::json& found) {
    // Containers by kind only: printing a deeply nested one would recurse without bound.
    std::string shown =
        found.is_structured() ? std::string("an ") + found.type_name() : found.dump();
    // Keeps the message to one short line: a value of 80 characters is cut to 57 plus "...", which
    // makes 60.
    if (shown.size() > 60) {
        shown = shown.substr(0, 57) + "...";
    }
    throw std::runtime_error("key '" + std::string(key) + "': expected " + expected + ", found " +
                             shown);
}

// Returns `v` if it is an integer within lo..hi, both ends included, and throws otherwise.
// Unsigned values are compared as unsigned first, since one above the int64 maximum would turn
// negative if converted before the check.
std::int64_t Integer(std::string_view key, const nlohmann::json& v, std::int64_t lo,
                     std::int64_t hi) {
    const std::string range = "an integer from " + std::to_string(lo) + " to " + std::to_string(hi);
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        // The parser keeps every non-negative integer as unsigned: the lower bound holds too.
        if (u > static_cast<std::uint64_t>(hi) || (lo > 0 && u < static_cast<std::uint64_t>(lo))) {
            Bad(key, range, v);
        }
        return static_cast<std::int64_t>(u);
    }
    // Fractions and values written like 1.0 end here, as do integers too large for 64 bits, which
    // the parser stores as floating point.
    if (!v.is_number_integer()) {
        Bad(key, range, v);
    }
    const auto i = v.get<std::int64_t>();
    if (i < lo || i > hi) {
        Bad(key, range, v);
    }
    return i;
}

std::int32_t Int32(std::string_view key, const nlohmann::json& v) {
    return static_cast<std::int32_t>(Integer(key, v, std::numeric_limits<std::int32_t>::min(),
                                             std::numeric_limits<std::int32_t>::max()));
}

bool Bool(std::string_view key, const nlohmann::json& v) {
    if (!v.is_boolean()) {
        Bad(key, "true or false", v);
    }
    return v.get<bool>();
}

// Null gives Presence::Null and leaves `out` empty.
template <class T, class Read>
Presence Array(std::string_view key, const nlohmann::json& v, std::vector<T>& out, Read read,
               const char* what) {
    out.clear();
    if (v.is_null()) {
        return Presence::Null;
    }
    if (!v.is_array()) {
        Bad(key, std::string("an array of ") + what + " or null", v);
    }
    // Checked before any element is converted, so an oversized array fails with its count and not
    // with an error about one entry.
    if (v.size() > nrbf::MAX_ARRAY_ENTRIES) {
        throw std::runtime_error("key '" + std::string(key) + "': expected at most " +
                                 std::to_string(nrbf::MAX_ARRAY_ENTRIES) + " entries, found " +
                                 std::to_string(v.size()));
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The index goes into the key, so a wrong fourth entry of levelWeapons is reported as
        // "levelWeapons[3]".
        out.push_back(read(std::string(key) + "[" + std::to_string(i) + "]", v[i]));
    }
    return Presence::Present;
}

} // namespace

nlohmann::ordered_json ToJson(const nrbf::PlayerData& r, const std::vector<nrbf::Repair>& repairs) {
    nlohmann::ordered_json j;
    j[LIBRARY_KEY] = r.libraryName;
    // The output type keeps insertion order, so the dump lists members in index order, after the
    // library and before the repairs.
    for (std::size_t i = 0; i < nrbf::MEMBER_COUNT; ++i) {
        const auto m = static_cast<Member>(i);
        const std::string name(nrbf::MemberName(m));
        // Only members that are not references stop here; an absent array or list goes on to the
        // switch, where ArrayOrNull gives null.
        if (r.PresenceOf(m) == Presence::Absent && !nrbf::IsReferenceMember(m)) {
            j[name] = nullptr;
            continue;
        }
        switch (m) {
        case Member::experience:
            j[name] = r.experience;
            break;
        case Member::levelWeapons:
            j[name] = ArrayOrNull(r, m, r.levelWeapons);
            break;
        case Member::unLockedWeapons:
            j[name] = ArrayOrNull(r, m, r.unLockedWeapons);
            break;
        case Member::unlockedCharacters:
            j[name] = ArrayOrNull(r, m, r.unlockedCharacters);
            break;
        case Member::lstStarstInLevels:
            j[name] = ArrayOrNull(r, m, r.lstStarstInLevels.Values());
            // Capacity and version are written only for a present list, which matches FromJson
            // refusing them beside a null one.
            if (r.PresenceOf(m) == Presence::Present) {
                j[CAPACITY_KEY] = r.lstStarstInLevels.Capacity();
                j[VERSION_KEY] = r.lstStarstInLevels.Version();
            }
            break;
        case Member::firstPlayOfTheAplication:
            j[name] = r.firstPlayOfTheAplication;
            break;
        default:
            // IntField's result is dereferenced unchecked, so a member that is not a 32-bit
            // integer needs its own case above, here and in FromJson.
            j[name] = *nrbf::IntField(r, m);
            break;
        }
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const nrbf::Repair& rep : repairs) {
        list.push_back(nrbf::RepairName(rep));
    }
    j[REPAIRS_KEY] = list;
    return j;
}

nrbf::PlayerData FromJson(const nlohmann::json& j) {
    if (!j.is_object()) {
        throw std::runtime_error("expected a JSON object (a dump of a save file)");
    }
    // Refusing unknown keys catches misspelt optional ones, which would otherwise be dropped
    // silently in favour of their defaults.
    for (const auto& [key, value] : j.items()) {
        if (key != LIBRARY_KEY && key != CAPACITY_KEY && key != VERSION_KEY && key != REPAIRS_KEY &&
            !nrbf::MemberByName(key)) {
            throw std::runtime_error("unknown key '" + key + "'");
        }
    }
    nrbf::PlayerData r;
    // Without the key the name stays as a default PlayerData has it. The contains test is
    // required, here and below, because [] on a const object must not be given a missing key.
    if (j.contains(LIBRARY_KEY)) {
        const auto& v = j[LIBRARY_KEY];
        if (!v.is_string() || v.get<std::string>().empty()) {
            Bad(LIBRARY_KEY, "a non-empty string", v);
        }
        r.libraryName = v.get<std::string>();
    }
    auto readInt = [](const std::string& k, const nlohmann::json& v) { return Int32(k, v); };
    auto readBool = [](const std::string& k, const nlohmann::json& v) { return Bool(k, v); };
    for (std::size_t i = 0; i < nrbf::MEMBER_COUNT; ++i) {
        const auto m = static_cast<Member>(i);
        const std::string name(nrbf::MemberName(m));
        if (!j.contains(name)) {
            throw std::runtime_error("missing key '" + name + "'");
        }
        const nlohmann::json& v = j[name];
        // Scalars keep this value, since their readers throw on null; only the arrays and the list
        // can change it to Null.
        Presence p = Presence::Present;
        switch (m) {
        case Member::experience:
            r.experience = Integer(name, v, std::numeric_limits<std::int64_t>::min(),
                                   std::numeric_limits<std::int64_t>::max());
            break;
        case Member::levelWeapons:
            p = Array(name, v, r.levelWeapons, readInt, "integers");
            break;
        case Member::unLockedWeapons:
            p = Array(name, v, r.unLockedWeapons, readBool, "booleans");
            break;
        case Member::unlockedCharacters:
            p = Array(name, v, r.unlockedCharacters, readBool, "booleans");
            break;
        case Member::lstStarstInLevels: {
            std::vector<std::int32_t> values;
            p = Array(name, v, values, readInt, "integers");
            if (p == Presence::Null) {
                if (j.contains(CAPACITY_KEY) || j.contains(VERSION_KEY)) {
                    throw std::runtime_error("key '" + std::string(CAPACITY_KEY) +
                                             "' or '.version' given for a null list");
                }
                r.lstStarstInLevels = nrbf::IntList{};
                break;
            }
            // Array has already held the count to MAX_ARRAY_ENTRIES, so the range for the capacity
            // below, from count up to that limit, is never empty.
            const auto count = static_cast<std::int32_t>(values.size());
            std::int64_t capacity = count;
            if (j.contains(CAPACITY_KEY)) {
                capacity = Integer(CAPACITY_KEY, j[CAPACITY_KEY], count,
                                   static_cast<std::int64_t>(nrbf::MAX_ARRAY_ENTRIES));
            }
            std::int32_t version = 0;
            if (j.contains(VERSION_KEY)) {
                version = Int32(VERSION_KEY, j[VERSION_KEY]);
            }
            // Spare slots are filled with zero: three values with capacity 4 become four slots,
            // the last one 0, and a count of 3. Without a capacity key there are no spare slots.
            values.resize(static_cast<std::size_t>(capacity), 0);
            r.lstStarstInLevels = nrbf::IntList::FromSlots(std::move(values), count, version);
            break;
        }
        case Member::firstPlayOfTheAplication:
            r.firstPlayOfTheAplication = Bool(name, v);
            break;
        default:
            *nrbf::IntField(r, m) = Int32(name, v);
            break;
        }
        // Set once the value has been read, so presence and content agree for each member.
        r.SetPresence(m, p);
    }
    return r;
}

} // namespace gravemire_save
