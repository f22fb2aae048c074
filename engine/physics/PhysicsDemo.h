#pragma once
// A small physics showcase for the testing scene: boxes and balls drop onto a floor, pass a
// sensor that lights up while anything overlaps it, and are recycled when they fall off.
#include "engine/Engine.h"
#include "engine/physics/Collider.h"

namespace engine {

// Counts what overlaps its object's trigger; paints an IColorTarget on the object, if any.
class SensorLight : public Component {
public:
    Color idle = Color(1.0f, 0.85f, 0.1f, 0.5f);
    Color lit = Color(1.0f, 0.2f, 0.2f, 0.9f);
    int overlapping = 0;
    int entered = 0; // total enters, for tests and the hash
    bool isLit() const { return overlapping > 0; }

    // Delivered after the step.
    void OnTriggerEnter2D(Collider* other) override;
    void OnTriggerExit2D(Collider* other) override;
    void HashState(Hasher& h) const override;

private:
    void Paint();
};

// Builds the demo under a new root object at origin (the floor 3 units below it) and returns
// the root. Installs the physics module if the engine has none; showOverlay turns the
// collider overlay on (its key toggles it afterwards).
GameObject* BuildPhysicsDemo(Engine& engine, Vector2 origin = {}, bool showOverlay = true);

} // namespace engine
