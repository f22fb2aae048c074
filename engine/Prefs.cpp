/*
 * Keeps typed preferences in memory and moves them to and from one JSON file with a backup beside
 * it. The constructor loads the main file, or failing that the backup; setters change only the map
 * and mark it dirty, and Save() writes the whole map out. lastGood_ carries the text of the last
 * good file from Load() to Save(), which turns it into the next backup. When Load() leaves a
 * reason in blocked_, each later Save() refuses, so a file that could not be read or moved is not
 * overwritten.
 */
#include "engine/Prefs.h"

#include "engine/Data.h"
#include "engine/Files.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace engine {

using nlohmann::json;

PreferenceStore::PreferenceStore(std::filesystem::path path) : path_(std::move(path)) {
    Load();
}

// Appends to the whole name instead of replacing the extension: "prefs.json" gives
// "prefs.json.bak".
std::filesystem::path PreferenceStore::BackupPath() const {
    std::filesystem::path p = path_;
    p += ".bak";
    return p;
}

// Builds a fresh map and returns it only when the whole text passes, so the caller's values are
// untouched by a damaged file. Structural errors throw and are turned into *problem below; a value
// that is merely out of range skips its own key.
std::optional<PreferenceStore::Values>
PreferenceStore::ParseText(const std::string& text, const std::string& file, std::string* problem) {
    try {
        std::string duplicate;
        // A repeated key makes the file damaged, since either value could be the intended one.
        // Text starting with '(' is used as the message as it stands; other text is quoted as a
        // key name.
        json j = ParseJsonRefusingDuplicates(text, &duplicate);
        if (!duplicate.empty())
            throw std::runtime_error(duplicate[0] == '(' ? duplicate
                                                         : "key \"" + duplicate + "\" given twice");
        // The order matters: contains() runs before each j[...] because indexing a missing key of
        // a non-const json object inserts a null. The size test refuses any extra top-level key.
        if (!j.is_object() || !j.contains("version") || !j["version"].is_number_integer() ||
            j["version"].get<int>() != 1 || !j.contains("values") || !j["values"].is_object() ||
            j.size() != 2)
            throw std::runtime_error("expected {\"version\": 1, \"values\": {...}}");
        Values loaded;
        for (auto& [k, v] : j["values"].items()) {
            if (!v.is_object() || !v.contains("type") || !v.contains("value") || v.size() != 2)
                throw std::runtime_error("key \"" + k + "\": expected {\"type\", \"value\"}");
            // A type that is not a string becomes "", matches no branch below and ends in the
            // throw.
            const std::string type = v["type"].is_string() ? v["type"].get<std::string>() : "";
            const json& val = v["value"];
            // Values of the right kind that the writer could not give back as read are dropped
            // alone: the rest of the file is good.
            std::string refused;
            // The stored type tag decides, not the look of the number: {"type": "float", "value":
            // 3} loads as 3.0f, while "int" with 3.5 is damage.
            if (type == "int" && val.is_number_integer()) {
                // Unsigned values are compared as uint64_t first. Read as int64_t,
                // 18446744073709551615 would turn into -1 and pass the range test.
                const bool fits = val.is_number_unsigned()
                                      ? val.get<std::uint64_t>() <= INT32_MAX
                                      : val.get<std::int64_t>() >= INT32_MIN &&
                                            val.get<std::int64_t>() <= INT32_MAX;
                if (fits)
                    loaded[k] = val.get<int>();
                else
                    refused = "an int past 32 bits";
            } else if (type == "float" && val.is_number()) {
                // Checked as a double before narrowing, because converting a double beyond the
                // float range is undefined: 1e300 is refused here, 0.1 passes.
                const double d = val.get<double>();
                if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max())
                    loaded[k] = static_cast<float>(d);
                else
                    refused = "past the float range";
            } else if (type == "string" && val.is_string()) {
                // The limit is inclusive and counts bytes: 4096 bytes load, 4097 are refused.
                if (val.get_ref<const std::string&>().size() <= MAX_STRING)
                    loaded[k] = val.get<std::string>();
                else
                    refused = "a string longer than " + std::to_string(MAX_STRING) + " bytes";
            } else {
                // An unknown tag or a mismatched value condemns the whole file, unlike the range
                // refusals above.
                throw std::runtime_error("key \"" + k + "\": bad type or value");
            }
            if (!refused.empty())
                Log::Warning("Preference file %s: key \"%s\" holds %s (%s); the key is ignored",
                             file.c_str(), k.c_str(), val.dump().substr(0, 40).c_str(),
                             refused.c_str());
        }
        return loaded;
    } catch (const std::exception& e) {
        *problem = e.what();
        return std::nullopt;
    }
}

// Tries the main file, deals with a bad one, then tries the backup. A main file that is simply
// missing is no error, but the backup is still tried.
void PreferenceStore::Load() {
    const std::filesystem::path backup = BackupPath();
    std::string text, err, problem;
    Files::ReadFailure why = Files::ReadFailure::None;
    bool mainThere = true;
    // Three ways on from here: good text returns early, a missing file clears mainThere, and
    // anything else leaves its reason in problem. A parse failure leaves why as it was, so it is
    // handled as damage, not as a read error.
    if (Files::ReadAll(path_, text, &err, Files::PREFS_BYTES, &why)) {
        if (auto v = ParseText(text, path_.string(), &problem)) {
            values_ = std::move(*v);
            lastGood_ = std::move(text);
            return;
        }
    } else if (why == Files::ReadFailure::Missing) {
        mainThere = false;
    } else {
        problem = err;
    }

    if (mainThere && why == Files::ReadFailure::Io) {
        // Not the file's fault: it stays, and nothing is written over it in this process.
        blocked_ = "the preference file " + path_.string() + " could not be read (" + err + ")";
        Log::Error("Preference file %s cannot be read (%s); it is left as it is and settings "
                   "will not be saved in this session",
                   path_.c_str(), err.c_str());
    } else if (mainThere) {
        // Moving the file away frees the path for the next save. If the move fails, blocked_ is
        // set so that Save() cannot destroy the only copy.
        damaged_ = Files::MoveAside(path_, "damaged");
        if (damaged_.empty())
            blocked_ =
                "the damaged preference file " + path_.string() + " could not be moved aside";
        Log::Error("Preference file %s is damaged (%s); moved aside to %s", path_.c_str(),
                   problem.c_str(), damaged_.empty() ? "(could not move it)" : damaged_.c_str());
    }

    std::string btext, berr, bproblem;
    Files::ReadFailure bwhy = Files::ReadFailure::None;
    if (Files::ReadAll(backup, btext, &berr, Files::PREFS_BYTES, &bwhy)) {
        if (auto v = ParseText(btext, backup.string(), &bproblem)) {
            values_ = std::move(*v);
            restored_ = true;
            // Records that the backup already has this text, so the next Save() does not rewrite
            // it. The copy must come before btext is moved from on the next line.
            backupHolds_ = btext;
            lastGood_ = std::move(btext);
            // Put the file back in place at the next save.
            dirty_ = mainThere || !values_.empty();
            if (mainThere)
                Log::Warning("Preferences restored from the backup %s", backup.c_str());
            return;
        }
        Log::Error("Preference backup %s is damaged too (%s); using default values", backup.c_str(),
                   bproblem.c_str());
    } else if (bwhy != Files::ReadFailure::Missing) {
        Log::Error("Preference backup %s cannot be read (%s); using default values", backup.c_str(),
                   berr.c_str());
    } else if (mainThere) {
        Log::Error("Preference file %s had no backup; using default values", path_.c_str());
    }
    // Nothing was usable. dirty_ stays false, so starting with defaults does not by itself ask for
    // a save.
    values_.clear();
}

// A key stored under another type counts as absent: GetInt on a float returns the default, with no
// conversion. GetFloat and GetString follow the same rule.
int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return defaultValue;
    if (auto* v = std::get_if<int>(&it->second))
        return *v;
    return defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return defaultValue;
    if (auto* v = std::get_if<float>(&it->second))
        return *v;
    return defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return std::string(defaultValue);
    if (auto* v = std::get_if<std::string>(&it->second))
        return *v;
    return std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Put(key, value);
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity; the library would write null, which ParseText rejects, losing
    // the whole file at the next load.
    if (!std::isfinite(value))
        value = 0; // never write a value the file cannot hold
    Put(key, value);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    // Cut to the limit ParseText enforces, so a 5000-byte value is kept as its first 4096 bytes
    // instead of being dropped on reload.
    Put(key, std::string(value.substr(0, MAX_STRING)));
}
void PreferenceStore::Put(std::string_view key, Value value) {
    // Setting what is already there writes nothing.
    auto it = values_.find(key);
    // Variants compare the held type before the value, so replacing int 1 with float 1.0f still
    // counts as a change.
    if (it != values_.end() && it->second == value)
        return;
    values_.insert_or_assign(std::string(key), std::move(value));
    dirty_ = true;
}
bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.count(key) > 0;
}
// Deleting an absent key leaves dirty_ alone, so it causes no write.
void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}
void PreferenceStore::DeleteAll() {
    values_.clear();
    dirty_ = true;
}

bool PreferenceStore::Save() {
    if (!blocked_.empty()) {
        Log::Warning("Preferences not saved: %s", blocked_.c_str());
        // Cleared although nothing was written, so a caller that polls dirty() does not retry and
        // log again until another value changes.
        dirty_ = false;
        return false;
    }
    // Starts as an explicit object: a default json is null, and with no preferences it would be
    // written as null, which ParseText refuses.
    json values = json::object();
    for (auto& [k, v] : values_) {
        if (auto* i = std::get_if<int>(&v))
            values[k] = {{"type", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&v))
            values[k] = {{"type", "float"}, {"value", *f}};
        else
            values[k] = {{"type", "string"}, {"value", std::get<std::string>(v)}};
    }
    json doc = {{"version", 1}, {"values", values}};
    std::string text = doc.dump(2) + "\n";
    std::string err;
    // The backup first: a kill between the two writes leaves the old values in both files.
    if (!lastGood_.empty() && backupHolds_ != lastGood_ && lastGood_ != text) {
        if (Files::WriteAtomic(BackupPath(), lastGood_, &err))
            backupHolds_ = lastGood_;
        else
            Log::Warning("Preference backup not written: %s", err.c_str());
    }
    if (!Files::WriteAtomic(path_, text, &err)) {
        // dirty_ and lastGood_ keep their values here, so a later call can try again with the
        // right backup text.
        Log::Error("Could not save preferences: %s", err.c_str());
        return false;
    }
    lastGood_ = std::move(text);
    dirty_ = false;
    return true;
}

} // namespace engine
