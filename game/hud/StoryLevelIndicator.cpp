/*
 * Builds the level pill and turns the spawner's phase clock into a bar position. Build creates the
 * widgets and stores the spawner, Start decides once whether the pill is shown, and LateUpdate
 * recomputes the fill and notches from the spawner's durations. The spawner is only read here, so
 * the bar follows its state without events.
 */
#include "game/hud/StoryLevelIndicator.h"

#include "engine/Engine.h"
#include "engine/ui/Widgets.h"
#include "game/hud/HudWidgets.h"
#include "game/save/SessionData.h"
#include "game/zombies/EnemySpawn.h"

#include <algorithm>

namespace game {

using namespace engine::ui;

namespace {
// Shared by the bar's construction and the notch placement in LateUpdate; the two must agree or
// the notches drift away from the fill's phase ends.
constexpr float kBarWidth = 196;
}

StoryLevelIndicator* StoryLevelIndicator::Build(engine::Engine& e, engine::Transform* hud,
                                                EnemySpawn* spawner) {
    Image* pill = CreateImage(e, hud, "StoryLevel", Anchor::TopLeft, {34, 150}, {330, 52},
                              hud::Palette::Night.WithAlpha(0.85f));
    pill->cornerRadius = 26;
    pill->outlineWidth = 4;
    pill->outlineColor = hud::Palette::Ink;
    pill->raycastTarget = false;
    auto* ind = pill->gameObject()->AddComponent<StoryLevelIndicator>();
    ind->spawner = spawner;
    ind->txtLevel = CreateText(e, pill->transform(), "Level", Anchor::Left, {16, 0}, {110, 44},
                               "LEVEL 1", 28, Fonts::Hud, hud::Palette::Yellow, 3);
    ind->txtLevel->alignment = TextAlign::Left;
    ind->txtLevel->raycastTarget = false;
    Image* bar = CreateBar(e, pill->transform(), "Phases", Anchor::Right, {-16, 0}, {kBarWidth, 22},
                           hud::Palette::Acid);
    bar->fillAmount = 0;
    bar->raycastTarget = false;
    ind->fill = bar;
    // The notches are siblings of the fill image, not children of it. Their positions are left
    // empty here because LateUpdate sets them from the phase durations.
    for (int i = 0; i < 2; ++i) {
        Image* notch = CreateImage(e, bar->transform()->parent(), "Notch", Anchor::Left, {},
                                   {4, 26}, hud::Palette::Ink, ImageShape::Rectangle);
        notch->raycastTarget = false;
        ind->notches[i] = notch;
    }
    return ind;
}

// A missing session counts as not being a story run and hides the pill. The stored level counts
// from zero, so level 0 reads "LEVEL 1".
void StoryLevelIndicator::Start() {
    const SessionData* session = SessionData::Instance();
    const bool story = session && session->gameType == GameTypes::Story;
    gameObject()->SetActive(story);
    if (story && txtLevel)
        txtLevel->SetFormat("LEVEL %d", session->ActualStoryLevel + 1);
}

void StoryLevelIndicator::LateUpdate() {
    if (!spawner)
        return;
    float total = 0;
    for (int i = 0; i < 3; ++i)
        total += std::max(0.0f, spawner->stateDuration[static_cast<size_t>(i)]);
    // Without a positive total there is nothing to divide by, so the bar and notches keep their
    // last state.
    if (total <= 0)
        return;
    // Finished phases count in full and the current one by its clock. With durations 60, 30 and
    // 30, phase 1 and a clock of 15, done is 60 + 15 = 75 and progress is 75 / 120 = 0.625. A
    // phase index of 3 or more means a full bar.
    float done = 0;
    const int phase = spawner->stateIndex;
    for (int i = 0; i < std::min(phase, 3); ++i)
        done += std::max(0.0f, spawner->stateDuration[static_cast<size_t>(i)]);
    if (phase < 3)
        done += std::clamp(spawner->currentStateTime, 0.0f,
                           spawner->stateDuration[static_cast<size_t>(phase)]);
    progress = phase >= 3 ? 1.0f : std::clamp(done / total, 0.0f, 1.0f);
    if (fill)
        fill->fillAmount = progress;
    // The running sum gives the end of the first phase, then of the second. With 60, 30 and 30 the
    // notches land at 60 / 120 * 196 - 2 = 96 and 90 / 120 * 196 - 2 = 145; the 2 is half the
    // notch's width of 4.
    float edge = 0;
    for (int i = 0; i < 2; ++i) {
        edge += std::max(0.0f, spawner->stateDuration[static_cast<size_t>(i)]);
        if (Image* n = notches[i]) {
            auto* rt = n->GetComponent<RectTransform>();
            rt->SetAnchoredPosition({edge / total * kBarWidth - 2, 0});
        }
    }
}

} // namespace game
