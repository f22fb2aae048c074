#pragma once
// Shared, loaded description of a skeleton: bones and their setup pose, slots, vector-shape
// attachments, skins, events, animations and mix durations. One SkeletonData is loaded per
// file (SkeletonCache) and shared by every Skeleton instance made from it; its setup pose and
// animation durations may be changed by game code, which then affects every instance.
// The file format is described in engine/skeleton/README.md.
#include "engine/Math.h"
#include "engine/render/Shapes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Skeleton;

// Name → index with lookups by string_view (no temporary strings).
class NameIndex {
public:
    // Returns false when the name is already present.
    bool Add(std::string_view name, int index);
    int Find(std::string_view name) const; // -1 when absent
    size_t Size() const { return map_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, Hash, std::equal_to<>> map_;
};

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1; // always a lower index
    // Setup pose, in the parent bone's space: position, rotation (degrees), scale.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float length = 0; // along the bone's x axis; informational (tools, debug drawing)
};

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    Color color = Color::white();
    std::string attachmentName; // setup attachment; empty for none
    int attachmentNameId = -1;
};

// A vector drawing held by a slot: shapes baked at load into one mesh in the slot bone's
// space (the attachment's own offset, rotation and scale already applied).
struct Attachment {
    std::string name;
    int nameId = -1; // interned name (SkeletonData::FindName)
    int slot = 0;
    ShapeMesh mesh;
};

struct Skin {
    std::string name;
    struct Entry {
        int slot;
        int nameId;
        int attachment; // index into SkeletonData::attachments
    };
    std::vector<Entry> entries; // sorted by (slot, nameId)
    // The attachment index for (slot, name) or -1.
    int Find(int slot, int nameId) const;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// An event key of an animation, handed to event callbacks. Payload defaults come from the
// event's EventData and may be overridden per key.
struct AnimationEvent {
    const EventData* data = nullptr;
    float time = 0; // in the animation
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    const std::string& name() const { return data->name; }
};

// How a key blends into the next one.
struct Curve {
    enum class Type : uint8_t { Linear, Stepped, Bezier };
    Type type = Type::Linear;
    float x1 = 0, y1 = 0, x2 = 1, y2 = 1; // bezier control points, x in [0, 1]
    // Maps the linear progress between two keys (0..1) to the blend factor.
    float Map(float t) const;
};

enum class TimelineType : uint8_t { Rotate, Translate, Scale, Color, Attachment };

// Keys of one property of one bone or slot. Values are relative to the setup pose for bones
// (rotation added, translation added, scale multiplied) and absolute for slots.
struct Timeline {
    TimelineType type = TimelineType::Rotate;
    int target = 0;            // bone index, or slot index for Color / Attachment
    int property = -1;         // keyed-property id of continuous timelines (see Animation::Keys)
    std::vector<float> times;  // strictly increasing
    std::vector<float> values; // Stride() floats per key
    std::vector<Curve> curves; // curve from key i to key i + 1
    std::vector<int> names;    // Attachment: interned attachment name per key, -1 for none

    int Stride() const;
    // Index of the last key at or before t, -1 before the first key.
    int KeyAt(float t) const;
    // Value component c at time t (held before the first and after the last key).
    float Sample(float t, int c) const;
};

struct DrawOrderKey {
    float time = 0;
    std::vector<int> order; // slot indices back to front; empty = setup order
};

class Animation {
public:
    std::string name;
    float duration = 0; // may be changed at run time
    std::vector<Timeline> timelines;
    std::vector<AnimationEvent> events;  // sorted by time
    std::vector<DrawOrderKey> drawOrder; // sorted by time

    // Keyed-property ids: bone b rotate 3b, translate 3b+1, scale 3b+2; slot s colour
    // 3*boneCount + s.
    static int BoneProperty(int bone, TimelineType t) { return bone * 3 + static_cast<int>(t); }
    static int SlotColorProperty(int boneCount, int slot) { return boneCount * 3 + slot; }
    bool Keys(int property) const {
        return property >= 0 && static_cast<size_t>(property) < keyed_.size() &&
               keyed_[static_cast<size_t>(property)];
    }
    void MarkKeyed(int property, int propertyCount);

    // Poses the skeleton at `time` (seconds into the animation): continuous properties move
    // from their current value toward the animation's by `alpha` (1 = set); attachment and
    // draw-order keys are applied only when `discrete` is set.
    void Apply(Skeleton& skeleton, float time, float alpha, bool discrete) const;
    // Applies one continuous timeline (used by the mixer with per-timeline alphas).
    static void ApplyTimeline(const Timeline& tl, Skeleton& skeleton, float time, float alpha);
    // Puts every continuous property this animation keys back to its setup value.
    void ResetKeyedToSetup(Skeleton& skeleton) const;

private:
    std::vector<bool> keyed_;
};

// The containers are fixed once loaded (instances point into them); values may change.
class SkeletonData {
public:
    SkeletonData() = default;
    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;

    std::string name;     // "name" in the file, else the file name without extension
    std::string fileName; // as loaded, for messages
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Attachment> attachments;
    std::vector<Skin> skins; // skins[0] is the default skin (always present, maybe empty)
    std::vector<EventData> events;
    std::vector<Animation> animations;
    float defaultMix = 0;

    int FindBoneIndex(std::string_view n) const { return boneIndex_.Find(n); }
    int FindSlotIndex(std::string_view n) const { return slotIndex_.Find(n); }
    int FindSkinIndex(std::string_view n) const { return skinIndex_.Find(n); }
    int FindAnimationIndex(std::string_view n) const { return animationIndex_.Find(n); }
    int FindEventIndex(std::string_view n) const { return eventIndex_.Find(n); }
    // Interned attachment name id, -1 for a name no attachment has.
    int FindName(std::string_view n) const { return nameIndex_.Find(n); }
    const std::string& NameOf(int nameId) const { return names_[static_cast<size_t>(nameId)]; }

    BoneData* FindBone(std::string_view n);
    const BoneData* FindBone(std::string_view n) const;
    const SlotData* FindSlot(std::string_view n) const;
    const Skin* FindSkin(std::string_view n) const;
    const Skin& defaultSkin() const { return skins[0]; }
    Animation* FindAnimation(std::string_view n);
    const Animation* FindAnimation(std::string_view n) const;
    // Throws DataError "skeleton '<name>': unknown animation '<n>'".
    const Animation& RequireAnimation(std::string_view n) const;
    // The attachment for (slot, name) in `skin`, else in the default skin; nullptr if neither.
    const Attachment* FindAttachment(const Skin* skin, int slot, int nameId) const;

    // Mix durations: a pair's own, else defaultMix. SetMix throws DataError for an unknown
    // animation name.
    float GetMix(const Animation* from, const Animation* to) const;
    void SetMix(std::string_view from, std::string_view to, float duration);

    int PropertyCount() const { return static_cast<int>(bones.size() * 3 + slots.size()); }

    // --- building (the loader, tests); each returns false on a duplicate name ---
    bool AddBone(BoneData b);
    bool AddSlot(SlotData s);
    bool AddSkin(Skin s);
    bool AddEvent(EventData e);
    bool AddAnimation(Animation a);
    int InternName(std::string_view n); // id of a name, added when new

private:
    struct MixPair {
        int from, to; // animation indices
        float duration;
    };
    std::vector<MixPair> mixes_;
    NameIndex boneIndex_, slotIndex_, skinIndex_, animationIndex_, eventIndex_, nameIndex_;
    std::vector<std::string> names_;
};

} // namespace engine
