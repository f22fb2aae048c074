/*
 * Advances animation entries on layered tracks, turns the time they cross into queued callbacks,
 * and blends their poses onto a skeleton. Update delivers callbacks left by outside calls, moves
 * each track's fading entries and then its current one, starts queued entries that fall due, and
 * delivers again. Entries come from a pooled free list and go back to it only in Drain, once their
 * End is out. Apply reads the times Update left and also marks finished mixes; the next Update
 * needs that mark before it lets an old entry go.
 */
#include "engine/skeleton/AnimationState.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kChunk = 32;
constexpr int kMaxMixDepth = 6; // older entries of a crossfade chain are dropped
constexpr int kMaxLoopsPerUpdate = 256;

// How far the entry has faded in: mixTime 0.1 of mixDuration 0.4 gives 0.25. With nothing under
// it, or a mix duration of 0, it counts as fully in, which also avoids a division by zero.
float MixAlpha(const TrackEntry* e) {
    if (!e->mixingFrom)
        return 1;
    return e->mixDuration > 0 ? std::min(1.0f, e->mixTime / e->mixDuration) : 1.0f;
}
} // namespace

// With duration 1 and trackTime 2.5, a loop shows 0.5 and a non-looping entry holds at 1. A loop
// standing exactly on a multiple of its duration shows 0, not the end.
float TrackEntry::AnimationTime() const {
    const double d = animation->duration;
    if (d <= 0)
        return 0;
    if (loop)
        return static_cast<float>(std::fmod(trackTime, d));
    return static_cast<float>(std::min(trackTime, d));
}

const Animation& AnimationState::EmptyAnimation() {
    static const Animation empty = [] {
        Animation a;
        a.name = "<empty>";
        return a;
    }();
    return empty;
}

AnimationState::AnimationState(std::shared_ptr<SkeletonData> data) : data_(std::move(data)) {
    queue_.reserve(64);
    pendingFree_.reserve(32);
    chunks_.reserve(8);
    chunks_.push_back(std::make_unique<TrackEntry[]>(kChunk));
    // Linked from the back, so the free list hands out the chunk's first element first.
    for (int i = kChunk - 1; i >= 0; --i) {
        TrackEntry* e = &chunks_.back()[static_cast<size_t>(i)];
        e->poolNext_ = free_;
        free_ = e;
    }
}

AnimationState::~AnimationState() = default;

bool AnimationState::CheckTrack(int track, const char* what) const {
    if (track >= 0 && track < kMaxTracks)
        return true;
    Log::Error("skeleton '%s': track %d out of range [0, %d) for %s", data_->name.c_str(), track,
               kMaxTracks, what);
    return false;
}

const Animation* AnimationState::Lookup(int track, std::string_view name) const {
    const Animation* a = data_->FindAnimation(name);
    if (!a)
        Log::Error("skeleton '%s': unknown animation '%.*s' (track %d)", data_->name.c_str(),
                   static_cast<int>(name.size()), name.data(), track);
    return a;
}

// Takes an entry from the free list, adding a chunk when it is empty. Each chunk is its own array,
// so growing the pool does not move entries that callers hold. A recycled entry keeps its old
// values until here, so a field added to TrackEntry needs a reset below as well.
TrackEntry* AnimationState::NewEntry(int track, const Animation* animation, bool loop) {
    if (!free_) {
        chunks_.push_back(std::make_unique<TrackEntry[]>(kChunk));
        for (int i = kChunk - 1; i >= 0; --i) {
            TrackEntry* e = &chunks_.back()[static_cast<size_t>(i)];
            e->poolNext_ = free_;
            free_ = e;
        }
    }
    TrackEntry* e = free_;
    free_ = e->poolNext_;
    e->animation = animation;
    e->trackIndex = track;
    e->loop = loop;
    e->timeScale = 1;
    e->alpha = 1;
    e->mixDuration = 0;
    e->mixTime = 0;
    e->trackTime = 0;
    e->delay = 0;
    e->serial = ++nextSerial_;
    e->onStart.Reset();
    e->onComplete.Reset();
    e->onEnd.Reset();
    e->onEvent.Reset();
    e->mixingFrom = nullptr;
    e->next = nullptr;
    e->ended_ = false;
    e->endDelivered_ = false;
    e->completed_ = false;
    e->mixEndApplied_ = false;
    e->poolNext_ = nullptr;
    return e;
}

void AnimationState::FreeEntry(TrackEntry* e) {
    if (!e)
        return;
    e->onStart.Reset();
    e->onComplete.Reset();
    e->onEnd.Reset();
    e->onEvent.Reset();
    e->animation = nullptr;
    e->mixingFrom = nullptr;
    e->next = nullptr;
    e->poolNext_ = free_;
    free_ = e;
}

// Only parks the chain for Drain to free, because records in queue_ still point at these entries.
// Each must already have its End queued; older members of a mix chain got theirs when they were
// replaced. Cutting the link on the way keeps an entry from being reached through a freed one.
void AnimationState::Release(TrackEntry* e) {
    while (e) {
        TrackEntry* from = e->mixingFrom;
        e->mixingFrom = nullptr;
        pendingFree_.push_back(e);
        e = from;
    }
}

void AnimationState::Push(Kind kind, TrackEntry* e, const AnimationEvent* ev) {
    queue_.push_back({kind, e, ev});
}

void AnimationState::End(TrackEntry* e) {
    if (e->ended_)
        return;
    e->ended_ = true;
    Push(Kind::End, e);
}

// Entries dropped here never started, so they get an End without a Start.
void AnimationState::ClearQueue(Track& tr) {
    for (TrackEntry* q = tr.queue; q;) {
        TrackEntry* n = q->next;
        q->next = nullptr;
        End(q);
        Release(q);
        q = n;
    }
    tr.queue = nullptr;
}

// Makes e current with the old entry fading beneath it. The old entry's End is queued ahead of the
// new one's Start. The caller must have unlinked e from the queue.
void AnimationState::Replace(Track& tr, TrackEntry* e) {
    TrackEntry* old = tr.current;
    tr.current = e;
    if (old) {
        End(old);
        // Linked even for a zero mix, so a mixDuration changed before the next Update counts;
        // that Update drops the link once the mix is done.
        e->mixingFrom = old;
        e->mixTime = 0;
        // Keeps e and up to six entries beneath it; at depth 6 whatever lies further down is
        // released.
        TrackEntry* t = e;
        for (int depth = 0; t->mixingFrom; ++depth, t = t->mixingFrom)
            if (depth >= kMaxMixDepth) {
                Release(t->mixingFrom);
                t->mixingFrom = nullptr;
                break;
            }
    }
    Push(Kind::Start, e);
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    if (!CheckTrack(track, "SetAnimation"))
        return nullptr;
    const Animation* a = Lookup(track, name);
    return a ? SetAnimation(track, a, loop) : nullptr;
}

TrackEntry* AnimationState::SetAnimation(int track, const Animation* animation, bool loop) {
    if (!CheckTrack(track, "SetAnimation") || !animation)
        return nullptr;
    Track& tr = tracks_[static_cast<size_t>(track)];
    ClearQueue(tr);
    TrackEntry* e = NewEntry(track, animation, loop);
    // Read before Replace, while current is still the outgoing entry. On an empty track the mix
    // stays 0.
    if (tr.current)
        e->mixDuration = data_->GetMix(tr.current->animation, animation);
    Replace(tr, e);
    return e;
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    if (!CheckTrack(track, "AddAnimation"))
        return nullptr;
    const Animation* a = Lookup(track, name);
    return a ? AddAnimation(track, a, loop, delay) : nullptr;
}

TrackEntry* AnimationState::AddAnimation(int track, const Animation* animation, bool loop,
                                         float delay) {
    if (!CheckTrack(track, "AddAnimation") || !animation)
        return nullptr;
    Track& tr = tracks_[static_cast<size_t>(track)];
    TrackEntry* last = tr.queue;
    while (last && last->next)
        last = last->next;
    const bool afterCurrent = !last;
    if (!last)
        last = tr.current;
    TrackEntry* e = NewEntry(track, animation, loop);
    // With nothing to follow, a delayed entry waits in the queue of a track without a current
    // entry, and Update counts its delay down in seconds.
    if (!last) {
        if (delay <= 0) {
            Replace(tr, e);
        } else {
            e->delay = delay;
            tr.queue = e;
        }
        return e;
    }
    e->mixDuration = data_->GetMix(last->animation, animation);
    const double d = last->animation->duration;
    // The start is fixed now, on the previous entry's clock. A current loop of duration 2 at
    // trackTime 5 ends its pass at (2 + 1) * 2 = 6, so a delay of -0.5 stores 5.5. A loop still
    // waiting in the queue has not played yet, so the end of its first pass is used.
    double start = d;
    if (afterCurrent && last->loop)
        start = d > 0 ? (std::floor(last->trackTime / d) + 1) * d : last->trackTime;
    e->delay = std::max(0.0, start + delay);
    if (afterCurrent)
        tr.queue = e;
    else {
        TrackEntry* t = tr.queue;
        while (t->next)
            t = t->next;
        t->next = e;
    }
    return e;
}

TrackEntry* AnimationState::SetEmptyAnimation(int track, float mixDuration) {
    if (!CheckTrack(track, "SetEmptyAnimation"))
        return nullptr;
    Track& tr = tracks_[static_cast<size_t>(track)];
    ClearQueue(tr);
    TrackEntry* e = NewEntry(track, &EmptyAnimation(), false);
    e->mixDuration = mixDuration;
    Replace(tr, e);
    return e;
}

TrackEntry* AnimationState::AddEmptyAnimation(int track, float mixDuration, float delay) {
    // The mix looked up in AddAnimation is overwritten. This is in time even if the entry started
    // at once, since Replace does not read mixDuration.
    TrackEntry* e = AddAnimation(track, &EmptyAnimation(), false, delay);
    if (e)
        e->mixDuration = mixDuration;
    return e;
}

void AnimationState::ClearTrack(int track) {
    if (!CheckTrack(track, "ClearTrack"))
        return;
    Track& tr = tracks_[static_cast<size_t>(track)];
    ClearQueue(tr);
    if (TrackEntry* e = tr.current) {
        tr.current = nullptr;
        End(e);
        Release(e);
    }
}

void AnimationState::ClearTracks() {
    for (int i = 0; i < kMaxTracks; ++i)
        ClearTrack(i);
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    return track >= 0 && track < kMaxTracks ? tracks_[static_cast<size_t>(track)].current : nullptr;
}

TrackEntry* AnimationState::GetQueued(int track) const {
    return track >= 0 && track < kMaxTracks ? tracks_[static_cast<size_t>(track)].queue : nullptr;
}

// Queues what e passes between two of its own times. Keys count from `from` up to but not
// including `to`, so a key lying on a step boundary fires once, in the later step.
void AnimationState::QueueTimeEvents(TrackEntry* e, double from, double to) {
    const Animation& a = *e->animation;
    const double d = a.duration;
    if (!e->loop) {
        for (const AnimationEvent& ev : a.events)
            if (ev.time >= from && ev.time < to)
                Push(Kind::Event, e, &ev);
        // trackTime runs on past the duration while the last pose is held, so completed_ stops a
        // Complete on each later update. A paused entry has to == from and does not complete.
        if (!e->completed_ && to >= d && to > from) {
            e->completed_ = true;
            Push(Kind::Complete, e);
        }
        return;
    }
    if (to <= from)
        return;
    if (d <= 0) {
        // A zero-length loop completes once per update that moves it.
        for (const AnimationEvent& ev : a.events)
            if (ev.time <= 0)
                Push(Kind::Event, e, &ev);
        Push(Kind::Complete, e);
        return;
    }
    // Occurrences of a key at time k*d + t fire in [from, to); the end of loop k, (k+1)*d,
    // completes in (from, to]. A key at exactly d belongs to the loop it ends, so the loop
    // before the one holding `from` is looked at too.
    double k = std::max(0.0, std::floor(from / d) - 1);
    // Trims a very long step to about its last 256 loops, so it cannot flood the queue. With d =
    // 1, going from 0 to 1000 starts at k = 744.
    if (to - from > d * kMaxLoopsPerUpdate)
        k = std::floor(to / d) - kMaxLoopsPerUpdate;
    // With d = 1, from = 1.8 and to = 3.1, a key at 0.9 fires for 1.9 and 2.9, and Complete for 2
    // and 3, interleaved in time order.
    for (;; k += 1) {
        const double base = k * d;
        if (base >= to)
            break;
        // Stopping at the first key beyond d relies on the events being sorted by time.
        for (const AnimationEvent& ev : a.events) {
            if (ev.time > d)
                break;
            const double t = base + ev.time;
            if (t >= from && t < to)
                Push(Kind::Event, e, &ev);
        }
        const double end = base + d;
        if (end > from && end <= to)
            Push(Kind::Complete, e);
    }
}

// Walks from the current entry down through those fading out. Their trackTime is moved directly,
// without QueueTimeEvents, which is why outgoing entries fire no more events.
void AnimationState::AdvanceMixing(TrackEntry* e, double dt) {
    for (TrackEntry* to = e; to->mixingFrom;) {
        TrackEntry* from = to->mixingFrom;
        // Dropped only once a pose has been applied at the mix's end: that pose puts what only
        // the old entry keyed back to what lies beneath (setup or lower tracks).
        if (to->mixTime >= to->mixDuration && to->mixEndApplied_) {
            to->mixingFrom = nullptr;
            Release(from);
            break;
        }
        // The entry's own timeScale affects its playback but not the fade, so a paused entry still
        // fades over the full mix duration.
        from->trackTime += dt * from->timeScale;
        to->mixTime =
            std::min(to->mixTime + static_cast<float>(dt), std::max(to->mixDuration, 0.0f));
        to = from;
    }
}

// Spends dt on the current entry, handing what is left to each queued entry that falls due, so one
// long step can pass through several. Each pass starts at most one entry, and the guard bounds the
// passes.
void AnimationState::AdvanceCurrent(Track& tr, double dt) {
    double remaining = dt;
    for (int guard = 0; guard < 64; ++guard) {
        TrackEntry* e = tr.current;
        if (!e)
            return;
        const double scale = e->timeScale;
        const double prev = e->trackTime;
        const double next = prev + remaining * scale;
        TrackEntry* q = tr.queue;
        // A paused or backward-running entry does not reach its successor's start, so the queue
        // waits.
        if (q && scale > 0 && next >= q->delay) {
            // If the start time has already gone by, the handover happens now rather than moving
            // trackTime back.
            const double at = std::max(q->delay, prev);
            // Must come before Replace queues the old entry's End, because Drain skips whatever
            // follows that.
            QueueTimeEvents(e, prev, at);
            e->trackTime = at;
            // Converts entry time back to track time. From 0.9 at scale 2 with 0.2 left and a
            // start at 1.0, the old entry uses 0.1 / 2 = 0.05, which leaves 0.15 for the new one.
            remaining = std::max(0.0, remaining - (at - prev) / scale);
            tr.queue = q->next;
            q->next = nullptr;
            Replace(tr, q);
            if (q->mixingFrom == e) {
                // The old entry keeps playing under the new one for the rest of the step.
                e->trackTime += remaining * scale;
                // AdvanceMixing has already run for this step, so the new mix gets its share here.
                q->mixTime =
                    std::min(static_cast<float>(remaining), std::max(q->mixDuration, 0.0f));
            }
            continue;
        }
        QueueTimeEvents(e, prev, next);
        e->trackTime = next;
        return;
    }
}

void AnimationState::Update(float delta) {
    Drain();
    // Clamped at 0, so a negative delta or timeScale stops the state instead of rewinding it.
    const double dt = std::max(0.0f, delta * timeScale);
    for (Track& tr : tracks_) {
        if (!tr.current) {
            TrackEntry* q = tr.queue;
            if (!q)
                continue;
            q->delay -= dt;
            if (q->delay > 0)
                continue;
            // Time left after the delay ran out: a delay of 0.1 with dt 0.3 lets the entry play
            // 0.2 in this update.
            const double over = -q->delay;
            tr.queue = q->next;
            q->next = nullptr;
            Replace(tr, q);
            AdvanceCurrent(tr, over);
            continue;
        }
        AdvanceMixing(tr.current, dt);
        AdvanceCurrent(tr, dt);
    }
    Drain();
}

void AnimationState::Drain() {
    // A handler that calls Update lands here again; its callbacks are left to the outer loop,
    // which sees queue_ grow.
    if (draining_)
        return;
    draining_ = true;
    // Handlers may queue more (by index: the vector may grow while we walk it).
    for (size_t i = 0; i < queue_.size(); ++i) {
        // Copied, because a handler's push may reallocate queue_ and leave a reference dangling.
        const Queued q = queue_[i];
        TrackEntry& e = *q.entry;
        if (e.endDelivered_)
            continue;
        switch (q.kind) {
        case Kind::Start:
            if (e.onStart)
                e.onStart(e);
            onStart.Raise(e);
            break;
        case Kind::Event:
            if (e.onEvent)
                e.onEvent(e, *q.event);
            onEvent.Raise(e, *q.event);
            break;
        case Kind::Complete:
            if (e.onComplete)
                e.onComplete(e);
            onComplete.Raise(e);
            break;
        case Kind::End:
            // Set before the handlers run, so records still queued for this entry are skipped.
            e.endDelivered_ = true;
            if (e.onEnd)
                e.onEnd(e);
            onEnd.Raise(e);
            break;
        }
    }
    queue_.clear();
    // Waits until the whole queue has been walked, since later records may point at the same
    // entries.
    for (TrackEntry* e : pendingFree_)
        FreeEntry(e);
    pendingFree_.clear();
    draining_ = false;
}

void AnimationState::Apply(Skeleton& s) const {
    // Compares the data objects themselves, so a skeleton built from another copy with the same
    // name is refused.
    if (&s.data() != data_.get()) {
        Log::Error("skeleton '%s': animation state applied to a skeleton of '%s'",
                   data_->name.c_str(), s.data().name.c_str());
        return;
    }
    // All tracks are reset before any is applied; resetting track by track would wipe what lower
    // tracks had just posed. Outgoing entries are included, so what only they key can fade back.
    // Properties that no entry keys keep their values.
    for (const Track& tr : tracks_)
        for (const TrackEntry* e = tr.current; e; e = e->mixingFrom)
            e->animation->ResetKeyedToSetup(s);
    for (const Track& tr : tracks_)
        if (tr.current)
            ApplyEntry(tr.current, s);
}

// Applies the oldest entry first and e last, so newer entries blend over older ones. At a full mix
// the old entry's unshared properties get weight 0 and stay at their reset values, and the mark
// then lets AdvanceMixing drop it.
void AnimationState::ApplyEntry(const TrackEntry* e, Skeleton& s) const {
    if (e->mixingFrom)
        ApplyMixingFrom(e->mixingFrom, e, s);
    if (e->mixingFrom && MixAlpha(e) >= 1)
        e->mixEndApplied_ = true;
    e->animation->Apply(s, e->AnimationTime(), e->alpha * MixAlpha(e), true);
}

void AnimationState::ApplyMixingFrom(const TrackEntry* from, const TrackEntry* to,
                                     Skeleton& s) const {
    if (from->mixingFrom)
        ApplyMixingFrom(from->mixingFrom, from, s);
    const float own = from->alpha * MixAlpha(from);
    // With own = 1 and the incoming mix at 0.25, a property only the old entry keys gets 0.75. A
    // shared one is applied at 1 and the incoming entry then takes 0.25 of it; fading both would
    // let the pose beneath show through.
    const float out = own * (1 - MixAlpha(to));
    // A mix inside the chain can finish while the outer one still runs, so it needs its own mark.
    if (from->mixingFrom && MixAlpha(from) >= 1)
        from->mixEndApplied_ = true;
    const float t = from->AnimationTime();
    const Animation& incoming = *to->animation;
    for (const Timeline& tl : from->animation->timelines) {
        if (tl.type == TimelineType::Attachment)
            continue;
        // Shared properties are crossfaded by the incoming entry; the rest fade out here.
        Animation::ApplyTimeline(tl, s, t, incoming.Keys(tl.property) ? own : out);
    }
}

} // namespace engine
