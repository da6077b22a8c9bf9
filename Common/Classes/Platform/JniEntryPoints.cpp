// What the Java side calls in the library: the load hook and the renderer's start.
//
// JNI_OnLoad hands the VM to the engine's JNI helper and answers JNI 1.4; it makes nothing else (it runs
// on whichever Java thread loads the library). The renderer's first nativeInit (on the GL thread) sets the
// frame size, creates the application delegate and launches it, which creates every manager; a later call
// (the GL context was made again) reloads the textures and posts "event_come_to_foreground".
#include <jni.h>

#include "Common/Classes/App/AppDelegate.h"
#include "Common/Classes/Game/UI/Login/LoginLayer.h"
#include "Common/Classes/Network/HttpDownloader.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Jni/JniHelper.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/Texture.h"

namespace {
// The delegate the first nativeInit made; it lives as long as the process.
AppDelegate* g_application = nullptr;
}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved) {
    engine::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_org_morvel_engine_EngineRenderer_nativeInit(JNIEnv* env, jobject thiz, jint width,
                                                                        jint height) {
    if (g_application == nullptr) {
        engine::Director::getInstance().setFrameSize(
            engine::Size(static_cast<float>(width), static_cast<float>(height)));
        LoginLayer::InstallAsStartupLayer();
        AppDelegate::SetManager("HttpDownloader", nullptr, [] { HttpDownloader::DestroyInstance(); });
        g_application = new AppDelegate();
        g_application->run();
        return;
    }
    // The GL context was made again: nothing of the game is created again.
    engine::TextureCache::getInstance().reloadAllTextures();
    engine::NotificationCenter::getInstance().postNotification("event_come_to_foreground");
}

}  // extern "C"
