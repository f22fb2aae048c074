/*
 * Builds the pieces the menu scenes have in common, in two layers: a world layer of camera, street
 * and optional skeleton, and a screen layer of canvas and widgets. BuildMenuStage and
 * BuildMenuCanvas each return a small struct of raw pointers, which the scene then wires to its
 * own controllers. Logo makes its two words through MenuLabel, then replaces the shadow it got
 * from there. Nothing is kept here between calls.
 */
#include "scenes/MenuLook.h"

#include "engine/render/Camera.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/battlefield/BackgroundManager.h"
#include "game/battlefield/Battlefield.h"
#include "game/player/PlayerAnimations.h"

namespace scenes {

using namespace engine;
using namespace engine::ui;
namespace Palette = game::hud::Palette;

MenuStage BuildMenuStage(Engine& e, game::BackgroundTypes type, bool character, float characterX) {
    GameObject* cam = e.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, kMenuFloorY + 2.5f, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 5;
    camera->backgroundColor = Color::FromRGB(0x05060c);
    camera->extendBeyondCanvas = true;

    MenuStage stage;
    const game::Battlefield field = game::BuildBattlefield(e, type);
    // With no background made, stage.background stays null, so callers must cope with a stage
    // without one.
    if (field.background) {
        field.background->transform()->SetPosition({0, kMenuFloorY, 0});
        stage.background = field.background;
    }
    if (character) {
        GameObject* go = e.CreateObject("FeaturedCharacter");
        go->transform()->SetPosition({characterX, kMenuFloorY, 0});
        go->transform()->SetLocalScale({1.5f, 1.5f, 1});
        auto* skel = go->AddComponent<SkeletonAnimation>();
        skel->Initialize("player");
        skel->sortingLayer = SortingLayer::Foreground;
        skel->SetAnimation(0, game::PlayerAnimations::Idle, true);
        stage.character = skel;
    }
    return stage;
}

MenuCanvas BuildMenuCanvas(Engine& e, std::string name, int sortingOrder) {
    MenuCanvas out;
    out.canvas = CreateCanvas(e, std::move(name), sortingOrder);
    out.canvas->fit = CanvasFit::Screen;
    out.canvas->navigation = true;
    RectTransform* safe =
        CreateRect(e, out.canvas->transform(), "Safe", Anchor::Stretch, {}, {0, 0});
    // Only this child follows the safe area; the canvas itself still covers the whole screen,
    // which full-screen dimmers need.
    safe->fitSafeArea = true;
    out.safe = safe->transform();
    return out;
}

Text* MenuLabel(Engine& e, Transform* parent, std::string name, Anchor anchor, Vector2 position,
                Vector2 size, std::string_view text, float fontSize, FontId font, Color color,
                float outline) {
    Text* t = CreateText(e, parent, std::move(name), anchor, position, size, text, fontSize, font,
                         color, outline);
    // Labels often lie on buttons, and as a raycast target the text would take the tap meant for
    // the button.
    t->raycastTarget = false;
    t->minFontSize = fontSize * 0.5f;
    if (outline > 0) {
        // The shadow drops one unit further than the outline is wide, so it shows beneath it:
        // outline 3 gives 4.
        t->shadowOffset = {0, outline + 1};
        t->shadowColor = Palette::Ink.WithAlpha(0.6f);
    }
    return t;
}

GameObject* Logo(Engine& e, Transform* parent, Anchor anchor, Vector2 position, float scale) {
    RectTransform* root =
        CreateRect(e, parent, "Logo", anchor, position, {760 * scale, 230 * scale});
    // Turning the root tilts both words as one. Before scaling, their boxes of 130 and 120 overlap
    // by 20 in the 230-high root.
    root->transform()->SetLocalRotation(-3);
    Text* grave =
        MenuLabel(e, root->transform(), "Grave", Anchor::Top, {0, 0}, {760 * scale, 130 * scale},
                  "GRAVE", 132 * scale, Fonts::Title, Palette::Acid, 9 * scale);
    grave->shadowOffset = {0, 10 * scale};
    grave->shadowColor = Palette::Blood.WithAlpha(0.9f);
    Text* mire =
        MenuLabel(e, root->transform(), "Mire", Anchor::Bottom, {0, 0}, {760 * scale, 120 * scale},
                  "MIRE", 118 * scale, Fonts::Title, Palette::Yellow, 9 * scale);
    mire->shadowOffset = {0, 10 * scale};
    mire->shadowColor = Palette::Blood.WithAlpha(0.9f);
    return root->gameObject();
}

Button* BackButton(Engine& e, Transform* parent) {
    // The caller must connect onClick itself, since each scene goes back to a different place.
    return game::hud::IconButton(e, parent, "btnBack", Anchor::TopLeft, {28, 24}, {96, 96},
                                 Palette::Purple, game::hud::Icon::ArrowLeft);
}

} // namespace scenes
