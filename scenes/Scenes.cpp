#include "scenes/Scenes.h"

#include "scenes/BackdropPreview.h"
#include "scenes/GameScene.h"
#include "scenes/HudPreview.h"
#include "scenes/PracticeRange.h"
#include "scenes/TestingScene.h"
#include "scenes/ZombieYard.h"

#include "engine/audio/AudioModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UIModule.h"
#include "game/sound/ClipLibrary.h"

#include <memory>

namespace scenes {

void RegisterAll(engine::Engine& e) {
    e.RegisterScene("GameScene", &BuildGameScene);
    e.RegisterScene("HudPreview", &BuildHudPreview);
    e.RegisterScene("TestingScene", &BuildTestingScene);
    e.RegisterScene("ZombieYard", &BuildZombieYard);
    e.RegisterScene("PracticeRange", &BuildPracticeRange);
    e.RegisterScene("BackdropPreview", &BuildBackdropPreview);
}

void InstallModules(engine::Engine& e, std::unique_ptr<engine::ui::FontBackend> fonts) {
    if (!engine::PhysicsModule::Of(e))
        engine::PhysicsModule::Install(e);
    if (!e.GetModule<engine::RenderModule>())
        e.AddModule(std::make_unique<engine::RenderModule>(e));
    if (!e.GetModule<engine::AudioModule>())
        e.AddModule(std::make_unique<engine::AudioModule>(e));
    if (fonts && !engine::ui::UIModule::Find(e)) {
        auto* ui = e.AddModule(std::make_unique<engine::ui::UIModule>(e, std::move(fonts)));
        ui->LoadDefaultFonts();
        ui->LoadControls();
    }
    // Starts rendering the game's sounds and music on worker threads; scenes take
    // the clips as they become ready.
    game::ClipLibrary::For(e);
}

} // namespace scenes

#include "scenes/Launch.h"

namespace scenes {
LaunchOptions& Launch() {
    static LaunchOptions options;
    return options;
}
} // namespace scenes
