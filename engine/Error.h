#pragma once
// Programming errors (a null freed into a pool, a pool registered twice, a bad index) throw
// GameError with the fixed message the system names. Bad outside input never throws into the
// frame loop; it is reported through DataError by loaders before a scene starts.
#include <stdexcept>
#include <string>

namespace engine {

class GameError : public std::runtime_error {
public:
    explicit GameError(const std::string& message) : std::runtime_error(message) {}
};

// A data file, save file or command-line value that cannot be used; the message names the
// file and the key (or offset) and what was expected.
class DataError : public std::runtime_error {
public:
    explicit DataError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace engine
