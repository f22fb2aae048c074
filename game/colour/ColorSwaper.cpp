/*
 * Moves a colour towards each entry of Colors in turn by repeated blending. Update paces the walk
 * by scene time; Step blends, writes the result and moves index on once the colour matches.
 * ReadMaterial and WriteMaterial pick the tint or the main colour, so the rest need not know
 * which.
 */
#include "game/colour/ColorSwaper.h"

#include "engine/Engine.h"

namespace game {

bool ColorsEqual(engine::Color a, engine::Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 9.99999944e-11f;
}

engine::Color ColorSwaper::ReadMaterial() const {
    return materialHasTint ? rend->tint : rend->color;
}

void ColorSwaper::WriteMaterial(engine::Color c) {
    if (materialHasTint)
        rend->tint = c;
    else
        rend->color = c;
}

void ColorSwaper::Update() {
    if (!fadding || (!rend && !spriteRend) || Colors.empty())
        return;
    actualTime = static_cast<float>(engine().time().timeSinceLevelLoad);
    if (actualTime - lastColorUpdate > updateTime) {
        lastColorUpdate = actualTime;
        Step();
    }
}

void ColorSwaper::Step() {
    if (index >= static_cast<int>(Colors.size()))
        index = 0;
    const engine::Color target = Colors[static_cast<size_t>(index)];
    if (rend) {
        // The material is read back on each step, so a colour set from elsewhere becomes the new
        // starting point. The sprite branch goes on from savedColor instead.
        savedColor = engine::Color::Lerp(ReadMaterial(), target, timePerSwap);
        WriteMaterial(savedColor);
    } else {
        savedColor = engine::Color::Lerp(savedColor, target, timePerSwap);
        spriteRend->color = savedColor;
    }
    // With timePerSwap 0.5 and one component 1 away, the gap halves each step and falls below 1e-5
    // after 17 steps; only then does index move on.
    if (!ColorsEqual(savedColor, target))
        return;
    if (++index < static_cast<int>(Colors.size()))
        return;
    if (loop) {
        index = 0;
        return;
    }
    Off();
    OnColorChangeFinished.Raise();
    // Cleared after the event, so listeners still see the walk as running.
    fadding = false;
}

void ColorSwaper::Off() {
    if (rend) {
        WriteMaterial(offColor);
        savedColor = ReadMaterial();
    }
    index = 0;
}

void ColorSwaper::Reset() {
    if (rend && !Colors.empty()) {
        WriteMaterial(Colors[0]);
        savedColor = ReadMaterial();
    }
    index = 0;
    fadding = false;
}

void ColorSwaper::StartSpriteSwap() {
    if (spriteRend) {
        savedColor = spriteRend->color;
        offColor = spriteRend->color;
    }
    fadding = true;
}

} // namespace game
