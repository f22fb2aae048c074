#pragma once
#include "engine/Math.h"

namespace GameScripts::Utilities::ExtensionMethods {

struct Vector3Extensions {
    // Returns other; vec is not read.
    static engine::Vector3 Set(engine::Vector3 vec, engine::Vector3 other) {
        (void)vec;
        return other;
    }
};

} // namespace GameScripts::Utilities::ExtensionMethods
