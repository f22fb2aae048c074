/*
 * Dresses the share popup's character in the chosen skin and puts the run's weapon in its hands.
 * Show can be repeated, as it returns the skeleton to its setup pose before setupAttachments
 * applies the weapon and hands.
 */
#include "game/popups/SharePanelPlayer.h"

#include "engine/skeleton/SkeletonAnimation.h"
#include "game/characters/SkinManager.h"
#include "game/player/EyeBlink.h"
#include "game/run/GameController.h"
#include "game/save/SaveData.h"
#include "game/shared/IRunPlayer.h"
#include "game/shared/IWeapon.h"
#include "game/weapons/WeaponAnimations.h"

#include <string>

namespace game {

void SharePanelPlayer::Start() {
    Show();
}

void SharePanelPlayer::Show() {
    if (!skeleton || !skeleton->valid())
        return;
    engine::Skeleton& s = skeleton->skeleton();
    if (SkinManager* skins = SkinManager::Instance()) {
        const std::string skin(skins->GetCharacterSkin());
        // A skin name the skeleton does not have is skipped, and the current skin stays.
        if (!skin.empty() && s.data().FindSkin(skin))
            s.SetSkin(skin);
    }
    // Comes after the skin, so that the slots take their attachments from it, and before
    // setupAttachments, whose choices it would otherwise wipe out.
    s.SetSlotsToSetupPose();
    s.SetBonesToSetupPose();
    gameObject()->SetActive(true);
    if (eyes)
        eyes->Reset();
    setupAttachments();
}

void SharePanelPlayer::setupAttachments() {
    if (!skeleton || !skeleton->valid())
        return;
    GameController* gc = GameController::Get();
    const IWeapon* weapon = gc && gc->Player ? gc->Player->GetWeapon() : nullptr;
    // Without a player or a weapon the figure holds the Spray.
    const WeaponTypes t = weapon ? weapon->StatsType() : WeaponTypes::Spray;
    engine::Skeleton& s = skeleton->skeleton();
    using WA = WeaponAnimations;
    if (t == WeaponTypes::SpecialWeapon) {
        int skin = 0;
        if (SaveData* store = SaveData::Instance(); store && store->HasData())
            skin = store->skin();
        // The saved skin number is used as an index, so one outside the table falls back to the
        // first entry.
        if (skin < 0 || skin >= static_cast<int>(WA::SpecialWeaponAttachments.size()))
            skin = 0;
        s.SetAttachment(WA::SlotRightWeapon,
                        WA::SpecialWeaponAttachments[static_cast<size_t>(skin)]);
    } else {
        s.SetAttachment(WA::SlotRightWeapon, WA::Of(WA::Attachments, t));
        s.SetAttachment(WA::SlotLeftWeapon, WA::Of(WA::AttachmentsSlot2, t));
    }
    s.SetAttachment(WA::SlotFinger, WA::Of(WA::FingerAttachments, t));
    s.SetAttachment(WA::SlotRightHand, WA::Of(WA::RightHandAttachments, t));
    s.SetAttachment(WA::SlotLeftHand, WA::Of(WA::LeftHandAttachments, t));
}

} // namespace game
