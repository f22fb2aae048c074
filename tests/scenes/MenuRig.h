#pragma once
// The program's scenes in a headless engine, driven as a player would: taps on buttons by
// their object's name, keys, and the first launch set-up the program does.
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "platform/sdl/SdlText.h"
#include "scenes/Launch.h"
#include "scenes/Scenes.h"
#include "scenes/Services.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace menutest {

struct MenuRig {
    gmtest::Harness h;
    // consented: the player accepted the consent screen on an earlier launch, so the chain goes
    // straight through it.
    explicit MenuRig(const std::string& scene = "Splash", bool consented = true) {
        scenes::Launch() = {};
        scenes::InstallModules(h.engine(), std::make_unique<platform::SdlText>());
        scenes::RegisterAll(h.engine());
        scenes::ApplyFirstLaunch(h.engine());
        if (consented)
            h->prefs().SetInt("Gdpr_Accepted", 1);
        h->SetScreenSize({1280, 720});
        h->LoadSceneNow(scene);
    }
    engine::Engine& e() { return h.engine(); }
    engine::PreferenceStore& prefs() { return h->prefs(); }
    const std::string& scene() { return h->activeScene(); }

    // Frames until the active scene is name (at most seconds); true when it got there.
    bool RunUntil(std::string_view name, double seconds = 10) {
        for (double t = 0; t < seconds; t += 1.0 / 60)
            if (scene() == name)
                return true;
            else
                h.Frame();
        return scene() == name;
    }
    engine::ui::Button* ButtonNamed(std::string_view name) {
        engine::GameObject* go = e().Find(name);
        return go ? go->GetComponent<engine::ui::Button>() : nullptr;
    }
    static engine::Vector2 Center(const engine::Component* c) {
        const auto* rt = c->GetComponent<engine::ui::RectTransform>();
        const engine::Rect& r = rt->rect();
        return rt->LocalToScreen({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    }
    // A mouse click in the middle of the named button; false when it is not on screen.
    bool Tap(std::string_view name) {
        engine::ui::Button* b = ButtonNamed(name);
        if (!b)
            return false;
        h.Frame(); // laid out
        e().input().PointerDown(engine::Input::MouseFinger, Center(b));
        h.Frame();
        e().input().PointerUp(engine::Input::MouseFinger, Center(b));
        h.Frame();
        return true;
    }
    void Press(engine::Key k) {
        e().input().SetKey(k, true);
        h.Frame();
        e().input().SetKey(k, false);
        h.Frame();
    }
    void PressPad(engine::PadButton b) {
        e().input().SetPadButton(b, true);
        h.Frame();
        e().input().SetPadButton(b, false);
        h.Frame();
    }
    template <class T> T* Find() { return e().FindObjectOfType<T>(); }
};

} // namespace menutest
