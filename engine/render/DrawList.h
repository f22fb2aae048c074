#pragma once
// A frame's geometry: coloured (optionally textured) triangles grouped in commands that carry
// a sorting layer and an order in layer. Drawables append in world units (or canvas pixels for
// the UI layer); the renderer sorts the commands stably and hands the vertices to the backend.
// Buffers are reserved once and reused, so a steady frame does not allocate.
#include "engine/Math.h"

#include <climits>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

enum class SortingLayer : int8_t {
    Background = 0,
    Default,
    Enemies,
    Pickups,
    Foreground,
    UI,
    Count
};
// "Background", "Default", ... ; returns false for an unknown name.
bool SortingLayerFromName(std::string_view name, SortingLayer& out);
const char* SortingLayerName(SortingLayer layer);

// Same memory layout as SDL_Vertex (position, RGBA8 colour, texture coordinate), so the SDL
// backend passes the array straight to SDL_RenderGeometry.
struct Vertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};
static_assert(sizeof(Vertex) == 20);

inline uint32_t PackColor(Color c) {
    auto b = [](float f) { return static_cast<uint32_t>(Mathf::Clamp01(f) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

struct DrawCmd {
    SortingLayer layer = SortingLayer::Default;
    int order = 0;    // order in layer
    uint32_t seq = 0; // submission order; keeps the sort stable
    int texture = -1; // backend texture id, -1 for untextured
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    // Set by the render module in the mapped frame only:
    // every vertex has alpha 1 (untextured): drawing without blending gives the same pixels;
    bool opaque = false;
    // target rows from this one down are covered by something opaque drawn later: they may be
    // left undrawn (the backend narrows its clip rectangle).
    int clipBottom = INT_MAX;
    // Index into DrawList::repeats, -1 for none: the triangles are drawn once per offset there,
    // shifted by it, and never unshifted.
    int repeat = -1;
};

// A command's copies: in the list's own units (world or canvas); in target pixels, whole ones,
// in the render module's frame.
struct DrawRepeat {
    static constexpr int kMax = 8;
    Vector2 offsets[kMax];
    int count = 0;
};

class DrawList {
public:
    DrawList() {
        vertices.reserve(1 << 16);
        indices.reserve(1 << 17);
        cmds.reserve(4096);
        repeats.reserve(16);
    }
    void Clear() {
        vertices.clear();
        indices.clear();
        cmds.clear();
        repeats.clear();
    }
    // Opens a command; following vertices/triangles belong to it until the next Begin.
    void Begin(SortingLayer layer, int order, int texture = -1) {
        if (!cmds.empty() && cmds.back().indexCount == 0)
            cmds.pop_back();
        DrawCmd c;
        c.layer = layer;
        c.order = order;
        c.texture = texture;
        c.seq = static_cast<uint32_t>(cmds.size());
        c.firstIndex = static_cast<uint32_t>(indices.size());
        cmds.push_back(c);
    }
    // Begin for triangles drawn once per offset (at most DrawRepeat::kMax), shifted by it: a
    // silhouette ringed around its drawing. A backend may draw the triangles once off the
    // target and copy that to each place, when they share one colour (alpha aside).
    void BeginRepeated(SortingLayer layer, int order, std::span<const Vector2> offsets) {
        Begin(layer, order);
        DrawRepeat r;
        for (const Vector2 o : offsets)
            if (r.count < DrawRepeat::kMax)
                r.offsets[r.count++] = o;
        cmds.back().repeat = static_cast<int>(repeats.size());
        repeats.push_back(r);
    }
    uint32_t AddVertex(Vector2 p, Color c, Vector2 uv = {}) {
        uint32_t packed = PackColor(c);
        Vertex v{p.x,
                 p.y,
                 static_cast<uint8_t>(packed),
                 static_cast<uint8_t>(packed >> 8),
                 static_cast<uint8_t>(packed >> 16),
                 static_cast<uint8_t>(packed >> 24),
                 uv.x,
                 uv.y};
        vertices.push_back(v);
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
        cmds.back().indexCount += 3;
    }
    // Stable sort by (layer, order, submission).
    void Sort();

    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCmd> cmds;
    std::vector<DrawRepeat> repeats;
};

} // namespace engine
