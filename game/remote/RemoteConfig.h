#pragma once
// The remote configuration: a handful of int settings that the Android side may override from
// its remote configuration, and the game type of the A/B test. One persistent instance (the
// object "RemoteConfig", where the Android side sends OnRemoteValuesFetched); a later copy
// destroys its own object. A stand-in registered first in IRemoteConfig keeps its place.
//
// The settings start at the designer's values (assets/data/remote.json) and change only when
// the Android side reports fetched values, in each launch; nothing of them is stored. A fetched
// value is outside input: it must be a whole decimal int inside its setting's range, else the
// update stops at that setting (it and the later ones keep their values) with a log line
// naming the key.
#include "engine/Object.h"
#include "game/services/AndroidSide.h"
#include "game/shared/IRemoteConfig.h"

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The remote settings, in declaration order. A setting's key is its name without "_Remote".
struct RemoteSettings {
    int AdAtBeginingOfTheGame_Remote = 0;
    int GameModesAvaliable_Remote = 2;
    int DiamondsToDropEnemyUltra_Remote = 5;
    int ForcePriorABTestUsersToEndlessMode_Remote = 0;
    int AdNetworkToUse_Remote = 0;

    // The designer's values; throws engine::DataError naming the file and the key.
    static RemoteSettings Load(const std::filesystem::path& path);
    static RemoteSettings Parse(std::string_view json, std::string displayName);
};

// One remote setting: its field, and the values it accepts (designer's and fetched alike).
struct RemoteField {
    std::string_view name;
    int RemoteSettings::*field;
    int min, max;
    // The remote key: the name without "_Remote".
    constexpr std::string_view key() const { return name.substr(0, name.size() - 7); }
};

// Every remote setting; adding one to RemoteSettings and here adds its key.
inline constexpr std::array<RemoteField, 5> RemoteFields{{
    {"AdAtBeginingOfTheGame_Remote", &RemoteSettings::AdAtBeginingOfTheGame_Remote, 0, 1},
    {"GameModesAvaliable_Remote", &RemoteSettings::GameModesAvaliable_Remote, 0, 2},
    {"DiamondsToDropEnemyUltra_Remote", &RemoteSettings::DiamondsToDropEnemyUltra_Remote, 0, 1000},
    {"ForcePriorABTestUsersToEndlessMode_Remote",
     &RemoteSettings::ForcePriorABTestUsersToEndlessMode_Remote, 0, 1},
    {"AdNetworkToUse_Remote", &RemoteSettings::AdNetworkToUse_Remote, 0, 1},
}};

// A remote value's text as an int: the whole text one decimal integer (an optional minus, then
// digits; no spaces, no plus sign) that fits an int. Empty otherwise.
std::optional<int> ParseRemoteInt(std::string_view text);

class RemoteConfig : public engine::Component,
                     public IRemoteConfig,
                     public IAndroidMessageReceiver {
public:
    using RemoteGameType = game::RemoteGameType;
    static constexpr const char* ObjectName = "RemoteConfig";

    static RemoteConfig* Instance() { return instance; }

    // Key to value text, filled by Init() with the settings' values at that moment.
    std::map<std::string, std::string, std::less<>> dicRemoteValues;
    // The remote settings (the designer's values until fetched ones arrive).
    RemoteSettings settings;

    void Awake() override;
    void OnDestroy() override;

    // Sends the settings' current values to the Android side as the remote defaults.
    void Init() override;
    // Fresh values can be read: each setting in declaration order takes its fetched value;
    // the first one missing or bad stops the update there. paramFoo is ignored.
    void OnRemoteValuesFetched(std::string_view paramFoo);
    // The Android side's current text for key; empty when key is not one Init() sent or there
    // is no Android side.
    std::optional<std::string> GetRemoteValue(std::string_view key) const;
    // Endless for a player from before the test while the remote forces it; else the stored
    // "GameTypeABTesting" when it names a type; else Endless.
    RemoteGameType GameType() const override;

    int AdAtBeginingOfTheGame_Remote() const override {
        return settings.AdAtBeginingOfTheGame_Remote;
    }
    int AdNetworkToUse_Remote() const override { return settings.AdNetworkToUse_Remote; }
    int DiamondsToDropEnemyUltra_Remote() const override {
        return settings.DiamondsToDropEnemyUltra_Remote;
    }

    static IAndroidSide* GetActivityHandler();
    // The Android side's map of the same pairs (java.util.HashMap on the phone).
    static IAndroidSide::RemoteDefaults
    getJavaHashmap(const std::map<std::string, std::string, std::less<>>& map);

    bool OnAndroidMessage(std::string_view method, std::string_view value) override;
    void HashState(engine::Hasher& h) const override;

private:
    static inline RemoteConfig* instance = nullptr;
};

} // namespace game
