// The Java bridge objects and the one way native code calls them.
//
// Each Java bridge object makes itself known through its registration native, which calls Register()
// with its family: the family's record keeps the Java VM and a global reference to the object. A later
// registration replaces the object and releases the reference to the earlier one. Records are empty
// until then and live until the process ends.
//
// Call<R>(family, method, signature, args...) calls an instance method of the family's object, found by
// name and JNI signature, and returns its result:
//   1. nothing happens (no JNI call at all) while the family has no object; the result is empty;
//   2. the calling thread is attached to the family's VM when it is not yet (it is detached when the
//      thread exits) and a local frame is pushed, so every local reference the call makes (the class,
//      the argument strings, the result) is released when it returns, however many calls a thread makes;
//   3. a method that does not exist is logged and its NoSuchMethodError cleared; the result is empty;
//   4. texts cross as UTF-16 (standard UTF-8 on our side, characters outside the BMP included);
//   5. the call runs inside the Java monitor of the object, so calls from several native threads into
//      one object run one at a time; no native lock is held while Java runs;
//   6. an exception the method throws is logged and cleared; the result is then empty.
// Results: void, std::string (null gives ""), int, bool; arguments: std::string (or const char*), int,
// bool, std::int64_t, double, in the order of the signature.
//
// Any thread. Register is called from Java threads; Call from the GL thread in the game, from any
// thread in tests.
#pragma once

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace JavaBridge {

// The call families, one per registration native.
enum class Family {
    StorePurchase,    // the activity's nativePurchaseInit
    GooglePlay,       // the activity's nativeGoogleServiceInit
    U8,               // the activity's nativeU8Init
    AppInfo,          // AppInfo
    DeviceInfo,       // DeviceInfo
    DataEye,          // DataEyeManager
    GoogleAnalytics,  // GAManager
    ADX,              // ADXManager
    NEAFlat,          // NEAFlatManager
    Facebook,         // FacebookService
    HSP,              // HSPController
    Count
};

const char* FamilyName(Family family);

// Saves env's VM and a new global reference to object as the family's record, releasing the earlier
// reference. A null object empties the record.
void Register(Family family, JNIEnv* env, jobject object);
bool IsRegistered(Family family);

namespace detail {

struct Argument {
    enum Kind { Text, Int, Bool, Long, Double };
    Kind kind = Int;
    std::string text;
    std::int64_t integer = 0;
    double real = 0.0;
};

enum class Returns { Void, String, Int, Boolean };

struct Result {
    std::string text;
    int integer = 0;
    bool boolean = false;
};

// False when nothing was called or the call threw; result is then left empty.
bool Invoke(Family family, const char* method, const char* signature, Returns returns,
            const std::vector<Argument>& arguments, Result& result);

inline Argument Make(const std::string& value) {
    Argument a;
    a.kind = Argument::Text;
    a.text = value;
    return a;
}
inline Argument Make(const char* value) {
    return Make(std::string(value ? value : ""));
}
inline Argument Make(bool value) {
    Argument a;
    a.kind = Argument::Bool;
    a.integer = value ? 1 : 0;
    return a;
}
inline Argument Make(int value) {
    Argument a;
    a.kind = Argument::Int;
    a.integer = value;
    return a;
}
inline Argument Make(std::int64_t value) {
    Argument a;
    a.kind = Argument::Long;
    a.integer = value;
    return a;
}
inline Argument Make(double value) {
    Argument a;
    a.kind = Argument::Double;
    a.real = value;
    return a;
}

template <typename R>
constexpr Returns ReturnsOf() {
    if constexpr (std::is_same_v<R, void>) {
        return Returns::Void;
    } else if constexpr (std::is_same_v<R, std::string>) {
        return Returns::String;
    } else if constexpr (std::is_same_v<R, int>) {
        return Returns::Int;
    } else {
        static_assert(std::is_same_v<R, bool>, "results are void, std::string, int or bool");
        return Returns::Boolean;
    }
}

}  // namespace detail

template <typename R, typename... A>
R Call(Family family, const char* method, const char* signature, const A&... args) {
    std::vector<detail::Argument> arguments;
    arguments.reserve(sizeof...(A));
    (arguments.push_back(detail::Make(args)), ...);
    detail::Result result;
    detail::Invoke(family, method, signature, detail::ReturnsOf<R>(), arguments, result);
    if constexpr (std::is_same_v<R, std::string>) {
        return result.text;
    } else if constexpr (std::is_same_v<R, int>) {
        return result.integer;
    } else if constexpr (std::is_same_v<R, bool>) {
        return result.boolean;
    }
}

}  // namespace JavaBridge
