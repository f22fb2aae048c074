/*
 * Assembles the share popup's object tree from code and hands the finished pieces to the
 * SharePanel on its root. A dimmer holds a card, and the card holds the figure, the kills row, the
 * best-score row and two buttons. The widgets come first because the panel component is added last
 * and then receives pointers to them. The digits start as "0" and are placeholders until something
 * else writes to those texts.
 */
#include "game/hud/SharePanelLayout.h"

#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISkeleton.h"
#include "game/hud/HudWidgets.h"
#include "game/popups/SharePanel.h"
#include "game/popups/SharePanelPlayer.h"

namespace game::hud {

using namespace engine;
using namespace engine::ui;

// Returns the panel component, which sits on the dimmer root, so hiding the root hides the card
// and everything on it. Ownership stays with the scene's object tree; the pointers stored in the
// panel refer to objects below that same root.
SharePanel* BuildSharePanel(Engine& e, Transform* canvas) {
    GameObject* root = Dimmer(e, canvas, "SharePanel", 0.5f);
    Image* card = Card(e, root->transform(), "Card", {780, 470});
    card->GetComponent<RectTransform>()->SetAnchoredPosition({0, 10});
    Text* tag = Ribbon(e, card->transform(), "Good Score!", 420, Palette::Teal);

    // The figure stands on a pool of light at the card's left.
    Image* pool = CreateImage(e, card->transform(), "Spot", Anchor::BottomLeft, {40, -34},
                              {240, 60}, Palette::Yellow.WithAlpha(0.22f), ImageShape::Ellipse);
    // Decoration only, so it is taken out of pointer hit testing.
    pool->raycastTarget = false;
    RectTransform* figureRect =
        CreateRect(e, card->transform(), "Figure", Anchor::BottomLeft, {40, -60}, {240, 330});
    // The skeleton component lives on a child of the figure's rectangle. The rectangle itself
    // carries UISkeleton, which draws that skeleton, and SharePanelPlayer, and both are given the
    // same skeleton pointer.
    GameObject* skeletonObject = e.CreateObject("FigureSkeleton");
    skeletonObject->transform()->SetParent(figureRect->transform(), false);
    auto* skeleton = skeletonObject->AddComponent<SkeletonAnimation>();
    skeleton->Initialize("player");
    // Drawn by the popup, never in the world.
    skeleton->SetEnabled(false);
    auto* drawn = figureRect->gameObject()->AddComponent<UISkeleton>();
    drawn->target = skeleton;
    drawn->skeletonHeight = 2.35f;
    auto* figure = figureRect->gameObject()->AddComponent<SharePanelPlayer>();
    figure->skeleton = skeleton;

    // Both text columns start at x 128, to the right of the 110-wide skull, and end at 128 + 290 =
    // 418, inside the row's width of 420.
    RectTransform* kills =
        CreateRect(e, card->transform(), "Kills", Anchor::Top, {140, 96}, {420, 130});
    IconImage(e, kills->transform(), "Skull", Icon::Skull, Anchor::Left, {0, 0}, 110);
    Text* caption = CreateText(e, kills->transform(), "Caption", Anchor::TopLeft, {128, 4},
                               {290, 30}, "ZOMBIES KILLED", 26, Fonts::Hud, Palette::Text, 2);
    caption->alignment = TextAlign::Left;
    Text* txtKills = CreateText(e, kills->transform(), "txtKills", Anchor::BottomLeft, {128, 0},
                                {290, 92}, "0", 96, Fonts::Digits, Palette::Yellow, 5);
    txtKills->alignment = TextAlign::Left;

    // Uses the same x offset and width as the kills row, so the captions at x 128 line up. The
    // number fills the rest of the row: 250 + 170 = 420.
    RectTransform* best =
        CreateRect(e, card->transform(), "MyBestContainer", Anchor::Top, {140, 236}, {420, 50});
    Text* bestCaption = CreateText(e, best->transform(), "Caption", Anchor::Left, {128, 0},
                                   {130, 44}, "BEST", 30, Fonts::Hud, Palette::Text, 2);
    bestCaption->alignment = TextAlign::Left;
    Text* bestScore = CreateText(e, best->transform(), "bestScore", Anchor::Left, {250, 0},
                                 {170, 50}, "0", 50, Fonts::Digits, Palette::Text, 4);
    bestScore->alignment = TextAlign::Left;

    Button* back = IconButton(e, card->transform(), "btnBack", Anchor::BottomRight, {-300, -34},
                              {96, 96}, Palette::Grey, Icon::ArrowLeft);
    Button* share = LabelButton(e, card->transform(), "btnShare", Anchor::BottomRight, {-36, -34},
                                {240, 96}, "SHARE", Palette::Green, Icon::Share, 36);

    // The figure and the best-score row are passed as whole objects rather than as components, so
    // the row's caption and number can be switched together through one pointer.
    auto* panel = root->AddComponent<SharePanel>();
    panel->sharePanelPlayer = figureRect->gameObject();
    panel->killScoreTag = tag;
    panel->bestScore = bestScore;
    panel->txtKills = txtKills;
    panel->btnBack = back;
    panel->btnShare = share;
    panel->MyBestContainer = best->gameObject();
    back->onClick.Add([panel] { panel->Hide(); });
    share->onClick.Add<&SharePanel::btnShare_click>(panel);
    // Deactivated last, once the references and click handlers are in place; the popup stays
    // hidden until it is activated.
    root->SetActive(false);
    return panel;
}

} // namespace game::hud
