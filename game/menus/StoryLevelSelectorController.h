#pragma once
// The story map: areas of level buttons in a horizontal scroll view. It reads the highest
// unlocked level once, at creation, and the stars of each level from the progress record; the
// current level's area is brought into view. A tap on an open level is logged and raised as
// onLevelSelected (level, area, progress). Number keys 0 to 6 look at that area.
#include "engine/Event.h"
#include "engine/Object.h"

#include <vector>

namespace engine::ui {
class Image;
class ScrollView;
class Text;
} // namespace engine::ui

namespace game {

class IBackgroundManager;
class StoryAreaController;

class StoryLevelSelectorController : public engine::Component {
public:
    std::vector<StoryAreaController*> Areas;
    int _maxLevelReached = 0;
    int _maxLevel = 0;
    int AreaWithActualLevel = 0;
    engine::Event<int, int, float> onLevelSelected;
    engine::ui::ScrollView* Scroll = nullptr;
    engine::ui::Image* imgBackground = nullptr;
    // The area's name over the map, and the world's street behind the menu (both optional).
    engine::ui::Text* txtAreaName = nullptr;
    IBackgroundManager* worldBackground = nullptr;

    // Reads "maxLevelInStoryReached" and collects the areas.
    void Awake() override;
    // Sets up every level and looks at the current level's area. The scroll view (built with
    // the map, gone with it) tells which area is in view.
    void Start() override;
    void Update() override;

    // Brings area areaToLook into view; an area that does not exist changes nothing.
    void LookAtArea(int areaToLook);
    void LevelIndicator_Click(int levelSelected, int area, float totalProgress);
    // The area now in view, as the scroll view settles on it.
    void OnAreaInView(int area);

private:
    int shownArea_ = -1;
};

} // namespace game
