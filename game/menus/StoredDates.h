#pragma once
// The dates the gift screens keep in the preference store ("lastRouletteDate",
// "lastDailyGiftDate"), read safely: a value that is not a stored date counts as absent (with
// a log line naming the key), and one later than now is stored again as now (logged), so a
// clock set back never lengthens a wait.
#include "game/save/PrefKeys.h"

#include <cstdint>
#include <optional>

namespace engine {
class PreferenceStore;
}

namespace game::StoredDates {

// The stored date and time, or nullopt when missing, empty or unreadable.
std::optional<int64_t> Read(engine::PreferenceStore& prefs, PrefKeys::StringKey key, int64_t now);
void Write(engine::PreferenceStore& prefs, PrefKeys::StringKey key, int64_t t);

} // namespace game::StoredDates
