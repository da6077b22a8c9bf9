/*
 * Starts a Java VM for the test process and gives the tests calls into it by name and signature. A
 * GoogleTest environment loads libjvm, creates the VM with an output hook and has a Java class
 * load the game's library; what goes wrong is kept in g_error, which BridgeTest::SetUp turns into
 * a failure. The call helpers take the thread's env from Env(), look the method up, call it and
 * report a missing method or an exception as a test failure. VM output gathers in a mutex-guarded
 * string that SetUp clears and TearDown expects to be empty.
 */
#include "BridgeJvm.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "Engine/Jni/JniHelper.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang tells of the sanitizer through __has_feature, GCC through __SANITIZE_ADDRESS__ below. The
// two #if lines stay nested because a preprocessor without __has_feature could not parse a single
// combined condition.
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
    // The sanitizer's runtime asks for these options while it starts, so they hold before the VM
    // installs its signal handlers.
    return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";
}
#endif

namespace bridge {
namespace {

// Set during the environment's SetUp, before the tests run, and only read afterwards, so test
// threads use it without a lock. It is null when creation failed.
JavaVM* g_vm = nullptr;
// Can be set while g_vm is valid: the VM was created but the game's library did not load. A check
// of g_vm alone misses that case.
std::string g_error;

// Allocated and never deleted, like the string below: a VM thread may still print while static
// destructors run at exit.
std::mutex& OutputMutex() {
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

std::string& Output() {
    static std::string* output = new std::string;
    return *output;
}

// Everything the VM prints passes here: kept for the tests and shown on standard error.
jint JNICALL CaptureOutput(FILE* stream, const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    char line[4096];
    // vsnprintf returns the length the whole text needs, even when it cut the text to fit the
    // buffer.
    const int n = std::vsnprintf(line, sizeof line, format, copy);
    va_end(copy);
    if (n > 0) {
        std::lock_guard<std::mutex> lock(OutputMutex());
        // Keeps the length within what was written: for a text of 5000 characters n is 5000, but
        // line holds 4095 and a terminator, so 4095 are appended.
        Output().append(line, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof line - 1));
    }
    std::fputs(n > 0 ? line : "", stderr);
    return n;
}

class JvmEnvironment : public ::testing::Environment {
public:
    // Records a problem in g_error and returns instead of asserting, so each BridgeTest reports
    // the reason itself. Up to the VM's creation every early return leaves g_vm null.
    void SetUp() override {
        void* lib = dlopen(MORVEL_LIBJVM_PATH, RTLD_NOW | RTLD_GLOBAL);
        if (!lib) {
            g_error = std::string("cannot load libjvm: ") + dlerror();
            return;
        }
        using CreateVM = jint (*)(JavaVM**, void**, void*);
        // Looked up at run time, so the test program needs no link to libjvm; the path given to
        // dlopen decides which VM runs.
        auto create = reinterpret_cast<CreateVM>(dlsym(lib, "JNI_CreateJavaVM"));
        if (!create) {
            g_error = "libjvm has no JNI_CreateJavaVM";
            return;
        }
        // options[0] points into this string's buffer, so it has to live, unchanged, until create
        // returns.
        std::string classPath = std::string("-Djava.class.path=") + MORVEL_BRIDGE_CLASSPATH;
        std::vector<JavaVMOption> options(4);
        options[0].optionString = const_cast<char*>(classPath.c_str());
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        options[2].optionString = const_cast<char*>("-Xrs");  // leave SIGINT/SIGTERM/SIGQUIT to the process
        // A standard JNI option: the VM sends its messages to the function in extraInfo instead of
        // calling vfprintf. This is how the -Xcheck:jni warnings reach Output().
        options[3].optionString = const_cast<char*>("vfprintf");
        options[3].extraInfo = reinterpret_cast<void*>(&CaptureOutput);
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(options.size());
        args.options = options.data();
        // An option the VM does not know makes the creation fail instead of being skipped, so the
        // tests cannot run without the checks asked for above.
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        if (create(&g_vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            g_vm = nullptr;
            g_error = "JNI_CreateJavaVM failed";
            return;
        }
        // The game's library, loaded by the stubs' class loader: JNI_OnLoad runs in it.
        jclass loader = env->FindClass("morvel/test/Loader");
        jmethodID load = loader ? env->GetStaticMethodID(loader, "load", "(Ljava/lang/String;)V") : nullptr;
        jstring path = env->NewStringUTF(MORVEL_GAME_LIBRARY);
        if (load) env->CallStaticVoidMethod(loader, load, path);
        // A failed load arrives as a Java exception. It is cleared here so that the JNI calls
        // below are allowed; g_vm stays set and g_error alone carries the failure.
        if (!load || env->ExceptionCheck()) {
            env->ExceptionDescribe();
            env->ExceptionClear();
            g_error = "the game's library could not be loaded into the VM";
        }
        env->DeleteLocalRef(path);
        if (loader) env->DeleteLocalRef(loader);
    }
    // The VM stays until the process ends: it cannot be created again.
};

// The initializer runs before main, which gets the environment in ahead of RUN_ALL_TESTS.
// GoogleTest owns the object and deletes it.
const ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// Returns a local reference the caller deletes, or null after recording a failure. With no Java
// method on the stack, FindClass uses the system class loader, so the classes on the class path
// are found from any attached thread.
jclass Class(JNIEnv* env, const char* name) {
    jclass cls = env->FindClass(name);
    if (!cls) {
        env->ExceptionClear();
        ADD_FAILURE() << "no class " << name;
    }
    return cls;
}

// Fails the test when the call threw, and clears the exception.
void CheckThrown(JNIEnv* env, const char* method) {
    if (!env->ExceptionCheck()) return;
    env->ExceptionDescribe();
    env->ExceptionClear();
    ADD_FAILURE() << method << " threw";
}

// Also finds inherited methods. The ID outlives the deleted class reference because the object
// keeps its class loaded.
jmethodID Method(JNIEnv* env, jobject object, const char* method, const char* signature) {
    jclass cls = env->GetObjectClass(object);
    jmethodID id = env->GetMethodID(cls, method, signature);
    env->DeleteLocalRef(cls);
    if (!id) {
        env->ExceptionClear();
        ADD_FAILURE() << "no method " << method << signature;
    }
    return id;
}

// Hands the class back through cls because the static call needs it too. The caller deletes it
// even when null is returned, since the class may exist without the method.
jmethodID StaticMethod(JNIEnv* env, const char* className, const char* method, const char* signature,
                       jclass* cls) {
    *cls = Class(env, className);
    if (!*cls) return nullptr;
    jmethodID id = env->GetStaticMethodID(*cls, method, signature);
    if (!id) {
        env->ExceptionClear();
        ADD_FAILURE() << "no static method " << className << "." << method << signature;
    }
    return id;
}

}  // namespace

JavaVM* Vm() {
    return g_vm;
}

JNIEnv* Env() {
    JNIEnv* env = nullptr;
    if (!g_vm) return nullptr;
    // GetEnv fails on a thread the VM does not know, which is then attached. Nothing here detaches
    // it: a thread that used these helpers must be detached before it ends.
    if (g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        g_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
    }
    return env;
}

const std::string& VmError() {
    return g_error;
}

std::string VmOutput() {
    // Returns a copy made under the lock; a reference would let the caller read while a VM thread
    // appends.
    std::lock_guard<std::mutex> lock(OutputMutex());
    return Output();
}

void ClearVmOutput() {
    std::lock_guard<std::mutex> lock(OutputMutex());
    Output().clear();
}

jobject New(const char* className) {
    JNIEnv* env = Env();
    jclass cls = Class(env, className);
    if (!cls) return nullptr;
    // A missing constructor leaves an exception pending just as a throwing one does, so the single
    // CheckThrown below reports both and null is returned.
    jmethodID init = env->GetMethodID(cls, "<init>", "()V");
    jobject object = init ? env->NewObject(cls, init) : nullptr;
    CheckThrown(env, "a constructor");
    env->DeleteLocalRef(cls);
    return object;
}

// Defines an instance call and a static call for one result type. A null object gives the fallback
// without a failure, a missing method gives it with one. The variadic arguments are not checked
// against the signature, so their types must match it exactly: a Java long needs a jlong, a String
// a jstring.
#define BRIDGE_CALL(Kind, Type, fallback)                                                          \
    Type Call##Kind(jobject object, const char* method, const char* signature, ...) {              \
        JNIEnv* env = Env();                                                                       \
        jmethodID id = object ? Method(env, object, method, signature) : nullptr;                  \
        if (!id) return fallback;                                                                  \
        va_list args;                                                                              \
        va_start(args, signature);                                                                 \
        Type result = env->Call##Kind##MethodV(object, id, args);                                  \
        va_end(args);                                                                              \
        CheckThrown(env, method);                                                                  \
        return result;                                                                             \
    }                                                                                              \
    Type CallStatic##Kind(const char* className, const char* method, const char* signature, ...) { \
        JNIEnv* env = Env();                                                                       \
        jclass cls = nullptr;                                                                      \
        jmethodID id = StaticMethod(env, className, method, signature, &cls);                      \
        if (!id) {                                                                                 \
            if (cls) env->DeleteLocalRef(cls);                                                     \
            return fallback;                                                                       \
        }                                                                                          \
        va_list args;                                                                              \
        va_start(args, signature);                                                                 \
        Type result = env->CallStatic##Kind##MethodV(cls, id, args);                               \
        va_end(args);                                                                              \
        CheckThrown(env, method);                                                                  \
        env->DeleteLocalRef(cls);                                                                  \
        return result;                                                                             \
    }

// Int, for example, makes CallInt and CallStaticInt over CallIntMethodV and CallStaticIntMethodV.
// What the Object pair returns is a local reference the caller has to delete.
BRIDGE_CALL(Object, jobject, nullptr)
BRIDGE_CALL(Int, jint, 0)
BRIDGE_CALL(Boolean, jboolean, JNI_FALSE)
#undef BRIDGE_CALL

void CallVoid(jobject object, const char* method, const char* signature, ...) {
    // Written out instead of using the macro, which stores a result, and a void one cannot be
    // stored.
    JNIEnv* env = Env();
    jmethodID id = object ? Method(env, object, method, signature) : nullptr;
    if (!id) return;
    va_list args;
    va_start(args, signature);
    env->CallVoidMethodV(object, id, args);
    va_end(args);
    CheckThrown(env, method);
}

void CallStaticVoid(const char* className, const char* method, const char* signature, ...) {
    JNIEnv* env = Env();
    jclass cls = nullptr;
    jmethodID id = StaticMethod(env, className, method, signature, &cls);
    if (id) {
        va_list args;
        va_start(args, signature);
        env->CallStaticVoidMethodV(cls, id, args);
        va_end(args);
        CheckThrown(env, method);
    }
    // Reached with or without a method, so the class reference is released on both paths.
    if (cls) env->DeleteLocalRef(cls);
}

jstring JavaText(const std::string& text) {
    return engine::JniHelper::string2jstring(Env(), text);
}

std::string Text(jobject text) {
    // The cast is unchecked: the object must be a java.lang.String.
    return engine::JniHelper::jstring2string(Env(), static_cast<jstring>(text));
}

jobjectArray JavaTexts(const std::vector<const char*>& texts) {
    JNIEnv* env = Env();
    jclass string = env->FindClass("java/lang/String");
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(texts.size()), string, nullptr);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The array starts with null in every slot, so skipping is enough: {"a", nullptr, "b"}
        // becomes "a", null, "b".
        if (!texts[i]) continue;
        jstring element = JavaText(texts[i]);
        env->SetObjectArrayElement(array, static_cast<jsize>(i), element);
        // The array keeps the string alive; without this a long list would pile up one local
        // reference per text.
        env->DeleteLocalRef(element);
    }
    env->DeleteLocalRef(string);
    return array;
}

namespace calls {
namespace {
constexpr const char* kCalls = "morvel/test/Calls";

std::string StaticText(const char* method) {
    jobject text = CallStaticObject(kCalls, method, "()Ljava/lang/String;");
    // The text is copied out before its reference goes.
    std::string result = Text(text);
    if (text) Env()->DeleteLocalRef(text);
    return result;
}

void WithKey(const char* method, const std::string& key) {
    jstring k = JavaText(key);
    CallStaticVoid(kCalls, method, "(Ljava/lang/String;)V", k);
    Env()->DeleteLocalRef(k);
}
}  // namespace

void Reset() {
    CallStaticVoid(kCalls, "reset", "()V");
}

std::string Log() {
    return StaticText("calls");
}

int Count() {
    return CallStaticInt(kCalls, "count", "()I");
}

std::string WithoutMonitor() {
    return StaticText("callsWithoutMonitor");
}

void Answer(const std::string& key, const std::string& value) {
    // The value is text whatever the stub's method returns: the tests script "42" for an int and
    // "true" for a boolean.
    jstring k = JavaText(key);
    jstring v = JavaText(value);
    CallStaticVoid(kCalls, "answer", "(Ljava/lang/String;Ljava/lang/String;)V", k, v);
    Env()->DeleteLocalRef(k);
    Env()->DeleteLocalRef(v);
}

void AnswerNull(const std::string& key) {
    WithKey("answerNull", key);
}

void Fail(const std::string& key) {
    WithKey("fail", key);
}

std::string LastText() {
    return StaticText("lastText");
}

int LastTextUnits() {
    return CallStaticInt(kCalls, "lastTextUnits", "()I");
}

jobject LastThread() {
    return CallStaticObject(kCalls, "lastThread", "()Ljava/lang/Thread;");
}

jobject LastSelf() {
    return CallStaticObject(kCalls, "lastSelf", "()Ljava/lang/Object;");
}

bool IsAlive(jobject thread) {
    return CallStaticBoolean(kCalls, "isAlive", "(Ljava/lang/Thread;)Z", thread) == JNI_TRUE;
}

}  // namespace calls

void BridgeTest::SetUp() {
    // The VM comes first, then g_error by itself for the case of a VM whose game library failed to
    // load.
    ASSERT_NE(g_vm, nullptr) << g_error;
    ASSERT_TRUE(g_error.empty()) << g_error;
    calls::Reset();
    // Drops what was printed while the VM started, so that TearDown judges only this test.
    ClearVmOutput();
}

void BridgeTest::TearDown() {
    // GoogleTest runs TearDown even after a fatal failure in SetUp, so the VM may be missing here.
    if (!g_vm) return;
    JNIEnv* env = Env();
    EXPECT_FALSE(env->ExceptionCheck()) << "an exception was left pending";
    // Reported above, then cleared, so that a pending exception does not spoil the next test in
    // the same process.
    env->ExceptionClear();
    EXPECT_EQ(VmOutput(), "") << "the VM printed something";
}

}  // namespace bridge
