// The program as a player starts it, headless, in child processes.
//
// startup: exec of `gravemire --headless` to the end of a run of one frame of the game scene
// (an upper bound of exec to first frame; goal: under 100 ms), fresh data folder each time.
// Reports the median over the iterations and the child's peak RSS.
// headless_run_rss: peak RSS of a 300 s bot run of the game scene (goal: under 80 MB), and
// its wall seconds.
// GM_APP_BINARY in the environment runs another build of the program (before/after figures).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Child {
    double ms = 0;
    double peakMb = 0;
    int status = -1;
};

Child RunApp(std::vector<std::string> args) {
    const fs::path dir =
        fs::temp_directory_path() / ("gravemire-bench-startup-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const char* app = std::getenv("GM_APP_BINARY");
    args.insert(args.begin(),
                {app ? app : GM_APP_BINARY, "--headless", "--data-dir", dir.string()});
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    Child c;
    const auto t0 = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0) {
        struct rusage ru {};
        wait4(pid, &c.status, 0, &ru);
        c.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        c.peakMb = static_cast<double>(ru.ru_maxrss) / 1024.0;
    }
    posix_spawn_file_actions_destroy(&fa);
    fs::remove_all(dir);
    return c;
}

void startup(benchmark::State& state) {
    std::vector<double> ms;
    double peak = 0;
    for (auto _ : state) {
        Child c = RunApp({"--scene", "GameScene", "--autoplay", "--seconds", "0.02"});
        if (c.status != 0) {
            state.SkipWithError("gravemire did not run");
            return;
        }
        ms.push_back(c.ms);
        peak = std::max(peak, c.peakMb);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["startup_ms"] = ms[ms.size() / 2];
    state.counters["peak_rss_mb"] = peak;
}
BENCHMARK(startup)->Iterations(7)->Unit(benchmark::kMillisecond)->UseRealTime();

void headless_run_rss(benchmark::State& state) {
    Child c;
    for (auto _ : state)
        c = RunApp({"--scene", "GameScene", "--autoplay", "--mode", "endless", "--seconds", "300"});
    if (c.status != 0) {
        state.SkipWithError("gravemire did not run");
        return;
    }
    state.counters["peak_rss_mb"] = c.peakMb;
    state.counters["wall_s"] = c.ms / 1000.0;
}
BENCHMARK(headless_run_rss)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
