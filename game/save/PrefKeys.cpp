#include "game/save/PrefKeys.h"

#include "engine/Prefs.h"

namespace game::PrefKeys {

int Get(const engine::PreferenceStore& prefs, IntKey key) {
    return prefs.GetInt(key.name, key.missing);
}

float Get(const engine::PreferenceStore& prefs, FloatKey key) {
    return prefs.GetFloat(key.name, key.missing);
}

std::string Get(const engine::PreferenceStore& prefs, StringKey key) {
    return prefs.GetString(key.name, key.missing);
}

std::optional<int> Get(const engine::PreferenceStore& prefs, OptionalIntKey key) {
    if (!prefs.HasKey(key.name))
        return std::nullopt;
    // The store answers a value of another type with the default; two different defaults tell.
    const int a = prefs.GetInt(key.name, 0);
    const int b = prefs.GetInt(key.name, 1);
    if (a != b)
        return std::nullopt;
    return a;
}

void Set(engine::PreferenceStore& prefs, IntKey key, int value) {
    prefs.SetInt(key.name, value);
}

void Set(engine::PreferenceStore& prefs, FloatKey key, float value) {
    prefs.SetFloat(key.name, value);
}

void Set(engine::PreferenceStore& prefs, StringKey key, std::string_view value) {
    prefs.SetString(key.name, value);
}

} // namespace game::PrefKeys
