#pragma once
// Key-value preference store (int, float, string), kept in one JSON file in the data folder
// and written atomically on Save(). A damaged or unreadable file is renamed aside with a
// timestamp, logged once, and the store starts empty (every Get returns its default).
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PreferenceStore {
public:
    // Loads path if it exists.
    explicit PreferenceStore(std::filesystem::path path);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the file (temp file, flush, rename). Returns false and logs on failure.
    bool Save();
    bool dirty() const { return dirty_; }
    const std::filesystem::path& path() const { return path_; }
    // Where a damaged file was moved at load, or empty.
    const std::filesystem::path& damagedCopy() const { return damaged_; }

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    std::filesystem::path path_;
    std::filesystem::path damaged_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
};

} // namespace engine
