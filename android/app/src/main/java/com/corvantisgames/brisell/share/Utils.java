package com.corvantisgames.brisell.share;

import android.app.Activity;
import java.io.File;

public final class Utils {
    private Utils() {}

    /** The app's own pictures folder (shared through the file provider), or "" when absent. */
    public static String GetFolderToWrite(Activity activity) {
        File dir = activity.getExternalFilesDir("Pictures");
        if (dir == null || (!dir.isDirectory() && !dir.mkdirs())) {
            return "";
        }
        return dir.getAbsolutePath();
    }
}
