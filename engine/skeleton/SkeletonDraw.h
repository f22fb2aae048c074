#pragma once
// Turns a posed skeleton into triangles: every slot with an attachment, in draw order.
#include "engine/render/DrawList.h"
#include "engine/render/Shapes.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

// Appends to the draw list's open command (the caller chooses layer and order with Begin).
// Vertex colour = shape colour × multiply × skeleton colour × slot colour, then + add; slots
// that come out fully transparent are skipped. toWorld maps skeleton space to world space.
void DrawSkeleton(DrawList& out, const Skeleton& skeleton, const Affine2& toWorld,
                  Color multiply = Color::white(), Color add = Color::clear());

} // namespace engine
