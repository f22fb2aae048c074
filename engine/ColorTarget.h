#pragma once
// Anything whose colour can be read and faded: a sprite renderer's material main colour, a UI
// image, an animated skeleton's whole colour. Timed fades and colour swappers work through it.
#include "engine/Math.h"

namespace engine {

class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color c) = 0;
};

} // namespace engine
