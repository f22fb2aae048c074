#pragma once
// The render phase. Each rendered frame the module
//   1. asks every active, enabled Renderer of the scene to append its geometry (world units)
//      to the world list, then raises worldOverlay (more world geometry);
//   2. raises canvasOverlay: the UI appends in canvas pixels (1280×720, y down);
//   3. sorts each list by sorting layer, order in layer and submission;
//   4. maps world units through the main camera and canvas pixels through the letterbox onto
//      the target, draws debug lines on top, merges neighbouring commands that share a
//      texture, and hands the frame to the backend.
// Three savings keep the pixels the same while drawing less: triangles wholly outside the
// drawn rectangle are left out, rows under a renderer's opaque cover that spans the drawn
// rectangle's width down to its bottom are clipped off every command drawn before it, and
// large runs of opaque untextured triangles are marked for drawing without blending. And
// the frame's leading background commands, when they did not change since the frame before
// (the sky, its lights, the moon), are drawn once into a copy of the target that the
// backend keeps, which later frames copy in one opaque pass instead of drawing them again.
// Without a backend (headless runs) OnRender does nothing; BuildFrame still works for tests.
#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/render/Camera.h"
#include "engine/render/Coverage.h"
#include "engine/render/DebugLines.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextureStore.h"

#include <cstdint>
#include <vector>

namespace engine {

class RenderModule : public EngineModule {
public:
    explicit RenderModule(Engine& engine);

    // The module does not own the backend; nullptr stops drawing.
    void SetBackend(RenderBackend* backend) { backend_ = backend; }
    RenderBackend* backend() const { return backend_; }

    // The render phase: Render(backend) when there is one.
    void OnRender() override;
    void OnSceneUnloading(std::string_view scene) override;

    // Collects, sorts and maps the scene onto a target of this size; changes no scene state,
    // so it may run more than once per frame (a screenshot after the window frame).
    void BuildFrame(int targetWidth, int targetHeight);
    // BuildFrame for the backend's size, sends it textures it lacks, and draws one frame.
    void Render(RenderBackend& backend);
    // Draws the current scene into the backend's target like Render, but reads it back as
    // RGBA8 instead of presenting it. False when the backend cannot be read.
    bool Capture(RenderBackend& backend, std::vector<uint8_t>& rgba, int& width, int& height);
    // Capture with the window's backend, else the capture backend (headless runs give an
    // offscreen one); false when there is neither. What a game-side screenshot calls.
    bool CaptureScreen(std::vector<uint8_t>& rgba, int& width, int& height);
    void SetCaptureBackend(RenderBackend* backend) { captureBackend_ = backend; }
    // Makes the capture backend on the first capture that needs one (headless runs pay for an
    // offscreen surface only when the game takes a screenshot).
    Delegate<RenderBackend*()> captureBackendFactory;

    // After BuildFrame: the sorted lists as appended (world units, canvas pixels), and the
    // merged frame in target pixels as the backend receives it.
    const DrawList& worldList() const { return world_; }
    const DrawList& canvasList() const { return canvas_; }
    const DrawList& frame() const { return frame_; }
    PixelRect viewport() const { return mapping_.viewport; }
    Color background() const { return background_; }
    int renderersDrawn() const { return renderersDrawn_; }
    // After BuildFrame: the target pixels the frame's triangles cover inside the drawn
    // rectangle, per sorting layer; after Render or Capture the total and the opaque part
    // count the kept copy in place of the commands it held (walks every triangle: for
    // benchmarks and tests).
    FrameCoverage MeasureCoverage() const;

    // Raised in the render phase after the scene's renderers; append world geometry.
    Event<DrawList&> worldOverlay;
    // Raised after the world; append canvas-pixel geometry (the UI). Drawn above the world.
    Event<DrawList&> canvasOverlay;
    // Collider outlines and the like; enable with debugLines().enabled.
    DebugLines& debugLines() { return debug_; }
    TextureStore& textures() { return textures_; }
    const TextureStore& textures() const { return textures_; }

    // The background when the scene has no camera.
    Color noCameraBackground = Color::black();
    // Off: every command is drawn every frame (no kept copy of the still leading commands).
    bool cacheStillCommands = true;
    // After Render or Capture: leading commands drawn from the kept copy (0: none), and
    // whether the copy was drawn again this time.
    int cachedCommands() const { return cacheUsed_; }
    bool cacheRedrawn() const { return cacheRedrawn_; }

private:
    void CollectRenderers();
    // The canvas's letterbox viewport, or the whole target when the main camera extends the
    // world beyond the canvas.
    PixelRect DrawnRect(int targetWidth, int targetHeight) const;
    void AppendMapped(const DrawList& src, float ax, float bx, float ay, float by, bool world);
    // Appends count indices (offset by base) to the frame, joining the last command when it
    // draws the same way.
    void Emit(const DrawCmd& like, bool opaque, int clipBottom, const uint32_t* idx, uint32_t count,
              uint32_t base);
    // One command drawing the copies from a single stamp, when the backend stamps and the
    // triangles share a colour; false (nothing appended) otherwise.
    bool StampRepeated(const DrawList& src, const DrawCmd& cmd, const DrawRepeat& rep, float ax,
                       float ay, int clip, uint32_t base);
    void FindCuts();
    int ClipBottomFor(const DrawCmd& cmd) const;
    void AppendDebugLines(float ax, float bx, float ay, float by);
    void SyncTextures(RenderBackend& backend);
    // Draws the built frame after BeginFrame, through the kept copy where it can.
    void DrawFrame(RenderBackend& backend);
    int HashLeadingCommands();

    Engine& engine_;
    RenderBackend* backend_ = nullptr;
    RenderBackend* captureBackend_ = nullptr;
    DrawList world_;
    DrawList canvas_;
    DrawList frame_;
    DebugLines debug_;
    TextureStore textures_;
    CanvasMapping mapping_;
    AxisMap worldMap_, canvasMap_;
    PixelRect drawnRect_;
    // Opaque covers met while collecting: the sort key of the renderer's first command and
    // its world rectangle; then, per cover, the first target row it hides (INT_MAX: none).
    struct Cover {
        SortingLayer layer;
        int order;
        uint32_t seq;
        Rect world;
        int cutRow;
    };
    static constexpr int kMaxCovers = 8;
    Cover covers_[kMaxCovers];
    int coverCount_ = 0;
    // Hashes of the frame's leading background commands: this frame's, the previous drawn
    // frame's, and those in the backend's kept copy (with what else the copy depends on).
    static constexpr int kMaxCached = 32;
    uint64_t hashes_[kMaxCached] = {};
    uint64_t prevHashes_[kMaxCached] = {};
    int prevHashCount_ = 0;
    uint64_t cachedHashes_[kMaxCached] = {};
    int cachedCount_ = 0;
    uint64_t cachedBackend_ = 0;
    uint64_t cachedGeneration_ = 0;
    PixelRect cachedRect_;
    uint32_t cachedBackground_ = 0;
    int cacheUsed_ = 0;
    PixelRect cacheCopy_; // what DrawCache copied
    bool cacheRedrawn_ = false;
    bool stampRepeats_ = false; // the backend being drawn stamps repeated commands
    Color background_ = Color::black();
    int renderersDrawn_ = 0;
    uint64_t syncedBackend_ = 0;
    std::vector<uint32_t> uploaded_; // revision sent to syncedBackend_, per texture id
};

} // namespace engine
