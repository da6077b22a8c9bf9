package morvel.test;

import java.lang.ref.WeakReference;

// Loads the game's library from a class of the application class loader, so that the natives of the
// stub classes (the same loader) bind in it; and small helpers the native tests use.
public final class Loader {
    private Loader() {}

    public static void load(String path) {
        System.load(path);
    }

    public static WeakReference<Object> weakly(Object object) {
        return new WeakReference<>(object);
    }

    // True when the object went away within a few collections.
    public static boolean collected(WeakReference<Object> reference) throws InterruptedException {
        for (int i = 0; i < 20 && reference.get() != null; ++i) {
            System.gc();
            Thread.sleep(10);
        }
        return reference.get() == null;
    }

    // Calls the public method of target without arguments (a native of a stub) on a new Java thread,
    // and waits for it.
    public static void callOnJavaThread(Object target, String method) throws Exception {
        java.lang.reflect.Method m = target.getClass().getMethod(method);
        Exception[] failure = new Exception[1];
        Thread thread = new Thread(() -> {
            try {
                m.invoke(target);
            } catch (Exception e) {
                failure[0] = e;
            }
        }, "java-callback");
        thread.start();
        thread.join();
        if (failure[0] != null) throw failure[0];
    }
}
