// The bridge to the Java side: keeps the Java VM, hands out the current thread's JNIEnv, looks up
// classes and methods, and converts strings.
//
// Any thread may call these. getEnv() attaches a native thread that the VM does not know yet; such a
// thread is detached automatically when it exits. Class lookups go through the class loader set with
// setClassLoaderFrom() when there is one (needed for application classes on threads the VM did not
// start), otherwise through FindClass. Lookups that fail clear the Java exception and log an error.
//
//     JniMethodInfo t;
//     if (JniHelper::getStaticMethodInfo(t, "org/example/Bridge", "version", "()Ljava/lang/String;")) {
//         jstring s = static_cast<jstring>(t.env->CallStaticObjectMethod(t.classID, t.methodID));
//         std::string text = JniHelper::jstring2string(s);
//         t.env->DeleteLocalRef(s);
//         t.env->DeleteLocalRef(t.classID);
//     }
#pragma once

#include <jni.h>

#include <string>

namespace engine {

struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;  // a local reference: the caller deletes it
    jmethodID methodID = nullptr;
};

class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's env, attaching the thread when needed; nullptr (logged) without a VM or
    // when attaching fails.
    static JNIEnv* getEnv();
    // The same for a given VM (a bridge object's own). A thread attached here is detached when it exits.
    static JNIEnv* getEnv(JavaVM* vm);

    // Uses the class loader of object's class for later lookups (pass e.g. the activity).
    // nullptr forgets it. False when the loader cannot be found.
    static bool setClassLoaderFrom(jobject object);

    // A local reference to the class; '/' or '.' separate the package parts. nullptr (logged) when
    // there is no such class.
    static jclass getClassID(const char* className, JNIEnv* env = nullptr);

    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);
    static bool getMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                              const char* signature);

    // Java text to standard UTF-8 (characters outside the BMP as 4-byte sequences, NUL as a byte);
    // "" for null.
    static std::string jstring2string(jstring text);
    // UTF-8 to a new local-reference Java string; invalid bytes become U+FFFD. nullptr without an env.
    static jstring string2jstring(const std::string& text);
    // The same on a given env (the calling thread's).
    static std::string jstring2string(JNIEnv* env, jstring text);
    static jstring string2jstring(JNIEnv* env, const std::string& text);

    // Clears a pending Java exception, logging it with context; true when there was one.
    static bool clearException(JNIEnv* env, const char* context);
};

// UTF-8 and UTF-16 conversions behind the string functions (exposed for tests).
namespace jni {
std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const std::u16string& text);
}  // namespace jni

}  // namespace engine
