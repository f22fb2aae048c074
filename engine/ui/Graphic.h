#pragma once
// Base of what a canvas draws (images, texts). Its colour is an IColorTarget, so the timed
// fades and colour swaps of the game work on UI as on sprites.
#include "engine/ColorTarget.h"
#include "engine/render/Shapes.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class FontLibrary;

// What the canvas hands a widget in the draw pass.
struct DrawState {
    Affine2 matrix;          // the rectangle's canvas units → screen pixels
    Rect rect;               // the layout rectangle, canvas units
    float alpha = 1;         // product of the panels' alphas above
    float pixelsPerUnit = 1; // the canvas scale (screen pixels per canvas unit)
    FontLibrary* fonts = nullptr;
    double time = 0; // unscaled seconds (blinking carets)
};

class Graphic : public Widget, public IColorTarget {
public:
    Color color = Color::white();
    // Catches pointers over its rectangle (and so blocks what is below).
    bool raycastTarget = true;
    // Multiplied in when drawing; written by a Selectable's transition (normal, pressed...).
    Color stateTint = Color::white();

    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
    bool CatchesPointer() const override { return raycastTarget; }

protected:
    Color Final(Color c, const DrawState& s) const {
        Color t = c * color * stateTint;
        t.a *= s.alpha;
        return t;
    }
    // Keeps the hue of c (outlines, shadows) and takes only the fades.
    Color AlphaOnly(Color c, const DrawState& s) const {
        c.a *= color.a * stateTint.a * s.alpha;
        return c;
    }
};

} // namespace engine::ui
