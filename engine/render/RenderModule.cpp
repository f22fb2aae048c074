#include "engine/render/RenderModule.h"

#include "engine/render/Renderer.h"

#include <cmath>

namespace engine {

RenderModule::RenderModule(Engine& engine) : engine_(engine) {
    uploaded_.reserve(256);
}

void RenderModule::OnRender() {
    if (backend_)
        Render(*backend_);
    debug_.Clear();
}

void RenderModule::OnSceneUnloading(std::string_view) {
    debug_.Clear();
}

void RenderModule::CollectRenderers() {
    renderersDrawn_ = 0;
    for (GameObject* o : engine_.objects()) {
        if (o->destroyed() || !o->activeInHierarchy())
            continue;
        const int n = o->componentCount();
        for (int i = 0; i < n; ++i) {
            auto* r = dynamic_cast<Renderer*>(o->componentAt(i));
            if (!r || !r->enabled())
                continue;
            // A renderer that only adds triangles still lands on its own layer and order.
            world_.Begin(r->sortingLayer, r->sortingOrder);
            r->Draw(world_);
            ++renderersDrawn_;
        }
    }
}

void RenderModule::BuildFrame(int targetWidth, int targetHeight) {
    world_.Clear();
    canvas_.Clear();
    frame_.Clear();
    mapping_ = CanvasMapping::For(targetWidth, targetHeight);

    Camera* cam = Camera::main();
    background_ = cam ? cam->backgroundColor : noCameraBackground;

    CollectRenderers();
    worldOverlay.Raise(world_);
    world_.Sort();
    canvasOverlay.Raise(canvas_);
    canvas_.Sort();

    // world → canvas → screen is affine per axis: screen = a·world + b.
    const Vector2 c = cam ? cam->center() : Vector2{};
    const float ppu = cam ? cam->pixelsPerUnit() : kCanvasHeight * 0.5f / 5.0f;
    const float vx = static_cast<float>(mapping_.viewport.x);
    const float vy = static_cast<float>(mapping_.viewport.y);
    const float wax = ppu * mapping_.scaleX;
    const float wbx = vx + (kCanvasWidth * 0.5f - c.x * ppu) * mapping_.scaleX;
    const float way = -ppu * mapping_.scaleY;
    const float wby = vy + (kCanvasHeight * 0.5f + c.y * ppu) * mapping_.scaleY;
    AppendMapped(world_, wax, wbx, way, wby);
    AppendMapped(canvas_, mapping_.scaleX, vx, mapping_.scaleY, vy);
    AppendDebugLines(wax, wbx, way, wby);
}

void RenderModule::AppendMapped(const DrawList& src, float ax, float bx, float ay, float by) {
    const uint32_t base = static_cast<uint32_t>(frame_.vertices.size());
    for (const Vertex& v : src.vertices) {
        Vertex m = v;
        m.x = ax * v.x + bx;
        m.y = ay * v.y + by;
        frame_.vertices.push_back(m);
    }
    for (const DrawCmd& cmd : src.cmds) {
        if (cmd.indexCount == 0)
            continue;
        // Sorted commands become one contiguous run of indices; neighbours with the same
        // texture merge into one backend call.
        if (frame_.cmds.empty() || frame_.cmds.back().texture != cmd.texture) {
            DrawCmd out;
            out.layer = cmd.layer;
            out.order = cmd.order;
            out.texture = cmd.texture;
            out.seq = static_cast<uint32_t>(frame_.cmds.size());
            out.firstIndex = static_cast<uint32_t>(frame_.indices.size());
            frame_.cmds.push_back(out);
        }
        for (uint32_t i = 0; i < cmd.indexCount; ++i)
            frame_.indices.push_back(base + src.indices[cmd.firstIndex + i]);
        frame_.cmds.back().indexCount += cmd.indexCount;
    }
}

void RenderModule::AppendDebugLines(float ax, float bx, float ay, float by) {
    if (debug_.lines().empty())
        return;
    frame_.Begin(SortingLayer::UI, 1 << 30);
    const float hw = debug_.widthPixels * 0.5f;
    for (const DebugLines::Line& l : debug_.lines()) {
        Vector2 a{ax * l.a.x + bx, ay * l.a.y + by};
        Vector2 b{ax * l.b.x + bx, ay * l.b.y + by};
        Vector2 d = (b - a).Normalized();
        if (d == Vector2{})
            d = {1, 0};
        Vector2 n{-d.y * hw, d.x * hw};
        Vector2 e = d * hw; // square caps so corners of outlines close
        auto add = [&](Vector2 p) {
            Vertex v{p.x,
                     p.y,
                     static_cast<uint8_t>(l.color),
                     static_cast<uint8_t>(l.color >> 8),
                     static_cast<uint8_t>(l.color >> 16),
                     static_cast<uint8_t>(l.color >> 24),
                     0,
                     0};
            frame_.vertices.push_back(v);
            return static_cast<uint32_t>(frame_.vertices.size() - 1);
        };
        uint32_t i0 = add(a - e + n), i1 = add(b + e + n), i2 = add(b + e - n), i3 = add(a - e - n);
        frame_.AddTriangle(i0, i1, i2);
        frame_.AddTriangle(i0, i2, i3);
    }
}

void RenderModule::SyncTextures(RenderBackend& backend) {
    if (backend.serial() != syncedBackend_) {
        syncedBackend_ = backend.serial();
        uploaded_.clear();
    }
    const int n = textures_.capacity();
    if (static_cast<int>(uploaded_.size()) < n)
        uploaded_.resize(static_cast<size_t>(n), 0);
    for (int id = 0; id < n; ++id) {
        const TextureData* t = textures_.Get(id);
        uint32_t& sent = uploaded_[static_cast<size_t>(id)];
        if (!t) {
            if (sent != 0)
                backend.ReleaseTexture(id);
            sent = 0;
        } else if (sent != t->revision) {
            backend.UploadTexture(id, t->width, t->height, t->rgba.data());
            sent = t->revision;
        }
    }
}

PixelRect RenderModule::DrawnRect(int targetWidth, int targetHeight) const {
    Camera* cam = Camera::main();
    if (cam && cam->extendBeyondCanvas)
        return {0, 0, targetWidth, targetHeight};
    return mapping_.viewport;
}

void RenderModule::Render(RenderBackend& backend) {
    BuildFrame(backend.OutputWidth(), backend.OutputHeight());
    SyncTextures(backend);
    backend.BeginFrame(background_, DrawnRect(backend.OutputWidth(), backend.OutputHeight()));
    backend.Submit(frame_);
    backend.EndFrame();
}

bool RenderModule::Capture(RenderBackend& backend, std::vector<uint8_t>& rgba, int& width,
                           int& height) {
    BuildFrame(backend.OutputWidth(), backend.OutputHeight());
    SyncTextures(backend);
    backend.BeginFrame(background_, DrawnRect(backend.OutputWidth(), backend.OutputHeight()));
    backend.Submit(frame_);
    return backend.ReadPixels(rgba, width, height);
}

bool RenderModule::CaptureScreen(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!backend_ && !captureBackend_ && captureBackendFactory)
        captureBackend_ = captureBackendFactory();
    RenderBackend* b = backend_ ? backend_ : captureBackend_;
    return b && Capture(*b, rgba, width, height);
}

} // namespace engine
