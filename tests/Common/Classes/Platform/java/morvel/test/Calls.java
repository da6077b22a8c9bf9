package morvel.test;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

// What the bridge stubs were called with, and what they answer. Every stub method reports here with its
// "Class.Method" key and its arguments; the native tests read the log back and script the answers.
public final class Calls {
    private static final List<String> log = new ArrayList<>();
    private static final List<String> withoutMonitor = new ArrayList<>();
    private static final Map<String, String> answers = new HashMap<>();
    private static final Set<String> nulls = new HashSet<>();
    private static final Set<String> throwing = new HashSet<>();
    private static Thread lastThread;
    private static Object lastSelf;
    private static String lastText;

    private Calls() {}

    // ---- for the stubs

    // Logs the call as Class.Method(arguments) and throws when the test scripted a failure. Strings are
    // quoted, longs end in L, doubles in D.
    public static void record(Object self, String key, Object... args) {
        boolean held = Thread.holdsLock(self);
        StringBuilder line = new StringBuilder(key).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) line.append(',');
            line.append(format(args[i]));
        }
        line.append(')');
        synchronized (Calls.class) {
            log.add(line.toString());
            if (!held) withoutMonitor.add(key);
            lastThread = Thread.currentThread();
            lastSelf = self;
            for (Object a : args) {
                if (a instanceof String) lastText = (String) a;
            }
            if (throwing.contains(key)) throw new IllegalStateException("scripted failure of " + key);
        }
    }

    public static String text(Object self, String key, Object... args) {
        record(self, key, args);
        synchronized (Calls.class) {
            if (nulls.contains(key)) return null;
            return answers.getOrDefault(key, "");
        }
    }

    public static int integer(Object self, String key, Object... args) {
        String answer = text(self, key, args);
        return answer == null || answer.isEmpty() ? 0 : Integer.parseInt(answer);
    }

    public static boolean bool(Object self, String key, Object... args) {
        return "true".equals(text(self, key, args));
    }

    private static String format(Object a) {
        if (a == null) return "null";
        if (a instanceof String) return "\"" + a + "\"";
        if (a instanceof Long) return a + "L";
        if (a instanceof Double) return a + "D";
        return a.toString();
    }

    // ---- for the tests

    public static synchronized void reset() {
        log.clear();
        withoutMonitor.clear();
        answers.clear();
        nulls.clear();
        throwing.clear();
        lastThread = null;
        lastSelf = null;
        lastText = null;
    }

    public static synchronized void answer(String key, String value) {
        answers.put(key, value);
    }

    public static synchronized void answerNull(String key) {
        nulls.add(key);
    }

    public static synchronized void fail(String key) {
        throwing.add(key);
    }

    // The log, one call per line.
    public static synchronized String calls() {
        return String.join("\n", log);
    }

    public static synchronized int count() {
        return log.size();
    }

    // The keys of calls made without the monitor of their object, one per line.
    public static synchronized String callsWithoutMonitor() {
        return String.join("\n", withoutMonitor);
    }

    public static synchronized Thread lastThread() {
        return lastThread;
    }

    public static synchronized Object lastSelf() {
        return lastSelf;
    }

    // The last string argument, and its length in UTF-16 units.
    public static synchronized String lastText() {
        return lastText;
    }

    public static synchronized int lastTextUnits() {
        return lastText == null ? -1 : lastText.length();
    }

    public static boolean isAlive(Thread thread) {
        return thread != null && thread.isAlive();
    }
}
