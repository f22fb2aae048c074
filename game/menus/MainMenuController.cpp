/*
 * Prepares the menu scene from the save: button volume, character skin and experience bar. The
 * music is not started here; it waits for a call to playMusicAtTheMainMenu.
 */
#include "game/menus/MainMenuController.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "game/menus/MenuClip.h"
#include "game/popups/ExperienceBarController.h"
#include "game/save/SaveData.h"
#include "game/shared/ICharacterRoster.h"

namespace game {

void MainMenuController::Start() {
    musicVolume = SaveData::GetMusicLevel();
    if (buttonsSound)
        buttonsSound->SetVolume(SaveData::GetSoundLevel());
    SaveData* store = SaveData::Instance();
    if (ICharacterRoster* roster = ICharacterRoster::Instance(); roster && skeleton) {
        // The skeleton is handed over before the skin is changed, so that the roster has the
        // menu's character to dress. Without save data the skin is left as it is.
        roster->SetSkeleton(skeleton);
        if (store && store->HasData())
            roster->ChangeSkin(store->Data().skin);
    }
    if (ExperienceBar && store && store->HasData())
        ExperienceBar->SetExperienceAndCalculate(store->Data().experience);
}

void MainMenuController::playMusicAtTheMainMenu(float volume) {
    if (!mainTheme)
        return;
    mainTheme->SetVolume(volume);
    mainTheme->SetLoop(true);
    MenuClip::PlayWhenReady(mainTheme);
}

} // namespace game
