#pragma once
// File helpers of the data folder.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Files {

// Writes bytes to a temporary file beside path, flushes it to disk, renames it over path and
// syncs the folder: a crash at any moment leaves either the old file or the new one.
// Returns false with a reason in *error on failure (the old file is untouched).
bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes,
                 std::string* error = nullptr);
// Size caps by kind of file: far above any real one, low enough that a wrong file fails fast.
inline constexpr std::size_t PREFS_BYTES = 1u << 20;
inline constexpr std::size_t DATA_BYTES = 8u << 20;
inline constexpr std::size_t SKELETON_BYTES = 32u << 20;
inline constexpr std::size_t SOUND_BYTES = 128u << 20;
// Reads a regular file of at most maxBytes (symbolic links are followed). A FIFO, a device, a
// folder or a larger file is refused without blocking, with the reason in *error.
bool ReadAll(const std::filesystem::path& path, std::string& out, std::string* error = nullptr,
             std::size_t maxBytes = DATA_BYTES);
// "20261223-041512" in UTC, for names of files moved aside.
std::string TimestampForFileName();
// Renames path to "<path>.damaged-<timestamp>" (never over an existing file); returns the new
// path or empty on failure.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view label);

// The data folder: --data-dir, else $GRAVEMIRE_DATA_DIR, else $XDG_DATA_HOME/gravemire, else
// ~/.local/share/gravemire. cliValue may be empty.
std::filesystem::path ResolveDataDir(std::string_view cliValue);
// Creates the folder if needed and checks that a file can be written there.
bool EnsureWritableDir(const std::filesystem::path& dir, std::string* error);

} // namespace engine::Files
