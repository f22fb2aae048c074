#pragma once
// An empty holder with no data; nothing reads it.
#include <memory>

namespace game {

class PlayerStats {
public:
    // The one instance, created on first use.
    static PlayerStats& Get();
    // A new empty instance.
    std::unique_ptr<PlayerStats> Clone() const { return std::make_unique<PlayerStats>(); }
};

} // namespace game
