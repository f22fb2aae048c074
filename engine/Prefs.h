#pragma once
// Key-value preference store (int, float, string), kept in one JSON file in the data folder
// and written atomically on Save(), with the previous good file kept as "<file>.bak".
//  - A damaged file (not JSON of the store's shape, or no regular file) is renamed aside with a
//    timestamp and logged; the backup is loaded when it reads, else the store starts empty.
//  - A file that cannot be read for now (no permission, an I/O error) is left as it is: the
//    backup's values are used if it reads, and nothing is saved over the file in this process.
//  - A value the store could not write back as read (a float past the float range, an int past
//    32 bits, a string over MAX_STRING bytes) drops that key alone, with a log line.
#include <filesystem>
#include <map>
#include <optional>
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
    // Writes the file (temp file, flush, rename) after keeping the previous one as the backup.
    // Returns false and logs on failure. The engine calls it at the end of a frame that changed
    // a value and when the app is paused.
    bool Save();
    bool dirty() const { return dirty_; }
    // Why Save() writes nothing in this process, or empty.
    const std::string& saveBlocked() const { return blocked_; }
    // True when the values came from the backup at load.
    bool restoredFromBackup() const { return restored_; }
    static constexpr std::size_t MAX_STRING = 4096;
    const std::filesystem::path& path() const { return path_; }
    // Where a damaged file was moved at load, or empty.
    const std::filesystem::path& damagedCopy() const { return damaged_; }

private:
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;
    void Load();
    void Put(std::string_view key, Value value);
    // Parses the file's text; an empty optional with *problem set when it is damaged.
    static std::optional<Values> ParseText(const std::string& text, const std::string& file,
                                           std::string* problem);
    std::filesystem::path BackupPath() const;
    std::filesystem::path path_;
    std::filesystem::path damaged_;
    Values values_;
    // The text of the newest file known on disk and readable, and what the backup holds.
    std::string lastGood_;
    std::optional<std::string> backupHolds_;
    std::string blocked_;
    bool restored_ = false;
    bool dirty_ = false;
};

} // namespace engine
