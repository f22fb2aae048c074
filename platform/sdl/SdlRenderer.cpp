#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

static_assert(sizeof(SDL_Vertex) == sizeof(engine::Vertex));
static_assert(offsetof(SDL_Vertex, color) == offsetof(engine::Vertex, r));
static_assert(offsetof(SDL_Vertex, tex_coord) == offsetof(engine::Vertex, u));
static_assert(sizeof(int) == sizeof(uint32_t));

namespace platform {

namespace {
void SetError(std::string* error, const char* what) {
    if (error)
        *error = std::string(what) + ": " + SDL_GetError();
}
} // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer), surface_(surface) {
    textures_.reserve(64);
    SDL_RendererInfo info;
    const Uint32 flags = SDL_GetRendererInfo(renderer_, &info) == 0 ? info.flags : 0;
    software_ = flags & SDL_RENDERER_SOFTWARE;
    SDL_AddEventWatch(&SdlRenderBackend::OnEvent, this);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (!software_ && !surface_ && std::strncmp(name(), "opengl", 6) == 0) {
        // SDL makes its context current when it creates the renderer.
        using GetString = const unsigned char* (*)(unsigned);
        constexpr unsigned kGlRenderer = 0x1F01;
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* r = getString ? getString(kGlRenderer) : nullptr;
        glName_ = r ? reinterpret_cast<const char*>(r) : "";
        for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
            if (glName_.find(cpu) != std::string::npos)
                cpuRaster_ = true;
    }
    cpuRaster_ = cpuRaster_ || software_;
    // Both savings break the frame in two, which costs a GPU that renders in tiles (a phone's)
    // a store and reload of the target: they are for a window drawn on the CPU only.
    if (cpuRaster_ && !surface_ && !software_)
        glFlush_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
    stamps_ = flags & SDL_RENDERER_TARGETTEXTURE;
    // An offscreen picture keeps every copy's own triangles unless asked (tests compare both).
    stampRepeats = !surface_ && cpuRaster_;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::ForWindow(SDL_Window* window, bool vsync,
                                                              std::string* error) {
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (vsync)
        flags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r)
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        SetError(error, "SDL_CreateRenderer");
        return nullptr;
    }
    return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(r, nullptr));
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::Offscreen(int width, int height,
                                                              std::string* error) {
    if (width <= 0 || height <= 0) {
        if (error)
            *error = "offscreen target of empty size";
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        SetError(error, "SDL_CreateRGBSurfaceWithFormat");
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        SetError(error, "SDL_CreateSoftwareRenderer");
        SDL_FreeSurface(s);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(r, s));
}

int SdlRenderBackend::OnEvent(void* self, SDL_Event* event) {
    // A mobile GL context lost with the app in the background takes the target's pixels.
    if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET)
        ++static_cast<SdlRenderBackend*>(self)->cacheGeneration_;
    return 0;
}

SdlRenderBackend::~SdlRenderBackend() {
    SDL_DelEventWatch(&SdlRenderBackend::OnEvent, this);
    if (cache_)
        SDL_DestroyTexture(cache_);
    if (stamp_)
        SDL_DestroyTexture(stamp_);
    for (SDL_Texture* t : textures_)
        if (t)
            SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer_);
    if (surface_)
        SDL_FreeSurface(surface_);
}

const char* SdlRenderBackend::name() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "?";
}

int SdlRenderBackend::OutputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderBackend::OutputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlRenderBackend::BeginFrame(engine::Color bg, engine::PixelRect vp) {
    if (!drawingCache_) {
        geometryCalls_ = 0;
        earlyFlushes_ = 0;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    const uint32_t c = engine::PackColor(bg.WithAlpha(1));
    const auto r8 = static_cast<Uint8>(c), g8 = static_cast<Uint8>(c >> 8),
               b8 = static_cast<Uint8>(c >> 16);
    SDL_Rect r{vp.x, vp.y, vp.w, vp.h};
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    if (vp.x <= 0 && vp.y <= 0 && vp.x + vp.w >= ow && vp.y + vp.h >= oh) {
        // No letterbox: one clear in the background colour, no full-screen quad over it.
        SDL_SetRenderDrawColor(renderer_, r8, g8, b8, 255);
        SDL_RenderClear(renderer_);
    } else {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawColor(renderer_, r8, g8, b8, 255);
        SDL_RenderFillRect(renderer_, &r);
    }
    SDL_RenderSetClipRect(renderer_, &r);
    viewport_ = vp;
}

void SdlRenderBackend::Submit(const engine::DrawList& frame) {
    SubmitRange(frame, 0, frame.cmds.size());
}

bool SdlRenderBackend::BeginCache() {
    const int w = OutputWidth(), h = OutputHeight();
    if (cache_ && (cacheW_ != w || cacheH_ != h)) {
        SDL_DestroyTexture(cache_);
        cache_ = nullptr;
    }
    if (!cache_) {
        // The target's own format, so blending in the copy rounds as on the target.
        const Uint32 format =
            surface_ ? surface_->format->format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
        cache_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!cache_)
            return false;
        cacheW_ = w;
        cacheH_ = h;
        SDL_SetTextureBlendMode(cache_, SDL_BLENDMODE_NONE);
    }
    drawingCache_ = SDL_SetRenderTarget(renderer_, cache_) == 0;
    return drawingCache_;
}

void SdlRenderBackend::EndCache() {
    SDL_SetRenderTarget(renderer_, nullptr);
    drawingCache_ = false;
}

void SdlRenderBackend::FlushEarly() {
    // SDL queues a frame's drawing until the present, and a GL that rasterises on the CPU
    // starts only when flushed: handing over the backdrop (most of the fill) here lets it
    // rasterise while the CPU still turns the many small triangles above it into GL calls.
    if (!glFlush_ || drawingCache_ || !earlyFlush)
        return;
    SDL_RenderFlush(renderer_);
    glFlush_();
    ++earlyFlushes_;
}

void SdlRenderBackend::DrawCache(engine::PixelRect rect) {
    if (!cache_ || rect.w <= 0 || rect.h <= 0)
        return;
    SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderCopy(renderer_, cache_, &r, &r);
}

void SdlRenderBackend::SubmitRange(const engine::DrawList& frame, size_t first, size_t end) {
    if (frame.vertices.empty())
        return;
    const auto* verts = reinterpret_cast<const SDL_Vertex*>(frame.vertices.data());
    const int nv = static_cast<int>(frame.vertices.size());
    int clipBottom = INT_MAX;
    bool opaque = false;
    end = std::min(end, frame.cmds.size());
    bool backdrop = first == 0 || frame.cmds[first - 1].layer == engine::SortingLayer::Background;
    for (size_t i = first; i < end; ++i) {
        const engine::DrawCmd& cmd = frame.cmds[i];
        if (cmd.indexCount == 0)
            continue;
        if (backdrop && cmd.layer != engine::SortingLayer::Background) {
            backdrop = false;
            FlushEarly();
        }
        SDL_Texture* tex = nullptr;
        if (cmd.texture >= 0 && cmd.texture < static_cast<int>(textures_.size()))
            tex = textures_[static_cast<size_t>(cmd.texture)];
        // A command whose texture is missing is skipped rather than drawn as flat colour.
        if (cmd.texture >= 0 && !tex)
            continue;
        // SDL's software renderer blits level textured quads as scaled rectangles, whose
        // texel steps start from the clipped edge: a narrower clip would shift them.
        const int wantClip = software_ && tex ? INT_MAX : cmd.clipBottom;
        if (wantClip != clipBottom) {
            clipBottom = wantClip;
            const SDL_Rect r = ClipRect(clipBottom);
            SDL_RenderSetClipRect(renderer_, &r);
        }
        if (clipBottom != INT_MAX && clipBottom <= viewport_.y)
            continue; // wholly hidden
        // Without a texture the draw blend mode applies: off for opaque runs (alpha 1 blends
        // to the same pixels).
        const bool wantOpaque = !tex && cmd.opaque;
        if (!tex && wantOpaque != opaque) {
            opaque = wantOpaque;
            SDL_SetRenderDrawBlendMode(renderer_,
                                       opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        }
        if (cmd.repeat >= 0 && !tex) {
            DrawStamped(frame, cmd, ClipRect(clipBottom));
            continue;
        }
        const int* idx = reinterpret_cast<const int*>(frame.indices.data() + cmd.firstIndex);
        SDL_RenderGeometry(renderer_, tex, verts, nv, idx, static_cast<int>(cmd.indexCount));
        ++geometryCalls_;
    }
    if (opaque)
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (clipBottom != INT_MAX) {
        const SDL_Rect r = ClipRect(INT_MAX);
        SDL_RenderSetClipRect(renderer_, &r);
    }
}

SDL_Rect SdlRenderBackend::ClipRect(int clipBottom) const {
    SDL_Rect r{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
    if (clipBottom != INT_MAX)
        r.h = std::max(0, std::min(r.h, clipBottom - r.y));
    return r;
}

void SdlRenderBackend::DrawStamped(const engine::DrawList& frame, const engine::DrawCmd& cmd,
                                   const SDL_Rect& clip) {
    if (cmd.repeat >= static_cast<int>(frame.repeats.size()) || cmd.indexCount < 3)
        return;
    const engine::DrawRepeat& rep = frame.repeats[static_cast<size_t>(cmd.repeat)];
    const uint32_t* idx = frame.indices.data() + cmd.firstIndex;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (uint32_t i = 0; i < cmd.indexCount; ++i) {
        const engine::Vertex& v = frame.vertices[idx[i]];
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    // Every copy as triangles: for a drawing too big (or too far off) for a stamp, or when
    // the stamp cannot be made.
    auto copies = [&] {
        stampVertices_.resize(cmd.indexCount);
        for (int k = 0; k < rep.count; ++k) {
            for (uint32_t i = 0; i < cmd.indexCount; ++i) {
                engine::Vertex v = frame.vertices[idx[i]];
                v.x += rep.offsets[k].x;
                v.y += rep.offsets[k].y;
                stampVertices_[i] = v;
            }
            SDL_RenderGeometry(renderer_, nullptr,
                               reinterpret_cast<const SDL_Vertex*>(stampVertices_.data()),
                               static_cast<int>(stampVertices_.size()), nullptr, 0);
        }
        ++geometryCalls_;
    };
    constexpr int kMaxSide = 4096;
    constexpr float kFar = 1e6f;
    if (!(x0 > -kFar && y0 > -kFar && x1 < kFar && y1 < kFar)) // NaN too
        return copies();
    // Whole pixels around the drawing, so that copies land texel on pixel.
    const int bx = static_cast<int>(std::floor(x0)), by = static_cast<int>(std::floor(y0));
    const int bw = static_cast<int>(std::ceil(x1)) - bx + 1;
    const int bh = static_cast<int>(std::ceil(y1)) - by + 1;
    if (bw > kMaxSide || bh > kMaxSide)
        return copies();
    if (!stamp_ || stampW_ < bw || stampH_ < bh) {
        if (stamp_)
            SDL_DestroyTexture(stamp_);
        // Room to grow, so a drawing that changes size does not make a texture each frame.
        stampW_ = std::min(kMaxSide, std::max(stampW_, bw + bw / 2));
        stampH_ = std::min(kMaxSide, std::max(stampH_, bh + bh / 2));
        stamp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   stampW_, stampH_);
        if (!stamp_) {
            stampW_ = stampH_ = 0;
            return copies();
        }
        SDL_SetTextureBlendMode(stamp_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(stamp_, SDL_ScaleModeNearest);
    }
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, stamp_) != 0)
        return copies();
    stampVertices_.resize(cmd.indexCount);
    for (uint32_t i = 0; i < cmd.indexCount; ++i) {
        engine::Vertex v = frame.vertices[idx[i]];
        v.x -= static_cast<float>(bx);
        v.y -= static_cast<float>(by);
        stampVertices_[i] = v;
    }
    const engine::Vertex& c = stampVertices_[0];
    // Transparent in the drawing's own colour: blending onto it keeps that colour and
    // gathers the coverage in alpha, so a copy blends onto the target as the triangles would.
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr,
                       reinterpret_cast<const SDL_Vertex*>(stampVertices_.data()),
                       static_cast<int>(stampVertices_.size()), nullptr, 0);
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetClipRect(renderer_, &clip); // a texture target comes back unclipped
    const SDL_Rect src{0, 0, bw, bh};
    for (int k = 0; k < rep.count; ++k) {
        const SDL_Rect dst{bx + static_cast<int>(rep.offsets[k].x),
                           by + static_cast<int>(rep.offsets[k].y), bw, bh};
        SDL_RenderCopy(renderer_, stamp_, &src, &dst);
    }
    ++geometryCalls_;
}

void SdlRenderBackend::EndFrame() {
    SDL_RenderPresent(renderer_);
}

void SdlRenderBackend::UploadTexture(int id, int width, int height, const uint8_t* rgba) {
    if (id < 0)
        return;
    if (id >= static_cast<int>(textures_.size()))
        textures_.resize(static_cast<size_t>(id) + 1);
    SDL_Texture*& t = textures_[static_cast<size_t>(id)];
    int tw = 0, th = 0;
    if (t &&
        (SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) != 0 || tw != width || th != height)) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    if (!t) {
        t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width,
                              height);
        if (!t)
            return;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    SDL_UpdateTexture(t, nullptr, rgba, width * 4);
}

void SdlRenderBackend::ReleaseTexture(int id) {
    if (id < 0 || id >= static_cast<int>(textures_.size()))
        return;
    SDL_Texture*& t = textures_[static_cast<size_t>(id)];
    if (t)
        SDL_DestroyTexture(t);
    t = nullptr;
}

bool SdlRenderBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    width = OutputWidth();
    height = OutputHeight();
    if (width <= 0 || height <= 0)
        return false;
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) !=
        0)
        return false;
    return true;
}

bool SavePng(const std::filesystem::path& path, const uint8_t* rgba, int width, int height,
             std::string* error) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height,
                                                        32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        SetError(error, "SDL_CreateRGBSurfaceWithFormatFrom");
        return false;
    }
    const bool ok = IMG_SavePNG(s, path.string().c_str()) == 0;
    if (!ok && error)
        *error = std::string("IMG_SavePNG: ") + IMG_GetError();
    SDL_FreeSurface(s);
    return ok;
}

} // namespace platform
