#pragma once
// A horizontal scroll view: its own rectangle is the viewport (children are clipped to it) and
// `content`, a direct child, is what moves (its anchored position x). Dragging moves the
// content with the pointer; past either end it gives way with resistance and springs back.
// Let go and it coasts (inertia), or, with snapToPages, settles on the nearest page (a flick
// goes to the next one). Keyboard focus moving onto a widget inside scrolls it into view.
// Motion runs on unscaled time, so it works while the game is paused.
#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

class ScrollView : public Selectable {
public:
    RectTransform* content = nullptr;
    bool inertia = true;
    // Fraction of the velocity kept after one second of coasting.
    float decelerationRate = 0.135f;
    bool snapToPages = false;
    // Page width in canvas units (0: the viewport's width).
    float pageWidth = 0;
    // Release speed (canvas units/s) above which a snap goes on to the next page.
    float flickSpeed = 600;
    // Larger settles faster (1/s).
    float snapSharpness = 14;
    // Raised when a snap settles on a different page.
    Event<int> onPageChanged;

    ScrollView();

    int page() const;
    int pageCount() const;
    void ScrollToPage(int page, bool animate = true);
    // 0 at the left end, 1 at the right end.
    float normalizedPosition() const;
    void SetNormalizedPosition(float t);
    float velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }
    // Scrolls the least needed to show a rectangle (canvas units, same space as rect()).
    void RevealRect(const Rect& r);

    bool CanDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    bool OnNavigate(Vector2 dir) override;
    void OnLayout(RectTransform& self) override;
    void Update() override;

private:
    float position() const;
    void SetPosition(float p);
    float PageWidth() const;
    float PagePosition(int page) const;
    float Rubber(float overshoot) const;

    enum class Motion : uint8_t { Idle, Coasting, Settling };
    Motion motion_ = Motion::Idle;
    bool dragging_ = false;
    float velocity_ = 0;
    float target_ = 0;
    int page_ = 0;
    // From the last layout: the content positions at which it meets the right and left ends.
    float minPos_ = 0, maxPos_ = 0;
    float viewWidth_ = 0;
    float contentWidth_ = 0;
    float dragUnscaledPos_ = 0; // position without the rubber band while dragging
    float lastFramePos_ = 0;
    float layoutPos_ = 0;  // content position when the last layout placed it
    int pendingPage_ = -1; // page a settling snap is heading for
    bool laidOutPass_ = false;
    void Measure();
};

} // namespace engine::ui
