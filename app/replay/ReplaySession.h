#pragma once
// --record and --replay for the gravemire program: the few calls its frame loops make.
//   record: StartRecording before the scene is built; BeforeFrame/AfterFrame around each
//           Engine::Frame; Finish at exit.
//   replay: OpenReplay before anything else (it points the options at the recorded run and at
//           a fresh data folder); BeforeSceneLoad; then NextFrame/AfterFrame per frame.
#include "app/Cli.h"
#include "app/replay/ReplayFile.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace app {

class ReplaySession {
public:
    static constexpr int DivergedExit = 3;
    ReplaySession() = default;
    ~ReplaySession();
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    // --replay: reads and checks the whole file, then sets o to the recorded run (seed,
    // scene, mode, level, screen) with a fresh data folder holding the files the run started
    // from. False with one line naming the file and what is wrong.
    bool OpenReplay(Options& o, std::string* error);
    // Before the first scene is built: a replay sets the recorded screen; a recording takes
    // the data folder as the run finds it and writes the header.
    bool BeforeSceneLoad(engine::Engine& e, const Options& o, const std::string& scene,
                         bool windowed, std::string* error);

    bool recording() const { return writer_ != nullptr; }
    bool replaying() const { return reader_ != nullptr; }
    bool active() const { return recording() || replaying(); }

    // Recording: the frame's unscaled delta and the input the platform delivered before it.
    void BeforeFrame(const engine::Engine& e, float dt,
                     const std::vector<engine::InputEvent>& delivered);
    // Replay: clears last frame's one-shot input and feeds the next recorded frame's input;
    // dt gets its recorded delta. False after the last frame.
    bool NextFrame(engine::Engine& e, float& dt);
    // After each Engine::Frame. Returns DivergedExit (the line printed) when a replay no
    // longer matches its checkpoint, else 0.
    int AfterFrame(const engine::Engine& e);
    // Replay in the window: sleeps so the recorded time passes at real speed.
    void PaceReplay(float dt);
    // At exit: a recording is closed (and copied to replays/last.gmr when windowed); a replay
    // says how it went. Returns the exit code the run ends with.
    int Finish(const engine::Engine& e);

private:
    std::unique_ptr<replay::Reader> reader_;
    std::unique_ptr<replay::Writer> writer_, lastRun_;
    std::filesystem::path replayPath_;
    std::filesystem::path tempData_;
    replay::Frame frame_;
    std::vector<engine::InputEvent> scratch_;
    engine::ScreenSize screen_;
    uint64_t dataHash_ = 0;
    size_t checked_ = 0;
    bool diverged_ = false;
    std::chrono::steady_clock::time_point paceStart_;
    double paced_ = 0;
    bool paceStarted_ = false;
};

} // namespace app
