#pragma once
// The orthographic camera. The world is seen through a 16:9 window onto the 1280×720
// reference canvas: the camera's object position is the canvas centre, orthographicSize is
// half the visible height in world units. In a window of any other shape the canvas is
// scaled uniformly and centred (letterbox or pillarbox bars, black, unless the camera extends
// the world over them).
//
// Coordinate spaces:
//   world   units, y up
//   canvas  reference pixels, 1280×720, origin top-left, y down (the UI draws here)
//   screen  target (window) pixels, origin top-left, y down (touch and mouse positions)
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/render/RenderBackend.h"

namespace engine {

constexpr int kCanvasWidth = 1280;
constexpr int kCanvasHeight = 720;

// Where the canvas lands in a target: the largest 16:9 rectangle, centred, in whole pixels.
PixelRect LetterboxViewport(int targetWidth, int targetHeight);

// Canvas ↔ screen mapping for one target size.
struct CanvasMapping {
    PixelRect viewport;
    float scaleX = 1, scaleY = 1; // screen pixels per canvas pixel
    static CanvasMapping For(int targetWidth, int targetHeight);
    Vector2 CanvasToScreen(Vector2 c) const {
        return {static_cast<float>(viewport.x) + c.x * scaleX,
                static_cast<float>(viewport.y) + c.y * scaleY};
    }
    Vector2 ScreenToCanvas(Vector2 s) const {
        return {(s.x - static_cast<float>(viewport.x)) / scaleX,
                (s.y - static_cast<float>(viewport.y)) / scaleY};
    }
};

class Camera : public Component {
public:
    float orthographicSize = 5.0f; // half the visible height, world units
    Color backgroundColor = Color::FromRGB(0x192133);
    // Draws the world over the letterbox bars too: the canvas keeps its 16:9 shape, scale and
    // place, only more of the world shows beside (or above and below) it.
    bool extendBeyondCanvas = false;

    // The camera the scene is drawn with: the first active, enabled camera whose object is
    // tagged "MainCamera", else the first active, enabled camera; nullptr when there is none.
    static Camera* main();

    // Always 16:9: the canvas never changes shape, only its scale on screen.
    static constexpr float aspect() { return static_cast<float>(kCanvasWidth) / kCanvasHeight; }
    float pixelsPerUnit() const { return kCanvasHeight * 0.5f / orthographicSize; }
    Vector2 center() const;
    // The visible world rectangle (x, y is the lower-left corner).
    Rect viewBounds() const;

    Vector2 WorldToCanvas(Vector2 world) const;
    Vector2 CanvasToWorld(Vector2 canvas) const;
    // Screen conversions against an explicit target size, or the engine's window size.
    Vector2 WorldToScreenPoint(Vector2 world, int targetWidth, int targetHeight) const;
    Vector2 ScreenToWorldPoint(Vector2 screen, int targetWidth, int targetHeight) const;
    Vector2 WorldToScreenPoint(Vector2 world) const;
    Vector2 ScreenToWorldPoint(Vector2 screen) const;
};

} // namespace engine
