/*
 * Resolves the folder to a canonical path, checks that it is a directory, then either logs it for
 * a headless engine or spawns xdg-open on it with the current environment. A refusal or failed
 * start is logged and returned as false.
 */
#include "engine/OpenFolder.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <system_error>

extern char** environ;

namespace engine {

bool OpenFolder(const Engine& e, const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::canonical(folder, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        Log::Warning("Refused to open %s: not a folder", folder.string().c_str());
        return false;
    }
    std::string path = dir.string();
    if (e.headless()) {
        Log::Info("Open folder (headless, no file manager started): %s", path.c_str());
        return true;
    }
    // argv takes non-const char pointers, hence the local array and the non-const path; both
    // outlive the spawn call.
    char prog[] = "xdg-open";
    char* argv[] = {prog, path.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("Could not start xdg-open for %s", path.c_str());
        return false;
    }
    // WNOHANG returns at once, so true means the opener started, not that it has shown the folder.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    return true;
}

} // namespace engine
