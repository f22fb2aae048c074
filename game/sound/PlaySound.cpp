/*
 * Looks the object up anew on each call and stays silent when the object or its source is missing.
 */
#include "game/sound/PlaySound.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"

namespace game {

void PlaySound::SerchAndPlaySound(std::string_view nameOfGameObject) {
    if (engine::GameObject* go = engine().Find(nameOfGameObject))
        if (auto* source = go->GetComponent<engine::AudioSource>())
            source->Play();
}

} // namespace game
