package com.quorvel.grave.mire;

import com.gravemire.utilities.AdCallback;

/** The game's AdsCallback as Java holds it: answers go back by handle. */
public final class NativeAdCallback implements AdCallback {
    private final long handle;

    public NativeAdCallback(long handle) {
        this.handle = handle;
    }

    @Override
    public void OnContinueWithFlow() {
        NativeBridge.onContinueWithFlow(handle);
    }

    @Override
    public void OnRewardedEarned() {
        NativeBridge.onRewardedEarned(handle);
    }

    @Override
    public void OnRewardedDeclined() {
        NativeBridge.onRewardedDeclined(handle);
    }
}
