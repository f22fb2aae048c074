#pragma once
// Reading and writing the save file: one PlayerData in the .NET binary object-graph format, laid
// out exactly as a general .NET object-graph writer lays it out.
#include "game/save/nrbf/PlayerData.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace nrbf {

// Limits of what the decoder accepts (and so of what the encoder agrees to write). Real files are
// 0.5 to 1.4 KB; the limits are far above that and far below anything that could hurt.
inline constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;
inline constexpr std::size_t MAX_ARRAY_ENTRIES = 4096;
inline constexpr std::size_t MAX_STRING_BYTES = 1024;

struct DecodeError {
    std::size_t offset = 0; // byte of the input where the problem was found
    std::string message;    // what was expected there and what was found
    // "offset 491 (0x1eb): <message>"
    std::string ToString() const;
};

struct DecodeResult {
    std::optional<PlayerData> record; // set when the whole input was a valid PlayerData stream
    DecodeError error;                // meaningful only when `record` is empty
    explicit operator bool() const { return record.has_value(); }
};

// Decodes a whole save file. Every check passes before a record is returned; on any problem
// (truncation, a wrong or unknown record, a wrong member type, bad ids, a root that is not a
// PlayerData, bytes after the end) the result holds the offset and what was expected. Never
// throws, and allocates no more than the input's size justifies. Any library name is accepted.
DecodeResult Decode(std::span<const std::uint8_t> bytes);

// A record that cannot be written so that Decode reads it back (an array over
// MAX_ARRAY_ENTRIES, an unusable library name, a primitive member marked Null).
class EncodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces `out` with the encoded record (reusing its storage). Throws EncodeError.
void Encode(const PlayerData& record, std::vector<std::uint8_t>& out);
std::vector<std::uint8_t> Encode(const PlayerData& record);

} // namespace nrbf
