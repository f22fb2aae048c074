/*
 * Carries the game's requests into Java and keeps the callbacks that Java will answer. Handler
 * calls without a result run through CallVoid, which fetches the thread's JNIEnv, finds the
 * handler object and then the method by name and signature; calls that return a value or use a
 * plugin class do those steps themselves. A callback travels as a number: NewCallback registers it
 * and gives Java the handle, which later leads back to it through AdCallbacks. Failed clears Java
 * exceptions so that the game can go on with a fallback.
 */
#include "android/jni/JniAndroidSide.h"

#include "engine/Log.h"

#include <cstdarg>
#include <string>

namespace gmandroid {

// Guards both live_ and next_; each AdCallbacks method holds it for its whole body.
std::mutex AdCallbacks::mutex_;
// An entry stays until Release, which runs when the flow continues or when the Java object could
// not be made.
std::map<int64_t, game::IAndroidSide::AdCallbackPtr> AdCallbacks::live_;
// Handles count up from 1 and are not reused, so a late answer for a released handle finds nothing
// instead of another advert's callback.
int64_t AdCallbacks::next_ = 1;

int64_t AdCallbacks::Register(game::IAndroidSide::AdCallbackPtr cb) {
    std::lock_guard lock(mutex_);
    const int64_t h = next_++;
    live_.emplace(h, std::move(cb));
    return h;
}

// Returns a copy of the pointer, so the caller can go on using it after the lock is gone; an
// unknown or released handle gives null, and the entry points then drop the answer.
game::IAndroidSide::AdCallbackPtr AdCallbacks::Find(int64_t handle) {
    std::lock_guard lock(mutex_);
    auto it = live_.find(handle);
    return it == live_.end() ? nullptr : it->second;
}

void AdCallbacks::Release(int64_t handle) {
    std::lock_guard lock(mutex_);
    live_.erase(handle);
}

size_t AdCallbacks::Count() {
    std::lock_guard lock(mutex_);
    return live_.size();
}

namespace {
constexpr const char* ActivityClass = "com/quorvel/grave/mire/GraveMireActivity";
constexpr const char* HandlerSignature = "Lcom/quorvel/grave/mire/ActivityHandler;";
constexpr const char* CallbackClass = "com/quorvel/grave/mire/NativeAdCallback";
constexpr const char* PluginUtils = "com/gravemire/utilities/Utils";
constexpr const char* Requester = "com/gravemire/utilities/permission/PermissionRequester";
constexpr const char* ShareUtils = "com/corvantisgames/brisell/share/Utils";
constexpr const char* SimpleShare = "com/corvantisgames/brisell/share/SimpleShare";
} // namespace

// Takes over the global reference, which the destructor deletes. With a null vm, Env gives null
// and each request takes its fallback.
JniAndroidSide::JniAndroidSide(JavaVM* vm, jobject activity) : vm_(vm), activity_(activity) {}

JniAndroidSide::~JniAndroidSide() {
    if (JNIEnv* env = Env(); env && activity_)
        env->DeleteGlobalRef(activity_);
}

// GetEnv succeeds only on a thread already attached to the VM, and no thread is attached here. A
// JNIEnv belongs to its thread, which is why it is fetched per call and not stored.
JNIEnv* JniAndroidSide::Env() const {
    JNIEnv* env = nullptr;
    if (!vm_ || vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK)
        return nullptr;
    return env;
}

// Has to run right after a call that may throw, since JNI allows very few calls while an exception
// is pending. The text in what only serves the log.
bool JniAndroidSide::Failed(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    engine::Log::Error("Android side: %s failed with a Java exception", what);
    return true;
}

// Reading the field afresh picks up a handler that Java has replaced. The caller owns the returned
// local reference and deletes it.
jobject JniAndroidSide::Handler(JNIEnv* env) const {
    jclass cls = env->FindClass(ActivityClass);
    if (Failed(env, "finding the activity class") || !cls)
        return nullptr;
    jfieldID field = env->GetStaticFieldID(cls, "activityHandler", HandlerSignature);
    if (Failed(env, "finding activityHandler") || !field) {
        env->DeleteLocalRef(cls);
        return nullptr;
    }
    jobject handler = env->GetStaticObjectField(cls, field);
    env->DeleteLocalRef(cls);
    if (!handler)
        engine::Log::Warning("Android side: activityHandler is not set");
    return handler;
}

// The view need not end in a zero byte, hence the std::string copy. The caller deletes the
// returned reference.
jstring JniAndroidSide::Str(JNIEnv* env, std::string_view s) const {
    return env->NewStringUTF(std::string(s).c_str());
}

// Copies the text before the release, which makes chars invalid. A null Java string becomes an
// empty one.
std::string JniAndroidSide::FromJava(JNIEnv* env, jstring s) {
    if (!s)
        return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars ? chars : "";
    if (chars)
        env->ReleaseStringUTFChars(s, chars);
    return out;
}

// The compiler cannot check the variadic arguments against signature: each must already have the
// JNI type named there, such as jint for I. True means that the Java method returned without an
// exception, not that what it started has succeeded.
bool JniAndroidSide::CallVoid(const char* name, const char* signature, ...) const {
    JNIEnv* env = Env();
    if (!env)
        return false;
    jobject handler = Handler(env);
    if (!handler)
        return false;
    jclass cls = env->GetObjectClass(handler);
    jmethodID m = env->GetMethodID(cls, name, signature);
    // Failed comes first so that the exception of a failed lookup is cleared even though m is null
    // too.
    bool ok = !Failed(env, name) && m;
    if (ok) {
        va_list args;
        va_start(args, signature);
        env->CallVoidMethodV(handler, m, args);
        va_end(args);
        ok = !Failed(env, name);
    }
    // Local references live until native code returns to Java, and the game's main loop runs
    // inside one such native call, so they are deleted by hand or they would pile up.
    env->DeleteLocalRef(cls);
    env->DeleteLocalRef(handler);
    return ok;
}

// Java gets only the handle as a long, never a C++ pointer. Returns a local reference the caller
// deletes, or null with nothing left registered.
jobject JniAndroidSide::NewCallback(JNIEnv* env, AdCallbackPtr cb) const {
    jclass cls = env->FindClass(CallbackClass);
    if (Failed(env, "finding NativeAdCallback") || !cls)
        return nullptr;
    jmethodID ctor = env->GetMethodID(cls, "<init>", "(J)V");
    jobject obj = nullptr;
    if (!Failed(env, "NativeAdCallback()") && ctor) {
        // The constructor needs the handle, so registration comes first and is undone if no object
        // comes out.
        const int64_t handle = AdCallbacks::Register(std::move(cb));
        obj = env->NewObject(cls, ctor, static_cast<jlong>(handle));
        if (Failed(env, "new NativeAdCallback") || !obj) {
            AdCallbacks::Release(handle);
            obj = nullptr;
        }
    }
    env->DeleteLocalRef(cls);
    return obj;
}

void JniAndroidSide::activateSDKs() {
    CallVoid("activateSDKs", "()V");
}

void JniAndroidSide::loadInsterstitial(std::string_view id) {
    if (JNIEnv* env = Env()) {
        jstring s = Str(env, id);
        CallVoid("loadInsterstitial", "(Ljava/lang/String;)V", s);
        env->DeleteLocalRef(s);
    }
}

void JniAndroidSide::showInsterstitial(std::string_view id, AdCallbackPtr callback) {
    JNIEnv* env = Env();
    jobject cb = env ? NewCallback(env, callback) : nullptr;
    jstring s = env ? Str(env, id) : nullptr;
    // A null cb skips the call. The signature names the parameter type that the Java method
    // declares, AdCallback, while the object passed is a NativeAdCallback.
    const bool ok =
        cb && CallVoid("showInsterstitial",
                       "(Ljava/lang/String;Lcom/gravemire/utilities/AdCallback;)V", s, cb);
    if (env) {
        env->DeleteLocalRef(s);
        env->DeleteLocalRef(cb);
    }
    // The screen that asked must still go on.
    if (!ok && callback)
        game::AndroidBridge::Deliver([callback] { callback->OnContinueWithFlow(); });
}

void JniAndroidSide::loadRewardedVideoAd(std::string_view id) {
    if (JNIEnv* env = Env()) {
        jstring s = Str(env, id);
        CallVoid("loadRewardedVideoAd", "(Ljava/lang/String;)V", s);
        env->DeleteLocalRef(s);
    }
}

void JniAndroidSide::showRewardedVideoAd(std::string_view id, AdCallbackPtr callback) {
    JNIEnv* env = Env();
    jobject cb = env ? NewCallback(env, callback) : nullptr;
    jstring s = env ? Str(env, id) : nullptr;
    const bool ok =
        cb && CallVoid("showRewardedVideoAd",
                       "(Ljava/lang/String;Lcom/gravemire/utilities/AdCallback;)V", s, cb);
    if (env) {
        env->DeleteLocalRef(s);
        env->DeleteLocalRef(cb);
    }
    // With no advert there is no reward: the decline goes first and the continue second, in one
    // delivery that fixes their order.
    if (!ok && callback)
        game::AndroidBridge::Deliver([callback] {
            callback->OnRewardedDeclined();
            callback->OnContinueWithFlow();
        });
}

void JniAndroidSide::logLevelEnded(int level) {
    CallVoid("logLevelEnded", "(I)V", static_cast<jint>(level));
}

void JniAndroidSide::initRemoteConfig(const RemoteDefaults& defaults) {
    JNIEnv* env = Env();
    if (!env)
        return;
    jclass mapClass = env->FindClass("java/util/HashMap");
    if (Failed(env, "finding HashMap") || !mapClass)
        return;
    jmethodID ctor = env->GetMethodID(mapClass, "<init>", "()V");
    jmethodID put = env->GetMethodID(mapClass, "put",
                                     "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    jobject map = ctor ? env->NewObject(mapClass, ctor) : nullptr;
    if (!Failed(env, "new HashMap") && map && put) {
        for (const auto& [key, value] : defaults) {
            jstring k = Str(env, key), v = Str(env, value);
            jobject old = env->CallObjectMethod(map, put, k, v);
            // put returns the value it replaced, null for a new key. That is a local reference
            // too, so all three are dropped in each round.
            env->DeleteLocalRef(old);
            env->DeleteLocalRef(k);
            env->DeleteLocalRef(v);
        }
        CallVoid("initRemoteConfig", "(Ljava/util/HashMap;)V", map);
    }
    env->DeleteLocalRef(map);
    env->DeleteLocalRef(mapClass);
}

// Empty stands for a missing handler, a Java exception and a null answer alike, and also for a
// value that is really empty.
std::string JniAndroidSide::getRemoteValue(std::string_view key) {
    JNIEnv* env = Env();
    jobject handler = env ? Handler(env) : nullptr;
    if (!handler)
        return {};
    jclass cls = env->GetObjectClass(handler);
    jmethodID m = env->GetMethodID(cls, "getRemoteValue", "(Ljava/lang/String;)Ljava/lang/String;");
    std::string out;
    if (!Failed(env, "getRemoteValue") && m) {
        jstring k = Str(env, key);
        auto v = static_cast<jstring>(env->CallObjectMethod(handler, m, k));
        if (!Failed(env, "getRemoteValue"))
            out = FromJava(env, v);
        env->DeleteLocalRef(v);
        env->DeleteLocalRef(k);
    }
    env->DeleteLocalRef(cls);
    env->DeleteLocalRef(handler);
    return out;
}

void JniAndroidSide::showAchievements() {
    CallVoid("showAchievements", "()V");
}

void JniAndroidSide::showLeaderboards() {
    CallVoid("showLeaderboards", "()V");
}

void JniAndroidSide::sendScoreToLeaderboard(std::string_view id, int64_t score) {
    if (JNIEnv* env = Env()) {
        jstring s = Str(env, id);
        // J takes 64 bits from the argument list, hence jlong; a narrower type here could make
        // Java read a wrong score.
        CallVoid("sendScoreToLeaderboard", "(Ljava/lang/String;J)V", s, static_cast<jlong>(score));
        env->DeleteLocalRef(s);
    }
}

void JniAndroidSide::unlockAchievement(std::string_view id) {
    if (JNIEnv* env = Env()) {
        jstring s = Str(env, id);
        CallVoid("unlockAchievement", "(Ljava/lang/String;)V", s);
        env->DeleteLocalRef(s);
    }
}

bool JniAndroidSide::localUserAuthenticated() {
    JNIEnv* env = Env();
    jobject handler = env ? Handler(env) : nullptr;
    if (!handler)
        return false;
    jclass cls = env->GetObjectClass(handler);
    jmethodID m = env->GetMethodID(cls, "isSignedIn", "()Z");
    bool signedIn = false;
    if (!Failed(env, "isSignedIn") && m) {
        signedIn = env->CallBooleanMethod(handler, m) == JNI_TRUE;
        // After an exception the returned value means nothing, so it counts as not signed in.
        signedIn = !Failed(env, "isSignedIn") && signedIn;
    }
    env->DeleteLocalRef(cls);
    env->DeleteLocalRef(handler);
    return signedIn;
}

void JniAndroidSide::authenticateLocalUser(std::function<void(bool)> done) {
    // The games service signs in when the activity starts; the answer is its state now.
    CallVoid("signIn", "()V");
    // Read once, after signIn has returned; done gets this value even if the state changes before
    // the delivery.
    const bool ok = localUserAuthenticated();
    if (done)
        game::AndroidBridge::Deliver([done, ok] { done(ok); });
}

bool JniAndroidSide::HasWriteExternalPermission() {
    JNIEnv* env = Env();
    if (!env)
        return false;
    jclass cls = env->FindClass(PluginUtils);
    if (Failed(env, "finding Utils") || !cls)
        return false;
    jmethodID m =
        env->GetStaticMethodID(cls, "HasWriteExternalPermission", "(Landroid/app/Activity;)Z");
    bool has = false;
    if (!Failed(env, "HasWriteExternalPermission") && m) {
        has = env->CallStaticBooleanMethod(cls, m, activity_) == JNI_TRUE;
        has = !Failed(env, "HasWriteExternalPermission") && has;
    }
    env->DeleteLocalRef(cls);
    return has;
}

void JniAndroidSide::RequestWritePermission() {
    // PermissionRequester posts itself to the activity's UI thread.
    JNIEnv* env = Env();
    if (!env)
        return;
    jclass cls = env->FindClass(Requester);
    if (Failed(env, "finding PermissionRequester") || !cls)
        return;
    jmethodID ctor = env->GetMethodID(cls, "<init>", "(Landroid/app/Activity;)V");
    if (!Failed(env, "PermissionRequester()") && ctor) {
        jobject r = env->NewObject(cls, ctor, activity_);
        // Called for its effect alone, to log and clear an exception. Constructing the object is
        // the whole request, and no result comes back from here.
        Failed(env, "new PermissionRequester");
        env->DeleteLocalRef(r);
    }
    env->DeleteLocalRef(cls);
}

std::string JniAndroidSide::GetFolderToWrite() {
    JNIEnv* env = Env();
    if (!env)
        return {};
    jclass cls = env->FindClass(ShareUtils);
    if (Failed(env, "finding share Utils") || !cls)
        return {};
    jmethodID m = env->GetStaticMethodID(cls, "GetFolderToWrite",
                                         "(Landroid/app/Activity;)Ljava/lang/String;");
    std::string out;
    if (!Failed(env, "GetFolderToWrite") && m) {
        auto s = static_cast<jstring>(env->CallStaticObjectMethod(cls, m, activity_));
        if (!Failed(env, "GetFolderToWrite"))
            out = FromJava(env, s);
        env->DeleteLocalRef(s);
    }
    env->DeleteLocalRef(cls);
    return out;
}

void JniAndroidSide::SimpleShareDataImageNative(std::string_view path, std::string_view title,
                                                std::string_view text) {
    JNIEnv* env = Env();
    if (!env)
        return;
    jclass cls = env->FindClass(SimpleShare);
    if (Failed(env, "finding SimpleShare") || !cls)
        return;
    jmethodID m = env->GetStaticMethodID(
        cls, "SimpleShareDataImageNative",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Landroid/app/Activity;)V");
    if (!Failed(env, "SimpleShareDataImageNative") && m) {
        // The three strings share one Java type, so neither the signature nor the compiler would
        // notice a swapped order: path, title, text.
        jstring p = Str(env, path), t = Str(env, title), x = Str(env, text);
        env->CallStaticVoidMethod(cls, m, p, t, x, activity_);
        Failed(env, "SimpleShareDataImageNative");
        env->DeleteLocalRef(p);
        env->DeleteLocalRef(t);
        env->DeleteLocalRef(x);
    }
    env->DeleteLocalRef(cls);
}

} // namespace gmandroid
