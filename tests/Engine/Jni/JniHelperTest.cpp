// The JNI helper against a real Java VM (the installed JDK's libjvm), created once for this
// executable, calling a small Java class compiled at build time.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Base/Log.h"
#include "Engine/Jni/JniHelper.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVEL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define MORVEL_ASAN 1
#endif

#ifdef MORVEL_ASAN
// The VM handles SIGSEGV itself (null checks, safepoints); let it, and do not report its
// process-lifetime allocations as leaks.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";
}
#endif

namespace engine {
namespace {

JavaVM* vm = nullptr;
std::string vmError;

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        void* lib = dlopen(MORVEL_LIBJVM_PATH, RTLD_NOW | RTLD_GLOBAL);
        if (!lib) {
            vmError = std::string("cannot load libjvm: ") + dlerror();
            return;
        }
        using CreateVM = jint (*)(JavaVM**, void**, void*);
        auto create = reinterpret_cast<CreateVM>(dlsym(lib, "JNI_CreateJavaVM"));
        if (!create) {
            vmError = "libjvm has no JNI_CreateJavaVM";
            return;
        }
        std::string classPath = std::string("-Djava.class.path=") + MORVEL_JNI_TEST_CLASSES;
        std::vector<JavaVMOption> options(3);
        options[0].optionString = const_cast<char*>(classPath.c_str());
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        options[2].optionString = const_cast<char*>("-Xrs");  // leave SIGINT/SIGTERM/SIGQUIT to the process
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(options.size());
        args.options = options.data();
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        if (create(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            vm = nullptr;
            vmError = "JNI_CreateJavaVM failed";
            return;
        }
        JniHelper::setJavaVM(vm);
    }
    // The VM stays until the process ends: it cannot be created again, and destroying it while the
    // helper's thread key is still live gains nothing.
};

const ::testing::Environment* const jvmEnvironment = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

struct ErrorCapture {
    std::vector<std::string> lines;
    ErrorCapture() {
        setLogHook(
            [this](LogLevel level, const std::string& l) {
                if (level == LogLevel::Error) lines.push_back(l);
            },
            true);
    }
    ~ErrorCapture() { setLogHook(nullptr); }
};

class JniHelperTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(vm, nullptr) << vmError; }

    // Calls a static String(String) method of the test class through the helper.
    static std::string callStringMethod(const char* className, const char* method, const std::string& arg) {
        JniMethodInfo t;
        if (!JniHelper::getStaticMethodInfo(t, className, method, "(Ljava/lang/String;)Ljava/lang/String;")) {
            return "<no method>";
        }
        jstring in = JniHelper::string2jstring(arg);
        auto out = static_cast<jstring>(t.env->CallStaticObjectMethod(t.classID, t.methodID, in));
        EXPECT_FALSE(JniHelper::clearException(t.env, method));
        std::string result = JniHelper::jstring2string(out);
        t.env->DeleteLocalRef(in);
        if (out) t.env->DeleteLocalRef(out);
        t.env->DeleteLocalRef(t.classID);
        return result;
    }

    static int callIntMethod(const char* method, const char* signature, const std::string& arg,
                             int index = 0) {
        JniMethodInfo t;
        if (!JniHelper::getStaticMethodInfo(t, "morvel/test/Greeter", method, signature)) return -1;
        jstring in = JniHelper::string2jstring(arg);
        jint v = std::string(signature) == "(Ljava/lang/String;)I"
                     ? t.env->CallStaticIntMethod(t.classID, t.methodID, in)
                     : t.env->CallStaticIntMethod(t.classID, t.methodID, in, static_cast<jint>(index));
        EXPECT_FALSE(JniHelper::clearException(t.env, method));
        t.env->DeleteLocalRef(in);
        t.env->DeleteLocalRef(t.classID);
        return v;
    }

    static int liveThreads() {
        JniMethodInfo t;
        if (!JniHelper::getStaticMethodInfo(t, "morvel/test/Greeter", "liveThreads", "()I")) return -1;
        jint n = t.env->CallStaticIntMethod(t.classID, t.methodID);
        EXPECT_FALSE(JniHelper::clearException(t.env, "liveThreads"));
        t.env->DeleteLocalRef(t.classID);
        return n;
    }
};

TEST_F(JniHelperTest, StaticMethodFromTheMainThread) {
    EXPECT_EQ(JniHelper::getJavaVM(), vm);
    EXPECT_EQ(callStringMethod("morvel/test/Greeter", "greet", "Morvel"), "Hello, Morvel!");
    JniMethodInfo t;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(t, "morvel/test/Greeter", "add", "(II)I"));
    EXPECT_EQ(t.env, JniHelper::getEnv());
    EXPECT_EQ(t.env->CallStaticIntMethod(t.classID, t.methodID, 40, 2), 42);
    EXPECT_FALSE(JniHelper::clearException(t.env, "add"));
    t.env->DeleteLocalRef(t.classID);
}

TEST_F(JniHelperTest, DottedClassNamesWork) {
    EXPECT_EQ(callStringMethod("morvel.test.Greeter", "greet", "dots"), "Hello, dots!");
}

TEST_F(JniHelperTest, StaticMethodFromASecondThreadAttachesAndDetaches) {
    int before = liveThreads();
    ASSERT_GT(before, 0);
    std::string result;
    jint envBefore = 0, envAfter = 0;
    int during = 0;
    std::thread worker([&] {
        JNIEnv* env = nullptr;
        envBefore = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
        result = callStringMethod("morvel/test/Greeter", "greet", "second thread");
        envAfter = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
        during = liveThreads();
    });
    worker.join();
    EXPECT_EQ(envBefore, JNI_EDETACHED);
    EXPECT_EQ(envAfter, JNI_OK);  // attached by the helper
    EXPECT_EQ(result, "Hello, second thread!");
    EXPECT_EQ(during, before + 1);
    // The thread was detached when it exited.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (liveThreads() != before && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(liveThreads(), before);
}

struct TextCase {
    const char* label;
    std::string utf8;
    int units;  // UTF-16 length in Java
    int firstCodePoint;
};

TEST_F(JniHelperTest, StringsRoundTripIncludingNonAscii) {
    const std::vector<TextCase> cases = {
        {"ascii", "plain", 5, 'p'},
        {"empty", "", 0, -1},
        {"latin", "h\xC3\xA9llo", 5, 'h'},
        {"two-byte first", "\xC3\xA9t\xC3\xA9", 3, 0xE9},
        {"cjk", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 3, 0x65E5},
        {"outside the BMP", "\xF0\x9F\x8E\xB2 dice", 7, 0x1F3B2},
        {"embedded NUL", std::string("a\0b", 3), 3, 'a'},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(callIntMethod("units", "(Ljava/lang/String;)I", c.utf8), c.units);
        if (c.firstCodePoint >= 0) {
            EXPECT_EQ(callIntMethod("codePoint", "(Ljava/lang/String;I)I", c.utf8, 0), c.firstCodePoint);
        }
        EXPECT_EQ(callStringMethod("morvel/test/Greeter", "echo", c.utf8), c.utf8);
    }
    EXPECT_EQ(JniHelper::jstring2string(nullptr), "");
}

TEST(JniTextTest, InvalidUtf8BecomesReplacementCharacters) {
    struct Case {
        std::string in;
        std::u16string out;
    };
    const std::vector<Case> cases = {
        {"\xFF", u"\uFFFD"},
        {"a\x80z", u"a\uFFFDz"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
        {"\xE6\x97", u"\uFFFD\uFFFD"},                      // cut short
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"\xF0\x9F\x8E\xB2", u"\U0001F3B2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(jni::utf8ToUtf16(c.in), c.out);
    }
    EXPECT_EQ(jni::utf16ToUtf8(u"\U0001F3B2"), "\xF0\x9F\x8E\xB2");
    EXPECT_EQ(jni::utf16ToUtf8(std::u16string(1, static_cast<char16_t>(0xD800))),
              "\xEF\xBF\xBD");  // lone surrogate
}

TEST_F(JniHelperTest, InstanceMethods) {
    JniMethodInfo ctor;
    ASSERT_TRUE(JniHelper::getMethodInfo(ctor, "morvel/test/Greeter", "<init>", "(Ljava/lang/String;)V"));
    jstring name = JniHelper::string2jstring("x");
    jobject object = ctor.env->NewObject(ctor.classID, ctor.methodID, name);
    EXPECT_FALSE(JniHelper::clearException(ctor.env, "new Greeter"));
    ASSERT_NE(object, nullptr);
    JniMethodInfo describe;
    ASSERT_TRUE(
        JniHelper::getMethodInfo(describe, "morvel/test/Greeter", "describe", "()Ljava/lang/String;"));
    auto text = static_cast<jstring>(describe.env->CallObjectMethod(object, describe.methodID));
    EXPECT_FALSE(JniHelper::clearException(describe.env, "describe"));
    EXPECT_EQ(JniHelper::jstring2string(text), "Greeter(x)");
    JNIEnv* env = ctor.env;
    for (jobject local : {static_cast<jobject>(text), object, static_cast<jobject>(name),
                          static_cast<jobject>(ctor.classID), static_cast<jobject>(describe.classID)}) {
        env->DeleteLocalRef(local);
    }
}

TEST_F(JniHelperTest, MissingClassesAndMethodsAreLoggedAndCleared) {
    struct Case {
        const char* label;
        const char* className;
        const char* method;
        const char* signature;
        bool isStatic;
    };
    const std::vector<Case> cases = {
        {"no such class", "morvel/test/Nobody", "greet", "()V", true},
        {"no such static method", "morvel/test/Greeter", "wave", "()V", true},
        {"wrong signature", "morvel/test/Greeter", "greet", "(I)Ljava/lang/String;", true},
        {"instance method looked up as static", "morvel/test/Greeter", "describe", "()Ljava/lang/String;",
         true},
        {"static method looked up as instance", "morvel/test/Greeter", "greet",
         "(Ljava/lang/String;)Ljava/lang/String;", false},
        {"empty class name", "", "greet", "()V", true},
    };
    JNIEnv* env = JniHelper::getEnv();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ErrorCapture errors;
        JniMethodInfo t;
        bool found = c.isStatic ? JniHelper::getStaticMethodInfo(t, c.className, c.method, c.signature)
                                : JniHelper::getMethodInfo(t, c.className, c.method, c.signature);
        EXPECT_FALSE(found);
        EXPECT_EQ(t.classID, nullptr);
        EXPECT_EQ(t.methodID, nullptr);
        EXPECT_FALSE(env->ExceptionCheck());  // nothing left pending for the next call
        EXPECT_EQ(errors.lines.size(), 1u);
    }
    EXPECT_EQ(callStringMethod("morvel/test/Greeter", "greet", "after"), "Hello, after!");
}

TEST_F(JniHelperTest, LookupsThroughAClassLoaderOnAnotherThread) {
    JniMethodInfo t;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(t, "morvel/test/Greeter", "self", "()Ljava/lang/Object;"));
    jobject object = t.env->CallStaticObjectMethod(t.classID, t.methodID);
    EXPECT_FALSE(JniHelper::clearException(t.env, "self"));
    ASSERT_TRUE(JniHelper::setClassLoaderFrom(object));
    t.env->DeleteLocalRef(object);
    t.env->DeleteLocalRef(t.classID);
    std::string result;
    std::thread worker([&] { result = callStringMethod("morvel.test.Greeter", "greet", "loader"); });
    worker.join();
    EXPECT_EQ(result, "Hello, loader!");
    ErrorCapture errors;
    JniMethodInfo missing;
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(missing, "morvel/test/Nobody", "x", "()V"));
    EXPECT_EQ(errors.lines.size(), 1u);
    EXPECT_TRUE(JniHelper::setClassLoaderFrom(nullptr));
}

TEST_F(JniHelperTest, WithoutAVmNothingIsAttempted) {
    JniHelper::setJavaVM(nullptr);
    ErrorCapture errors;
    JniMethodInfo t;
    EXPECT_EQ(JniHelper::getEnv(), nullptr);
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(t, "morvel/test/Greeter", "greet", "()V"));
    EXPECT_EQ(JniHelper::string2jstring("x"), nullptr);
    EXPECT_EQ(errors.lines.size(), 3u);
    JniHelper::setJavaVM(vm);
}

}  // namespace
}  // namespace engine
