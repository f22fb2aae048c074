/*
 * Feeds JSON presets through the data file reader into a live particle system and checks both
 * outcomes. A good preset must land in the component's fields, and a bad one must throw a
 * DataError whose text leads to the file and key at fault. The name given to Parse,
 * particles.json, is the one those messages must carry.
 */
#include "engine/render/ParticlePreset.h"
#include "engine/Error.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace {

TEST(ParticlePresetTest, ReadsEveryFieldItNames) {
    auto doc = engine::DataFile::Parse(R"({"version": 1, "muzzle": {
        "maxParticles": 200, "looping": false, "startLifetime": [0.2, 0.5], "startSize": 0.08,
        "startColor": "#ff0000", "bursts": [{"time": 0, "count": 200}], "spread": 40,
        "colorOverLife": [{"time": 0, "color": "#ffffff"}, {"time": 1, "color": "#ffffff00"}],
        "sizeOverLife": [1, 0.2], "shape": "Circle", "sortingLayer": "Foreground"}})",
                                       "particles.json");
    gmtest::Harness h;
    auto* ps = h->CreateObject("p")->AddComponent<engine::ParticleSystem>();
    engine::ConfigureParticles(*ps, doc.Root().Object("muzzle"));
    EXPECT_EQ(ps->maxParticles, 200);
    EXPECT_FALSE(ps->looping);
    EXPECT_FLOAT_EQ(ps->startLifetime.min, 0.2f);
    EXPECT_FLOAT_EQ(ps->startLifetime.max, 0.5f);
    EXPECT_FLOAT_EQ(ps->startSize.min, 0.08f);
    // A single number fills both ends of the range, while startLifetime above gives its two ends
    // as a pair.
    EXPECT_FLOAT_EQ(ps->startSize.max, 0.08f);
    EXPECT_EQ(ps->startColor2, engine::Color::red()); // one colour sets both
    ASSERT_EQ(ps->bursts.size(), 1u);
    EXPECT_EQ(ps->bursts[0].count, 200);
    EXPECT_EQ(ps->colorOverLife.count, 2);
    // Alpha runs from ff at time 0 to 00 at time 1, so halfway it is 0.5.
    EXPECT_FLOAT_EQ(ps->colorOverLife.Evaluate(0.5f).a, 0.5f);
    EXPECT_EQ(ps->shape, engine::ParticleSystem::Shape::Circle);
    EXPECT_EQ(ps->sortingLayer, engine::SortingLayer::Foreground);
}

TEST(ParticlePresetTest, BadValuesNameFileAndKey) {
    struct Case {
        const char* preset;
        const char* where;
    };
    // The path goes as deep as the fault: a bad time names its field in the second key, while a
    // bad key in a burst names just the burst entry.
    const Case cases[] = {
        {R"({"speed": 3})", "particles.json: p.speed"},
        {R"({"startSpeed": [5, 1]})", "particles.json: p.startSpeed"},
        {R"({"spread": 400})", "particles.json: p.spread"},
        {R"({"sortingLayer": "Sky"})", "particles.json: p.sortingLayer"},
        {R"({"bursts": [{"time": 0, "cnt": 3}]})", "particles.json: p.bursts[0]"},
        {R"({"colorOverLife": [{"time": 1, "color": "#ffffff"}, {"time": 0.5, "color": "#000000"}]})",
         "particles.json: p.colorOverLife[1].time"},
    };
    gmtest::Harness h;
    auto* ps = h->CreateObject("p")->AddComponent<engine::ParticleSystem>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        // Each preset is wrapped under the key p, which is why the expected paths begin with it.
        auto doc = engine::DataFile::Parse(std::string(R"({"version": 1, "p": )") + c.preset + "}",
                                           "particles.json");
        try {
            engine::ConfigureParticles(*ps, doc.Root().Object("p"));
            // Reached only when nothing was thrown; ADD_FAILURE records it and lets the remaining
            // cases run.
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
}

} // namespace
