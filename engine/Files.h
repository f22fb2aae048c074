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
// Why a read failed: the file is not there, it is there but could not be read now (no
// permission, an I/O error: not the file's fault), or it is no file of this kind at all.
enum class ReadFailure { None, Missing, Io, NotAFile };
// Reads a regular file of at most maxBytes (symbolic links are followed). A FIFO, a device, a
// folder or a larger file is refused without blocking, with the reason in *error.
bool ReadAll(const std::filesystem::path& path, std::string& out, std::string* error = nullptr,
             std::size_t maxBytes = DATA_BYTES, ReadFailure* why = nullptr);
// "20261223-041512" in UTC, for names of files moved aside.
std::string TimestampForFileName();
// Renames path to "<path>.<label>-<timestamp>", with "-<n>" added while that name is taken;
// never replaces an existing file. Returns the new path or empty on failure.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view label);

// The data folder: --data-dir, else $GRAVEMIRE_DATA_DIR, else $XDG_DATA_HOME/gravemire, else
// ~/.local/share/gravemire. cliValue may be empty.
std::filesystem::path ResolveDataDir(std::string_view cliValue);
// Creates the folder if needed and checks that a file can be written there.
bool EnsureWritableDir(const std::filesystem::path& dir, std::string* error);
// Removes what killed writers left in dir: "<file>.tmp-<pid>" and ".write-test-<pid>" whose
// process is gone. Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& dir);

} // namespace engine::Files
