#pragma once
// The shell casings of the scene. Filled with MaxCasings when it starts; it never refuses a
// casing: when all are out it grows (doubling) instead. A scene singleton.
#include "engine/Engine.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class Casing;

class CasingPool : public engine::Component {
public:
    static constexpr engine::Vector3 InvalidPosition{-1, -1, 0};
    static constexpr std::string_view TAG = "CasingPool";
    static inline CasingPool* instance = nullptr;
    static CasingPool* Get() { return instance; }

    // The casing template's name.
    std::string casing;
    // Initial size and soft cap.
    int MaxCasings = 24;
    int sizeOfPool = 0;
    std::vector<Casing*> casings;
    int casingsSpawned = 0;

    void Start() override;
    void OnDestroy() override;
    // A casing's object; grows the pool when all are out or the free list is empty.
    engine::GameObject* Obtain();
    // Deactivates, resets and gives back a casing's object.
    void Free(engine::GameObject* casingObject);
    void growPool(int n);
    // Casing objects made so far.
    int created() const { return created_; }

private:
    int created_ = 0;
};

} // namespace game
