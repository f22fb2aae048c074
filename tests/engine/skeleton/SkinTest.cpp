// Skins, attachment switches (by code and by animation keys), slot colours, draw order, and how
// they reach the draw list.
#include "Fixtures.h"

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonDraw.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// The fill colour of what slot shows (first vertex), or clear for nothing.
Color Shown(const Skeleton& s, const char* slot) {
    const Slot& sl = s.slots[static_cast<size_t>(s.FindSlotIndex(slot))];
    return sl.attachment ? sl.attachment->mesh.colors[0] : Color::clear();
}
const char* ShownName(const Skeleton& s, const char* slot) {
    const Slot& sl = s.slots[static_cast<size_t>(s.FindSlotIndex(slot))];
    return sl.attachment ? sl.attachment->name.c_str() : "";
}

bool Logged(const skeltest::LogCapture& logs, const std::string& text) {
    for (const auto& l : logs.lines)
        if (l.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(SkeletonSkins, SwitchingSkinLooksAttachmentsUpByNameWithDefaultFallback) {
    auto d = skeltest::Chain();
    Skeleton s(d);
    EXPECT_EQ(Shown(s, "a"), Color::red()); // default skin's "box"
    EXPECT_STREQ(ShownName(s, "b"), "dot");

    ASSERT_TRUE(s.SetSkin("zombie"));
    EXPECT_STREQ(s.skinName(), "zombie");
    EXPECT_EQ(Shown(s, "a"), Color::green()); // the zombie's own "box"
    EXPECT_STREQ(ShownName(s, "b"), "dot");   // not in zombie: the default skin's
    ASSERT_TRUE(s.SetAttachment("b", "hat")); // only the zombie has it
    EXPECT_STREQ(ShownName(s, "b"), "hat");

    ASSERT_TRUE(s.SetSkin(""));
    EXPECT_EQ(Shown(s, "a"), Color::red());
    EXPECT_STREQ(ShownName(s, "b"), ""); // another skin's attachment is never kept
    s.SetSlotsToSetupPose();
    EXPECT_STREQ(ShownName(s, "b"), "dot");
}

TEST(SkeletonSkins, PartOnlyASkinDrawsAppearsWhenWornAndHiddenPartsStayHidden) {
    // Slot c's setup attachment "cape" exists only in the zombie skin.
    nlohmann::json j = nlohmann::json::parse(skeltest::kChain);
    j["slots"].push_back({{"name", "c"}, {"bone", "lower"}, {"attachment", "cape"}});
    j["skins"][1]["attachments"].push_back(nlohmann::json::parse(
        R"({"slot": "c", "name": "cape", "shapes": [{"type": "ellipse", "rx": 1, "ry": 1, "fill": "#ff00ff"}]})"));
    j["animations"][7].erase("drawOrder");
    auto d = SkeletonJson::Parse(j.dump(), "fixture.json");
    Skeleton s(d);
    EXPECT_STREQ(ShownName(s, "c"), "");
    s.SetSkin("zombie");
    EXPECT_STREQ(ShownName(s, "c"), "cape");
    s.SetAttachment("b", ""); // the game hides a default part
    s.SetSkin("");
    EXPECT_STREQ(ShownName(s, "c"), "");
    s.SetSkin("zombie");
    EXPECT_STREQ(ShownName(s, "c"), "cape");
    EXPECT_STREQ(ShownName(s, "b"), ""); // not brought back by a skin change
}

TEST(SkeletonSkins, BadNamesAreReportedAndChangeNothing) {
    auto d = skeltest::Chain();
    Skeleton s(d);
    skeltest::LogCapture logs;
    EXPECT_FALSE(s.SetAttachment("b", "hat")); // not in the default skin
    EXPECT_TRUE(
        Logged(logs, "skeleton 'fixture': slot 'b' has no attachment 'hat' in skin 'default'"));
    EXPECT_FALSE(s.SetAttachment("ghost", "dot"));
    EXPECT_TRUE(Logged(logs, "skeleton 'fixture': unknown slot 'ghost'"));
    EXPECT_FALSE(s.SetSkin("Drácula especial"));
    EXPECT_TRUE(Logged(logs, "skeleton 'fixture': unknown skin 'Drácula especial'"));
    EXPECT_STREQ(ShownName(s, "b"), "dot");
    EXPECT_STREQ(s.skinName(), "default");

    EXPECT_TRUE(s.SetAttachment("b", "")); // empty name empties the slot
    EXPECT_STREQ(ShownName(s, "b"), "");
}

TEST(SkeletonSkins, AnimationKeysSwitchAttachmentColourAndDrawOrder) {
    // "swap": slot b shows dot, ring from 0.5, nothing from 0.8; slot a fades white → clear
    // over 1 s; draw order b-before-a from 0.5, setup again from 0.9.
    struct Case {
        float t;
        const char* b;
        int firstDrawn;
        float aAlpha;
    } cases[] = {{0.2f, "dot", 0, 0.8f},
                 {0.6f, "ring", 1, 0.4f},
                 {0.85f, "", 1, 0.15f},
                 {0.95f, "", 0, 0.05f}};
    auto d = skeltest::Chain();
    for (const Case& c : cases) {
        Skeleton s(d);
        AnimationState st(d);
        st.SetAnimation(0, "swap", false);
        st.Update(c.t);
        st.Apply(s);
        EXPECT_STREQ(ShownName(s, "b"), c.b) << "t=" << c.t;
        EXPECT_EQ(s.drawOrder[0], c.firstDrawn) << "t=" << c.t;
        EXPECT_NEAR(s.slots[0].color.a, c.aAlpha, 1e-4f) << "t=" << c.t;
        EXPECT_NEAR(s.slots[0].color.r, c.aAlpha, 1e-4f) << "t=" << c.t;
    }
}

TEST(SkeletonSkins, DrawMultipliesColoursFollowsDrawOrderAndSkipsInvisible) {
    auto d = skeltest::Chain();
    Skeleton s(d);
    s.UpdateWorldTransform();
    auto draw = [&](DrawList& out) {
        out.Clear();
        out.Begin(SortingLayer::Enemies, 3);
        DrawSkeleton(out, s, Affine2::TRS({10, 0}, 0, {1, 1}), Color(1, 1, 1, 0.5f));
    };
    DrawList out;
    draw(out);
    const size_t boxVerts = d->attachments[0].mesh.positions.size();
    ASSERT_GT(out.vertices.size(), boxVerts);
    EXPECT_EQ(out.vertices[0].r, 255); // slot a first in setup order: the red box
    EXPECT_EQ(out.vertices[0].g, 0);
    EXPECT_EQ(out.vertices[0].a, 128);        // × the multiplier's alpha
    EXPECT_GE(out.vertices[0].x, 9.4f);       // placed through toWorld
    EXPECT_EQ(out.vertices[boxVerts].g, 255); // then b's green dot

    s.color = {0.5f, 1, 1, 1};
    s.slots[0].color = {1, 1, 1, 0.5f};
    draw(out);
    EXPECT_EQ(out.vertices[0].r, 128);
    EXPECT_EQ(out.vertices[0].a, 64);

    std::swap(s.drawOrder[0], s.drawOrder[1]);
    draw(out);
    EXPECT_EQ(out.vertices[0].g, 255); // the dot now comes first

    s.slots[1].color.a = 0; // a transparent slot adds nothing
    draw(out);
    EXPECT_EQ(out.vertices.size(), boxVerts);
    s.color.a = 0; // a faded-out skeleton adds nothing at all
    draw(out);
    EXPECT_TRUE(out.vertices.empty());
}
