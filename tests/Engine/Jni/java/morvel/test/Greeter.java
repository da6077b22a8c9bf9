package morvel.test;

// Called from the native JNI helper tests.
public class Greeter {
    private final String name;

    public Greeter(String name) {
        this.name = name;
    }

    public String describe() {
        return "Greeter(" + name + ")";
    }

    public static String greet(String who) {
        return "Hello, " + who + "!";
    }

    public static String echo(String text) {
        return text;
    }

    // UTF-16 code units, so the test can check what reached Java.
    public static int units(String text) {
        return text.length();
    }

    public static int codePoint(String text, int index) {
        return text.codePointAt(index);
    }

    public static int add(int a, int b) {
        return a + b;
    }

    public static int liveThreads() {
        return Thread.activeCount();
    }

    public static Object self() {
        return new Greeter("loader");
    }
}
