#pragma once
// A developer's sound board (for the TestingScene): a button for every clip of the library,
// every music loop and every music phase of the sound controller, with volume sliders and a
// line saying what played. It has a sound controller of its own, dressed from the library as
// the clips become ready. The "SONIDOS" button in the top right corner, or F2, opens and
// closes it; with the board open, arrows move between the buttons and Enter presses one.
// Needs the UI module; loads the process-wide clip library if nothing did yet.
#include "engine/Engine.h"

#include <string>
#include <vector>

namespace engine::ui {
class Button;
class Panel;
class Text;
} // namespace engine::ui

namespace game {

class ClipLibrary;
class SoundController;

class SoundBoard : public engine::Component {
public:
    ClipLibrary* library = nullptr;
    SoundController* controller = nullptr;
    engine::ui::Panel* panel = nullptr;
    engine::ui::Text* status = nullptr;
    // The effect clips, in button order, and their buttons.
    std::vector<std::string> sounds;
    std::vector<engine::ui::Button*> soundButtons;
    // The music loops and their buttons.
    std::vector<std::string> musics;
    std::vector<engine::ui::Button*> musicButtons;
    // The phase buttons, by the operation's name ("RoundStart", ..., "Pause", "Stop").
    std::vector<std::pair<std::string, engine::ui::Button*>> phaseButtons;

    // Plays the effect, the loop (on the music source) or the phase, and says so.
    void PlaySoundAt(size_t i);
    void PlayMusicAt(size_t i);
    void RunPhase(const std::string& name);
    void Toggle();
    // F2 opens and closes the board.
    void Update() override;
};

// Builds the board's canvas and components (call from a scene builder).
SoundBoard* BuildSoundBoard(engine::Engine& engine);

} // namespace game
