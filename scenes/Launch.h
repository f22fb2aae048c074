#pragma once
// What the command line asked of the first run (the scene builders read it).
#include <string>

namespace scenes {

struct LaunchOptions {
    bool autoplay = false;
    std::string mode;     // "", "endless" or "story"
    int level = -1;       // story level (1-based) or -1
    std::string popup;    // a popup the scene opens at start, or ""
    int character = -1;   // a CharacterType value the first game scene selects, or -1
    bool botShop = false; // the bot shops before the run (the first scene is the shop)
};

LaunchOptions& Launch();

} // namespace scenes
