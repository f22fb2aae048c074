/*
 * Asks for the menu's adverts at Start and turns a watched rewarded video into a run. The click
 * hands AdsImplementation a reward callback and an empty cancel callback, so a declined video
 * leaves the menu as it is. When the reward arrives, startRun is used if it was set; otherwise the
 * scenes are loaded here.
 */
#include "game/services/AdMainMenu.h"

#include "engine/Engine.h"
#include "game/services/AdsImplementation.h"
#include "game/shared/Enums.h"
#include "game/shared/IRunParts.h"

#include <string>

namespace game {

void AdMainMenu::Start() {
    if (AdsImplementation* ads = AdsImplementation::Instance()) {
        ads->LoadInterstitialOnExit();
        ads->LoadRewarded(ads->placements.RewMainMenu);
    }
}

void AdMainMenu::btnTryCharacter_clicked() {
    AdsImplementation* ads = AdsImplementation::Instance();
    if (!ads)
        return;
    // The reward can arrive after this menu is gone, so the callback keeps the object's id and
    // looks the component up again.
    const uint64_t id = gameObject()->id();
    ads->ShowRewarded(ads->placements.RewMainMenu,
                      [id] {
                          engine::Engine* e = engine::Engine::TryGet();
                          if (!e)
                              return;
                          engine::GameObject* go = e->FindById(id);
                          auto* self = go ? go->GetComponent<AdMainMenu>() : nullptr;
                          // With the menu gone, self is null and the earned run still starts
                          // through the scenes below.
                          if (self && self->startRun) {
                              self->startRun();
                              return;
                          }
                          // Through the loading scene when the scene flow is there, else straight
                          // in.
                          ISceneFlow* flow = e->FindObjectOfType<ISceneFlow>();
                          const std::string_view loading = SceneName(SceneNames::Loading);
                          if (flow && e->HasScene(loading)) {
                              flow->GoNextScene(static_cast<int>(SceneNames::GameScene));
                              e->LoadScene(loading);
                          } else {
                              e->LoadScene(SceneName(SceneNames::GameScene));
                          }
                      },
                      {});
}

} // namespace game
