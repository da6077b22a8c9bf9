/*
 * Shows, updates and removes a web page view that belongs to the Java activity; no state of the
 * view is kept here. Each public operation goes through WithActivity, which fetches the activity,
 * runs the operation and drops the reference, and CallActivity makes the actual Java call. Without
 * an activity the operation is only logged. Positions and sizes arrive as floats and pass through
 * ToPixels.
 */
#include "Common/Classes/Platform/QXWebView.h"

#include <jni.h>

#include <cmath>
#include <limits>
#include <string>

#include "Engine/Base/Log.h"
#include "Engine/Jni/JniHelper.h"

using engine::JniHelper;
using engine::JniMethodInfo;

namespace {

constexpr const char* kActivityClass = "com/zelto/morvel/MainActivity";

// A local reference to the activity (the caller deletes it), or null.
jobject GetActivity(JNIEnv** env) {
    JniMethodInfo t;
    if (!JniHelper::getStaticMethodInfo(t, kActivityClass, "getJavaActivity", "()Ljava/lang/Object;")) {
        return nullptr;
    }
    jobject activity = t.env->CallStaticObjectMethod(t.classID, t.methodID);
    // After an exception the returned value must not be used, and further JNI calls need the
    // exception cleared first.
    if (JniHelper::clearException(t.env, "getJavaActivity")) activity = nullptr;
    t.env->DeleteLocalRef(t.classID);
    *env = t.env;
    return activity;
}

// Calls a void method of the activity; logs failure when the activity has no such method.
template <typename... A>
void CallActivity(jobject activity, const char* method, const char* signature, const char* failure,
                  A... args) {
    // The arguments go through C varargs unchecked, so their JNI types must match the signature
    // exactly; hence the jint and jboolean casts in the callers.
    JniMethodInfo t;
    if (!JniHelper::getMethodInfo(t, kActivityClass, method, signature)) {
        engine::logError("%s", failure);
        return;
    }
    t.env->CallVoidMethod(activity, t.methodID, args...);
    // Cleared here so that the updateURL call after a displayWebView that threw can still be made.
    JniHelper::clearException(t.env, method);
    t.env->DeleteLocalRef(t.classID);
}

void CallUpdateURL(JNIEnv* env, jobject activity, const char* url) {
    jstring text = JniHelper::string2jstring(env, url ? url : "");
    // No Java string could be made, so the page stays as it is.
    if (!text) return;
    CallActivity(activity, "updateURL", "(Ljava/lang/String;)V", "jni:updateURL Failed", text);
    env->DeleteLocalRef(text);
}

// Runs body(env, activity) with the activity, when there is one.
template <typename F>
void WithActivity(const char* operation, F body) {
    JNIEnv* env = nullptr;
    jobject activity = GetActivity(&env);
    if (!activity) {
        engine::logWarning("web view: no activity for %s", operation);
        return;
    }
    body(env, activity);
    env->DeleteLocalRef(activity);
}

}  // namespace

QXWebView* QXWebView::create() {
    auto* view = new QXWebView();
    if (!view->init()) {
        // Drops the reference that new gave, which frees the view.
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

// Cuts toward zero and clamps: 12.9 gives 12, -3.7 gives -3, NaN gives 0 and 3e9 gives 2147483647.
int QXWebView::ToPixels(float value) {
    if (std::isnan(value)) return 0;
    // Compared as double because float cannot hold the largest int exactly; casting an
    // out-of-range value to int is undefined.
    const double truncated = std::trunc(static_cast<double>(value));
    if (truncated <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (truncated >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(truncated);
}

void QXWebView::showWebView(const char* url, float x, float y, float width, float height) {
    WithActivity("showWebView", [&](JNIEnv* env, jobject activity) {
        CallActivity(activity, "displayWebView", "(IIII)V", "jni:displayWebView Failed",
                     static_cast<jint>(ToPixels(x)), static_cast<jint>(ToPixels(y)),
                     static_cast<jint>(ToPixels(width)), static_cast<jint>(ToPixels(height)));
        // Sent after displayWebView, so the view is asked for before its page.
        CallUpdateURL(env, activity, url);
    });
}

void QXWebView::showWebView(const char* url, float x, float y, float width, float height, float a, float b,
                            bool flag) {
    WithActivity("showWebView", [&](JNIEnv* env, jobject activity) {
        // The longer signature selects a different Java overload of displayWebView.
        CallActivity(activity, "displayWebView", "(IIIIIIZ)V", "jni:displayWebView Failed",
                     static_cast<jint>(ToPixels(x)), static_cast<jint>(ToPixels(y)),
                     static_cast<jint>(ToPixels(width)), static_cast<jint>(ToPixels(height)),
                     static_cast<jint>(ToPixels(a)), static_cast<jint>(ToPixels(b)),
                     static_cast<jboolean>(flag ? JNI_TRUE : JNI_FALSE));
        CallUpdateURL(env, activity, url);
    });
}

void QXWebView::updateURL(const char* url) {
    WithActivity("updateURL", [&](JNIEnv* env, jobject activity) { CallUpdateURL(env, activity, url); });
}

void QXWebView::removeWebView() {
    WithActivity("removeWebView", [&](JNIEnv* env, jobject activity) {
        CallActivity(activity, "removeWebView", "()V", "jni:removeWebView Failed");
    });
}
