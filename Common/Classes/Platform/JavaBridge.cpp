/*
 * Keeps one record per family, a VM and a global reference, and makes the Java calls through
 * Invoke(). Register() swaps a record, while Invoke() finds the VM, gets this thread's env, opens
 * a local frame, takes its own reference to the object, looks the method up, converts the
 * arguments and calls. One mutex guards all the records and is held only while a record is read or
 * written, so Java code may call Register() during a call without deadlock.
 */
#include "Common/Classes/Platform/JavaBridge.h"

#include <array>
#include <mutex>

#include "Engine/Base/Log.h"
#include "Engine/Jni/JniHelper.h"

namespace JavaBridge {
namespace {

// Both fields are set or null together, because Register() writes them as a pair under the lock.
struct Record {
    JavaVM* vm = nullptr;
    jobject object = nullptr;  // global reference
};

constexpr std::size_t kFamilies = static_cast<std::size_t>(Family::Count);

// Never destroyed: Java threads may register while the process ends.
std::mutex& RecordMutex() {
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

std::array<Record, kFamilies>& Records() {
    static auto* records = new std::array<Record, kFamilies>();
    return *records;
}

bool Valid(Family family) {
    // Refuses Count itself and values outside the enum; a negative one turns into a huge size_t.
    // RecordOf() does not check, so this test has to come first.
    return static_cast<std::size_t>(family) < kFamilies;
}

Record& RecordOf(Family family) {
    return Records()[static_cast<std::size_t>(family)];
}

// The family's VM, or null while nothing is registered.
JavaVM* RegisteredVM(Family family) {
    std::lock_guard<std::mutex> lock(RecordMutex());
    const Record& record = RecordOf(family);
    return record.object ? record.vm : nullptr;
}

// A local reference to the family's object in env's current frame; null when the record was emptied or
// now belongs to another VM.
jobject LocalObject(Family family, JNIEnv* env, JavaVM* vm) {
    std::lock_guard<std::mutex> lock(RecordMutex());
    const Record& record = RecordOf(family);
    // The object may have been replaced since RegisteredVM() looked. A new object of the same VM
    // is fine to use, but env belongs to vm and cannot handle a reference from another one.
    if (!record.object || record.vm != vm) return nullptr;
    return env->NewLocalRef(record.object);
}

}  // namespace

const char* FamilyName(Family family) {
    // Indexed by the enum's value, so the order must follow Family.
    static const char* const names[kFamilies] = {"store purchase",
                                                 "Google Play games",
                                                 "U8 SDK",
                                                 "app information",
                                                 "device information",
                                                 "DataEye",
                                                 "Google Analytics",
                                                 "ADX",
                                                 "NEAFlat",
                                                 "Facebook",
                                                 "HSP"};
    return Valid(family) ? names[static_cast<std::size_t>(family)] : "(none)";
}

void Register(Family family, JNIEnv* env, jobject object) {
    if (!Valid(family) || !env) return;
    JavaVM* vm = nullptr;
    jobject global = nullptr;
    if (object) {
        if (env->GetJavaVM(&vm) != JNI_OK) vm = nullptr;
        // The reference a native method receives ends with that native call, so a global one is
        // made to keep the object.
        global = vm ? env->NewGlobalRef(object) : nullptr;
        if (!global) {
            engine::JniHelper::clearException(env, "registering a bridge object");
            engine::logError("JNI: the %s bridge object could not be kept", FamilyName(family));
            // Leaves before the swap, so a failed registration keeps the earlier object in use.
            return;
        }
    }
    jobject previous = nullptr;
    JavaVM* previousVM = nullptr;
    {
        std::lock_guard<std::mutex> lock(RecordMutex());
        Record& record = RecordOf(family);
        previous = record.object;
        previousVM = record.vm;
        record.vm = vm;
        record.object = global;
    }
    // Released outside the lock; a call in flight holds a local reference of its own.
    if (previous) {
        // Emptying a record leaves vm null, so the env is then looked up through previousVM; a
        // reference must be deleted through the VM that made it.
        JNIEnv* previousEnv = previousVM == vm ? env : engine::JniHelper::getEnv(previousVM);
        if (previousEnv) previousEnv->DeleteGlobalRef(previous);
    }
}

bool IsRegistered(Family family) {
    return Valid(family) && RegisteredVM(family) != nullptr;
}

namespace detail {

bool Invoke(Family family, const char* method, const char* signature, Returns returns,
            const std::vector<Argument>& arguments, Result& result) {
    // Cleared before any early return, so a reused result cannot show an earlier call's answer.
    result = Result();
    if (!Valid(family)) return false;
    JavaVM* vm = RegisteredVM(family);
    if (!vm) return false;  // not registered: no JNI call at all
    JNIEnv* env = engine::JniHelper::getEnv(vm);
    if (!env) return false;
    // Something left pending by earlier code would make every JNI call below illegal.
    engine::JniHelper::clearException(env, "an earlier call");
    // The object, the class, the strings and the result all live in this frame.
    if (env->PushLocalFrame(static_cast<jint>(arguments.size()) + 4) != JNI_OK) {
        engine::JniHelper::clearException(env, "reserving local references");
        return false;
    }
    bool called = false;
    jobject object = LocalObject(family, env, vm);
    jclass cls = object ? env->GetObjectClass(object) : nullptr;
    jmethodID id = cls ? env->GetMethodID(cls, method, signature) : nullptr;
    // Null here means that the object, its class or the method was not found. Without an object
    // there is nothing to log, because the family was emptied or moved to another VM in between.
    if (!id) {
        engine::JniHelper::clearException(env, "a method lookup");
        if (object) {
            engine::logError("JNI: the %s bridge has no method %s%s", FamilyName(family), method, signature);
        }
        env->PopLocalFrame(nullptr);
        return false;
    }
    // jvalue is a union, so the member filled must fit the signature's letter: l for a String, i
    // for I, z for Z, j for J, d for D. The letters are not checked against the arguments here.
    std::vector<jvalue> values(arguments.size());
    bool built = true;
    for (std::size_t i = 0; i < arguments.size() && built; ++i) {
        const Argument& a = arguments[i];
        switch (a.kind) {
            case Argument::Text:
                values[i].l = engine::JniHelper::string2jstring(env, a.text);
                // A string that could not be made ends the loop and skips the call, rather than
                // passing null to Java.
                built = values[i].l != nullptr;
                break;
            case Argument::Int:
                values[i].i = static_cast<jint>(a.integer);
                break;
            case Argument::Bool:
                values[i].z = a.integer != 0 ? JNI_TRUE : JNI_FALSE;
                break;
            case Argument::Long:
                values[i].j = static_cast<jlong>(a.integer);
                break;
            case Argument::Double:
                values[i].d = a.real;
                break;
        }
    }
    if (built && env->MonitorEnter(object) == JNI_OK) {
        const jvalue* args = values.empty() ? nullptr : values.data();
        jstring text = nullptr;
        jint integer = 0;
        jboolean boolean = JNI_FALSE;
        switch (returns) {
            case Returns::Void:
                env->CallVoidMethodA(object, id, args);
                break;
            case Returns::String:
                text = static_cast<jstring>(env->CallObjectMethodA(object, id, args));
                break;
            case Returns::Int:
                integer = env->CallIntMethodA(object, id, args);
                break;
            case Returns::Boolean:
                boolean = env->CallBooleanMethodA(object, id, args);
                break;
        }
        // Tested before the result is converted, because most JNI functions may not be called
        // while an exception is pending. After a throw, result stays empty and called stays false.
        if (!engine::JniHelper::clearException(env, method)) {
            called = true;
            result.text = engine::JniHelper::jstring2string(env, text);
            result.integer = integer;
            result.boolean = boolean == JNI_TRUE;
        }
        // Reached whether or not the method threw, so the monitor is released on both paths.
        env->MonitorExit(object);
        engine::JniHelper::clearException(env, "leaving the bridge object's monitor");
    } else {
        engine::JniHelper::clearException(env, "preparing a call");
    }
    // result holds copies by now, so releasing the Java string with the frame does not affect it.
    env->PopLocalFrame(nullptr);
    return called;
}

}  // namespace detail
}  // namespace JavaBridge
