/*
 * Connects native code to a Java VM: it finds the calling thread's JNIEnv, resolves classes and
 * methods, and converts text. Lookups start in getInfo, which takes an env from getEnv, a class
 * from getClassID and then a method ID; failures pass through clearException so that no Java
 * exception stays pending. The VM pointer is atomic, while the class loader and its method ID
 * change together under loaderMutex. String conversion goes through UTF-16 in both directions,
 * using the two functions in the jni namespace.
 */
#include "Engine/Jni/JniHelper.h"

#include <pthread.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "Engine/Base/Log.h"

namespace engine {
namespace {

std::atomic<JavaVM*> javaVM{nullptr};
std::mutex loaderMutex;
jobject classLoader = nullptr;  // global reference, guarded by loaderMutex
// Set, cleared and read together with classLoader under loaderMutex, so a lookup never pairs a
// loader with a missing method ID.
jmethodID loadClassMethod = nullptr;

// Holds no usable key until makeThreadKey has run, so both users go through pthread_once first.
pthread_key_t threadKey;
pthread_once_t threadKeyOnce = PTHREAD_ONCE_INIT;

// Runs when a thread that getEnv() attached exits.
void detachAtThreadExit(void* value) {
    JavaVM* vm = static_cast<JavaVM*>(value);
    if (vm) vm->DetachCurrentThread();
}

void makeThreadKey() {
    pthread_key_create(&threadKey, detachAtThreadExit);
}

// ClassLoader.loadClass expects dots where FindClass expects slashes: "org/example/Bridge" becomes
// "org.example.Bridge". Null gives an empty string.
std::string dotted(const char* name) {
    std::string s = name ? name : "";
    for (char& c : s) {
        if (c == '/') c = '.';
    }
    return s;
}

std::string slashed(const char* name) {
    std::string s = name ? name : "";
    for (char& c : s) {
        if (c == '.') c = '/';
    }
    return s;
}

// Shared by the static and instance lookups. On success the local class reference passes to info
// and the caller must delete it; on failure info keeps its null defaults and nothing is left to
// free.
bool getInfo(JniMethodInfo& info, const char* className, const char* methodName, const char* signature,
             bool isStatic) {
    info = JniMethodInfo();
    if (!methodName || !signature) {
        logError("JNI: method name or signature missing for %s", className ? className : "(null)");
        return false;
    }
    JNIEnv* env = JniHelper::getEnv();
    if (!env) return false;
    jclass cls = JniHelper::getClassID(className, env);
    if (!cls) return false;
    jmethodID method = isStatic ? env->GetStaticMethodID(cls, methodName, signature)
                                : env->GetMethodID(cls, methodName, signature);
    if (!method) {
        // A failed method lookup leaves a Java exception pending, and most JNI calls are not
        // allowed until it is cleared.
        JniHelper::clearException(env, "method lookup");
        logError("JNI: no %smethod %s.%s%s", isStatic ? "static " : "", className, methodName, signature);
        env->DeleteLocalRef(cls);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = method;
    return true;
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    pthread_once(&threadKeyOnce, makeThreadKey);
    javaVM = vm;
}

JavaVM* JniHelper::getJavaVM() {
    return javaVM;
}

JNIEnv* JniHelper::getEnv() {
    return getEnv(javaVM.load());
}

JNIEnv* JniHelper::getEnv(JavaVM* vm) {
    if (!vm) {
        logError("JNI: no Java VM has been set");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    // A thread that is already attached returns here without a value under threadKey, so this code
    // does not detach threads that the VM or someone else attached.
    if (rc == JNI_OK) return env;
    if (rc != JNI_EDETACHED) {
        logError("JNI: GetEnv failed (%d)", static_cast<int>(rc));
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK || !env) {
        logError("JNI: cannot attach the thread");
        return nullptr;
    }
    // Repeated here because a caller may pass its own VM without setJavaVM having run.
    pthread_once(&threadKeyOnce, makeThreadKey);
    // The value must be non-null, as pthreads runs a key's destructor only for threads that hold
    // one.
    pthread_setspecific(threadKey, vm);  // detaches when the thread exits
    return env;
}

bool JniHelper::clearException(JNIEnv* env, const char* context) {
    if (!env || !env->ExceptionCheck()) return false;
    // The throwable has to be fetched before clearing, and the exception cleared before the
    // FindClass and method calls below.
    jthrowable error = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string description = "(unknown)";
    if (error) {
        jclass throwable = env->FindClass("java/lang/Throwable");
        jmethodID toString =
            throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
        if (toString) {
            jstring text = static_cast<jstring>(env->CallObjectMethod(error, toString));
            // If toString itself throws, the description stays "(unknown)" and the second
            // exception is cleared too, so describing an error cannot leave a new one behind.
            if (!env->ExceptionCheck() && text) description = jstring2string(text);
            env->ExceptionClear();
            if (text) env->DeleteLocalRef(text);
        }
        env->ExceptionClear();
        if (throwable) env->DeleteLocalRef(throwable);
        env->DeleteLocalRef(error);
    }
    logWarning("JNI: %s raised %s", context, description.c_str());
    return true;
}

bool JniHelper::setClassLoaderFrom(jobject object) {
    JNIEnv* env = getEnv();
    if (!env) return false;
    std::lock_guard<std::mutex> lock(loaderMutex);
    // The old loader is dropped before the new one is looked up, so after a failure later lookups
    // use FindClass rather than the previous loader.
    if (classLoader) {
        env->DeleteGlobalRef(classLoader);
        classLoader = nullptr;
        loadClassMethod = nullptr;
    }
    if (!object) return true;
    jclass objectClass = env->GetObjectClass(object);
    jclass classClass = env->FindClass("java/lang/Class");
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jmethodID getLoader =
        classClass ? env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;") : nullptr;
    jmethodID loadClass =
        loaderClass ? env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;")
                    : nullptr;
    // The call is made on the class object, not on object itself, which is why the method ID comes
    // from java.lang.Class.
    jobject loader = getLoader ? env->CallObjectMethod(objectClass, getLoader) : nullptr;
    bool ok = false;
    // clearException stands first so that it runs whatever the other two tests would say.
    if (clearException(env, "class loader lookup") || !loader || !loadClass) {
        logError("JNI: cannot find the class loader");
    } else {
        // A local reference is valid only on this thread and until its native frame ends; the
        // global one serves later lookups on other threads.
        classLoader = env->NewGlobalRef(loader);
        loadClassMethod = loadClass;
        ok = true;
    }
    // Deleted by hand because an attached native thread may not return to Java for a long time,
    // and its local references would pile up.
    for (jobject local : {static_cast<jobject>(objectClass), static_cast<jobject>(classClass),
                          static_cast<jobject>(loaderClass), loader}) {
        if (local) env->DeleteLocalRef(local);
    }
    return ok;
}

jclass JniHelper::getClassID(const char* className, JNIEnv* env) {
    if (!className || !*className) {
        logError("JNI: empty class name");
        return nullptr;
    }
    if (!env) env = getEnv();
    if (!env) return nullptr;
    jclass cls = nullptr;
    jobject loader = nullptr;
    jmethodID loadClass = nullptr;
    {
        // Not held across the Java call: class initialisation may call back into native code.
        std::lock_guard<std::mutex> lock(loaderMutex);
        if (classLoader) {
            // The extra local reference keeps the loader alive after the lock is released, even if
            // another thread replaces the global one meanwhile.
            loader = env->NewLocalRef(classLoader);
            loadClass = loadClassMethod;
        }
    }
    if (loader) {
        jstring name = string2jstring(dotted(className));
        cls = static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name));
        if (env->ExceptionCheck()) cls = nullptr;  // reported below
        env->DeleteLocalRef(name);
        env->DeleteLocalRef(loader);
    }
    // FindClass is tried when no loader is set, or when the loader returned null without throwing.
    // A loader that threw is not followed by a second attempt.
    if (!cls && !env->ExceptionCheck()) cls = env->FindClass(slashed(className).c_str());
    if (!cls || env->ExceptionCheck()) {
        clearException(env, "class lookup");
        if (cls) env->DeleteLocalRef(cls);
        logError("JNI: no class %s", className);
        return nullptr;
    }
    return cls;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    return getInfo(info, className, methodName, signature, true);
}

bool JniHelper::getMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                              const char* signature) {
    return getInfo(info, className, methodName, signature, false);
}

std::string JniHelper::jstring2string(jstring text) {
    // Tested before getEnv so that null text does not attach the thread.
    if (!text) return "";
    return jstring2string(getEnv(), text);
}

std::string JniHelper::jstring2string(JNIEnv* env, jstring text) {
    if (!text || !env) return "";
    jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    // Copies into our own buffer, so there is nothing to release. The length counts UTF-16 units,
    // not characters.
    if (length > 0) env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(&units[0]));
    if (clearException(env, "reading a string")) return "";
    return jni::utf16ToUtf8(units);
}

jstring JniHelper::string2jstring(const std::string& text) {
    return string2jstring(getEnv(), text);
}

jstring JniHelper::string2jstring(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    std::u16string units = jni::utf8ToUtf16(text);
    // The length is passed explicitly, so embedded NULs survive. The result is a local reference
    // that the caller owns.
    jstring result =
        env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (clearException(env, "making a string")) return nullptr;
    return result;
}

namespace jni {

std::u16string utf8ToUtf16(const std::string& text) {
    std::u16string out;
    // Enough for any input, since no sequence yields more units than it has bytes: four bytes give
    // at most two units.
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    while (p < end) {
        unsigned char c = *p;
        std::uint32_t cp;
        int extra;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if (c >= 0xC2 && c <= 0xDF) {
            cp = c & 0x1F;
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            cp = c & 0x0F;
            extra = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(u'\uFFFD');
            ++p;
            continue;
        }
        if (end - p < extra + 1) {  // cut short by the end of the text
            // Only one byte is skipped, so a final E2 82 gives two U+FFFD, one for each byte.
            out.push_back(u'\uFFFD');
            ++p;
            continue;
        }
        bool ok = true;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
        if (ok && ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                   (cp >= 0xD800 && cp <= 0xDFFF))) {
            ok = false;
        }
        if (!ok) {
            out.push_back(u'\uFFFD');
            // Moving on by one byte rescans the rest, so valid text after a bad lead survives: E2
            // 41 42 becomes U+FFFD, "A", "B".
            ++p;
            continue;
        }
        p += extra + 1;
        if (cp >= 0x10000) {
            // Splits the value into a surrogate pair: U+1F600 leaves 0xF600, whose high ten bits
            // give D83D and low ten bits DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string utf16ToUtf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t cp = text[i];
        // A high surrogate counts only with a low one right after it; the size test comes before
        // the read of the next unit.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;  // a lone surrogate
        }
        // The value picks one to four bytes, the lead taking the top bits and each following byte
        // six more: U+1F600 becomes F0 9F 98 80.
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace jni
}  // namespace engine
