#pragma once
// The real game scene for the attack tests, started with a chosen character and game type,
// with helpers to put zombies where a test needs them.
#include "engine/physics/Rigidbody2D.h"
#include "game/attacks/SuperAttacksController.h"
#include "game/player/PlayerBehaviour.h"
#include "game/run/GameController.h"
#include "game/save/SaveData.h"
#include "game/services/IAdsImplementation.h"
#include "game/zombies/EnemyAI.h"
#include "game/zombies/EnemySpawn.h"
#include "platform/sdl/SdlText.h"
#include "scenes/Launch.h"
#include "scenes/Scenes.h"
#include "tests/support/Harness.h"

#include <memory>
#include <vector>

namespace attacktest {

using game::CharacterType;

// Rewarded adverts resolved by the test.
class Ads : public game::IAdsImplementation {
public:
    bool watch = true;
    int rewardedShown = 0;
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowInterstitialOnExit(Callback cb) override { cb(); }
    void ShowInterstitialLevelEnd(Callback cb) override { cb(); }
    void LoadRewarded(std::string_view) override {}
    void ShowRewarded(std::string_view, Callback cb, Callback cancel) override {
        ++rewardedShown;
        if (watch)
            cb();
        else
            cancel();
    }
};

struct AttackRig {
    gmtest::Harness h;
    explicit AttackRig(CharacterType c, const char* mode = "endless", bool bot = false) {
        scenes::LaunchOptions o;
        o.autoplay = bot;
        o.mode = mode;
        o.character = static_cast<int>(c);
        scenes::Launch() = o;
        scenes::InstallModules(h.engine(), std::make_unique<platform::SdlText>());
        scenes::RegisterAll(h.engine());
        h->SetScreenSize({1280, 720});
        h->LoadSceneNow("GameScene");
        h.Frame();
    }
    ~AttackRig() {
        game::IAdsImplementation::SetInstance(nullptr);
        scenes::Launch() = {};
    }
    game::GameController* gc() const { return game::GameController::Get(); }
    game::SuperAttacksController* sac() const { return game::SuperAttacksController::Get(); }
    game::PlayerBehaviour* player() const {
        return dynamic_cast<game::PlayerBehaviour*>(gc()->Player);
    }
    float PlayerX() const { return player()->transform()->position().x; }

    // Every zombie of the spawner's pool (active or not).
    std::vector<game::EnemyAI*> Pool() const {
        std::vector<game::EnemyAI*> out;
        engine::Transform* t = game::EnemySpawn::Get()->transform();
        for (int i = 0; i < t->childCount(); ++i)
            if (auto* ai = t->GetChild(i)->gameObject()->GetComponent<game::EnemyAI>())
                out.push_back(ai);
        return out;
    }
    // Stops the spawner and takes every zombie off the street, so only placed ones act.
    void ClearStreet() {
        game::EnemySpawn::Get()->spawningDisabled = true;
        for (game::EnemyAI* z : Pool())
            z->gameObject()->SetActive(false);
        h.Frame();
    }
    // A zombie of kind on the street at x with health; frozen ones neither walk nor attack
    // (their component is off; the agents still meet their colliders).
    game::EnemyAI* Place(game::EnemyTypes kind, float x, float health = 1000, bool frozen = true) {
        for (game::EnemyAI* z : Pool())
            if (z->EnemyType == kind && !z->gameObject()->activeSelf()) {
                // Its first Start draws its health from these.
                z->StartingHealth = health;
                z->StartingHealthVariation = 0;
                z->savedLife = health;
                z->transform()->SetPosition({x, -2.370101f, 0});
                z->gameObject()->SetActive(true);
                z->Revive();
                z->SetHealth(health);
                if (frozen)
                    z->SetEnabled(false);
                return z;
            }
        return nullptr;
    }
};

} // namespace attacktest
