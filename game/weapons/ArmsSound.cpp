/*
 * Tries three routes for a clip in turn, and the fallback source is heard only when the run has no
 * sound controller at all.
 */
#include "game/weapons/ArmsSound.h"

#include "engine/audio/AudioSource.h"
#include "game/run/GameController.h"
#include "game/sound/SoundController.h"

namespace game::ArmsSound {

void Play(const engine::ClipRef& clip, float pitch, engine::AudioSource* fallback) {
    if (!clip)
        return;
    GameController* gc = GameController::Get();
    if (gc && gc->SoundController) {
        if (auto* sc = dynamic_cast<SoundController*>(gc->SoundController)) {
            sc->PlayOneShot(clip, pitch);
            return;
        }
        // No free source: the sound is skipped and the game goes on.
        if (engine::AudioSource* source = gc->SoundController->GetFreeAudioSource()) {
            // A free source may still carry the settings of its last use, so loop and pitch are
            // written along with the clip.
            source->SetClip(clip);
            source->SetLoop(false);
            source->SetPitch(pitch);
            source->Play();
        }
        return;
    }
    // The pitch stays changed on the fallback after the shot.
    if (fallback && fallback->isActiveAndEnabled()) {
        fallback->SetPitch(pitch);
        fallback->PlayOneShot(clip);
    }
}

} // namespace game::ArmsSound
