#pragma once
// The persistent services every scene of the app relies on, made by "FirstLoadingServices" or,
// when the program starts in a later scene, by that scene: the progress store and the session
// (on "Services"), the scene trackers (on "SceneNameManager"), the remote configuration (on
// "RemoteConfig"), the games service (achievements, social platform) and the advertising
// service. Later copies of them destroy
// themselves, so a scene may always ask.
#include "engine/Engine.h"

namespace game {
class SaveData;
class SessionData;
} // namespace game

namespace scenes {

struct PersistentServices {
    game::SaveData* save = nullptr;
    game::SessionData* session = nullptr;
    // The session was made now (the command line's run may be applied to it).
    bool sessionCreated = false;
};
// Makes whichever of the services does not exist yet.
PersistentServices EnsurePersistentServices(engine::Engine& e);

// The character controller, the skin manager and the menus' roster over them, for the menu
// scenes (the game scene makes its own two when it is the first scene).
void EnsureCharacters(engine::Engine& e);

// A fresh install (the main menu never shown) hears the game at full volume from its first
// scene on: missing volume keys become 1.0. The program calls it once, before its first scene.
void ApplyFirstLaunch(engine::Engine& e);

} // namespace scenes
