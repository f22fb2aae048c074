/*
 * Builds WAV files byte by byte in memory and feeds them to the decoder, so each header field can
 * be set right or wrong at will. The little-endian writers fill the format block and the chunks,
 * Riff wraps the chunks in a file header, and the string goes to DecodeWav. One test encodes and
 * reads back, one accepts unusual but valid layouts, and one expects a DataError whose text names
 * both the file and the cause.
 */
#include "engine/audio/Wav.h"
#include "engine/Error.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Low byte first, as RIFF stores its numbers: 0xFFFE is appended as FE FF.
void Put16(std::string& s, uint16_t v) {
    s.append({char(v & 0xFF), char(v >> 8)});
}
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s += char((v >> (8 * i)) & 0xFF);
}
// The id must hold at least four characters, since four bytes are read from it. The size field
// gives the length without padding: "abc" is written with size 3, then takes four bytes in the
// file.
std::string Chunk(const char* id, const std::string& body) {
    std::string s(id, 4);
    Put32(s, static_cast<uint32_t>(body.size()));
    s += body;
    if (body.size() & 1)
        s += '\0';
    return s;
}
// A blockAlign of 0 asks for the derived value, 2 channels × 16 bits / 8 = 4. Mono at 4 bits would
// derive 1 × 4 / 8 = 0, so the ADPCM case passes 1 itself.
std::string Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                uint16_t blockAlign = 0) {
    if (!blockAlign)
        blockAlign = static_cast<uint16_t>(channels * bits / 8);
    std::string f;
    Put16(f, tag);
    Put16(f, channels);
    Put32(f, rate);
    Put32(f, rate * blockAlign);
    Put16(f, blockAlign);
    Put16(f, bits);
    return f;
}
// The size covers the four type bytes and the chunks, but not "RIFF" or the size field itself.
std::string Riff(const std::string& chunks, const char* type = "WAVE") {
    std::string s = "RIFF";
    Put32(s, static_cast<uint32_t>(4 + chunks.size()));
    return s + type + chunks;
}

TEST(Wav, WrittenFilesLoadBackInBothEncodings) {
    std::vector<float> stereo;
    for (int i = 0; i < 1000; ++i) {
        stereo.push_back(0.9f * std::sin(i * 0.05f));
        stereo.push_back(-0.5f * std::cos(i * 0.03f));
    }
    stereo[10] = 1.5f; // clamped by PCM16
    for (WavEncoding enc : {WavEncoding::Pcm16, WavEncoding::Float32}) {
        SCOPED_TRACE(enc == WavEncoding::Pcm16 ? "pcm16" : "float32");
        ClipRef c = DecodeWav(EncodeWav(stereo.data(), 1000, 2, 44100, enc), "t.wav");
        ASSERT_EQ(c->frames(), 1000u);
        EXPECT_EQ(c->channels(), 2);
        EXPECT_EQ(c->sampleRate(), 44100);
        EXPECT_EQ(c->format(),
                  enc == WavEncoding::Pcm16 ? SampleFormat::Int16 : SampleFormat::Float32);
        // PCM16 may be off by half a quantisation step, with a hair more for float rounding.
        // Float32 has to come back bit for bit equal in value, so its tolerance is zero.
        const float tol = enc == WavEncoding::Pcm16 ? 0.5f / 32768 + 1e-7f : 0.0f;
        // Element 10 of the interleaved data is frame 5, channel 0. PCM16 tops out at 32767 /
        // 32768 there, while Float32 (tol 0) must still return 1.5.
        for (uint32_t i = 0; i < 1000; ++i)
            for (int ch = 0; ch < 2; ++ch)
                ASSERT_NEAR(c->SampleAt(i, ch),
                            i == 5 && ch == 0 && tol > 0 ? 32767.0f / 32768 : stereo[2 * i + ch],
                            tol);
    }
    gmtest::TempDir dir;
    ASSERT_TRUE(
        WriteWav(dir.path() / "out.wav", stereo.data(), 1000, 2, 48000, WavEncoding::Float32));
    EXPECT_EQ(LoadWav(dir.path() / "out.wav")->frames(), 1000u);
}

TEST(Wav, ExtensibleFormatAndExtraChunksAreAccepted) {
    std::string fmt = Fmt(0xFFFE, 1, 48000, 16);
    // The extension counts 2 bytes of valid bits, 4 of channel mask and 16 of sub-format, which
    // makes 22.
    Put16(fmt, 22); // extension size
    Put16(fmt, 16); // valid bits
    Put32(fmt, 4);  // channel mask
    Put16(fmt, 1);  // sub-format: PCM (GUID tail omitted as zeros)
    fmt.append(14, '\0');
    std::string data;
    Put16(data, 16384);
    // The cast keeps the two's complement bits, 0xC000, which decode to -16384 / 32768 = -0.5.
    Put16(data, static_cast<uint16_t>(-16384));
    Put16(data, 0); // odd-sized "LIST" chunk below checks padding
    ClipRef c =
        DecodeWav(Riff(Chunk("LIST", "abc") + Chunk("fmt ", fmt) + Chunk("data", data)), "ext.wav");
    ASSERT_EQ(c->frames(), 3u);
    EXPECT_FLOAT_EQ(c->SampleAt(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(c->SampleAt(1, 0), -0.5f);
}

TEST(Wav, BadFilesAreRefusedWithTheReason) {
    std::string pcm;
    Put16(pcm, 1);
    Put16(pcm, 2);
    std::string goodFmt = Chunk("fmt ", Fmt(1, 1, 48000, 16));
    std::string nan;
    Put32(nan, 0x7FC00000u);
    // The data chunk is put together by hand because Chunk would write the true size. This one
    // claims 100 bytes and holds two.
    std::string truncated = Riff(goodFmt + "data");
    Put32(truncated, 100);
    truncated += "xy";
    struct Case {
        const char* name;
        std::string bytes;
        const char* what;
    };
    // The payload is sized so that the intended check is the one that trips. With "ab" added, pcm
    // has 6 bytes: two whole 24-bit frames or one 3-channel frame, but one and a half stereo
    // frames for "ragged". The "not riff" bytes need an explicit length, as they contain zeros.
    const Case cases[] = {
        {"empty", "", "shorter than a RIFF header"},
        {"not riff", std::string("RIFX\x04\0\0\0WAVE", 12), "no RIFF header"},
        {"not wave", Riff(goodFmt, "AVI "), "RIFF type is not WAVE"},
        {"no fmt", Riff(Chunk("data", pcm)), "no 'fmt ' chunk"},
        {"no data", Riff(goodFmt), "no 'data' chunk"},
        {"short fmt", Riff(Chunk("fmt ", "abcd") + Chunk("data", pcm)), "too short"},
        {"adpcm", Riff(Chunk("fmt ", Fmt(2, 1, 48000, 4, 1)) + Chunk("data", pcm)),
         "unsupported sample format (tag 2, 4 bits)"},
        {"24-bit", Riff(Chunk("fmt ", Fmt(1, 1, 48000, 24)) + Chunk("data", pcm + "ab")),
         "unsupported sample format (tag 1, 24 bits)"},
        {"3 channels", Riff(Chunk("fmt ", Fmt(1, 3, 48000, 16)) + Chunk("data", pcm + "ab")),
         "3 channels"},
        {"zero rate", Riff(Chunk("fmt ", Fmt(1, 1, 0, 16)) + Chunk("data", pcm)),
         "sample rate 0 Hz"},
        {"block align", Riff(Chunk("fmt ", Fmt(1, 1, 48000, 16, 4)) + Chunk("data", pcm)),
         "block align 4"},
        {"ragged", Riff(Chunk("fmt ", Fmt(1, 2, 48000, 16)) + Chunk("data", pcm + "ab")),
         "not a whole number of frames"},
        {"empty data", Riff(goodFmt + Chunk("data", "")), "no samples"},
        {"truncated", truncated, "claims 100 bytes but the file ends after 2"},
        {"nan", Riff(Chunk("fmt ", Fmt(3, 1, 48000, 32)) + Chunk("data", nan)), "not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DecodeWav(c.bytes, "bad.wav");
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            std::string m = e.what();
            // With a start position of 0, rfind can match only at the beginning, so this checks
            // that the file name leads the message.
            EXPECT_EQ(m.rfind("bad.wav: ", 0), 0u) << m;
            EXPECT_NE(m.find(c.what), std::string::npos) << m;
        }
    }
    gmtest::TempDir dir;
    // A file that can't be opened must raise the same error type as a malformed one.
    try {
        LoadWav(dir.path() / "missing.wav");
        ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.wav"), std::string::npos) << e.what();
    }
}

} // namespace
