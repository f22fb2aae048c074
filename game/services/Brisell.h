#pragma once
// The game's thin wrapper around the Android side's sharing library and storage permission.
// The permission's answer comes back as the engine message "PermissionResult" to the game
// scene's "InterstitialGameLoad", which hands it to PermissionResult here.
#include "engine/Delegate.h"

#include <string>
#include <string_view>

namespace game {

class Brisell {
public:
    using Callback = engine::Delegate<void()>;

    static constexpr std::string_view instagramClassName =
        "com.corvantisgames.brisell.share.InstagramShare";
    static constexpr std::string_view utilsClassName = "com.corvantisgames.brisell.share.Utils";
    static constexpr std::string_view simpleShareClassName =
        "com.corvantisgames.brisell.share.SimpleShare";

    Brisell() = delete;

    // The folder screenshots are written to; empty when the Android side gives none.
    static std::string GetFolderToWrite();
    static void SimpleShareDataImageNative(std::string_view pathToScreenshot,
                                           std::string_view tittle, std::string_view text);
    // onGranted at once when the permission is held, else after the Android side's answer.
    static void RequestWritePermission(Callback onGranted, Callback onRejected);
    static bool HasWritePermission();
    // The Android side's answer: runs the kept callback of that outcome, once.
    static void PermissionResult(bool granted);
    // Forgets the callbacks kept for an open request (scene changes, tests).
    static void Clear();
};

} // namespace game
