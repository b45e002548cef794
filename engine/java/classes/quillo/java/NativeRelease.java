package quillo.java;

/** Frees the native side of a collected proxy handler; holds nothing that keeps it alive. */
final class NativeRelease implements Runnable {
    private final long handle;

    NativeRelease(long handle) {
        this.handle = handle;
    }

    @Override
    public void run() {
        NativeInvocationHandler.release(handle);
    }
}
