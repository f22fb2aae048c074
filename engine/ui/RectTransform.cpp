/*
 * Computes a UI object's rectangle from its parent's and converts between that rectangle and
 * screen pixels. Setters write anchors, pivot and sizeDelta, while the position goes to the
 * Transform; ComputeRect combines them without storing anything. SetLayoutResult stores a finished
 * rectangle with its matrix and inverse, and ScreenToLocal and ScreenBounds read that stored
 * result, so changes made since do not show in them. The object's widgets are cached here too.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/Panel.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Widget.h"

#include <cmath>
#include <typeinfo>

namespace engine::ui {

Affine2 Inverse(const Affine2& m) {
    float det = m.Determinant();
    // A matrix squashed flat, for example by a scale of 0, has no inverse; the zero matrix
    // returned instead maps every point to {0, 0}.
    if (std::fabs(det) < 1e-12f)
        return Affine2{0, 0, 0, 0, 0, 0};
    float id = 1.0f / det;
    Affine2 r{m.d * id, -m.b * id, -m.c * id, m.a * id, 0, 0};
    // The translation follows from the rule that the inverse must take {m.tx, m.ty} back to the
    // origin.
    r.tx = -(r.a * m.tx + r.c * m.ty);
    r.ty = -(r.b * m.tx + r.d * m.ty);
    return r;
}

RectTransform* RectTransform::Of(const GameObject* o) {
    const int n = o->componentCount();
    for (int i = 0; i < n; ++i) {
        Component* c = o->componentAt(i);
        if (typeid(*c) == typeid(RectTransform))
            return static_cast<RectTransform*>(c);
    }
    return nullptr;
}

Vector2 RectTransform::anchoredPosition() const {
    Vector3 p = transform()->localPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    Vector3 cur = transform()->localPosition();
    if (cur.x != p.x || cur.y != p.y)
        transform()->SetLocalPosition({p.x, p.y, cur.z});
}

void RectTransform::SetAnchor(Anchor a) {
    static constexpr float kCol[3] = {0, 0.5f, 1};
    const int i = static_cast<int>(a);
    if (i < 9) {
        // The first nine presets run row by row: Right is 5, so column 2 and row 1 give {1, 0.5}.
        Vector2 v{kCol[i % 3], kCol[i / 3]};
        anchorMin = anchorMax = pivot = v;
    } else if (i < 12) { // full width
        float y = kCol[i - 9];
        anchorMin = {0, y};
        anchorMax = {1, y};
        pivot = {0.5f, y};
    } else if (i < 15) { // full height
        float x = kCol[i - 12];
        anchorMin = {x, 0};
        anchorMax = {x, 1};
        pivot = {x, 0.5f};
    } else {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        pivot = {0.5f, 0.5f};
    }
}

void RectTransform::Place(Anchor a, Vector2 position, Vector2 size) {
    SetAnchor(a);
    sizeDelta = size;
    SetAnchoredPosition(position);
}

void RectTransform::SetInsets(float left, float top, float right, float bottom) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // With left 10 and right 30 in a parent 200 wide, the width is 160 and the centre moves by
    // -10, so the rectangle spans 10 to 170.
    sizeDelta = {-(left + right), -(top + bottom)};
    SetAnchoredPosition({(left - right) * 0.5f, (top - bottom) * 0.5f});
}

Rect RectTransform::ComputeRect(const Rect& parent) const {
    const float ax0 = parent.x + anchorMin.x * parent.w, ax1 = parent.x + anchorMax.x * parent.w;
    const float ay0 = parent.y + anchorMin.y * parent.h, ay1 = parent.y + anchorMax.y * parent.h;
    const float w = (ax1 - ax0) + sizeDelta.x;
    const float h = (ay1 - ay0) + sizeDelta.y;
    const Vector2 pos = anchoredPosition();
    // An object 200 wide with anchors and pivot at 1 and position -20, in a parent from 0 to 1280,
    // has its pivot at 1260 and spans 1060 to 1260.
    const float px = ax0 + (ax1 - ax0) * pivot.x + pos.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + pos.y;
    return {px - pivot.x * w, py - pivot.y * h, w, h};
}

void RectTransform::SetLayoutResult(const Rect& r, const Affine2& screen, uint32_t pass) {
    rect_ = r;
    screen_ = screen;
    inverse_ = Inverse(screen);
    layoutPass_ = pass;
}

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const {
    return inverse_.Apply(screen);
}

Rect RectTransform::ScreenBounds() const {
    // All four corners are needed because under rotation any of them can be the outermost.
    Vector2 c[4] = {screen_.Apply({rect_.x, rect_.y}), screen_.Apply({rect_.x + rect_.w, rect_.y}),
                    screen_.Apply({rect_.x + rect_.w, rect_.y + rect_.h}),
                    screen_.Apply({rect_.x, rect_.y + rect_.h})};
    Vector2 lo = c[0], hi = c[0];
    for (const Vector2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

int RectTransform::widgetCount() {
    GameObject* o = gameObject();
    // scannedComponents_ starts at -1, so the first call scans; later calls rescan when the count
    // differs. At most kMaxWidgets are kept, and the Selectable and Panel are looked for among
    // those only.
    if (o->componentCount() != scannedComponents_) {
        scannedComponents_ = o->componentCount();
        widgetCount_ = 0;
        selectable_ = nullptr;
        panel_ = nullptr;
        for (int i = 0; i < scannedComponents_ && widgetCount_ < kMaxWidgets; ++i)
            if (auto* w = dynamic_cast<Widget*>(o->componentAt(i))) {
                widgets_[static_cast<size_t>(widgetCount_++)] = w;
                if (!selectable_)
                    selectable_ = dynamic_cast<Selectable*>(w);
                if (!panel_)
                    panel_ = dynamic_cast<Panel*>(w);
            }
    }
    return widgetCount_;
}

} // namespace engine::ui
