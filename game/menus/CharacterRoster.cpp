/*
 * Passes the menus' questions and commands on to the character controller and the skin manager,
 * looking each up at every call and keeping no pointer to them. When one is absent the call falls
 * back to a neutral answer or does nothing, so menus work without a null test of their own. Only
 * the instance that wins the singleton claim is registered as the roster.
 */
#include "game/menus/CharacterRoster.h"

#include "engine/Singleton.h"
#include "game/characters/CharacterController.h"
#include "game/characters/CharacterStats.h"
#include "game/characters/SkinManager.h"

namespace game {

int CharacterRoster::TotalCharacters() const {
    CharacterController* cc = CharacterController::Instance();
    return cc ? cc->TotalCharacters() : 0;
}

CharacterCard CharacterRoster::GetStats(int index) const {
    CharacterCard card;
    CharacterController* cc = CharacterController::Instance();
    const CharacterStats* s = cc ? cc->GetStats(index) : nullptr;
    // No controller or no stats for the index gives a default card, not an error.
    if (!s)
        return card;
    card.cname = s->cname;
    card.type = static_cast<int>(s->type);
    card.attack = s->attack;
    card.speed = s->speed;
    card.resistance = s->resistance;
    card.unlocked = s->unlocked;
    card.diamondsToUnlock = s->diamondsToUnlock;
    return card;
}

bool CharacterRoster::IsSelectedCharacterUnlocked() const {
    CharacterController* cc = CharacterController::Instance();
    // Without a controller the answer is true, so nothing is held back as locked.
    return !cc || cc->IsSelectedCharacterUnlocked();
}

void CharacterRoster::SetSkeleton(engine::Component* skeletonAnimation) {
    if (SkinManager* skins = SkinManager::Instance())
        skins->SetSkeleton(skeletonAnimation);
}

void CharacterRoster::ChangeSkin(int skin) {
    if (SkinManager* skins = SkinManager::Instance())
        skins->ChangeSkin(skin);
}

bool CharacterRoster::ChangeFeaturedPlayer(bool right) {
    SkinManager* skins = SkinManager::Instance();
    // The fallback moves nothing and reports on the current selection.
    return skins ? skins->ChangeFeaturedPlayer(right) : IsSelectedCharacterUnlocked();
}

void CharacterRoster::Awake() {
    if (!engine::Singleton<CharacterRoster>::Claim(this))
        return;
    claimed_ = true;
    ICharacterRoster::SetInstance(this);
}

void CharacterRoster::OnDestroy() {
    // A duplicate that lost the claim must not unregister the live roster when it is destroyed.
    if (!claimed_)
        return;
    if (ICharacterRoster::Instance() == this)
        ICharacterRoster::SetInstance(nullptr);
    engine::Singleton<CharacterRoster>::Release(this);
}

} // namespace game
