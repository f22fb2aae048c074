/*
 * Reads, writes and repairs typed preferences. The Get overloads bring a number into its key's
 * range on the way out and leave the store alone, while ClampStored corrects the stored values
 * themselves. Set stores what it is given without checking it, so the range is kept by the reading
 * side.
 */
#include "game/save/PrefKeys.h"

#include "engine/Log.h"
#include "engine/Prefs.h"

#include <algorithm>

namespace game::PrefKeys {

int Get(const engine::PreferenceStore& prefs, IntKey key) {
    const int v = prefs.GetInt(key.name, key.missing);
    // For a flag the nearest bound could mean the opposite: Gdpr_Accepted stored as 7 would clamp
    // to 1, consent given, so it reads as its missing value 0 instead.
    if (key.outOfRangeIsMissing && (v < key.min || v > key.max))
        return key.missing;
    return std::clamp(v, key.min, key.max);
}

float Get(const engine::PreferenceStore& prefs, FloatKey key) {
    return std::clamp(prefs.GetFloat(key.name, key.missing), key.min, key.max);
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

namespace {
// Returns true only when the store was changed. A missing key, or one whose two reads differ
// because it holds no int, is left alone.
bool ClampInt(engine::PreferenceStore& prefs, IntKey key) {
    const std::string_view name = key.name;
    if (!prefs.HasKey(name) || prefs.GetInt(name, 0) != prefs.GetInt(name, 1))
        return false;
    const int v = prefs.GetInt(name, 0), c = std::clamp(v, key.min, key.max);
    if (v == c)
        return false;
    if (key.outOfRangeIsMissing) {
        engine::Log::Warning("Preference \"%.*s\" = %d is outside %d to %d; removed",
                             static_cast<int>(name.size()), name.data(), v, key.min, key.max);
        prefs.DeleteKey(name);
        return true;
    }
    engine::Log::Warning("Preference \"%.*s\" = %d is outside %d to %d; set to %d",
                         static_cast<int>(name.size()), name.data(), v, key.min, key.max, c);
    prefs.SetInt(name, c);
    return true;
}
bool ClampFloat(engine::PreferenceStore& prefs, FloatKey key) {
    if (!prefs.HasKey(key.name) || prefs.GetFloat(key.name, 0.0f) != prefs.GetFloat(key.name, 1.0f))
        return false;
    const float v = prefs.GetFloat(key.name, 0), c = std::clamp(v, key.min, key.max);
    if (v == c)
        return false;
    engine::Log::Warning("Preference \"%.*s\" = %g is outside %g to %g; set to %g",
                         static_cast<int>(key.name.size()), key.name.data(), static_cast<double>(v),
                         static_cast<double>(key.min), static_cast<double>(key.max),
                         static_cast<double>(c));
    prefs.SetFloat(key.name, c);
    return true;
}
} // namespace

// Each helper's bool adds 0 or 1 to the count. A new key with bounds must be added to one of these
// lists; LoadTargetScene is absent because its range is the whole of int.
int ClampStored(engine::PreferenceStore& prefs) {
    int changed = 0;
    for (FloatKey k : {soundVolume, musicVolume})
        changed += ClampFloat(prefs, k);
    for (IntKey k : {applicationFirstRun, maxLevelInStoryReached, priorToABTesting,
                     lastRoulleteItem, dailyGiftCount, Gdpr_Accepted})
        changed += ClampInt(prefs, k);
    return changed;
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
