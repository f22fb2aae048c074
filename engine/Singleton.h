#pragma once
// The singleton rule: the first instance registers itself (and, if persistent, survives scene
// changes); a later copy destroys its own object when it is created.
//
//   void Awake() override { if (!Singleton<SaveData>::Claim(this)) return; ... }
//   void OnDestroy() override { Singleton<SaveData>::Release(this); }
#include "engine/Engine.h"

namespace engine {

template <class T> class Singleton {
public:
    static T* instance() { return instance_; }
    // Returns false (and destroys self's object) when another instance already exists.
    static bool Claim(T* self, bool persistent = true) {
        if (instance_ && instance_ != self) {
            self->engine().Destroy(self->gameObject());
            return false;
        }
        instance_ = self;
        if (persistent)
            self->gameObject()->DontDestroyOnLoad();
        return true;
    }
    static void Release(T* self) {
        if (instance_ == self)
            instance_ = nullptr;
    }

private:
    static inline T* instance_ = nullptr;
};

} // namespace engine
