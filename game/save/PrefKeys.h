#pragma once
// Every key the game keeps in the engine's preference store, with its type and the value read
// when it is missing. Typed keys keep a reader from asking for an int under a float key (which
// the store answers with the default, silently). Readers and writers in any subsystem go through
// Get/Set here so that a key is spelled once.
#include <array>
#include <cfloat>
#include <climits>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class PreferenceStore;
}

namespace game::PrefKeys {

// A stored value outside [min, max] reads as the nearest bound (or, for a flag whose bounds
// mean opposite things, as missing): the file may have been edited or damaged, and a reader
// must not index or loop with it.
struct IntKey {
    std::string_view name;
    int missing;
    int min = INT_MIN;
    int max = INT_MAX;
    bool outOfRangeIsMissing = false;
};
struct FloatKey {
    std::string_view name;
    float missing;
    float min = -FLT_MAX;
    float max = FLT_MAX;
};
struct StringKey {
    std::string_view name;
    std::string_view missing;
};
// A key the game never writes; its readers act on whether it is there at all.
struct OptionalIntKey {
    std::string_view name;
};

// Effects and music volume, 0 to 1; both read 0 until the main menu's first run sets them.
inline constexpr FloatKey soundVolume{"soundVolume", 0.0f, 0.0f, 1.0f};
inline constexpr FloatKey musicVolume{"musicVolume", 0.0f, 0.0f, 1.0f};
// 1 once the main menu has been shown.
inline constexpr IntKey applicationFirstRun{"applicationFirstRun", 0, 0, 1, true};
// Index of the highest unlocked story level (a save keeps stars for 100 levels).
inline constexpr IntKey maxLevelInStoryReached{"maxLevelInStoryReached", 0, 0, 100};
// 1 for players whose save existed before the A/B test, 0 for new installs.
inline constexpr IntKey priorToABTesting{"priorToABTesting", 0, 0, 1, true};
// The remote game type (a RemoteGameType value), written outside the game; its reader handles
// values outside the type.
inline constexpr OptionalIntKey GameTypeABTesting{"GameTypeABTesting"};
inline constexpr IntKey lastRoulleteItem{"lastRoulleteItem", 0, 0};
// Date and time of the last claimed spin.
inline constexpr StringKey lastRouletteDate{"lastRouletteDate", ""};
// Date of the last gift claimed.
inline constexpr StringKey lastDailyGiftDate{"lastDailyGiftDate", ""};
// Day number of the next gift.
inline constexpr IntKey dailyGiftCount{"dailyGiftCount", 0, 0};
// Consent to data processing: 1 accepted, 0 revoked.
inline constexpr IntKey Gdpr_Accepted{"Gdpr_Accepted", 0, 0, 1, true};
// The scene left for the loading scene.
inline constexpr StringKey LastScene{"LastScene", ""};
// The SceneNames value of the scene to load next.
// Its reader falls back on a value that names no scene.
inline constexpr IntKey LoadTargetScene{"LoadTargetScene", 0};

int Get(const engine::PreferenceStore& prefs, IntKey key);
float Get(const engine::PreferenceStore& prefs, FloatKey key);
std::string Get(const engine::PreferenceStore& prefs, StringKey key);
// Empty when the key is missing or holds no int.
std::optional<int> Get(const engine::PreferenceStore& prefs, OptionalIntKey key);
// Written into the store at once; the file follows at the store's next Save().
void Set(engine::PreferenceStore& prefs, IntKey key, int value);
void Set(engine::PreferenceStore& prefs, FloatKey key, float value);
void Set(engine::PreferenceStore& prefs, StringKey key, std::string_view value);

// Brings every stored value of the table into its key's range (or deletes it where out of range
// reads as missing), with a log line for each one changed; the store writes the change at its
// next save. Returns how many were changed.
int ClampStored(engine::PreferenceStore& prefs);

enum class Type { Int, Float, String };
struct KeyInfo {
    std::string_view name;
    Type type;
};
// The whole table, for tools that list or reset the store.
inline constexpr std::array<KeyInfo, 13> All{{
    {soundVolume.name, Type::Float},
    {musicVolume.name, Type::Float},
    {applicationFirstRun.name, Type::Int},
    {maxLevelInStoryReached.name, Type::Int},
    {priorToABTesting.name, Type::Int},
    {GameTypeABTesting.name, Type::Int},
    {lastRoulleteItem.name, Type::Int},
    {lastRouletteDate.name, Type::String},
    {lastDailyGiftDate.name, Type::String},
    {dailyGiftCount.name, Type::Int},
    {Gdpr_Accepted.name, Type::Int},
    {LastScene.name, Type::String},
    {LoadTargetScene.name, Type::Int},
}};

} // namespace game::PrefKeys
