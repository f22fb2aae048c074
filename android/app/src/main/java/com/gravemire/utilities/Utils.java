package com.gravemire.utilities;

import android.app.Activity;
import android.content.pm.PackageManager;
import android.os.Build;

public final class Utils {
    private Utils() {}

    public static final String WRITE_EXTERNAL_STORAGE = "android.permission.WRITE_EXTERNAL_STORAGE";

    /** May the app write to shared storage (always on Android 10 and later: app folders). */
    public static boolean HasWriteExternalPermission(Activity activity) {
        if (Build.VERSION.SDK_INT >= 29) {
            return true;
        }
        return activity.checkSelfPermission(WRITE_EXTERNAL_STORAGE)
                == PackageManager.PERMISSION_GRANTED;
    }
}
