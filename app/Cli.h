#pragma once
// Command line of the gravemire program.
#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    bool autoplay = false;
    bool botShop = false; // --bot-shop: the bot shops first, then plays the run (autoplay)
    std::string scene;    // empty: the first scene
    double seconds = -1;  // game seconds; <0: until quit (window) or the default (headless)
    uint64_t seed = 1;
    std::string dataDir;
    std::string assetsDir;
    std::string screenshot;
    int width = 1280, height = 720; // --size WxH, for screenshots
    std::string mode;               // "endless" or "story"
    int level = -1;                 // story level, 1-based as shown on the map
    std::string popup;              // a popup the first scene opens at start
    // --safe-area L,T,R,B: the display's unusable borders in screen pixels (a simulated notch
    // or rounded corners), in the window and headless.
    bool hasSafeArea = false;
    float safeArea[4] = {0, 0, 0, 0};
    int character = -1;  // --character: a CharacterType value, -1 keeps the saved one
    std::string record;  // --record FILE: write the run as a replay
    std::string replay;  // --replay FILE: play a replay back and check it
    bool window = false; // --window: show a replay in the window at real speed
    std::string input;   // --input FILE: scripted input for a headless run
};

struct ParseResult {
    bool ok = true;
    std::string error; // one line naming the flag and what is accepted
};

ParseResult ParseArgs(const std::vector<std::string>& args, Options& out);
const char* UsageText();

} // namespace app
