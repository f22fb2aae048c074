/*
 * Checks the link between a volume slider and the sound controller in both directions. In the
 * first frame the sliders take over the controller's volumes; after that, moving a slider changes
 * the matching volume at once. Values below 0.1 become 0, in the slider as well as in the
 * controller.
 */
#include "game/sound/SliderValueSender.h"
#include "engine/Prefs.h"
#include "engine/ui/Slider.h"
#include "game/run/GameController.h"
#include "tests/game/sound/SoundRig.h"

#include <gtest/gtest.h>

using game::SoundTypes;
using soundtest::SoundRig;

namespace {

struct SliderRig : SoundRig {
    game::GameController* gc = nullptr;
    engine::ui::Slider* sfx = nullptr;
    engine::ui::Slider* mus = nullptr;
    // Three sources, effects at 0.6 and music at 0.3. The two volumes differ so that a slider
    // wired to the wrong one would show.
    SliderRig() : SoundRig(3, 0.6f, 0.3f) {
        engine::GameObject* go = h->CreateObject("GameController");
        // The game controller is tagged and linked before the sliders are created, so it can be
        // found by their first frame.
        go->SetTag("GameController");
        gc = go->AddComponent<game::GameController>();
        gc->SoundController = sc;
        sfx = AddSlider("SfxSlider", true);
        mus = AddSlider("MusicSlider", false);
    }
    engine::ui::Slider* AddSlider(const char* name, bool sound) {
        engine::GameObject* go = h->CreateObject(name);
        auto* s = go->AddComponent<engine::ui::Slider>();
        go->AddComponent<game::SliderValueSender>()->isASoundSlider = sound;
        return s;
    }
};

TEST(SliderValueSender, StartsAtTheVolumesAndAppliesMovesWithTheLowestTenthSilent) {
    SliderRig r;
    r.h.Frame();
    EXPECT_FLOAT_EQ(r.sfx->value(), 0.6f);
    EXPECT_FLOAT_EQ(r.mus->value(), 0.3f);

    struct Case {
        bool sound;
        float moved, applied;
    };
    // The border belongs to the audible side: 0.1 stays 0.1, while 0.0999 drops to 0.
    const Case cases[] = {{true, 0.05f, 0.0f},
                          {true, 0.1f, 0.1f},
                          {true, 0.85f, 0.85f},
                          {false, 0.0999f, 0.0f},
                          {false, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.sound ? "sfx " : "music ") << c.moved);
        engine::ui::Slider* s = c.sound ? r.sfx : r.mus;
        s->SetValue(c.moved);
        // The slider is read back too, because the sender writes the corrected value into it.
        EXPECT_FLOAT_EQ(s->value(), c.applied);
        EXPECT_FLOAT_EQ(r.sc->GetVolume(c.sound ? SoundTypes::Sound : SoundTypes::Music),
                        c.applied);
    }
    // The loop left the effects at 0.85, so they are not muted yet; 0.02 then becomes 0 and mutes
    // them.
    EXPECT_FALSE(r.src(1)->mute());
    r.sfx->SetValue(0.02f);
    EXPECT_TRUE(r.src(1)->mute());
    // Storing is the sound-settings popup's job, on confirm.
    EXPECT_FALSE(r.h->prefs().HasKey("soundVolume"));
    EXPECT_FALSE(r.h->prefs().HasKey("musicVolume"));
}

} // namespace
