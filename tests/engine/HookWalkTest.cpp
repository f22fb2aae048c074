// The per-frame walks visit only live components, in creation order, and react to changes
// made during a walk exactly as a walk over every object would.
#include "engine/Engine.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Logs its Update and runs an optional action there.
struct Ticker : Component {
    // Has to be set before the first Update, which uses it without a check.
    Log* log = nullptr;
    std::string label;
    Delegate<void()> onUpdate;
    void Update() override {
        log->push_back(label);
        // The action runs after the label is logged, so whatever it changes can only affect
        // entries that follow this one.
        if (onUpdate)
            onUpdate();
    }
};

struct NoHooks : Component {
    void Awake() override {}
};

struct LateOnly : Component {
    int late = 0;
    void LateUpdate() override { ++late; }
};

// The log can be set after AddComponent because a ticker overrides only Update, which does not run
// before the next frame.
Ticker* AddTicker(GameObject* o, Log& log, std::string label) {
    auto* t = o->AddComponent<Ticker>();
    t->log = &log;
    t->label = std::move(label);
    return t;
}

TEST(HookWalk, ListsHoldOnlyTheHooksAClassOverrides) {
    gmtest::Harness h;
    // Sizes are compared with these starting values, so components that the harness may bring
    // along do not disturb the counts.
    const size_t u0 = h->hookListSize(HookUpdate), l0 = h->hookListSize(HookLateUpdate);
    GameObject* o = h->CreateObject("o");
    o->AddComponent<NoHooks>();
    auto* late = o->AddComponent<LateOnly>();
    h.Frames(2);
    EXPECT_EQ(h->hookListSize(HookUpdate), u0);
    // Neither class overrides FixedUpdate, so its list must stay empty, without a starting value
    // to allow for.
    EXPECT_EQ(h->hookListSize(HookFixedUpdate), 0u);
    EXPECT_EQ(h->hookListSize(HookLateUpdate), l0 + 1);
    EXPECT_EQ(late->late, 2);
}

TEST(HookWalk, ChangesDuringAWalkFollowCreationOrder) {
    struct Case {
        const char* name;
        // Objects a, b, c with tickers (created in that order, all started); `inactive` is
        // deactivated before the frame; the action runs in b's Update; the frame's log.
        char inactive;
        // A plain function pointer, so the lambdas in the table capture nothing and get the
        // objects they change as arguments.
        void (*act)(GameObject* a, GameObject* c, Ticker* cTicker);
        Log expected;
    };
    // The place of the walk decides the outcome. While b runs, c still lies ahead, so switching it
    // on or off counts in this frame; a has been passed, so it waits for the next one.
    const Case cases[] = {
        {"LaterObjectActivatedIsVisited",
         'c',
         [](GameObject*, GameObject* c, Ticker*) { c->SetActive(true); },
         {"a", "b", "c"}},
        {"EarlierObjectActivatedWaits",
         'a',
         [](GameObject* a, GameObject*, Ticker*) { a->SetActive(true); },
         {"b", "c"}},
        {"LaterObjectDeactivatedIsSkipped",
         0,
         [](GameObject*, GameObject* c, Ticker*) { c->SetActive(false); },
         {"a", "b"}},
        {"LaterComponentDisabledIsSkipped",
         0,
         [](GameObject*, GameObject*, Ticker* t) { t->SetEnabled(false); },
         {"a", "b"}},
        {"LaterObjectDestroyedIsSkipped",
         0,
         [](GameObject*, GameObject* c, Ticker*) { c->engine().Destroy(c); },
         {"a", "b"}},
        {"OffAndOnAgainIsVisitedOnce",
         0,
         [](GameObject*, GameObject* c, Ticker*) {
             // Leaving and rejoining within one walk must neither lose c's turn nor give it a
             // second one.
             c->SetActive(false);
             c->SetActive(true);
         },
         {"a", "b", "c"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Log log;
        gmtest::Harness h;
        GameObject* a = h->CreateObject("a");
        GameObject* b = h->CreateObject("b");
        GameObject* c = h->CreateObject("c");
        AddTicker(a, log, "a");
        Ticker* bt = AddTicker(b, log, "b");
        Ticker* ct = AddTicker(c, log, "c");
        // This frame gets the starts out of the way, so the measured frame shows only the effect
        // of the change.
        h.Frame(); // all started
        if (k.inactive)
            (k.inactive == 'a' ? a : c)->SetActive(false);
        bool fired = false;
        bt->onUpdate = [&] {
            if (fired)
                return;
            fired = true;
            k.act(a, c, ct);
        };
        // Drops the entries of the starting frame; the expected logs cover one frame only.
        log.clear();
        h.Frame();
        EXPECT_EQ(log, k.expected);
    }
}

TEST(HookWalk, PooledObjectsAndLateComponentsJoinAndLeave) {
    Log log;
    gmtest::Harness h;
    std::vector<GameObject*> pool;
    for (int i = 0; i < 4; ++i) {
        GameObject* o = h->CreateObject("p" + std::to_string(i));
        AddTicker(o, log, "p" + std::to_string(i));
        o->SetActive(false); // pooled before its first frame: never started yet
        pool.push_back(o);
    }
    h.Frame();
    EXPECT_TRUE(log.empty());
    // Activated in reverse, p2 before p0, to show that the order of the walk comes from creation
    // and not from activation.
    pool[2]->SetActive(true);
    pool[0]->SetActive(true);
    h.Frame(); // Start, then Update, in creation order
    EXPECT_EQ(log, (Log{"p0", "p2"}));
    pool[0]->SetActive(false);
    AddTicker(pool[2], log, "p2b"); // added to a live object: starts next frame
    log.clear();
    h.Frame();
    EXPECT_EQ(log, (Log{"p2", "p2b"}));
    pool[0]->SetActive(true);
    pool[2]->SetActive(false);
    log.clear();
    h.Frame();
    EXPECT_EQ(log, (Log{"p0"}));
    h->Destroy(pool[0]);
    // Destruction is completed within this frame, so the log is cleared after it and the next
    // frame is the one that must stay silent.
    h.Frame();
    log.clear();
    h.Frame();
    EXPECT_TRUE(log.empty());
    // The objects left in the pool are all inactive, and an inactive object's components must not
    // stay in the list.
    EXPECT_EQ(h->hookListSize(HookUpdate), 0u);
}

// Loading a scene at once, inside an Update, frees objects that the running walk has yet to reach.
// The walk must skip them without touching their memory.
TEST(HookWalk, SceneReplacedFromInsideAWalkSkipsTheFreedComponents) {
    Log log;
    gmtest::Harness h;
    Ticker* at = nullptr;
    h->RegisterScene("first", [&](Engine& e) {
        GameObject* a = e.CreateObject("a");
        // Keeps a alive across the load. Its own Update is what triggers the load, so the
        // component and the action stored in it must outlast the call.
        a->DontDestroyOnLoad();
        at = AddTicker(a, log, "a");
        AddTicker(e.CreateObject("b"), log, "b");
    });
    h->RegisterScene("next", [&log](Engine& e) { AddTicker(e.CreateObject("n"), log, "n"); });
    h->LoadSceneNow("first");
    h.Frame();
    bool fired = false;
    at->onUpdate = [&] {
        // The surviving a updates again in the next frame; without the flag it would load the
        // scene a second time and n would be replaced before its first Update.
        if (!fired) {
            fired = true;
            h->LoadSceneNow("next"); // frees b while the walk is at a
        }
    };
    log.clear();
    h.Frame();
    // n was created during this walk but is not started yet, so it first shows up in the following
    // frame.
    EXPECT_EQ(log, (Log{"a"}));
    log.clear();
    h.Frame();
    EXPECT_EQ(log, (Log{"a", "n"}));
}

} // namespace
