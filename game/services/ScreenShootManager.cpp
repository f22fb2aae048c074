/*
 * A button press installs the caller's two handlers, raises the first at once and starts a
 * coroutine that waits for the end of the frame. Capture then reads the screen, encodes it, writes
 * the file and keeps the pixels, and its result goes to the second handler. Only the instance that
 * claimed the singleton sets live_, which decides whether OnDestroy has anything to undo.
 */
#include "game/services/ScreenShootManager.h"

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Singleton.h"
#include "engine/render/Png.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Text.h"
#include "game/services/Brisell.h"

#include <filesystem>

namespace game {

namespace {

// Accepts 1 to 64 ASCII characters. "shot_01" passes, while "../shot" fails at its first dot, so a
// name cannot carry a path separator or an extension.
bool PlainName(const std::string& s) {
    if (s.empty() || s.size() > 64)
        return false;
    for (char ch : s)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
              ch == '-' || ch == '_'))
            return false;
    return true;
}

} // namespace

ScreenShootManager* ScreenShootManager::Instance() {
    return engine::Singleton<ScreenShootManager>::instance();
}

void ScreenShootManager::Awake() {
    if (!engine::Singleton<ScreenShootManager>::Claim(this))
        return;
    live_ = true;
    if (panelToShowScreenshot)
        panelToShowScreenshot->SetActive(false);
}

// A copy that lost the claim in Awake has live_ false and leaves here, so it does not release the
// singleton held by the first instance.
void ScreenShootManager::OnDestroy() {
    if (!live_)
        return;
    screenshotTexture = {};
    // Debug: it comes after a headless run's summary, which must stay the last line.
    engine::Log::Debug("ScreenShootManager destroyed, its screenshot texture with it");
    engine::Singleton<ScreenShootManager>::Release(this);
}

void ScreenShootManager::TakeScreenShootButtonClicked(OnPreScreenshotTake pre,
                                                      OnPostScreenshotTaked post) {
    if (textMessageDebug)
        textMessageDebug->SetText(textMessageDebug->text() + "Screenshot Button Clicked!!");
    else
        engine::Log::Error("LOG: textMessage is null!");
    // Both events are emptied for each press, so handlers from an earlier press do not run again;
    // handlers added to the events directly are dropped too.
    onScreenshotTaked.Clear();
    onPreScreenshotTake.Clear();
    if (post)
        onScreenshotTaked.Add(post);
    if (pre) {
        onPreScreenshotTake.Add(pre);
        onPreScreenshotTake.Raise();
    }
    StartCoroutine(takeScreenshootHardWay());
}

engine::Routine ScreenShootManager::takeScreenshootHardWay() {
    co_await engine::EndOfFrame();
    const bool taked = Capture();
    // Raised on failure as well, with false, so whoever waits for the result always hears back
    // once the capture has run.
    onScreenshotTaked.Raise(taked);
}

bool ScreenShootManager::Capture() {
    // Dropped first, so after a failed capture the texture is empty instead of showing the
    // previous picture. lastScreenshootPath changes only on success and still names the last file
    // written.
    screenshotTexture = {};
    const std::string folder = Brisell::GetFolderToWrite();
    if (folder.empty())
        return false;
    auto* render = engine().GetModule<engine::RenderModule>();
    Texture shot;
    if (!render || !render->CaptureScreen(shot.rgba, shot.width, shot.height)) {
        engine::Log::Error("Screenshot: nothing to capture the screen with");
        return false;
    }
    const std::vector<uint8_t> png = engine::EncodePng(shot.rgba.data(), shot.width, shot.height);
    if (!PlainName(screenshootNamePrefix)) {
        engine::Log::Warning("Screenshot: \"%.40s\" is not a plain file name; using \"screenshot\"",
                             screenshootNamePrefix.c_str());
        // The fallback is stored, not just used for this file, so the warning does not repeat
        // until the prefix is set to another bad name.
        screenshootNamePrefix = "screenshot";
    }
    const std::filesystem::path path =
        std::filesystem::path(folder) / (screenshootNamePrefix + ".png");
    std::string error;
    // With an error code, create_directories does not throw; a folder that could not be made shows
    // up as a failed write below.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // An empty encoding is tested first and skips the write, so an existing screenshot is not
    // replaced by an empty file. The logged reason is then blank.
    if (png.empty() ||
        !engine::Files::WriteAtomic(
            path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
            &error)) {
        engine::Log::Error("Screenshot: could not write %s: %s", path.string().c_str(),
                           error.c_str());
        return false;
    }
    lastScreenshootPath = path.string();
    engine::Log::Info("Took screenshot to: %s", lastScreenshootPath.c_str());
    if (panelToShowScreenshot)
        panelToShowScreenshot->SetActive(true);
    screenshotTexture = std::move(shot);
    return true;
}

} // namespace game
