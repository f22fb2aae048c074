/*
 * Gives an audio source its clip at once when the library has it, and otherwise leaves a component
 * on the same object that asks again at each Update, plays the clip if that was requested
 * meanwhile, and then switches itself off.
 */
#include "game/menus/MenuClip.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "game/sound/ClipLibrary.h"

namespace game {

engine::AudioSource* MenuClip::Attach(engine::GameObject* go, std::string_view name, bool loop) {
    auto* source = go->GetComponent<engine::AudioSource>();
    if (!source)
        source = go->AddComponent<engine::AudioSource>();
    source->SetLoop(loop);
    ClipLibrary& clips = ClipLibrary::For(go->engine());
    if (go->engine().headless()) {
        source->SetClip(clips.Get(name));
        return source;
    }
    if (engine::ClipRef clip = clips.TryGet(name)) {
        source->SetClip(clip);
        return source;
    }
    // Only a clip that is not ready gets here; the new component keeps the source and the name
    // that TryTake needs later.
    auto* late = go->AddComponent<MenuClip>();
    late->source = source;
    late->clipName = name;
    return source;
}

void MenuClip::PlayWhenReady(engine::AudioSource* source) {
    if (!source)
        return;
    if (source->clip()) {
        source->Play();
        return;
    }
    if (auto* late = source->GetComponent<MenuClip>())
        late->playPending = true;
}

bool MenuClip::TryTake() {
    // A source that already has a clip ends the wait too, so a clip set elsewhere is not replaced.
    if (!source || source->clip())
        return true;
    engine::ClipRef clip = ClipLibrary::Shared().TryGet(clipName);
    if (!clip)
        return false;
    source->SetClip(clip);
    if (playPending)
        source->Play();
    return true;
}

void MenuClip::Update() {
    if (TryTake())
        SetEnabled(false);
}

} // namespace game
