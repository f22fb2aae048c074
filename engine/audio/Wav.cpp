/*
 * Converts between WAV bytes and audio clips. Decoding walks the RIFF chunks, remembers the format
 * fields and where the samples lie, and only after the walk checks that they fit together and
 * copies the samples into a clip. Encoding builds the whole file image in memory from interleaved
 * floats, and the file functions are thin wrappers round these two. Multi-byte fields are taken
 * apart and put together byte by byte in little-endian order, so the host's byte order does not
 * matter. Malformed input ends in a DataError that begins with the given name.
 */
#include "engine/audio/Wav.h"

#include "engine/Error.h"
#include "engine/Files.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Neither reader checks bounds; the caller must know that the 2 or 4 bytes are there.
uint16_t U16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const unsigned char* p) {
    // Each byte is widened before its shift, because a top byte of 128 or more shifted by 24 would
    // overflow a signed int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Never returns, so the code after each check in DecodeWav can take the condition as met.
[[noreturn]] void Bad(const std::string& name, const std::string& what) {
    throw DataError(name + ": " + what);
}

void Put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

} // namespace

// The RIFF size field is not consulted; the length of bytes sets the limit. The 'fmt ' and 'data'
// chunks may come in either order, as they are compared only after the loop.
ClipRef DecodeWav(std::string_view bytes, const std::string& name) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size < 12)
        Bad(name, "not a WAV file (shorter than a RIFF header)");
    if (std::memcmp(b, "RIFF", 4) != 0)
        Bad(name, "not a WAV file (no RIFF header)");
    if (std::memcmp(b + 8, "WAVE", 4) != 0)
        Bad(name, "not a WAV file (RIFF type is not WAVE)");

    bool haveFmt = false;
    uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    size_t at = 12;
    // Fewer than 8 bytes left cannot hold a chunk header, so such a tail is ignored.
    while (at + 8 <= size) {
        const unsigned char* chunk = b + at;
        size_t chunkSize = U32(chunk + 4);
        size_t body = at + 8;
        // The loop condition guarantees body <= size, so this subtraction cannot wrap, whereas
        // body + chunkSize could where size_t is 32 bits.
        if (chunkSize > size - body) {
            std::string id(reinterpret_cast<const char*>(chunk), 4);
            Bad(name, "chunk '" + id + "' at offset " + std::to_string(at) + " claims " +
                          std::to_string(chunkSize) + " bytes but the file ends after " +
                          std::to_string(size - body));
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16)
                Bad(name, "'fmt ' chunk is too short");
            const unsigned char* f = b + body;
            format = U16(f);
            channels = U16(f + 2);
            rate = U32(f + 4);
            blockAlign = U16(f + 12);
            bits = U16(f + 14);
            // The extensible form keeps its real format tag 24 bytes into the chunk, and the full
            // form is 40 bytes long. After this the tag is checked like a plain one.
            if (format == kFormatExtensible) {
                if (chunkSize < 40)
                    Bad(name, "extensible 'fmt ' chunk is too short");
                format = U16(f + 24); // the sub-format GUID starts with the format tag
            }
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (data)
                Bad(name, "more than one 'data' chunk");
            data = b + body;
            dataSize = chunkSize;
        }
        // Chunks start at even distances, so an odd size is followed by a pad byte: size 5
        // advances by 6. If the file ends without the pad, at passes size and the loop stops.
        at = body + chunkSize + (chunkSize & 1);
    }
    if (!haveFmt)
        Bad(name, "no 'fmt ' chunk");
    if (!data)
        Bad(name, "no 'data' chunk");
    // From here the checks build on each other: with 16 or 32 bits and 1 or 2 channels, the block
    // align test leaves only 2, 4 or 8, so the remainder and division by blockAlign below never
    // meet a zero.
    const bool pcm16 = format == kFormatPcm && bits == 16;
    const bool float32 = format == kFormatFloat && bits == 32;
    if (!pcm16 && !float32)
        Bad(name, "unsupported sample format (tag " + std::to_string(format) + ", " +
                      std::to_string(bits) + " bits); expected 16-bit PCM or 32-bit float");
    if (channels != 1 && channels != 2)
        Bad(name, std::to_string(channels) + " channels; expected 1 or 2");
    if (rate < 8000 || rate > 192000)
        Bad(name, "sample rate " + std::to_string(rate) + " Hz is outside 8000..192000");
    if (blockAlign != channels * (bits / 8))
        Bad(name, "block align " + std::to_string(blockAlign) + " does not match " +
                      std::to_string(channels) + " channels of " + std::to_string(bits) + " bits");
    if (dataSize % blockAlign != 0)
        Bad(name,
            "'data' chunk size " + std::to_string(dataSize) + " is not a whole number of frames");
    size_t frames = dataSize / blockAlign;
    if (frames == 0)
        Bad(name, "no samples");
    // Comes before the sample vector is allocated, which bounds its size.
    if (frames > AudioClip::kMaxFrames)
        Bad(name, "too long");
    size_t count = frames * channels;
    if (pcm16) {
        std::vector<int16_t> s(count);
        // The cast reads the 16 bits as two's complement: 0xFFFF becomes -1.
        for (size_t i = 0; i < count; ++i)
            s[i] = static_cast<int16_t>(U16(data + 2 * i));
        return AudioClip::FromInt16(name, channels, static_cast<int>(rate), std::move(s));
    }
    std::vector<float> s(count);
    for (size_t i = 0; i < count; ++i) {
        uint32_t u = U32(data + 4 * i);
        float v;
        // Copying the bits reinterprets them as a float without breaking the aliasing rules.
        std::memcpy(&v, &u, 4);
        // Infinities are refused here as well as NaN.
        if (!std::isfinite(v))
            Bad(name, "sample " + std::to_string(i) + " is not a number");
        s[i] = v;
    }
    return AudioClip::FromFloat(name, channels, static_cast<int>(rate), std::move(s));
}

ClipRef LoadWav(const std::filesystem::path& path) {
    std::string bytes, error;
    if (!Files::ReadAll(path, bytes, &error, Files::SOUND_BYTES))
        throw DataError(path.string() + ": cannot read (" + error + ")");
    // The path serves as the clip's name and as the prefix of decoding errors.
    return DecodeWav(bytes, path.string());
}

// samples must hold frames * channels interleaved values. The header stores sizes in 32 bits, so
// the whole file has to stay within that range.
std::string EncodeWav(const float* samples, size_t frames, int channels, int sampleRate,
                      WavEncoding encoding) {
    const uint16_t bytesPer = encoding == WavEncoding::Pcm16 ? 2 : 4;
    const uint32_t dataSize = static_cast<uint32_t>(frames * channels * bytesPer);
    const bool pcm = encoding == WavEncoding::Pcm16;
    // Non-PCM formats carry a cbSize field and a "fact" chunk (frame count).
    const uint32_t fmtSize = pcm ? 16 : 18;
    const uint32_t factSize = pcm ? 0 : 12;
    std::string s;
    // 28 covers the fixed parts: 12 for the RIFF header and 8 each for the 'fmt ' and 'data' chunk
    // headers.
    s.reserve(28 + fmtSize + factSize + dataSize);
    s += "RIFF";
    // The RIFF size leaves out its own 8-byte header, hence 20 rather than 28. For 100 mono 16-bit
    // frames the field is 236 and the file 244 bytes.
    Put32(s, 20 + fmtSize + factSize + dataSize);
    s += "WAVEfmt ";
    Put32(s, fmtSize);
    Put16(s, pcm ? kFormatPcm : kFormatFloat);
    Put16(s, static_cast<uint16_t>(channels));
    Put32(s, static_cast<uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame: 48000 Hz stereo in 16 bits gives 192000 and 4.
    Put32(s, static_cast<uint32_t>(sampleRate * channels * bytesPer));
    Put16(s, static_cast<uint16_t>(channels * bytesPer));
    Put16(s, static_cast<uint16_t>(bytesPer * 8));
    if (!pcm) {
        Put16(s, 0);
        s += "fact";
        Put32(s, 4);
        Put32(s, static_cast<uint32_t>(frames));
    }
    // Samples take 2 or 4 bytes, so the data size is even and no pad byte follows.
    s += "data";
    Put32(s, dataSize);
    const size_t count = frames * static_cast<size_t>(channels);
    for (size_t i = 0; i < count; ++i) {
        if (encoding == WavEncoding::Pcm16) {
            // The loader's scale (1/32768), so a round trip is within half a step.
            long v = std::lrint(static_cast<double>(samples[i]) * 32768.0);
            // Clamping comes before the narrowing: 1.0 scales to 32768, which would wrap to
            // -32768, and is stored as 32767 instead. -1.0 fits exactly.
            Put16(s, static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -32768L, 32767L))));
        } else {
            uint32_t u;
            // Floats are stored bit for bit, with no scaling or clamping, so values beyond -1..1
            // survive.
            std::memcpy(&u, &samples[i], 4);
            Put32(s, u);
        }
    }
    return s;
}

bool WriteWav(const std::filesystem::path& path, const float* samples, size_t frames, int channels,
              int sampleRate, WavEncoding encoding, std::string* error) {
    // The image is complete before anything is written; failure comes back as the return value and
    // error text, not as a DataError like LoadWav's.
    return Files::WriteAtomic(path, EncodeWav(samples, frames, channels, sampleRate, encoding),
                              error);
}

} // namespace engine
