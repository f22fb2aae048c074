/*
 * Checks the program-wide registry of pools by item type, the stack inside a single pool, and the
 * component that returns its game object to a pool. Pools::get creates the pool of a type on first
 * use, and later calls give the same one. Items leave through obtain or get and come back through
 * the pool's own free or through Pools::free and freeAll, which find the pool by the item's type.
 * Since the registry persists, counts hold only for a type that no other test has used.
 */
#include "game/actions/Pools.h"
#include "game/actions/Pooleable.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace GameScripts::Utilities;

namespace {

// Each test owns its item types: the registry is program-wide and never forgets a type.
template <int N> struct Item : IPooleable {
    // Shows how often an item was really taken back, since a return to the pool resets it.
    int resets = 0;
    engine::GameObject* Object() const override { return nullptr; }
    void Reset() override { ++resets; }
};
// A named type, because the error text for a duplicate registration contains the type's name.
struct Widget : Item<0> {};

std::string ErrorOf(void (*f)()) {
    try {
        f();
    } catch (const engine::GameError& e) {
        return e.what();
    }
    // Returned when nothing was thrown, so a missing error shows up as a text mismatch. Exceptions
    // of other types pass through.
    return "(no error)";
}

TEST(PoolsTest, ProgrammingErrorsRaiseTheirMessagesAndLeaveTheRegistryAlone) {
    // Makes sure the pool exists, so that the set below meets a type already registered.
    Pool<Widget>* original = Pools::get<Widget>();
    const size_t registered = Pools::pools.size();
    EXPECT_EQ(ErrorOf([] { Pools::set<Widget>(std::make_unique<Pool<Widget>>()); }),
              "Pool with type Widget already registered.");
    EXPECT_EQ(ErrorOf([] { Pools::free(nullptr); }), "Object cannot be null.");
    EXPECT_EQ(ErrorOf([] { Pools::freeAll<std::vector<Widget*>>(nullptr); }),
              "Cannot free null list of Objects.");
    EXPECT_EQ(ErrorOf([] { Pools::get<Widget>()->free(nullptr); }), "Object cannot be null.");
    EXPECT_EQ(ErrorOf([] {
                  Item<1> other;
                  // Goes through the interface because Pool<Widget>'s own free would not compile
                  // with another type; through IPool the mismatch can only be found at run time.
                  static_cast<IPool*>(Pools::get<Widget>())->free(&other);
              }),
              "Specified cast is not valid.");
    EXPECT_EQ(Pools::pools.size(), registered);
    EXPECT_EQ(Pools::get<Widget>(), original);
}

TEST(PoolsTest, FreeingATypeWithoutAPoolDoesNothing) {
    Item<2> loose;
    const size_t registered = Pools::pools.size();
    EXPECT_NO_THROW(Pools::free(&loose));
    // Without a pool the item is not even reset.
    EXPECT_EQ(loose.resets, 0);
    EXPECT_EQ(Pools::pools.size(), registered);
}

TEST(PoolsTest, PoolIsALastInFirstOutStackThatStartsWithTwelveAndGrowsOnDemand) {
    Pool<Item<3>>* pool = Pools::get<Item<3>>();
    ASSERT_EQ(pool->pool.size(), 12u);
    std::vector<Item<3>*> out;
    // Twelve items empty the initial stock and the thirteenth has to be made on demand.
    for (int i = 0; i < 13; ++i)
        out.push_back(pool->obtain());
    EXPECT_TRUE(pool->pool.empty());
    EXPECT_TRUE(out[12]->madeByPool());
    EXPECT_FALSE(out[12]->inPool());

    // freeAll goes in order, so the last of the list is the first handed out.
    Pools::freeAll(&out);
    EXPECT_EQ(pool->pool.size(), 13u);
    for (Item<3>* it : out)
        EXPECT_EQ(it->resets, 1);
    EXPECT_EQ(pool->obtain(), out[12]);
    // obtain and get take from the same stack, so this is the item freed just before out[12].
    EXPECT_EQ(pool->get(), out[11]);
}

TEST(PoolsTest, ReserveMakesItemsUpFrontSoThatHandingThemOutAndBackAllocatesNothing) {
    Pool<Item<9>>* pool = Pools::get<Item<9>>();
    // Reserve sets a total, not an addition: the pool starts with 12 and ends with 40, not 52.
    pool->Reserve(40);
    EXPECT_EQ(pool->pool.size(), 40u);
    pool->Reserve(10); // never shrinks
    EXPECT_EQ(pool->pool.size(), 40u);
    std::vector<Item<9>*> out;
    // Grown before counting starts, so that the test's own list adds no allocations.
    out.reserve(40);
    const uint64_t before = gmtest::ThreadAllocationCount();
    for (int i = 0; i < 40; ++i)
        out.push_back(pool->obtain());
    Pools::freeAll(&out);
    EXPECT_EQ(gmtest::ThreadAllocationCount() - before, 0u);
    EXPECT_EQ(pool->pool.size(), 40u);
}

TEST(PoolsTest, AnItemFreedTwiceIsHandedOutOnce) {
    Pool<Item<4>>* pool = Pools::get<Item<4>>();
    Item<4>* it = pool->obtain();
    const uint32_t generation = it->poolGeneration();
    // Returned once through the pool and once through the registry; both ways must notice that the
    // item is already in.
    pool->free(it);
    Pools::free(it);
    EXPECT_EQ(it->resets, 1);
    // The generation rises once per real return, so the ignored second free must leave it alone.
    EXPECT_EQ(it->poolGeneration(), generation + 1);
    EXPECT_EQ(pool->obtain(), it);
    // A second entry on the stack would give one item to two users.
    EXPECT_NE(pool->obtain(), it);
}

TEST(PoolsTest, PooleableDeactivatesItsObjectAndReturnsToItsSource) {
    gmtest::Harness h;
    struct Recorder : IPool {
        std::vector<IPooleable*> taken;
        void free(IPooleable* value) override {
            value->Reset(); // a source that resets what it takes must not loop
            taken.push_back(value);
        }
    } source;
    engine::GameObject* go = h->CreateObject("explosion");
    auto* p = go->AddComponent<Pooleable>();
    p->Source = &source;
    EXPECT_EQ(p->Object(), go);
    // Reset switches the object off and passes the component to its source, which calls Reset
    // again. That inner call must not free it a second time, hence a single entry in taken.
    p->Reset();
    EXPECT_FALSE(go->activeSelf());
    ASSERT_EQ(source.taken.size(), 1u);
    EXPECT_EQ(source.taken[0], p);

    // With a Pool<Pooleable> as source: one push, no endless Reset/free loop.
    Pool<Pooleable>* pool = Pools::get<Pooleable>();
    // Measured rather than assumed, because the pool may already hold items of its own.
    const size_t before = pool->pool.size();
    go->SetActive(true);
    p->Source = pool;
    // The same loop entered from the other side: the pool resets the item, whose Reset frees it to
    // that very pool.
    pool->free(p);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(pool->pool.size(), before + 1);
    // Also takes the component out of the pool again before the harness destroys its object.
    EXPECT_EQ(pool->obtain(), p);

    // No source: only the deactivation.
    p->Source = nullptr;
    go->SetActive(true);
    p->Reset();
    EXPECT_FALSE(go->activeSelf());
}

} // namespace
