#pragma once
// One posed instance of a SkeletonData: the bones' local pose and world transforms, the slots'
// colours and attachments, the draw order, the skin worn, flip and the whole colour.
// Buffers are sized at construction; posing, skin and attachment changes never allocate.
// Coordinates are the skeleton's own space (y up); SkeletonAnimation places it in the world.
#include "engine/Math.h"
#include "engine/render/Shapes.h"
#include "engine/skeleton/SkeletonData.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

struct Bone {
    const BoneData* data = nullptr;
    int parent = -1;
    // Local pose in the parent's space (degrees for rotation).
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // Bone space → skeleton space, valid after Skeleton::UpdateWorldTransform.
    Affine2 world;

    void SetToSetupPose();
    Vector2 WorldPosition() const { return {world.tx, world.ty}; }
    // Direction of the bone's x axis in skeleton space, degrees counter-clockwise.
    float WorldRotation() const;
    Vector2 LocalToWorld(Vector2 local) const { return world.Apply(local); }
};

struct Slot {
    const SlotData* data = nullptr;
    int bone = 0;
    Color color = Color::white();
    const Attachment* attachment = nullptr; // nullptr: the slot shows nothing
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<SkeletonData> data);

    SkeletonData& data() const { return *data_; }
    const std::shared_ptr<SkeletonData>& dataPtr() const { return data_; }

    std::vector<Bone> bones;    // same order as data().bones (parents first)
    std::vector<Slot> slots;    // same order as data().slots
    std::vector<int> drawOrder; // slot indices, back to front

    Color color = Color::white(); // multiplies every slot; components may exceed 1 (glows)
    bool flipX = false;           // mirrors the whole skeleton about its origin
    bool flipY = false;

    // Computes every bone's world transform from the local pose (parents first).
    void UpdateWorldTransform();

    void SetToSetupPose() {
        SetBonesToSetupPose();
        SetSlotsToSetupPose();
    }
    void SetBonesToSetupPose();
    // Setup colours and attachments (resolved in the current skin, then the default skin) and
    // the setup draw order.
    void SetSlotsToSetupPose();

    // Wears a skin by name; "" or "default" wears the default skin only. Each slot's shown
    // attachment is looked up again by its name in the new skin (then the default skin); a
    // slot whose attachment the new skin does not have is emptied, and an empty slot whose
    // setup attachment the new skin itself has (not through the default) shows it. An unknown
    // name logs an error naming the skeleton and the skin, and changes nothing.
    bool SetSkin(std::string_view skinName);
    void SetSkin(const Skin* skin);
    const Skin* skin() const { return skin_; } // nullptr: default skin only
    const char* skinName() const;

    // Shows an attachment in a slot (empty name: shows nothing). The name is looked up in the
    // current skin, then the default skin. An unknown slot or attachment logs an error naming
    // the skeleton, slot and attachment, and changes nothing.
    bool SetAttachment(std::string_view slotName, std::string_view attachmentName);
    void SetAttachment(int slot, int nameId); // nameId -1: empty; not found: empty
    const Attachment* GetAttachment(int slot, int nameId) const;

    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);
    int FindBoneIndex(std::string_view name) const { return data_->FindBoneIndex(name); }
    int FindSlotIndex(std::string_view name) const { return data_->FindSlotIndex(name); }

private:
    std::shared_ptr<SkeletonData> data_;
    const Skin* skin_ = nullptr;
};

} // namespace engine
