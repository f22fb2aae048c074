#pragma once
// A clip: immutable PCM samples (16-bit or float, mono or stereo, interleaved), shared between
// the sources that play it and the mixer's voices. Built once at load (synthesiser, WAV
// loader), never changed after: the audio thread reads it without locks.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class SampleFormat : uint8_t { Int16, Float32 };

class AudioClip;
// Holding a ClipRef keeps the samples alive; a voice keeps its own until the audio thread has
// let go of it, so a clip dropped by the game while it sounds is freed only afterwards.
using ClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    // Longest clip the mixer's fixed-point position can address (about 93 minutes at 48 kHz).
    static constexpr uint32_t kMaxFrames = 1u << 28;

    // samples are interleaved frames; their count must be a multiple of channels. Throws
    // GameError on a channel count other than 1 or 2, a sample rate outside 8000..192000, a
    // ragged sample count or more than kMaxFrames frames.
    static ClipRef FromFloat(std::string name, int channels, int sampleRate,
                             std::vector<float> samples);
    static ClipRef FromInt16(std::string name, int channels, int sampleRate,
                             std::vector<int16_t> samples);
    // A clip of that shape with no samples: it plays (and is-playing times) as silence, for
    // runs that nobody hears.
    static ClipRef LengthOnly(std::string name, int channels, int sampleRate, uint32_t frames);
    // The same samples as 16-bit (a 16-bit clip is returned as it is).
    static ClipRef ToInt16(const ClipRef& clip);
    bool hasSamples() const { return !int16_.empty() || !float_.empty(); }

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    uint32_t frames() const { return frames_; }
    // Seconds at pitch 1.
    double length() const { return static_cast<double>(frames_) / sampleRate_; }
    SampleFormat format() const { return format_; }
    // Interleaved samples; only the one matching format() is non-null.
    const int16_t* int16Data() const { return int16_.empty() ? nullptr : int16_.data(); }
    const float* floatData() const { return float_.empty() ? nullptr : float_.data(); }
    // Sample value in -1..1 of frame i, channel c (tests and tools; not for the mixer's loop).
    float SampleAt(uint32_t frame, int channel) const;

private:
    AudioClip() = default;
    std::string name_;
    int channels_ = 1;
    int sampleRate_ = 48000;
    uint32_t frames_ = 0;
    SampleFormat format_ = SampleFormat::Float32;
    std::vector<int16_t> int16_;
    std::vector<float> float_;
};

} // namespace engine
