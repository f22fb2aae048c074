/*
 * Compares the two stored amounts with those last shown and refreshes the side that differs. Start
 * shows the first values without effects, so opening a scene with a store does not look like a
 * gain.
 */
#include "game/hud/CurrencyBar.h"

#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/shared/IProgressStore.h"

namespace game {

IProgressStore* CurrencyBar::Store() {
    if (IProgressStore* s = store_.Live<IProgressStore>())
        return s;
    // The scene is searched only when the remembered store is gone or none was found yet.
    IProgressStore* found = engine().FindObjectOfType<IProgressStore>();
    if (found)
        store_.Set(found, 0);
    else
        store_.Clear();
    return found;
}

void CurrencyBar::Start() {
    IProgressStore* s = Store();
    if (!s)
        return;
    _lastCoins = s->brains();
    _lastDiamonds = s->diamonds();
    if (txtCoins)
        txtCoins->SetInt(_lastCoins);
    if (txtDiamonds)
        txtDiamonds->SetInt(_lastDiamonds);
}

void CurrencyBar::FixedUpdate() {
    IProgressStore* s = Store();
    if (!s)
        return;
    // Any difference counts, so spending plays the effects as well as earning. If the store
    // appears after Start, its first nonzero amount also counts as a change from 0.
    if (s->brains() != _lastCoins) {
        _lastCoins = s->brains();
        if (ParticleCoins) {
            ParticleCoins->Stop();
            ParticleCoins->Play();
        }
        if (animatorCoins)
            animatorCoins->SetTrigger("Animate");
        if (txtCoins)
            txtCoins->SetInt(_lastCoins);
    }
    if (s->diamonds() != _lastDiamonds) {
        _lastDiamonds = s->diamonds();
        if (ParticleDiamonds)
            ParticleDiamonds->Play();
        if (txtDiamonds)
            txtDiamonds->SetInt(_lastDiamonds);
    }
}

} // namespace game
