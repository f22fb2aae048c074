/*
 * Dresses one skeleton in the skin of the selected character and stores that selection in the
 * progress record. SetSkeleton must come first for anything to be seen; without it the record
 * still changes but nothing is drawn differently. The setters and switches write the record before
 * OnSkinChanged runs, because that step asks Selected which character is now worn.
 */
#include "game/characters/SkinManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Singleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/characters/CharacterController.h"
#include "game/player/EyeBlink.h"
#include "game/player/PlayerBehaviour.h"
#include "game/save/SaveData.h"

namespace game {

SkinManager* SkinManager::Instance() {
    return engine::Singleton<SkinManager>::instance();
}

SkinManager* SkinManager::Create(engine::Engine& e) {
    if (SkinManager* live = Instance())
        return live;
    return e.CreateObject("SkinManager")->AddComponent<SkinManager>();
}

void SkinManager::Awake() {
    if (!engine::Singleton<SkinManager>::Claim(this))
        return;
    initSkins();
}

void SkinManager::OnDestroy() {
    engine::Singleton<SkinManager>::Release(this);
}

void SkinManager::initSkins() {
    skins = {"personaje inicial", "zombie",    "momia",       "Drácula",
             "Hombre lobo",       "Esqueleto", "frankenstein"};
    // Indexed by character number like skins, so both lists need the same order and length;
    // characters without a special look repeat their normal name.
    specialSkins = {skins[0],
                    skins[1],
                    skins[2],
                    "Drácula especial",
                    "Hombre lobo especial",
                    "Esqueleto especial",
                    "frankenstein"};
}

IProgressStore* SkinManager::Store() const {
    if (store)
        return store;
    SaveData* s = SaveData::Instance();
    return s && s->HasData() ? s : nullptr;
}

int SkinManager::Count() const {
    IProgressStore* s = Store();
    const int n = s ? static_cast<int>(s->unlockedCharacters().size()) : 0;
    // Capped so that switching never wraps to an index past the skins table, even if the record
    // holds more flags.
    return n > 0 && n <= AvailableCharacters ? n : AvailableCharacters;
}

int SkinManager::Selected() const {
    IProgressStore* s = Store();
    const int skin = s ? s->skin() : 0;
    // An out-of-range selection reads as 0 here, but the record is not corrected.
    return skin >= 0 && skin < AvailableCharacters ? skin : 0;
}

void SkinManager::SetSkeleton(engine::Component* skeletonAnimation) {
    // A component of another type leaves skeleton null, which turns the dressing methods into
    // no-ops.
    skeleton = dynamic_cast<engine::SkeletonAnimation*>(skeletonAnimation);
}

void SkinManager::Wear(std::string_view skin, bool setupPose) {
    if (!skeleton || !skeleton->valid())
        return;
    engine::Skeleton& sk = skeleton->skeleton();
    sk.SetSkin(skin);
    // Applied after SetSkin so that the pose is set up with the new skin in place.
    if (setupPose)
        sk.SetToSetupPose();
}

void SkinManager::SetSkin(int skin) {
    if (skin < 0 || skin >= AvailableCharacters) {
        // A damaged or foreign record must not index past the tables.
        engine::Log::Error("SkinManager: skin %d is not a character; the human is worn.", skin);
        skin = 0;
    }
    if (IProgressStore* s = Store())
        s->skin() = skin;
    Wear(skins[skin], true);
    // Runs after Wear, whose pose reset would otherwise undo what the player attaches.
    if (skeleton && engine().activeScene() == "GameScene")
        if (auto* player = skeleton->gameObject()->GetComponent<PlayerBehaviour>())
            player->setupAttachments();
}

void SkinManager::ChangeSkin(int skin) {
    SetSkin(skin);
    // Without a record Selected gives 0, so this treats the character as Normal whichever skin was
    // passed.
    OnSkinChanged();
}

void SkinManager::SetSpecialSkin() {
    const int skin = Selected();
    Wear(specialSkins[skin], true);
    // Emptied after Wear, since its pose reset could bring the attachment back.
    if (skin == static_cast<int>(CharacterType::Vampire) && skeleton && skeleton->valid())
        skeleton->skeleton().SetAttachment("dedo", "");
}

void SkinManager::OnSkinChanged() {
    if (!skeleton || !skeleton->valid())
        return;
    auto* blink = skeleton->gameObject()->GetComponent<EyeBlink>();
    if (Selected() != static_cast<int>(CharacterType::Normal)) {
        // The switches wear a skin without a pose reset, so slots still holding the previous
        // character's attachments are reset here.
        skeleton->skeleton().SetSlotsToSetupPose();
        if (blink) {
            blink->Reset();
            blink->SetBlinking(true);
        }
    } else if (blink) {
        blink->SetBlinking(false);
    }
}

bool SkinManager::ChangeFeaturedPlayer(bool right) {
    if (right)
        switchRight();
    else
        switchLeft();
    // Read again after the switch, so the answer concerns the new character. A locked one stays
    // selected and worn; the caller only learns false, as it also does without a controller.
    const int skin = Selected();
    CharacterController* cc = CharacterController::Instance();
    return cc && cc->IsCharacterUnlocked(skin);
}

void SkinManager::switchRight() {
    const int skin = Selected();
    // Done while Mummy is still selected, because the Wear below does not reset the pose.
    if (skin == static_cast<int>(CharacterType::Mummy) && skeleton && skeleton->valid())
        skeleton->skeleton().SetAttachment("vendas", "");
    // Wraps at the end: with 7 characters, 6 goes to 0.
    const int next = skin + 1 >= Count() ? 0 : skin + 1;
    if (IProgressStore* s = Store())
        s->skin() = next;
    Wear(skins[next], false);
    OnSkinChanged();
}

void SkinManager::switchLeft() {
    const int skin = Selected();
    if (skin == static_cast<int>(CharacterType::Mummy) && skeleton && skeleton->valid())
        skeleton->skeleton().SetAttachment("vendas", "");
    // Wraps the other way: with 7 characters, 0 goes to 6.
    const int prev = skin - 1 < 0 ? Count() - 1 : skin - 1;
    if (IProgressStore* s = Store())
        s->skin() = prev;
    Wear(skins[prev], false);
    OnSkinChanged();
}

std::string_view SkinManager::GetCharacterSkin() const {
    return skins[Selected()];
}

void SkinManager::ResetAttach() {
    const std::string& scene = engine().activeScene();
    if (scene == "Shop" || scene == "GameScene" || !skeleton || !skeleton->valid())
        return;
    engine::Skeleton& sk = skeleton->skeleton();
    // The reset comes first, or it would overwrite the two attachments set next.
    sk.SetToSetupPose();
    sk.SetAttachment("socaloManoDerecha", "manoSpray");
    sk.SetAttachment("dedo", "dedo");
}

} // namespace game
