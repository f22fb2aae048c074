#pragma once
// Input state for the current frame, filled by the platform before each Engine::Frame
// (or by tests through the same feeder calls). The Android back button arrives as Escape.
#include "engine/Math.h"

#include <array>
#include <bitset>
#include <cstdint>

namespace engine {

enum class Key : uint16_t {
    Unknown = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Enter,
    Escape,
    Backspace,
    Tab,
    Delete,
    Home,
    End,
    Left,
    Right,
    Up,
    Down,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LShift,
    RShift,
    LCtrl,
    RCtrl,
    LAlt,
    RAlt,
    Minus,
    Equals,
    Count
};
// "A".."Z", "0".."9", "Space", "Left", "F1", "Minus", ...; Key::Unknown for anything else.
Key KeyFromName(const char* name);
const char* KeyName(Key k);

enum class PadButton : uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

// A pointer: a finger, or the mouse (fingerId = MouseFinger). Positions in window pixels,
// origin top-left.
struct Touch {
    int fingerId = -1;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Ended;
};

class Input {
public:
    static constexpr int MaxTouches = 10;
    static constexpr int MouseFinger = 1000;

    bool GetKey(Key k) const { return held_[Index(k)]; }
    bool GetKeyDown(Key k) const { return down_[Index(k)]; }
    bool GetKeyUp(Key k) const { return up_[Index(k)]; }
    bool GetButton(PadButton b) const { return padHeld_[static_cast<size_t>(b)]; }
    bool GetButtonDown(PadButton b) const { return padDown_[static_cast<size_t>(b)]; }
    // Left stick x/y in -1..1.
    Vector2 padStick() const { return padStick_; }

    int touchCount() const { return touchCount_; }
    const Touch& GetTouch(int i) const { return touches_[static_cast<size_t>(i)]; }
    // Text typed this frame (UTF-8), for input fields.
    const char* inputString() const { return text_.data(); }
    bool anyKeyDown() const { return anyDown_; }

    // --- feeders (platform backends and tests) ---
    // Starts a frame: clears the per-frame flags, drops ended pointers, marks the rest
    // stationary until they move.
    void BeginFrame();
    void SetKey(Key k, bool down);
    void SetPadButton(PadButton b, bool down);
    void SetPadStick(Vector2 v) { padStick_ = v; }
    void PointerDown(int fingerId, Vector2 pos);
    void PointerMove(int fingerId, Vector2 pos);
    void PointerUp(int fingerId, Vector2 pos);
    void AddText(const char* utf8);
    // Releases everything (focus lost): held keys get their up event.
    void ReleaseAll();

private:
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    Touch* FindTouch(int fingerId);
    static constexpr size_t N = static_cast<size_t>(Key::Count);
    std::bitset<N> held_, down_, up_;
    std::bitset<static_cast<size_t>(PadButton::Count)> padHeld_, padDown_;
    Vector2 padStick_;
    std::array<Touch, MaxTouches> touches_{};
    int touchCount_ = 0;
    std::array<char, 128> text_{};
    bool anyDown_ = false;
};

} // namespace engine
