package quillo.java;

import java.lang.ref.Cleaner;
import java.lang.ref.Reference;
import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;

/**
 * The invocation handler behind the game's interface proxies: every interface call goes to
 * the native handler the proxy was made for. The native side is freed once Java collects
 * the handler (and with it the proxy).
 */
public final class NativeInvocationHandler implements InvocationHandler {
    private static final Cleaner CLEANER = Cleaner.create();

    private final long handle;

    public NativeInvocationHandler(long handle) {
        this.handle = handle;
        CLEANER.register(this, new NativeRelease(handle));
    }

    @Override
    public Object invoke(Object proxy, Method method, Object[] args) {
        if (method.getDeclaringClass() == Object.class) {
            switch (method.getName()) {
                case "equals": return proxy == args[0];
                case "hashCode": return System.identityHashCode(proxy);
                default: return "NativeProxy@" + Integer.toHexString(System.identityHashCode(proxy));
            }
        }
        try {
            call(handle, method.getName(), args);
        } finally {
            // Nothing else uses this handler once the handle is read, so without the fence
            // the cleaner could free the native side while its call still runs.
            Reference.reachabilityFence(this);
        }
        return null;
    }

    private static native void call(long handle, String method, Object[] args);

    static native void release(long handle);
}
