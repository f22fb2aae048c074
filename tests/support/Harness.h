#pragma once
// A headless engine for tests: a fresh temporary data folder, the source assets, fixed 1/60 s
// frames. Steps clear the per-frame input first, as the platform does.
#include "engine/Engine.h"

#include <filesystem>
#include <string>

namespace gmtest {

// A temporary folder removed when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Runs body in a child process without the right to read files of mode 0 (as root it drops to
// the user "nobody" first) and returns its exit status, or -1 when it did not exit.
int RunUnprivileged(int (*body)(const std::filesystem::path&), const std::filesystem::path& dir);

class Harness {
public:
    explicit Harness(uint64_t seed = 1);
    // Registers scenes with the given function (e.g. scenes::RegisterAll) and loads one now.
    Harness(void (*registerScenes)(engine::Engine&), const std::string& scene, uint64_t seed = 1);
    engine::Engine& engine() { return *engine_; }
    engine::Engine* operator->() { return engine_.get(); }
    // One 1/60 s frame; input fed before it (through engine().input()) is seen by it.
    void Frame(float dt = 1.0f / 60.0f);
    void Frames(int n, float dt = 1.0f / 60.0f);
    // Frames of 1/60 s until at least seconds of unscaled time have passed.
    void Seconds(double seconds);
    const std::filesystem::path& dataDir() const { return dir_.path(); }

private:
    TempDir dir_;
    std::unique_ptr<engine::Engine> engine_;
    bool inputFresh_ = true;
};

} // namespace gmtest
