/*
 * Lays out the active children of an object along one axis. OnBeforeRect adds up the children's
 * sizes so the group can take the total as its own size, and OnLayout pins each child to a point
 * anchor and walks a running offset through them. Both go through ForEachChild, so the fitted
 * total and the placed children follow the same filter.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
template <class F> void ForEachChild(RectTransform& self, F&& f) {
    Transform* t = self.transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* c = t->GetChild(i)->gameObject();
        if (!c->activeSelf() || c->destroyed())
            continue;
        if (auto* rt = RectTransform::Of(c))
            f(*rt);
    }
}
} // namespace

void LayoutGroup::OnBeforeRect(RectTransform& self) {
    if (!fitContent)
        return;
    const bool h = axis == LayoutAxis::Horizontal;
    float total = h ? padLeft + padRight : padTop + padBottom;
    int n = 0;
    ForEachChild(self, [&](RectTransform& c) {
        total += h ? c.sizeDelta.x : c.sizeDelta.y;
        ++n;
    });
    // Spacing goes between children only: three children 100 wide with spacing 16 and no padding
    // total 332.
    if (n > 1)
        total += spacing * static_cast<float>(n - 1);
    // Along a stretched axis sizeDelta is relative to the parent; only point anchors fit.
    if (h && self.anchorMin.x == self.anchorMax.x)
        self.sizeDelta.x = total;
    if (!h && self.anchorMin.y == self.anchorMax.y)
        self.sizeDelta.y = total;
}

void LayoutGroup::OnLayout(RectTransform& self) {
    const bool h = axis == LayoutAxis::Horizontal;
    const float a =
        crossAlign == CrossAlign::Start ? 0.0f : (crossAlign == CrossAlign::Center ? 0.5f : 1.0f);
    // The end padding counts back from the far edge, hence the minus. When centred only the
    // difference matters: padTop 10 and padBottom 4 shift a row down by 3.
    const float cross = crossAlign == CrossAlign::Start
                            ? (h ? padTop : padLeft)
                            : (crossAlign == CrossAlign::Center
                                   ? (h ? padTop - padBottom : padLeft - padRight) * 0.5f
                                   : -(h ? padBottom : padRight));
    float pos = h ? padLeft : padTop;
    ForEachChild(self, [&](RectTransform& c) {
        if (h) {
            c.anchorMin = c.anchorMax = {0, a};
            c.pivot = {0, a};
            c.SetAnchoredPosition({pos, cross});
            pos += c.sizeDelta.x + spacing;
        } else {
            c.anchorMin = c.anchorMax = {a, 0};
            c.pivot = {a, 0};
            c.SetAnchoredPosition({cross, pos});
            pos += c.sizeDelta.y + spacing;
        }
    });
}

} // namespace engine::ui
