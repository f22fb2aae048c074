#pragma once
// A number on a text widget that follows a counter event (kills, ammunition, brains,
// experience): UpdateCounter is the handler. The value is shown as a float in the default
// number format (12 shows as "12", 2.5 as "2.5"), written into a fixed buffer.
#include "engine/Object.h"
#include "game/shared/EventArgs.h"
#include "game/shared/IRunHud.h"

namespace engine::ui {
class Text;
}

namespace game {

class Counter : public engine::Component, public ICounter {
public:
    // The text widget; its own object's when not set.
    engine::ui::Text* counter = nullptr;

    // Takes the text widget of its own object; runs before the first frame.
    virtual void Init();
    // Shows args.value. Without a text widget it shows nothing.
    void UpdateCounter(Sender source, const CounterChangeEventArgs& args) override;

    void Start() override { Init(); }

    // value in the default float format ("12", "2.5", "1E+07"); returns the length.
    static int FormatValue(float value, char* out, int capacity);
};

} // namespace game
