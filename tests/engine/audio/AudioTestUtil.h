#pragma once
// Small clip builders shared by the audio tests.
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <vector>

namespace audiotest {

constexpr double kPi = 3.14159265358979323846;

// frames of amplitude × sin(2π f n / rate + phase), mono float.
inline engine::ClipRef Sine(double freq, uint32_t frames, float amplitude = 1.0f, int rate = 48000,
                            double phase = 0.0) {
    std::vector<float> s(frames);
    for (uint32_t i = 0; i < frames; ++i)
        s[i] = amplitude * static_cast<float>(std::sin(2.0 * kPi * freq * i / rate + phase));
    return engine::AudioClip::FromFloat("sine", 1, rate, std::move(s));
}

inline engine::ClipRef Silence(uint32_t frames, int rate = 48000) {
    return engine::AudioClip::FromFloat("silence", 1, rate, std::vector<float>(frames, 0.0f));
}

// The largest step between neighbouring samples of one channel of an interleaved stereo buffer.
inline float MaxStep(const std::vector<float>& stereo, int channel, size_t from = 1) {
    float m = 0;
    for (size_t i = std::max<size_t>(from, 1); i < stereo.size() / 2; ++i)
        m = std::max(m, std::fabs(stereo[2 * i + channel] - stereo[2 * (i - 1) + channel]));
    return m;
}

} // namespace audiotest
