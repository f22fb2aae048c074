/*
 * Retries TryDress on each update until it returns true; without a SoundController beside it,
 * polling ends at once.
 */
#include "game/sound/SoundClips.h"

#include "game/sound/ClipLibrary.h"
#include "game/sound/SoundController.h"

namespace game {

void SoundClips::Update() {
    ClipLibrary& lib = library ? *library : ClipLibrary::Shared();
    SoundController* sc = GetComponent<SoundController>();
    if (!sc || lib.TryDress(*sc))
        SetEnabled(false);
}

} // namespace game
