/*
 * Keeps a timestamp moving by scene time and offers a coroutine that polls a renderer's colour
 * once a frame.
 */
#include "game/colour/ColorExtension.h"

#include "engine/Engine.h"
#include "game/colour/ColorSwaper.h"

namespace game {

void ColorExtension::Update() {
    const float now = static_cast<float>(engine().time().timeSinceLevelLoad);
    if (now - lastColorUpdate > updateTime)
        lastColorUpdate = now;
}

engine::Routine ColorExtension::ActionOnComplete(engine::Renderer* rend, engine::Color target,
                                                 float unused1, float unused2,
                                                 engine::Delegate<void()> OnComplete) {
    (void)unused1;
    (void)unused2;
    // A null rend skips the wait, so OnComplete still runs. rend is read again after each frame,
    // so it must outlive the wait.
    while (rend && !ColorsEqual(rend->color, target))
        co_await engine::NextFrame();
    if (OnComplete)
        OnComplete();
}

} // namespace game
