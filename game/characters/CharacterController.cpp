/*
 * Builds the character objects from loaded settings and answers stat and unlock questions about
 * them. Create makes the tree once, and Awake claims the singleton and publishes it as the
 * ICharacterController. Stats come from the Characters list, while the selection and the unlock
 * flags come from the record that Store picks anew on each call, so a save that gains its data
 * later is noticed without further setup.
 */
#include "game/characters/CharacterController.h"

#include "engine/Engine.h"
#include "engine/Singleton.h"
#include "game/characters/CharacterStats.h"
#include "game/characters/CharactersData.h"
#include "game/save/SaveData.h"

namespace game {

CharacterController* CharacterController::Instance() {
    return engine::Singleton<CharacterController>::instance();
}

CharacterController* CharacterController::Create(engine::Engine& e,
                                                 const CharactersSettings& settings) {
    if (CharacterController* live = Instance())
        return live;
    engine::GameObject* go = e.CreateObject("CharacterController");
    std::vector<engine::GameObject*> characters;
    for (size_t i = 0; i < settings.characters.size(); ++i) {
        const CharacterEntry& c = settings.characters[i];
        engine::GameObject* child = e.CreateObject(c.cname);
        child->transform()->SetParent(go->transform());
        auto* stats = child->AddComponent<CharacterStats>();
        stats->cname = c.cname;
        // The position in the settings becomes the type, so entry 2 is Mummy; reordering the
        // settings would relabel the characters.
        stats->type = static_cast<CharacterType>(i);
        stats->speed = c.speed;
        stats->attack = c.attack;
        stats->resistance = c.resistance;
        stats->unlocked = c.unlocked;
        stats->diamondsToUnlock = c.diamondsToUnlock;
        characters.push_back(child);
    }
    auto* cc = go->AddComponent<CharacterController>();
    // Handed over after AddComponent returns, so Awake cannot count on a filled list.
    cc->Characters = std::move(characters);
    return cc;
}

void CharacterController::Awake() {
    if (!engine::Singleton<CharacterController>::Claim(this))
        return;
    ICharacterController::SetInstance(this);
}

void CharacterController::OnDestroy() {
    // Checked before Release, while Instance can still name this object; a duplicate being
    // destroyed must not unregister the live controller.
    if (Instance() == this)
        ICharacterController::SetInstance(nullptr);
    engine::Singleton<CharacterController>::Release(this);
}

IProgressStore* CharacterController::Store() const {
    if (store)
        return store;
    SaveData* s = SaveData::Instance();
    // A SaveData without loaded data counts as no record, which sends callers to their fallbacks.
    return s && s->HasData() ? s : nullptr;
}

CharacterStats* CharacterController::GetStats(int c) const {
    if (c < 0 || c >= static_cast<int>(Characters.size()) || !Characters[c])
        return nullptr;
    return Characters[c]->GetComponent<CharacterStats>();
}

CharacterStats* CharacterController::GetStatsOfSelected() const {
    IProgressStore* s = Store();
    return s ? GetStats(s->skin()) : nullptr;
}

CharacterStatsValues CharacterController::GetStatsOfSelectedCharacter() {
    const CharacterStats* stats = GetStatsOfSelected();
    return stats ? stats->Values() : CharacterStatsValues{};
}

bool CharacterController::IsCharacterUnlocked(int c) const {
    // Answered before the record is consulted, so the human is playable without a save.
    if (c == static_cast<int>(CharacterType::Normal))
        return true;
    IProgressStore* s = Store();
    if (!s)
        return false;
    const std::span<bool> flags = s->unlockedCharacters();
    return c >= 0 && c < static_cast<int>(flags.size()) && flags[c];
}

bool CharacterController::IsSelectedCharacterUnlocked() const {
    IProgressStore* s = Store();
    return s && IsCharacterUnlocked(s->skin());
}

int CharacterController::TotalCharacters() const {
    IProgressStore* s = Store();
    const int n = s ? static_cast<int>(s->unlockedCharacters().size()) : 0;
    // An absent record or an empty flag list gives CharacterCount, not 0.
    return n > 0 ? n : CharacterCount;
}

} // namespace game
