#pragma once
// What the render module draws through. A backend owns a target (a window's back buffer, an
// offscreen surface) and knows nothing of scenes: it receives a finished frame in target
// pixels, already sorted, and draws its commands in order.
#include "engine/Math.h"
#include "engine/render/DrawList.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Pixel rectangle of the target, origin top-left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

class RenderBackend {
public:
    RenderBackend() : serial_(NextSerial()) {}
    virtual ~RenderBackend() = default;
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;
    // Unique per backend object for the life of the process (the render module keys its
    // texture uploads on it, so a new backend at a reused address still gets every texture).
    uint64_t serial() const { return serial_; }
    // Size of the target in pixels; the letterbox viewport is fitted into it each frame.
    virtual int OutputWidth() const = 0;
    virtual int OutputHeight() const = 0;
    // Starts a frame: the whole target becomes black (the letterbox bars), the viewport the
    // camera's background colour, and drawing is clipped to the viewport.
    virtual void BeginFrame(Color background, PixelRect viewport) = 0;
    // Draws the commands in their order. Vertices are in target pixels; texture ids are the
    // texture store's and were uploaded with UploadTexture before this call.
    virtual void Submit(const DrawList& frame) = 0;
    // Draws commands [first, end) of the frame, as Submit does for all of them.
    virtual void SubmitRange(const DrawList& frame, size_t first, size_t end) {
        if (first == 0 && end >= frame.cmds.size())
            Submit(frame);
    }
    // A kept copy of the target (for drawing what did not change once, not every frame).
    // BeginCache makes BeginFrame and Submit draw into the copy, sized like the target, until
    // EndCache; DrawCache copies a rectangle of it onto the same place of the target.
    // BeginCache is false (and nothing changes) when the backend keeps no copy.
    virtual bool BeginCache() { return false; }
    virtual void EndCache() {}
    virtual void DrawCache(PixelRect) {}
    // Changes whenever the kept copy's pixels are lost (a device or context reset).
    virtual uint64_t cacheGeneration() const { return 0; }
    // True when the backend draws a command with DrawCmd::repeat by drawing its triangles once
    // off the target (they share one colour) and copying that to each offset; otherwise the
    // render module hands over every copy as triangles of its own.
    virtual bool StampsRepeats() const { return false; }
    // Finishes the frame (a window presents it).
    virtual void EndFrame() = 0;
    // Creates or replaces texture `id` from RGBA8 pixels (rows top first, 4 bytes per pixel).
    virtual void UploadTexture(int id, int width, int height, const uint8_t* rgba) = 0;
    virtual void ReleaseTexture(int id) = 0;
    // Copies the last drawn frame as RGBA8 (rows top first). False when the target cannot
    // be read back.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;

private:
    static uint64_t NextSerial() {
        static uint64_t next = 0;
        return ++next;
    }
    uint64_t serial_;
};

} // namespace engine
