/*
 * Mixes voices in two halves that meet only in two queues and a frame counter. A Play reserves a
 * slot on the control side and posts a command; Render applies the queued commands, advances the
 * voices and posts back those that ended or faded out; Poll then frees their slots and clips. A
 * slot and the voice of the same index are thus one sound seen from two threads, each with its own
 * state. The generation number travels with commands and releases, so a late message about an
 * earlier sound cannot touch the one that replaced it.
 */
#include "engine/audio/Mixer.h"

#include "engine/Error.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
// 2^-32: turns the low half of a 32.32 position into a fraction, so 0x80000000 becomes 0.5.
constexpr float kFracScale = 1.0f / 4294967296.0f;
// Render splits long requests so that n × step stays far from 64-bit overflow.
constexpr int kMaxBlock = 1 << 16;

// Generation 3 in slot 5 packs to 0x00030005. Play never hands out generation 0, so the id of a
// started voice is never 0, the value that marks an invalid id.
uint32_t Pack(uint16_t index, uint16_t generation) {
    return (static_cast<uint32_t>(generation) << 16) | index;
}

// The inner loop: linear interpolation between frame idx and idx+1, both inside the clip.
template <class T, int C>
void MixRun(const T* d, uint64_t& pos, uint64_t step, float* o, int n, float g, float gstep) {
    for (int j = 0; j < n; ++j) {
        // The high 32 bits are the whole frame and the low 32 the way to the next one. At position
        // 2.5, samples 100 (frame 2) and 200 (frame 3) give 150.
        const T* p = d + (pos >> 32) * C;
        float fr = static_cast<float>(static_cast<uint32_t>(pos)) * kFracScale;
        if constexpr (C == 1) {
            float s0 = static_cast<float>(p[0]);
            float s = (s0 + (static_cast<float>(p[1]) - s0) * fr) * g;
            o[0] += s;
            o[1] += s;
        } else {
            float l0 = static_cast<float>(p[0]);
            float r0 = static_cast<float>(p[1]);
            o[0] += (l0 + (static_cast<float>(p[2]) - l0) * fr) * g;
            o[1] += (r0 + (static_cast<float>(p[3]) - r0) * fr) * g;
        }
        o += 2;
        g += gstep;
        pos += step;
    }
}

// Mixes up to n frames; returns the frames produced before a non-looping clip ended.
template <class T, int C>
int MixVoice(const T* d, uint32_t frames, uint64_t endFp, bool loop, uint64_t& pos, uint64_t step,
             float* o, int n, float g, float gstep) {
    // Position of the last frame. Below it the next frame still exists, so MixRun can read ahead
    // without a bounds check. Play refuses empty clips, so frames - 1 does not wrap.
    const uint64_t safeEnd = static_cast<uint64_t>(frames - 1) << 32;
    int i = 0;
    while (i < n) {
        if (pos >= endFp) {
            if (!loop)
                return i;
            // The remainder keeps the fraction, so the loop's period stays exact: in a 4-frame
            // clip, position 4.25 continues at 0.25.
            pos %= endFp;
        }
        if (pos < safeEnd) {
            // Steps, rounded up, that start before the last frame. With 5 frames and a step of 1.5
            // from 0, ceil(4 / 1.5) = 3 covers positions 0, 1.5 and 3; the next, 4.5, falls to the
            // code below.
            uint64_t k = (safeEnd - pos + step - 1) / step;
            int cnt = static_cast<int>(std::min<uint64_t>(k, static_cast<uint64_t>(n - i)));
            MixRun<T, C>(d, pos, step, o + 2 * i, cnt, g, gstep);
            // MixRun advances its own copy of the gain, so the ramp has to be moved on here too.
            g += gstep * static_cast<float>(cnt);
            i += cnt;
            continue;
        }
        // Between the last frame and what follows it: the first frame when looping (the seam),
        // silence otherwise.
        const T* p = d + static_cast<size_t>(frames - 1) * C;
        // The position is within the last frame here, so its fraction alone tells how far it is
        // towards what follows.
        float fr = static_cast<float>(static_cast<uint32_t>(pos)) * kFracScale;
        float* out = o + 2 * i;
        for (int c = 0; c < C; ++c) {
            float s0 = static_cast<float>(p[c]);
            float s1 = loop ? static_cast<float>(d[c]) : 0.0f;
            float s = (s0 + (s1 - s0) * fr) * g;
            if constexpr (C == 1) {
                out[0] += s;
                out[1] += s;
            } else {
                out[c] += s;
            }
        }
        g += gstep;
        pos += step;
        ++i;
    }
    return i;
}
} // namespace

// The queues are built before the range check in the body, so the std::max calls keep a negative
// setting from turning into a huge size.
Mixer::Mixer(Config config)
    : commands_(static_cast<size_t>(std::max(config.commandCapacity, 16))),
      released_(static_cast<size_t>(std::max(config.voices, 1)) + 1) {
    if (config.voices < 1 || config.voices > 4096)
        throw GameError("Mixer: voice count must be 1..4096");
    voiceCount_ = config.voices;
    slots_.resize(static_cast<size_t>(config.voices));
    freeSlots_.reserve(slots_.size());
    // Filled backwards because Play takes from the back: slot 0 is handed out first.
    for (int i = config.voices - 1; i >= 0; --i)
        freeSlots_.push_back(static_cast<uint16_t>(i));
    voices_ = std::make_unique<Voice[]>(static_cast<size_t>(config.voices));
}

Mixer::~Mixer() = default;

// ---------------------------------------------------------------- control side

uint64_t Mixer::StepFor(const AudioClip& clip, float pitch) {
    if (!(pitch >= kMinPitch))
        pitch = kMinPitch; // also catches NaN
    if (pitch > kMaxPitch)
        pitch = kMaxPitch;
    // A 44100 Hz clip at pitch 1 advances 0.91875 frames per output frame. With clip rates of
    // 8000..192000 and the clamped pitch, the ratio lies between about 0.04 and 12, so the step is
    // never 0 and can be divided by.
    double ratio = static_cast<double>(pitch) * clip.sampleRate() / kSampleRate;
    return static_cast<uint64_t>(std::llround(ratio * 4294967296.0));
}

Mixer::Slot* Mixer::Find(VoiceId id) {
    uint32_t index = id.value & 0xFFFFu;
    if (!id.valid() || index >= slots_.size())
        return nullptr;
    Slot& s = slots_[index];
    // A slot keeps its generation after it is released, until the next Play on it. A match may
    // therefore be a Free or Releasing slot, and callers have to check the state as well.
    if (s.generation != (id.value >> 16))
        return nullptr;
    return &s;
}

const Mixer::Slot* Mixer::Find(VoiceId id) const {
    return const_cast<Mixer*>(this)->Find(id);
}

bool Mixer::Send(const Command& c) {
    if (commands_.Push(c))
        return true;
    ++dropped_;
    if ((dropped_ & (dropped_ - 1)) == 0) // 1st, 2nd, 4th, ...: visible without flooding
        Log::Error("Audio: command queue full, a command was dropped (%llu so far)",
                   static_cast<unsigned long long>(dropped_));
    return false;
}

VoiceId Mixer::Play(ClipRef clip, const PlayParams& params) {
    if (!clip || clip->frames() == 0)
        return {};
    if (freeSlots_.empty()) {
        ++refused_;
        if ((refused_ & (refused_ - 1)) == 0)
            Log::Warning("Audio: all %d voices are busy; '%s' was not played (%llu so far)",
                         voiceCount(), clip->name().c_str(),
                         static_cast<unsigned long long>(refused_));
        return {};
    }
    uint16_t index = freeSlots_.back();
    Slot& s = slots_[index];
    uint16_t generation = static_cast<uint16_t>(s.generation + 1);
    // After 65535 the counter wraps to 0, which is skipped to keep ids valid.
    if (generation == 0)
        generation = 1;
    // The command carries a bare pointer. The parameter holds the clip while it is sent, and the
    // slot holds it from then until Poll sees the voice released.
    Command c{clip.get(),
              StepFor(*clip, params.pitch),
              std::max(params.gain, 0.0f),
              index,
              generation,
              CommandType::Play,
              params.loop};
    // Nothing has been changed yet, so when the queue is full the slot simply stays on the free
    // list.
    if (!Send(c))
        return {};
    freeSlots_.pop_back();
    s.generation = generation;
    s.clip = std::move(clip);
    s.state = SlotState::Playing;
    return VoiceId{Pack(index, generation)};
}

void Mixer::Stop(VoiceId id) {
    Slot* s = Find(id);
    if (!s || s->state == SlotState::Free || s->state == SlotState::Releasing)
        return;
    Command c{nullptr,           0,    0, static_cast<uint16_t>(id.value & 0xFFFFu), s->generation,
              CommandType::Stop, false};
    // The slot stays reserved while the voice fades; Poll frees it. If the command was dropped the
    // state is unchanged, so the caller can try again.
    if (Send(c))
        s->state = SlotState::Releasing;
}

void Mixer::Pause(VoiceId id) {
    Slot* s = Find(id);
    if (!s || s->state != SlotState::Playing)
        return;
    Command c{
        nullptr, 0, 0, static_cast<uint16_t>(id.value & 0xFFFFu), s->generation, CommandType::Pause,
        false};
    if (Send(c))
        s->state = SlotState::Paused;
}

void Mixer::Resume(VoiceId id) {
    Slot* s = Find(id);
    if (!s || s->state != SlotState::Paused)
        return;
    Command c{nullptr,
              0,
              0,
              static_cast<uint16_t>(id.value & 0xFFFFu),
              s->generation,
              CommandType::Resume,
              false};
    if (Send(c))
        s->state = SlotState::Playing;
}

void Mixer::SetGain(VoiceId id, float gain) {
    Slot* s = Find(id);
    if (!s || s->state == SlotState::Free || s->state == SlotState::Releasing)
        return;
    // Sent for paused voices too: the audio side stores the new gain and fades up to it on Resume.
    Send({nullptr, 0, std::max(gain, 0.0f), static_cast<uint16_t>(id.value & 0xFFFFu),
          s->generation, CommandType::Gain, false});
}

void Mixer::SetPitch(VoiceId id, float pitch) {
    Slot* s = Find(id);
    if (!s || s->state == SlotState::Free || s->state == SlotState::Releasing)
        return;
    // The step depends on the clip's sample rate, and a Playing or Paused slot still holds its
    // clip.
    Send({nullptr, StepFor(*s->clip, pitch), 0, static_cast<uint16_t>(id.value & 0xFFFFu),
          s->generation, CommandType::Step, false});
}

void Mixer::SetLoop(VoiceId id, bool loop) {
    Slot* s = Find(id);
    if (!s || s->state == SlotState::Free || s->state == SlotState::Releasing)
        return;
    Send({nullptr, 0, 0, static_cast<uint16_t>(id.value & 0xFFFFu), s->generation,
          CommandType::Loop, loop});
}

void Mixer::StopAll() {
    // Free and already releasing slots are passed as well; Stop ignores them.
    for (size_t i = 0; i < slots_.size(); ++i)
        Stop(VoiceId{Pack(static_cast<uint16_t>(i), slots_[i].generation)});
}

bool Mixer::IsActive(VoiceId id) const {
    const Slot* s = Find(id);
    return s && (s->state == SlotState::Playing || s->state == SlotState::Paused);
}

bool Mixer::IsPaused(VoiceId id) const {
    const Slot* s = Find(id);
    return s && s->state == SlotState::Paused;
}

void Mixer::SetMasterVolume(float volume) {
    // Written as a negated test so that NaN also becomes 0.
    if (!(volume >= 0.0f))
        volume = 0.0f;
    volume = std::min(volume, 1.0f);
    // Recorded only once the command is queued, so masterVolume() never reports a value the audio
    // side was not sent.
    if (Send({nullptr, 0, volume, 0, 0, CommandType::Master, false}))
        master_ = volume;
}

void Mixer::Poll() {
    Released r;
    while (released_.Pop(r)) {
        Slot& s = slots_[r.index];
        if (s.generation != r.generation || s.state == SlotState::Free)
            continue;
        s.state = SlotState::Free;
        // The audio side has let go of the samples by now. Dropping the reference here means that,
        // if it is the last one, the memory is freed on the control thread and not during a
        // render.
        s.clip.reset();
        freeSlots_.push_back(r.index);
    }
}

int Mixer::activeVoiceCount() const {
    int n = 0;
    for (const Slot& s : slots_)
        if (s.state == SlotState::Playing || s.state == SlotState::Paused)
            ++n;
    return n;
}

// ---------------------------------------------------------------- audio side

void Mixer::StartRamp(Voice& v, float target) {
    // Already at the target: rampLeft stays 0, which callers take as a finished fade. A muted
    // voice therefore stops or pauses at once.
    if (v.gain == target) {
        v.rampLeft = 0;
        v.gainStep = 0;
        return;
    }
    v.rampLeft = kRampFrames;
    // The ramp starts from the current gain, not from the old target, so reversing a fade halfway
    // makes no jump. From 0.8 down to 0 the step is -0.0125 per frame.
    v.gainStep = (target - v.gain) / kRampFrames;
}

void Mixer::Finish(Voice& v, uint16_t index) {
    v.state = VoiceState::Idle;
    // Cleared before the release is posted, because the control side may free the clip as soon as
    // it reads the entry.
    v.data = nullptr;
    // Cannot fail: each voice posts once per Play and the queue holds one entry per voice.
    released_.Push(Released{index, v.generation});
}

void Mixer::Apply(const Command& c) {
    if (c.type == CommandType::Master) {
        masterTarget_ = c.value;
        // The master gain belongs to no voice, so its ramp is kept in separate members, handled
        // before the index is looked at.
        masterRampLeft_ = masterGain_ == c.value ? 0 : kRampFrames;
        masterStep_ = (c.value - masterGain_) / kRampFrames;
        if (masterRampLeft_ == 0)
            masterStep_ = 0;
        return;
    }
    if (c.index >= voiceCount_)
        return;
    Voice& v = voices_[c.index];
    if (c.type == CommandType::Play) {
        const AudioClip& clip = *c.clip;
        // A clip without samples leaves this null, and Span then only advances the position.
        v.data = clip.format() == SampleFormat::Int16 ? static_cast<const void*>(clip.int16Data())
                                                      : static_cast<const void*>(clip.floatData());
        v.format = clip.format();
        v.channels = static_cast<uint8_t>(clip.channels());
        v.frames = clip.frames();
        // A clip is at most 2^28 frames long, so this stays within 2^60.
        v.endFp = static_cast<uint64_t>(clip.frames()) << 32;
        v.pos = 0;
        v.step = c.step;
        v.volume = c.value;
        v.gain = c.value;
        v.gainStep = 0;
        v.rampLeft = 0;
        v.generation = c.generation;
        v.loop = c.loop;
        v.state = VoiceState::Playing;
        return;
    }
    // A voice can end by itself while a command for it is still queued; that command is dropped
    // here, as its release has been posted already.
    if (v.state == VoiceState::Idle || v.generation != c.generation)
        return;
    switch (c.type) {
    case CommandType::Stop:
        // RenderBlock skips paused voices, so a fade would never run and the voice would never be
        // released. It is silent already and can finish at once.
        if (v.state == VoiceState::Paused) {
            Finish(v, c.index);
        } else {
            v.state = VoiceState::Stopping;
            StartRamp(v, 0.0f);
            if (v.rampLeft == 0)
                Finish(v, c.index);
        }
        break;
    case CommandType::Pause:
        if (v.state == VoiceState::Playing) {
            v.state = VoiceState::Pausing;
            StartRamp(v, 0.0f);
            if (v.rampLeft == 0)
                v.state = VoiceState::Paused;
        }
        break;
    case CommandType::Resume:
        // A resume that arrives during the pause fade turns the ramp around from the gain reached
        // so far.
        if (v.state == VoiceState::Paused || v.state == VoiceState::Pausing) {
            v.state = VoiceState::Playing;
            StartRamp(v, v.volume);
        }
        break;
    case CommandType::Gain:
        v.volume = c.value;
        // In the other states only the volume is stored: a ramp towards it would undo a pause or
        // stop fade in progress.
        if (v.state == VoiceState::Playing)
            StartRamp(v, v.volume);
        break;
    case CommandType::Step:
        v.step = c.step;
        break;
    case CommandType::Loop:
        v.loop = c.loop;
        break;
    default:
        break;
    }
}

int Mixer::Span(Voice& v, float* out, int n, float g, float gstep) {
    if (!out || !v.data) {
        // The silent clock: the same positions the mixing loop would reach, in O(1).
        if (v.loop) {
            // The position is reduced before adding as well as after. A block is at most 65536
            // frames and a step at most 12 frames, so the product is far below 64 bits.
            v.pos = (v.pos % v.endFp + static_cast<uint64_t>(n) * v.step) % v.endFp;
            return n;
        }
        if (v.pos >= v.endFp)
            return 0;
        // Output frames left, rounded up: 10 clip frames at a step of 3 give 4, at positions 0, 3,
        // 6 and 9.
        uint64_t left = (v.endFp - v.pos + v.step - 1) / v.step;
        int m = static_cast<int>(std::min<uint64_t>(left, static_cast<uint64_t>(n)));
        v.pos += static_cast<uint64_t>(m) * v.step;
        return m;
    }
    if (v.format == SampleFormat::Int16) {
        // Folding the 16-bit scale into the gain and its step brings samples to -1..1 with no
        // extra multiplication per sample.
        const float k = 1.0f / 32768.0f;
        const int16_t* d = static_cast<const int16_t*>(v.data);
        return v.channels == 1 ? MixVoice<int16_t, 1>(d, v.frames, v.endFp, v.loop, v.pos, v.step,
                                                      out, n, g * k, gstep * k)
                               : MixVoice<int16_t, 2>(d, v.frames, v.endFp, v.loop, v.pos, v.step,
                                                      out, n, g * k, gstep * k);
    }
    const float* d = static_cast<const float*>(v.data);
    return v.channels == 1
               ? MixVoice<float, 1>(d, v.frames, v.endFp, v.loop, v.pos, v.step, out, n, g, gstep)
               : MixVoice<float, 2>(d, v.frames, v.endFp, v.loop, v.pos, v.step, out, n, g, gstep);
}

void Mixer::RenderBlock(float* out, int frames) {
    if (out)
        std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames) * kChannels);
    for (int i = 0; i < voiceCount_; ++i) {
        Voice& v = voices_[i];
        if (v.state == VoiceState::Idle || v.state == VoiceState::Paused)
            continue;
        int done = 0;
        // The block is cut where a ramp ends, so gstep is constant within a span. A 256-frame
        // block with a full ramp pending is mixed as 64 frames, then 192 at a steady gain.
        while (done < frames) {
            int n = frames - done;
            bool ramping = v.rampLeft > 0;
            if (ramping)
                n = std::min(n, v.rampLeft);
            float gstep = ramping ? v.gainStep : 0.0f;
            int m = Span(v, out ? out + 2 * done : nullptr, n, v.gain, gstep);
            done += m;
            // Ended also when the last frame fell exactly on this span's end, so that the
            // voice is released in the render that played its last frame.
            bool ended = m < n || (!v.loop && v.pos >= v.endFp);
            if (ramping) {
                v.rampLeft -= m;
                v.gain += gstep * static_cast<float>(m);
                if (v.rampLeft == 0) {
                    // Set exactly, since 64 float additions may end slightly off the target.
                    v.gain = v.state == VoiceState::Playing ? v.volume : 0.0f;
                    v.gainStep = 0;
                    if (v.state == VoiceState::Stopping) {
                        Finish(v, static_cast<uint16_t>(i));
                        break;
                    }
                    if (v.state == VoiceState::Pausing) {
                        // Leaving the loop holds the position at the end of the fade, and the rest
                        // of the block stays silent for this voice.
                        v.state = VoiceState::Paused;
                        break;
                    }
                }
            }
            if (ended) {
                Finish(v, static_cast<uint16_t>(i));
                break;
            }
        }
    }
    if (!out) {
        // The silent run moves the master ramp by the same number of frames, so the gain is right
        // if samples are wanted later.
        if (masterRampLeft_ > 0) {
            int m = std::min(masterRampLeft_, frames);
            masterRampLeft_ -= m;
            masterGain_ = masterRampLeft_ == 0 ? masterTarget_ : masterGain_ + masterStep_ * m;
        }
        return;
    }
    float* o = out;
    for (int j = 0; j < frames; ++j, o += 2) {
        float g = masterGain_;
        if (masterRampLeft_ > 0) {
            // Each frame uses the gain from before this update, and the last step lands exactly on
            // the target.
            masterGain_ = --masterRampLeft_ == 0 ? masterTarget_ : masterGain_ + masterStep_;
        }
        // Clamped after the master gain, so a loud sum can still be turned down intact: 0.8 + 0.8
        // at a master of 0.5 gives 0.8, not 0.5.
        o[0] = std::clamp(o[0] * g, -1.0f, 1.0f);
        o[1] = std::clamp(o[1] * g, -1.0f, 1.0f);
    }
}

void Mixer::Render(float* out, int frames) {
    Command c;
    // Applied in the order they were sent and before any mixing, so they take effect at the start
    // of this request, even one of zero frames.
    while (commands_.Pop(c))
        Apply(c);
    int done = 0;
    while (done < frames) {
        int n = std::min(frames - done, kMaxBlock);
        RenderBlock(out ? out + 2 * done : nullptr, n);
        done += n;
    }
    // A separate load and store is enough because one thread at a time renders. Relaxed order
    // suffices for a plain counter that publishes no other data.
    framesRendered_.store(framesRendered_.load(std::memory_order_relaxed) +
                              static_cast<uint64_t>(std::max(frames, 0)),
                          std::memory_order_relaxed);
}

} // namespace engine
