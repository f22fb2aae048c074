/*
 * Checks how physics settings are read, and that a built demo scene behaves. The shipped file has
 * to supply the layer names and collision pairs listed here, while broken documents passed to
 * Parse() must fail with a DataError that tells where the mistake is. The last test runs a whole
 * scene frame by frame and watches its sensor.
 */
#include "PhysicsFixture.h"

#include "engine/physics/PhysicsDemo.h"
#include "engine/physics/PhysicsSettings.h"

namespace physics_test {
namespace {

TEST(PhysicsSettings, ShippedFileNamesTheGameLayers) {
    PhysicsSettings s =
        PhysicsSettings::Load(std::filesystem::path(GM_SOURCE_ASSETS) / "data/physics.json");
    EXPECT_EQ(s.GetMask({"Default", "Enemies"}), 9u); // the hit-scan weapons' mask
    // NameToLayer gives a negative number for a name it does not know, so zero or more means the
    // layer exists.
    for (const char* name : {"DeadBody", "Player", "Floor", "Pickups", "Projectiles", "Casings"})
        EXPECT_GE(s.NameToLayer(name), 0) << name;
    EXPECT_FALSE(s.Collides(s.NameToLayer("DeadBody"), s.NameToLayer("Player")));
    EXPECT_TRUE(s.Collides(s.NameToLayer("DeadBody"), s.NameToLayer("Floor")));
    EXPECT_EQ(s.gravity, Vector2(0, -9.81f));
}

TEST(PhysicsSettings, BadFilesAreRefusedNamingFileAndKey) {
    struct Row {
        const char* json;
        const char* mentions;
    };
    // Each document breaks one rule: a misspelt key, a layer number of 32 where a 32-bit mask ends
    // at 31, a number used twice, no Default layer, a number given as text, an unknown or
    // incomplete pair, zero iterations, another version.
    const Row rows[] = {
        {R"({"version": 1, "layers": {"Default": 0}, "gravty": [0, 1]})", "gravty"},
        {R"({"version": 1, "layers": {"Default": 0, "Enemies": 32}})", "Enemies"},
        {R"({"version": 1, "layers": {"Default": 0, "A": 3, "B": 3}})", "already named"},
        {R"({"version": 1, "layers": {"Enemies": 0}})", "Default"},
        {R"({"version": 1, "layers": {"Default": 0, "A": "3"}})", "A"},
        {R"({"version": 1, "layers": {"Default": 0}, "ignoreCollisions": [["Default", "Nope"]]})",
         "unknown layer \"Nope\""},
        {R"({"version": 1, "layers": {"Default": 0}, "ignoreCollisions": [["Default"]]})",
         "ignoreCollisions"},
        {R"({"version": 1, "layers": {"Default": 0}, "velocityIterations": 0})",
         "velocityIterations"},
        {R"({"version": 2, "layers": {"Default": 0}})", "version"},
    };
    for (const Row& r : rows) {
        try {
            PhysicsSettings::Parse(r.json, "physics.json");
            // Reached when Parse() returns normally. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "accepted: " << r.json;
        } catch (const DataError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("physics.json"), std::string::npos) << what;
            EXPECT_NE(what.find(r.mentions), std::string::npos) << what;
        }
    }
    PhysicsSettings ok = PhysicsSettings::Parse(
        R"({"version": 1, "gravity": [0, -5], "layers": {"Default": 0, "A": 4},
            "ignoreCollisions": [["A", "A"]]})",
        "physics.json");
    // Ignoring the pair A and A stops layer 4 colliding with itself and leaves its collisions with
    // Default alone.
    EXPECT_FALSE(ok.Collides(4, 4));
    EXPECT_TRUE(ok.Collides(0, 4));
    EXPECT_EQ(ok.gravity, Vector2(0, -5));
}

TEST(PhysicsDemo, BodiesFallThroughTheSensorAndItLightsUp) {
    gmtest::Harness h;
    BuildPhysicsDemo(h.engine(), {0, 0}, false);
    auto* light = h->FindObjectOfType<SensorLight>();
    ASSERT_NE(light, nullptr);
    int litFrames = 0;
    for (int i = 0; i < 600; ++i) {
        h.Frame();
        // isLit() counts as 0 or 1, so the sum is the number of frames with the light on. It has
        // to lie strictly between 0 and 600 to show both states.
        litFrames += light->isLit();
    }
    EXPECT_GT(light->entered, 3);
    EXPECT_GT(litFrames, 0);
    EXPECT_LT(litFrames, 600); // and goes dark again
}

} // namespace
} // namespace physics_test
