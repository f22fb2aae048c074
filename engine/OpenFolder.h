#pragma once
// Shows a folder of ours in the desktop's file manager (argv spawn of xdg-open, never a shell).
#include <filesystem>

namespace engine {

class Engine;

// Only an existing directory, by its absolute canonical path (so it can never be read as an
// option). Headless engines log instead. False when refused or the opener cannot start.
bool OpenFolder(const Engine& e, const std::filesystem::path& folder);

} // namespace engine
