#pragma once
// The experience bar of the main menu and the result screen: "Level N", the experience as a
// dotted number and a fill for the progress inside the level (300 points per level, as the
// run controller counts). The main menu sets a value (SetExperienceAndCalculate); the result
// screen counts a run's gain up from where the run began (AnimateExperienceProgress), one step
// every 0.1 s over AnimationDuration seconds. Idle until one of the two starts it; it keeps
// updating while its object is active. Main thread only.
#include "engine/Object.h"

#include <cstdint>
#include <string_view>

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace game {

class ExperienceBarController : public engine::Component {
public:
    static constexpr std::string_view LevelHeader = "Level ";

    engine::ui::Text* Level = nullptr;
    engine::ui::Text* Experience = nullptr;
    // The fill (its fill amount).
    engine::ui::Image* ExperienceBar = nullptr;
    // Designer setting; not read.
    bool Animated = false;
    // Seconds over which the result screen counts the gained experience.
    float AnimationDuration = 5.0f;

    int64_t levelCap = 0;
    int64_t previousLevelCap = 0;
    int64_t experience = 0;
    int64_t step = 0;
    // The level as computed; the label shows level - 1.
    int level = 0;
    int64_t finalExperience = 0;
    // The fill the bar moves towards, 0..1.
    float target = 0;
    bool updating = false;
    bool animatedExperienceProgress = false;
    bool resetedBar = false; // not read
    float elapsedTime = 0;
    float lastAnimatedUpdate = 0;

    // Main menu: shows exp at once (the fill still eases in).
    void SetExperienceAndCalculate(int64_t exp);
    // Result screen: counts from previousExperience up by experienceGained.
    void AnimateExperienceProgress(int64_t previousExperience, int64_t experienceGained);
    // Takes the run controller's experience; nothing calls it.
    void LoadFromGameController();
    // 1 for 0, else exp / 300 truncated (the run controller's GetActualLevel).
    static int CalculateActualLevel(int64_t exp);
    void UpdateBar();
    void UpdateLevel();
    void UpdateExperienceCounter();
    void UpdateExperienceBarFill();
    void StepAnimatedExperienceProgress();
    // The digits of n with a "." between groups of three from the right (1.200.000); numbers
    // of up to three characters come back unchanged. Written into out (at least 32 bytes);
    // returns the length.
    static int dotNumber(int64_t n, char* out, int capacity);
    // Decimal digits of n; 0 for 0 and for negative numbers.
    static int decimalsInNumber(int64_t n);

    void Update() override;

private:
    void SetFill(float amount);
};

} // namespace game
