#pragma once
// A filled shape in its rectangle: solid or rounded box, ellipse, star, a polygon, or a
// sprite (texture region or vector mesh). Optional vertical gradient, outline and offset
// shadow (the cartoon look), and a fill amount: horizontal, vertical or radial (clockwise
// from the top by default), which clips all of it.
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <vector>

namespace engine::ui {

enum class ImageShape : uint8_t { Rectangle, Rounded, Ellipse, Star, Polygon, Sprite };
enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial };

class Image final : public Graphic {
public:
    ImageShape shape = ImageShape::Rectangle;
    float cornerRadius = 12;               // Rounded, canvas units
    Color gradientBottom = Color::white(); // multiplies the colour towards the bottom edge
    float outlineWidth = 0;                // canvas units; drawn inside the rectangle
    Color outlineColor = Color::black();
    Vector2 shadowOffset{}; // canvas units; (0, 0) draws no shadow
    Color shadowColor{0, 0, 0, 0.35f};
    int starPoints = 5;
    float starInnerRatio = 0.45f;
    // Polygon: points in 0..1 of the rectangle, convex or star-shaped around their centroid.
    std::vector<Vector2> polygon;
    Sprite sprite;               // Sprite
    bool preserveAspect = false; // Sprite: fit inside the rectangle, centred

    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;    // 0..1
    bool fillFromEnd = false;   // Horizontal from the right, Vertical from the bottom
    float fillStartDegrees = 0; // Radial: where the fill starts, clockwise from top
    bool fillClockwise = true;

    void Draw(Painter& painter, const DrawState& state) override;

private:
    void DrawLayer(Painter& p, const DrawState& s, Rect r, float radius, Color top, Color bottom);
};

} // namespace engine::ui
