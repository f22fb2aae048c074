/*
 * Passes sharing and the storage permission on to the live engine's Android side; without one, the
 * folder is empty and the permission counts as not held. A permission request parks its two
 * callbacks in statics until PermissionResult brings the answer.
 */
#include "game/services/Brisell.h"

#include "engine/Log.h"
#include "game/services/AndroidSide.h"

namespace game {

namespace {
Brisell::Callback& Granted() {
    static Brisell::Callback c;
    return c;
}
Brisell::Callback& Rejected() {
    static Brisell::Callback c;
    return c;
}
} // namespace

std::string Brisell::GetFolderToWrite() {
    IAndroidSide* side = AndroidBridge::Side();
    return side ? side->GetFolderToWrite() : std::string();
}

void Brisell::SimpleShareDataImageNative(std::string_view pathToScreenshot, std::string_view tittle,
                                         std::string_view text) {
    if (IAndroidSide* side = AndroidBridge::Side())
        side->SimpleShareDataImageNative(pathToScreenshot, tittle, text);
}

bool Brisell::HasWritePermission() {
    IAndroidSide* side = AndroidBridge::Side();
    return side && side->HasWriteExternalPermission();
}

void Brisell::RequestWritePermission(Callback onGranted, Callback onRejected) {
    // A permission already held is answered inside this call, so onGranted may run before the
    // caller gets control back.
    if (HasWritePermission()) {
        engine::Log::Info("Permission Using Function");
        if (onGranted)
            onGranted();
        return;
    }
    engine::Log::Info("Permission Using Fragment");
    // There is room for one pair, so a new request replaces the callbacks of an unanswered one.
    // They are stored before the side is asked, so even an immediate answer finds them.
    Granted() = std::move(onGranted);
    Rejected() = std::move(onRejected);
    if (IAndroidSide* side = AndroidBridge::Side())
        side->RequestWritePermission();
}

void Brisell::PermissionResult(bool granted) {
    // Taken out first: a callback may ask again.
    Callback kept = std::move(Granted());
    Callback refused = std::move(Rejected());
    // A moved-from delegate is not relied on to be empty; after this, a repeated answer finds
    // nothing to run.
    Clear();
    if (granted ? bool(kept) : bool(refused))
        (granted ? kept : refused)();
}

void Brisell::Clear() {
    Granted() = {};
    Rejected() = {};
}

} // namespace game
