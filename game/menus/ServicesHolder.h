#pragma once
// The holder of the persistent services (progress store, session, and the services of later rooms).
// It has no behaviour of its own beyond surviving scene changes: the first one claims Instance and
// persists, a later copy destroys its own object when it wakes.
#include "engine/Object.h"

namespace game {

class ServicesHolder : public engine::Component {
public:
    static ServicesHolder* Instance();

    void Awake() override;
    void OnDestroy() override;
};

} // namespace game
