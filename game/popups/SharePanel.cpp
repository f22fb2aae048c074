/*
 * Rates the finished run against the kill record, opens the popup when the run deserves it, and
 * carries out the share. A share goes from btnShare_click to the permission request, then to
 * onPermissionGranted, which has the screenshot service call hideUI and, with the outcome, showUI;
 * showUI also opens the share dialog. Showing the popup hides the advert banner, and hiding it
 * brings the banner back unless the caller passes false.
 */
#include "game/popups/SharePanel.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/popups/SharePanelPlayer.h"
#include "game/run/GameController.h"
#include "game/services/ActivityHandler.h"
#include "game/services/Brisell.h"
#include "game/services/ScreenShootManager.h"
#include "game/shared/IProgressStore.h"

namespace game {

void SharePanel::EvaluateAndShow() {
    GameController* gc = GameController::Get();
    if (!gc)
        return;
    const int64_t record = gc->GetOneRunKillRecord();
    const int kills = gc->Zombieskilled();
    if (txtKills)
        txtKills->SetInt(kills);
    // The old best is shown only if there is one and this run did not beat it.
    bool showBest = record != 0;
    if (kills > record) {
        if (killScoreTag)
            killScoreTag->SetText(NewKillsRecordText);
        showBest = false;
        // With a record of 100, 101 kills are a new highscore, 90 to 100 a good score and 89 or
        // fewer neither. The test for at least one kill stops a run of 0 against a record of 0
        // from counting as good.
        worthSharing_ = true;
    } else if (kills >= 1 && static_cast<double>(kills) >= 0.9 * static_cast<double>(record)) {
        if (killScoreTag)
            killScoreTag->SetText(GoodKillsScoreText);
        worthSharing_ = true;
    } else {
        if (killScoreTag)
            killScoreTag->SetText(MyScore);
        ActivityHandler::ShowBanner();
        worthSharing_ = false;
    }
    if (showBest && bestScore)
        bestScore->SetInt(record);
    if (MyBestContainer)
        MyBestContainer->SetActive(showBest);
    if (sharePanelPlayer) {
        sharePanelPlayer->SetActive(true);
        if (auto* figure = sharePanelPlayer->GetComponent<SharePanelPlayer>())
            figure->Show();
    }
    const bool story = gc->sessionData && gc->sessionData->GetGameType() == GameTypes::Story;
    // A story run can be rated worth sharing, but the popup does not open for it by itself.
    if (worthSharing_ && !story)
        Invoke("Show", 1.0f, [this] { Show(); });
}

void SharePanel::Show() {
    ActivityHandler::HideBanner();
    SimplePopup::Show();
}

void SharePanel::Hide() {
    SimplePopup::Hide();
    ActivityHandler::ShowBanner();
}

void SharePanel::Hide(bool showBanner) {
    SimplePopup::Hide();
    if (showBanner)
        ActivityHandler::ShowBanner();
}

void SharePanel::btnShare_click() {
    // The answer may come after the panel is destroyed, so the callbacks keep its id and do
    // nothing when it can't be found.
    const uint64_t id = gameObject()->id();
    auto find = [id]() -> SharePanel* {
        engine::Engine* e = engine::Engine::TryGet();
        engine::GameObject* o = e ? e->FindById(id) : nullptr;
        return o ? o->GetComponent<SharePanel>() : nullptr;
    };
    Brisell::RequestWritePermission(
        [find] {
            if (SharePanel* p = find())
                p->onPermissionGranted();
        },
        [find] {
            if (SharePanel* p = find())
                p->onPermissionRejected();
        });
    engine::Log::Info("Shared!");
}

void SharePanel::onPermissionGranted() {
    ScreenShootManager* shots = ScreenShootManager::Instance();
    if (!shots) {
        engine::Log::Warning("Share: no screenshot service");
        return;
    }
    // The service outlives scenes; the panel is found again when the capture is done.
    const uint64_t id = gameObject()->id();
    auto find = [id]() -> SharePanel* {
        engine::Engine* e = engine::Engine::TryGet();
        engine::GameObject* o = e ? e->FindById(id) : nullptr;
        return o ? o->GetComponent<SharePanel>() : nullptr;
    };
    shots->TakeScreenShootButtonClicked(
        [find] {
            if (SharePanel* p = find())
                p->hideUI();
        },
        [find](bool taked) {
            if (SharePanel* p = find())
                p->showUI(taked);
        });
}

// Takes both buttons out of the picture; showUI must follow, or the popup is left without them.
void SharePanel::hideUI() {
    if (btnBack)
        btnBack->gameObject()->SetActive(false);
    if (btnShare)
        btnShare->gameObject()->SetActive(false);
}

void SharePanel::showUI(bool /*taked*/) {
    if (btnBack)
        btnBack->gameObject()->SetActive(true);
    if (btnShare)
        btnShare->gameObject()->SetActive(true);
    // The dialog is asked for the last file whether or not this capture was written.
    const ScreenShootManager* shots = ScreenShootManager::Instance();
    Brisell::SimpleShareDataImageNative(shots ? shots->GetLastScreenshotPath() : std::string(), "",
                                        "");
}

} // namespace game
