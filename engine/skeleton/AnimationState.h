#pragma once
// Plays animations of one SkeletonData on numbered tracks and poses a Skeleton with them.
//
// Tracks are layered in ascending order: a higher track overrides what lower tracks key.
// Each track has a current entry and a queue. Setting an animation on a busy track mixes
// (crossfades) from the old entry over the mix duration (a pair's own, else the data's
// default): properties both key blend linearly, properties only the old one keys fade back to
// what lies beneath (lower tracks, else the setup pose), properties only the new one keys fade
// in. Attachment and draw-order keys of an outgoing entry stop at once; its events stop too.
//
// Time: an entry advances by delta × state timeScale × entry timeScale. A looping entry fires
// Complete at the end of every loop; a non-looping one fires it once, on reaching its
// duration, and then holds its last pose until replaced or cleared.
//
// Callbacks (Start, Event, Complete, End; on the entry and on the state) are gathered while
// time advances and delivered at the end of Update, in time order per track; those caused by
// calls made outside Update (SetAnimation, ClearTrack, ...) are delivered at the start of the
// next Update. Handlers may call anything here; what they cause is delivered in the same
// Update. End fires exactly once per entry handed out (replaced, cleared, or dropped from a
// queue); no callback follows it. A TrackEntry pointer stays valid until its End has been
// delivered; after that the entry may be reused.
//
// Nothing here allocates once the entry pool has grown to the number of entries alive at once
// (32 are made up front).
#include "engine/Delegate.h"
#include "engine/Event.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class AnimationState;

struct TrackEntry {
    const Animation* animation = nullptr;
    int trackIndex = 0;
    bool loop = false;
    float timeScale = 1;   // this entry's own speed (0 pauses it)
    float alpha = 1;       // weight over what lies beneath
    float mixDuration = 0; // crossfade from the previous entry; may be changed before it starts
    float mixTime = 0;     // seconds of mixing done
    double trackTime = 0;  // seconds of this entry's time since it started
    // Queued entries: when to start, in the previous entry's time (the empty-track case:
    // seconds from now). Set by AddAnimation from its delay.
    double delay = 0;
    uint32_t serial = 0; // unique per hand-out; tells a reused entry apart

    using Callback = Delegate<void(TrackEntry&)>;
    using EventCallback = Delegate<void(TrackEntry&, const AnimationEvent&)>;
    Callback onStart, onComplete, onEnd;
    EventCallback onEvent;

    TrackEntry* mixingFrom = nullptr; // the entry fading out under this one
    TrackEntry* next = nullptr;       // the next queued entry

    const std::string& name() const { return animation->name; }
    // Seconds into the animation shown now (wrapped for loops, held at the end otherwise).
    float AnimationTime() const;
    // Non-looping entry that has reached its duration.
    bool IsComplete() const { return !loop && trackTime >= animation->duration; }

private:
    friend class AnimationState;
    bool ended_ = false;                 // End queued
    bool endDelivered_ = false;          // End delivered: no more callbacks
    bool completed_ = false;             // a non-looping entry's Complete has been queued
    mutable bool mixEndApplied_ = false; // a pose was applied with its mix complete
    TrackEntry* poolNext_ = nullptr;
};

class AnimationState {
public:
    static constexpr int kMaxTracks = 16;

    explicit AnimationState(std::shared_ptr<SkeletonData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    SkeletonData& data() const { return *data_; }

    float timeScale = 1; // multiplies every track

    // Replaces what the track plays (and empties its queue). An unknown animation name or a
    // track outside [0, kMaxTracks) logs an error naming the skeleton and the animation and
    // returns nullptr; nothing changes.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    TrackEntry* SetAnimation(int track, const Animation* animation, bool loop);
    // Queues after the last entry of the track: it starts when that entry has played its
    // duration (a looping one: at the end of the loop in progress) plus delay seconds of
    // that entry's time (negative delay starts it earlier, overlapping for the mix). On an
    // empty track it starts after delay seconds (at once when delay <= 0).
    TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay = 0);
    TrackEntry* AddAnimation(int track, const Animation* animation, bool loop, float delay = 0);
    // Fades the track out to what lies beneath over mixDuration (an entry that keys nothing).
    TrackEntry* SetEmptyAnimation(int track, float mixDuration);
    TrackEntry* AddEmptyAnimation(int track, float mixDuration, float delay = 0);
    // Ends the current and queued entries at once; the pose stays as it is.
    void ClearTrack(int track);
    void ClearTracks();

    TrackEntry* GetCurrent(int track) const;
    TrackEntry* GetQueued(int track) const; // first queued entry, or nullptr

    // Advances every track by delta seconds (× timeScale) and delivers callbacks.
    void Update(float delta);
    // Poses the skeleton's local pose (call Skeleton::UpdateWorldTransform afterwards).
    void Apply(Skeleton& skeleton) const;

    // State-wide callbacks, raised after the entry's own for every entry.
    Event<TrackEntry&> onStart, onComplete, onEnd;
    Event<TrackEntry&, const AnimationEvent&> onEvent;

    static const Animation& EmptyAnimation();

private:
    enum class Kind : uint8_t { Start, Event, Complete, End };
    struct Queued {
        Kind kind;
        TrackEntry* entry;
        const AnimationEvent* event;
    };
    struct Track {
        TrackEntry* current = nullptr;
        TrackEntry* queue = nullptr;
    };

    bool CheckTrack(int track, const char* what) const;
    const Animation* Lookup(int track, std::string_view name) const;
    TrackEntry* NewEntry(int track, const Animation* animation, bool loop);
    void FreeEntry(TrackEntry* e);
    void Release(TrackEntry* e); // e and its mixing-from chain, once their End is delivered
    void Push(Kind kind, TrackEntry* e, const AnimationEvent* ev = nullptr);
    void End(TrackEntry* e);
    void ClearQueue(Track& tr);
    void Replace(Track& tr, TrackEntry* e);
    void AdvanceMixing(TrackEntry* e, double dt);
    void AdvanceCurrent(Track& tr, double dt);
    void QueueTimeEvents(TrackEntry* e, double from, double to);
    void Drain();
    void ApplyEntry(const TrackEntry* e, Skeleton& s) const;
    void ApplyMixingFrom(const TrackEntry* from, const TrackEntry* to, Skeleton& s) const;

    std::shared_ptr<SkeletonData> data_;
    std::array<Track, kMaxTracks> tracks_{};
    std::vector<std::unique_ptr<TrackEntry[]>> chunks_;
    TrackEntry* free_ = nullptr;
    std::vector<Queued> queue_;
    std::vector<TrackEntry*> pendingFree_;
    uint32_t nextSerial_ = 0;
    bool draining_ = false;
};

} // namespace engine
