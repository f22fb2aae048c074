/*
 * Translates sorting layers to and from their names, and puts a frame's commands in drawing order
 * by layer, order and submission.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

namespace {
// Indexed by the enum value, so the names must follow the order of SortingLayer.
constexpr const char* kLayerNames[] = {"Background", "Default",    "Enemies",
                                       "Pickups",    "Foreground", "UI"};
}

bool SortingLayerFromName(std::string_view name, SortingLayer& out) {
    for (int i = 0; i < static_cast<int>(SortingLayer::Count); ++i)
        if (name == kLayerNames[i]) {
            out = static_cast<SortingLayer>(i);
            return true;
        }
    return false;
}

const char* SortingLayerName(SortingLayer layer) {
    int i = static_cast<int>(layer);
    return i >= 0 && i < static_cast<int>(SortingLayer::Count) ? kLayerNames[i] : "?";
}

void DrawList::Sort() {
    // Begin removes an empty command only when another one opens, so one left at the end goes
    // here, before sorting moves it.
    if (!cmds.empty() && cmds.back().indexCount == 0)
        cmds.pop_back();
    // std::sort on a total key (seq breaks ties) is stable and does not allocate.
    std::sort(cmds.begin(), cmds.end(), [](const DrawCmd& a, const DrawCmd& b) {
        if (a.layer != b.layer)
            return a.layer < b.layer;
        if (a.order != b.order)
            return a.order < b.order;
        return a.seq < b.seq;
    });
}

} // namespace engine
