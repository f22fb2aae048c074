/*
 * Builds a panel of buttons and sliders that drive a sound controller, and carries out what the
 * buttons ask for. BuildSoundBoard puts the controller, the clip feeder and the board on one host
 * object, then lays the card out from top to bottom, each section's y being derived from the one
 * above. The grid buttons hold an index into the board's lists, so those lists must keep their
 * order once built. The play and phase methods report their outcome on the status line.
 */
#include "game/sound/SoundBoard.h"

#include "engine/Input.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Widgets.h"
#include "game/sound/ClipLibrary.h"
#include "game/sound/SoundClips.h"
#include "game/sound/SoundController.h"

#include <algorithm>
#include <string_view>

namespace game {

namespace ui = engine::ui;

namespace {

// The size test has to come first: with a name shorter than the ending, the subtraction would wrap
// round and substr would throw.
bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}
// No size test is needed, since substr cuts its count to what is there and a shorter name just
// compares unequal.
bool StartsWith(std::string_view s, std::string_view start) {
    return s.substr(0, start.size()) == start;
}

// The face of an effect's button by what the effect is.
engine::Color FaceFor(std::string_view name) {
    // The first match wins, so the order of the tests matters: a name such as "ZombieFire" would
    // be orange, not green.
    if (EndsWith(name, "Fire") || EndsWith(name, "Explosion") || name == "ReloadSound")
        return ui::Theme::Orange;
    if (StartsWith(name, "Zombie"))
        return ui::Theme::Green;
    if (EndsWith(name, "Pickup") || name == "CaseLanding")
        return ui::Theme::Yellow;
    if (StartsWith(name, "StarHorde") || name == "roundEnd" || name == "LastSigh")
        return ui::Theme::Red;
    if (StartsWith(name, "UI") || name == "Purchase")
        return ui::Theme::Teal;
    if (StartsWith(name, "Casing"))
        return ui::Theme::Grey;
    return ui::Theme::Purple;
}

// The text doubles as the object's name. It is aligned left so that it begins at the given point,
// not in the middle of its 400-wide box.
ui::Text* Label(engine::Engine& e, engine::Transform* parent, const char* text,
                engine::Vector2 at) {
    ui::Text* t = ui::CreateText(e, parent, text, ui::Anchor::TopLeft, at, {400, 26}, text, 22,
                                 ui::Fonts::Hud, ui::Theme::Yellow, 2);
    t->alignment = ui::TextAlign::Left;
    return t;
}

// The order sets the layout, six to a row, and the colour: the first six are red, the others grey.
// Each name must also be in RunPhase's table, or its button does nothing.
const char* const kPhases[] = {"RoundStart",      "NormalTime", "RoundEndBoss", "RoundEndHorde",
                               "BossFight",       "QuietTime",  "StartMusic",   "StopMusic",
                               "DeadPanelSounds", "Pause",      "Resume",       "Stop"};

} // namespace

void SoundBoard::PlaySoundAt(size_t i) {
    if (i >= sounds.size() || !controller)
        return;
    const std::string& name = sounds[i];
    // A null clip is reported as still being rendered, and the press is dropped, not kept for
    // later.
    engine::ClipRef clip = library ? library->TryGet(name) : nullptr;
    if (!clip) {
        status->SetFormat("%s: aún se está sintetizando", name.c_str());
        return;
    }
    // The clip is known to be non-null here, so a refusal while sound is enabled means that no
    // effect source was idle.
    if (controller->PlayOneShot(clip))
        status->SetFormat("%s  (%.2f s)", name.c_str(), clip->length());
    else if (!controller->soundEnabled)
        status->SetFormat("%s: sonido desactivado (Resume o un volumen lo activan)", name.c_str());
    else
        status->SetFormat("%s: todas las fuentes ocupadas, descartado", name.c_str());
}

void SoundBoard::PlayMusicAt(size_t i) {
    if (i >= musics.size() || !controller || !controller->Music)
        return;
    const std::string& name = musics[i];
    engine::ClipRef clip = library ? library->TryGet(name) : nullptr;
    if (!clip) {
        status->SetFormat("%s: aún se está sintetizando", name.c_str());
        return;
    }
    // The clip goes in before StartMusic, which plays whatever the music source holds. With sound
    // disabled the clip is still assigned but not started, which the suffix on the status line
    // tells.
    controller->Music->SetClip(clip);
    controller->StartMusic();
    status->SetFormat("%s  (bucle de %.1f s)%s", name.c_str(), clip->length(),
                      controller->soundEnabled ? "" : ": sonido desactivado");
}

void SoundBoard::RunPhase(const std::string& name) {
    SoundController* c = controller;
    if (!c)
        return;
    using Op = void (SoundController::*)();
    struct Entry {
        const char* name;
        Op op;
    };
    // Maps a button's name to the controller method it runs. A name that is not in the table falls
    // through the loop and leaves the status line as it was.
    static const Entry ops[] = {{"RoundStart", &SoundController::RoundStart},
                                {"NormalTime", &SoundController::NormalTime},
                                {"RoundEndBoss", &SoundController::RoundEndBoss},
                                {"RoundEndHorde", &SoundController::RoundEndHorde},
                                {"BossFight", &SoundController::BossFight},
                                {"QuietTime", &SoundController::QuietTime},
                                {"StartMusic", &SoundController::StartMusic},
                                {"StopMusic", &SoundController::StopMusic},
                                {"DeadPanelSounds", &SoundController::DeadPanelSounds},
                                {"Pause", &SoundController::Pause},
                                {"Resume", &SoundController::Resume},
                                {"Stop", &SoundController::Stop}};
    for (const Entry& e : ops)
        if (name == e.name) {
            // Read before the call, because Pause, Resume and Stop change the flag themselves:
            // Pause pressed with sound enabled must not be reported as pressed with sound
            // disabled.
            const bool enabled = c->soundEnabled;
            (c->*e.op)();
            status->SetFormat("%s()%s", e.name,
                              enabled ? "" : "  (sonido desactivado: las fases no hacen nada)");
            return;
        }
}

void SoundBoard::Toggle() {
    if (!panel)
        return;
    if (panel->visible())
        panel->Hide();
    else
        panel->Show();
}

// The board sits on the host object and not on the panel, so the key is still polled while the
// panel is hidden.
void SoundBoard::Update() {
    if (engine().input().GetKeyDown(engine::Key::F2))
        Toggle();
}

SoundBoard* BuildSoundBoard(engine::Engine& e) {
    ClipLibrary& lib = ClipLibrary::For(e);

    engine::GameObject* host = e.CreateObject("SoundBoard");
    auto* sc = host->AddComponent<SoundController>();
    sc->AudioSourceInstances = 12;
    // Handed the same library as the board; left unset, SoundClips would use the shared one.
    host->AddComponent<SoundClips>()->library = &lib;
    auto* board = host->AddComponent<SoundBoard>();
    board->library = &lib;
    board->controller = sc;

    ui::Canvas* canvas = ui::CreateCanvas(e, "SoundBoardCanvas", 40);
    canvas->navigation = true;
    ui::Button* open =
        ui::CreateButton(e, canvas->transform(), "SoundBoardToggle", ui::Anchor::TopRight,
                         {-24, 112}, {190, 56}, "SONIDOS", ui::Theme::Purple, 26);
    open->onClick.Add([board] { board->Toggle(); });

    board->panel = ui::CreatePopup(e, canvas->transform(), "SoundBoardPopup", {1240, 640},
                                   "Tablero de sonidos");
    board->panel->onPressOutside.Add([board] { board->panel->Hide(); });
    // The controls below are children of the popup's card, so they show and hide with it.
    engine::Transform* card = board->panel->transform()->Find("Card");

    // Effects: a grid of 8 columns.
    Label(e, card, "EFECTOS", {18, 44});
    // sounds and soundButtons run in parallel: index i names the clip that button i plays.
    board->sounds = lib.SoundNames();
    const engine::Vector2 cell{144, 36};
    for (size_t i = 0; i < board->sounds.size(); ++i) {
        const std::string& name = board->sounds[i];
        // Columns are 152 apart: the first starts at 16, and the eighth at 1080 and ends at 1224,
        // inside the popup's width of 1240.
        const float x = 16 + static_cast<float>(i % 8) * (cell.x + 8);
        const float y = 70 + static_cast<float>(i / 8) * (cell.y + 6);
        ui::Button* b = ui::CreateButton(e, card, name, ui::Anchor::TopLeft, {x, y}, cell, name,
                                         FaceFor(name), 17);
        // The index is captured by value, since the loop variable is gone by the time of the
        // click.
        b->onClick.Add([board, i] { board->PlaySoundAt(i); });
        board->soundButtons.push_back(b);
    }
    // Adding 7 before dividing rounds the row count up: 17 effects give 24 / 8 = 3 rows, so the
    // next section starts at 70 + 3 * 42 + 6 = 202.
    const float afterGrid =
        70 + static_cast<float>((board->sounds.size() + 7) / 8) * (cell.y + 6) + 6;

    // The music loops on the music source.
    Label(e, card, "MÚSICA", {18, afterGrid});
    board->musics = lib.MusicNames();
    for (size_t i = 0; i < board->musics.size(); ++i) {
        const std::string& name = board->musics[i];
        // The loops share a single row with a step of 202. Six fit: the sixth starts at 1026 and
        // ends at 1220, while a seventh would start at 1228 and run past the card.
        ui::Button* b = ui::CreateButton(e, card, name, ui::Anchor::TopLeft,
                                         {16 + static_cast<float>(i) * 202, afterGrid + 24},
                                         {194, 38}, name, ui::Theme::NightLight, 19);
        b->onClick.Add([board, i] { board->PlayMusicAt(i); });
        board->musicButtons.push_back(b);
    }

    // The sound controller's phases and end-of-run operations.
    const float phasesY = afterGrid + 70;
    Label(e, card, "FASES Y CONTROL", {18, phasesY});
    for (size_t i = 0; i < std::size(kPhases); ++i) {
        // Index 7 (StopMusic), for example, lands in column 1 of row 1, at x = 218 and y = phasesY
        // + 70.
        const float x = 16 + static_cast<float>(i % 6) * 202;
        const float y = phasesY + 26 + static_cast<float>(i / 6) * 44;
        ui::Button* b = ui::CreateButton(e, card, std::string("Phase") + kPhases[i],
                                         ui::Anchor::TopLeft, {x, y}, {194, 38}, kPhases[i],
                                         i < 6 ? ui::Theme::Red : ui::Theme::Grey, 18);
        // One entry is added per pass to a list that starts empty, so position i is the entry the
        // handler below looks up when clicked.
        board->phaseButtons.emplace_back(kPhases[i], b);
        b->onClick.Add([board, i] { board->RunPhase(board->phaseButtons[i].first); });
    }

    // Volumes, the status line and a way out.
    const float bottomY = phasesY + 26 + 2 * 44 + 6;
    Label(e, card, "Efectos", {18, bottomY + 8});
    ui::Slider* sfx = ui::CreateSlider(e, card, "SfxVolume", ui::Anchor::TopLeft, {130, bottomY},
                                       {330, 40}, ui::Theme::Orange);
    // Set without raising the event, because AdjustSound also turns soundEnabled on, which merely
    // showing the volume should not do.
    sfx->SetValueWithoutNotify(sc->SfxVolume);
    sfx->onValueChanged.Add([sc](float v) { sc->AdjustSound(v); });
    Label(e, card, "Música", {500, bottomY + 8});
    ui::Slider* mus = ui::CreateSlider(e, card, "MusicVolume", ui::Anchor::TopLeft, {610, bottomY},
                                       {330, 40}, ui::Theme::Teal);
    mus->SetValueWithoutNotify(sc->MusicVolume);
    mus->onValueChanged.Add([sc](float v) { sc->AdjustMusic(v); });
    ui::Button* close = ui::CreateButton(e, card, "Close", ui::Anchor::TopLeft, {1004, bottomY - 2},
                                         {220, 46}, "CERRAR (F2)", ui::Theme::Red, 20);
    close->onClick.Add([board] { board->panel->Hide(); });
    // The play and phase methods write to status without a null check, so it must exist before the
    // first of them runs; here that takes a click after the build.
    board->status =
        ui::CreateText(e, card, "Status", ui::Anchor::TopLeft, {18, bottomY + 52}, {1200, 30},
                       "Pulsa un botón para oírlo", 22, ui::Fonts::Body, ui::Theme::TextLight, 2);
    board->status->alignment = ui::TextAlign::Left;
    return board;
}

} // namespace game
