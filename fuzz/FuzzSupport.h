#pragma once
// What the fuzzers over the stores share: a failed property aborts with its name, and each input
// is written into a scratch folder of the process's own.
#include "engine/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzzsupport {

inline void Check(bool ok, const char* tool, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", tool, what);
        std::abort();
    }
}

// Made on the first call; memory-backed when there is such a folder, as every save flushes.
inline const std::filesystem::path& ScratchDir(const char* prefix) {
    namespace fs = std::filesystem;
    static const fs::path dir = [prefix] {
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / (std::string(prefix) + std::to_string(::getpid()));
        fs::create_directories(d);
        // The log would cost more than the run itself.
        engine::Log::SetSink([](engine::LogLevel, const char*, void*) {}, nullptr);
        return d;
    }();
    return dir;
}

} // namespace fuzzsupport
