/*
 * Keeps the input state that callers poll during a frame. Feeder calls update lasting state (held
 * keys and buttons, stick, pointers) and also set per-frame marks: down and up flags, anyDown_ and
 * text. BeginFrame wipes those marks but keeps what is held, so it has to run before the frame's
 * events are fed, or they would be lost.
 */
#include "engine/Input.h"

#include <cstring>
#include <string_view>

namespace engine {

namespace {
// Indexed by the numeric value of Key, so the order must follow the enum. The assertion below
// catches a missing or extra name, but not two swapped ones.
constexpr const char* kKeyNames[] = {
    "Unknown",   "A",      "B",      "C",     "D",     "E",    "F",     "G",     "H",     "I",
    "J",         "K",      "L",      "M",     "N",     "O",    "P",     "Q",     "R",     "S",
    "T",         "U",      "V",      "W",     "X",     "Y",    "Z",     "0",     "1",     "2",
    "3",         "4",      "5",      "6",     "7",     "8",    "9",     "Space", "Enter", "Escape",
    "Backspace", "Tab",    "Delete", "Home",  "End",   "Left", "Right", "Up",    "Down",  "F1",
    "F2",        "F3",     "F4",     "F5",    "F6",    "F7",   "F8",    "F9",    "F10",   "F11",
    "F12",       "LShift", "RShift", "LCtrl", "RCtrl", "LAlt", "RAlt",  "Minus", "Equals"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<size_t>(Key::Count));
} // namespace

Key KeyFromName(const char* name) {
    if (!name)
        return Key::Unknown;
    // Matching is case-sensitive: "Space" is found, "space" gives Unknown.
    for (size_t i = 1; i < static_cast<size_t>(Key::Count); ++i)
        if (std::strcmp(kKeyNames[i], name) == 0)
            return static_cast<Key>(i);
    return Key::Unknown;
}

const char* KeyName(Key k) {
    size_t i = static_cast<size_t>(k);
    return i < static_cast<size_t>(Key::Count) ? kKeyNames[i] : "Unknown";
}

void Input::BeginFrame() {
    down_.reset();
    up_.reset();
    padDown_.reset();
    anyDown_ = false;
    text_[0] = 0;
    int w = 0;
    // Packs the surviving pointers to the front in their old order. With finger 3 Ended and finger
    // 7 Moved, finger 7 lands in slot 0 and the count becomes 1. Dropping ended pointers here, not
    // in PointerUp, lets the frame see their final phase.
    for (int i = 0; i < touchCount_; ++i) {
        Touch t = touches_[static_cast<size_t>(i)];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
            continue;
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        touches_[static_cast<size_t>(w++)] = t;
    }
    touchCount_ = w;
}

void Input::SetKey(Key k, bool down) {
    size_t i = Index(k);
    if (k == Key::Unknown || i >= N)
        return;
    // Only a change of state sets a flag, so key repeat gives no second down. A press and release
    // within one frame sets both flags, though held_ ends up false.
    if (down && !held_[i]) {
        down_[i] = true;
        anyDown_ = true;
    }
    if (!down && held_[i])
        up_[i] = true;
    held_[i] = down;
}

// b must be below PadButton::Count, as it indexes the bitsets unchecked.
void Input::SetPadButton(PadButton b, bool down) {
    size_t i = static_cast<size_t>(b);
    if (down && !padHeld_[i]) {
        padDown_[i] = true;
        anyDown_ = true;
    }
    padHeld_[i] = down;
}

Touch* Input::FindTouch(int fingerId) {
    for (int i = 0; i < touchCount_; ++i)
        if (touches_[static_cast<size_t>(i)].fingerId == fingerId)
            return &touches_[static_cast<size_t>(i)];
    return nullptr;
}

void Input::PointerDown(int fingerId, Vector2 pos) {
    Touch* t = FindTouch(fingerId);
    if (!t) {
        // With all ten slots in use a new pointer is ignored, and so are its moves and its
        // release, since FindTouch returns null for it.
        if (touchCount_ >= MaxTouches)
            return;
        t = &touches_[static_cast<size_t>(touchCount_++)];
    }
    t->fingerId = fingerId;
    t->position = pos;
    t->deltaPosition = {};
    t->phase = TouchPhase::Began;
}

void Input::PointerMove(int fingerId, Vector2 pos) {
    Touch* t = FindTouch(fingerId);
    if (!t)
        return;
    // Moves within a frame add up: x going 10, 14, 20 gives a delta of 10. Began is kept so that
    // the start of the touch stays visible.
    t->deltaPosition += pos - t->position;
    t->position = pos;
    if (t->phase != TouchPhase::Began)
        t->phase = TouchPhase::Moved;
}

void Input::PointerUp(int fingerId, Vector2 pos) {
    Touch* t = FindTouch(fingerId);
    if (!t)
        return;
    t->deltaPosition += pos - t->position;
    t->position = pos;
    t->phase = TouchPhase::Ended;
}

void Input::AddText(const char* utf8) {
    size_t have = std::strlen(text_.data());
    size_t add = std::strlen(utf8);
    // The buffer holds 127 bytes plus the terminator. With 120 present and 31 arriving, only 7 are
    // copied.
    if (have + add >= text_.size())
        add = text_.size() - 1 - have;
    std::memcpy(text_.data() + have, utf8, add);
    text_[have + add] = 0;
}

void Input::ReleaseAll() {
    for (size_t i = 0; i < N; ++i)
        if (held_[i]) {
            held_[i] = false;
            up_[i] = true;
        }
    // Pad buttons have no up flags, so they are simply cleared. Canceled pointers stay readable
    // until the next BeginFrame drops them.
    padHeld_.reset();
    padStick_ = {};
    for (int i = 0; i < touchCount_; ++i)
        touches_[static_cast<size_t>(i)].phase = TouchPhase::Canceled;
}

} // namespace engine
