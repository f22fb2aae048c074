/*
 * Builds the sound board as a program would and presses its buttons through their click events.
 * The clips have to be rendered and one frame run before a press can be heard, so the test waits
 * for the library first. It then checks effects, a song, a phase change and the key that shows the
 * panel.
 */
#include "game/sound/SoundBoard.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIModule.h"
#include "game/sound/ClipLibrary.h"
#include "game/sound/SoundController.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace {

TEST(SoundBoard, HasAButtonForEveryClipLoopAndPhaseAndPlaysThem) {
    gmtest::Harness h;
    // Added before the build starts, so the board's panel and buttons are created with the UI
    // module present.
    h->AddModule(std::make_unique<engine::ui::UIModule>(h.engine(), nullptr));
    h->BeginBuild();
    game::SoundBoard* board = game::BuildSoundBoard(h.engine());
    h->EndBuild();
    game::ClipLibrary& lib = *board->library;
    EXPECT_EQ(board->sounds, lib.SoundNames());
    EXPECT_EQ(board->soundButtons.size(), lib.SoundNames().size());
    EXPECT_EQ(board->musicButtons.size(), 5u);
    EXPECT_EQ(board->phaseButtons.size(), 12u);
    lib.WaitAll();
    h.Frame(); // the board's controller takes its clips

    game::SoundController* sc = board->controller;
    // The first and last buttons are enough to show an index shifted by one between buttons and
    // names.
    for (size_t i : {size_t(0), board->sounds.size() - 1}) {
        board->soundButtons[i]->onClick.Raise();
        EXPECT_TRUE(sc->isSoundBeingPlayed(lib.Get(board->sounds[i]))) << board->sounds[i];
    }
    board->musicButtons[2]->onClick.Raise();
    EXPECT_EQ(sc->Music->clip(), lib.Get(board->musics[2]));
    EXPECT_TRUE(sc->Music->isPlaying());
    EXPECT_TRUE(sc->Music->loop());

    board->phaseButtons[0].second->onClick.Raise(); // RoundStart
    EXPECT_FALSE(sc->Music->isPlaying());
    EXPECT_TRUE(sc->phaseChangePending());
    // The level music comes only after the round's opening sound, so time has to pass first.
    h.Seconds(3.0);
    EXPECT_EQ(sc->Music->clip(), lib.Get("DefaultMusic"));

    // The panel starts hidden, so the presses above went straight to the events. The key takes
    // effect in the next frame.
    EXPECT_FALSE(board->panel->visible());
    h->input().SetKey(engine::Key::F2, true);
    h.Frame();
    EXPECT_TRUE(board->panel->visible());
}

} // namespace
