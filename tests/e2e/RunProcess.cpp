/*
 * Runs the program through a shell, gathers all it prints and parses the last line that is not
 * blank as the summary. When the shell cannot be started, status stays -1 and the summary null.
 */
#include "tests/e2e/RunProcess.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

namespace e2e {

Run Gravemire(const std::string& args) {
    // A cross build's tests name the emulator that runs the program (no binfmt_misc needed).
    const char* wrapper = std::getenv("GM_RUN_WRAPPER");
    const std::string cmd = (wrapper && *wrapper ? std::string(wrapper) + " " : std::string()) +
                            std::string(GM_BINARY_DIR) + "/gravemire " + args + " 2>&1";
    Run r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    const auto end = r.out.find_last_not_of('\n');
    if (end != std::string::npos) {
        const auto start = r.out.rfind('\n', end);
        const auto from = start == std::string::npos ? 0 : start + 1;
        // The false turns a parse error into a discarded value instead of an exception. For
        // "log\n{}\n", start is 3, so parsing begins at 4, the brace.
        r.summary = nlohmann::json::parse(r.out.substr(from, end + 1 - from), nullptr, false);
        if (!r.summary.is_object())
            r.summary = nullptr;
    }
    return r;
}

} // namespace e2e
