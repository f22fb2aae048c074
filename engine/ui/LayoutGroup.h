#pragma once
// Places the active children of its object in a row or a column, in Transform order, with
// spacing and padding, keeping each child's own size (sizeDelta). With fitContent the
// object's own size along the axis becomes the children's total (scroll view content, shop
// card lists built at run time). Children are anchored to the start corner of the row.
#include "engine/ui/Widget.h"

namespace engine::ui {

enum class LayoutAxis : uint8_t { Horizontal, Vertical };
enum class CrossAlign : uint8_t { Start, Center, End };

class LayoutGroup : public Widget {
public:
    LayoutAxis axis = LayoutAxis::Horizontal;
    float spacing = 16;
    float padLeft = 0, padTop = 0, padRight = 0, padBottom = 0;
    CrossAlign crossAlign = CrossAlign::Center;
    bool fitContent = true;

    void OnBeforeRect(RectTransform& self) override;
    void OnLayout(RectTransform& self) override;
};

} // namespace engine::ui
