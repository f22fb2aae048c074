/*
 * Turns the sound and music description files into playable clips and hands them out by name. Load
 * reads both files, builds one table of entries and starts worker threads; sound effects are
 * queued at once, a song only when something first asks for it. Workers render outside the lock,
 * then publish the clip under it and wake whoever is waiting. The table keeps its size and order
 * once loaded_ is set, so names are looked up without the lock, while the job list and each
 * entry's queued, ready and clip need mutex_.
 */
#include "game/sound/ClipLibrary.h"

#include "engine/Data.h"
#include "engine/Engine.h"
#include "engine/Error.h"
#include "engine/Files.h"
#include "engine/Hash.h"
#include "engine/Log.h"
#include "engine/audio/Mixer.h"
#include "game/sound/SoundController.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#ifdef __linux__
#include <sys/resource.h>
#endif

namespace game {

// The sounds are read before the groups because each group member is checked against them.
SoundFile ParseSoundFile(const engine::DataObject& root) {
    SoundFile f;
    engine::DataObject sounds = root.Object("sounds");
    for (const std::string& key : sounds.Keys())
        f.sounds.push_back(engine::ParseSoundRecipe(sounds.Object(key), key));
    sounds.Finish();
    if (root.Has("groups")) {
        engine::DataObject groups = root.Object("groups");
        for (const std::string& key : groups.Keys()) {
            engine::DataObject list = groups.Array(key);
            if (list.Size() < 1)
                groups.Fail(key, "expected at least one sound name");
            std::vector<std::string>& names = f.groups[key];
            for (size_t i = 0; i < list.Size(); ++i) {
                engine::DataObject e = list.At(i);
                if (!e.IsString())
                    e.Fail({}, "expected a sound name");
                std::string name = e.AsString();
                // Only sounds count here, so a group cannot hold another group or a song. A name
                // listed twice stays in the group twice.
                bool known =
                    std::any_of(f.sounds.begin(), f.sounds.end(),
                                [&](const engine::SoundRecipe& r) { return r.name == name; });
                if (!known)
                    e.Fail({}, "\"" + name + "\" is not one of the sounds");
                names.push_back(std::move(name));
            }
        }
        groups.Finish();
    }
    root.Finish();
    return f;
}

namespace {
bool g_headlessSamples = false;

// Rendered songs: a small header, then the 16-bit frames.
struct CacheHeader {
    // Followed by the 64-bit hash and four 32-bit numbers, this makes a 32-byte header without
    // padding, written and read as raw memory.
    char magic[8] = {'G', 'M', 'S', 'O', 'N', 'G', '1', 0};
    uint64_t hash = 0;
    uint32_t channels = 0, rate = 0, frames = 0, reserved = 0;
};

// Returns nullptr for a file that is absent, too short or made from other input; RenderMusic then
// renders the song and replaces the file.
engine::ClipRef ReadCachedSong(const std::filesystem::path& file, const std::string& name,
                               uint64_t hash, uint32_t frames) {
    std::ifstream in(file, std::ios::binary);
    CacheHeader h, want;
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h))
        return nullptr;
    // The frame count is compared before the buffer is allocated, so its size comes from the
    // song's own length and not from the file.
    if (std::memcmp(h.magic, want.magic, sizeof h.magic) != 0 || h.hash != hash ||
        h.channels != 2 || h.rate != static_cast<uint32_t>(engine::Mixer::kSampleRate) ||
        h.frames != frames)
        return nullptr;
    std::vector<int16_t> pcm(static_cast<size_t>(frames) * 2);
    if (!in.read(reinterpret_cast<char*>(pcm.data()),
                 static_cast<std::streamsize>(pcm.size() * sizeof(int16_t))))
        return nullptr;
    return engine::AudioClip::FromInt16(name, 2, engine::Mixer::kSampleRate, std::move(pcm));
}

void WriteCachedSong(const std::filesystem::path& file, const engine::AudioClip& clip,
                     uint64_t hash) {
    CacheHeader h;
    h.hash = hash;
    h.channels = static_cast<uint32_t>(clip.channels());
    h.rate = static_cast<uint32_t>(clip.sampleRate());
    h.frames = clip.frames();
    // The size counts two channels, so the clip must be stereo: 1000 frames give 32 + 1000 * 2 * 2
    // = 4032 bytes.
    std::string bytes(sizeof h + static_cast<size_t>(clip.frames()) * 2 * sizeof(int16_t), '\0');
    std::memcpy(bytes.data(), &h, sizeof h);
    std::memcpy(bytes.data() + sizeof h, clip.int16Data(), bytes.size() - sizeof h);
    // An error here is not reported on its own; the write below then fails and logs it. A failed
    // write costs only the cached copy, as the caller still has its clip.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string err;
    if (!engine::Files::WriteAtomic(file, bytes, &err))
        engine::Log::Warning("Sound: could not keep '%s' in the music cache: %s",
                             clip.name().c_str(), err.c_str());
}
} // namespace

ClipLibrary::~ClipLibrary() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that a worker between testing its wait condition and falling
        // asleep cannot miss the wake-up. Jobs still in the queue are dropped.
        stopping_ = true; // the workers finish the clip in hand and stop
    }
    work_.notify_all();
    for (std::thread& t : threads_)
        if (t.joinable())
            t.join();
}

ClipLibrary& ClipLibrary::Shared() {
    static ClipLibrary library;
    return library;
}

// Has an effect only before the first For, which reads the flag once when it loads the library.
void ClipLibrary::SetHeadlessSamples(bool render) {
    g_headlessSamples = render;
}

// The first call loads from this engine's paths; later calls return the same library, whatever
// engine they pass.
ClipLibrary& ClipLibrary::For(const engine::Engine& engine) {
    ClipLibrary& lib = Shared();
    if (!lib.loaded()) {
        LoadOptions o;
        o.samples = !engine.headless() || g_headlessSamples;
        o.musicCache = engine.dataDir() / "music-cache";
        lib.Load(engine.AssetPath("data/sounds.json"), engine.AssetPath("data/music.json"), o);
    }
    return lib;
}

void ClipLibrary::Load(const std::filesystem::path& soundsJson,
                       const std::filesystem::path& musicJson, unsigned threads) {
    LoadOptions o;
    o.threads = threads;
    Load(soundsJson, musicJson, o);
}

void ClipLibrary::Load(const std::filesystem::path& soundsJson,
                       const std::filesystem::path& musicJson, const LoadOptions& options) {
    // Held for the whole load, so a second caller waits and then finds the work done. If a file is
    // rejected, the exception leaves loaded_ false and a later call starts again.
    std::lock_guard lock(mutex_);
    if (loaded_.load())
        return;
    start_ = std::chrono::steady_clock::now();
    {
        engine::DataFile file = engine::DataFile::Load(soundsJson);
        sounds_ = ParseSoundFile(file.Root());
    }
    book_ = LoadMusic(musicJson);
    {
        // The raw bytes are hashed, so any edit of the music file, even to its spacing, makes
        // every cached song stale.
        std::ifstream in(musicJson, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        engine::Hasher h;
        h.Bytes(bytes.data(), bytes.size());
        musicHash_ = h.value();
    }
    musicCache_ = options.musicCache;
    std::vector<Entry> entries;
    for (size_t i = 0; i < sounds_.sounds.size(); ++i)
        entries.push_back({sounds_.sounds[i].name, false, i, nullptr, false});
    for (size_t i = 0; i < book_.songs.size(); ++i) {
        const std::string& name = book_.songs[i].name;
        // Songs, sounds and groups share one set of names because lookups go by name alone. The
        // entries already include the earlier songs, so a repeated song is caught too.
        bool taken = sounds_.groups.count(name) > 0;
        for (const Entry& e : entries)
            taken = taken || e.name == name;
        if (taken)
            throw engine::DataError(musicJson.filename().string() + ": songs." + name +
                                    ": the name is taken by a sound or group of " +
                                    soundsJson.filename().string());
        entries.push_back({name, true, i, nullptr, false});
    }
    entries_ = std::move(entries);
    remaining_ = entries_.size();
    effectsLeft_ = sounds_.sounds.size();
    // Without samples each clip carries just its length, so code that times sounds still works. No
    // worker is started.
    if (!options.samples) {
        for (Entry& e : entries_) {
            e.clip = e.music ? engine::AudioClip::LengthOnly(e.name, 2, engine::Mixer::kSampleRate,
                                                             SongFrames(book_.songs[e.index]))
                             : engine::AudioClip::LengthOnly(
                                   e.name, engine::SynthesizedChannels(sounds_.sounds[e.index]),
                                   engine::Mixer::kSampleRate,
                                   engine::SynthesizedFrames(sounds_.sounds[e.index]));
            // Marking the entry queued keeps RequestLocked from adding a job that no thread would
            // take.
            e.ready = e.queued = true;
        }
        remaining_ = effectsLeft_ = 0;
        loaded_.store(true);
        return;
    }
    jobs_.reserve(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].music) {
            entries_[i].queued = true;
            jobs_.push_back(i);
        }
    // Set after the table and the job list are complete, since readers test this flag before they
    // touch the entries without the lock.
    loaded_.store(true);
    // Zero means choose by the machine: 4 cores give 3 workers, one core or an unknown count gives
    // max(2, n) - 1 = 1, and kMaxThreads is the upper limit.
    unsigned threads = options.threads;
    // One core is left to the main thread when there are several.
    if (threads == 0)
        threads = std::min(kMaxThreads, std::max(2u, std::thread::hardware_concurrency()) - 1);
    for (unsigned i = 0; i < threads; ++i)
        threads_.emplace_back([this] { Worker(); });
}

// The caller must hold mutex_. The queued flag is never cleared, so an entry is rendered at most
// once, even when that fails.
void ClipLibrary::RequestLocked(const Entry& e) const {
    if (e.queued)
        return;
    e.queued = true;
    // The index comes from the entry's address, so e must be the element inside entries_ and not a
    // copy.
    jobs_.push_back(static_cast<size_t>(&e - entries_.data()));
    work_.notify_one();
}

void ClipLibrary::Worker() {
#ifdef __linux__
    // Below the main thread, so that on a machine with fewer cores than workers the frames
    // keep their pace while the clips render (Linux's nice value is per thread).
    setpriority(PRIO_PROCESS, 0, 5);
#endif
    for (;;) {
        size_t job;
        {
            std::unique_lock lock(mutex_);
            // Jobs are not removed from the list; nextJob_ moves past those taken, and the two are
            // equal when there is nothing to do.
            work_.wait(lock, [this] { return stopping_ || nextJob_ < jobs_.size(); });
            if (stopping_)
                return;
            job = jobs_[nextJob_++];
        }
        // Runs without the lock, so other workers can take jobs and callers can make requests
        // during a long render.
        RenderJob(job);
    }
}

// Works without the lock, reading only what Load has set. The key mixes the music file's hash with
// the song's name, while the cache file is named after the song alone, so a new version overwrites
// the old one.
engine::ClipRef ClipLibrary::RenderMusic(const Entry& e) {
    const MusicSong& song = book_.songs[e.index];
    engine::Hasher h;
    h.U64(musicHash_);
    h.Str(song.name);
    const uint64_t key = h.value();
    std::filesystem::path file;
    if (!musicCache_.empty()) {
        file = musicCache_ / (song.name + ".pcm");
        // SongFrames has to agree with the length RenderSong produces, or the stored file would be
        // refused each time.
        if (engine::ClipRef c = ReadCachedSong(file, song.name, key, SongFrames(song))) {
            fromCache_.fetch_add(1);
            return c;
        }
    }
    engine::ClipRef clip = RenderSong(book_, song);
    if (!file.empty() && clip)
        WriteCachedSong(file, *clip, key);
    return clip;
}

void ClipLibrary::RenderJob(size_t i) {
    const auto t0 = std::chrono::steady_clock::now();
    Entry& e = entries_[i];
    engine::ClipRef clip;
    // An exception that left the thread would end the program. Here the clip stays null but is
    // still marked ready below, so a caller blocked in Get wakes up and receives nullptr.
    try {
        clip = e.music ? RenderMusic(e)
                       : engine::AudioClip::ToInt16(engine::Synthesize(sounds_.sounds[e.index]));
    } catch (const std::exception& ex) {
        engine::Log::Error("Sound: could not render '%s': %s", e.name.c_str(), ex.what());
    }
    const auto t1 = std::chrono::steady_clock::now();
    auto ms = [](auto a, auto b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    {
        std::lock_guard lock(mutex_);
        e.clip = std::move(clip);
        e.ready = true;
        // This adds up the work of all threads, so two clips rendered side by side for 100 ms each
        // count as 200. Load and store are enough because the lock is held.
        busyMs_.store(busyMs_.load() + ms(t0, t1));
        // Time since Load began, taken when the last effect is finished.
        if (!e.music && --effectsLeft_ == 0)
            effectsMs_.store(ms(start_, t1));
        // Songs count here as well, so this is reached only once every song has been requested and
        // rendered.
        if (--remaining_ == 0)
            musicMs_.store(ms(start_, t1));
    }
    // Wakes all waiters, since each may be waiting for a different clip or for the whole library.
    done_.notify_all();
}

const ClipLibrary::Entry* ClipLibrary::Find(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name)
            return &e;
    return nullptr;
}

// Blocks until the clip is rendered, which for a song nobody has asked for yet means the whole
// render or a cache read. Gives nullptr for an unknown name or a failed render.
engine::ClipRef ClipLibrary::Get(std::string_view name) {
    if (!loaded_.load())
        return nullptr;
    const Entry* e = Find(name);
    if (!e)
        return nullptr;
    std::unique_lock lock(mutex_);
    RequestLocked(*e);
    done_.wait(lock, [e] { return e->ready; });
    return e->clip;
}

// Does not wait for rendering: the first call for a song queues it and returns nullptr, and a
// later call finds the clip.
engine::ClipRef ClipLibrary::TryGet(std::string_view name) const {
    if (!loaded_.load())
        return nullptr;
    const Entry* e = Find(name);
    if (!e)
        return nullptr;
    std::lock_guard lock(mutex_);
    RequestLocked(*e);
    return e->ready ? e->clip : nullptr;
}

// All or nothing: out is changed only when every clip is there. A name that is not a group is
// treated as a group of one.
bool ClipLibrary::TryGetGroup(std::string_view name, std::vector<engine::ClipRef>& out) const {
    if (!loaded_.load())
        return false;
    auto it = sounds_.groups.find(name);
    std::vector<engine::ClipRef> clips;
    if (it == sounds_.groups.end()) {
        engine::ClipRef one = TryGet(name);
        if (!one)
            return false;
        clips.push_back(std::move(one));
    } else {
        for (const std::string& n : it->second) {
            engine::ClipRef c = TryGet(n);
            if (!c)
                return false;
            clips.push_back(std::move(c));
        }
    }
    out = std::move(clips);
    return true;
}

// The blocking counterpart of TryGetGroup. Clips that failed to render are left out, so the result
// can be shorter than the group or empty.
std::vector<engine::ClipRef> ClipLibrary::GetGroup(std::string_view name) {
    std::vector<engine::ClipRef> out;
    if (!loaded_.load())
        return out;
    auto it = sounds_.groups.find(name);
    if (it == sounds_.groups.end()) {
        if (engine::ClipRef one = Get(name))
            out.push_back(std::move(one));
        return out;
    }
    for (const std::string& n : it->second)
        if (engine::ClipRef c = Get(n))
            out.push_back(std::move(c));
    return out;
}

// Tells whether the name is known, not whether its clip is rendered.
bool ClipLibrary::Has(std::string_view name) const {
    return loaded_.load() && (Find(name) || sounds_.groups.count(name) > 0);
}

bool ClipLibrary::ready() const {
    std::lock_guard lock(mutex_);
    return loaded_.load() && remaining_ == 0;
}

void ClipLibrary::WaitAll() {
    if (!loaded_.load())
        return;
    std::unique_lock lock(mutex_);
    // Songs nobody has asked for must be queued first, or remaining_ would never reach zero and
    // the wait would not end.
    for (const Entry& e : entries_)
        RequestLocked(e);
    done_.wait(lock, [this] { return remaining_ == 0; });
}

std::vector<std::string> ClipLibrary::SoundNames() const {
    std::vector<std::string> out;
    for (const Entry& e : entries_)
        if (!e.music)
            out.push_back(e.name);
    return out;
}

std::vector<std::string> ClipLibrary::MusicNames() const {
    std::vector<std::string> out;
    for (const Entry& e : entries_)
        if (e.music)
            out.push_back(e.name);
    return out;
}

std::vector<std::string> ClipLibrary::GroupNames() const {
    std::vector<std::string> out;
    for (const auto& [name, _] : sounds_.groups)
        out.push_back(name);
    return out;
}

// Meant to be called again until it returns true. Fields that already hold a clip are kept, so
// each call only fills the gaps.
bool ClipLibrary::TryDress(SoundController& c) const {
    bool done = true;
    auto fill = [&](engine::ClipRef& field, std::string_view name) {
        // A name the library does not have is passed over and does not hold back the result.
        if (field || !Find(name))
            return;
        field = TryGet(name);
        done = done && field != nullptr;
    };
    if (c.StarHorde.empty() && Has("StarHorde"))
        done = TryGetGroup("StarHorde", c.StarHorde) && done;
    fill(c.roundEnd, "roundEnd");
    fill(c.LastSigh, "LastSigh");
    fill(c.DefaultMusic, "DefaultMusic");
    fill(c.quietTimeClip, "quietTimeClip");
    fill(c.bossFightMusic, "bossFightMusic");
    fill(c.GameOverMusic, "GameOverMusic");
    // Before loading no name is found and done stays true, so the flag is needed to report false.
    return done && loaded_.load();
}

// Waits for each clip in turn and overwrites what the fields held, with nullptr where the library
// has no such name.
void ClipLibrary::Dress(SoundController& c) {
    c.StarHorde = GetGroup("StarHorde");
    c.roundEnd = Get("roundEnd");
    c.LastSigh = Get("LastSigh");
    c.DefaultMusic = Get("DefaultMusic");
    c.quietTimeClip = Get("quietTimeClip");
    c.bossFightMusic = Get("bossFightMusic");
    c.GameOverMusic = Get("GameOverMusic");
}

} // namespace game
