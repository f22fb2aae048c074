/*
 * Turns JSON text into a shared, read-only document and hands out typed views that check what they
 * read. DataFile::Load reads the text, Parse builds the document and refuses repeated keys or deep
 * nesting, and Root checks the version before returning the first view. Object, Array and At lead
 * to deeper views that carry the file name, the key path and shared ownership of the document.
 * Each lookup that finds a key records it in the view's set, which Finish compares with the keys
 * present, so Finish has to come after the reads. Bad data ends in a DataError that names its
 * place.
 */
#include "engine/Data.h"

#include "engine/Files.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace engine {

using nlohmann::json;

// Each view built here starts with an empty set of used keys, while copies of a view share one
// set. Two calls of Object with the same key therefore give views that track their reads
// separately.
DataObject::DataObject(std::shared_ptr<const std::string> file, std::string path, const json* j,
                       std::shared_ptr<const void> keep)
    : file_(std::move(file)), path_(std::move(path)), j_(j), keep_(std::move(keep)),
      used_(std::make_shared<std::set<std::string, std::less<>>>()) {}

// Builds the place named in errors: file player.json, path "weapons[2]" and key "damage" give
// "player.json: weapons[2].damage". A key that begins with a bracket is joined without a dot, and
// an empty path with an empty key gives "(root)".
std::string DataObject::Where(std::string_view key) const {
    std::string w = *file_ + ": ";
    if (!path_.empty())
        w += path_;
    if (!key.empty()) {
        if (!path_.empty() && key[0] != '[')
            w += ".";
        w += std::string(key);
    }
    if (path_.empty() && key.empty())
        w += "(root)";
    return w;
}

void DataObject::Fail(std::string_view key, std::string_view expected) const {
    throw DataError(Where(key) + ": " + std::string(expected));
}

// Testing for a key also marks it as used, so Finish accepts an optional key whose value was not
// read. On a value that is not an object the answer is false, without an error.
bool DataObject::Has(std::string_view key) const {
    if (!j_->is_object())
        return false;
    bool has = j_->contains(std::string(key));
    if (has)
        used_->insert(std::string(key));
    return has;
}

// The shared lookup behind the keyed readers. The returned reference points into the document,
// which keep_ holds alive. A key whose value is null counts as present, so it reaches the caller's
// type check and does not fall back to a default.
const json& DataObject::Need(std::string_view key) const {
    if (!j_->is_object())
        Fail({}, "expected an object");
    auto it = j_->find(std::string(key));
    if (it == j_->end())
        Fail(key, "missing key");
    used_->insert(std::string(key));
    return *it;
}

namespace {
std::string Range(float lo, float hi) {
    char b[96];
    std::snprintf(b, sizeof b, "expected a number in [%g, %g]", lo, hi);
    return b;
}
} // namespace

float DataObject::Float(std::string_view key, float min, float max) const {
    const json& v = Need(key);
    if (!v.is_number())
        Fail(key, Range(min, max));
    // Read and compared as a double, before narrowing. The finite check is needed because NaN
    // compares false with both limits and would pass them.
    double d = v.get<double>();
    if (!std::isfinite(d) || d < min || d > max)
        Fail(key, Range(min, max) + ", got " + v.dump());
    return static_cast<float>(d);
}
// The default stands in for a missing key only and is not checked against the range. A key that is
// present with a bad value still throws.
float DataObject::Float(std::string_view key, float min, float max, float defaultValue) const {
    return Has(key) ? Float(key, min, max) : defaultValue;
}

int DataObject::Int(std::string_view key, int min, int max) const {
    const json& v = Need(key);
    char b[96];
    std::snprintf(b, sizeof b, "expected an integer in [%d, %d]", min, max);
    // The library stores 3.0 as a floating-point number, so it is refused here although its value
    // is whole.
    if (!v.is_number_integer())
        Fail(key, b);
    // The wider type lets a value such as 3000000000 be reported as out of range before the
    // narrowing to int could change it.
    long long x = v.get<long long>();
    if (x < min || x > max)
        Fail(key, std::string(b) + ", got " + v.dump());
    return static_cast<int>(x);
}
int DataObject::Int(std::string_view key, int min, int max, int defaultValue) const {
    return Has(key) ? Int(key, min, max) : defaultValue;
}

bool DataObject::Bool(std::string_view key) const {
    const json& v = Need(key);
    if (!v.is_boolean())
        Fail(key, "expected true or false");
    return v.get<bool>();
}
bool DataObject::Bool(std::string_view key, bool defaultValue) const {
    return Has(key) ? Bool(key) : defaultValue;
}

std::string DataObject::String(std::string_view key) const {
    const json& v = Need(key);
    if (!v.is_string())
        Fail(key, "expected a string");
    return v.get<std::string>();
}
std::string DataObject::String(std::string_view key, std::string_view defaultValue) const {
    return Has(key) ? String(key) : std::string(defaultValue);
}

namespace {
// Accepts exactly six or eight hex digits after the sign, in either case. The output is written
// only on success, so a failed parse leaves the caller's colour as it was.
bool ParseHexColor(const std::string& s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
        return false;
    // Alpha starts at 255 and stays there for the short form, which fills just the first three
    // entries.
    unsigned v[4] = {0, 0, 0, 255};
    // Each round reads two digits: a text of 7 characters gives rounds 0 to 2 and one of 9 gives
    // rounds 0 to 3.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        unsigned x = 0;
        for (int k = 0; k < 2; ++k) {
            char c = s[1 + i * 2 + static_cast<size_t>(k)];
            x <<= 4;
            if (c >= '0' && c <= '9')
                x |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                x |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                x |= static_cast<unsigned>(c - 'A' + 10);
            else
                return false;
        }
        v[i] = x;
    }
    out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}
} // namespace

// A string that does not parse is not an array either, so it falls through to the final Fail. For
// example, "#ff8000" gives red 1, green 128/255, blue 0 and alpha 1.
Color DataObject::ColorValue(std::string_view key) const {
    const json& v = Need(key);
    Color c;
    if (v.is_string() && ParseHexColor(v.get<std::string>(), c))
        return c;
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        float f[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number())
                Fail(key, "expected colour components as numbers in [0, 1]");
            f[i] = v[i].get<float>();
            // Written as a negated test so that NaN, which fails both comparisons, is refused too.
            if (!(f[i] >= 0 && f[i] <= 1))
                Fail(key, "expected colour components in [0, 1]");
        }
        return {f[0], f[1], f[2], f[3]};
    }
    Fail(key, "expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]");
}

Vector2 DataObject::Vec2(std::string_view key) const {
    const json& v = Need(key);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        Fail(key, "expected [x, y]");
    float x = v[0].get<float>(), y = v[1].get<float>();
    // Checked after narrowing, so a number such as 1e39, finite as a double but too large for a
    // float, is refused.
    if (!std::isfinite(x) || !std::isfinite(y))
        Fail(key, "expected finite numbers");
    return {x, y};
}

DataObject DataObject::Object(std::string_view key) const {
    const json& v = Need(key);
    if (!v.is_object())
        Fail(key, "expected an object");
    std::string p = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    return DataObject(file_, p, &v, keep_);
}

DataObject DataObject::Array(std::string_view key) const {
    const json& v = Need(key);
    if (!v.is_array())
        Fail(key, "expected an array");
    std::string p = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    return DataObject(file_, p, &v, keep_);
}

// A plain value such as a number has size 0, so a loop over Size simply does not run.
size_t DataObject::Size() const {
    return j_->is_array() || j_->is_object() ? j_->size() : 0;
}

// The new path gets the index, as in "waves[1]", while an index out of range is reported against
// the array itself.
DataObject DataObject::At(size_t i) const {
    if (!j_->is_array() || i >= j_->size())
        Fail({}, "index out of range");
    return DataObject(file_, path_ + "[" + std::to_string(i) + "]", &(*j_)[i], keep_);
}

// The As readers work on the view's own value and pass an empty key to Fail, so the error names
// the path alone, for example "sizes[3]".
float DataObject::AsFloat(float min, float max) const {
    if (!j_->is_number())
        Fail({}, Range(min, max));
    double d = j_->get<double>();
    if (!std::isfinite(d) || d < min || d > max)
        Fail({}, Range(min, max) + ", got " + j_->dump());
    return static_cast<float>(d);
}

int DataObject::AsInt(int min, int max) const {
    if (!j_->is_number_integer())
        Fail({}, "expected an integer");
    long long x = j_->get<long long>();
    if (x < min || x > max)
        Fail({}, "integer out of range, got " + j_->dump());
    return static_cast<int>(x);
}

std::string DataObject::AsString() const {
    if (!j_->is_string())
        Fail({}, "expected a string");
    return j_->get<std::string>();
}

// Listing the keys does not mark them as used; each still has to be read before Finish will accept
// it.
std::vector<std::string> DataObject::Keys() const {
    std::vector<std::string> out;
    if (j_->is_object())
        for (auto it = j_->begin(); it != j_->end(); ++it)
            out.push_back(it.key());
    return out;
}

// Looks at one level only: nested objects keep their own sets and need their own Finish. Views of
// arrays and plain values pass without a check.
void DataObject::Finish() const {
    if (!j_->is_object())
        return;
    for (auto it = j_->begin(); it != j_->end(); ++it)
        if (!used_->count(it.key()))
            Fail(it.key(), "unknown key");
}

DataFile DataFile::Load(const std::filesystem::path& path) {
    std::string text, err;
    if (!Files::ReadAll(path, text, &err))
        throw DataError(err);
    return Parse(text, path.filename().string());
}

namespace {

// nlohmann's DOM builder, with the key check (its own keeps the last of two keys unseen).
struct DuplicateCheckingBuilder {
    // The entries of open point into this member, so the builder must stay where it is while a
    // parse is running.
    json root;
    std::vector<json*> open; // containers being filled, outermost first
    json* slot = nullptr;    // where the next value of the innermost object goes
    std::string found;       // path of the first key given twice

    // Puts a value at the root, at the end of the innermost array or in the slot of the last key
    // read. Only the innermost container grows, so when an array moves its elements none of them
    // is an open container.
    template <class V> json* Add(V&& v) {
        if (open.empty()) {
            root = json(std::forward<V>(v));
            return &root;
        }
        json& top = *open.back();
        if (top.is_array()) {
            top.get_ref<json::array_t&>().emplace_back(std::forward<V>(v));
            return &top.get_ref<json::array_t&>().back();
        }
        *slot = json(std::forward<V>(v));
        return slot;
    }
    // "a.b[].c": the keys from the root to the innermost open container ("[]" for an element).
    std::string PathOfOpen() const {
        std::string path;
        // Starts at 1 because the root has no key. Each level's key is found by comparing
        // addresses among its parent's values, a slow search that runs once per text at most.
        for (size_t i = 1; i < open.size(); ++i) {
            const json& parent = *open[i - 1];
            if (parent.is_array()) {
                path += "[]";
                continue;
            }
            for (const auto& [key, value] : parent.get_ref<const json::object_t&>())
                if (&value == open[i]) {
                    path += (path.empty() ? "" : ".") + key;
                    break;
                }
        }
        return path;
    }

    // These handlers return true to let the parser go on; the comma discards the pointer from Add.
    bool null() { return Add(nullptr), true; }
    bool boolean(bool v) { return Add(v), true; }
    bool number_integer(json::number_integer_t v) { return Add(v), true; }
    bool number_unsigned(json::number_unsigned_t v) { return Add(v), true; }
    bool number_float(json::number_float_t v, const std::string&) { return Add(v), true; }
    bool string(std::string& v) { return Add(std::move(v)), true; }
    bool binary(json::binary_t& v) { return Add(json::binary(std::move(v))), true; }
    bool start_object(std::size_t) {
        open.push_back(Add(json::value_t::object));
        return true;
    }
    bool start_array(std::size_t) {
        open.push_back(Add(json::value_t::array));
        return true;
    }
    bool end_object() {
        open.pop_back();
        return true;
    }
    bool end_array() {
        open.pop_back();
        return true;
    }
    // try_emplace adds an empty value for a new key and leaves an old one in place, so one lookup
    // both tests and inserts. The slot stays valid while siblings are added, because the default
    // object type is a node-based map.
    bool key(std::string& k) {
        auto [it, fresh] = open.back()->get_ref<json::object_t&>().try_emplace(k);
        if (!fresh && found.empty()) {
            const std::string path = PathOfOpen();
            found = path.empty() ? k : path + "." + k;
        }
        slot = &it->second;
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        // Passes the parser's own exception on, which DataFile::Parse catches to add the file
        // name.
        throw e;
    }
};

} // namespace

json ParseJsonRefusingDuplicates(std::string_view text, std::string* duplicate) {
    // No file of ours nests deeper than a few levels; a deeper one is refused before parsing,
    // which keeps the key paths below small.
    int depth = 0;
    // Brackets inside strings must not count as nesting, and an escaped quote must not end a
    // string, hence the two flags.
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Level 64 is still accepted; the 65th open bracket stops the scan.
            if (++depth > MAX_JSON_DEPTH) {
                if (duplicate)
                    *duplicate =
                        "(nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels)";
                return json();
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    // The parser keeps the last of two equal keys; a file meant one of them, so neither is
    // trusted. The document is built here, event by event, so a key is checked against the
    // object it goes into; the path is worked out only for the first key found twice.
    DuplicateCheckingBuilder builder;
    json::sax_parse(text, &builder);
    if (duplicate)
        *duplicate = std::move(builder.found);
    // The explicit move is needed because a member of a local object would otherwise be copied on
    // return.
    return std::move(builder.root);
}

DataFile DataFile::Parse(std::string_view text, std::string displayName) {
    DataFile f;
    f.name_ = std::make_shared<const std::string>(std::move(displayName));
    std::string duplicate;
    try {
        f.json_ = std::make_shared<const json>(ParseJsonRefusingDuplicates(text, &duplicate));
    } catch (const json::parse_error& e) {
        throw DataError(*f.name_ + ": not valid JSON (" + e.what() + ")");
    }
    // The nesting message arrives through the same string as a key path; its leading parenthesis
    // keeps the duplicate-key wording off it.
    if (!duplicate.empty())
        throw DataError(*f.name_ + ": " + duplicate +
                        (duplicate[0] == '(' ? "" : ": key given twice"));
    return f;
}

// The document is passed twice, as the value to view and as the owner to hold, so the view stays
// usable after this DataFile is gone.
DataObject DataFile::Root(int minVersion, int maxVersion) const {
    DataObject root(name_, "", json_.get(), json_);
    if (!json_->is_object())
        root.Fail({}, "expected an object at the top");
    // The result is dropped on purpose: the call throws on a wrong version and marks the key as
    // used for Finish.
    root.Int("version", minVersion, maxVersion);
    return root;
}

} // namespace engine
