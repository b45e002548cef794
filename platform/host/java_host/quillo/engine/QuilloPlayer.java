package quillo.engine;

/**
 * The engine's player class as the desktop JVM host has it: it holds the running activity
 * and lets the host send one-string messages to a scene object by name.
 */
public final class QuilloPlayer {
    public static Object currentActivity = new quillo.javahost.HostActivity();

    private QuilloPlayer() {}

    public static native void sendMessage(String object, String method, String message);
}
