#pragma once
// Whole-file reads with a size cap and all-or-nothing writes, for the save tool.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace gravemire_save {

// Reads a regular file of at most `maxBytes`. On failure returns false and sets `error`
// ("FILE: reason").
bool ReadFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
              std::string& error);

// Writes `bytes` to a temporary file beside `path`, flushes it to disk and renames it over `path`:
// `path` holds either its old content or all of the new. On failure nothing is left behind.
bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::string& error);

} // namespace gravemire_save
