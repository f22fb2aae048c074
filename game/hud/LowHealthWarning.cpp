/*
 * Each frame Update works out whether the warning should be on, calls Switch only when that
 * changes, and runs Beat while it is on. Beat turns the elapsed time into one strength, beat_,
 * that drives the glow, the bar's scale and its fill colour. Switch saves the fill colour on the
 * way in and restores it on the way out, so its calls must stay paired through active_.
 */
#include "game/hud/LowHealthWarning.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "game/run/GameController.h"
#include "game/sound/ClipLibrary.h"
#include "game/sound/SoundController.h"

#include <algorithm>
#include <cmath>

namespace game::hud {

void LowHealthWarning::Update() {
    IRunPlayer* p = Player;
    GameController* gc = GameController::Get();
    if (!p && gc)
        p = gc->Player;
    const bool low =
        p && !p->IsDead() && p->health() > 0 && p->isNearDeath() && engine().time().timeScale > 0;
    if (low != active_)
        Switch(low);
    if (active_)
        Beat();
}

// Update no longer runs once disabled, so the bar, glow and sound are reset here.
void LowHealthWarning::OnDisable() {
    if (active_)
        Switch(false);
}

void LowHealthWarning::Switch(bool on) {
    active_ = on;
    phase_ = 0;
    beat_ = 0;
    if (barFill) {
        if (on)
            fillColor_ = barFill->color;
        else
            barFill->color = fillColor_;
    }
    if (bar)
        bar->SetLocalScale({1, 1, 1});
    if (edge) {
        edge->color.a = 0;
        edge->gameObject()->SetActive(on);
    }
    // A source that now holds another clip is left playing. Clearing sound_ makes the next warning
    // start a new loop.
    if (!on) {
        // The sources go with their scene: leave them alone while it is taken down.
        if (sound_ && !gameObject()->destroyed() && sound_->clip() == clip_)
            sound_->Stop();
        sound_ = nullptr;
    }
}

void LowHealthWarning::Beat() {
    // Tried again each frame until a source is obtained; the visuals beat without it.
    if (!sound_) {
        if (!clip_)
            clip_ = ClipLibrary::For(engine()).TryGet(clipName);
        GameController* gc = GameController::Get();
        auto* sc = gc ? dynamic_cast<SoundController*>(gc->SoundController) : nullptr;
        if (clip_ && sc) {
            sound_ = sc->PlayOneShot(clip_, true);
            // The throb starts with the first thump.
            if (sound_)
                phase_ = 0;
        }
    }
    phase_ += engine().time().deltaTime;
    const float period = beatSeconds > 0 ? beatSeconds : 1.0f;
    const float t = std::fmod(phase_, period) / period;
    // Two thumps a beat, as the heart sounds: a strong one and a weaker one a quarter on.
    const float second = t >= 0.26f ? 0.6f * std::exp(-(t - 0.26f) * 9) : 0;
    // The stronger of the two decaying thumps wins: at t = 0.26 the first has fallen to about 0.1,
    // so the second lifts the beat to 0.6.
    beat_ = std::max(std::exp(-t * 9), second);
    if (edge)
        edge->color.a = edgeAlpha * (0.45f + 0.55f * beat_);
    if (bar) {
        const float s = 1 + throb * beat_;
        bar->SetLocalScale({s, s, 1});
    }
    if (barFill) {
        // Mixes up to 45% white into the saved colour, not the current one, so the brightening
        // never builds up: a channel of 0.2 peaks at 0.56.
        const float w = 0.45f * beat_;
        const engine::Color c = fillColor_;
        barFill->color = {c.r + (1 - c.r) * w, c.g + (1 - c.g) * w, c.b + (1 - c.b) * w, c.a};
    }
}

} // namespace game::hud
