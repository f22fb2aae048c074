#pragma once
// The screenshot service: captures the drawn screen into a PNG in the folder the Android side
// gives, under one fixed name (each capture replaces the last). Lives across scenes; a later
// copy destroys itself.
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GameObject;
namespace ui {
class Text;
} // namespace ui
} // namespace engine

namespace game {

class ScreenShootManager : public engine::Component {
public:
    using OnPreScreenshotTake = engine::Delegate<void()>;
    using OnPostScreenshotTaked = engine::Delegate<void(bool)>;
    struct Texture {
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        bool empty() const { return rgba.empty(); }
    };

    static ScreenShootManager* Instance();

    engine::Event<> onPreScreenshotTake;
    engine::Event<bool> onScreenshotTaked;
    engine::ui::Text* textMessageDebug = nullptr;        // optional
    engine::GameObject* panelToShowScreenshot = nullptr; // optional, hidden at creation
    // The file's name without ".png": letters, digits, '-' and '_' only (anything else falls
    // back to the default, so no setting can point the file elsewhere).
    std::string screenshootNamePrefix = "screenshot";
    std::string lastScreenshootPath;

    void Awake() override;
    void OnDestroy() override;
    // Runs pre now, captures once the frame is drawn, then runs post(taked).
    void TakeScreenShootButtonClicked(OnPreScreenshotTake pre, OnPostScreenshotTaked post);
    const std::string& GetLastScreenshotPath() const { return lastScreenshootPath; }
    const Texture& getScreenshotTaked() const { return screenshotTexture; }
    void setScreenshotTaked(Texture t) { screenshotTexture = std::move(t); }
    engine::Routine takeScreenshootHardWay();

private:
    bool Capture();
    Texture screenshotTexture;
    bool live_ = false;
};

} // namespace game
