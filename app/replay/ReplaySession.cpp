/*
 * Records a live run into a replay file, or plays one back and compares the engine's state with
 * each recorded checkpoint. Which one happens depends on whether writer_ or reader_ is set; with
 * neither, the per-frame hooks and Finish do nothing. BeforeSceneLoad must run before the first
 * frame, because it sets the screen size that BeforeFrame compares against and the data hash that
 * AfterFrame uses to explain a divergence. In a replay, NextFrame feeds the input and delta, the
 * caller runs the engine, and AfterFrame checks the result. A divergence is remembered in
 * diverged_, which ends the feed and decides the exit code in Finish.
 */
#include "app/replay/ReplaySession.h"

#include "engine/Files.h"
#include "engine/Log.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace app {

namespace fs = std::filesystem;
using engine::InputEvent;
using engine::InputEventType;

namespace {
bool Mismatch(const char* what, const std::string& recorded, const std::string& now) {
    if (recorded == now)
        return false;
    engine::Log::Warning("Replay: recorded with %s %s, playing with %s", what, recorded.c_str(),
                         now.c_str());
    return true;
}
} // namespace

ReplaySession::~ReplaySession() {
    if (!tempData_.empty()) {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(tempData_, ec);
    }
}

bool ReplaySession::OpenReplay(Options& o, std::string* error) {
    replayPath_ = o.replay;
    reader_ = replay::Reader::Open(replayPath_, error);
    if (!reader_)
        return false;
    const replay::Header& h = reader_->header();
    // The replay plays in a data folder of its own, so the player's progress is never touched.
    std::string tmpl = (fs::temp_directory_path() / "gravemire-replay-XXXXXX").string();
    // mkdtemp creates the folder and replaces the trailing X characters in place, so tmpl holds
    // the real name afterwards.
    if (!mkdtemp(tmpl.data())) {
        *error = "--replay: cannot make a temporary data folder in " +
                 fs::temp_directory_path().string();
        reader_.reset();
        return false;
    }
    // Set before any file is written, so the destructor also removes the folder when a later write
    // fails.
    tempData_ = tmpl;
    for (const replay::DataFile& f : h.files) {
        std::string werr;
        std::string_view bytes(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size());
        if (!engine::Files::WriteAtomic(tempData_ / f.name, bytes, &werr)) {
            *error = "--replay: cannot prepare the data folder: " + werr;
            reader_.reset();
            return false;
        }
    }
    o.dataDir = tempData_.string();
    o.seed = h.seed;
    o.scene = h.scene;
    o.mode = h.mode;
    o.level = h.level;
    o.popup = h.popup;
    o.autoplay = h.autoplay;
    // Reverses the encoding in BeforeSceneLoad: "" becomes -1 (none named) and "2" becomes 2.
    o.character = h.character.empty() ? -1 : std::atoi(h.character.c_str());
    o.width = h.width;
    o.height = h.height;
    // This run's own window option decides here, not the recorded windowed flag.
    o.headless = !o.window;
    o.seconds = -1;
    o.screenshot.clear();
    // A different program version only warns; the checkpoints decide whether the run still
    // matches.
    Mismatch("gravemire", h.programVersion, GM_VERSION);
    return true;
}

bool ReplaySession::BeforeSceneLoad(engine::Engine& e, const Options& o, const std::string& scene,
                                    bool windowed, std::string* error) {
    // Computed ahead of the replay branch because both sides need it: a recording stores it, a
    // replay compares it after a divergence.
    dataHash_ = replay::HashFolder(e.AssetPath("data"));
    if (replaying()) {
        e.SetScreenSize({reader_->header().width, reader_->header().height});
        return true;
    }
    if (o.record.empty())
        return true;
    replay::Header h;
    h.programVersion = GM_VERSION;
    h.seed = o.seed;
    h.scene = scene;
    h.mode = o.mode;
    h.level = o.level;
    h.popup = o.popup;
    h.autoplay = o.autoplay;
    if (o.character >= 0)
        h.character = std::to_string(o.character);
    h.windowed = windowed;
    h.width = e.screen().width;
    h.height = e.screen().height;
    h.dataHash = dataHash_;
    std::string warning;
    // The output path is skipped so that an earlier recording left in the data folder isn't
    // embedded in the new one.
    h.files = replay::SnapshotFolder(e.dataDir(), {fs::path(o.record)}, &warning);
    if (!warning.empty())
        engine::Log::Warning("Replay: %s", warning.c_str());
    screen_ = e.screen();
    writer_ = std::make_unique<replay::Writer>();
    if (!writer_->Open(o.record, h, error)) {
        writer_.reset();
        return false;
    }
    if (windowed) {
        // The last windowed run is kept where a player can find it and send it.
        lastRun_ = std::make_unique<replay::Writer>();
        std::string lerr;
        fs::path last = e.dataDir() / "replays" / "last.gmr";
        std::error_code ec;
        // Both paths are resolved first so that two writers never share one file. When they match,
        // lerr stays empty and the second copy is dropped silently; a failed open only warns, and
        // the main recording goes on.
        if (fs::weakly_canonical(last, ec) == fs::weakly_canonical(o.record, ec) ||
            !lastRun_->Open(last, h, &lerr)) {
            if (!lerr.empty())
                engine::Log::Warning("Replay: %s", lerr.c_str());
            lastRun_.reset();
        }
    }
    engine::Log::Info("Replay: recording to %s", o.record.c_str());
    return true;
}

void ReplaySession::BeforeFrame(const engine::Engine& e, float dt,
                                const std::vector<InputEvent>& delivered) {
    if (!writer_)
        return;
    const InputEvent* events = delivered.data();
    size_t count = delivered.size();
    engine::ScreenSize now = e.screen();
    bool sized = false;
    for (const InputEvent& ev : delivered)
        sized |= ev.type == InputEventType::ScreenSize;
    // A delivered ScreenSize event already records the change. Otherwise one is put ahead of the
    // frame's input: if the last size was 1280x720 and the engine now has 800x600, the frame
    // starts with an 800x600 event.
    if (!sized && (now.width != screen_.width || now.height != screen_.height)) {
        // The program set the screen itself (headless --size): the replay must too.
        scratch_.clear();
        scratch_.push_back(InputEvent::MakeScreen(now.width, now.height));
        scratch_.insert(scratch_.end(), delivered.begin(), delivered.end());
        events = scratch_.data();
        count = scratch_.size();
    }
    screen_ = now;
    writer_->AddFrame(dt, events, count);
    if (lastRun_)
        lastRun_->AddFrame(dt, events, count);
}

bool ReplaySession::NextFrame(engine::Engine& e, float& dt) {
    if (!reader_ || diverged_ || !reader_->Next(frame_))
        return false;
    // Must come before the events are applied, or it would clear the input just fed.
    e.input().BeginFrame();
    for (const InputEvent& ev : frame_.events)
        engine::ApplyInputEvent(e, ev);
    dt = frame_.dt;
    return true;
}

int ReplaySession::AfterFrame(const engine::Engine& e) {
    if (writer_) {
        writer_->AfterFrame(e);
        if (lastRun_)
            lastRun_->AfterFrame(e);
        return 0;
    }
    if (!reader_)
        return 0;
    // Null on frames that don't end a chunk, so most frames are not compared.
    const replay::Checkpoint* c = reader_->CheckpointHere();
    if (!c)
        return 0;
    std::string diff = replay::CompareCheckpoint(*c, e);
    if (diff.empty()) {
        ++checked_;
        return 0;
    }
    diverged_ = true;
    std::string why;
    // Only one cause is given, and differing data takes precedence over a differing version.
    if (reader_->header().dataHash != dataHash_)
        why = "; the game data differ from the recording's";
    else if (reader_->header().programVersion != GM_VERSION)
        why = "; it was recorded by gravemire " + reader_->header().programVersion;
    // checked_ counts matches so far, so after 4 matches the failing checkpoint is printed as 5.
    std::fprintf(stderr,
                 "gravemire: %s: diverged at frame %lld (checkpoint %zu, %.2f s of play): %s%s\n",
                 replayPath_.c_str(), static_cast<long long>(c->frame), checked_ + 1,
                 e.time().unscaledTime, diff.c_str(), why.c_str());
    std::fprintf(stderr, "gravemire: if the game changed on purpose, record the run again (the "
                         "test corpus: scripts/record-replays)\n");
    return DivergedExit;
}

void ReplaySession::PaceReplay(float dt) {
    auto now = std::chrono::steady_clock::now();
    if (!paceStarted_) {
        paceStart_ = now;
        paceStarted_ = true;
    }
    // Due times come from the running total, not from the previous wake-up, so sleep overshoot
    // doesn't add up.
    paced_ += dt;
    auto due = paceStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(paced_));
    // Up to 250 ms late, frames run without sleeping until they catch up. Beyond that the start
    // moves: with paced_ at 10.0 s and 10.4 s elapsed, it shifts by 0.4 s, and the next frame is
    // due one delta from now.
    if (due > now)
        std::this_thread::sleep_until(due);
    else if (now - due > std::chrono::milliseconds(250))
        paceStart_ = now - std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(paced_)); // fell behind: no rush
}

int ReplaySession::Finish(const engine::Engine& e) {
    if (writer_) {
        writer_->Finish(e);
        if (lastRun_)
            lastRun_->Finish(e);
        engine::Log::Info("Replay: %lld frames written to %s",
                          static_cast<long long>(writer_->frames()), writer_->path().c_str());
        return 0;
    }
    if (!reader_)
        return 0;
    if (diverged_)
        return DivergedExit;
    // Stopping before the last frame is reported but still returns 0; only a divergence gives a
    // nonzero code.
    if (reader_->framesRead() < reader_->frameCount()) {
        std::fprintf(stderr,
                     "gravemire: %s: stopped at frame %lld of %lld (%zu checkpoints "
                     "matched)\n",
                     replayPath_.c_str(), static_cast<long long>(reader_->framesRead()),
                     static_cast<long long>(reader_->frameCount()), checked_);
        return 0;
    }
    std::fprintf(stderr, "gravemire: %s: %lld frames replayed, %zu checkpoints matched%s\n",
                 replayPath_.c_str(), static_cast<long long>(reader_->frameCount()), checked_,
                 reader_->complete() ? "" : " (the recording stopped early: it has no end record)");
    return 0;
}

} // namespace app
