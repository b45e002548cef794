package com.tuvo.playerbridge.listen;

/** The host's answer to a rewarded-video request: "success" once the video was watched. */
public interface RewardListener {
    void CallBack(String parameter);
}
