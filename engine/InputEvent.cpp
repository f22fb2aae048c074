/*
 * Builds InputEvent values and applies them to an engine. Each Make function sets the fields its
 * type uses and leaves the others at their defaults, so equality can compare every field whatever
 * the type. ApplyInputEvent reads the same fields back: pause and screen size go to the engine
 * itself, the other types to its Input.
 */
#include "engine/InputEvent.h"

#include "engine/Engine.h"

#include <cstring>

namespace engine {

bool InputEvent::operator==(const InputEvent& o) const {
    // strcmp stops at the terminator, so bytes of text beyond it do not affect equality.
    return type == o.type && down == o.down && code == o.code && code2 == o.code2 && pos == o.pos &&
           std::strcmp(text, o.text) == 0;
}

InputEvent InputEvent::MakeKey(Key k, bool down) {
    InputEvent e;
    e.type = InputEventType::Key;
    e.code = static_cast<int32_t>(k);
    e.down = down;
    return e;
}

InputEvent InputEvent::MakePad(PadButton b, bool down) {
    InputEvent e;
    e.type = InputEventType::PadButton;
    e.code = static_cast<int32_t>(b);
    e.down = down;
    return e;
}

InputEvent InputEvent::MakeStick(Vector2 v) {
    InputEvent e;
    e.type = InputEventType::PadStick;
    e.pos = v;
    return e;
}

// phase must be one of the three pointer types; it is stored unchecked.
InputEvent InputEvent::MakePointer(InputEventType phase, int finger, Vector2 p) {
    InputEvent e;
    e.type = phase;
    e.code = finger;
    e.pos = p;
    return e;
}

InputEvent InputEvent::MakeText(const char* utf8) {
    InputEvent e;
    e.type = InputEventType::Text;
    size_t n = std::strlen(utf8);
    if (n > static_cast<size_t>(MaxText)) {
        n = MaxText;
        // Bytes of the form 10xxxxxx continue a character, so the cut moves back to where one
        // starts. For 30 ASCII bytes followed by a two-byte character, n goes from 31 to 30 and
        // the whole character is dropped.
        while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(e.text, utf8, n);
    e.text[n] = 0;
    return e;
}

InputEvent InputEvent::MakePause(bool paused) {
    InputEvent e;
    e.type = InputEventType::AppPause;
    e.down = paused;
    return e;
}

InputEvent InputEvent::MakeScreen(int width, int height) {
    InputEvent e;
    e.type = InputEventType::ScreenSize;
    e.code = width;
    e.code2 = height;
    return e;
}

void ApplyInputEvent(Engine& e, const InputEvent& ev) {
    Input& in = e.input();
    switch (ev.type) {
    case InputEventType::Key:
        // No range check is needed here, because SetKey ignores Unknown and values from Count up.
        in.SetKey(static_cast<Key>(ev.code), ev.down);
        break;
    case InputEventType::PadButton:
        // A code outside the enum, negative ones included, is dropped here because SetPadButton
        // does not check it.
        if (ev.code >= 0 && ev.code < static_cast<int32_t>(PadButton::Count))
            in.SetPadButton(static_cast<PadButton>(ev.code), ev.down);
        break;
    case InputEventType::PadStick:
        in.SetPadStick(ev.pos);
        break;
    case InputEventType::PointerDown:
        in.PointerDown(ev.code, ev.pos);
        break;
    case InputEventType::PointerMove:
        in.PointerMove(ev.code, ev.pos);
        break;
    case InputEventType::PointerUp:
        in.PointerUp(ev.code, ev.pos);
        break;
    case InputEventType::Text:
        in.AddText(ev.text);
        break;
    case InputEventType::ReleaseAll:
        in.ReleaseAll();
        break;
    case InputEventType::AppPause:
        e.SetApplicationPaused(ev.down);
        break;
    case InputEventType::ScreenSize:
        e.SetScreenSize({ev.code, ev.code2});
        break;
    // Count is listed in place of a default label, so compilers that warn about unhandled
    // enumerators can point out a new type without a case.
    case InputEventType::Count:
        break;
    }
}

} // namespace engine
