// The fixture of the bridge tests on the real VM: the GL thread is this one, a temporary writable folder,
// no bridge object registered and no platform manager made until the test says so, a local frame around
// the test's own references, and helpers to register the stubs and to run code on other threads.
#pragma once

#include <jni.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BridgeJvm.h"
#include "Common/Classes/Manager/HSPManager.h"
#include "Common/Classes/Manager/PlatformManager.h"
#include "Common/Classes/Manager/PurchaseManager.h"
#include "Common/Classes/Manager/U8SDKManager.h"
#include "Common/Classes/Platform/GLThreadTasks.h"
#include "Common/Classes/Platform/JavaBridge.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Ref.h"
#include "Engine/Base/Thread.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Platform/UserDefault.h"

namespace bridge {

// The registration natives: (class, native, family).
struct Registration {
    const char* className;
    const char* native;
    JavaBridge::Family family;
};

inline const std::vector<Registration>& Registrations() {
    using F = JavaBridge::Family;
    static const std::vector<Registration> list = {
        {"com/zelto/morvel/MainActivity", "nativePurchaseInit", F::StorePurchase},
        {"com/zelto/morvel/MainActivity", "nativeGoogleServiceInit", F::GooglePlay},
        {"com/zelto/morvel/MainActivity", "nativeU8Init", F::U8},
        {"com/zelto/morvel/AppInfo", "nativeAppInfoInit", F::AppInfo},
        {"com/zelto/morvel/DeviceInfo", "nativeDeviceInfoInit", F::DeviceInfo},
        {"com/zelto/morvel/DataEyeManager", "nativeDataEyeControllerInit", F::DataEye},
        {"com/zelto/morvel/GAManager", "nativeGAControllerInit", F::GoogleAnalytics},
        {"com/zelto/morvel/ADXManager", "nativeAdxControllerInit", F::ADX},
        {"com/zelto/morvel/NEAFlatManager", "nativeNEAFlatControllerInit", F::NEAFlat},
        {"com/zelto/Facebook/FacebookService", "nativeFacebookServiceInit", F::Facebook},
        {"com/zelto/HSP/HSPController", "nativeHSPControllerInit", F::HSP},
    };
    return list;
}

// Error lines of the engine log while it lives (warnings too when asked).
struct LogCapture {
    std::vector<std::string> lines;
    explicit LogCapture(bool warnings = false) {
        engine::setLogHook(
            [this, warnings](engine::LogLevel level, const std::string& line) {
                if (level == engine::LogLevel::Error || (warnings && level == engine::LogLevel::Warning)) {
                    lines.push_back(line);
                }
            },
            true);
    }
    ~LogCapture() { engine::setLogHook(nullptr); }
    bool Has(const std::string& part) const {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }
};

class PlatformBridgeTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        if (HasFatalFailure()) return;
        engine::markGLThread();
        env_ = Env();
        ASSERT_EQ(env_->PushLocalFrame(1024), JNI_OK);
        framed_ = true;
        std::string pattern = (std::filesystem::temp_directory_path() / "morvel-bridge-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern + "/";
        engine::FileUtils::getInstance().setWritablePath(folder_);
        engine::UserDefault::getInstance().reset();
        for (const Registration& r : Registrations())
            JavaBridge::Register(r.family, env_, nullptr);
        GLThreadTasks::RunPending();
        DestroyManagers();
    }

    void TearDown() override {
        if (framed_) {
            GLThreadTasks::RunPending();
            DestroyManagers();
            env_->PopLocalFrame(nullptr);
        }
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
            engine::FileUtils::getInstance().reset();
            engine::UserDefault::getInstance().reset();
        }
        BridgeTest::TearDown();
    }

    static void DestroyManagers() {
        PlatformManager::DestroyInstance();
        U8SDKManager::DestroyInstance();
        PurchaseManager::DestroyInstance();
        HSPManager::DestroyInstance();
    }

    // The launch's part: every platform manager made on this (the GL) thread.
    static void MakeManagers() {
        PlatformManager::Instance();
        U8SDKManager::Instance();
        PurchaseManager::Instance();
        HSPManager::Instance();
    }

    // Registers every family with new stubs (one activity for its three families); returns the activity.
    jobject RegisterAll() {
        jobject activity = New("com/zelto/morvel/MainActivity");
        for (const Registration& r : Registrations()) {
            jobject object =
                std::string(r.className) == "com/zelto/morvel/MainActivity" ? activity : New(r.className);
            CallVoid(object, r.native, "()V");
        }
        return activity;
    }

    // Calls a stub's native without arguments on a new Java thread (morvel.test.Loader), and waits.
    static void CallOnJavaThread(jobject target, const char* native) {
        JNIEnv* env = Env();
        jstring name = JavaText(native);
        CallStaticVoid("morvel/test/Loader", "callOnJavaThread", "(Ljava/lang/Object;Ljava/lang/String;)V",
                       target, name);
        env->DeleteLocalRef(name);
    }

    // Runs body on a new native thread attached to the VM for its duration.
    static void OnAttachedThread(const std::function<void(JNIEnv*)>& body) {
        std::thread worker([&body] {
            JNIEnv* env = nullptr;
            if (Vm()->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
                ADD_FAILURE() << "cannot attach";
                return;
            }
            body(env);
            Vm()->DetachCurrentThread();
        });
        worker.join();
    }

    JNIEnv* env_ = nullptr;
    bool framed_ = false;
    std::string folder_;
};

// With an activity for the web view (MainActivity.getJavaActivity answers it).
class WebViewTest : public PlatformBridgeTest {
protected:
    void SetUp() override {
        PlatformBridgeTest::SetUp();
        if (HasFatalFailure()) return;
        SetActivity(New("com/zelto/morvel/MainActivity"));
    }
    void TearDown() override {
        engine::AutoreleasePool::getInstance().clear();
        if (framed_) SetActivity(nullptr);
        PlatformBridgeTest::TearDown();
    }
    void SetActivity(jobject activity) {
        jclass cls = env_->FindClass("com/zelto/morvel/MainActivity");
        jfieldID field = env_->GetStaticFieldID(cls, "activity", "Ljava/lang/Object;");
        env_->SetStaticObjectField(cls, field, activity);
        env_->DeleteLocalRef(cls);
    }
};

}  // namespace bridge
