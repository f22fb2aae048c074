/*
 * Retries each frame until the library has dressed the SoundController on the same object, or
 * stops at once without one.
 */
#include "game/run/audio/SoundClips.h"

#include "game/run/SoundController.h"
#include "game/run/audio/ClipLibrary.h"

namespace game {

void SoundClips::Update() {
    ClipLibrary& lib = library ? *library : ClipLibrary::Shared();
    SoundController* sc = GetComponent<SoundController>();
    if (!sc || lib.TryDress(*sc))
        SetEnabled(false);
}

} // namespace game
