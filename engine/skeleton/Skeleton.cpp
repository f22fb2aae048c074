/*
 * Holds one posable instance of shared SkeletonData: local bone poses, their world matrices, slot
 * attachments and draw order. bones and slots run parallel to the data's arrays, so one index
 * serves both. Construction leaves the setup pose with world matrices ready; later changes to a
 * bone or a flip show in them only after UpdateWorldTransform. Attachments are resolved through
 * the current skin, and SetSkin resolves the shown ones again.
 */
#include "engine/skeleton/Skeleton.h"

#include "engine/Log.h"

#include <cmath>
#include <string>

namespace engine {

void Bone::SetToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
}

// The direction of the bone's local x axis in degrees, so flips count too: an unrotated root with
// positive scale and flipX set reads 180.
float Bone::WorldRotation() const {
    return std::atan2(world.b, world.a) * Rad2Deg;
}

Skeleton::Skeleton(std::shared_ptr<SkeletonData> data) : data_(std::move(data)) {
    bones.resize(data_->bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        // Points into the shared data's vector. data_ keeps that data alive, but its bones and
        // slots must not be resized while a skeleton uses them.
        bones[i].data = &data_->bones[i];
        bones[i].parent = data_->bones[i].parent;
    }
    slots.resize(data_->slots.size());
    drawOrder.resize(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].data = &data_->slots[i];
        slots[i].bone = data_->slots[i].bone;
    }
    SetToSetupPose();
    UpdateWorldTransform();
}

void Skeleton::UpdateWorldTransform() {
    const Affine2 flip{flipX ? -1.0f : 1.0f, 0, 0, flipY ? -1.0f : 1.0f, 0, 0};
    // A single pass works only if parents come before their children; otherwise a child would use
    // its parent's matrix from the previous call. Roots have a negative parent and take the flip,
    // which their children inherit.
    for (Bone& b : bones) {
        const Affine2 local = Affine2::TRS({b.x, b.y}, b.rotation, {b.scaleX, b.scaleY});
        b.world = (b.parent < 0 ? flip : bones[static_cast<size_t>(b.parent)].world) * local;
    }
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : bones)
        b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (size_t i = 0; i < slots.size(); ++i) {
        Slot& s = slots[i];
        s.color = s.data->color;
        // Looked up through the current skin, so going back to the setup pose does not undo
        // SetSkin.
        s.attachment = GetAttachment(static_cast<int>(i), s.data->attachmentNameId);
        drawOrder[i] = static_cast<int>(i);
    }
}

const char* Skeleton::skinName() const {
    return skin_ ? skin_->name.c_str() : "default";
}

// An empty name selects the default skin. An unknown one is logged and leaves skin and slots
// unchanged.
bool Skeleton::SetSkin(std::string_view skinName) {
    if (skinName.empty()) {
        SetSkin(nullptr);
        return true;
    }
    const Skin* s = data_->FindSkin(skinName);
    if (!s) {
        Log::Error("skeleton '%s': unknown skin '%.*s'", data_->name.c_str(),
                   static_cast<int>(skinName.size()), skinName.data());
        return false;
    }
    SetSkin(s);
    return true;
}

void Skeleton::SetSkin(const Skin* skin) {
    // The default skin is stored as null, so it has a single representation whichever overload
    // selected it.
    if (skin == &data_->defaultSkin())
        skin = nullptr;
    skin_ = skin;
    for (size_t i = 0; i < slots.size(); ++i) {
        Slot& s = slots[i];
        const int slot = static_cast<int>(i);
        if (s.attachment) {
            // Swaps the shown part for the new skin's version of the same name; the slot becomes
            // empty if the lookup finds none.
            s.attachment = GetAttachment(slot, s.attachment->nameId);
        } else if (skin_ && s.data->attachmentNameId >= 0) {
            // A part only this skin draws (a cape) appears with it.
            const int a = skin_->Find(slot, s.data->attachmentNameId);
            if (a >= 0)
                s.attachment = &data_->attachments[static_cast<size_t>(a)];
        }
    }
}

const Attachment* Skeleton::GetAttachment(int slot, int nameId) const {
    return data_->FindAttachment(skin_, slot, nameId);
}

// Takes the index unchecked, so it must be in range. A name that is not found empties the slot
// without logging, while the overload by name logs it and keeps the old attachment.
void Skeleton::SetAttachment(int slot, int nameId) {
    slots[static_cast<size_t>(slot)].attachment = GetAttachment(slot, nameId);
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
    const int slot = data_->FindSlotIndex(slotName);
    if (slot < 0) {
        Log::Error("skeleton '%s': unknown slot '%.*s' (attachment '%.*s')", data_->name.c_str(),
                   static_cast<int>(slotName.size()), slotName.data(),
                   static_cast<int>(attachmentName.size()), attachmentName.data());
        return false;
    }
    if (attachmentName.empty()) {
        slots[static_cast<size_t>(slot)].attachment = nullptr;
        return true;
    }
    const Attachment* a = GetAttachment(slot, data_->FindName(attachmentName));
    if (!a) {
        Log::Error("skeleton '%s': slot '%.*s' has no attachment '%.*s' in skin '%s'",
                   data_->name.c_str(), static_cast<int>(slotName.size()), slotName.data(),
                   static_cast<int>(attachmentName.size()), attachmentName.data(), skinName());
        return false;
    }
    slots[static_cast<size_t>(slot)].attachment = a;
    return true;
}

// The result points into bones, which is sized once in the constructor, and is nullptr for an
// unknown name.
Bone* Skeleton::FindBone(std::string_view name) {
    const int i = data_->FindBoneIndex(name);
    return i < 0 ? nullptr : &bones[static_cast<size_t>(i)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
    const int i = data_->FindSlotIndex(name);
    return i < 0 ? nullptr : &slots[static_cast<size_t>(i)];
}

} // namespace engine
