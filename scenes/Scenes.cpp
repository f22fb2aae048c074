/*
 * Pairs scene names with the functions that build them, and sets up the modules those builders run
 * on. RegisterAll hands the engine function addresses, so a scene can be picked by its string.
 * InstallModules tests for each module before adding it, which lets a test or a platform put its
 * own in first. Launch holds one set of options for the whole process, and a builder such as
 * BuildShop reads it because its sole argument is the engine.
 */
#include "scenes/Scenes.h"

#include "scenes/BackdropPreview.h"
#include "scenes/GameScene.h"
#include "scenes/GamesServicePreview.h"
#include "scenes/Gifts.h"
#include "scenes/HudPreview.h"
#include "scenes/LaunchScenes.h"
#include "scenes/MenuScenes.h"
#include "scenes/PracticeRange.h"
#include "scenes/ShopScene.h"
#include "scenes/TestingScene.h"
#include "scenes/ZombieYard.h"

#include "engine/audio/AudioModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UIModule.h"
#include "game/services/AndroidSide.h"
#include "game/services/DesktopAdvertisingPackage.h"
#include "game/services/DesktopAndroidSide.h"
#include "game/sound/ClipLibrary.h"

#include <memory>

namespace scenes {

// The string is what a scene is asked for by, so renaming a builder changes nothing for callers
// while changing a string does.
void RegisterAll(engine::Engine& e) {
    e.RegisterScene("GameScene", &BuildGameScene);
    e.RegisterScene("HudPreview", &BuildHudPreview);
    e.RegisterScene("TestingScene", &BuildTestingScene);
    e.RegisterScene("ZombieYard", &BuildZombieYard);
    e.RegisterScene("PracticeRange", &BuildPracticeRange);
    e.RegisterScene("BackdropPreview", &BuildBackdropPreview);
    e.RegisterScene("GamesServicePreview", &BuildGamesServicePreview);
    e.RegisterScene("Splash", &BuildSplash);
    e.RegisterScene("Consent", &BuildConsent);
    e.RegisterScene("FirstLoadingServices", &BuildFirstLoadingServices);
    e.RegisterScene("Intro", &BuildIntro);
    e.RegisterScene("Loading", &BuildLoading);
    e.RegisterScene("Settings", &BuildSettings);
    e.RegisterScene("ModeSelection", &BuildModeSelection);
    e.RegisterScene("MainMenu", &BuildMainMenu);
    e.RegisterScene("Roulette", &BuildRoulette);
    e.RegisterScene("DailyGift", &BuildDailyGift);
    e.RegisterScene("Shop", &BuildShop);
}

// Takes ownership of the font backend. A null backend means the program runs without a UI module,
// and the other modules are still installed.
void InstallModules(engine::Engine& e, std::unique_ptr<engine::ui::FontBackend> fonts) {
    if (!engine::PhysicsModule::Of(e))
        engine::PhysicsModule::Install(e);
    if (!e.GetModule<engine::RenderModule>())
        e.AddModule(std::make_unique<engine::RenderModule>(e));
    if (!e.GetModule<engine::AudioModule>())
        e.AddModule(std::make_unique<engine::AudioModule>(e));
    // The backend is moved from only inside this branch. If a UI module is already there, the one
    // passed in is destroyed when the function returns.
    if (fonts && !engine::ui::UIModule::Find(e)) {
        auto* ui = e.AddModule(std::make_unique<engine::ui::UIModule>(e, std::move(fonts)));
        // Fonts and controls are loaded just for the module made here; one installed earlier stays
        // as its installer left it.
        ui->LoadDefaultFonts();
        ui->LoadControls();
    }
    // The Android side: the phone's when the program has one, else the local desktop one,
    // unless a test installed its own.
    if (!game::AndroidBridge::Of(e) || !game::AndroidBridge::Of(e)->side()) {
        // Also reached when a bridge exists but has no side yet. An empty factory means the
        // platform brings no side of its own.
        if (auto make = game::AndroidBridge::PlatformFactory())
            game::AndroidBridge::Install(e, make(e));
        else
            game::AndroidBridge::Install(e, std::make_unique<game::DesktopAndroidSide>(e));
    }
    // The engine's advertising package: the desktop's, unless a test installed its own.
    if (auto* host = e.GetModule<game::AdvertisingPackageHost>(); !host || !host->package())
        game::AdvertisingPackageHost::Install(e,
                                              std::make_unique<game::DesktopAdvertisingPackage>(e));
    // Starts rendering the game's sounds and music on worker threads; scenes take
    // the clips as they become ready.
    game::ClipLibrary::For(e);
}

} // namespace scenes

#include "scenes/Launch.h"

namespace scenes {
// The options are constructed at the first call and shared by reference, so values must be written
// before the scene that reads them is built.
LaunchOptions& Launch() {
    static LaunchOptions options;
    return options;
}
} // namespace scenes
