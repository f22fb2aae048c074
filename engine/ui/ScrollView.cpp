/*
 * Scrolls content horizontally by writing its anchored x position, freely or page by page. The
 * position falls as the view moves on: maxPos_ shows the start of the content and minPos_ its end,
 * and Measure derives both from the last layout. A drag moves the content directly while Update
 * tracks velocity_; releasing it can start Coasting or Settling, which Update then advances in
 * unscaled time. target_ is where Settling heads, and pendingPage_ is its page, or -1 when the
 * target is not a page.
 */
#include "engine/ui/ScrollView.h"

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine::ui {

ScrollView::ScrollView() {
    navigable = false;
    // The viewport neither shrinks nor darkens under the finger.
    looks.pressed = looks.focused = looks.normal;
    looks.pressedScale = looks.focusedScale = 1;
}

float ScrollView::position() const {
    return content ? content->anchoredPosition().x : 0.0f;
}

void ScrollView::SetPosition(float p) {
    if (!content)
        return;
    Vector2 a = content->anchoredPosition();
    content->SetAnchoredPosition({p, a.y});
}

// The minimum of 1 keeps the divisions by page width defined while the view is still unmeasured.
float ScrollView::PageWidth() const {
    float w = pageWidth > 0 ? pageWidth : viewWidth_;
    return w > 1 ? w : 1;
}

// With maxPos_ 0, minPos_ -600 and pages of 400, page 1 is at -400 and page 2 is clamped from -800
// to -600.
float ScrollView::PagePosition(int p) const {
    return Mathf::Clamp(maxPos_ - static_cast<float>(p) * PageWidth(), minPos_, maxPos_);
}

int ScrollView::pageCount() const {
    if (contentWidth_ <= viewWidth_ + 0.5f)
        return 1;
    // Content of 1000 in a view of 400 with pages of 400 gives ceil(1.49) + 1 = 3 pages. The 0.01
    // keeps rounding noise from adding a page.
    return static_cast<int>(std::ceil((contentWidth_ - viewWidth_) / PageWidth() - 0.01f)) + 1;
}

int ScrollView::page() const {
    // When snapping, this is the page last arrived at, not the one being scrolled to.
    if (snapToPages)
        return page_;
    int p = static_cast<int>(std::lround((maxPos_ - position()) / PageWidth()));
    return Mathf::Clamp(p, 0, pageCount() - 1);
}

float ScrollView::normalizedPosition() const {
    float range = maxPos_ - minPos_;
    return range > 0 ? Mathf::Clamp01((maxPos_ - position()) / range) : 0.0f;
}

void ScrollView::SetNormalizedPosition(float t) {
    motion_ = Motion::Idle;
    velocity_ = 0;
    SetPosition(maxPos_ - Mathf::Clamp01(t) * (maxPos_ - minPos_));
}

void ScrollView::ScrollToPage(int p, bool animate) {
    Measure();
    p = Mathf::Clamp(p, 0, pageCount() - 1);
    target_ = PagePosition(p);
    velocity_ = 0;
    if (animate) {
        motion_ = Motion::Settling;
        pendingPage_ = p;
        return;
    }
    motion_ = Motion::Idle;
    SetPosition(target_);
    if (p != page_) {
        page_ = p;
        onPageChanged.Raise(p);
    }
}

void ScrollView::RevealRect(const Rect& r) {
    RectTransform* self = RectTransform::Of(gameObject());
    if (!self || !content)
        return;
    const Rect& v = self->rect();
    // Moves by the least amount that brings an edge into view: a right edge 50 beyond the viewport
    // lowers the position by 50. If r sticks out on both sides, the left edge wins.
    float p = position(), want = p;
    if (r.x < v.x)
        want = p + (v.x - r.x);
    else if (r.x + r.w > v.x + v.w)
        want = p - (r.x + r.w - (v.x + v.w));
    if (want == p)
        return;
    if (snapToPages) {
        int pg = static_cast<int>(std::lround((maxPos_ - want) / PageWidth()));
        ScrollToPage(pg, true);
    } else {
        target_ = Mathf::Clamp(want, minPos_, maxPos_);
        pendingPage_ = -1;
        motion_ = Motion::Settling;
    }
}

// A small pull moves the content by about 0.55 of its length; a pull of 400 in a view of 400 shows
// as about 142.
float ScrollView::Rubber(float overshoot) const {
    // Gives way less the further it is pulled, never past one viewport.
    const float w = viewWidth_ > 1 ? viewWidth_ : 1;
    const float s = std::fabs(overshoot);
    const float r = (1.0f - 1.0f / (s * 0.55f / w + 1.0f)) * w;
    return overshoot < 0 ? -r : r;
}

void ScrollView::OnBeginDrag(const PointerEvent&) {
    if (!IsInteractable() || !content)
        return;
    Measure();
    dragging_ = true;
    motion_ = Motion::Idle;
    velocity_ = 0;
    dragUnscaledPos_ = position();
    lastFramePos_ = position();
}

void ScrollView::OnDrag(const PointerEvent& e) {
    if (!dragging_)
        return;
    RectTransform* self = RectTransform::Of(gameObject());
    if (!self)
        return;
    // Converting both end points turns the movement into canvas units and cancels the matrix's
    // offset.
    const Vector2 d = self->ScreenToLocal(e.position) - self->ScreenToLocal(e.position - e.delta);
    // The raw sum is kept apart from the shown position, so Rubber acts on the whole pull each
    // time and not on its own earlier result.
    dragUnscaledPos_ += d.x;
    float p = dragUnscaledPos_;
    if (p > maxPos_)
        p = maxPos_ + Rubber(p - maxPos_);
    else if (p < minPos_)
        p = minPos_ + Rubber(p - minPos_);
    SetPosition(p);
}

void ScrollView::OnEndDrag(const PointerEvent&) {
    if (!dragging_)
        return;
    dragging_ = false;
    Measure();
    const float p = position();
    if (snapToPages) {
        const float f = (maxPos_ - p) / PageWidth();
        // A flick overrides rounding: at f = 1.2 a leftward flick gives page 2 and a rightward one
        // page 1. ScrollToPage clamps results beyond the ends.
        int pg = static_cast<int>(std::lround(f));
        if (velocity_ < -flickSpeed)
            pg = static_cast<int>(std::floor(f)) + 1;
        else if (velocity_ > flickSpeed)
            pg = static_cast<int>(std::ceil(f)) - 1;
        ScrollToPage(pg, true);
    } else if (p > maxPos_ || p < minPos_) {
        target_ = Mathf::Clamp(p, minPos_, maxPos_);
        pendingPage_ = -1;
        motion_ = Motion::Settling;
    } else if (inertia && std::fabs(velocity_) > 1) {
        motion_ = Motion::Coasting;
    }
}

bool ScrollView::OnNavigate(Vector2 dir) {
    if (std::fabs(dir.x) < 0.5f || !IsInteractable())
        return false;
    const int step = dir.x > 0 ? 1 : -1;
    // Counting from the pending page lets quick repeated presses add up during the animation.
    const int from =
        snapToPages && motion_ == Motion::Settling && pendingPage_ >= 0 ? pendingPage_ : page();
    const int to = Mathf::Clamp(from + step, 0, pageCount() - 1);
    if (to == from)
        return false;
    ScrollToPage(to, true);
    return true;
}

void ScrollView::OnLayout(RectTransform& self) {
    self.clipChildren = true;
    // Measure subtracts this from the content's laid-out rectangle; position() itself may have
    // changed since that layout.
    layoutPos_ = position();
    laidOutPass_ = true;
}

void ScrollView::Measure() {
    RectTransform* self = RectTransform::Of(gameObject());
    if (!self || !content || !content->laidOut())
        return;
    const Rect& v = self->rect();
    const Rect& c = content->rect();
    // Where the content's left edge would be at position 0.
    const float base = c.x - layoutPos_;
    viewWidth_ = v.w;
    contentWidth_ = c.w;
    // A view from 0 to 400 over content 1000 wide with base 0 gives 0 and -600. Content narrower
    // than the view gets minPos_ equal to maxPos_, which holds it at the left edge.
    maxPos_ = v.x - base;
    minPos_ = std::min(maxPos_, v.x + v.w - c.w - base);
}

void ScrollView::Update() {
    Selectable::Update();
    if (!content)
        return;
    Measure();
    const float dt = engine().time().unscaledDeltaTime;
    if (dt <= 0)
        return;
    const float p = position();
    if (dragging_) {
        // Velocity from frame to frame, smoothed; a finger at rest lets it fall to 0.
        const float v = (p - lastFramePos_) / dt;
        velocity_ += (v - velocity_) * std::min(1.0f, dt * 12.0f);
        lastFramePos_ = p;
        return;
    }
    switch (motion_) {
    case Motion::Idle:
        break;
    case Motion::Coasting: {
        // The rate is the share of speed left after one second, whatever the frame rate: 0.25
        // leaves half after 0.5 s.
        velocity_ *= std::pow(decelerationRate, dt);
        float np = p + velocity_ * dt;
        if (np > maxPos_ || np < minPos_) {
            target_ = Mathf::Clamp(np, minPos_, maxPos_);
            pendingPage_ = -1;
            motion_ = Motion::Settling;
            velocity_ = 0;
        } else if (std::fabs(velocity_) < 2) {
            motion_ = Motion::Idle;
            velocity_ = 0;
        }
        SetPosition(np);
        break;
    }
    case Motion::Settling: {
        // The exponential makes the approach independent of the frame rate, but it only ever nears
        // the target, so the last 0.25 units are jumped.
        float np = p + (target_ - p) * (1.0f - std::exp(-snapSharpness * dt));
        if (std::fabs(target_ - np) < 0.25f) {
            np = target_;
            motion_ = Motion::Idle;
        }
        SetPosition(np);
        if (motion_ == Motion::Idle && pendingPage_ >= 0 && pendingPage_ != page_) {
            // Both fields are set before the event, so a scroll that a handler starts with
            // ScrollToPage is not overwritten.
            page_ = pendingPage_;
            pendingPage_ = -1;
            onPageChanged.Raise(page_);
        }
        break;
    }
    }
}

} // namespace engine::ui
