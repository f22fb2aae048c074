#pragma once
// Strict readers for designer data (assets/data/*.json). Every accessor names the file and
// the key path in its DataError; Finish() rejects keys that nobody asked for.
//
//   auto doc = engine::DataFile::Load(engine.AssetPath("data/player.json"));
//   engine::DataObject root = doc.Root();
//   float speed = root.Float("Speed", 0, 100);
//   root.Finish();
#include "engine/Error.h"
#include "engine/Math.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class DataObject {
public:
    // keep holds the parsed document alive for as long as any object into it exists.
    DataObject(std::shared_ptr<const std::string> file, std::string path, const nlohmann::json* j,
               std::shared_ptr<const void> keep = {});
    bool Has(std::string_view key) const;
    float Float(std::string_view key, float min, float max) const;
    float Float(std::string_view key, float min, float max, float defaultValue) const;
    int Int(std::string_view key, int min, int max) const;
    int Int(std::string_view key, int min, int max, int defaultValue) const;
    bool Bool(std::string_view key) const;
    bool Bool(std::string_view key, bool defaultValue) const;
    std::string String(std::string_view key) const;
    std::string String(std::string_view key, std::string_view defaultValue) const;
    Color ColorValue(std::string_view key) const; // "#rrggbb", "#rrggbbaa" or [r,g,b,a]
    Vector2 Vec2(std::string_view key) const;     // [x, y]
    DataObject Object(std::string_view key) const;
    // Array access: Size() and At(i) on an array value obtained with Array(key).
    DataObject Array(std::string_view key) const;
    size_t Size() const;
    DataObject At(size_t i) const;
    bool IsObject() const { return j_->is_object(); }
    bool IsArray() const { return j_->is_array(); }
    bool IsNumber() const { return j_->is_number(); }
    bool IsString() const { return j_->is_string(); }
    float AsFloat(float min, float max) const;
    int AsInt(int min, int max) const;
    std::string AsString() const;
    // Keys of this object, in file order.
    std::vector<std::string> Keys() const;
    // Throws naming the first key of this object that was never read.
    void Finish() const;
    [[noreturn]] void Fail(std::string_view key, std::string_view expected) const;
    const nlohmann::json& raw() const { return *j_; }
    std::string Where(std::string_view key) const;

private:
    const nlohmann::json& Need(std::string_view key) const;
    std::shared_ptr<const std::string> file_;
    std::string path_;
    const nlohmann::json* j_;
    std::shared_ptr<const void> keep_;
    mutable std::shared_ptr<std::set<std::string, std::less<>>> used_;
};

// Parses JSON text; *duplicate is set to the path of the first key given twice in one object
// ("a.b"), or to "(nested deeper than ...)" for a text nested past MAX_JSON_DEPTH, else left
// empty. Throws nlohmann::json::parse_error on bad syntax.
inline constexpr int MAX_JSON_DEPTH = 64;
nlohmann::json ParseJsonRefusingDuplicates(std::string_view text, std::string* duplicate);

class DataFile {
public:
    // Parses the file; a missing file or a JSON syntax error throws DataError naming it.
    static DataFile Load(const std::filesystem::path& path);
    static DataFile Parse(std::string_view text, std::string displayName);
    // The root object; its "version" key is read and checked against the accepted range.
    DataObject Root(int minVersion = 1, int maxVersion = 1) const;
    const std::string& name() const { return *name_; }

private:
    std::shared_ptr<const std::string> name_;
    std::shared_ptr<const nlohmann::json> json_;
};

} // namespace engine
