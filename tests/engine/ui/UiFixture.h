#pragma once
// A headless engine with the UI module, the real fonts (SDL_ttf, no window) and helpers to
// feed pointers and keys frame by frame.
#include "engine/ui/UIModule.h"
#include "engine/ui/Widgets.h"
#include "platform/sdl/SdlText.h"
#include "tests/support/Harness.h"

#include <memory>

namespace gmtest {

struct UiFixture {
    platform::SdlText text; // outlives the engine (and its UI module)
    Harness h;
    engine::ui::UIModule* ui = nullptr;

    explicit UiFixture(int width = 1280, int height = 720) {
        ui = h->AddModule(std::make_unique<engine::ui::UIModule>(h.engine(), &text));
        ui->LoadDefaultFonts();
        h->SetScreenSize({width, height});
    }
    engine::Engine& e() { return h.engine(); }
    engine::Input& in() { return h->input(); }
    engine::Transform* root(engine::ui::Canvas* c) { return c->transform(); }

    void Down(int finger, engine::Vector2 p) {
        in().PointerDown(finger, p);
        h.Frame();
    }
    void Move(int finger, engine::Vector2 p) {
        in().PointerMove(finger, p);
        h.Frame();
    }
    void Up(int finger, engine::Vector2 p) {
        in().PointerUp(finger, p);
        h.Frame();
    }
    void Tap(engine::Vector2 p, int finger = engine::Input::MouseFinger) {
        Down(finger, p);
        Up(finger, p);
    }
    void Key(engine::Key k, bool down) {
        in().SetKey(k, down);
        h.Frame();
    }
    void Press(engine::Key k) {
        Key(k, true);
        Key(k, false);
    }
    // Screen centre of a UI object after the last layout.
    static engine::Vector2 Center(const engine::Component* c) {
        const auto* rt = c->GetComponent<engine::ui::RectTransform>();
        const engine::Rect& r = rt->rect();
        return rt->LocalToScreen({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    }
};

// Counts the events of a button.
struct ButtonLog {
    int press = 0, release = 0, click = 0;
    explicit ButtonLog(engine::ui::Button* b) {
        b->onPress.Add([this] { ++press; });
        b->onRelease.Add([this] { ++release; });
        b->onClick.Add([this] { ++click; });
    }
};

} // namespace gmtest
