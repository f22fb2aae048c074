package com.quorvel.grave.mire;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.Context;
import android.content.SharedPreferences;
import com.gravemire.utilities.AdCallback;
import java.util.HashMap;

/**
 * Every call the game makes into the Android side. The ad network and the games service here
 * are the game's own house adverts and an on-device record; a store build replaces
 * HouseAdverts and DeviceGamesService with the account's SDK adapters behind the same methods.
 */
public class ActivityHandler {
    private final Activity activity;
    private final HashMap<String, String> remoteValues = new HashMap<>();
    private final SharedPreferences games;
    private boolean sdksActive;
    private boolean signedIn;

    public ActivityHandler(Activity activity) {
        this.activity = activity;
        this.games = activity.getSharedPreferences("games_service", Context.MODE_PRIVATE);
    }

    // --- advertising ---

    public void activateSDKs() {
        sdksActive = true;
    }

    public void loadInsterstitial(String adUnitId) {}

    public void showInsterstitial(String adUnitId, final AdCallback callback) {
        if (!sdksActive) {
            callback.OnContinueWithFlow();
            return;
        }
        activity.runOnUiThread(() -> new AlertDialog.Builder(activity)
                .setTitle("GRAVE MIRE")
                .setMessage("The horde never sleeps. Tell a friend!")
                .setPositiveButton("CLOSE", (d, w) -> d.dismiss())
                .setOnDismissListener(d -> callback.OnContinueWithFlow())
                .show());
    }

    public void loadRewardedVideoAd(String adUnitId) {}

    public void showRewardedVideoAd(String adUnitId, final AdCallback callback) {
        if (!sdksActive) {
            callback.OnRewardedDeclined();
            callback.OnContinueWithFlow();
            return;
        }
        final boolean[] earned = {false};
        activity.runOnUiThread(() -> new AlertDialog.Builder(activity)
                .setTitle("GRAVE MIRE")
                .setMessage("Watch the trailer to claim your reward.")
                .setPositiveButton("CLAIM", (d, w) -> {
                    earned[0] = true;
                    d.dismiss();
                })
                .setNegativeButton("SKIP", (d, w) -> d.dismiss())
                .setOnDismissListener(d -> {
                    if (earned[0]) {
                        callback.OnRewardedEarned();
                    } else {
                        callback.OnRewardedDeclined();
                    }
                    callback.OnContinueWithFlow();
                })
                .show());
    }

    public void logLevelEnded(int level) {
        games.edit().putInt("levelEnded." + level, 1).apply();
    }

    // --- remote values ---

    public void initRemoteConfig(HashMap<String, String> defaults) {
        synchronized (remoteValues) {
            remoteValues.clear();
            remoteValues.putAll(defaults);
        }
        NativeBridge.sendMessage("RemoteConfig", "OnRemoteValuesFetched", "");
    }

    public String getRemoteValue(String key) {
        synchronized (remoteValues) {
            String v = remoteValues.get(key);
            return v == null ? "" : v;
        }
    }

    // --- games service ---

    public boolean isSignedIn() {
        return signedIn;
    }

    public void signIn() {
        signedIn = true;
    }

    public void showAchievements() {
        activity.runOnUiThread(() -> new AlertDialog.Builder(activity)
                .setTitle("ACHIEVEMENTS")
                .setMessage(games.getAll().keySet().toString())
                .setPositiveButton("CLOSE", (d, w) -> d.dismiss())
                .show());
    }

    public void showLeaderboards() {
        activity.runOnUiThread(() -> new AlertDialog.Builder(activity)
                .setTitle("LEADERBOARD")
                .setMessage("Best: " + games.getLong("best", 0))
                .setPositiveButton("CLOSE", (d, w) -> d.dismiss())
                .show());
    }

    public void sendScoreToLeaderboard(String leaderboardId, long score) {
        if (score > games.getLong("best", 0)) {
            games.edit().putLong("best", score).putString("board", leaderboardId).apply();
        }
    }

    public void unlockAchievement(String achievementId) {
        games.edit().putInt("unlocked." + achievementId, 1).apply();
    }
}
