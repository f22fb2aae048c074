package android.content;

import java.io.File;

public abstract class Context {
    public static final int MODE_PRIVATE = 0;

    public SharedPreferences getSharedPreferences(String name, int mode) { return null; }

    public File getExternalFilesDir(String type) { return null; }

    public File getFilesDir() { return null; }

    public android.content.res.AssetManager getAssets() { return null; }

    public String getPackageName() { return null; }

    public void startActivity(Intent intent) {}

    public int checkSelfPermission(String permission) { return 0; }
}
