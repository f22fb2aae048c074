/*
 * Builds audio clips from float or 16-bit samples, or from a length alone, and reads single
 * samples back as floats. Each factory validates its input through CheckShape before creating the
 * clip and throws GameError on a bad shape. ToInt16 converts float data and hands it to FromInt16,
 * so the result passes the same checks.
 */
#include "engine/audio/AudioClip.h"

#include "engine/Error.h"

#include <algorithm>

namespace engine {

namespace {
// Returns the frame count, where a frame is one sample per channel: 88200 stereo samples make
// 44100 frames. Channels are tested first because the later steps divide by them. The limit is
// tested on size_t, before the narrowing to uint32_t could hide an oversized count.
uint32_t CheckShape(const std::string& name, int channels, int sampleRate, size_t samples) {
    if (channels != 1 && channels != 2)
        throw GameError("AudioClip '" + name + "': channels must be 1 or 2, not " +
                        std::to_string(channels));
    if (sampleRate < 8000 || sampleRate > 192000)
        throw GameError("AudioClip '" + name + "': sample rate " + std::to_string(sampleRate) +
                        " is outside 8000..192000");
    if (samples % static_cast<size_t>(channels) != 0)
        throw GameError("AudioClip '" + name + "': sample count is not a multiple of channels");
    size_t frames = samples / static_cast<size_t>(channels);
    if (frames > AudioClip::kMaxFrames)
        throw GameError("AudioClip '" + name + "': too long (" + std::to_string(frames) +
                        " frames)");
    return static_cast<uint32_t>(frames);
}
} // namespace

ClipRef AudioClip::FromFloat(std::string name, int channels, int sampleRate,
                             std::vector<float> samples) {
    uint32_t frames = CheckShape(name, channels, sampleRate, samples.size());
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->name_ = std::move(name);
    c->channels_ = channels;
    c->sampleRate_ = sampleRate;
    c->frames_ = frames;
    c->format_ = SampleFormat::Float32;
    c->float_ = std::move(samples);
    return c;
}

ClipRef AudioClip::FromInt16(std::string name, int channels, int sampleRate,
                             std::vector<int16_t> samples) {
    uint32_t frames = CheckShape(name, channels, sampleRate, samples.size());
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->name_ = std::move(name);
    c->channels_ = channels;
    c->sampleRate_ = sampleRate;
    c->frames_ = frames;
    c->format_ = SampleFormat::Int16;
    c->int16_ = std::move(samples);
    return c;
}

ClipRef AudioClip::LengthOnly(std::string name, int channels, int sampleRate, uint32_t frames) {
    // Zero samples pass the size checks, so this call tests only channels and rate; the frame
    // limit needs its own test below.
    CheckShape(name, channels, sampleRate, 0);
    if (frames > kMaxFrames)
        throw GameError("AudioClip '" + name + "': too long (" + std::to_string(frames) +
                        " frames)");
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->name_ = std::move(name);
    c->channels_ = channels;
    c->sampleRate_ = sampleRate;
    c->frames_ = frames;
    // Marked Int16 with an empty sample vector, so ToInt16 hands such a clip back unchanged.
    c->format_ = SampleFormat::Int16;
    return c;
}

ClipRef AudioClip::ToInt16(const ClipRef& clip) {
    // A null or already converted clip is returned as the same shared reference, without copying
    // samples.
    if (!clip || clip->format_ == SampleFormat::Int16)
        return clip;
    std::vector<int16_t> pcm(clip->float_.size());
    for (size_t i = 0; i < pcm.size(); ++i) {
        // Clamping first keeps loud samples from overflowing int16_t: 1.5 becomes 32767 and -1.5
        // becomes -32767.
        const float v = std::clamp(clip->float_[i], -1.0f, 1.0f) * 32767.0f;
        // The cast drops the fraction, so half is added away from zero to round: 0.5 gives
        // 16383.5, then 16384.
        pcm[i] = static_cast<int16_t>(v >= 0 ? v + 0.5f : v - 0.5f);
    }
    return FromInt16(clip->name_, clip->channels_, clip->sampleRate_, std::move(pcm));
}

float AudioClip::SampleAt(uint32_t frame, int channel) const {
    // Out-of-range positions read as silence. hasSamples() is needed too, because a LengthOnly
    // clip has frames but no data to index.
    if (frame >= frames_ || channel < 0 || channel >= channels_ || !hasSamples())
        return 0.0f;
    // Channels are interleaved: frame 3, channel 1 of a stereo clip is index 7. Widening to size_t
    // before multiplying avoids 32-bit overflow.
    size_t i =
        static_cast<size_t>(frame) * static_cast<size_t>(channels_) + static_cast<size_t>(channel);
    // Dividing by 32768 maps -32768 to exactly -1.0, while 32767 stays just below 1.0.
    return format_ == SampleFormat::Int16 ? int16_[i] * (1.0f / 32768.0f) : float_[i];
}

} // namespace engine
