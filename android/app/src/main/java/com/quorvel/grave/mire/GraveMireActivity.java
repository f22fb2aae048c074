package com.quorvel.grave.mire;

import android.os.Bundle;
import android.util.Log;
import com.gravemire.utilities.permission.PermissionRequester;
import java.io.File;
import java.io.IOException;
import org.libsdl.app.SDLActivity;

/** The game's activity: SDL runs the native game; the game reaches Android through activityHandler. */
public class GraveMireActivity extends SDLActivity {
    /** Looked up by the native side at every call. */
    public static ActivityHandler activityHandler;

    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_image", "SDL2_ttf", "main"};
    }

    /** The game's command line: its data and the copied assets in the app's private folder. */
    @Override
    protected String[] getArguments() {
        return new String[] {"--assets", assetsDir().getPath(), "--data-dir",
                new File(getFilesDir(), "data").getPath()};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        File marker = new File(assetsDir(), ".version-" + BuildConfig.VERSION_CODE);
        if (!marker.isFile()) {
            try {
                AssetCopier.copy(getAssets(), "", assetsDir());
                if (!marker.createNewFile()) {
                    Log.w("GraveMire", "cannot mark the assets as copied");
                }
            } catch (IOException e) {
                Log.e("GraveMire", "copying the assets failed", e);
            }
        }
        super.onCreate(savedInstanceState);
        activityHandler = new ActivityHandler(this);
    }

    private File assetsDir() {
        return new File(getFilesDir(), "assets");
    }

    @Override
    protected void onDestroy() {
        activityHandler = null;
        super.onDestroy();
    }

    @Override
    public void onRequestPermissionsResult(int requestCode, String[] permissions, int[] grantResults) {
        super.onRequestPermissionsResult(requestCode, permissions, grantResults);
        PermissionRequester.onResult(requestCode, grantResults);
    }
}
