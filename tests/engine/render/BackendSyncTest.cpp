/*
 * Checks which texture uploads and releases the render module sends to a backend, and when. A
 * recording backend turns the calls into strings, and the test compares whole frames of them while
 * textures are created, changed and released and while a second backend takes a turn.
 */
#include "engine/Error.h"
#include "engine/render/RenderModule.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what the module asks of a backend.
class RecordingBackend final : public engine::RenderBackend {
public:
    std::vector<std::string> calls;
    int OutputWidth() const override { return 1920; }
    int OutputHeight() const override { return 1080; }
    void BeginFrame(engine::Color, engine::PixelRect vp) override {
        calls.push_back("begin " + std::to_string(vp.w) + "x" + std::to_string(vp.h));
    }
    void Submit(const engine::DrawList&) override { calls.push_back("submit"); }
    void EndFrame() override { calls.push_back("end"); }
    void UploadTexture(int id, int w, int, const uint8_t*) override {
        calls.push_back("upload " + std::to_string(id) + " w" + std::to_string(w));
    }
    void ReleaseTexture(int id) override { calls.push_back("release " + std::to_string(id)); }
    // Returning false makes Capture() report failure below, although the frame has been drawn by
    // then. The call itself is not logged.
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
};

TEST(BackendSyncTest, TexturesReachEachBackendOnceAndFollowChanges) {
    gmtest::Harness h;
    auto* module = h->AddModule(std::make_unique<engine::RenderModule>(h.engine()));
    auto& store = module->textures();
    int a = store.Create("a", 1, 1, {1, 2, 3, 4});
    // Four bytes per pixel: 2 x 1 pixels need 8.
    int b = store.Create("b", 2, 1, std::vector<uint8_t>(8, 0));

    RecordingBackend window;
    module->SetBackend(&window);
    h.Frame();
    h.Frame();
    // Both textures go up before the first frame begins. The second frame uploads nothing, as
    // nothing has changed.
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"upload 0 w1", "upload 1 w2", "begin 1920x1080", "submit",
                                        "end", "begin 1920x1080", "submit", "end"}));

    window.calls.clear();
    const uint8_t px[4] = {9, 9, 9, 9};
    store.Update(a, px);
    store.Release(b);
    h.Frame();
    // The changed texture is sent again and the released one dropped, both ahead of drawing.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"upload 0 w1", "release 1", "begin 1920x1080",
                                                      "submit", "end"}));

    // Another backend (a screenshot target) gets every live texture, and the window is brought
    // up to date again afterwards even though nothing changed in between.
    RecordingBackend shot;
    std::vector<uint8_t> rgba;
    int w = 0, hh = 0;
    EXPECT_FALSE(module->Capture(shot, rgba, w, hh));
    // The released texture 1 is not sent to the new backend. A capture also records no "end",
    // unlike a window frame.
    EXPECT_EQ(shot.calls, (std::vector<std::string>{"upload 0 w1", "begin 1920x1080", "submit"}));
    window.calls.clear();
    h.Frame();
    EXPECT_EQ(window.calls.front(), "upload 0 w1");

    // 2 x 2 pixels need 16 bytes, so 3 are refused. The next Create() still gets the slot freed by
    // b, which shows that the failed call did not take it.
    EXPECT_THROW(store.Create("bad", 2, 2, {1, 2, 3}), engine::GameError);
    EXPECT_EQ(store.Create("reuses slot", 1, 1, {0, 0, 0, 0}), b);
}

} // namespace
