#include "game/hud/Counter.h"

#include "engine/ui/Text.h"

#include <charconv>

namespace game {

void Counter::Init() {
    counter = GetComponent<engine::ui::Text>();
}

void Counter::UpdateCounter(Sender, const CounterChangeEventArgs& args) {
    if (!counter)
        counter = GetComponent<engine::ui::Text>();
    if (!counter)
        return;
    char buf[32];
    const int n = FormatValue(args.value, buf, sizeof buf);
    counter->SetText({buf, static_cast<size_t>(n)});
}

int Counter::FormatValue(float value, char* out, int capacity) {
    // The shortest text that reads back as the same float, as the default format gives.
    auto [end, ec] = std::to_chars(out, out + capacity, value);
    if (ec != std::errc())
        return 0;
    for (char* p = out; p < end; ++p)
        if (*p == 'e')
            *p = 'E';
    return static_cast<int>(end - out);
}

} // namespace game
