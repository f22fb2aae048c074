/*
 * Fits a canvas to the screen and keeps it registered with the UI module. Compute picks the target
 * area, derives the scale from it, then expresses the safe area in canvas units, and each step
 * needs the one before. Registration is tried on enable and retried from Update until a module is
 * found.
 */
#include "engine/ui/Canvas.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"

#include <cmath>

namespace engine::ui {

void Canvas::Compute(ScreenSize screen, SafeInsets in) {
    const float W = static_cast<float>(screen.width), H = static_cast<float>(screen.height);
    if (fit == CanvasFit::Viewport) {
        PixelRect v = LetterboxViewport(screen.width, screen.height);
        area_ = {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.w),
                 static_cast<float>(v.h)};
    } else {
        area_ = {0, 0, W, H};
    }
    // An empty window falls back to the reference size, which keeps the ratios and their
    // logarithms below finite.
    if (area_.w <= 0 || area_.h <= 0)
        area_ = {0, 0, referenceResolution.x, referenceResolution.y};
    const float sx = area_.w / referenceResolution.x, sy = area_.h / referenceResolution.y;
    switch (scaleMode) {
    case ScaleMode::Expand:
        scale_ = std::min(sx, sy);
        break;
    case ScaleMode::Shrink:
        scale_ = std::max(sx, sy);
        break;
    case ScaleMode::MatchWidthOrHeight: {
        float m = Mathf::Clamp01(matchWidthOrHeight);
        // Blending logarithms makes opposite ratios cancel: sx = 2, sy = 0.5 and m = 0.5 give
        // exp(0) = 1, where a plain average would give 1.25.
        scale_ = std::exp(std::log(sx) * (1 - m) + std::log(sy) * m);
        break;
    }
    case ScaleMode::ConstantPixelSize:
        scale_ = constantScale > 0 ? constantScale : 1;
        break;
    }
    // Written as a negation so that NaN is caught along with zero and negative scales.
    if (!(scale_ > 0))
        scale_ = 1;
    // The safe area in screen pixels, clipped to the target area, then in canvas units.
    float l = std::max(area_.x, in.left), t = std::max(area_.y, in.top);
    // Insets that fall inside the letterbox bars change nothing: an area from 160 to 1440 on a
    // 1600-pixel screen with a right inset of 100 gives min(1440, 1500) = 1440.
    float r = std::min(area_.x + area_.w, W - in.right);
    float b = std::min(area_.y + area_.h, H - in.bottom);
    // Insets that cross collapse the safe area to zero width instead of a negative one.
    if (r < l)
        r = l;
    if (b < t)
        b = t;
    safe_ = {(l - area_.x) / scale_, (t - area_.y) / scale_, (r - l) / scale_, (b - t) / scale_};
}

void Canvas::OnEnable() {
    if (UIModule* ui = UIModule::Find(engine())) {
        ui->Register(this);
        registered_ = true;
    }
}

void Canvas::Update() {
    if (registered_)
        return;
    if (UIModule* ui = UIModule::Find(engine())) {
        ui->Register(this);
        registered_ = true;
    }
}

void Canvas::OnDisable() {
    if (UIModule* ui = UIModule::Find(engine()))
        ui->Unregister(this);
    registered_ = false;
}

} // namespace engine::ui
