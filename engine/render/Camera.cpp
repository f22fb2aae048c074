/*
 * Converts points between world, canvas and screen space and picks the camera to draw with. World
 * and canvas are related by the camera's position and orthographicSize; canvas and screen by a
 * CanvasMapping built from the target size. The screen conversions chain the two steps, and their
 * inverses undo them in reverse order.
 */
#include "engine/render/Camera.h"

#include <cmath>

namespace engine {

PixelRect LetterboxViewport(int targetWidth, int targetHeight) {
    if (targetWidth <= 0 || targetHeight <= 0)
        return {};
    // Compare in integers so exact 16:9 targets never lose a pixel to rounding.
    PixelRect r;
    // 64-bit products avoid overflow. At 1024×768, 737280 <= 983040, so the width limits: the
    // viewport is 1024×576 with y = 96. At 2560×1080 the height limits: 1920×1080 with x = 320.
    if (static_cast<int64_t>(targetWidth) * kCanvasHeight <=
        static_cast<int64_t>(targetHeight) * kCanvasWidth) {
        r.w = targetWidth;
        r.h = static_cast<int>(
            std::lround(static_cast<double>(targetWidth) * kCanvasHeight / kCanvasWidth));
    } else {
        r.h = targetHeight;
        r.w = static_cast<int>(
            std::lround(static_cast<double>(targetHeight) * kCanvasWidth / kCanvasHeight));
    }
    // An odd remainder leaves the spare pixel at the right or bottom: 1366×768 gives a width of
    // 1365 and x = 0.
    r.x = (targetWidth - r.w) / 2;
    r.y = (targetHeight - r.h) / 2;
    return r;
}

CanvasMapping CanvasMapping::For(int targetWidth, int targetHeight) {
    CanvasMapping m;
    m.viewport = LetterboxViewport(targetWidth, targetHeight);
    // An empty target keeps both scales at 1, so ScreenToCanvas does not divide by zero.
    if (m.viewport.w > 0 && m.viewport.h > 0) {
        m.scaleX = static_cast<float>(m.viewport.w) / kCanvasWidth;
        m.scaleY = static_cast<float>(m.viewport.h) / kCanvasHeight;
    }
    return m;
}

// Scans the objects on each call. A tagged camera returns at once; the first untagged one is kept
// until the scan ends.
Camera* Camera::main() {
    Engine* e = Engine::TryGet();
    if (!e)
        return nullptr;
    Camera* first = nullptr;
    for (GameObject* o : e->objects()) {
        if (o->destroyed() || !o->activeInHierarchy())
            continue;
        Camera* c = o->GetComponent<Camera>();
        if (!c || !c->enabled())
            continue;
        if (o->CompareTag("MainCamera"))
            return c;
        if (!first)
            first = c;
    }
    return first;
}

Vector2 Camera::center() const {
    Vector3 p = transform()->position();
    return {p.x, p.y};
}

Rect Camera::viewBounds() const {
    Vector2 c = center();
    float h = orthographicSize * 2.0f;
    float w = h * aspect();
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

// The y term is subtracted because canvas y points down. With size 5 there are 72 pixels per unit,
// so (1, 1) seen from the origin lands at (712, 288).
Vector2 Camera::WorldToCanvas(Vector2 world) const {
    Vector2 c = center();
    float ppu = pixelsPerUnit();
    return {kCanvasWidth * 0.5f + (world.x - c.x) * ppu,
            kCanvasHeight * 0.5f - (world.y - c.y) * ppu};
}

// Exact inverse of WorldToCanvas; orthographicSize must not be zero.
Vector2 Camera::CanvasToWorld(Vector2 canvas) const {
    Vector2 c = center();
    float ppu = pixelsPerUnit();
    return {c.x + (canvas.x - kCanvasWidth * 0.5f) / ppu,
            c.y - (canvas.y - kCanvasHeight * 0.5f) / ppu};
}

Vector2 Camera::WorldToScreenPoint(Vector2 world, int targetWidth, int targetHeight) const {
    return CanvasMapping::For(targetWidth, targetHeight).CanvasToScreen(WorldToCanvas(world));
}

// Points on the bars are not clamped; they give world positions outside viewBounds.
Vector2 Camera::ScreenToWorldPoint(Vector2 screen, int targetWidth, int targetHeight) const {
    return CanvasToWorld(CanvasMapping::For(targetWidth, targetHeight).ScreenToCanvas(screen));
}

Vector2 Camera::WorldToScreenPoint(Vector2 world) const {
    ScreenSize s = engine().screen();
    return WorldToScreenPoint(world, s.width, s.height);
}

Vector2 Camera::ScreenToWorldPoint(Vector2 screen) const {
    ScreenSize s = engine().screen();
    return ScreenToWorldPoint(screen, s.width, s.height);
}

} // namespace engine
