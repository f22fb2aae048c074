/*
 * Turns an experience total into a level label, a dotted number and a bar fill. Both entry points
 * set experience and level, then run UpdateLevel, UpdateExperienceCounter and
 * UpdateExperienceBarFill in that order, because the fill is worked out from the two caps that
 * UpdateLevel leaves behind. The result is target, which Update applies to the image on each frame
 * once updating is true. For a counted gain, Update also raises experience in steps until it
 * equals finalExperience, and each step runs the same three methods again.
 */
#include "game/popups/ExperienceBarController.h"

#include "engine/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/run/GameController.h"

#include <cstdio>
#include <cstring>

namespace game {

int ExperienceBarController::CalculateActualLevel(int64_t exp) {
    return GameController::GetActualLevel(exp);
}

void ExperienceBarController::SetFill(float amount) {
    if (ExperienceBar)
        ExperienceBar->fillAmount = amount;
}

// Needs experience to be set first. It raises level until the cap is no longer below experience,
// so a total exactly on a cap stays in that level. Apart from lifting a negative level to 0 it
// does not lower it; a smaller total needs level computed anew, as both entry points do.
void ExperienceBarController::UpdateLevel() {
    if (level < 0)
        level = 0;
    levelCap = GameController::GetLevelCap(level);
    // One level per call would leave the label behind after a step that crosses two levels
    // (a large gain), with the fill past its end; a loop gives the same result otherwise.
    bool levelledUp = false;
    while (levelCap < experience) {
        level += 1;
        levelCap = GameController::GetLevelCap(level);
        levelledUp = true;
    }
    if (levelledUp)
        SetFill(1.0f);
    // Level 0 has no level beneath it, so its range starts at 0 instead of asking for the cap of
    // level -1.
    previousLevelCap = level == 0 ? 0 : GameController::GetLevelCap(level - 1);
    if (Level) {
        char buf[48];
        const int n = std::snprintf(buf, sizeof buf, "%.*s%d", static_cast<int>(LevelHeader.size()),
                                    LevelHeader.data(), level - 1);
        Level->SetText({buf, static_cast<size_t>(n)});
    }
}

void ExperienceBarController::UpdateExperienceCounter() {
    if (!Experience)
        return;
    char buf[40];
    const int n = dotNumber(experience, buf, sizeof buf);
    Experience->SetText({buf, static_cast<size_t>(n)});
}

void ExperienceBarController::UpdateExperienceBarFill() {
    const int64_t span = levelCap - previousLevelCap;
    // Level 0 with no experience has an empty span: an empty bar, not NaN.
    target = span == 0
                 ? 0.0f
                 : static_cast<float>(experience - previousLevelCap) / static_cast<float>(span);
}

void ExperienceBarController::UpdateBar() {
    UpdateLevel();
    UpdateExperienceCounter();
    UpdateExperienceBarFill();
    updating = true;
}

void ExperienceBarController::SetExperienceAndCalculate(int64_t exp) {
    experience = exp;
    level = CalculateActualLevel(exp);
    UpdateBar();
}

void ExperienceBarController::AnimateExperienceProgress(int64_t previousExperience,
                                                        int64_t experienceGained) {
    experience = previousExperience;
    level = GameController::GetActualLevel(previousExperience);
    UpdateLevel();
    UpdateExperienceCounter();
    UpdateExperienceBarFill();
    SetFill(target);
    finalExperience = previousExperience + experienceGained;
    updating = true;
    animatedExperienceProgress = true;
    elapsedTime = 0;
    // Experience per tenth of a second: a gain of 3000 over 5 seconds gives 3000 / 5 * 0.1 = 60,
    // so 50 steps. A gain of 40 gives 0.8, which truncates to 0; the minimum of 1 keeps the count
    // moving.
    step = static_cast<int64_t>(static_cast<double>(experienceGained) / AnimationDuration * 0.1);
    if (step < 1)
        step = 1;
}

void ExperienceBarController::LoadFromGameController() {
    if (GameController* gc = GameController::Get()) {
        experience = gc->Experience();
        level = CalculateActualLevel(experience);
    }
}

void ExperienceBarController::StepAnimatedExperienceProgress() {
    if (experience == finalExperience)
        return;
    experience += step;
    // The last step is cut to land exactly on the end value, since the equality test above is what
    // stops the count.
    if (experience > finalExperience)
        experience = finalExperience;
    UpdateLevel();
    UpdateExperienceCounter();
    UpdateExperienceBarFill();
}

void ExperienceBarController::Update() {
    if (!updating)
        return;
    const float dt = engine().time().deltaTime;
    if (animatedExperienceProgress && lastAnimatedUpdate > 0.1f) {
        lastAnimatedUpdate = 0;
        StepAnimatedExperienceProgress();
    }
    lastAnimatedUpdate += dt;
    // The fraction reaches 1 after about 0.77 seconds (1 / 1.3).
    SetFill(engine::Mathf::Lerp(0.0f, target, elapsedTime * 1.3f));
    elapsedTime += dt;
}

int ExperienceBarController::decimalsInNumber(int64_t n) {
    int digits = 0;
    while (n > 0) {
        ++digits;
        n /= 10;
    }
    return digits;
}

int ExperienceBarController::dotNumber(int64_t n, char* out, int capacity) {
    char digits[24];
    const int len = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(n));
    if (len <= 3 || capacity < 2) {
        const int k = len < capacity - 1 ? len : capacity - 1;
        std::memcpy(out, digits, static_cast<size_t>(k));
        out[k] = '\0';
        return k;
    }
    // The sign is not a digit: -1234 is -1.234, not -.1.234 or -1234.
    const int sign = digits[0] == '-' ? 1 : 0;
    const int count = len - sign;
    int w = 0;
    auto put = [&](char c) {
        // The last byte is kept for the terminator, so a result that is too long is cut short.
        if (w < capacity - 1)
            out[w++] = c;
    };
    if (sign)
        put('-');
    for (int i = 0; i < count; ++i) {
        // A dot goes in wherever a multiple of three digits remains: for 1200000 that is before i
        // = 1 (6 left) and i = 4 (3 left), giving 1.200.000.
        if (i > 0 && (count - i) % 3 == 0)
            put('.');
        put(digits[sign + i]);
    }
    out[w] = '\0';
    return w;
}

} // namespace game
