// The native methods of com.quorvel.grave.mire.NativeBridge: the Android side's answers.
// They may run on any Java thread; AndroidBridge brings them to the game's main thread.
#include "android/jni/JniEntryPoints.h"

#include "android/jni/JniAndroidSide.h"

#include <string>

namespace {

std::string Text(JNIEnv* env, jstring s) {
    if (!s)
        return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars ? chars : "";
    if (chars)
        env->ReleaseStringUTFChars(s, chars);
    return out;
}

template <class F> void Answer(jlong handle, F&& f) {
    if (game::IAndroidSide::AdCallbackPtr cb = gmandroid::AdCallbacks::Find(handle))
        game::AndroidBridge::Deliver([cb, f] { f(*cb); });
}

} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_quorvel_grave_mire_NativeBridge_onContinueWithFlow(JNIEnv*, jclass,
                                                                                   jlong handle) {
    Answer(handle, [](game::IAdCallback& cb) { cb.OnContinueWithFlow(); });
    // The advert is over: Java drops its callback object, so does the game.
    gmandroid::AdCallbacks::Release(handle);
}

JNIEXPORT void JNICALL Java_com_quorvel_grave_mire_NativeBridge_onRewardedEarned(JNIEnv*, jclass,
                                                                                 jlong handle) {
    Answer(handle, [](game::IAdCallback& cb) { cb.OnRewardedEarned(); });
}

JNIEXPORT void JNICALL Java_com_quorvel_grave_mire_NativeBridge_onRewardedDeclined(JNIEnv*, jclass,
                                                                                   jlong handle) {
    Answer(handle, [](game::IAdCallback& cb) { cb.OnRewardedDeclined(); });
}

JNIEXPORT void JNICALL Java_com_quorvel_grave_mire_NativeBridge_sendMessage(JNIEnv* env, jclass,
                                                                            jstring target,
                                                                            jstring method,
                                                                            jstring value) {
    game::AndroidBridge::SendMessage(Text(env, target), Text(env, method), Text(env, value));
}

} // extern "C"
