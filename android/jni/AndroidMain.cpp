// The phone's entry point: SDL's Android glue calls SDL_main on its game thread. The game's
// own main (compiled as gravemire_main on Android) runs with the JNI Android side installed.
#include "android/jni/JniAndroidSide.h"

#include <SDL.h>

int gravemire_main(int argc, char** argv);

namespace {

std::unique_ptr<game::IAndroidSide> MakeJniSide(engine::Engine&) {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    JavaVM* vm = nullptr;
    if (!env || env->GetJavaVM(&vm) != JNI_OK)
        return nullptr;
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    jobject global = activity ? env->NewGlobalRef(activity) : nullptr;
    if (activity)
        env->DeleteLocalRef(activity);
    return std::make_unique<gmandroid::JniAndroidSide>(vm, global);
}

} // namespace

extern "C" int SDL_main(int argc, char** argv) {
    // The back button reaches the game as Escape instead of finishing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    game::AndroidBridge::SetPlatformFactory(&MakeJniSide);
    return gravemire_main(argc, argv);
}
