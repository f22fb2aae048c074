/*
 * Drives scene changes, singletons and templates through a test harness that owns an engine.
 * Scenes are registered as build functions, and a load runs the matching one to fill the world
 * with objects. An immediate load acts at once, while an ordinary one waits for the end of the
 * frame, so the tests run a frame before looking at its result.
 */
#include "engine/Engine.h"
#include "engine/Error.h"
#include "engine/Singleton.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Claims the singleton on waking and releases it on destruction. The counter is static and carries
// over between tests, so a test must reset it before counting.
struct Store : Component {
    static inline int destroyed = 0;
    void Awake() override { Singleton<Store>::Claim(this); }
    void OnDestroy() override {
        Singleton<Store>::Release(this);
        ++destroyed;
    }
};

void BuildA(Engine& e) {
    e.CreateObject("OnlyInA");
    // Nothing here marks Services as persistent except the Store it carries, whose claim lets the
    // object outlive its scene.
    e.CreateObject("Services")->AddComponent<Store>();
}
void BuildB(Engine& e) {
    e.CreateObject("OnlyInB");
}

TEST(Scenes, ChangeAtEndOfFrameKeepsSurvivorsAndNotifiesByName) {
    gmtest::Harness h;
    h->RegisterScene("A", &BuildA);
    h->RegisterScene("B", &BuildB);
    std::vector<std::string> events;
    h->sceneLoaded.Add([&](std::string_view n) { events.push_back("loaded " + std::string(n)); });
    h->sceneUnloaded.Add(
        [&](std::string_view n) { events.push_back("unloaded " + std::string(n)); });
    ASSERT_TRUE(h->LoadSceneNow("A"));
    Store* store = Singleton<Store>::instance();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(h->LoadScene("B"));
    EXPECT_NE(h->Find("OnlyInA"), nullptr) << "the change waits for the end of the frame";
    h.Frame();
    EXPECT_EQ(h->Find("OnlyInA"), nullptr);
    EXPECT_NE(h->Find("OnlyInB"), nullptr);
    EXPECT_EQ(Singleton<Store>::instance(), store) << "persistent objects survive";
    EXPECT_EQ(h->activeScene(), "B");
    // The old scene is reported unloaded before the new one is reported loaded.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded A", "unloaded A", "loaded B"}));
    EXPECT_FALSE(h->LoadScene("Nowhere"));
    EXPECT_EQ(h->activeScene(), "B");
}

TEST(Scenes, ASecondSingletonDestroysItsOwnObject) {
    gmtest::Harness h;
    h->RegisterScene("A", &BuildA);
    h->LoadSceneNow("A");
    Store* first = Singleton<Store>::instance();
    Store::destroyed = 0;
    h->LoadScene("A"); // the scene builds another Services object
    h.Frame();
    EXPECT_EQ(Singleton<Store>::instance(), first);
    EXPECT_EQ(Store::destroyed, 1);
    std::vector<GameObject*> services;
    // The object list may contain null entries, hence the check before the name is read.
    for (GameObject* o : h->objects())
        if (o && o->name() == "Services")
            services.push_back(o);
    EXPECT_EQ(services.size(), 1u);
}

TEST(Scenes, ComponentsOfABuiltSceneSeeEachOtherInAwake) {
    gmtest::Harness h;
    struct Partner : Component {};
    struct Needs : Component {
        bool sawPartner = false;
        void Awake() override { sawPartner = GetComponent<Partner>() != nullptr; }
    };
    struct Build {
        static void Run(Engine& e) {
            GameObject* o = e.CreateObject("o");
            // Needs is added before Partner on purpose. It can find its partner only if Awake
            // waits until the build function has finished.
            o->AddComponent<Needs>();
            o->AddComponent<Partner>();
        }
    };
    h->RegisterScene("S", &Build::Run);
    h->LoadSceneNow("S");
    EXPECT_TRUE(h->Find("o")->GetComponent<Needs>()->sawPartner);
}

TEST(Templates, InstantiateBuildsAtPositionAndUnknownNameThrows) {
    gmtest::Harness h;
    h->RegisterTemplate("Brain", [](Engine& e) -> GameObject* {
        GameObject* o = e.CreateObject("Brain");
        o->SetTag("Brain");
        return o;
    });
    GameObject* b = h->Instantiate("Brain", {3, 4, 0});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->transform()->position(), Vector3(3, 4, 0));
    // An unknown template throws, unlike an unknown scene, for which LoadScene returns false.
    EXPECT_THROW(h->Instantiate("Nope"), GameError);
}

} // namespace
