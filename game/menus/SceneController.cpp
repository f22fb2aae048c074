/*
 * Keeps the volume sliders, the sound controller and the playing music in step. LoadSoundSettings
 * spreads the stored levels to all of them; after that the change handlers pass slider values to
 * the sound controller, which holds the current levels until OnGtfo stores them. BackToMenu makes
 * that store part of leaving, and only when there is a scene to go to.
 */
#include "game/menus/SceneController.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Slider.h"
#include "game/menus/BackKey.h"
#include "game/menus/MenuClip.h"
#include "game/menus/SceneManagerCodedByTheWorstProgrammerInTheWorld.h"
#include "game/save/SaveData.h"
#include "game/services/ActivityHandler.h"
#include "game/sound/SoundController.h"

namespace game {

using Flow = SceneManagerCodedByTheWorstProgrammerInTheWorld;

// Looked up afresh at each call; null means that the object or its component is missing, so
// callers test the result.
SoundController* SceneController::Sound() const {
    return soundController ? soundController->GetComponent<SoundController>() : nullptr;
}

void SceneController::Start() {
    LoadSoundSettings();
    if (musicVolume) {
        musicVolume->SetLoop(true);
        MenuClip::PlayWhenReady(musicVolume);
    }
}

void SceneController::LoadSoundSettings() {
    const float music = SaveData::GetMusicLevel();
    const float sfx = SaveData::GetSoundLevel();
    if (SoundController* s = Sound()) {
        s->AdjustMusic(music);
        s->AdjustSound(sfx);
    }
    // Placing the sliders is not the player moving them: no sample, no store.
    if (M)
        M->SetValueWithoutNotify(music);
    if (S)
        S->SetValueWithoutNotify(sfx);
    if (musicVolume)
        musicVolume->SetVolume(music);
}

void SceneController::OnValueChangeMusic() {
    SoundController* s = Sound();
    if (!s || !M)
        return;
    s->AdjustMusic(M->value());
    // The music takes the level the controller ended up with, not the raw slider value.
    if (musicVolume)
        musicVolume->SetVolume(s->MusicVolume);
}

void SceneController::OnValueChangeSound() {
    if (SoundController* s = Sound(); s && S)
        s->AdjustSound(S->value());
    PlaySound();
}

void SceneController::PlaySound() {
    const float now = engine().time().time;
    // Dragging a slider can call this many times in a row, so samples within Delay of the last one
    // are dropped. OnValueChangeSound has already applied the level by then.
    if (!sound || now - lastTimePlayed <= Delay)
        return;
    SoundController* s = Sound();
    if (!s)
        return;
    if (S)
        s->AdjustSound(S->value());
    s->PlayOneShot(sound, false);
    if (M)
        s->AdjustMusic(M->value());
    if (musicVolume)
        musicVolume->SetVolume(s->MusicVolume);
    // Reached only after a sample was requested, so a call that returned early does not start the
    // delay.
    lastTimePlayed = now;
}

void SceneController::PlayButtonSound() {
    if (!buttonVolume || !buttonVolume->clip())
        return;
    const float volume = Sound() ? Sound()->SfxVolume : SaveData::GetSoundLevel();
    buttonVolume->PlayOneShot(buttonVolume->clip(), volume);
}

void SceneController::OnGtfo() {
    // Without a controller nothing is written and the stored levels stay as they were.
    if (SoundController* s = Sound()) {
        SaveData::SetMusicLevel(s->MusicVolume);
        SaveData::SetSoundLevel(s->SfxVolume);
    }
}

void SceneController::Update() {
    if (!BackKeyDown(engine().input()))
        return;
    // The open consent popup takes the back key first.
    if (GdpPopup && GdpPopup->activeSelf()) {
        // Closing the popup does not wait for the back-key delay, and the return keeps the same
        // press from also leaving the screen.
        btnCloseGDPRPopup_click();
        return;
    }
    if (engine().time().timeSinceLevelLoad - lastTimePausePressed > delayForBackButton)
        BackToMenu();
}

void SceneController::BackToMenu() {
    const std::string last = Flow::ObtainLastScene();
    const std::optional<SceneNames> target = ParseSceneName(last);
    // An unknown scene name keeps the player here, with nothing stored.
    if (!target) {
        engine::Log::Warning("Settings: \"%s\" is not a scene to go back to", last.c_str());
        return;
    }
    // The levels are read from this scene's sound controller, so they are stored before the change
    // is requested.
    OnGtfo();
    Flow::ChangeScene(*target);
}

void SceneController::GoToPrivacyPolicy() {
    engine().OpenURL(privacyPolicyUrl);
}

void SceneController::btnOpenGDPRPopup_click() {
    if (GdpPopup)
        GdpPopup->SetActive(true);
}

void SceneController::btnCloseGDPRPopup_click() {
    if (GdpPopup)
        GdpPopup->SetActive(false);
}

void SceneController::btnRevokeConsent_click() {
    ActivityHandler::RevokeConsent();
}

} // namespace game
