#include "scenes/Scenes.h"

#include "scenes/TestingScene.h"

#include "engine/audio/AudioModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"

#include <memory>

namespace scenes {

void RegisterAll(engine::Engine& e) {
    e.RegisterScene("TestingScene", &BuildTestingScene);
}

void InstallModules(engine::Engine& e) {
    if (!engine::PhysicsModule::Of(e))
        engine::PhysicsModule::Install(e);
    if (!e.GetModule<engine::RenderModule>())
        e.AddModule(std::make_unique<engine::RenderModule>(e));
    if (!e.GetModule<engine::AudioModule>())
        e.AddModule(std::make_unique<engine::AudioModule>(e));
}

} // namespace scenes

#include "scenes/Launch.h"

namespace scenes {
LaunchOptions& Launch() {
    static LaunchOptions options;
    return options;
}
} // namespace scenes
