package com.gravemire.utilities;

/** How an advert ends, told to the game. */
public interface AdCallback {
    void OnContinueWithFlow();

    void OnRewardedEarned();

    void OnRewardedDeclined();
}
