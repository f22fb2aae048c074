#pragma once
// One piece of input as a platform delivers it, before the engine reads it. Platforms turn
// their own events into these and apply them in order; a recorded run stores them and a
// replay applies the same list, so both reach Input through one path.
#include "engine/Input.h"

#include <cstdint>

namespace engine {

class Engine;

enum class InputEventType : uint8_t {
    Key,         // code: Key, down
    PadButton,   // code: PadButton, down
    PadStick,    // pos: the left stick
    PointerDown, // code: finger id, pos
    PointerMove,
    PointerUp,
    Text,       // text: UTF-8, at most MaxText bytes
    ReleaseAll, // focus lost without a pause (rare: kept for platforms that do it)
    AppPause,   // down: paused or resumed
    ScreenSize, // code: width, code2: height
    Count
};

struct InputEvent {
    static constexpr int MaxText = 31;
    InputEventType type = InputEventType::Key;
    bool down = false;
    int32_t code = 0;
    int32_t code2 = 0;
    Vector2 pos;
    char text[MaxText + 1] = {};

    bool operator==(const InputEvent& o) const;

    static InputEvent MakeKey(Key k, bool down);
    static InputEvent MakePad(PadButton b, bool down);
    static InputEvent MakeStick(Vector2 v);
    static InputEvent MakePointer(InputEventType phase, int finger, Vector2 p);
    // Cut at MaxText bytes, never inside a UTF-8 sequence.
    static InputEvent MakeText(const char* utf8);
    static InputEvent MakePause(bool paused);
    static InputEvent MakeScreen(int width, int height);
};

// Feeds one event to the engine (Input, the screen size, the application pause).
void ApplyInputEvent(Engine& e, const InputEvent& ev);

} // namespace engine
