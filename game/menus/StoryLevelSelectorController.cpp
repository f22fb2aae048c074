/*
 * Runs the story map. Awake collects the areas; Start numbers their levels straight through, gives
 * each its stars and progress, and brings the current area into view. From then on the scroll view
 * and the number keys both end in OnAreaInView, which updates the tint, the name and the world
 * background. Taps travel from a level button through LevelIndicator_Click to onLevelSelected.
 */
#include "game/menus/StoryLevelSelectorController.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/menus/StoryAreaController.h"
#include "game/menus/StoryLevelController.h"
#include "game/save/PrefKeys.h"
#include "game/save/SaveData.h"
#include "game/shared/IRunParts.h"

namespace game {

void StoryLevelSelectorController::Awake() {
    _maxLevelReached = PrefKeys::Get(engine().prefs(), PrefKeys::maxLevelInStoryReached);
    Areas.clear();
    gameObject()->GetComponentsInChildren(Areas, true);
}

void StoryLevelSelectorController::Start() {
    // The total has to be complete before the second pass, which divides by it. Both passes read
    // the Levels lists that each StoryAreaController fills in its own Awake, so those must have
    // run by now.
    _maxLevel = 0;
    for (StoryAreaController* a : Areas)
        _maxLevel += static_cast<int>(a->Levels.size());
    SaveData* store = SaveData::Instance();
    // Without a loaded progress record every level is set up with 0 stars.
    const bool haveStars = store && store->HasData();
    int i = 0;
    for (size_t area = 0; area < Areas.size(); ++area) {
        for (StoryLevelController* level : Areas[area]->Levels) {
            // Past the end of the list a level has no stars yet.
            const int cantStars =
                haveStars ? store->Data().lstStarstInLevels.Get(static_cast<size_t>(i)) : 0;
            // The place in the whole story: level 3 of 12 gives 0.25. The division is reached only
            // when at least one level exists, so _maxLevel is not 0 here.
            const float progress = static_cast<float>(i) / static_cast<float>(_maxLevel);
            if (level->SetLevel(i, static_cast<int>(area), _maxLevelReached,
                                StoryLevelController::Handler::Bind<
                                    &StoryLevelSelectorController::LevelIndicator_Click>(this),
                                cantStars, progress))
                AreaWithActualLevel = static_cast<int>(area);
            // Counts on across areas, so with 5 levels in the first area the second one starts at
            // index 5.
            ++i;
        }
    }
    if (Scroll)
        Scroll->onPageChanged.Add<&StoryLevelSelectorController::OnAreaInView>(this);
    LookAtArea(AreaWithActualLevel);
}

void StoryLevelSelectorController::Update() {
    const engine::Input& in = engine().input();
    static constexpr engine::Key keys[] = {engine::Key::Num0, engine::Key::Num1, engine::Key::Num2,
                                           engine::Key::Num3, engine::Key::Num4, engine::Key::Num5,
                                           engine::Key::Num6};
    // Key k stands for area k; LookAtArea ignores keys beyond the last area.
    for (int k = 0; k < 7; ++k)
        if (in.GetKeyDown(keys[k]))
            LookAtArea(k);
}

void StoryLevelSelectorController::LookAtArea(int areaToLook) {
    if (areaToLook < 0 || areaToLook >= static_cast<int>(Areas.size()))
        return;
    if (Scroll)
        Scroll->ScrollToPage(areaToLook, false);
    // Called directly as well, so the background and name are right even without a scroll view; if
    // the scroll view also reports the page, the shownArea_ check drops the repeat.
    OnAreaInView(areaToLook);
}

void StoryLevelSelectorController::OnAreaInView(int area) {
    // shownArea_ starts at -1, which no valid area equals, so the first area shown always gets
    // through.
    if (area < 0 || area >= static_cast<int>(Areas.size()) || area == shownArea_)
        return;
    shownArea_ = area;
    const StoryAreaController* a = Areas[static_cast<size_t>(area)];
    if (imgBackground)
        imgBackground->color = a->backgroundTint;
    if (txtAreaName)
        txtAreaName->SetText(a->areaName);
    if (worldBackground)
        worldBackground->SetBackground(static_cast<int>(a->sprLevelBackground));
}

void StoryLevelSelectorController::LevelIndicator_Click(int levelSelected, int area,
                                                        float totalProgress) {
    engine::Log::Info("OnClick level: %d", levelSelected);
    onLevelSelected.Raise(levelSelected, area, totalProgress);
}

} // namespace game
