/*
 * Keeps dates as formatted text in the preferences, so Read must parse and check what Write stored
 * before a caller may count from it.
 */
#include "game/menus/StoredDates.h"

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/WallClock.h"

#include <string>

namespace game::StoredDates {

std::optional<int64_t> Read(engine::PreferenceStore& prefs, PrefKeys::StringKey key, int64_t now) {
    const std::string text = PrefKeys::Get(prefs, key);
    if (text.empty())
        return std::nullopt;
    const std::optional<int64_t> t = engine::WallClock::Parse(text);
    if (!t) {
        engine::Log::Warning("\"%.*s\" holds no date (\"%.40s\"); taken as never",
                             static_cast<int>(key.name.size()), key.name.data(), text.c_str());
        return std::nullopt;
    }
    // With now at 1000 and a stored 5000, the store is rewritten to 1000 and 1000 is returned, so
    // later reads measure from that moment.
    if (*t > now) {
        engine::Log::Warning("\"%.*s\" lies in the future (%s); kept as now",
                             static_cast<int>(key.name.size()), key.name.data(), text.c_str());
        Write(prefs, key, now);
        return now;
    }
    return *t;
}

void Write(engine::PreferenceStore& prefs, PrefKeys::StringKey key, int64_t t) {
    PrefKeys::Set(prefs, key, engine::WallClock::Format(t));
}

} // namespace game::StoredDates
