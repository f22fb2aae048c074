#include "scenes/GameSceneSpecials.h"

#include "game/characters/CharacterController.h"
#include "game/characters/CharactersData.h"
#include "game/characters/SkinManager.h"
#include "game/run/GameController.h"
#include "game/save/SaveData.h"
#include "scenes/Launch.h"

namespace scenes {

namespace {

// The command line's pick stands in for the menu's, once: later runs keep what the player
// selects in between. Applied when the scene wakes, after the record has loaded.
class LaunchCharacter : public engine::Component {
public:
    void Awake() override {
        LaunchOptions& launch = Launch();
        game::SaveData* store = game::SaveData::Instance();
        if (launch.character >= 0 && store && store->HasData()) {
            store->Data().skin = launch.character;
            launch.character = -1;
        }
    }
};

} // namespace

void BuildCharacters(engine::Engine& e, game::GameController& gc) {
    if (!game::CharacterController::Instance())
        game::CharacterController::Create(
            e, game::CharactersSettings::Load(e.AssetPath("data/characters.json")));
    gc.skinManager = game::SkinManager::Create(e);
    if (Launch().character >= 0)
        gc.gameObject()->AddComponent<LaunchCharacter>();
}

} // namespace scenes
