package android.content;

import java.util.Map;

public interface SharedPreferences {
    interface Editor {
        Editor putInt(String key, int value);

        Editor putLong(String key, long value);

        Editor putString(String key, String value);

        void apply();
    }

    Editor edit();

    long getLong(String key, long defValue);

    Map<String, ?> getAll();
}
