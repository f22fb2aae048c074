/*
 * Reads the test data from under GM_TEST_DATA and turns it into forms the tests can compare.
 * Fixture gives a save file's raw bytes and Patched a damaged copy of such bytes; Listing splits a
 * text file into keys and expected values, and ListingValue writes a decoded record's field in the
 * same notation, so the two can be compared as strings. Files that cannot be opened, malformed
 * listing lines, unknown keys and patches past the end throw, so a mistake in the test data fails
 * a test instead of being passed over.
 */
#include "tests/nrbf/NrbfFixtures.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace nrbftest {

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        throw std::runtime_error("cannot open " + path);
    }
    // Stream buffer iterators take every byte, whitespace included. An empty file gives an empty
    // vector, not an error.
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> Fixture(const std::string& name) {
    return ReadBytes(std::string(GM_TEST_DATA) + "/nrbf/" + name);
}

std::vector<std::pair<std::string, std::string>> Listing(const std::string& name) {
    std::ifstream f(std::string(GM_TEST_DATA) + "/nrbf/" + name);
    if (!f) {
        throw std::runtime_error("cannot open listing " + name);
    }
    std::vector<std::pair<std::string, std::string>> lines;
    std::string line;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // Splits at the first '=', so a value may contain more of them. Nothing is trimmed, so
        // spaces around the sign would count. Nothing after it gives an empty value, which is how
        // Join writes an empty array.
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            throw std::runtime_error("listing " + name + ": no '=' in: " + line);
        }
        lines.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
    return lines;
}

namespace {
template <class Seq> std::string Join(const Seq& values) {
    std::ostringstream s;
    bool first = true;
    for (auto v : values) {
        if (!first) {
            s << ',';
        }
        first = false;
        // Works for vector<bool> because the sequence is const: its elements are then plain bools.
        // From a non-const one they would be proxy objects and miss this branch.
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, bool>) {
            s << (v ? "true" : "false");
        } else {
            s << v;
        }
    }
    return s.str();
}
} // namespace

std::string ListingValue(const nrbf::PlayerData& r, const std::string& key) {
    using nrbf::Member;
    // The two dotted keys are not member names, so they must be answered before the lookup below,
    // which throws on what it does not know.
    if (key == "lstStarstInLevels.capacity") {
        return std::to_string(r.lstStarstInLevels.Capacity());
    }
    if (key == "lstStarstInLevels.version") {
        return std::to_string(r.lstStarstInLevels.Version());
    }
    const auto m = nrbf::MemberByName(key);
    if (!m) {
        throw std::runtime_error("listing names unknown member " + key);
    }
    // Presence comes before the value, or an absent or null array would look the same as an empty
    // one.
    switch (r.PresenceOf(*m)) {
    case nrbf::Presence::Absent:
        return "<absent>";
    case nrbf::Presence::Null:
        return "null";
    case nrbf::Presence::Present:
        break;
    }
    switch (*m) {
    case Member::experience:
        return std::to_string(r.experience);
    case Member::levelWeapons:
        return Join(r.levelWeapons);
    case Member::unLockedWeapons:
        return Join(r.unLockedWeapons);
    case Member::unlockedCharacters:
        return Join(r.unlockedCharacters);
    case Member::lstStarstInLevels:
        return Join(r.lstStarstInLevels.Values());
    case Member::firstPlayOfTheAplication:
        return r.firstPlayOfTheAplication ? "true" : "false";
    // Expects IntField to give a pointer for every member without a case above. A new member that
    // is not an int needs its own case.
    default:
        return std::to_string(*nrbf::IntField(r, *m));
    }
}

std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> bytes, std::size_t offset,
                                  const std::vector<std::uint8_t>& with) {
    // Ending exactly at the last byte is allowed. The length does not change, so a patch cannot
    // pass for truncation or surplus data.
    if (offset + with.size() > bytes.size()) {
        throw std::out_of_range("patch past the end");
    }
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return bytes;
}

} // namespace nrbftest
