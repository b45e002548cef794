package quillo.javahost;

import com.tuvo.playerbridge.listen.RewardListener;
import com.tuvo.playerbridge.listen.UserCenterApiListener;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * A host activity for the desktop JVM: every method the game calls is recorded with its
 * arguments and answered. Answers go out on a Java thread of their own by default ("thread"),
 * on the calling thread ("now"), or wait until the driver answers them ("hold").
 */
public class HostActivity {
    private final List<String> calls = new ArrayList<>();
    private final Deque<RewardListener> videos = new ArrayDeque<>();
    private final Map<String, Deque<UserCenterApiListener>> logins = new HashMap<>();
    private final Map<String, String> loginAnswers = new HashMap<>();
    private String mode = "thread";
    private boolean ready = true;
    private boolean banner = false;
    private String platform = "javahost";
    private int bangHeight = 0;
    private String throwOn = "";

    public HostActivity() {
        loginAnswers.put("doLogin", "{}");
        loginAnswers.put("doGetTokenAndSsoid",
            "{\"token\":\"token-1\",\"ssoid\":\"ssoid-1\",\"uid\":\"uid-1\",\"channel\":1,\"adId\":\"ad-1\"}");
        loginAnswers.put("doGetUserInfo",
            "{\"ssoid\":\"ssoid-1\",\"userName\":\"Java Host\",\"email\":\"host@localhost\",\"mobile\":\"\",\"channel\":1}");
        loginAnswers.put("doExit", "{}");
    }

    // ---- driving the host ----

    /** A new activity in place of the running one (for a driver that starts over). */
    public static HostActivity fresh() {
        HostActivity activity = new HostActivity();
        quillo.engine.QuilloPlayer.currentActivity = activity;
        return activity;
    }

    /** Sends a host message to the game from a Java thread of its own. */
    public static void sendMessageFromThread(String object, String method, String message) {
        run(() -> quillo.engine.QuilloPlayer.sendMessage(object, method, message), true);
    }

    public synchronized void configure(String mode, boolean ready, boolean banner, String platform, int bangHeight,
                                       String throwOn) {
        this.mode = mode;
        this.ready = ready;
        this.banner = banner;
        this.platform = platform;
        this.bangHeight = bangHeight;
        this.throwOn = throwOn;
    }

    /** The calls since the last take, one a line. */
    public synchronized String takeCalls() {
        String text = String.join("\n", calls);
        calls.clear();
        return text;
    }

    /** Answers the oldest waiting video request, times times (a host that repeats itself). */
    public void answerVideo(String answer, int times, boolean onThread) {
        RewardListener l;
        synchronized (this) {
            l = videos.pollFirst();
        }
        if (l == null) return;
        run(() -> {
            for (int i = 0; i < times; ++i) l.CallBack(answer);
        }, onThread);
    }

    /** Answers the oldest waiting request of an account step. */
    public void answerLogin(String method, boolean success, int action, String json, int code, boolean onThread) {
        UserCenterApiListener l;
        synchronized (this) {
            Deque<UserCenterApiListener> waiting = logins.get(method);
            l = waiting == null ? null : waiting.pollFirst();
        }
        if (l == null) return;
        if (success) run(() -> l.onSuccess(action, json), onThread);
        else run(() -> l.onFailed(action, json, code), onThread);
    }

    public synchronized int waiting(String method) {
        if (method.equals("ShowRewardVideoAd")) return videos.size();
        Deque<UserCenterApiListener> waiting = logins.get(method);
        return waiting == null ? 0 : waiting.size();
    }

    // ---- what the game calls ----

    public void ShowRewardVideoAd(RewardListener listener) {
        String answerMode = record("ShowRewardVideoAd");
        if (answerMode.equals("hold")) {
            synchronized (this) {
                videos.addLast(listener);
            }
        } else {
            run(() -> listener.CallBack("success"), answerMode.equals("thread"));
        }
    }

    public void ShowBannerAd() { record("ShowBannerAd"); }
    public void ShowNativeBannerAd(int percentHeight) { record("ShowNativeBannerAd(" + percentHeight + ")"); }
    public void closeBannerAd() { record("closeBannerAd"); }
    public void ShowInterstitialAd() { record("ShowInterstitialAd"); }
    public void ShowNativeInterstitialAd() { record("ShowNativeInterstitialAd"); }
    public void ShowSplashAd() { record("ShowSplashAd"); }
    public void ShowNativeAd(int top, int left, int width, int height) {
        record("ShowNativeAd(" + top + "," + left + "," + width + "," + height + ")");
    }
    public void ShowNativeAdV2(int top, int left, int width, int height) {
        record("ShowNativeAdV2(" + top + "," + left + "," + width + "," + height + ")");
    }
    public void closeNativeAd() { record("closeNativeAd"); }
    public void showToast(String msg) { record("showToast(" + msg + ")"); }
    public void shock(int size, int time) { record("shock(" + size + "," + time + ")"); }
    public boolean isReady() { record("isReady"); return ready; }
    public boolean bannerStatus() { record("bannerStatus"); return banner; }
    public void doLogin(UserCenterApiListener l) { login("doLogin", l); }
    public void doGetTokenAndSsoid(UserCenterApiListener l) { login("doGetTokenAndSsoid", l); }
    public void doGetUserInfo(UserCenterApiListener l) { login("doGetUserInfo", l); }
    public void doExit(UserCenterApiListener l) { login("doExit", l); }
    public void jumpLeisureSubject() { record("jumpLeisureSubject"); }
    public void showPrivacyPolicy() { record("showPrivacyPolicy"); }
    public void showUserAgreement() { record("showUserAgreement"); }
    public String queryPlatform() { record("queryPlatform"); return platform; }
    public void gameLevelEvent(String key, int status, long duration, String userLevel) {
        record("gameLevelEvent(" + key + "," + status + "," + duration + "," + userLevel + ")");
    }
    public void ordinaryEvent(String key) { record("ordinaryEvent(" + key + ")"); }
    public int obtainBangsHeight() { record("obtainBangsHeight"); return bangHeight; }

    // ---- helpers ----

    /** Records a call and gives the answer mode; throws for the method the driver named. */
    private synchronized String record(String call) {
        calls.add(call);
        String name = call.contains("(") ? call.substring(0, call.indexOf('(')) : call;
        if (name.equals(throwOn)) throw new IllegalStateException("host failed in " + name);
        return mode;
    }

    private void login(String method, UserCenterApiListener listener) {
        String answerMode = record(method);
        if (answerMode.equals("hold")) {
            synchronized (this) {
                logins.computeIfAbsent(method, k -> new ArrayDeque<>()).addLast(listener);
            }
            return;
        }
        String json = loginAnswers.get(method);
        run(() -> listener.onSuccess(0, json), answerMode.equals("thread"));
    }

    private static void run(Runnable answer, boolean onThread) {
        if (!onThread) {
            answer.run();
            return;
        }
        Thread t = new Thread(answer, "host-answer");
        t.start();
        try {
            t.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
