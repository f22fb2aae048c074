/*
 * Checks ray and overlap queries against a small fixed row of unit boxes. Line() builds the row
 * through Put(); a test then runs queries that fill an array it owns and return a count, and the
 * results are mostly compared as object names, which carry the x position to keep the expectations
 * readable. The cases cover order, layer masks, the trigger flag, buffer capacity and the static
 * entry points. No frame is run between a change to the scene and the query that has to see it.
 */
#include "PhysicsFixture.h"

#include "tests/support/AllocCounter.h"

namespace physics_test {
namespace {

class QueryTest : public PhysicsTest {
public:
    // Colliders along the x axis, with triggers and solids mixed, on different layers.
    void Line() {
        // The boxes are one unit wide, so a ray along the axis meets a box half a unit before its
        // centre: the one at 2 spans 1.5 to 2.5 and is hit at 1.5 from the origin.
        Put("Trigger@2", {2, 0}, true, "Default");
        Put("Zombie@3.5", {3.5f, 0}, false, "Enemies");
        Put("Wall@5", {5, 0}, false, "Default");
        Put("Zombie@8", {8, 0}, false, "Enemies"); // beyond a 7-unit ray from 0
        Put("Off@3", {3, 5}, false, "Enemies");    // not on the line
    }
    GameObject* Put(const std::string& name, Vector2 at, bool trigger, const char* layer) {
        GameObject* o = Make(name, at);
        o->SetLayer(physics.NameToLayer(layer));
        o->AddComponent<BoxCollider2D>(Vector2{1, 1}, Vector2{}, trigger);
        return o;
    }
    // The caller cuts the span to the count the query returned, because gameObject() is called on
    // each entry and the rest of the array holds no hits.
    static std::vector<std::string> Names(std::span<const RaycastHit> hits) {
        std::vector<std::string> out;
        for (const RaycastHit& h : hits)
            out.push_back(h.gameObject()->name());
        return out;
    }
};

TEST_F(QueryTest, RaycastAllReportsEveryHitNearestFirstUnderMaskAndTriggerFlag) {
    Line();
    struct Row {
        const char* what;
        Vector2 origin, dir;
        uint32_t mask;
        QueryTriggers triggers;
        size_t capacity;
        std::vector<std::string> expect;
    };
    const uint32_t all = kAllLayers;
    const uint32_t enemies = physics.GetMask({"Enemies"});
    // The rays are 7 units long. From x = 10 going left the ray ends at x = 3, so it reaches the
    // zombie's face at 4 but not the trigger's at 2.5. A direction of length 5 must not stretch
    // the ray: at 35 units it would also hit Zombie@8.
    const Row rows[] = {
        {"all",
         {0, 0},
         {1, 0},
         all,
         QueryTriggers::Include,
         8,
         {"Trigger@2", "Zombie@3.5", "Wall@5"}},
        {"no triggers", {0, 0}, {1, 0}, all, QueryTriggers::Exclude, 8, {"Zombie@3.5", "Wall@5"}},
        {"enemies only", {0, 0}, {1, 0}, enemies, QueryTriggers::Include, 8, {"Zombie@3.5"}},
        {"small buffer keeps the nearest",
         {0, 0},
         {1, 0},
         all,
         QueryTriggers::Include,
         2,
         {"Trigger@2", "Zombie@3.5"}},
        {"from the other side",
         {10, 0},
         {-1, 0},
         all,
         QueryTriggers::Include,
         8,
         {"Zombie@8", "Wall@5", "Zombie@3.5"}},
        {"unnormalised direction",
         {0, 0},
         {5, 0},
         enemies,
         QueryTriggers::Include,
         8,
         {"Zombie@3.5"}},
    };
    for (const Row& r : rows) {
        RaycastHit buf[8];
        // The span takes the row's capacity, not the array's size, so the query sees a buffer that
        // is full after that many hits. A row's capacity must not exceed the 8 entries of buf.
        int n =
            physics.RaycastAll(r.origin, r.dir, 7, std::span(buf, r.capacity), r.mask, r.triggers);
        EXPECT_EQ(Names(std::span(buf, static_cast<size_t>(n))), r.expect) << r.what;
    }

    RaycastHit buf[4];
    // With mask and trigger flag left at their defaults, all three colliders in reach are
    // reported, the trigger included.
    int n = physics.RaycastAll({0, 0}, {1, 0}, 7, buf);
    ASSERT_EQ(n, 3);
    EXPECT_NEAR(buf[0].distance, 1.5f, 1e-3f);
    EXPECT_NEAR(buf[0].point.x, 1.5f, 1e-3f);
    EXPECT_NEAR(buf[0].normal.x, -1, 1e-4f);
    EXPECT_NEAR(buf[1].distance, 3.0f, 1e-3f);
    // The fraction is the distance over the ray's length: 3 of 7 units.
    EXPECT_NEAR(buf[1].fraction, 3.0f / 7, 1e-3f);

    EXPECT_EQ(physics.Raycast({0, 0}, {1, 0}, 7).gameObject()->name(), "Trigger@2");
    EXPECT_EQ(physics.Raycast({0, 0}, {1, 0}, 7, all, QueryTriggers::Exclude).gameObject()->name(),
              "Zombie@3.5");
    EXPECT_FALSE(physics.Raycast({0, 0}, {0, -1}, 7));
}

TEST_F(QueryTest, RayStartingInsideAColliderHitsItAtDistanceZero) {
    // A zombie pressed against the player: the shot starts inside it.
    Put("Close", {0.2f, 0}, false, "Enemies");
    Put("Far", {3, 0}, false, "Enemies");
    RaycastHit buf[4];
    int n = physics.RaycastAll({0, 0}, {1, 0}, 5, buf);
    ASSERT_EQ(Names(std::span(buf, static_cast<size_t>(n))),
              (std::vector<std::string>{"Close", "Far"}));
    // Close spans -0.3 to 0.7, so the ray crosses no face on its way in. The hit gets distance 0
    // and a normal pointing back against the ray.
    EXPECT_EQ(buf[0].distance, 0);
    EXPECT_EQ(buf[0].normal, Vector2(-1, 0));
}

TEST_F(QueryTest, QueriesSkipCollidersOutOfTheWorldAndDoNotAllocate) {
    Line();
    // Two ways to leave the world: the whole object goes inactive, or just its collider is
    // disabled.
    Find("Zombie@3.5")->SetActive(false);
    Find("Wall@5")->GetComponent<BoxCollider2D>()->SetEnabled(false);
    RaycastHit buf[8];
    Collider* cols[8];
    // The count brackets the two queries alone. Names() allocates, so it may run only after the
    // difference is checked.
    uint64_t before = gmtest::ThreadAllocationCount();
    int n = physics.RaycastAll({0, 0}, {1, 0}, 7, buf);
    // This circle spans x = 1.5 to 5.5 and would touch all three boxes if they were still in the
    // world.
    int m = physics.OverlapCircleAll({3.5f, 0}, 2, cols);
    EXPECT_EQ(gmtest::ThreadAllocationCount() - before, 0u);
    EXPECT_EQ(Names(std::span(buf, static_cast<size_t>(n))),
              (std::vector<std::string>{"Trigger@2"}));
    ASSERT_EQ(m, 1);
    EXPECT_EQ(cols[0]->gameObject()->name(), "Trigger@2");
}

TEST_F(QueryTest, OverlapCircleBoxAndPoint) {
    Line();
    auto names = [](std::span<Collider*> cols, int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i)
            out.push_back(cols[static_cast<size_t>(i)]->gameObject()->name());
        return out;
    };
    Collider* cols[8];
    // Ordered by creation (collider id), not by distance.
    int n = physics.OverlapCircleAll({3.5f, 0}, 1.6f, cols);
    // The circle spans 1.9 to 5.1 and so cuts the trigger, which ends at 2.5, and the wall, which
    // starts at 4.5. Sorted by distance, the zombie at its centre would come first.
    EXPECT_EQ(names(cols, n), (std::vector<std::string>{"Trigger@2", "Zombie@3.5", "Wall@5"}));
    n = physics.OverlapCircleAll({3.5f, 0}, 1.6f, cols, kAllLayers, QueryTriggers::Exclude);
    EXPECT_EQ(names(cols, n), (std::vector<std::string>{"Zombie@3.5", "Wall@5"}));
    n = physics.OverlapCircleAll({3.5f, 0}, 1.6f, cols, physics.GetMask({"Enemies"}));
    EXPECT_EQ(names(cols, n), (std::vector<std::string>{"Zombie@3.5"}));
    // Corner-to-corner: the circle's box overlaps the square's, the circle does not.
    EXPECT_EQ(physics.OverlapCircle({3.0f, 5.9f}, 0.3f), nullptr);
    // A thin box turned by 90° reaches up to the off-line collider.
    n = physics.OverlapBoxAll({2.75f, 2.5f}, {6, 0.2f}, 90, cols);
    // Upright, the box covers x 2.65 to 2.85 and y -0.5 to 5.5. It passes through the gap between
    // the trigger's edge at 2.5 and the zombie's at 3. Lying flat it stays near y = 2.5, where
    // there is nothing.
    EXPECT_EQ(names(cols, n), (std::vector<std::string>{"Off@3"}));
    n = physics.OverlapBoxAll({2.75f, 2.5f}, {6, 0.2f}, 0, cols);
    EXPECT_EQ(n, 0);
    n = physics.OverlapPointAll({3.9f, 0.4f}, cols);
    EXPECT_EQ(names(cols, n), (std::vector<std::string>{"Zombie@3.5"}));
    EXPECT_TRUE(Find("Zombie@3.5")->GetComponent<BoxCollider2D>()->OverlapPoint({3.9f, 0.4f}));
}

TEST_F(QueryTest, StaticQueriesUseTheCurrentEngine) {
    Line();
    // Default is layer 0 and Enemies layer 3, so the mask is 1 + 8 = 9.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Enemies"}), 9u); // the weapons' EnemyLayerMask
    EXPECT_EQ(LayerMask::NameToLayer("Enemies"), 3);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    // An unknown name gives -1 when looked up alone, but throws when a mask is built from it.
    EXPECT_THROW(LayerMask::GetMask({"Nope"}), GameError);
    RaycastHit buf[4];
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 7, buf, 9, QueryTriggers::Exclude), 2);
}

} // namespace
} // namespace physics_test
