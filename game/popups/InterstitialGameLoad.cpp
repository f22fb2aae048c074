/*
 * Prepares the game scene's adverts, pays the double-brains reward and passes on the Android
 * permission answer. Start asks for the adverts early, so that they can load while the run is
 * played. The reward and the permission answer both arrive later through callbacks, so the reward
 * finds its object again by id.
 */
#include "game/popups/InterstitialGameLoad.h"

#include "game/services/Brisell.h"

#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "game/run/GameController.h"
#include "game/services/ActivityHandler.h"
#include "game/services/AdsImplementation.h"
#include "game/services/AdsSettings.h"

namespace game {

void InterstitialGameLoad::Start() {
    if (!controller)
        controller = GameController::Get();
    ActivityHandler::HideBanner();
    if (AdsImplementation* ads = AdsImplementation::Instance()) {
        ads->LoadInterstitialLevelEnd();
        ads->LoadRewarded(ads->placements.RewGameplay);
    }
}

void InterstitialGameLoad::btnDoubleBrains_click() {
    // The callback holds the object's id instead of this, because the scene may be gone when the
    // advert ends. The brains are still paid if a run controller exists; only the text needs the
    // popup.
    const uint64_t id = gameObject()->id();
    ActivityHandler::ShowReward(AdsPlacements::Current().RewGameplay,
                                [id] {
                                    engine::Engine* e = engine::Engine::TryGet();
                                    engine::GameObject* go = e ? e->FindById(id) : nullptr;
                                    auto* self =
                                        go ? go->GetComponent<InterstitialGameLoad>() : nullptr;
                                    GameController* gc = self && self->controller
                                                             ? self->controller
                                                             : GameController::Get();
                                    if (!gc)
                                        return;
                                    const int brains = gc->BrainsPickedUp();
                                    // With 40 brains picked up in the run, 80 more are added here
                                    // and the text shows 120.
                                    gc->AddMoreBrainsAndSavePlayerData(brains * 2);
                                    if (self && self->txtBrainsPickedUp)
                                        self->txtBrainsPickedUp->SetInt(brains * 3);
                                },
                                {});
}

void InterstitialGameLoad::PermissionResult(std::string_view val) {
    // Only these two spellings of each answer are accepted; "TRUE", for example, ends in the
    // warning.
    if (val == "true" || val == "True") {
        if (onPermissionGranted)
            onPermissionGranted();
        Brisell::PermissionResult(true);
    } else if (val == "false" || val == "False") {
        if (onPermissionRejected)
            onPermissionRejected();
        Brisell::PermissionResult(false);
    } else {
        engine::Log::Warning("PermissionResult: \"%.*s\" is neither true nor false",
                             static_cast<int>(val.size()), val.data());
    }
}

bool InterstitialGameLoad::OnAndroidMessage(std::string_view method, std::string_view value) {
    if (method != AndroidMessages::PermissionResult)
        return false;
    PermissionResult(value);
    // True means the method name was recognised, even when the value was only logged as
    // unreadable.
    return true;
}

} // namespace game
