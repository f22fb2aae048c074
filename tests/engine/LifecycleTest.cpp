/*
 * Checks when the engine calls component hooks as objects are created, switched off and on,
 * destroyed and run under scaled time. Test components append text to a log owned by the test,
 * which then compares it with the expected order. A table of short scripts covers activation and
 * destruction, while single tests cover the order within a frame, fixed steps, lookups and
 * transforms. Markers pushed between engine calls show whether a hook ran at once or waited for
 * the frame.
 */
#include "engine/Engine.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Records every hook it hears, prefixed with its label.
class Recorder : public Component {
public:
    // Stays null until a test wires it. Hooks heard before that are dropped without a crash, so a
    // missing entry can also mean late wiring.
    std::vector<std::string>* log = nullptr;
    std::string label = "r";
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override { Add("Update"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }

private:
    void Add(const char* what) {
        if (log)
            log->push_back(label + ":" + what);
    }
};

// Outside a batch, AddComponent runs Awake and OnEnable before it returns, when the log would
// still be null and both entries would be lost.
Recorder* AddRecorder(GameObject* o, std::vector<std::string>& log, std::string label = "r") {
    // Built in a batch so the recorder is wired before its Awake runs.
    o->engine().BeginBuild();
    auto* r = o->AddComponent<Recorder>();
    r->log = &log;
    r->label = std::move(label);
    o->engine().EndBuild();
    return r;
}

// Lifecycle hooks and test markers ("--..."), without the per-frame calls.
std::vector<std::string> LifecycleOnly(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    for (auto& l : log) {
        auto colon = l.find(':');
        // "c:Start" gives "Start". An entry without a colon gives an empty hook and is kept only
        // if it is a marker.
        std::string hook = colon == std::string::npos ? "" : l.substr(colon + 1);
        if (l.rfind("--", 0) == 0 || hook == "Awake" || hook == "OnEnable" || hook == "Start" ||
            hook == "OnDisable" || hook == "OnDestroy")
            out.push_back(l);
    }
    return out;
}

struct Case {
    const char* name;
    // Drives the harness and may push markers of its own into the same log, where they are
    // compared along with the hooks.
    void (*script)(gmtest::Harness& h, std::vector<std::string>& log);
    std::vector<std::string> expected; // lifecycle hooks only (no per-frame ones)
};

const Case kCases[] = {
    {"ActiveObjectGetsAwakeEnableStartOnce",
     [](gmtest::Harness& h, std::vector<std::string>& log) {
         AddRecorder(h->CreateObject("a"), log);
         h.Frames(3);
     },
     {"r:Awake", "r:OnEnable", "r:Start"}},
    {"CreatedInactiveGetsAwakeOnlyAtFirstActivation",
     [](gmtest::Harness& h, std::vector<std::string>& log) {
         GameObject* o = h->CreateObject("a");
         // The object is switched off before the recorder is added, so even Awake has to wait. The
         // marker pushed after two frames proves that nothing was called in the meantime.
         o->SetActive(false);
         AddRecorder(o, log);
         h.Frames(2);
         log.push_back("--activate");
         o->SetActive(true);
         h.Frame();
     },
     {"--activate", "r:Awake", "r:OnEnable", "r:Start"}},
    {"DisableAndReenableRepeatEnableButNotAwakeOrStart",
     [](gmtest::Harness& h, std::vector<std::string>& log) {
         GameObject* o = h->CreateObject("a");
         AddRecorder(o, log);
         h.Frame();
         // Both switches happen between two frames, yet each is expected to call its hook; they do
         // not cancel out.
         o->SetActive(false);
         o->SetActive(true);
         h.Frame();
     },
     {"r:Awake", "r:OnEnable", "r:Start", "r:OnDisable", "r:OnEnable"}},
    {"DestroyIsDeferredToEndOfFrame",
     [](gmtest::Harness& h, std::vector<std::string>& log) {
         GameObject* o = h->CreateObject("a");
         AddRecorder(o, log);
         h.Frame();
         h->Destroy(o);
         // Lookups stop finding the object as soon as Destroy is called, while its OnDisable and
         // OnDestroy wait for the frame: the marker comes before both.
         log.push_back(h->Find("a") ? "--still-findable" : "--gone");
         h.Frame();
         log.push_back(h->Find("a") ? "--still-there" : "--gone-after-frame");
     },
     {"r:Awake", "r:OnEnable", "r:Start", "--gone", "r:OnDisable", "r:OnDestroy",
      "--gone-after-frame"}},
    {"ChildIsDestroyedWithParentAndInactiveParentHidesChild",
     [](gmtest::Harness& h, std::vector<std::string>& log) {
         GameObject* p = h->CreateObject("p");
         GameObject* c = h->CreateObject("c", p->transform());
         AddRecorder(c, log, "c");
         h.Frame();
         // The child's own state is not changed here. It hears OnDisable during this call, since
         // its entry precedes the marker pushed on the next line.
         p->SetActive(false);
         log.push_back(c->activeInHierarchy() ? "--child-active" : "--child-hidden");
         p->SetActive(true);
         h->Destroy(p);
         h.Frame();
     },
     {"c:Awake", "c:OnEnable", "c:Start", "c:OnDisable", "--child-hidden", "c:OnEnable",
      "c:OnDisable", "c:OnDestroy"}},
};

class Lifecycle : public ::testing::TestWithParam<Case> {};

TEST_P(Lifecycle, HooksRunInOrder) {
    std::vector<std::string> log; // outlives the harness, whose teardown still logs
    gmtest::Harness h;
    // The comparison is made while the harness is alive, so hooks logged during teardown do not
    // count.
    GetParam().script(h, log);
    EXPECT_EQ(LifecycleOnly(log), GetParam().expected);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Engine, Lifecycle, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Creates a child object with a recorder during its own Update, once.
class Creator : public Component {
public:
    std::vector<std::string>* log = nullptr;
    bool done = false;
    void Update() override {
        log->push_back("creator:Update");
        // One object is enough: without the flag each further frame would add another "made".
        if (done)
            return;
        done = true;
        // The new recorder has no log yet, so its Awake and OnEnable pass unheard. The test wires
        // it between the two frames, in time for Start.
        GameObject* o = engine().CreateObject("made");
        auto* r = o->AddComponent<Recorder>();
        (void)r;
    }
};

TEST(Engine, ObjectCreatedInsideUpdateStartsNextFrameBeforeItsFirstUpdate) {
    std::vector<std::string> log; // outlives the harness, whose teardown still logs
    gmtest::Harness h;
    GameObject* o = h->CreateObject("creator");
    auto* c = o->AddComponent<Creator>();
    c->log = &log;
    h.Frame();
    GameObject* made = h->Find("made");
    ASSERT_NE(made, nullptr);
    auto* r = made->GetComponent<Recorder>();
    r->log = &log;
    log.clear();
    h.Frame();
    // Awake/OnEnable already ran at AddComponent (outside a build batch); Start comes first.
    ASSERT_GE(log.size(), 3u);
    // Start comes even before "creator:Update", so pending starts are run ahead of the whole
    // Update walk and not just ahead of the object's own Update.
    EXPECT_EQ(log[0], "r:Start");
    EXPECT_NE(std::find(log.begin(), log.end(), "r:Update"), log.end());
}

TEST(Engine, DestroyInsideUpdateFinishesTheFrameThenRunsOnDestroy) {
    std::vector<std::string> log; // outlives the harness, whose teardown still logs
    gmtest::Harness h;
    struct SelfDestruct : Component {
        // Has no initial value; the test must set it before the first frame, because the hooks use
        // it unchecked.
        std::vector<std::string>* log;
        void Update() override {
            // The object stays usable until the end of the frame, which is why the component can
            // still write to its log after asking for its own destruction.
            engine().Destroy(gameObject());
            log->push_back("sd:Update");
        }
        void LateUpdate() override { log->push_back("sd:LateUpdate"); }
        void OnDestroy() override { log->push_back("sd:OnDestroy"); }
    };
    auto* s = h->CreateObject("sd")->AddComponent<SelfDestruct>();
    s->log = &log;
    h.Frame();
    // A second frame shows that nothing more is called once the object is gone.
    h.Frame();
    // A destroyed object gets no LateUpdate in its last frame and nothing afterwards.
    EXPECT_EQ(log, (std::vector<std::string>{"sd:Update", "sd:OnDestroy"}));
}

TEST(Engine, FrameOrderIsFixedUpdateUpdateLateUpdate) {
    std::vector<std::string> log; // outlives the harness, whose teardown still logs
    gmtest::Harness h;
    AddRecorder(h->CreateObject("a"), log);
    h.Frame(); // Start
    log.clear();
    // 0.02 seconds is one fixed step at 50 Hz, so FixedUpdate is expected exactly once.
    h.Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"r:FixedUpdate", "r:Update", "r:LateUpdate"}));
}

TEST(Engine, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
    std::vector<std::string> log; // outlives the harness, whose teardown still logs
    gmtest::Harness h;
    AddRecorder(h->CreateObject("a"), log);
    // A frame of zero length starts the recorder without adding any time that would count towards
    // the fixed steps.
    h.Frame(0);
    auto fixedCount = [&] {
        return std::count(log.begin(), log.end(), std::string("r:FixedUpdate"));
    };
    log.clear();
    h.Frames(60); // one second at 50 Hz
    // One step either way is allowed, because frame and step lengths do not divide evenly and the
    // remainder may fall on either side of the end.
    EXPECT_NEAR(fixedCount(), 50, 1);
    log.clear();
    h->time().timeScale = 0;
    h.Frames(60);
    EXPECT_EQ(fixedCount(), 0);
    log.clear();
    h->time().timeScale = 0.5f;
    h.Frames(60);
    // 60 frames are one second of real time, half a second when scaled by 0.5, and so 25 steps of
    // 0.02 seconds.
    EXPECT_NEAR(fixedCount(), 25, 1);
}

TEST(Engine, LookupsFindActiveObjectsByNameTagAndComponent) {
    gmtest::Harness h;
    GameObject* a = h->CreateObject("Zombie");
    a->SetTag("Enemy");
    GameObject* child = h->CreateObject("Hand", a->transform());
    struct Gun : Component {};
    child->AddComponent<Gun>();
    EXPECT_EQ(h->Find("Zombie"), a);
    EXPECT_EQ(h->FindWithTag("Enemy"), a);
    EXPECT_NE(a->GetComponentInChildren<Gun>(), nullptr);
    EXPECT_EQ(child->GetComponentInParent<Gun>(), child->GetComponent<Gun>());
    // Switching off the parent hides the child as well: the child search finds nothing unless its
    // argument asks for inactive objects too.
    a->SetActive(false);
    EXPECT_EQ(h->Find("Zombie"), nullptr);
    EXPECT_EQ(h->FindWithTag("Enemy"), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Gun>(), nullptr);
    EXPECT_NE(a->GetComponentInChildren<Gun>(true), nullptr);
}

TEST(Engine, TransformHierarchyComposesPositionRotationAndScale) {
    gmtest::Harness h;
    GameObject* p = h->CreateObject("p");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetLocalRotation(90);
    p->transform()->SetLocalScale({2, 2, 1});
    GameObject* c = h->CreateObject("c", p->transform());
    c->transform()->SetLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then the parent's position: (1, 0) becomes (2, 0), turns
    // by 90 degrees to (0, 2) and ends at (10, 2).
    Vector3 w = c->transform()->position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    // Setting a world position must undo the parent's transform. Here the local position becomes
    // (0, 5): doubled to (0, 10), turned to (-10, 0) and moved by 10, it lands on the origin.
    c->transform()->SetPosition({0, 0, 0});
    EXPECT_NEAR(c->transform()->position().x, 0, 1e-4);
    EXPECT_NEAR(c->transform()->position().y, 0, 1e-4);
    // Re-parenting keeps the world position.
    c->transform()->SetParent(nullptr);
    EXPECT_NEAR(c->transform()->position().x, 0, 1e-4);
}

} // namespace

namespace {

// A parent that reads its children while being disabled and destroyed, as widgets do.
struct ReadsChildren : Component {
    std::vector<std::string>* log = nullptr;
    // Reads the children through the live hierarchy, so a child detached or freed too early would
    // be missing from the log.
    void Note(const char* hook) {
        for (int i = 0; i < transform()->childCount(); ++i)
            log->push_back(std::string(hook) + " sees " +
                           transform()->GetChild(i)->gameObject()->name());
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

TEST(Engine, DestroyedParentStillReachesItsChildrenInOnDisableAndOnDestroy) {
    std::vector<std::string> log;
    gmtest::Harness h;
    GameObject* p = h->CreateObject("parent");
    h->CreateObject("label", p->transform());
    // The log can be set after AddComponent because neither of the hooks used here runs before the
    // object is switched off or destroyed.
    p->AddComponent<ReadsChildren>()->log = &log;
    h->Destroy(p);
    h.Frame();
    // One entry for each hook shows that the child was still attached both times. It is destroyed
    // with its parent all the same, as the lookup below confirms.
    EXPECT_EQ(log, (std::vector<std::string>{"OnDisable sees label", "OnDestroy sees label"}));
    EXPECT_EQ(h->Find("label"), nullptr);
}

} // namespace
