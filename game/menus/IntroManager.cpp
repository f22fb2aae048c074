/*
 * Runs the intro scene and picks the way out of it. Back key and animation end both lead to
 * LoadNextLevel, which either loads the next scene at once or shows the advert panel and goes
 * through ShowAd.
 */
#include "game/menus/IntroManager.h"

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/audio/AudioSource.h"
#include "game/menus/BackKey.h"
#include "game/menus/MenuClip.h"
#include "game/save/PrefKeys.h"
#include "game/save/SaveData.h"
#include "game/services/IAdsImplementation.h"
#include "game/shared/IRemoteConfig.h"

namespace game {

void IntroManager::Start() {
    engine().targetFrameRate = 60;
    if (introGO)
        introGO->SetActive(true);
    firstRun = PrefKeys::Get(engine().prefs(), PrefKeys::applicationFirstRun);
    PlayTheme();
}

void IntroManager::PlayTheme() {
    if (!introTheme)
        return;
    // A firstRun other than 1 means no earlier visit was recorded, so the stored music level is
    // not used yet.
    introTheme->SetVolume(firstRun == 1 ? SaveData::GetMusicLevel() : 1.0f);
    MenuClip::PlayWhenReady(introTheme);
}

void IntroManager::Update() {
    if (BackKeyDown(engine().input()) && firstRun == 1)
        LoadNextLevel();
}

void IntroManager::animationEnded() {
    if (firstRun == 1)
        LoadNextLevel();
}

void IntroManager::LoadNextLevel() {
    // The back key and the animation's end may both arrive; one way out is enough.
    if (leaving_)
        return;
    leaving_ = true;
    IRemoteConfig* remote = IRemoteConfig::Instance();
    // Without a remote configuration the advert is skipped.
    if (!remote || remote->AdAtBeginingOfTheGame_Remote() != 1) {
        engine().LoadScene(NextScene);
        return;
    }
    if (goPanelAds)
        goPanelAds->SetActive(true);
    Invoke("ShowAd", AdPanelSeconds, [this] { ShowAd(); });
}

void IntroManager::ShowAd() {
    // The callback captures the engine pointer instead of this, so it does not need the component
    // to exist when it runs.
    engine::Engine* e = &engine();
    auto next = [e] { e->LoadScene(NextScene); };
    if (IAdsImplementation* ads = IAdsImplementation::Instance())
        ads->ShowInterstitialEnterGame(next);
    else
        next();
}

} // namespace game
