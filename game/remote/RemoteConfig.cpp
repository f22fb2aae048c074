/*
 * Keeps a small set of int settings that start from a data file and can be replaced by values
 * fetched on the Android side. Init sends the current values out as defaults and records their
 * keys; a later message leads to OnRemoteValuesFetched, which reads each key back as text, checks
 * it and writes it into the settings. Init has to come first, because GetRemoteValue answers only
 * for recorded keys. The RemoteFields table drives loading, sending, updating and hashing alike,
 * so these steps agree on names, ranges and order.
 */
#include "game/remote/RemoteConfig.h"

#include "engine/Data.h"
#include "engine/Engine.h"
#include "engine/Hash.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Singleton.h"
#include "game/save/PrefKeys.h"
#include "game/save/SaveData.h"
#include "game/services/DesktopAndroidSide.h"

#include <charconv>
#include <cstdio>

namespace game {

// The desktop's stand-in writes the test group where GameType reads it.
static_assert(DesktopAndroidSide::GameTypeABTestingKey == PrefKeys::GameTypeABTesting.name);

namespace {

RemoteSettings FromFile(const engine::DataFile& file) {
    engine::DataObject root = file.Root();
    RemoteSettings s;
    // The file uses the full field name with "_Remote", while the Android side gets the shorter
    // key(). The range passed here is the same one that fetched values are checked against.
    for (const RemoteField& f : RemoteFields)
        s.*f.field = root.Int(f.name, f.min, f.max);
    root.Finish();
    return s;
}

// A fetched text as it may go into a log line: printable ASCII, the rest as \xNN, cut short.
std::string Printable(std::string_view text) {
    constexpr size_t kMax = 40;
    std::string out;
    for (size_t i = 0; i < text.size() && i < kMax; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The backslash and the quote are escaped too, so the quoted text in the log has one clear
        // end and a real backslash cannot be taken for an escape.
        if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
            out += static_cast<char>(c);
        } else {
            // Room for a backslash, an x, two hex digits and the terminating zero. The unsigned
            // char above keeps bytes from 0x80 up at two digits, for example 0xe9 as \xe9.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    if (text.size() > kMax)
        out += "...";
    return out;
}

} // namespace

RemoteSettings RemoteSettings::Load(const std::filesystem::path& path) {
    return FromFile(engine::DataFile::Load(path));
}

RemoteSettings RemoteSettings::Parse(std::string_view json, std::string displayName) {
    return FromFile(engine::DataFile::Parse(json, std::move(displayName)));
}

std::optional<int> ParseRemoteInt(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    // from_chars stops at the first character that does not fit, so "12a" gives 12 with ptr before
    // end and is refused here. A number too large for an int arrives as an error in ec.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

void RemoteConfig::Awake() {
    // A copy that fails to claim the place must not touch the shared pointers below.
    if (!engine::Singleton<RemoteConfig>::Claim(this))
        return;
    instance = this;
    if (!IRemoteConfig::Instance())
        SetInstance(this);
    // The record asks whichever configuration the menus see (a stand-in registered first).
    SaveData::remoteGameType = [] {
        const IRemoteConfig* live = IRemoteConfig::Instance();
        return live ? live->GameType() : RemoteGameType::Endless;
    };
}

void RemoteConfig::OnDestroy() {
    engine::Singleton<RemoteConfig>::Release(this);
    // A duplicate is destroyed as well; without this test it would clear the pointers and the
    // callback of the live instance.
    if (instance != this)
        return;
    instance = nullptr;
    if (IRemoteConfig::Instance() == this)
        SetInstance(nullptr);
    SaveData::remoteGameType.Reset();
}

IAndroidSide* RemoteConfig::GetActivityHandler() {
    return AndroidBridge::Side();
}

IAndroidSide::RemoteDefaults
RemoteConfig::getJavaHashmap(const std::map<std::string, std::string, std::less<>>& map) {
    IAndroidSide::RemoteDefaults out;
    out.reserve(map.size());
    for (const auto& [key, value] : map)
        out.emplace_back(key, value);
    return out;
}

void RemoteConfig::Init() {
    // The map is a snapshot: later fetched values go into settings and not into this map, until
    // Init runs again.
    for (const RemoteField& f : RemoteFields)
        dicRemoteValues[std::string(f.key())] = std::to_string(settings.*f.field);
    if (IAndroidSide* side = GetActivityHandler())
        side->initRemoteConfig(getJavaHashmap(dicRemoteValues));
}

std::optional<std::string> RemoteConfig::GetRemoteValue(std::string_view key) const {
    // Only keys that Init recorded are passed on, so before Init every key comes back empty and an
    // update stops at its first setting.
    if (dicRemoteValues.find(key) == dicRemoteValues.end())
        return std::nullopt;
    IAndroidSide* side = GetActivityHandler();
    if (!side)
        return std::nullopt;
    return side->getRemoteValue(key);
}

void RemoteConfig::OnRemoteValuesFetched(std::string_view /*paramFoo*/) {
    for (const RemoteField& f : RemoteFields) {
        const std::string_view key = f.key();
        const std::optional<std::string> text = GetRemoteValue(key);
        if (!text) {
            engine::Log::Error("Remote values: \"%.*s\" was not sent to the Android side; the "
                               "update stops there",
                               static_cast<int>(key.size()), key.data());
            return;
        }
        const std::optional<int> value = ParseRemoteInt(*text);
        // For GameModesAvaliable, with range 0 to 2, "2" is taken and "3" ends the update.
        // Settings earlier in the table have already been written by then and keep their new
        // values.
        if (!value || *value < f.min || *value > f.max) {
            engine::Log::Error("Remote values: \"%.*s\" = \"%s\" is not a whole number from %d to "
                               "%d; it and the settings after it keep their values",
                               static_cast<int>(key.size()), key.data(), Printable(*text).c_str(),
                               f.min, f.max);
            return;
        }
        settings.*f.field = *value;
    }
    engine::Log::Info("Remote values: AdAtBeginingOfTheGame %d, GameModesAvaliable %d, "
                      "DiamondsToDropEnemyUltra %d, ForcePriorABTestUsersToEndlessMode %d, "
                      "AdNetworkToUse %d",
                      settings.AdAtBeginingOfTheGame_Remote, settings.GameModesAvaliable_Remote,
                      settings.DiamondsToDropEnemyUltra_Remote,
                      settings.ForcePriorABTestUsersToEndlessMode_Remote,
                      settings.AdNetworkToUse_Remote);
}

RemoteGameType RemoteConfig::GameType() const {
    const engine::PreferenceStore& prefs = engine().prefs();
    // Both conditions must hold, and they come before the stored group, so the remote switch wins
    // over a GameTypeABTesting value already saved for such a player.
    if (PrefKeys::Get(prefs, PrefKeys::priorToABTesting) == 1 &&
        settings.ForcePriorABTestUsersToEndlessMode_Remote == 1)
        return RemoteGameType::Endless;
    const std::optional<int> stored = PrefKeys::Get(prefs, PrefKeys::GameTypeABTesting);
    // The range is checked before the cast, so a stored number outside Endless to Both never
    // becomes an enum value and falls through to Endless.
    if (stored && *stored >= static_cast<int>(RemoteGameType::Endless) &&
        *stored <= static_cast<int>(RemoteGameType::Both))
        return static_cast<RemoteGameType>(*stored);
    return RemoteGameType::Endless;
}

bool RemoteConfig::OnAndroidMessage(std::string_view method, std::string_view value) {
    if (method != AndroidMessages::OnRemoteValuesFetched)
        return false;
    // A copy that is not the live instance ignores the values but still reports the message as
    // handled.
    if (instance == this)
        OnRemoteValuesFetched(value);
    return true;
}

void RemoteConfig::HashState(engine::Hasher& h) const {
    // The hash depends on the order of RemoteFields, so reordering the table changes it even when
    // the values are equal.
    for (const RemoteField& f : RemoteFields)
        h.I32(settings.*f.field);
}

} // namespace game
