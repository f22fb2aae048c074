#pragma once
// WAV files: loading clips that are not synthesised, and writing what a mixer rendered (so it
// can be measured with outside tools).
// Accepted: RIFF/WAVE with a "fmt " chunk of PCM 16-bit or IEEE float 32-bit (plain or
// WAVE_FORMAT_EXTENSIBLE), 1 or 2 channels, 8000..192000 Hz, and one "data" chunk; other
// chunks are skipped. Anything else is a DataError naming the file and the problem.
#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

ClipRef LoadWav(const std::filesystem::path& path);
// bytes are a whole file; displayName names it in errors and becomes the clip's name.
ClipRef DecodeWav(std::string_view bytes, const std::string& displayName);

enum class WavEncoding { Pcm16, Float32 };
// Interleaved samples (frames × channels). PCM16 clamps to -1..1 and rounds.
std::string EncodeWav(const float* samples, size_t frames, int channels, int sampleRate,
                      WavEncoding encoding);
// Written atomically; false with the reason in *error.
bool WriteWav(const std::filesystem::path& path, const float* samples, size_t frames, int channels,
              int sampleRate, WavEncoding encoding, std::string* error = nullptr);

} // namespace engine
