/*
 * Joins the engine to an SDL window: it turns SDL events into the engine's input events, measures
 * real frame time and holds the loop to its target rate. Open has to succeed first, since it
 * creates the window that PollEvents reads and sets the starting points from which FrameDelta and
 * Pace measure. Input for the engine goes through Deliver, which records each event and applies
 * it, so delivered_ lists what the engine was given since the latest poll began. Pace hands the
 * timing decisions to the FramePacer and does the sleeping itself.
 */
#include "platform/sdl/SdlPlatform.h"

#include "engine/Log.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace platform {

using engine::Key;

namespace {
// Scancodes name the key's position, not its letter, so bindings stay in place on other keyboard
// layouts. The ranges need Key to number its letters, digits 1 to 9 and function keys
// consecutively, as SDL does: S lies 18 after A in both.
Key MapScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
    // Apart from the range above because SDL numbers 0 after 9, not before 1.
    case SDL_SCANCODE_0:
        return Key::Num0;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return Key::Enter;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
        return Key::Escape; // the Android back button
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_DELETE:
        return Key::Delete;
    case SDL_SCANCODE_HOME:
        return Key::Home;
    case SDL_SCANCODE_END:
        return Key::End;
    case SDL_SCANCODE_LEFT:
        return Key::Left;
    case SDL_SCANCODE_RIGHT:
        return Key::Right;
    case SDL_SCANCODE_UP:
        return Key::Up;
    case SDL_SCANCODE_DOWN:
        return Key::Down;
    case SDL_SCANCODE_LSHIFT:
        return Key::LShift;
    case SDL_SCANCODE_RSHIFT:
        return Key::RShift;
    case SDL_SCANCODE_LCTRL:
        return Key::LCtrl;
    case SDL_SCANCODE_RCTRL:
        return Key::RCtrl;
    case SDL_SCANCODE_LALT:
        return Key::LAlt;
    case SDL_SCANCODE_RALT:
        return Key::RAlt;
    // Keypad minus and plus are folded onto the main row, so the game cannot tell them apart; plus
    // goes to Equals, the key that carries it on a US keyboard.
    case SDL_SCANCODE_MINUS:
    case SDL_SCANCODE_KP_MINUS:
        return Key::Minus;
    case SDL_SCANCODE_EQUALS:
    case SDL_SCANCODE_KP_PLUS:
        return Key::Equals;
    default:
        return Key::Unknown;
    }
}

// Writes out only when it returns true; for other buttons, such as the stick clicks, the caller
// must not read it.
bool MapPadButton(Uint8 b, engine::PadButton& out) {
    using engine::PadButton;
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
        out = PadButton::A;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        out = PadButton::B;
        return true;
    case SDL_CONTROLLER_BUTTON_X:
        out = PadButton::X;
        return true;
    case SDL_CONTROLLER_BUTTON_Y:
        out = PadButton::Y;
        return true;
    case SDL_CONTROLLER_BUTTON_BACK:
        out = PadButton::Back;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        out = PadButton::Start;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        out = PadButton::LeftShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        out = PadButton::RightShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        out = PadButton::DPadUp;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        out = PadButton::DPadDown;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        out = PadButton::DPadLeft;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        out = PadButton::DPadRight;
        return true;
    default:
        return false;
    }
}
} // namespace

SdlPlatform::SdlPlatform() {
    // Room for 256 events up front, so that an ordinary frame records its input without
    // allocating.
    delivered_.reserve(256);
}

SdlPlatform::~SdlPlatform() {
    // The window has to go before the video subsystem it belongs to is shut down.
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

// On failure returns false and leaves SDL's reason in error_.
bool SdlPlatform::Open(const char* title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    // SDL would otherwise also report a touch as a mouse event, and the same press would reach the
    // engine twice; the next hint stops the reverse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = SDL_GetError();
        return false;
    }
    SDL_StartTextInput();
    // The first FrameDelta counts from here, so the time spent opening the window is left out.
    lastCounter_ = SDL_GetPerformanceCounter();
    StartFrames();
    return true;
}

// Replaces the pacer with a fresh one, which drops its statistics and starts a new grid of
// deadlines, so time spent before this call cannot count as a late frame.
void SdlPlatform::StartFrames() {
    pacer_ = FramePacer(SDL_GetPerformanceFrequency());
    pacer_.FrameStarted(SDL_GetPerformanceCounter());
}

// In window units, the same as SDL's mouse positions; on a high-density display the drawable area
// may have more pixels. Without a window the size is 0 by 0.
engine::ScreenSize SdlPlatform::Size() const {
    int w = 0, h = 0;
    if (window_)
        SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void SdlPlatform::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    // The desktop kind of fullscreen keeps the display's resolution. The new window size reaches
    // the engine through the comparison at the start of PollEvents.
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// With delivery off, the event is neither recorded nor applied, yet PollEvents still takes it off
// SDL's queue, so it does not turn up later.
void SdlPlatform::Deliver(engine::Engine& e, const engine::InputEvent& ev) {
    if (!deliverInput_)
        return;
    delivered_.push_back(ev);
    engine::ApplyInputEvent(e, ev);
}

// Returns false once a quit request is seen, but still empties the queue first. Window keys and
// quitting work even with deliverInput false.
bool SdlPlatform::PollEvents(engine::Engine& e, bool deliverInput) {
    using engine::InputEvent;
    using engine::InputEventType;
    deliverInput_ = deliverInput;
    delivered_.clear();
    // Clears the previous frame's one-shot input before new events arrive; with delivery off, the
    // engine's input state is left alone.
    if (deliverInput)
        e.input().BeginFrame();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w != deliveredW_ || h != deliveredH_) {
        Deliver(e, InputEvent::MakeScreen(w, h));
        // The size is remembered only when it was really delivered, so a resize noticed while
        // delivery is off is sent by the first poll that has it on.
        if (deliverInput) {
            deliveredW_ = w;
            deliveredH_ = h;
        }
    }
    bool open = true;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = ev.type == SDL_KEYDOWN;
            if (down && !ev.key.repeat) {
                bool alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
                // F11 and Alt+Enter belong to the window: the press toggles fullscreen and goes to
                // neither the hook nor the engine.
                if (ev.key.keysym.scancode == SDL_SCANCODE_F11 ||
                    (alt && ev.key.keysym.scancode == SDL_SCANCODE_RETURN)) {
                    ToggleFullscreen();
                    break;
                }
            }
            // Auto-repeat is dropped, so a held key counts as one press, and holding F11 does not
            // flip the window back and forth.
            if (ev.key.repeat)
                break;
            Key k = MapScancode(ev.key.keysym.scancode);
            // The hook runs before the engine sees the key, and is also called for keys that map
            // to Unknown.
            if (down && keyHook_ && deliverInput)
                keyHook_(k, keyHookUser_);
            if (k != Key::Unknown)
                Deliver(e, InputEvent::MakeKey(k, down));
            break;
        }
        case SDL_TEXTINPUT:
            Deliver(e, InputEvent::MakeText(ev.text.text));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                Deliver(e, InputEvent::MakePointer(
                               InputEventType::PointerDown, engine::Input::MouseFinger,
                               {static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)}));
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                Deliver(e, InputEvent::MakePointer(
                               InputEventType::PointerUp, engine::Input::MouseFinger,
                               {static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)}));
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which != SDL_TOUCH_MOUSEID)
                Deliver(e, InputEvent::MakePointer(
                               InputEventType::PointerMove, engine::Input::MouseFinger,
                               {static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)}));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives touches as fractions of the window; scaled, they share the mouse's units:
            // 0.5 across a window 1280 wide is 640.
            engine::Vector2 p{ev.tfinger.x * static_cast<float>(w),
                              ev.tfinger.y * static_cast<float>(h)};
            // SDL's finger ids are 64-bit; the remainder fits an int, so 12345 becomes 345.
            int id = static_cast<int>(ev.tfinger.fingerId % 1000);
            InputEventType phase = ev.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                                   : ev.type == SDL_FINGERUP ? InputEventType::PointerUp
                                                             : InputEventType::PointerMove;
            Deliver(e, InputEvent::MakePointer(phase, id, p));
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // SDL sends button and axis events only for controllers that have been opened.
            if (SDL_GameControllerOpen(ev.cdevice.which))
                engine::Log::Info("Game controller connected");
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            engine::PadButton b;
            if (MapPadButton(ev.cbutton.button, b))
                Deliver(e, InputEvent::MakePad(b, ev.type == SDL_CONTROLLERBUTTONDOWN));
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // An axis event carries a single axis, so the current stick is read first and the
            // other axis keeps its value.
            engine::Vector2 s = e.input().padStick();
            float v = ev.caxis.value / 32767.0f;
            // Values beyond the dead zone are not rescaled: a raw 8000 is about 0.244 and becomes
            // 0, while 8200 passes as about 0.25.
            if (v > -0.25f && v < 0.25f)
                v = 0; // dead zone
            if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                s.x = v;
            // SDL counts down as positive; the sign is turned so that up is positive.
            if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                s.y = -v;
            Deliver(e, InputEvent::MakeStick(s));
            break;
        }
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
            // Minimising can raise both of these events, so the engine may be told to pause twice
            // in a row.
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
                Deliver(e, InputEvent::MakePause(true));
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
                Deliver(e, InputEvent::MakePause(false));
                break;
            default:
                break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Deliver(e, InputEvent::MakePause(true));
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Deliver(e, InputEvent::MakePause(false));
            break;
        default:
            break;
        }
    }
    return open;
}

// Seconds since the previous call, or since Open for the first. There is no upper limit: after a
// two-second stall it returns about 2.
float SdlPlatform::FrameDelta() {
    unsigned long long now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - lastCounter_) /
                static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    return static_cast<float>(dt);
}

// FrameDone is called before the sleep and FrameStarted after it, so sleeping never counts as
// work. At a target of 60, a frame on the grid that worked 10 ms sleeps about 6.67 ms; a rate of 0
// or less gives no sleep.
void SdlPlatform::Pace(const engine::Engine& e) {
    const uint64_t sleep = pacer_.FrameDone(SDL_GetPerformanceCounter(), e.targetFrameRate);
    if (sleep > 0) {
        // Whole milliseconds (SDL_Delay) would run the game a frame or so per second fast.
        const double ns =
            static_cast<double>(sleep) * 1e9 / static_cast<double>(SDL_GetPerformanceFrequency());
        std::this_thread::sleep_for(std::chrono::nanoseconds(static_cast<int64_t>(ns)));
    }
    pacer_.FrameStarted(SDL_GetPerformanceCounter());
}

} // namespace platform
