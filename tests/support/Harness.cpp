/*
 * Runs a headless engine on a private temporary folder and steps it frame by frame. The scene
 * constructor first delegates to the seed constructor, which builds the engine, then registers and
 * loads. Frames and Seconds both advance through Frame, so input is handled alike in each.
 * RunUnprivileged stands apart and uses a forked child.
 */
#include "tests/support/Harness.h"

#include "engine/audio/AudioModule.h"

#include <atomic>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace gmtest {

namespace fs = std::filesystem;

int RunUnprivileged(int (*body)(const fs::path&), const fs::path& dir) {
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        // The group goes first, since after setuid the process may no longer change it. Exit
        // status 99 means the drop failed.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(99);
        // Remains the exit status if body throws.
        int code = 98;
        try {
            code = body(dir);
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    fs::path base = fs::temp_directory_path();
    for (;;) {
        // The process id separates parallel test programs and the counter separates folders within
        // one. If the name already exists, create_directory returns false and the next number is
        // tried.
        path_ = base /
                ("gravemire-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::error_code ec;
        if (fs::create_directory(path_, ec))
            break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form reports failure without throwing from the destructor.
    fs::remove_all(path_, ec);
}

Harness::Harness(uint64_t seed) {
    engine::EngineConfig cfg;
    cfg.dataDir = dir_.path();
    cfg.assetsDir = GM_SOURCE_ASSETS;
    cfg.seed = seed;
    cfg.headless = true;
    engine_ = std::make_unique<engine::Engine>(cfg);
    // Installed up front: a source's Awake inside another module's hook must not add one.
    engine::AudioModule::For(*engine_);
}

Harness::Harness(void (*registerScenes)(engine::Engine&), const std::string& scene, uint64_t seed)
    : Harness(seed) {
    registerScenes(*engine_);
    engine_->LoadSceneNow(scene);
}

void Harness::Frame(float dt) {
    engine_->Frame(dt);
    // Cleared after the step, so input fed between two calls is still there for the next frame.
    engine_->input().BeginFrame();
}

void Harness::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i)
        Frame(dt);
}

void Harness::Seconds(double seconds) {
    // The small slack keeps rounding in the summed frame times from costing an extra frame when
    // the total lands just under the target.
    double end = engine_->time().unscaledTime + seconds - 1e-9;
    while (engine_->time().unscaledTime < end)
        Frame();
}

} // namespace gmtest
