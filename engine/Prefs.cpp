#include "engine/Prefs.h"

#include "engine/Files.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <system_error>

namespace engine {

using nlohmann::json;

PreferenceStore::PreferenceStore(std::filesystem::path path) : path_(std::move(path)) {
    Load();
}

void PreferenceStore::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec))
        return;
    std::string text, err;
    std::string problem;
    if (!Files::ReadAll(path_, text, &err, Files::PREFS_BYTES)) {
        problem = err;
    } else {
        try {
            json j = json::parse(text);
            if (!j.is_object() || !j.contains("version") || !j["version"].is_number_integer() ||
                j["version"].get<int>() != 1 || !j.contains("values") || !j["values"].is_object())
                throw std::runtime_error("expected {\"version\": 1, \"values\": {...}}");
            std::map<std::string, Value, std::less<>> loaded;
            for (auto& [k, v] : j["values"].items()) {
                if (!v.is_object() || !v.contains("type") || !v.contains("value") || v.size() != 2)
                    throw std::runtime_error("key \"" + k + "\": expected {\"type\", \"value\"}");
                const std::string type = v["type"].is_string() ? v["type"].get<std::string>() : "";
                const json& val = v["value"];
                if (type == "int" && val.is_number_integer())
                    loaded[k] = val.get<int>();
                else if (type == "float" && val.is_number())
                    loaded[k] = val.get<float>();
                else if (type == "string" && val.is_string())
                    loaded[k] = val.get<std::string>();
                else
                    throw std::runtime_error("key \"" + k + "\": bad type or value");
            }
            values_ = std::move(loaded);
            return;
        } catch (const std::exception& e) {
            problem = e.what();
        }
    }
    damaged_ = Files::MoveAside(path_, "damaged");
    Log::Error("Preference file %s is damaged (%s); moved aside to %s; using default values",
               path_.c_str(), problem.c_str(),
               damaged_.empty() ? "(could not move it)" : damaged_.c_str());
    values_.clear();
}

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
    values_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value))
        value = 0; // never write a value the file cannot hold
    values_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    dirty_ = true;
}
bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.count(key) > 0;
}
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
    std::string err;
    if (!Files::WriteAtomic(path_, doc.dump(2) + "\n", &err)) {
        Log::Error("Could not save preferences: %s", err.c_str());
        return false;
    }
    dirty_ = false;
    return true;
}

} // namespace engine
