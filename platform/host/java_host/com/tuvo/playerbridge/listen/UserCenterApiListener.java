package com.tuvo.playerbridge.listen;

/** The host's answer to one account step. */
public interface UserCenterApiListener {
    void onSuccess(int action, String json);

    void onFailed(int action, String json, int code);
}
