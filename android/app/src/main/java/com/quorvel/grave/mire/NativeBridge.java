package com.quorvel.grave.mire;

/** The game's native answers; each may be called from any thread. */
public final class NativeBridge {
    private NativeBridge() {}

    public static native void onContinueWithFlow(long handle);

    public static native void onRewardedEarned(long handle);

    public static native void onRewardedDeclined(long handle);

    /** An engine message to the named object's method. */
    public static native void sendMessage(String target, String method, String value);
}
