#pragma once
// Layout of one UI object inside its parent: anchors, pivot and size, on top of the object's
// Transform. Coordinates are canvas units (the 1280×720 reference), origin top-left, y down.
//
// The rectangle is placed the usual way: the anchors pick a sub-rectangle of the parent's
// rectangle (anchorMin = its top-left corner as fractions of the parent, anchorMax the
// bottom-right); the size is that sub-rectangle's size plus sizeDelta; the pivot point (a
// fraction of the object's own size) sits at the anchor reference point (the pivot's place in
// the anchor sub-rectangle) plus the anchored position. The anchored position IS the object
// Transform's local position (x, y), so anything that moves a transform (animations, tweens,
// scripts) moves UI objects too; the Transform's scale and rotation apply around the pivot and
// carry down to the children, but never change the layout rectangle of the children.
//
// The canvas computes rect() and the screen matrix of every RectTransform under it in each
// layout pass (UIModule: before input is dispatched and again before drawing).
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/Shapes.h"

#include <array>

namespace engine::ui {

class Widget;
class Selectable;
class Panel;

enum class Anchor : uint8_t {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
    StretchTop,
    StretchMiddle,
    StretchBottom, // full width, at one height
    StretchLeft,
    StretchCenter,
    StretchRight, // full height, at one side
    Stretch       // fills the parent
};

class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    // For a direct child of a canvas: lay out inside the canvas's safe area (notch, rounded
    // corners) instead of the whole canvas. Ignored deeper down.
    bool fitSafeArea = false;
    // Children are drawn and hit only inside this rectangle (scroll view viewports).
    bool clipChildren = false;

    // The RectTransform of an object, or nullptr; cheaper than GetComponent (an exact type
    // check, no dynamic_cast), for the layout pass.
    static RectTransform* Of(const GameObject* o);

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    // Anchors and pivot from a preset; keeps sizeDelta and position (set them after).
    void SetAnchor(Anchor a);
    // Anchors, pivot, position and size in one go (size is sizeDelta: for stretched axes it is
    // added to the parent's size, so 0 means "as big as the parent").
    void Place(Anchor a, Vector2 position, Vector2 size);
    // Stretches over the parent with margins (left, top, right, bottom; positive shrinks).
    void SetInsets(float left, float top, float right, float bottom);

    // --- results of the last layout pass (zero before the first) ---
    // The layout rectangle in canvas units (as if no Transform scale or rotation applied).
    const Rect& rect() const { return rect_; }
    Vector2 size() const { return {rect_.w, rect_.h}; }
    // Canvas units of this rectangle → screen (window) pixels, scale and rotation included.
    const Affine2& screenMatrix() const { return screen_; }
    // Screen pixel → this rectangle's canvas units (the inverse of screenMatrix).
    Vector2 ScreenToLocal(Vector2 screen) const;
    Vector2 LocalToScreen(Vector2 local) const { return screen_.Apply(local); }
    // Axis-aligned bounds of the rectangle in screen pixels.
    Rect ScreenBounds() const;
    bool laidOut() const { return layoutPass_ != 0; }

    // --- used by the canvas ---
    // The rectangle given the parent's rectangle (pure anchor arithmetic).
    Rect ComputeRect(const Rect& parent) const;
    void SetLayoutResult(const Rect& r, const Affine2& screen, uint32_t pass);
    // The widget components on this object (rescanned when components are added).
    int widgetCount();
    Widget* widgetAt(int i) const { return widgets_[static_cast<size_t>(i)]; }
    // The first Selectable and Panel among them (valid after widgetCount()).
    Selectable* selectable() const { return selectable_; }
    Panel* panel() const { return panel_; }

private:
    Rect rect_{};
    Affine2 screen_{};
    Affine2 inverse_{};
    uint32_t layoutPass_ = 0;
    static constexpr int kMaxWidgets = 6;
    std::array<Widget*, kMaxWidgets> widgets_{};
    int widgetCount_ = 0;
    Selectable* selectable_ = nullptr;
    Panel* panel_ = nullptr;
    int scannedComponents_ = -1;
};

Affine2 Inverse(const Affine2& m);

} // namespace engine::ui
