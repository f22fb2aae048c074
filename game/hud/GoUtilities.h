#pragma once
// The general object utility: small operations that a designer binds to buttons and
// animations (show or hide objects, flip a set of them, resize one, load a scene).
#include "engine/Math.h"
#include "engine/Object.h"

#include <string_view>
#include <vector>

namespace game {

class GoUtilities : public engine::Component {
public:
    static inline int showIntro = 1;

    std::vector<engine::GameObject*> GoArray;
    engine::GameObject* intro = nullptr;
    // The state the flip operations set (flipped first).
    bool activated = false;
    // The object ChangeSize and ResetSize act on.
    engine::GameObject* GoToResize = nullptr;
    int AmounToResize = 0;
    engine::Vector3 tempVector{};
    // GoToResize's local scale when the component started.
    engine::Vector3 sizeSaved{1, 1, 1};

    void DesactivateGo(engine::GameObject* go);
    void ActivateGo(engine::GameObject* go);
    // Flips activated and gives go that state.
    void InverseDesactivation(engine::GameObject* go);
    void DesactivateAllGOFromArray();
    void ActivateAllGOFromArray();
    // Flips activated and gives every entry that state.
    void InverseAllGOFromArray();
    // Local scale (amount, amount, 0).
    void ChangeSize(float amount);
    void ResetSize();
    // Loads the named scene (at the end of the frame).
    void ChangeLevel(std::string_view level);
    void DesactivateGOWichContainsThisScript();

    void Awake() override;
};

} // namespace game
