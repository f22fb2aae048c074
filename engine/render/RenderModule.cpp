/*
 * Turns the active scene into one frame of triangles in target pixels and draws it through a
 * backend. Render and Capture share one path: BuildFrame fills world_, canvas_ and frame_,
 * SyncTextures brings the backend's textures up to date, and DrawFrame issues the draw calls; only
 * the last step differs, presenting or reading back. The order matters, since each step reads
 * members the one before it set. DrawFrame also carries state from frame to frame: the hashes of
 * the last drawn commands and a record of what the backend's kept copy holds. MeasureCoverage
 * reports on whatever the last build and draw left behind.
 */
#include "engine/render/RenderModule.h"

#include "engine/render/Renderer.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

RenderModule::RenderModule(Engine& engine) : engine_(engine) {
    uploaded_.reserve(256);
}

void RenderModule::OnRender() {
    if (backend_)
        Render(*backend_);
    // Cleared with or without a backend, so lines do not pile up in a run that never draws. A
    // capture made after this point shows only lines added since.
    debug_.Clear();
}

void RenderModule::OnSceneUnloading(std::string_view) {
    debug_.Clear();
}

void RenderModule::CollectRenderers() {
    renderersDrawn_ = 0;
    coverCount_ = 0;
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
            // Read before Draw, which may begin further commands and so change back(). The cover
            // then sorts at the renderer's first command.
            const uint32_t seq = world_.cmds.back().seq;
            r->Draw(world_);
            ++renderersDrawn_;
            Rect cover;
            // Once the array is full, further covers are not asked for. That only loses a saving:
            // a cover removes hidden work and never adds pixels. The cut row stays INT_MAX until
            // FindCuts has the world mapping.
            if (coverCount_ < kMaxCovers && r->OpaqueCover(cover))
                covers_[coverCount_++] = {r->sortingLayer, r->sortingOrder, seq, cover, INT_MAX};
        }
    }
}

void RenderModule::BuildFrame(int targetWidth, int targetHeight) {
    // Reset here as well as in DrawFrame, so that MeasureCoverage after a bare BuildFrame counts
    // every command instead of trusting an earlier frame's kept copy.
    cacheUsed_ = 0;
    cacheRedrawn_ = false;
    cacheCopy_ = {};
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
    // Without a camera the view is centred on the origin and half the canvas height shows 5 world
    // units: 720 × 0.5 / 5 = 72 canvas pixels per unit.
    const float ppu = cam ? cam->pixelsPerUnit() : kCanvasHeight * 0.5f / 5.0f;
    const float vx = static_cast<float>(mapping_.viewport.x);
    const float vy = static_cast<float>(mapping_.viewport.y);
    // World y points up and target y down, hence the negative y factor. With 72 pixels per unit,
    // scale 1.5, the viewport at (0, 0) and the camera at the origin, the map is x' = 108x + 960
    // and y' = -108y + 540, so world (1, 1) lands on (1068, 432).
    const float wax = ppu * mapping_.scaleX;
    const float wbx = vx + (kCanvasWidth * 0.5f - c.x * ppu) * mapping_.scaleX;
    const float way = -ppu * mapping_.scaleY;
    const float wby = vy + (kCanvasHeight * 0.5f + c.y * ppu) * mapping_.scaleY;
    worldMap_ = {wax, wbx, way, wby};
    canvasMap_ = {mapping_.scaleX, vx, mapping_.scaleY, vy};
    // FindCuts needs both this rectangle and worldMap_, and AppendMapped needs the cuts, so these
    // steps cannot be swapped. Nothing sorts frame_ afterwards: the order of the append calls is
    // what puts the canvas over the world and debug lines over both.
    drawnRect_ = DrawnRect(targetWidth, targetHeight);
    FindCuts();
    AppendMapped(world_, wax, wbx, way, wby, true);
    AppendMapped(canvas_, mapping_.scaleX, vx, mapping_.scaleY, vy, false);
    AppendDebugLines(wax, wbx, way, wby);
}

namespace {
// How many times a command's triangles are drawn (a repeated one's copies are counted alike,
// though shifted).
double Copies(const DrawList& list, const DrawCmd& cmd) {
    // A repeat index outside the list counts as a single copy, matching AppendMapped, which draws
    // such a command once.
    return cmd.repeat >= 0 && cmd.repeat < static_cast<int>(list.repeats.size())
               ? list.repeats[static_cast<size_t>(cmd.repeat)].count
               : 1;
}
} // namespace

FrameCoverage RenderModule::MeasureCoverage() const {
    FrameCoverage out;
    out.drawnArea = static_cast<double>(drawnRect_.w) * drawnRect_.h;
    auto clipped = [this](int clipBottom) {
        PixelRect r = drawnRect_;
        // The clip is a row of the target, not a height, so the rectangle's top is subtracted:
        // with y = 60 and h = 600, a clip at 300 leaves 240 rows. A clip above the top leaves
        // none.
        if (clipBottom != INT_MAX)
            r.h = std::max(0, std::min(r.h, clipBottom - r.y));
        return r;
    };
    // Per layer from the sorted lists (the frame merges commands across layers).
    auto add = [&](const DrawList& list, const AxisMap& map, bool world) {
        // ClipBottomFor compares seq with the covers' seq, which holds only for commands of the
        // world list; those in frame_ are renumbered. Debug lines go straight into frame_, so they
        // count in the totals but in no layer.
        for (const DrawCmd& cmd : list.cmds)
            out.byLayer[static_cast<int>(cmd.layer)] +=
                Copies(list, cmd) *
                CoveredArea(list, cmd, map,
                            clipped(world && coverCount_ > 0 ? ClipBottomFor(cmd) : INT_MAX));
    };
    add(world_, worldMap_, true);
    add(canvas_, canvasMap_, false);
    // The frame as the backend drew it: the kept copy in place of the commands it holds.
    const double copy = static_cast<double>(cacheCopy_.w) * cacheCopy_.h;
    out.total += copy;
    out.opaque += copy;
    for (size_t i = static_cast<size_t>(cacheUsed_); i < frame_.cmds.size(); ++i) {
        const DrawCmd& cmd = frame_.cmds[i];
        const double a =
            Copies(frame_, cmd) * CoveredArea(frame_, cmd, AxisMap{}, clipped(cmd.clipBottom));
        out.total += a;
        if (cmd.opaque)
            out.opaque += a;
    }
    return out;
}

// Gives each cover the first row it lets earlier commands skip. Only a cover that reaches both
// sides and the bottom of the drawn rectangle qualifies, because a command's clip is a single row:
// everything from there down must be hidden across the full width.
void RenderModule::FindCuts() {
    const PixelRect d = drawnRect_;
    for (int i = 0; i < coverCount_; ++i) {
        Cover& c = covers_[i];
        // The y factor is negative, so the corner with the larger world y maps to the smaller row;
        // the min and max below restore the order for either sign.
        const Vector2 a = worldMap_.Apply({c.world.x, c.world.y});
        const Vector2 b = worldMap_.Apply({c.world.x + c.world.w, c.world.y + c.world.h});
        const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
        const float top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
        c.cutRow = INT_MAX;
        if (left > static_cast<float>(d.x) || right < static_cast<float>(d.x + d.w) ||
            bottom < static_cast<float>(d.y + d.h) || !std::isfinite(top))
            continue;
        // Rows whose pixel centres lie below the cover's top edge are all overdrawn; one row
        // more of margin keeps rounding at the edge out of the cut.
        c.cutRow = static_cast<int>(std::floor(top)) + 2;
    }
}

// Takes the highest cut among the covers that sort after the command, or INT_MAX when there is
// none. The seq comparison is strict, so a renderer's own first command, whose seq equals its
// cover's, is not cut by that cover.
int RenderModule::ClipBottomFor(const DrawCmd& cmd) const {
    int row = INT_MAX;
    for (int i = 0; i < coverCount_; ++i) {
        const Cover& c = covers_[i];
        const bool before = cmd.layer != c.layer   ? cmd.layer < c.layer
                            : cmd.order != c.order ? cmd.order < c.order
                                                   : cmd.seq < c.seq;
        if (before)
            row = std::min(row, c.cutRow);
    }
    return row;
}

void RenderModule::Emit(const DrawCmd& like, bool opaque, int clipBottom, const uint32_t* idx,
                        uint32_t count, uint32_t base) {
    // Triangles wholly outside the drawn rectangle (or under the cut) light no pixel; the
    // backend need not be handed them.
    const float x0 = static_cast<float>(drawnRect_.x),
                x1 = static_cast<float>(drawnRect_.x + drawnRect_.w);
    const float y0 = static_cast<float>(drawnRect_.y);
    const float y1 = static_cast<float>(std::min(drawnRect_.y + drawnRect_.h, clipBottom));
    // This pointer stays valid through the loop because only indices and commands are appended
    // here; adding vertices could reallocate the buffer.
    const Vertex* v = frame_.vertices.data() + base;
    for (uint32_t t = 0; t + 2 < count; t += 3) {
        const Vertex &p = v[idx[t]], &q = v[idx[t + 1]], &r = v[idx[t + 2]];
        // A triangle is dropped only when all three corners lie beyond the same edge, so one that
        // passes outside a corner of the rectangle may still be kept, which costs a little and
        // changes no pixel. Its vertices stay in the frame, so other indices remain right.
        if ((p.x <= x0 && q.x <= x0 && r.x <= x0) || (p.x >= x1 && q.x >= x1 && r.x >= x1) ||
            (p.y <= y0 && q.y <= y0 && r.y <= y0) || (p.y >= y1 && q.y >= y1 && r.y >= y1))
            continue;
        // Sorted commands become one contiguous run of indices; neighbours drawn the same way
        // merge into one backend call (never across the background's end, so that what moves
        // above does not change the background's commands).
        if (frame_.cmds.empty() || frame_.cmds.back().repeat >= 0 ||
            frame_.cmds.back().texture != like.texture || frame_.cmds.back().opaque != opaque ||
            frame_.cmds.back().clipBottom != clipBottom ||
            (frame_.cmds.back().layer == SortingLayer::Background) !=
                (like.layer == SortingLayer::Background)) {
            DrawCmd out;
            out.layer = like.layer;
            out.order = like.order;
            out.texture = like.texture;
            out.opaque = opaque;
            out.clipBottom = clipBottom;
            out.seq = static_cast<uint32_t>(frame_.cmds.size());
            out.firstIndex = static_cast<uint32_t>(frame_.indices.size());
            frame_.cmds.push_back(out);
        }
        frame_.indices.push_back(base + idx[t]);
        frame_.indices.push_back(base + idx[t + 1]);
        frame_.indices.push_back(base + idx[t + 2]);
        frame_.cmds.back().indexCount += 3;
    }
}

void RenderModule::AppendMapped(const DrawList& src, float ax, float bx, float ay, float by,
                                bool world) {
    // All source vertices are appended in their order, used or not, so source index i becomes base
    // + i in the frame.
    const uint32_t base = static_cast<uint32_t>(frame_.vertices.size());
    for (const Vertex& v : src.vertices) {
        Vertex m = v;
        m.x = ax * v.x + bx;
        m.y = ay * v.y + by;
        frame_.vertices.push_back(m);
    }
    // An opaque run smaller than this (target pixels) stays with its blended neighbours: a
    // separate backend call costs more than blending it.
    constexpr float kOpaqueRunArea = 128.0f * 128.0f;
    // The cross product summed below is twice a triangle's area in source units; this factor
    // halves it and scales it to target pixels. At 108 pixels per unit it is 5832: a 1 × 1 square
    // sums to 2, or 11664 pixels, and stays blended, while 1.5 × 1 sums to 3, or 17496, and passes
    // the limit of 16384.
    const float areaScale = std::fabs(ax * ay) * 0.5f;
    // The command's triangles as drawn from vertices starting at `at` of the frame.
    auto emitCmd = [&](const DrawCmd& cmd, int clip, uint32_t at) {
        const uint32_t* idx = src.indices.data() + cmd.firstIndex;
        const uint32_t n = cmd.indexCount - cmd.indexCount % 3;
        // Vertex alpha says nothing about the texture's own alpha, so a textured command is
        // blended as a whole.
        if (cmd.texture >= 0) {
            Emit(cmd, false, clip, idx, cmd.indexCount, at);
            return;
        }
        auto opaqueAt = [&](uint32_t t) {
            return src.vertices[idx[t]].a == 255 && src.vertices[idx[t + 1]].a == 255 &&
                   src.vertices[idx[t + 2]].a == 255;
        };
        // Index position up to which the command has been emitted. With two translucent triangles,
        // six opaque ones of enough area and two more translucent, the calls cover indices 0 to 5
        // blended, 6 to 23 opaque and 24 to 29 blended, so the drawing order is kept. A run that
        // is too small leaves pending alone and goes out with the next blended stretch.
        uint32_t pending = 0;
        for (uint32_t t = 0; t < n;) {
            if (!opaqueAt(t)) {
                t += 3;
                continue;
            }
            const uint32_t start = t;
            float area = 0;
            for (; t < n && opaqueAt(t); t += 3) {
                const Vertex &p = src.vertices[idx[t]], &q = src.vertices[idx[t + 1]],
                             &r = src.vertices[idx[t + 2]];
                area += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y));
            }
            if (area * areaScale < kOpaqueRunArea)
                continue;
            Emit(cmd, false, clip, idx + pending, start - pending, at);
            Emit(cmd, true, clip, idx + start, t - start, at);
            pending = t;
        }
        Emit(cmd, false, clip, idx + pending, cmd.indexCount - pending, at);
    };
    for (const DrawCmd& cmd : src.cmds) {
        if (cmd.indexCount == 0)
            continue;
        const int clip = world && coverCount_ > 0 ? ClipBottomFor(cmd) : INT_MAX;
        if (cmd.repeat < 0 || cmd.repeat >= static_cast<int>(src.repeats.size())) {
            emitCmd(cmd, clip, base);
            continue;
        }
        const DrawRepeat& rep = src.repeats[static_cast<size_t>(cmd.repeat)];
        // A refusal appends nothing, so falling through to the plain copies draws the command
        // exactly once.
        if (stampRepeats_ && StampRepeated(src, cmd, rep, ax, ay, clip, base))
            continue;
        // Every copy as triangles of its own: shifted vertices, drawn like any command.
        const uint32_t* idx = src.indices.data() + cmd.firstIndex;
        // Each copy duplicates only the span of vertices the command uses. If that is 40 to 43 and
        // the copy starts at frame vertex 500, the base passed on is 460 and index 42 resolves to
        // 502.
        uint32_t lo = UINT32_MAX, hi = 0;
        for (uint32_t i = 0; i < cmd.indexCount; ++i) {
            lo = std::min(lo, idx[i]);
            hi = std::max(hi, idx[i]);
        }
        for (int k = 0; k < rep.count; ++k) {
            const Vector2 o = rep.offsets[k];
            const uint32_t at = static_cast<uint32_t>(frame_.vertices.size());
            for (uint32_t i = lo; i <= hi; ++i) {
                // The offset is in source units, so it is added before the mapping.
                Vertex m = src.vertices[i];
                m.x = ax * (m.x + o.x) + bx;
                m.y = ay * (m.y + o.y) + by;
                frame_.vertices.push_back(m);
            }
            // The subtraction cannot wrap: the whole source vertex list is already in the frame,
            // so the copy starts past every source index.
            emitCmd(cmd, clip, at - lo);
        }
    }
}

bool RenderModule::StampRepeated(const DrawList& src, const DrawCmd& cmd, const DrawRepeat& rep,
                                 float ax, float ay, int clip, uint32_t base) {
    // With no copies to draw, the caller's loop also draws nothing, so refusing is enough.
    if (cmd.texture >= 0 || rep.count <= 0)
        return false;
    const uint32_t* idx = src.indices.data() + cmd.firstIndex;
    const Vertex& first = src.vertices[idx[0]];
    // Alpha is left out of the comparison, so a shape that fades at its edges can still be
    // stamped.
    for (uint32_t i = 1; i < cmd.indexCount; ++i) {
        const Vertex& v = src.vertices[idx[i]];
        if (v.r != first.r || v.g != first.g || v.b != first.b)
            return false; // a stamp holds one colour
    }
    DrawRepeat px;
    px.count = rep.count;
    // An offset is a distance, so it is scaled but not shifted by the map's origin. Rounding keeps
    // each copy on the pixel grid: 0.3 units at 108 pixels per unit is 32.4 and becomes 32.
    for (int k = 0; k < rep.count; ++k)
        px.offsets[k] = {std::round(ax * rep.offsets[k].x), std::round(ay * rep.offsets[k].y)};
    DrawCmd out;
    out.layer = cmd.layer;
    out.order = cmd.order;
    out.clipBottom = clip;
    out.seq = static_cast<uint32_t>(frame_.cmds.size());
    out.firstIndex = static_cast<uint32_t>(frame_.indices.size());
    out.indexCount = cmd.indexCount - cmd.indexCount % 3;
    out.repeat = static_cast<int>(frame_.repeats.size());
    frame_.repeats.push_back(px);
    // Pushed directly rather than through Emit: no triangle is left out here, since one outside
    // the target may be inside it at another offset.
    frame_.cmds.push_back(out);
    for (uint32_t i = 0; i < out.indexCount; ++i)
        frame_.indices.push_back(base + idx[i]);
    return true;
}

void RenderModule::AppendDebugLines(float ax, float bx, float ay, float by) {
    if (debug_.lines().empty())
        return;
    frame_.Begin(SortingLayer::UI, 1 << 30);
    const float hw = debug_.widthPixels * 0.5f;
    for (const DebugLines::Line& l : debug_.lines()) {
        Vector2 a{ax * l.a.x + bx, ay * l.a.y + by};
        Vector2 b{ax * l.b.x + bx, ay * l.b.y + by};
        // The quad is built from the direction and its normal, both half a width long. A line from
        // (10, 10) to (20, 10) with width 2 gets the corners (9, 11), (21, 11), (21, 9) and (9,
        // 9). A zero direction is replaced by a horizontal one, so a point shows as a square.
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
    // Serials start at 1, so the initial 0 matches no backend and the first call uploads every
    // live texture. Alternating between two backends uploads them all again at each switch.
    if (backend.serial() != syncedBackend_) {
        syncedBackend_ = backend.serial();
        uploaded_.clear();
    }
    const int n = textures_.capacity();
    if (static_cast<int>(uploaded_.size()) < n)
        uploaded_.resize(static_cast<size_t>(n), 0);
    for (int id = 0; id < n; ++id) {
        const TextureData* t = textures_.Get(id);
        // Zero stands for nothing sent, so a live texture needs a non-zero revision to be
        // uploaded.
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

// Reads mapping_, so BuildFrame must already have set it for the same target size.
PixelRect RenderModule::DrawnRect(int targetWidth, int targetHeight) const {
    Camera* cam = Camera::main();
    if (cam && cam->extendBeyondCanvas)
        return {0, 0, targetWidth, targetHeight};
    return mapping_.viewport;
}

void RenderModule::Render(RenderBackend& backend) {
    // Set before BuildFrame, because it decides whether repeated commands enter the frame as
    // stamps or as separate triangles.
    stampRepeats_ = backend.StampsRepeats();
    BuildFrame(backend.OutputWidth(), backend.OutputHeight());
    SyncTextures(backend);
    DrawFrame(backend);
    backend.EndFrame();
}

bool RenderModule::Capture(RenderBackend& backend, std::vector<uint8_t>& rgba, int& width,
                           int& height) {
    stampRepeats_ = backend.StampsRepeats();
    BuildFrame(backend.OutputWidth(), backend.OutputHeight());
    SyncTextures(backend);
    // Counts as a drawn frame for the still-command check, so its hashes become the ones the next
    // frame is compared with.
    DrawFrame(backend);
    return backend.ReadPixels(rgba, width, height);
}

int RenderModule::HashLeadingCommands() {
    int n = 0;
    for (const DrawCmd& cmd : frame_.cmds) {
        if (n == kMaxCached || cmd.layer != SortingLayer::Background)
            break;
        // FNV-1a over how the command draws and the vertices it draws, in index order.
        uint64_t h = 1469598103934665603ull;
        auto mix = [&h](const void* data, size_t size) {
            const auto* b = static_cast<const uint8_t*>(data);
            for (size_t i = 0; i < size; ++i)
                h = (h ^ b[i]) * 1099511628211ull;
        };
        mix(&cmd.texture, sizeof cmd.texture);
        mix(&cmd.opaque, sizeof cmd.opaque);
        mix(&cmd.clipBottom, sizeof cmd.clipBottom);
        mix(&cmd.indexCount, sizeof cmd.indexCount);
        if (cmd.repeat >= 0) {
            const DrawRepeat& r = frame_.repeats[static_cast<size_t>(cmd.repeat)];
            mix(&r.count, sizeof r.count);
            mix(r.offsets, sizeof(Vector2) * static_cast<size_t>(r.count));
        }
        // Mixes vertex values rather than index numbers, so a command keeps its hash when its
        // vertices merely move to another place in the buffer.
        for (uint32_t i = 0; i < cmd.indexCount; ++i)
            mix(&frame_.vertices[frame_.indices[cmd.firstIndex + i]], sizeof(Vertex));
        hashes_[n++] = h;
    }
    return n;
}

void RenderModule::DrawFrame(RenderBackend& backend) {
    const PixelRect rect = DrawnRect(backend.OutputWidth(), backend.OutputHeight());
    const uint32_t bg = PackColor(background_);
    backend.BeginFrame(background_, rect);
    cacheUsed_ = 0;
    cacheRedrawn_ = false;
    if (!cacheStillCommands) {
        backend.Submit(frame_);
        return;
    }
    const int n = HashLeadingCommands();
    int same = 0; // leading commands as in the previous drawn frame: still, worth keeping
    while (same < n && same < prevHashCount_ && hashes_[same] == prevHashes_[same])
        ++same;
    // Must follow the comparison above, which needs the previous frame's hashes.
    std::copy(hashes_, hashes_ + n, prevHashes_);
    prevHashCount_ = n;
    // The copy is usable only if it belongs to this backend, has not been lost, was drawn with the
    // same rectangle and background, and its commands still lead the frame unchanged.
    const bool valid =
        cachedCount_ > 0 && cachedCount_ <= n && cachedBackend_ == backend.serial() &&
        cachedGeneration_ == backend.cacheGeneration() && cachedRect_ == rect &&
        cachedBackground_ == bg && std::equal(cachedHashes_, cachedHashes_ + cachedCount_, hashes_);
    // The copy costs one opaque pass over the rows those commands may touch; it pays when
    // they fill clearly more than that.
    auto copyRect = [&](int count) {
        // The copy reaches down to the lowest clip among its commands: clips at 402 and 500 in a
        // rectangle starting at row 0 give 500 rows, and one unclipped command gives the full
        // height.
        int bottom = 0;
        for (int i = 0; i < count; ++i)
            bottom = std::max(
                bottom, std::min(frame_.cmds[static_cast<size_t>(i)].clipBottom, rect.y + rect.h));
        return PixelRect{rect.x, rect.y, rect.w, std::max(0, bottom - rect.y)};
    };
    auto worth = [&](int count) {
        const PixelRect copy = copyRect(count);
        double fill = 0;
        for (int i = 0; i < count; ++i) {
            const DrawCmd& cmd = frame_.cmds[static_cast<size_t>(i)];
            PixelRect clip = rect;
            if (cmd.clipBottom != INT_MAX)
                clip.h = std::max(0, std::min(clip.h, cmd.clipBottom - clip.y));
            fill += Copies(frame_, cmd) * CoveredArea(frame_, cmd, AxisMap{}, clip);
        }
        return fill > 1.5 * static_cast<double>(copy.w) * copy.h;
    };
    // For three unchanging sky commands that pass worth, the first frame finds nothing to compare
    // with and submits all, the second finds same = 3 and draws the copy, and later ones only
    // reuse it. If a fourth command then holds still, same exceeds use and the copy is redrawn
    // with four, provided they still pass.
    int use = valid ? cachedCount_ : 0;
    if (same > use && worth(same)) {
        // Draw the still commands into the kept copy, then use it.
        if (backend.BeginCache()) {
            // The copy needs its own background, since DrawCache later puts its pixels over what
            // the first BeginFrame painted on the target.
            backend.BeginFrame(background_, rect);
            backend.SubmitRange(frame_, 0, static_cast<size_t>(same));
            backend.EndCache();
            std::copy(hashes_, hashes_ + same, cachedHashes_);
            cachedCount_ = same;
            cachedBackend_ = backend.serial();
            cachedGeneration_ = backend.cacheGeneration();
            cachedRect_ = rect;
            cachedBackground_ = bg;
            use = same;
            cacheRedrawn_ = true;
        } else {
            // Forgets any older copy and draws this frame in full.
            cachedCount_ = 0;
            use = 0;
        }
    }
    if (use == 0) {
        backend.Submit(frame_);
        return;
    }
    cacheUsed_ = use;
    cacheCopy_ = copyRect(use);
    backend.DrawCache(cacheCopy_);
    // A backend that keeps a copy must override SubmitRange, because the base version draws
    // nothing for a partial range.
    backend.SubmitRange(frame_, static_cast<size_t>(use), frame_.cmds.size());
}

bool RenderModule::CaptureScreen(std::vector<uint8_t>& rgba, int& width, int& height) {
    // The factory runs only when neither backend is set; if it returns null, the next capture asks
    // again.
    if (!backend_ && !captureBackend_ && captureBackendFactory)
        captureBackend_ = captureBackendFactory();
    RenderBackend* b = backend_ ? backend_ : captureBackend_;
    return b && Capture(*b, rgba, width, height);
}

} // namespace engine
