/*
 * Checks that an animator state machine described in JSON behaves like one built in code, and that
 * faulty descriptions are refused with the exact place of the fault. Text goes through
 * DataFile::Parse() and then LoadAnimatorController(), whose result is either run by an Animator
 * in a harness or expected to throw.
 */
#include "engine/render/AnimatorData.h"
#include "engine/Error.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace {

// The last transition has no "from" and so applies in any state. It leads back to Closed whenever
// "open" is false.
const char* kPopup = R"({"version": 1, "popup": {
    "parameters": {"show": "Trigger", "open": "Bool"},
    "default": "Closed",
    "states": [
      {"name": "Closed", "skeleton": "idle"},
      {"name": "Pop", "clip": {"length": 0.5, "tracks": [
          {"path": "panel", "property": "Scale", "keys": [[0, 0], [0.5, 1]]}]}},
      {"name": "Open"}],
    "transitions": [
      {"from": "Closed", "to": "Pop", "when": ["show"]},
      {"from": "Pop", "to": "Open", "exitTime": 1},
      {"to": "Closed", "whenNot": ["open"]}]}})";

TEST(AnimatorDataTest, LoadedMachineRunsLikeABuiltOne) {
    auto doc = engine::DataFile::Parse(kPopup, "animators.json");
    auto controller = engine::LoadAnimatorController(doc.Root().Object("popup"));
    gmtest::Harness h;
    h->BeginBuild();
    auto* root = h->CreateObject("popup");
    auto* panel = h->CreateObject("panel", root->transform());
    auto* anim = root->AddComponent<engine::Animator>();
    anim->controller = controller;
    h->EndBuild();

    // Set before the trigger: with "open" still false, the any-state transition would take the
    // machine back to Closed instead of letting Pop play.
    anim->SetBool("open", true);
    anim->SetTrigger("show");
    h.Frame();
    ASSERT_TRUE(anim->IsInState("Pop"));
    h.Seconds(0.25);
    // Scale runs from 0 to 1 in 0.5 s, so 0.25 s gives about 0.5. The tolerance leaves room for
    // the frame in which Pop was entered.
    EXPECT_NEAR(panel->transform()->localScale().x, 0.5f, 0.05f);
    // About 0.55 s in all, past the 0.5 s clip. An exit time of 1 means one full play, so Pop has
    // moved on to Open.
    h.Seconds(0.3);
    EXPECT_TRUE(anim->IsInState("Open"));
    anim->SetBool("open", false);
    h.Frame();
    EXPECT_TRUE(anim->IsInState("Closed"));
}

TEST(AnimatorDataTest, BadMachinesNameFileAndKey) {
    struct Case {
        const char* body;
        const char* where;
    };
    // The expected text is the file name and the path to the fault. An unknown key is reported at
    // the object holding it, and so is a transition with neither condition nor exit time; a key
    // frame earlier than the one before it is reported by its own index, here keys[1].
    const Case cases[] = {
        {R"({"states": []})", "a.json: m.states"},
        {R"({"states": [{"name": "A", "colour": 1}]})", "a.json: m.states[0]"},
        {R"({"parameters": {"x": "Boolean"}, "states": [{"name": "A"}]})",
         "a.json: m.parameters.x"},
        {R"({"states": [{"name": "A"}], "default": "B"})", "a.json: m.default"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "B", "exitTime": 1}]})",
         "a.json: m.transitions[0].to"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "when": ["go"]}]})",
         "a.json: m.transitions[0].when[0]"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "a.json: m.transitions[0]"},
        {R"({"states": [{"name": "A", "clip": {"length": 1, "tracks": [{"property": "Size",
            "keys": [[0, 1]]}]}}]})",
         "a.json: m.states[0].clip.tracks[0].property"},
        {R"({"states": [{"name": "A", "clip": {"length": 1, "tracks": [{"property": "Scale",
            "keys": [[1, 1], [0, 2]]}]}}]})",
         "a.json: m.states[0].clip.tracks[0].keys[1]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // The body is wrapped under "m", which is why the expected paths begin with that name.
        // Parsing stays outside the try block, since the text is well-formed JSON and the fault
        // must be found by the loader.
        auto doc = engine::DataFile::Parse(std::string(R"({"version": 1, "m": )") + c.body + "}",
                                           "a.json");
        try {
            engine::LoadAnimatorController(doc.Root().Object("m"));
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
}

} // namespace
