/*
 * Paints the backdrop's fog, clouds, glow and stars in code as white pixels whose alpha carries
 * the shape. Each public function hands Paint a formula for alpha at one pixel, and Paint returns
 * the id already stored under that name or fills the pixels and creates the texture. Fog and
 * clouds take their formula from Fbm, which sums layers of Noise over hashed lattice values. Seeds
 * are fixed, so the pictures come out the same on every run.
 */
#include "game/battlefield/BackdropTextures.h"

#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/render/TextureStore.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

namespace game::BackdropTextures {

namespace {

// Unsigned arithmetic wraps on overflow, so large products are well defined here, and negative
// coordinates convert cleanly.
uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// The double modulo keeps negative cells in range: with periodX 4, x = -1 gives 3. The low 24 bits
// are scaled to 0..1, both ends included.
float Lattice(int x, int y, int periodX, uint32_t seed) {
    x = ((x % periodX) + periodX) % periodX;
    return static_cast<float>(Hash(x, y, seed) & 0xffffff) / 16777215.0f;
}

// Value noise that repeats every periodX lattice cells across.
float Noise(float x, float y, int periodX, uint32_t seed) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    // Smoothstep has zero slope at both ends, so cell borders don't show as creases.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const float a = Lattice(ix, iy, periodX, seed), b = Lattice(ix + 1, iy, periodX, seed);
    const float c = Lattice(ix, iy + 1, periodX, seed), d = Lattice(ix + 1, iy + 1, periodX, seed);
    return engine::Mathf::LerpUnclamped(engine::Mathf::LerpUnclamped(a, b, fx),
                                        engine::Mathf::LerpUnclamped(c, d, fx), fy);
}

// Fractal noise over u in [0, 1) (repeating) and v in [0, 1].
float Fbm(float u, float v, int basePeriod, int octaves, float aspect, uint32_t seed) {
    // Each octave doubles the period and halves the weight. As u is scaled by that same whole
    // period, u = 1 lands on the cell of u = 0 and every octave tiles. Dividing by norm keeps the
    // sum in 0..1. A larger aspect stretches the noise vertically.
    float sum = 0, amp = 0.5f, norm = 0;
    int period = basePeriod;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * Noise(u * static_cast<float>(period), v * static_cast<float>(period) / aspect,
                           period, seed + static_cast<uint32_t>(o) * 101u);
        norm += amp;
        amp *= 0.5f;
        period *= 2;
    }
    return sum / norm;
}

// alpha runs on several threads at once, so it must not change shared state. Its result is
// clamped, so it may stray outside 0..1.
template <class Alpha>
int Paint(engine::TextureStore& store, const char* name, int w, int h, Alpha alpha) {
    if (int id = store.Find(name); id >= 0)
        return id;
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    auto rows = [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < w; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
                const float a = engine::Mathf::Clamp01(alpha(u, v, x, y));
                uint8_t* p =
                    &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) *
                        4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
            }
    };
    // Each pixel depends on its place alone: bands of rows on a few threads (the noise
    // textures cost the scene's load most of its time), the same pixels as in one.
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    std::vector<std::thread> helpers;
    // Rounded up so that no row is left over: 10 rows on 4 threads give bands of 3, 3, 3 and 1.
    const int band = (h + threads - 1) / threads;
    try {
        for (int t = 1; t < threads; ++t)
            helpers.emplace_back(rows, std::min(h, t * band), std::min(h, (t + 1) * band));
    } catch (const std::system_error&) {
        // No thread to be had: the rows they would have painted are painted here.
        rows(std::min(h, static_cast<int>(helpers.size() + 1) * band), h);
    }
    // The calling thread paints the first band itself. The helpers write into px, so all must be
    // joined before it is moved into the store.
    rows(0, std::min(h, band));
    for (std::thread& t : helpers)
        t.join();
    return store.Create(name, w, h, std::move(px));
}

} // namespace

int Fog(engine::TextureStore& store) {
    return Paint(store, "backdrop.fog", 512, 128, [](float u, float v, int, int) {
        // Soft at the top and bottom of the band, thickest a little below its middle.
        const float band = std::sin(engine::PI * v) * (0.55f + 0.45f * v);
        const float n = Fbm(u, v, 4, 5, 2.0f, 17u);
        // Noise below 0.28 leaves clear gaps, and from about 0.81 the fog is at full strength.
        return band * engine::Mathf::Clamp01((n - 0.28f) * 1.9f);
    });
}

int Clouds(engine::TextureStore& store) {
    return Paint(store, "backdrop.clouds", 512, 128, [](float u, float v, int, int) {
        // The power below 1 flattens the curve, so clouds stay dense nearer the edges. v is a
        // pixel centre, never 0 or 1, so the sine stays positive.
        const float band = std::pow(std::sin(engine::PI * v), 0.7f);
        const float n = Fbm(u, v, 3, 6, 1.8f, 91u);
        return band * engine::Mathf::Clamp01((n - 0.45f) * 3.2f);
    });
}

int Glow(engine::TextureStore& store) {
    return Paint(store, "backdrop.glow", 256, 256, [](float u, float v, int, int) {
        const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
        // The distance is 1 at the middle of each side and about 1.41 at the corners, where the
        // clamp keeps pow from a negative base.
        const float k = engine::Mathf::Clamp01(1.0f - d);
        return std::pow(k, 1.7f);
    });
}

int Stars(engine::TextureStore& store) {
    // Checked here as well as in Paint, to skip scattering the stars when the texture exists.
    if (int id = store.Find("backdrop.stars"); id >= 0)
        return id;
    constexpr int w = 256, h = 128;
    std::vector<float> a(static_cast<size_t>(w * h), 0.0f);
    engine::Random r(5);
    for (int i = 0; i < 90; ++i) {
        const float cx = r.Range(0.0f, static_cast<float>(w));
        const float cy = r.Range(0.0f, static_cast<float>(h));
        // Draws come from one sequence, so adding or reordering them moves every later star.
        const float rad = r.value() < 0.15f ? 1.6f : 0.9f;
        const float peak = r.Range(0.45f, 1.0f);
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                // Stars wrap across the sides to keep the seam hidden, but are cut off at top and
                // bottom.
                const int x = ((static_cast<int>(cx) + dx) % w + w) % w;
                const int y = static_cast<int>(cy) + dy;
                if (y < 0 || y >= h)
                    continue;
                const float d = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
                float& px = a[static_cast<size_t>(y * w + x)];
                // The larger value wins where stars overlap. A small star reaches 1.5 pixels, a
                // large one 2.2, both inside the 3-pixel box.
                px = std::max(px, peak * engine::Mathf::Clamp01(1.0f - d / (rad + 0.6f)));
            }
    }
    return Paint(store, "backdrop.stars", w, h,
                 [&a](float, float, int x, int y) { return a[static_cast<size_t>(y * w + x)]; });
}

} // namespace game::BackdropTextures
