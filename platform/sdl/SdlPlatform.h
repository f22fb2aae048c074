#pragma once
// The desktop window: SDL2 video, events and game controllers. It fills engine::Input each
// frame, toggles fullscreen (F11, Alt+Enter), reports focus loss and minimise as an app
// pause, and paces frames to the engine's target frame rate.
#include "engine/Engine.h"
#include "engine/InputEvent.h"
#include "platform/sdl/FramePacer.h"

#include <string>
#include <vector>

struct SDL_Window;

namespace platform {

class SdlPlatform {
public:
    SdlPlatform();
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Opens the 1280×720 resizable window. False (with error()) when there is no display.
    bool Open(const char* title, int width = 1280, int height = 720);
    const std::string& error() const { return error_; }
    SDL_Window* window() const { return window_; }
    // The window's size as PollEvents reports it to the engine.
    engine::ScreenSize Size() const;

    // Clears last frame's one-shot input and feeds this frame's events into the engine.
    // Returns false when the window was closed. With deliverInput false (a replay shown in the
    // window) the player's input and window size are dropped; quitting still works.
    bool PollEvents(engine::Engine& e, bool deliverInput = true);
    // What the last PollEvents fed into the engine, in order (screen size, keys, pointers,
    // controller, pause), for recording the run.
    const std::vector<engine::InputEvent>& delivered() const { return delivered_; }
    // Seconds since the previous call (real time; the engine caps it).
    float FrameDelta();
    // Called when a frame's work is done: sleeps until the next frame's slot at
    // e.targetFrameRate (none when behind or the rate is 0), then counts the new frame.
    void Pace(const engine::Engine& e);
    // Starts pacing (and its counts) afresh: call just before the first frame, so that
    // loading the scene is not counted as a frame's work.
    void StartFrames();
    // The frames paced since Open or StartFrames: how many came late, and the work time per
    // frame.
    const FramePacer& pacer() const { return pacer_; }
    void ToggleFullscreen();
    // Called on every key press before the engine sees it (debug toggles of the app).
    using KeyHook = void (*)(engine::Key key, void* user);
    void SetKeyHook(KeyHook hook, void* user) {
        keyHook_ = hook;
        keyHookUser_ = user;
    }

private:
    void Deliver(engine::Engine& e, const engine::InputEvent& ev);
    SDL_Window* window_ = nullptr;
    std::vector<engine::InputEvent> delivered_;
    bool deliverInput_ = true;
    int deliveredW_ = -1, deliveredH_ = -1;
    std::string error_;
    unsigned long long lastCounter_ = 0;
    FramePacer pacer_{1};
    bool fullscreen_ = false;
    KeyHook keyHook_ = nullptr;
    void* keyHookUser_ = nullptr;
};

} // namespace platform
