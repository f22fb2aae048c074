#pragma once
// A text that counts a time span down to zero as "HH:MM:SS" (the roulette's and the daily
// gift's main-menu buttons). Reads the wall clock at each physics step, so it stays right
// across pauses; the text keeps its last value when the count ends.
#include "engine/Delegate.h"
#include "engine/Object.h"

#include <cstdint>

namespace engine {
class Animator;
namespace ui {
class Text;
}
} // namespace engine

namespace game {

class CountDownText : public engine::Component {
public:
    engine::ui::Text* _txtCountDown = nullptr; // the object's own text, found at creation
    int64_t _timeLeft = 0;                     // seconds
    int64_t _from = 0;                         // wall-clock time the count started
    bool _started = false;
    engine::Delegate<void()> onCountDownEnd; // optional

    void Awake() override;
    // Shows and counts t seconds from now.
    void StartCountDown(int64_t timeLeft);
    // Each physics step while started: the remaining time, or the end callback.
    void FixedUpdate() override;

private:
    void Show(int64_t remaining);
};

// The menu's gift buttons at creation: "Active" on their animator when available, else
// "Inactive" with their child countdown started for timeLeft, calling onEnd when it runs out.
void ShowGiftButtonState(engine::Component& button, engine::Animator* animator,
                         CountDownText*& countdown, bool available, int64_t timeLeft,
                         engine::Delegate<void()> onEnd);

} // namespace game
