#include "scenes/Scenes.h"

#include "scenes/TestingScene.h"

namespace scenes {

void RegisterAll(engine::Engine& e) {
    e.RegisterScene("TestingScene", &BuildTestingScene);
}

void InstallModules(engine::Engine& /*e*/) {}

} // namespace scenes

#include "scenes/Launch.h"

namespace scenes {
LaunchOptions& Launch() {
    static LaunchOptions options;
    return options;
}
} // namespace scenes
