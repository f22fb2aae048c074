package com.gravemire.utilities.permission;

import android.app.Activity;
import android.content.pm.PackageManager;
import com.gravemire.utilities.Utils;
import com.quorvel.grave.mire.NativeBridge;

/**
 * Constructed by the game to ask for the storage permission; the answer goes to the game as
 * the message PermissionResult ("true" or "false") to the object "InterstitialGameLoad".
 */
public final class PermissionRequester {
    public static final int REQUEST_CODE = 4107;
    private static PermissionListener pending;

    public PermissionRequester(final Activity activity) {
        pending = res -> NativeBridge.sendMessage("InterstitialGameLoad", "PermissionResult",
                res ? "true" : "false");
        if (Utils.HasWriteExternalPermission(activity)) {
            deliver(true);
            return;
        }
        activity.runOnUiThread(() -> activity.requestPermissions(
                new String[] {Utils.WRITE_EXTERNAL_STORAGE}, REQUEST_CODE));
    }

    /** Called by the activity with the system's answer. */
    public static void onResult(int requestCode, int[] grantResults) {
        if (requestCode != REQUEST_CODE) {
            return;
        }
        deliver(grantResults.length > 0 && grantResults[0] == PackageManager.PERMISSION_GRANTED);
    }

    private static void deliver(boolean granted) {
        PermissionListener l = pending;
        pending = null;
        if (l != null) {
            l.onComplete(granted);
        }
    }
}
