#pragma once
// Runs the built game program headless, as a player's script would, and reads its summary.
#include <nlohmann/json.hpp>

#include <string>

namespace e2e {

struct Run {
    int status = -1;
    std::string out;        // stdout and stderr
    nlohmann::json summary; // the last line, parsed; null when it is no JSON object
};

// gravemire with args (the binary of this build folder).
Run Gravemire(const std::string& args);

} // namespace e2e
