#pragma once
// A leftover colour helper with no effect on the game: its frame update only moves
// lastColorUpdate forward every updateTime seconds, and its routine waits for a renderer to
// reach a colour (changing none itself) before calling back. Nothing in the game starts it.
#include "engine/Delegate.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/Renderer.h"

namespace game {

class ColorExtension : public engine::Component {
public:
    float lastColorUpdate = 0;
    float updateTime = 0.1f;

    // Called once per frame.
    void Update() override;

    // Waits frame by frame until rend's main colour equals target, then calls OnComplete (the
    // two numbers are not read). Start it with StartCoroutine.
    static engine::Routine ActionOnComplete(engine::Renderer* rend, engine::Color target,
                                            float unused1, float unused2,
                                            engine::Delegate<void()> OnComplete);
};

} // namespace game
