/*
 * Makes the long-lived objects that scenes share, each only when it is missing, so a builder may
 * call these functions on every build. Every check here looks twice: at the class's registered
 * instance, then through Live at components added earlier in the same build that have not woken
 * yet. Most of the objects are marked to survive scene loads. ApplyFirstLaunch stands apart and
 * touches nothing but stored preferences.
 */
#include "scenes/Services.h"

#include "engine/Prefs.h"
#include "game/characters/CharacterController.h"
#include "game/characters/CharactersData.h"
#include "game/characters/SkinManager.h"
#include "game/menus/CharacterRoster.h"
#include "game/menus/CustomSceneController.h"
#include "game/menus/SceneNameManager.h"
#include "game/menus/ServicesHolder.h"
#include "game/remote/RemoteConfig.h"
#include "game/save/PrefKeys.h"
#include "game/save/SaveData.h"
#include "game/save/SessionData.h"
#include "game/services/GamesServices.h"
#include "game/services/ScreenShootManager.h"

namespace scenes {

using namespace engine;

namespace {
// Inside a scene build the new components wake at the end of the batch, so the instances are
// not registered yet: the ones made earlier in this build are remembered here.
template <class T> T* Live(Engine& e) {
    // An object already marked destroyed can still be found, but it is about to go, so it counts
    // as missing and the caller makes a new one.
    if (T* t = e.FindObjectOfType<T>())
        if (!t->gameObject()->destroyed())
            return t;
    return nullptr;
}
} // namespace

// On return both save and session are set, whether they were found or made here.
PersistentServices EnsurePersistentServices(Engine& e) {
    PersistentServices out;
    out.save = game::SaveData::Instance() ? game::SaveData::Instance() : Live<game::SaveData>(e);
    out.session =
        game::SessionData::Instance() ? game::SessionData::Instance() : Live<game::SessionData>(e);
    // One object carries whichever of the two is missing. With a save but no session, the new
    // object gets the holder and a session, and out.save keeps pointing at the existing store.
    if (!out.save || !out.session) {
        GameObject* services = e.CreateObject("Services");
        services->DontDestroyOnLoad();
        services->AddComponent<game::ServicesHolder>();
        if (!out.save)
            out.save = services->AddComponent<game::SaveData>();
        if (!out.session) {
            out.session = services->AddComponent<game::SessionData>();
            // Stays false when the session was found, so a second call does not report it as new
            // again.
            out.sessionCreated = true;
        }
    }
    if (!game::ScreenShootManager::Instance() && !Live<game::ScreenShootManager>(e)) {
        GameObject* shots = e.CreateObject("ScreenShootManager");
        shots->DontDestroyOnLoad();
        shots->AddComponent<game::ScreenShootManager>();
    }
    // The two components are made together on one object, so testing for the controller stands for
    // both.
    if (!game::CustomSceneController::Instance() && !Live<game::CustomSceneController>(e)) {
        GameObject* names = e.CreateObject("SceneNameManager");
        names->DontDestroyOnLoad();
        names->AddComponent<game::SceneNameManager>();
        names->AddComponent<game::CustomSceneController>();
    }
    // Before the advertising service, which starts it at its first frame.
    if (!game::RemoteConfig::Instance() && !Live<game::RemoteConfig>(e)) {
        // The settings are assigned straight after the component is added. During a scene build
        // components wake at the end of the batch, so they are in place by then.
        GameObject* remote = e.CreateObject(game::RemoteConfig::ObjectName);
        remote->DontDestroyOnLoad();
        remote->AddComponent<game::RemoteConfig>()->settings =
            game::RemoteSettings::Load(e.AssetPath("data/remote.json"));
    }
    game::EnsureGamesServices(e);
    game::EnsureAdsService(e);
    return out;
}

// The character data file is read only if no controller exists; later menu scenes skip the load.
void EnsureCharacters(Engine& e) {
    if (!game::CharacterController::Instance() && !Live<game::CharacterController>(e))
        game::CharacterController::Create(
            e, game::CharactersSettings::Load(e.AssetPath("data/characters.json")));
    if (!game::SkinManager::Instance() && !Live<game::SkinManager>(e))
        game::SkinManager::Create(e);
    // The test goes through the interface, so another roster that has registered itself is kept
    // and this one is not made.
    if (!game::ICharacterRoster::Instance() && !Live<game::CharacterRoster>(e))
        e.CreateObject("CharacterRoster")->AddComponent<game::CharacterRoster>();
}

// Does nothing once the first-run key holds 1. Until then it fills in missing keys and never
// overwrites: with music stored at 0.3 and no sound key, sound becomes 1.0 and music stays at 0.3.
void ApplyFirstLaunch(Engine& e) {
    PreferenceStore& prefs = e.prefs();
    if (game::PrefKeys::Get(prefs, game::PrefKeys::applicationFirstRun) == 1)
        return;
    bool changed = false;
    for (game::PrefKeys::FloatKey key : {game::PrefKeys::soundVolume, game::PrefKeys::musicVolume})
        if (!prefs.HasKey(key.name)) {
            game::PrefKeys::Set(prefs, key, 1.0f);
            changed = true;
        }
    // Skips the write to storage when both keys were already there.
    if (changed)
        prefs.Save();
}

} // namespace scenes
