#pragma once
// The game's sounds and music, made at load (no audio file ships): the effects from recipes in
// assets/data/sounds.json, the music from the patterns of assets/data/music.json. The files
// are read and checked at once (a bad file throws DataError naming the file and key); the
// effects are synthesised on a few background threads so the first frame does not wait for
// them, each song only when it is first asked for (or read back from the music cache in the
// data folder, where a rendered song is kept under its recipe's hash). Samples are 16-bit.
// A library loaded without samples (headless runs nobody hears) makes every clip at once with
// its true length and no samples, so sources time them exactly as they would the real ones.
// Clips are found by the names the scenes and components use ("DefaultMusic", "StarHorde",
// "PistolFire"); a lookup waits for that clip if it is not rendered yet.
//
// sounds.json: { "version": 1, "sounds": { name: recipe (engine/audio/Synth.h), ... },
//                "groups": { name: [sound names, at least one], ... } }
// A group is a set picked from at random (zombie groans, casings, stingers).
//
// One library serves the whole process (Shared); the scenes share its clips, which stay in
// memory until exit. Thread-safe: lookups may come from any thread.
#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "game/sound/Sequencer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {
class DataObject;
class Engine;
} // namespace engine

namespace game {

class SoundController;

struct SoundFile {
    std::vector<engine::SoundRecipe> sounds;
    std::map<std::string, std::vector<std::string>, std::less<>> groups;
};
SoundFile ParseSoundFile(const engine::DataObject& root);

class ClipLibrary {
public:
    // Music names besides the level phases: the menus' theme.
    static constexpr std::string_view MenuTheme = "mainTheme";

    ClipLibrary() = default;
    ~ClipLibrary(); // waits for the render threads
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    // The process-wide library, as loaded so far.
    static ClipLibrary& Shared();
    // Shared(), loading data/sounds.json and data/music.json of the engine's assets folder on
    // the first call. Call it as the app starts so that rendering overlaps the first frames.
    // A headless engine loads without samples unless SetHeadlessSamples(true) was called (a
    // program that records what a headless run plays); the music cache is the data folder's.
    static ClipLibrary& For(const engine::Engine& engine);
    static void SetHeadlessSamples(bool render);

    struct LoadOptions {
        // Background render threads; 0: one fewer than the machine has cores, at most kMaxThreads.
        unsigned threads = 0;
        // False: clips with their lengths only, made at once, no thread started.
        bool samples = true;
        // Folder of rendered songs; empty: none kept.
        std::filesystem::path musicCache;
    };
    static constexpr unsigned kMaxThreads = 3;

    // Reads and checks both files now, then renders the effects on the background threads,
    // which run a little below the main thread's priority. Only the first call loads; later
    // ones do nothing.
    void Load(const std::filesystem::path& soundsJson, const std::filesystem::path& musicJson,
              unsigned threads = 0);
    void Load(const std::filesystem::path& soundsJson, const std::filesystem::path& musicJson,
              const LoadOptions& options);
    bool loaded() const { return loaded_.load(); }
    // Render threads started by Load.
    size_t workers() const { return threads_.size(); }

    // The clip of that sound or song, waiting for it to be rendered; null for an unknown name
    // (or before Load).
    engine::ClipRef Get(std::string_view name);
    // The clip when it is ready now; null otherwise (a song not asked for yet starts to render).
    engine::ClipRef TryGet(std::string_view name) const;
    // The clips of a group (or of the one sound of that name), waiting for them.
    std::vector<engine::ClipRef> GetGroup(std::string_view name);
    // The group's clips when all of them are rendered (out is replaced); false otherwise.
    bool TryGetGroup(std::string_view name, std::vector<engine::ClipRef>& out) const;
    bool Has(std::string_view name) const;
    // Every clip rendered.
    bool ready() const;
    // Asks for every song and waits until everything is rendered.
    void WaitAll();
    // Songs read back from the music cache instead of rendered.
    int songsFromCache() const { return fromCache_.load(); }

    std::vector<std::string> SoundNames() const;
    std::vector<std::string> MusicNames() const;
    std::vector<std::string> GroupNames() const;

    // Gives a sound controller the stingers and the musics of the level phases, waiting for
    // them.
    void Dress(SoundController& controller);
    // The same without waiting: fills in what is rendered (fields already set are kept);
    // true once nothing is missing (names the files do not have count as done).
    bool TryDress(SoundController& controller) const;

    // Wall-clock milliseconds from Load to the last effect and to the last song rendered
    // (0 until then), and the sum of the render threads' busy time.
    double effectsMilliseconds() const { return effectsMs_.load(); }
    double musicMilliseconds() const { return musicMs_.load(); }
    double busyMilliseconds() const { return busyMs_.load(); }

private:
    struct Entry {
        std::string name;
        bool music = false;
        size_t index = 0; // into recipes_ or book_.songs
        engine::ClipRef clip;
        bool ready = false;
        mutable bool queued = false; // under mutex_
    };
    const Entry* Find(std::string_view name) const;
    // Queues a song's render if it is not queued yet; mutex_ held.
    void RequestLocked(const Entry& e) const;
    void RenderJob(size_t entry);
    engine::ClipRef RenderMusic(const Entry& e);
    void Worker();

    SoundFile sounds_;
    MusicBook book_;
    std::vector<Entry> entries_; // effects first, then songs; fixed after Load
    std::atomic<bool> loaded_{false};
    mutable std::mutex mutex_;
    std::condition_variable done_;
    mutable std::condition_variable work_;
    mutable std::vector<size_t> jobs_; // entries to render, first asked first (under mutex_)
    mutable size_t nextJob_ = 0;
    bool stopping_ = false;
    std::filesystem::path musicCache_;
    uint64_t musicHash_ = 0; // of music.json's bytes: the cache key with each song's name
    std::atomic<int> fromCache_{0};
    size_t remaining_ = 0;
    size_t effectsLeft_ = 0;
    std::vector<std::thread> threads_;
    std::chrono::steady_clock::time_point start_;
    std::atomic<double> effectsMs_{0}, musicMs_{0}, busyMs_{0};
};

} // namespace game
