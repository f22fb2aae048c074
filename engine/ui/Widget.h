#pragma once
// Base of every UI component that takes part in a canvas's layout pass. The canvas visits
// the objects under it depth first (parent before children, children in Transform order, which
// is also the drawing order) and calls these hooks on the widgets of each active object.
#include "engine/Object.h"

namespace engine::ui {

class Painter;
class RectTransform;
struct DrawState;

class Widget : public Component {
public:
    // Called in each layout pass before this object's rectangle is computed (a layout group
    // that wraps its children sets its own size here).
    virtual void OnBeforeRect(RectTransform& /*self*/) {}
    // Called in each layout pass once this object's rectangle is known and before its children
    // are placed: layout groups place their children here, sliders size their fill. May move
    // children's RectTransforms; must not create or destroy objects.
    virtual void OnLayout(RectTransform& /*self*/) {}
    // A scale applied around the pivot when drawing and hit testing (press and pop-in
    // animations), on top of the Transform's scale; 1 for none.
    virtual float VisualScale() const { return 1.0f; }
    // Called in the draw pass to append this widget's geometry; changes no state that the
    // game reads.
    virtual void Draw(Painter& /*painter*/, const DrawState& /*state*/) {}
    // Whether a pointer over this widget's rectangle is caught by it (and blocked from what
    // is below).
    virtual bool CatchesPointer() const { return false; }
};

} // namespace engine::ui
