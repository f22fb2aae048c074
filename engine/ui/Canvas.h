#pragma once
// The root of a UI tree: a component on a root object (which needs a RectTransform too; the
// Create helpers of Widgets.h add both) whose children
// are laid out in canvas units scaled from a reference resolution (1280×720) to the screen.
//
// Scale modes, for a target area of W×H screen pixels and a reference of w×h:
//   Expand      s = min(W/w, H/h): the whole reference always fits; the canvas grows along
//               the longer axis (a wide phone gets a wider canvas, 4:3 a taller one).
//   Shrink      s = max(W/w, H/h): the canvas never exceeds the reference along either axis.
//   MatchWidthOrHeight  s = (W/w)^(1-m) · (H/h)^m (logarithmic blend, m in 0..1).
//   ConstantPixelSize   s = constantScale.
// The target area is the render module's 16:9 letterbox viewport (fit = Viewport, where the
// world is drawn) or the whole window (fit = Screen). The safe area (UIModule::SetSafeArea)
// narrows it for children that ask for it (RectTransform::fitSafeArea).
#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Selectable;

enum class ScaleMode : uint8_t { Expand, Shrink, MatchWidthOrHeight, ConstantPixelSize };
enum class CanvasFit : uint8_t { Viewport, Screen };

// Screen-pixel insets of the display's unusable borders (notch, rounded corners).
struct SafeInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
    constexpr bool operator==(const SafeInsets&) const = default;
};

class Canvas final : public Widget {
public:
    Vector2 referenceResolution{1280, 720};
    ScaleMode scaleMode = ScaleMode::Expand;
    float matchWidthOrHeight = 0.5f;
    float constantScale = 1.0f;
    CanvasFit fit = CanvasFit::Viewport;
    // Canvases draw in increasing order; later ones are on top and are hit first.
    int sortingOrder = 0;
    // Keyboard and controller focus moves between the selectables of this canvas (menus).
    // Off for the in-run HUD, whose buttons answer to the key mapping instead.
    bool navigation = false;
    // Takes the focus when navigation starts with nothing focused (else the top-left one).
    Selectable* firstSelected = nullptr;

    // Called by the UI module at each layout pass: the target area and scale for this screen.
    void Compute(ScreenSize screen, SafeInsets insets);
    // Results of the last Compute.
    float scaleFactor() const { return scale_; }
    // Screen pixels of the target area (letterbox viewport or window).
    const Rect& area() const { return area_; }
    // Canvas size in canvas units (area / scale).
    Vector2 size() const { return {area_.w / scale_, area_.h / scale_}; }
    // The safe part of the canvas, in canvas units.
    const Rect& safeRect() const { return safe_; }
    // Canvas units → screen pixels.
    Vector2 CanvasToScreen(Vector2 c) const {
        return {area_.x + c.x * scale_, area_.y + c.y * scale_};
    }
    Vector2 ScreenToCanvas(Vector2 s) const {
        return {(s.x - area_.x) / scale_, (s.y - area_.y) / scale_};
    }

    void OnEnable() override;
    // Joins a UI module installed after the canvas was built.
    void Update() override;
    void OnDisable() override;

private:
    bool registered_ = false;
    float scale_ = 1.0f;
    Rect area_{0, 0, 1280, 720};
    Rect safe_{0, 0, 1280, 720};
};

} // namespace engine::ui
