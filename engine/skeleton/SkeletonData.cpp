/*
 * Evaluates keyed animations onto a skeleton's pose and looks up the named parts of the shared
 * data. Animation::Apply walks the timelines; a continuous one is sampled at the given time
 * through KeyAt and Curve::Map, combined with the setup pose for bones, and blended into the bone
 * or slot by alpha, while attachment and draw-order keys switch at once. The Add methods record a
 * name in an index beside the vector it belongs to, and the Find methods go through that index, so
 * vector positions must not change after loading.
 */
#include "engine/skeleton/SkeletonData.h"

#include "engine/Error.h"
#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool NameIndex::Add(std::string_view name, int index) {
    // emplace leaves an existing entry alone, so a repeated name keeps its first index.
    return map_.emplace(std::string(name), index).second;
}

int NameIndex::Find(std::string_view name) const {
    auto it = map_.find(name);
    return it == map_.end() ? -1 : it->second;
}

int Skin::Find(int slot, int nameId) const {
    // Binary search on the pair (slot, nameId); entries out of that order could be missed.
    // lower_bound may stop at the next larger entry, so the result is compared again.
    auto it =
        std::lower_bound(entries.begin(), entries.end(), std::pair{slot, nameId},
                         [](const Entry& e, std::pair<int, int> k) {
                             return e.slot != k.first ? e.slot < k.first : e.nameId < k.second;
                         });
    return it != entries.end() && it->slot == slot && it->nameId == nameId ? it->attachment : -1;
}

namespace {
// One coordinate of a cubic Bezier whose end points are fixed at 0 and 1; p1 and p2 are the
// control values.
float Bezier(float u, float p1, float p2) {
    const float v = 1 - u;
    return 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u;
}
float BezierSlope(float u, float p1, float p2) {
    const float v = 1 - u;
    return 3 * v * v * p1 + 6 * v * u * (p2 - p1) + 3 * u * u * (1 - p2);
}
} // namespace

float Curve::Map(float t) const {
    switch (type) {
    case Type::Linear:
        return t;
    case Type::Stepped:
        // Factor 0 keeps the earlier key's value until the next key is reached.
        return 0;
    case Type::Bezier:
        break;
    }
    // x(u) is monotonic for control x in [0, 1]: Newton from u = t, kept inside a bisection
    // bracket so a flat slope cannot throw it out.
    float lo = 0, hi = 1, u = t;
    // Twelve rounds bound the cost when the tolerance is not met. With x1 = x2 = 0.5, y1 = y2 = 0
    // and t = 0.5, x(0.5) is already 0.5, so the first round breaks out and the result is y(0.5) =
    // 0.125.
    for (int i = 0; i < 12; ++i) {
        const float x = Bezier(u, x1, x2) - t;
        if (std::fabs(x) < 1e-6f)
            break;
        if (x > 0)
            hi = u;
        else
            lo = u;
        const float d = BezierSlope(u, x1, x2);
        float nu = d > 1e-6f ? u - x / d : 0.5f * (lo + hi);
        if (nu <= lo || nu >= hi)
            nu = 0.5f * (lo + hi);
        u = nu;
    }
    return Bezier(u, y1, y2);
}

int Timeline::Stride() const {
    switch (type) {
    case TimelineType::Rotate:
        return 1;
    case TimelineType::Translate:
    case TimelineType::Scale:
        return 2;
    case TimelineType::Color:
        return 4;
    case TimelineType::Attachment:
        return 0;
    }
    return 0;
}

int Timeline::KeyAt(float t) const {
    // upper_bound finds the first key after t, so the one before it is the answer: with times 0,
    // 0.5, 1 and t = 0.5 it points at index 2 and 1 is returned.
    auto it = std::upper_bound(times.begin(), times.end(), t);
    return static_cast<int>(it - times.begin()) - 1;
}

// Needs at least one key, as the holds at both ends read values directly; ApplyTimeline checks
// this beforehand. With keys 0 at 0 s and 90 at 1 s, a linear curve and t = 0.25, f is 0.25 and
// the result 22.5.
float Timeline::Sample(float t, int c) const {
    const int stride = Stride();
    const int n = static_cast<int>(times.size());
    const int k = KeyAt(t);
    auto V = [&](int key) { return values[static_cast<size_t>(key * stride + c)]; };
    if (k < 0)
        return V(0);
    if (k >= n - 1)
        return V(n - 1);
    const Curve& curve = curves[static_cast<size_t>(k)];
    if (curve.type == Curve::Type::Stepped)
        return V(k);
    // Key k + 1 exists because the last key was handled above, and strictly increasing times keep
    // the divisor above zero.
    const float t0 = times[static_cast<size_t>(k)], t1 = times[static_cast<size_t>(k + 1)];
    const float f = curve.Map((t - t0) / (t1 - t0));
    return V(k) + (V(k + 1) - V(k)) * f;
}

void Animation::MarkKeyed(int property, int propertyCount) {
    if (keyed_.size() < static_cast<size_t>(propertyCount))
        keyed_.resize(static_cast<size_t>(propertyCount), false);
    if (property >= 0 && property < propertyCount)
        keyed_[static_cast<size_t>(property)] = true;
}

namespace {
float WrapDegrees(float d) {
    // fmod keeps the sign of d, so both sides need folding; 350 becomes -10 and -190 becomes 170.
    d = std::fmod(d, 360.0f);
    if (d > 180)
        d -= 360;
    else if (d < -180)
        d += 360;
    return d;
}
float Toward(float cur, float target, float alpha) {
    return alpha >= 1 ? target : cur + (target - cur) * alpha;
}
} // namespace

void Animation::ApplyTimeline(const Timeline& tl, Skeleton& s, float time, float alpha) {
    if (alpha <= 0 || tl.times.empty())
        return;
    switch (tl.type) {
    case TimelineType::Rotate: {
        Bone& b = s.bones[static_cast<size_t>(tl.target)];
        // From 170 toward -170 at alpha 0.5, the difference of -340 wraps to 20 and the bone goes
        // to 180 rather than back through 0.
        const float target = b.data->rotation + tl.Sample(time, 0);
        // Blend the short way round; at full weight take the keyed angle as it is.
        b.rotation = alpha >= 1 ? target : b.rotation + WrapDegrees(target - b.rotation) * alpha;
        break;
    }
    case TimelineType::Translate: {
        Bone& b = s.bones[static_cast<size_t>(tl.target)];
        b.x = Toward(b.x, b.data->x + tl.Sample(time, 0), alpha);
        b.y = Toward(b.y, b.data->y + tl.Sample(time, 1), alpha);
        break;
    }
    case TimelineType::Scale: {
        Bone& b = s.bones[static_cast<size_t>(tl.target)];
        b.scaleX = Toward(b.scaleX, b.data->scaleX * tl.Sample(time, 0), alpha);
        b.scaleY = Toward(b.scaleY, b.data->scaleY * tl.Sample(time, 1), alpha);
        break;
    }
    case TimelineType::Color: {
        Color& c = s.slots[static_cast<size_t>(tl.target)].color;
        c.r = Toward(c.r, tl.Sample(time, 0), alpha);
        c.g = Toward(c.g, tl.Sample(time, 1), alpha);
        c.b = Toward(c.b, tl.Sample(time, 2), alpha);
        c.a = Toward(c.a, tl.Sample(time, 3), alpha);
        break;
    }
    case TimelineType::Attachment:
        break;
    }
}

void Animation::Apply(Skeleton& s, float time, float alpha, bool discrete) const {
    for (const Timeline& tl : timelines) {
        if (tl.type != TimelineType::Attachment) {
            ApplyTimeline(tl, s, time, alpha);
            continue;
        }
        if (!discrete)
            continue;
        const int k = tl.KeyAt(time);
        if (k < 0)
            continue;
        const int nameId = tl.names[static_cast<size_t>(k)];
        const Slot& slot = s.slots[static_cast<size_t>(tl.target)];
        const int shown = slot.attachment ? slot.attachment->nameId : -1;
        // Compared by name id, so the attachment lookup is skipped while the key's name is already
        // showing.
        if (shown != nameId)
            s.SetAttachment(tl.target, nameId);
    }
    if (discrete && !drawOrder.empty()) {
        auto it = std::upper_bound(drawOrder.begin(), drawOrder.end(), time,
                                   [](float t, const DrawOrderKey& k) { return t < k.time; });
        if (it != drawOrder.begin()) {
            // The latest key at or before time is in force. An order in it must not be longer than
            // s.drawOrder, which std::copy overwrites in place without growing.
            const DrawOrderKey& key = *(it - 1);
            if (key.order.empty())
                for (size_t i = 0; i < s.drawOrder.size(); ++i)
                    s.drawOrder[i] = static_cast<int>(i);
            else
                std::copy(key.order.begin(), key.order.end(), s.drawOrder.begin());
        }
    }
}

void Animation::ResetKeyedToSetup(Skeleton& s) const {
    for (const Timeline& tl : timelines) {
        switch (tl.type) {
        case TimelineType::Rotate: {
            Bone& b = s.bones[static_cast<size_t>(tl.target)];
            b.rotation = b.data->rotation;
            break;
        }
        case TimelineType::Translate: {
            Bone& b = s.bones[static_cast<size_t>(tl.target)];
            b.x = b.data->x;
            b.y = b.data->y;
            break;
        }
        case TimelineType::Scale: {
            Bone& b = s.bones[static_cast<size_t>(tl.target)];
            b.scaleX = b.data->scaleX;
            b.scaleY = b.data->scaleY;
            break;
        }
        case TimelineType::Color: {
            Slot& slot = s.slots[static_cast<size_t>(tl.target)];
            slot.color = slot.data->color;
            break;
        }
        case TimelineType::Attachment:
            // Shown attachments stay, as does the draw order, which has no timeline here.
            break;
        }
    }
}

BoneData* SkeletonData::FindBone(std::string_view n) {
    const int i = boneIndex_.Find(n);
    return i < 0 ? nullptr : &bones[static_cast<size_t>(i)];
}
const BoneData* SkeletonData::FindBone(std::string_view n) const {
    const int i = boneIndex_.Find(n);
    return i < 0 ? nullptr : &bones[static_cast<size_t>(i)];
}
const SlotData* SkeletonData::FindSlot(std::string_view n) const {
    const int i = slotIndex_.Find(n);
    return i < 0 ? nullptr : &slots[static_cast<size_t>(i)];
}
const Skin* SkeletonData::FindSkin(std::string_view n) const {
    const int i = skinIndex_.Find(n);
    return i < 0 ? nullptr : &skins[static_cast<size_t>(i)];
}
Animation* SkeletonData::FindAnimation(std::string_view n) {
    const int i = animationIndex_.Find(n);
    return i < 0 ? nullptr : &animations[static_cast<size_t>(i)];
}
const Animation* SkeletonData::FindAnimation(std::string_view n) const {
    const int i = animationIndex_.Find(n);
    return i < 0 ? nullptr : &animations[static_cast<size_t>(i)];
}

const Animation& SkeletonData::RequireAnimation(std::string_view n) const {
    if (const Animation* a = FindAnimation(n))
        return *a;
    throw DataError("skeleton '" + name + "': unknown animation '" + std::string(n) + "'");
}

const Attachment* SkeletonData::FindAttachment(const Skin* skin, int slot, int nameId) const {
    if (nameId < 0)
        return nullptr;
    int a = skin ? skin->Find(slot, nameId) : -1;
    // The default skin fills in what the worn skin lacks; skins must not be empty here.
    if (a < 0)
        a = skins[0].Find(slot, nameId);
    return a < 0 ? nullptr : &attachments[static_cast<size_t>(a)];
}

float SkeletonData::GetMix(const Animation* from, const Animation* to) const {
    if (!from || !to || animations.empty())
        return defaultMix;
    const Animation* base = animations.data();
    const Animation* end = base + animations.size();
    if (from < base || from >= end || to < base || to >= end)
        return defaultMix;
    // The distance from the first element is the animation's index, the form in which mixes_
    // stores pairs; animations of another SkeletonData were turned away above.
    const int f = static_cast<int>(from - base), t = static_cast<int>(to - base);
    // Pairs are directed: a duration from one animation to another does not apply to the way back.
    for (const MixPair& m : mixes_)
        if (m.from == f && m.to == t)
            return m.duration;
    return defaultMix;
}

void SkeletonData::SetMix(std::string_view from, std::string_view to, float duration) {
    const int f = FindAnimationIndex(from), t = FindAnimationIndex(to);
    // RequireAnimation is called for its throw, before mixes_ is touched.
    if (f < 0)
        RequireAnimation(from);
    if (t < 0)
        RequireAnimation(to);
    for (MixPair& m : mixes_)
        if (m.from == f && m.to == t) {
            m.duration = duration;
            return;
        }
    mixes_.push_back({f, t, duration});
}

bool SkeletonData::AddBone(BoneData b) {
    b.index = static_cast<int>(bones.size());
    // The name is indexed first, so a duplicate returns before the vector changes and index equals
    // position.
    if (!boneIndex_.Add(b.name, b.index))
        return false;
    bones.push_back(std::move(b));
    return true;
}
bool SkeletonData::AddSlot(SlotData s) {
    s.index = static_cast<int>(slots.size());
    if (!slotIndex_.Add(s.name, s.index))
        return false;
    slots.push_back(std::move(s));
    return true;
}
// Entries are stored as given, so the caller has to sort them for Skin::Find, and the first skin
// added becomes skins[0].
bool SkeletonData::AddSkin(Skin s) {
    if (!skinIndex_.Add(s.name, static_cast<int>(skins.size())))
        return false;
    skins.push_back(std::move(s));
    return true;
}
bool SkeletonData::AddEvent(EventData e) {
    if (!eventIndex_.Add(e.name, static_cast<int>(events.size())))
        return false;
    events.push_back(std::move(e));
    return true;
}
bool SkeletonData::AddAnimation(Animation a) {
    if (!animationIndex_.Add(a.name, static_cast<int>(animations.size())))
        return false;
    animations.push_back(std::move(a));
    return true;
}
int SkeletonData::InternName(std::string_view n) {
    int id = nameIndex_.Find(n);
    if (id >= 0)
        return id;
    // Ids run from 0 in order of first use and double as positions in names_, which NameOf reads.
    id = static_cast<int>(names_.size());
    nameIndex_.Add(n, id);
    names_.emplace_back(n);
    return id;
}

} // namespace engine
