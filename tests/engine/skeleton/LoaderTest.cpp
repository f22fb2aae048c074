// Skeleton files: each kind of fault is refused with a message naming the file, the value's
// path and the item; every file in assets/skeletons loads and plays.
#include "Fixtures.h"

#include "engine/Error.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonDraw.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

using namespace engine;
using nlohmann::json;

namespace {

// Turns the outcome of a load into text for comparison. If the load succeeds, the fixed text
// returned matches no expected message, so a fault that slips through fails its case with a
// readable reason. Other exception types are not caught and end the whole test.
std::string LoadError(const std::string& text) {
    try {
        SkeletonJson::Parse(text, "fixture.json");
    } catch (const DataError& e) {
        return e.what();
    }
    return "(loaded without error)";
}

} // namespace

TEST(SkeletonLoader, FixtureLoadsWithItsNamesAndDefaultSkinFirst) {
    auto d = skeltest::Chain();
    EXPECT_EQ(d->name, "fixture");
    EXPECT_EQ(d->bones.size(), 3u);
    // Parents are stored as indices into bones: "lower" is bone 2 and its parent "upper" is bone
    // 1.
    EXPECT_EQ(d->bones[2].parent, 1);
    EXPECT_EQ(d->skins[0].name, "default");
    EXPECT_NE(d->FindSkin("zombie"), nullptr);
    EXPECT_FLOAT_EQ(d->FindAnimation("bend")->duration, 1);
    EXPECT_FLOAT_EQ(d->defaultMix, 0.2f);
    // Duration defaults to the last key.
    json j = json::parse(skeltest::kChain);
    // Animation 1 is "step", whose last key is at t = 2. With the key "duration" gone, the 2
    // expected below can come from the keys alone.
    j["animations"][1].erase("duration");
    auto d2 = SkeletonJson::Parse(j.dump(), "fixture.json");
    EXPECT_FLOAT_EQ(d2->FindAnimation("step")->duration, 2);
}

// Each case makes one change to a valid skeleton and looks for the expected text in the message.
// Indices in the mutations and in the messages are positions in the fixture's arrays, for example
// animations[7] is "swap" and animations[6] is "tick".
TEST(SkeletonLoader, EachKindOfFaultNamesFileValueAndItem) {
    // mutate is a plain function pointer, so the lambdas in the table can't capture anything.
    // expected is a part of the message, so a case may leave out the file name or the trailing
    // "(in ...)".
    struct Case {
        const char* what;
        void (*mutate)(json&);
        const char* expected;
    } cases[] = {
        {"unknown key", [](json& j) { j["bones"][1]["rotaton"] = 3; },
         "fixture.json: bones[1].rotaton: unknown key (in bone 'upper')"},
        {"unknown top-level key", [](json& j) { j["bone"] = json::array(); },
         "fixture.json: bone: unknown key"},
        {"unknown parent", [](json& j) { j["bones"][2]["parent"] = "elbow"; },
         "fixture.json: bones[2].parent: unknown bone 'elbow'"},
        {"child before parent", [](json& j) { std::swap(j["bones"][1], j["bones"][2]); },
         "bones[1].parent: unknown bone 'upper'"},
        {"slot on unknown bone", [](json& j) { j["slots"][0]["bone"] = "arm"; },
         "fixture.json: slots[0].bone: unknown bone 'arm' (in slot 'a')"},
        {"slot without bone", [](json& j) { j["slots"][0].erase("bone"); },
         "fixture.json: slots[0].bone: missing key (in slot 'a')"},
        {"attachment in unknown slot",
         [](json& j) { j["skins"][0]["attachments"][0]["slot"] = "ghost"; },
         "unknown slot 'ghost' (in attachment 'box') (in skin 'default')"},
        {"animation of unknown slot",
         [](json& j) { j["animations"][7]["slots"][0]["slot"] = "ghost"; },
         "fixture.json: animations[7].slots[0].slot: unknown slot 'ghost' (in animation 'swap')"},
        {"animation of unknown bone",
         [](json& j) { j["animations"][0]["bones"][0]["bone"] = "femur"; },
         "animations[0].bones[0].bone: unknown bone 'femur' (in animation 'bend')"},
        {"number as text", [](json& j) { j["bones"][1]["x"] = "1"; },
         "fixture.json: bones[1].x: expected a number"},
        {"number as bool", [](json& j) { j["bones"][1]["scaleX"] = true; },
         "bones[1].scaleX: expected a number"},
        {"number out of range", [](json& j) { j["bones"][1]["rotation"] = 1e7; },
         "bones[1].rotation: expected a number in"},
        {"negative length", [](json& j) { j["bones"][1]["length"] = -1; }, "bones[1].length"},
        {"negative mix", [](json& j) { j["mix"]["default"] = -0.1; }, "mix.default"},
        {"key times not increasing",
         [](json& j) { j["animations"][1]["bones"][0]["rotate"][1]["t"] = 0; },
         "animations[1].bones[0].rotate[1].t: key times must increase (in animation 'step')"},
        {"duration shorter than keys", [](json& j) { j["animations"][1]["duration"] = 1; },
         "animations[1].duration: shorter than the animation's last key"},
        {"bad curve",
         [](json& j) { j["animations"][1]["bones"][0]["rotate"][0]["curve"] = "smooth"; },
         "rotate[0].curve: expected \"linear\", \"stepped\""},
        {"duplicate bone", [](json& j) { j["bones"][2]["name"] = "upper"; },
         "fixture.json: bones[2].name: duplicate bone name 'upper'"},
        {"duplicate slot", [](json& j) { j["slots"][1]["name"] = "a"; },
         "slots[1].name: duplicate slot name 'a'"},
        {"duplicate skin", [](json& j) { j["skins"][1]["name"] = "default"; },
         "duplicate skin name 'default'"},
        {"duplicate animation", [](json& j) { j["animations"][1]["name"] = "bend"; },
         "animations[1].name: duplicate animation name 'bend'"},
        {"duplicate attachment",
         [](json& j) { j["skins"][0]["attachments"].push_back(j["skins"][0]["attachments"][0]); },
         "duplicate attachment 'box' for slot 'a'"},
        {"duplicate event",
         [](json& j) {
             // The nested braces become an object with the one member "name", not an array of two
             // strings. Its name repeats that of events[0], and the error is reported at the
             // second one, index 1.
             j["events"].push_back({{"name", "hit"}});
         },
         "events[1].name: duplicate event name 'hit'"},
        {"undeclared event", [](json& j) { j["animations"][6]["events"][0]["name"] = "miss"; },
         "animations[6].events[0].name: unknown event 'miss'"},
        {"mix of unknown animation", [](json& j) { j["mix"]["pairs"][0]["to"] = "run"; },
         "fixture.json: mix.pairs[0].to: unknown animation 'run'"},
        {"setup attachment in no skin", [](json& j) { j["slots"][0]["attachment"] = "helmet"; },
         "slots[0].attachment: no skin has attachment 'helmet' for slot 'a'"},
        {"keyed attachment in no skin",
         [](json& j) { j["animations"][7]["slots"][0]["attachment"][1]["name"] = "star"; },
         "no skin has attachment 'star' for slot 'b' (in animation 'swap')"},
        {"self-crossing polygon",
         [](json& j) {
             // The edge from (0,0) to (1,1) and the one from (1,0) to (0,1) cross at (0.5, 0.5).
             // The same four corners taken in order round the square would be a valid outline.
             j["skins"][1]["attachments"][1]["shapes"][0]["points"] =
                 json::parse("[[0,0],[1,1],[1,0],[0,1]]");
         },
         "points: the polygon outline crosses itself"},
        {"unknown shape",
         [](json& j) { j["skins"][0]["attachments"][1]["shapes"][0]["type"] = "circle"; },
         "unknown shape type 'circle'"},
        {"shape key of another type",
         [](json& j) { j["skins"][0]["attachments"][0]["shapes"][0]["rx"] = 1; },
         "shapes[0].rx: unknown key"},
        {"shape without fill or outline",
         [](json& j) { j["skins"][0]["attachments"][0]["shapes"][0].erase("fill"); },
         "a shape needs a \"fill\", an \"outline\" or both"},
        {"corner radius too large",
         [](json& j) { j["skins"][0]["attachments"][0]["shapes"][0]["radius"] = 0.2; },
         "shapes[0].radius: the corner radius is more than half"},
        {"bad colour", [](json& j) { j["slots"][0]["color"] = "red"; },
         "slots[0].color: expected a colour"},
        {"draw order missing a slot",
         [](json& j) { j["animations"][7]["drawOrder"][0]["order"] = json::parse(R"(["b"])"); },
         "drawOrder[0].order: every slot must be listed once; missing slot 'a'"},
        {"no bones", [](json& j) { j["bones"] = json::array(); },
         "bones: expected at least one bone"},
        {"wrong version", [](json& j) { j["version"] = 2; }, "fixture.json: version"},
    };
    for (const Case& c : cases) {
        // Parsed again for each case, so that one case's damage doesn't carry over into the next.
        json j = json::parse(skeltest::kChain);
        c.mutate(j);
        // Writing the changed tree back out gives well-formed JSON whatever the mutation did, so
        // these cases reach the checks behind the JSON parser.
        const std::string msg = LoadError(j.dump());
        // EXPECT lets the remaining cases run after a mismatch, and the case's label tells which
        // one failed.
        EXPECT_NE(msg.find(c.expected), std::string::npos)
            << c.what << "\n  got:      " << msg << "\n  expected: " << c.expected;
    }
    // Broken syntax can't be produced by changing a parsed tree, so this text is written by hand:
    // it stops inside the bones array.
    EXPECT_NE(LoadError("{\"version\": 1, \"bones\": [").find("fixture.json: not valid JSON"),
              std::string::npos);
}

TEST(SkeletonLoader, MissingFileIsAClearError) {
    try {
        SkeletonJson::Load("no-such-folder/ghost.json");
        // Reached if Load returns normally. FAIL records the failure and leaves the test; it
        // raises no DataError, so the handler below doesn't hide it.
        FAIL() << "loaded a missing file";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("ghost.json"), std::string::npos) << e.what();
    }
}

// The data check: every shipped skeleton loads, and every animation of it plays and draws.
TEST(SkeletonLoader, EverySkeletonInAssetsLoadsAndPlays) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(GM_SOURCE_ASSETS) / "skeletons";
    // Counts the files tried, because a folder without any .json file would otherwise pass with
    // nothing checked.
    int files = 0;
    // Looks at the folder itself and not at its subfolders. A missing folder makes the iterator
    // throw, which fails the test as well.
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".json")
            continue;
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        std::shared_ptr<SkeletonData> d;
        // ASSERT leaves the test at the first file that doesn't load, since nothing below can work
        // without its data. The trace set above names the file.
        ASSERT_NO_THROW(d = SkeletonJson::Load(entry.path()));
        ASSERT_FALSE(d->animations.empty());
        // Every skin gets its own skeleton and state, so no pose or mix carries over from the skin
        // before.
        for (const Skin& skin : d->skins) {
            Skeleton s(d);
            s.SetSkin(&skin);
            s.SetToSetupPose();
            AnimationState st(d);
            for (const Animation& a : d->animations) {
                // All animations share track 0, so each one after the first replaces its
                // predecessor while that is still current, which runs the change from one to the
                // next as well.
                st.SetAnimation(0, &a, true);
                for (int i = 0; i < 10; ++i) {
                    // Ten of these steps go slightly past the end. For a duration of 1 s they are
                    // about 0.112 s each, 1.121 s in all, so the loop wraps once. The added 0.001
                    // keeps time moving even if the duration is 0.
                    st.Update(a.duration / 9 + 0.001f);
                    st.Apply(s);
                    s.UpdateWorldTransform();
                }
            }
            // Drawn once per skin, from the pose left by the last step of the last animation.
            DrawList out;
            out.Begin(SortingLayer::Default, 0);
            DrawSkeleton(out, s, {});
            // A skin that loads but yields no triangles at all fails here.
            EXPECT_GT(out.indices.size(), 0u) << skin.name;
            // A NaN or infinite position would pass the count above, so the coordinates are looked
            // at one by one.
            for (const Vertex& v : out.vertices)
                ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
        }
    }
    EXPECT_GE(files, 1);
}

// The lookups use exact names, including accents, capitals and the space in "ojo atras", so
// renaming one in the asset fails here and not first in play.
TEST(SkeletonLoader, DummyCarriesTheNamesTheGameUses) {
    auto d = SkeletonJson::Load(std::filesystem::path(GM_SOURCE_ASSETS) / "skeletons/dummy.json");
    // Exact counts, unlike the name checks: adding or removing a bone or slot in the asset means
    // changing these numbers too.
    EXPECT_EQ(d->bones.size(), 25u);
    EXPECT_EQ(d->slots.size(), 30u);
    for (const char* a : {"quieto", "caminata", "corre", "ataque", "daño", "muerte", "dropweapon",
                          "pickup", "parpadeo"})
        EXPECT_NE(d->FindAnimation(a), nullptr) << a;
    for (const char* s : {"socaloArmaDerecha", "socaloArmaIzquierda", "socaloManoDerecha",
                          "socaloManoIzquierda", "dedo", "ojo", "ojo atras", "cerebro", "vendas"})
        EXPECT_NE(d->FindSlot(s), nullptr) << s;
    EXPECT_NE(d->FindSkin("Drácula especial"), nullptr);
    // Events are found by index, where 0 is a valid result, so the check is for not negative
    // instead of not null. "dropweapon" is also in the list of animations above; the two are
    // separate lookups and both must succeed.
    EXPECT_GE(d->FindEventIndex("dropweapon"), 0);
}
