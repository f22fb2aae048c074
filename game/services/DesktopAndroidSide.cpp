/*
 * Plays the Android side on a desktop: adverts become overlays, settings and remote values come
 * from files in the data folder, and scores and achievements go to a local store. Building it
 * loads the store, the advert settings and the settings file; remote values are there once
 * initRemoteConfig has run. The answers about remote values and the permission travel as
 * AndroidBridge messages to a later frame start, while advert callbacks and sign-in are called
 * directly.
 */
#include "game/services/DesktopAndroidSide.h"

#include "engine/Data.h"
#include "engine/Error.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/OpenFolder.h"
#include "engine/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/services/AdsSettings.h"
#include "game/services/AdvertOverlay.h"
#include "game/services/GamesServiceOverlay.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

namespace game {

// The advert settings go into the shared DesktopAdSettings::Current(), which
// DesktopAdvertisingPackage reads too, so building this side sets the outcomes of both. In the
// last condition ReadSettings stands first because it also applies the file and must run even when
// a group is already stored. With no file and no stored group, DefaultGameTypeGroup is written;
// with "abTestGameType": null, nothing is.
DesktopAndroidSide::DesktopAndroidSide(engine::Engine& e) : engine_(e), store_(e.dataDir()) {
    store_.Load();
    DesktopAdSettings::Current() = DesktopAdSettings::LoadFrom(e.dataDir());
    // A failed load leaves settings_ null: the achievements and leaderboard screens then do not
    // open, while scores and unlocks still reach store_.
    try {
        settings_ = std::make_unique<GamesServiceSettings>(
            GamesServiceSettings::Load(e.AssetPath("data/games_service.json")));
    } catch (const std::exception& ex) {
        engine::Log::Error("Games service screens unavailable: %s", ex.what());
    }
    // The phone's test puts every install in a group; the desktop puts a player nobody grouped
    // in the one with both modes, so the whole game can be played without a settings file.
    if (!ReadSettings() && !engine_.prefs().HasKey(GameTypeABTestingKey))
        engine_.prefs().SetInt(GameTypeABTestingKey, DefaultGameTypeGroup);
}

namespace {

// A key or text from a file, quoted and escaped for a log line.
std::string Quoted(const std::string& text) {
    // With the replace handler, invalid UTF-8 becomes a replacement character; the default handler
    // would throw in the middle of logging an error.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

// Returns whether the file settled the game type group, by a number or by null, not whether it
// could be read. Entries are judged one by one: {"inEU": false, "abTestGameType": 3} sets inEU_,
// logs the second entry and returns false, so the constructor may still store the default group.
bool DesktopAndroidSide::ReadSettings() {
    bool groupSaid = false;
    const std::filesystem::path file = engine_.dataDir() / SettingsFile;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return false;
    std::string text, error;
    if (!engine::Files::ReadAll(file, text, &error)) {
        engine::Log::Error("%s: %s; the desktop stand-in keeps its defaults", file.string().c_str(),
                           error.c_str());
        return false;
    }
    // With exceptions turned off, broken text gives a discarded value, which is not an object, so
    // the check below catches bad syntax as well.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        engine::Log::Error("%s: not a JSON object; the desktop stand-in keeps its defaults",
                           file.string().c_str());
        return false;
    }
    for (const auto& [key, value] : j.items()) {
        // The type is tested before each get, so a value of the wrong type, such as "inEU": 1,
        // ends in the last branch instead of throwing.
        if (key == "writePermission" && value.is_boolean()) {
            writePermission_ = value.get<bool>();
        } else if (key == "inEU" && value.is_boolean()) {
            inEU_ = value.get<bool>();
        } else if (key == "abTestGameType" && value.is_number_integer() &&
                   value.get<int64_t>() >= 0 && value.get<int64_t>() <= 2) {
            engine_.prefs().SetInt(GameTypeABTestingKey, value.get<int>());
            groupSaid = true;
        } else if (key == "abTestGameType" && value.is_null()) {
            groupSaid = true; // no group: the entry is left as it is
        } else {
            engine::Log::Error("%s: %s is not a setting of the desktop stand-in (expected "
                               "\"writePermission\": true or false, \"inEU\": true or false, "
                               "\"abTestGameType\": 0, 1, 2 or null)",
                               file.string().c_str(), Quoted(key).c_str());
        }
    }
    return groupSaid;
}

// Lays the file's values over the defaults already in remote_, so those must be set first. A
// missing or rejected file changes nothing; an accepted one changes just the known keys it names.
void DesktopAndroidSide::ReadRemoteValues() {
    const std::filesystem::path file = engine_.dataDir() / RemoteValuesFile;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return;
    std::string text, error;
    if (!engine::Files::ReadAll(file, text, &error)) {
        engine::Log::Error("%s: %s; the remote values are the defaults", file.string().c_str(),
                           error.c_str());
        return;
    }
    nlohmann::json j;
    std::string duplicate;
    try {
        j = engine::ParseJsonRefusingDuplicates(text, &duplicate);
    } catch (const std::exception& ex) {
        engine::Log::Error("%s: not JSON (%s); the remote values are the defaults",
                           file.string().c_str(), ex.what());
        return;
    }
    // One repeated key rejects the whole file, rather than letting one of its two values win
    // unnoticed.
    if (!duplicate.empty() || !j.is_object()) {
        const std::string why = duplicate.empty() ? std::string("not a JSON object of remote keys")
                                                  : "\"" + duplicate + "\" given twice";
        engine::Log::Error("%s: %s; the remote values are the defaults", file.string().c_str(),
                           why.c_str());
        return;
    }
    // The work is done on a copy, so remote_ keeps its values until the whole file has been gone
    // through.
    RemoteDefaults fetched = remote_;
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        // A string is taken without its quotes, another value as its JSON text: "5" and 5 both
        // become the text 5, and true becomes the text true.
        const nlohmann::json& value = item.value();
        auto known = std::find_if(fetched.begin(), fetched.end(),
                                  [&key](const auto& pair) { return pair.first == key; });
        if (known == fetched.end()) {
            engine::Log::Warning("%s: %s is not a remote key of the game; ignored",
                                 file.string().c_str(), Quoted(key).c_str());
            continue;
        }
        // The remote side serves text; the game checks it.
        known->second = value.is_string()
                            ? value.get<std::string>()
                            : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    remote_ = std::move(fetched);
}

void DesktopAndroidSide::activateSDKs() {
    engine::Log::Info("Android side: advertising started");
    AdvertOverlay::Prepare(engine_);
}

void DesktopAndroidSide::loadInsterstitial(std::string_view) {}

// The callback hears OnContinueWithFlow on both paths: inside this call when there is no fill or
// the advert fails, else when the overlay ends. The overlay's result is ignored, since a skipped
// interstitial goes on as well. The lambda's shared_ptr keeps the callback alive until then.
void DesktopAndroidSide::showInsterstitial(std::string_view, AdCallbackPtr callback) {
    if (!callback)
        return;
    const DesktopAdSettings& s = DesktopAdSettings::Current();
    if (!s.fill || s.fail) {
        callback->OnContinueWithFlow();
        return;
    }
    AdvertOverlay::Open(engine_, AdvertOverlay::Kind::Interstitial, s,
                        [callback](ShowResult) { callback->OnContinueWithFlow(); });
}

void DesktopAndroidSide::loadRewardedVideoAd(std::string_view) {}

// Gives one verdict, earned or declined, and after it OnContinueWithFlow, so the reward is settled
// before the asking screen goes on. With no fill, a failure or the skip setting, both calls come
// before this method returns.
void DesktopAndroidSide::showRewardedVideoAd(std::string_view, AdCallbackPtr callback) {
    if (!callback)
        return;
    const DesktopAdSettings& s = DesktopAdSettings::Current();
    auto declined = [callback] {
        callback->OnRewardedDeclined();
        callback->OnContinueWithFlow();
    };
    if (!s.fill || s.fail || s.rewarded == DesktopAdSettings::Rewarded::Skip) {
        declined();
        return;
    }
    AdvertOverlay::Open(engine_, AdvertOverlay::Kind::Rewarded, s,
                        [callback, declined](ShowResult r) {
                            // Skipped also arrives when another advert opens while this one shows,
                            // so a video cut off that way counts as declined.
                            if (r != ShowResult::Finished) {
                                declined();
                                return;
                            }
                            callback->OnRewardedEarned();
                            callback->OnContinueWithFlow();
                        });
}

void DesktopAndroidSide::logLevelEnded(int level) {
    engine::Log::Info("Android side: level %d ended", level);
}

// The order matters: the file can override just the keys that the defaults put into remote_, and
// the message goes last, when getRemoteValue can answer. A second call starts again from its own
// defaults and rereads the file.
void DesktopAndroidSide::initRemoteConfig(const RemoteDefaults& defaults) {
    remote_ = defaults;
    ReadRemoteValues();
    AndroidBridge::SendMessage(std::string(AndroidMessages::RemoteConfigTarget),
                               std::string(AndroidMessages::OnRemoteValuesFetched), "");
}

// Scans in the order of the defaults; a key that is not among them gives an empty text, the same
// as a key whose value is empty.
std::string DesktopAndroidSide::getRemoteValue(std::string_view key) {
    for (const auto& [k, v] : remote_)
        if (k == key)
            return v;
    return {};
}

void DesktopAndroidSide::showAchievements() {
    if (settings_)
        GamesServiceOverlay::Open(engine_, GamesServiceOverlay::Screen::Achievements, store_,
                                  *settings_);
}

void DesktopAndroidSide::showLeaderboards() {
    if (settings_)
        GamesServiceOverlay::Open(engine_, GamesServiceOverlay::Screen::Leaderboard, store_,
                                  *settings_);
}

void DesktopAndroidSide::sendScoreToLeaderboard(std::string_view id, int64_t score) {
    store_.PostScore(id, score, LocalGamesService::Today());
}

void DesktopAndroidSide::unlockAchievement(std::string_view id) {
    // A string_view need not end in a zero, so the log call is given the length along with the
    // data.
    if (store_.Unlock(id, LocalGamesService::Today()))
        engine::Log::Info("Games service: achievement %.*s unlocked", static_cast<int>(id.size()),
                          id.data());
}

// Sign-in succeeds at once and done runs inside this call. signedIn_ is set before it, so code
// reached from done already finds the flag set.
void DesktopAndroidSide::authenticateLocalUser(std::function<void(bool)> done) {
    signedIn_ = true;
    if (done)
        done(true);
}

// Nobody is asked: the answer is the writePermission setting, sent as text. Being a message, it
// reaches the game at a later frame start, after the asking call has returned.
void DesktopAndroidSide::RequestWritePermission() {
    AndroidBridge::SendMessage(std::string(AndroidMessages::PermissionTarget),
                               std::string(AndroidMessages::PermissionResult),
                               writePermission_ ? "true" : "false");
}

std::string DesktopAndroidSide::GetFolderToWrite() {
    const std::filesystem::path folder = engine_.dataDir() / "screenshots";
    std::error_code ec;
    // A folder that is already there is no error, so calling this before each screenshot is fine;
    // ec reports a folder that could not be made.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        engine::Log::Error("Screenshots folder %s: %s", folder.string().c_str(),
                           ec.message().c_str());
        return {};
    }
    return folder.string();
}

namespace {

// A short note at the bottom of the screen that goes away by itself.
class Toast : public engine::Component {
public:
    // ShowToast adds this component to the canvas object, so what is destroyed after 3.5 seconds
    // is the whole note and not one part of it.
    void Start() override {
        Invoke("Gone", 3.5f, [this] { engine().Destroy(gameObject()); });
    }
};

void ShowToast(engine::Engine& e, const std::string& line) {
    using namespace engine::ui;
    // The earlier note is removed by its name, so two shares within 3.5 seconds do not leave two
    // notes on top of each other.
    if (engine::GameObject* old = e.Find("ShareToast"))
        e.Destroy(old);
    Canvas* canvas = CreateCanvas(e, "ShareToast", 1000);
    canvas->fit = CanvasFit::Screen;
    Image* pill = CreateImage(e, canvas->transform(), "Pill", Anchor::Bottom, {0, -40}, {900, 64},
                              Theme::Ink.WithAlpha(0.88f));
    // Half of the pill's height of 64, which makes its ends fully round.
    pill->cornerRadius = 32;
    pill->raycastTarget = false;
    Text* t = CreateText(e, pill->transform(), "Text", Anchor::Stretch, {0, 0}, {-40, 0}, line, 26,
                         Fonts::Hud, Theme::TextLight, 0);
    t->minFontSize = 14;
    t->raycastTarget = false;
    canvas->gameObject()->AddComponent<Toast>();
}

} // namespace

// The title and text are not used here. An empty path is still recorded and logged, but shows no
// note and opens nothing. Otherwise the note names the file and its folder is opened: for
// /data/screenshots/a.png that is /data/screenshots.
void DesktopAndroidSide::SimpleShareDataImageNative(std::string_view path, std::string_view,
                                                    std::string_view) {
    lastShared_ = std::string(path);
    engine::Log::Info("Share: %s", lastShared_.c_str());
    if (lastShared_.empty())
        return;
    ShowToast(engine_, "Saved " + lastShared_);
    engine::OpenFolder(engine_, std::filesystem::path(lastShared_).parent_path());
}

} // namespace game
