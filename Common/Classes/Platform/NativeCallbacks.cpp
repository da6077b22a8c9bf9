// The natives of the game's Java classes: the registration of each bridge object, and the callbacks
// through which Java reports logins, payments, invitations and product lists.
//
// Every callback runs on the Java thread that calls it and only stores a value for the GL thread to poll:
// a status (atomic, stored after the texts and numbers it announces), a text, a number or a list, in one
// of the platform managers, reached through JavaCallbacks::Deliver (never made from a Java thread). What
// must happen on the GL thread (a notification, a stored setting, the push token, a manager that does not
// exist yet) is handed to it through GLThreadTasks. A null Java string is the empty text.
#include <jni.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Common/Classes/Manager/HSPManager.h"
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Manager/PlatformManager.h"
#include "Common/Classes/Manager/PurchaseManager.h"
#include "Common/Classes/Manager/U8SDKManager.h"
#include "Common/Classes/Platform/GLThreadTasks.h"
#include "Common/Classes/Platform/JavaBridge.h"
#include "Common/Classes/Platform/JavaCallbackTarget.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Jni/JniHelper.h"
#include "Engine/Platform/UserDefault.h"

using JavaBridge::Family;
using JavaCallbacks::Deliver;

namespace {

// The game id and number are fixed when the library is built. Java asks for them through
// nativeGetGameID and nativeGetGameNO, so a change here reaches it only with a rebuilt library.
constexpr const char* kGameID = "SKMORVEL";
constexpr jint kGameNumber = 10339;

// Copies the characters into a std::string. A jstring is a local reference, valid only on the
// calling thread and until the native returns, so the callbacks convert it before they capture
// anything in a task or a Deliver closure.
std::string Text(JNIEnv* env, jstring text) {
    return engine::JniHelper::jstring2string(env, text);
}

// Counts a null array as empty, because GetArrayLength must not be given null. The loops over such
// an array then run zero times and need no check of their own.
jsize Length(JNIEnv* env, jarray array) {
    return array ? env->GetArrayLength(array) : 0;
}

// Reads one string out of an object array. The index must lie below Length(array), since a larger
// one raises a Java exception, and the elements must be strings, since the cast is not checked. A
// null element becomes the empty text and keeps its place in the list.
std::string Element(JNIEnv* env, jobjectArray array, jsize index) {
    auto element = static_cast<jstring>(env->GetObjectArrayElement(array, index));
    std::string text = Text(env, element);
    // Freed at once because this runs in loops: otherwise one local reference per element would
    // pile up until the native returns, and a long list could fill the VM's local reference table.
    if (element) env->DeleteLocalRef(element);
    return text;
}

// (product id, price) pairs, index by index, for the indexes both arrays have.
ProductInfoList ProductList(JNIEnv* env, jobjectArray products, jobjectArray prices) {
    ProductInfoList list;
    // The shorter array decides. Three products with two prices give two pairs and the third
    // product is dropped; if either array is null the count is 0 and the list is empty.
    const jsize count = std::min(Length(env, products), Length(env, prices));
    list.reserve(static_cast<std::size_t>(count));
    for (jsize i = 0; i < count; ++i)
        list.emplace_back(Element(env, products, i), Element(env, prices, i));
    return list;
}

// The play services, U8 and Facebook login callbacks all end here, in one status of
// PlatformManager, so the last report wins and the status alone does not tell which service sent
// it. The value is captured by copy, so the closure does not depend on this stack frame.
void StoreLoginStatus(int status) {
    Deliver<PlatformManager>([status](PlatformManager& m) { m.SetLoginStatus(status); });
}

// Invitations have a setter of their own, separate from the login one, so the two kinds of result
// are reported independently.
void StoreInviteStatus(int status) {
    Deliver<PlatformManager>([status](PlatformManager& m) { m.SetInviteStatus(status); });
}

void StoreU8PurchaseStatus(int status) {
    Deliver<U8SDKManager>([status](U8SDKManager& m) { m.SetPurchaseStatus(status); });
}

// One status serves login, logout, withdrawal and remapping. Whoever polls it has to remember
// which operation it started, because kDone and kFailed read the same for each of them.
void StoreHSPProcessStatus(int status) {
    Deliver<HSPManager>([status](HSPManager& m) { m.SetProcessStatus(status); });
}

void StoreHSPPurchaseStatus(int status) {
    Deliver<HSPManager>([status](HSPManager& m) { m.SetPurchaseStatus(status); });
}

// Takes a plain int; the callbacks pass _HSP_TYPE values, which convert implicitly. Turning those
// into a scoped enum would need a cast at each caller.
void StoreHSPLoginType(int kind) {
    Deliver<HSPManager>([kind](HSPManager& m) { m.SetHSPLoginType(kind); });
}

// The setting changes only when the GL thread runs the task, so code that reads the key right
// after the Java call can still see the old value.
void StoreGooglePlayServiceLogin(bool on) {
    GLThreadTasks::Post(
        [on] { engine::UserDefault::getInstance().setBoolForKey("GooglePlayServiceLogin", on); });
}

}  // namespace

extern "C" {

// ---- registration of the bridge objects

JNIEXPORT void JNICALL Java_com_zelto_morvel_MainActivity_nativePurchaseInit(JNIEnv* env, jobject thiz) {
    // The activity registers itself once per family, here and in the next two natives, because
    // each family is looked up separately. Calls of a family do nothing until its own init has
    // run, so Java must call the init before it expects any request from the game.
    JavaBridge::Register(Family::StorePurchase, env, thiz);
}

// The exported name spells out the Java package, class and method. Renaming either side alone
// breaks the link, and Java then gets an UnsatisfiedLinkError at the first call, not when the
// library loads.
JNIEXPORT void JNICALL Java_com_zelto_morvel_MainActivity_nativeGoogleServiceInit(JNIEnv* env, jobject thiz) {
    JavaBridge::Register(Family::GooglePlay, env, thiz);
}

JNIEXPORT void JNICALL Java_com_zelto_morvel_MainActivity_nativeU8Init(JNIEnv* env, jobject thiz) {
    JavaBridge::Register(Family::U8, env, thiz);
}

JNIEXPORT void JNICALL Java_com_zelto_morvel_AppInfo_nativeAppInfoInit(JNIEnv* env, jobject thiz) {
    JavaBridge::Register(Family::AppInfo, env, thiz);
}

JNIEXPORT void JNICALL Java_com_zelto_morvel_DeviceInfo_nativeDeviceInfoInit(JNIEnv* env, jobject thiz) {
    JavaBridge::Register(Family::DeviceInfo, env, thiz);
}

JNIEXPORT void JNICALL Java_com_zelto_morvel_DataEyeManager_nativeDataEyeControllerInit(JNIEnv* env,
                                                                                        jobject thiz) {
    JavaBridge::Register(Family::DataEye, env, thiz);
}

JNIEXPORT void JNICALL Java_com_zelto_morvel_GAManager_nativeGAControllerInit(JNIEnv* env, jobject thiz) {
    JavaBridge::Register(Family::GoogleAnalytics, env, thiz);
}

JNIEXPORT void JNICALL Java_com_zelto_morvel_ADXManager_nativeAdxControllerInit(JNIEnv* env, jobject thiz) {
    JavaBridge::Register(Family::ADX, env, thiz);
}

JNIEXPORT void JNICALL Java_com_zelto_morvel_NEAFlatManager_nativeNEAFlatControllerInit(JNIEnv* env,
                                                                                        jobject thiz) {
    JavaBridge::Register(Family::NEAFlat, env, thiz);
}

// This class lives in the package com.zelto.Facebook, not com.zelto.morvel, and the exported name
// has to follow that, capital letter included.
JNIEXPORT void JNICALL Java_com_zelto_Facebook_FacebookService_nativeFacebookServiceInit(JNIEnv* env,
                                                                                         jobject thiz) {
    JavaBridge::Register(Family::Facebook, env, thiz);
}

JNIEXPORT void JNICALL Java_com_zelto_HSP_HSPController_nativeHSPControllerInit(JNIEnv* env, jobject thiz) {
    JavaBridge::Register(Family::HSP, env, thiz);
}

// ---- push, web view, game id

JNIEXPORT void JNICALL Java_com_zelto_morvel_GCMMessenger_nativeSetDeviceToken(JNIEnv* env, jobject thiz,
                                                                               jstring token) {
    // The message manager is the GL thread's: the token is handed over, never written from here.
    GLThreadTasks::Post([text = Text(env, token)] { MessageManager::Instance()->SetPushToken(text); });
}

// The lambda captures nothing: the notification has only its name, so observers learn that the
// view is to close and no more.
JNIEXPORT void JNICALL Java_com_zelto_morvel_MainActivity_nativeCloseWebView(JNIEnv* env, jobject thiz) {
    GLThreadTasks::Post([] { engine::NotificationCenter::getInstance().postNotification("close_webview"); });
}

JNIEXPORT jstring JNICALL Java_com_zelto_morvel_MainActivity_nativeGetGameID(JNIEnv* env, jobject thiz) {
    // Makes a new Java string on each call. It is returned as a local reference, which the VM
    // takes over, so it must not be deleted here.
    return engine::JniHelper::string2jstring(env, kGameID);
}

JNIEXPORT jint JNICALL Java_com_zelto_morvel_MainActivity_nativeGetGameNO(JNIEnv* env, jobject thiz) {
    return kGameNumber;
}

JNIEXPORT jboolean JNICALL Java_com_zelto_morvel_MainActivity_nativeIsServiceVersion(JNIEnv* env,
                                                                                     jobject thiz) {
    // The answer is a constant: no setting or server reply changes it while the game runs.
    return JNI_FALSE;
}

// ---- Google Play games, logins

JNIEXPORT void JNICALL Java_com_zelto_morvel_MainActivity_nativeSetGooglePlayServiceLogin(JNIEnv* env,
                                                                                          jobject thiz) {
    StoreGooglePlayServiceLogin(true);
}

JNIEXPORT void JNICALL Java_com_zelto_morvel_MainActivity_nativeSetGooglePlayServiceLogout(JNIEnv* env,
                                                                                           jobject thiz) {
    StoreGooglePlayServiceLogin(false);
}

// Reports only that the login ended. No token or id comes with it; JavaCalls.h has getters such as
// CallJavaGetU8AccessToken that ask Java for those separately.
JNIEXPORT void JNICALL Java_com_zelto_morvel_MainActivity_nativeSetLoginProcessEnd(JNIEnv* env,
                                                                                   jobject thiz) {
    StoreLoginStatus(PlatformManager::kLoginDone);
}

JNIEXPORT void JNICALL Java_com_zelto_morvel_MainActivity_nativeSetLoginProcessFail(JNIEnv* env,
                                                                                    jobject thiz) {
    StoreLoginStatus(PlatformManager::kLoginFailed);
}

// Stores the same kLoginDone as the play services callback, so one poll of the login status covers
// U8 as well.
JNIEXPORT void JNICALL Java_com_zelto_morvel_MainActivity_nativeU8LoginProcessEnd(JNIEnv* env, jobject thiz) {
    StoreLoginStatus(PlatformManager::kLoginDone);
}

JNIEXPORT void JNICALL Java_com_zelto_morvel_MainActivity_nativeU8LoginProcessFail(JNIEnv* env,
                                                                                   jobject thiz) {
    StoreLoginStatus(PlatformManager::kLoginFailed);
}

// Facebook shares the method name with MainActivity; only the class part of the exported name
// keeps the two natives apart.
JNIEXPORT void JNICALL Java_com_zelto_Facebook_FacebookService_nativeSetLoginProcessEnd(JNIEnv* env,
                                                                                        jobject thiz) {
    StoreLoginStatus(PlatformManager::kLoginDone);
}

JNIEXPORT void JNICALL Java_com_zelto_Facebook_FacebookService_nativeSetLoginProcessFail(JNIEnv* env,
                                                                                         jobject thiz) {
    StoreLoginStatus(PlatformManager::kLoginFailed);
}

JNIEXPORT void JNICALL Java_com_zelto_Facebook_FacebookService_nativeSetFacebookInviteSuccess(JNIEnv* env,
                                                                                              jobject thiz) {
    StoreInviteStatus(PlatformManager::kInviteSent);
}

JNIEXPORT void JNICALL Java_com_zelto_Facebook_FacebookService_nativeSetFacebookInviteFailed(JNIEnv* env,
                                                                                             jobject thiz) {
    StoreInviteStatus(PlatformManager::kInviteFailed);
}

// ---- payments

JNIEXPORT void JNICALL Java_com_zelto_morvel_MainActivity_nativeU8PurchaseCallbackSuccess(JNIEnv* env,
                                                                                          jobject thiz) {
    // Goes to U8SDKManager and not to PurchaseManager, which takes the store purchase results
    // below. A poll for a U8 payment must therefore look at the U8 status.
    StoreU8PurchaseStatus(U8SDKManager::kPaid);
}

JNIEXPORT void JNICALL Java_com_zelto_morvel_MainActivity_nativeU8PurchaseCallbackFailure(JNIEnv* env,
                                                                                          jobject thiz) {
    StoreU8PurchaseStatus(U8SDKManager::kFailed);
}

// The parameter list has to match the Java declaration in number, order and type, even for values
// that are not passed on. JNI hands arguments over by position, and this short form of the
// exported name does not encode their types, so a mismatch would go unnoticed and orderId could
// receive another argument.
JNIEXPORT void JNICALL Java_com_zelto_morvel_MainActivity_nativePurchaseCallbackSuccess(
    JNIEnv* env, jobject thiz, jstring a, jstring b, jstring orderId, jint value, jstring c) {
    // The order id first: the finished flag announces it.
    Deliver<PurchaseManager>([order = Text(env, orderId)](PurchaseManager& m) {
        m.SetOrderId(order);
        // With these two calls swapped, a poll falling between them would see a finished purchase
        // and still read the previous order id.
        m.PurchaseSuccessed();
    });
}

JNIEXPORT void JNICALL Java_com_zelto_morvel_MainActivity_nativePurchaseCallbackFailure(JNIEnv* env,
                                                                                        jobject thiz) {
    // Java passes no reason, so each failure is stored with the same code 5, and a cancelled
    // purchase cannot be told from a failed one by this value.
    Deliver<PurchaseManager>([](PurchaseManager& m) { m.PurchaseFailed(5); });
}

// Underscores in the exported name stand for the dots of the Java package, here
// com.zelto.library.GoogleMarketInAppBilling.util. A real underscore in a Java name would have to
// be written as _1.
JNIEXPORT void JNICALL
Java_com_zelto_library_GoogleMarketInAppBilling_util_IabHelper_nativeProductInfoSuccess(
    JNIEnv* env, jobject thiz, jobjectArray products, jobjectArray prices, jstring symbol) {
    // Both captures are built here, on the Java thread, while env and the arrays are still valid;
    // the closure then holds only C++ values. The one symbol text goes with the whole list, not
    // with a single price.
    Deliver<PurchaseManager>([list = ProductList(env, products, prices), text = Text(env, symbol)](
                                 PurchaseManager& m) { m.SetProductInfo(list, text); });
}

// ---- HSP

JNIEXPORT void JNICALL Java_com_zelto_HSP_SupportHSPUi_nativeSetHSPProcessEnd(JNIEnv* env, jobject thiz) {
    StoreHSPProcessStatus(HSPManager::kDone);
}

JNIEXPORT void JNICALL Java_com_zelto_HSP_SupportHSPUi_nativeSetHSPProcessFail(JNIEnv* env, jobject thiz) {
    StoreHSPProcessStatus(HSPManager::kFailed);
}

// A failed logout is stored as the same kFailed as any other failed HSP step, so it needs no
// separate handling when polled.
JNIEXPORT void JNICALL Java_com_zelto_HSP_SupportHSPUi_nativeHSPLogoutFail(JNIEnv* env, jobject thiz) {
    StoreHSPProcessStatus(HSPManager::kFailed);
}

JNIEXPORT void JNICALL Java_com_zelto_HSP_SupportHSPAccount_nativeSetHSPProcessEnd(JNIEnv* env,
                                                                                   jobject thiz) {
    StoreHSPProcessStatus(HSPManager::kDone);
}

JNIEXPORT void JNICALL Java_com_zelto_HSP_SupportHSPAccount_nativeSetHSPProcessFail(JNIEnv* env,
                                                                                    jobject thiz) {
    StoreHSPProcessStatus(HSPManager::kFailed);
}

// A finished logout stores kDone, exactly as a finished login does. Code that waits for a logout
// must not take kDone to mean that a player is signed in.
JNIEXPORT void JNICALL Java_com_zelto_HSP_SupportHSPAccount_nativeHSPLogoutSuccess(JNIEnv* env,
                                                                                   jobject thiz) {
    StoreHSPProcessStatus(HSPManager::kDone);
}

JNIEXPORT void JNICALL Java_com_zelto_HSP_SupportHSPAccount_nativeHSPLogoutFail(JNIEnv* env, jobject thiz) {
    StoreHSPProcessStatus(HSPManager::kFailed);
}

// Withdrawal uses the process status too, so a result left over from an earlier operation has to
// be cleared before this one is started, or the poll would read the old one.
JNIEXPORT void JNICALL Java_com_zelto_HSP_SupportHSPAccount_nativeHSPWithDrawSuccess(JNIEnv* env,
                                                                                     jobject thiz) {
    StoreHSPProcessStatus(HSPManager::kDone);
}

JNIEXPORT void JNICALL Java_com_zelto_HSP_SupportHSPAccount_nativeHSPWithDrawFail(JNIEnv* env, jobject thiz) {
    StoreHSPProcessStatus(HSPManager::kFailed);
}

JNIEXPORT void JNICALL Java_com_zelto_HSP_SupportHSPAccount_nativeSetHSPRemappingFail(JNIEnv* env,
                                                                                      jobject thiz) {
    Deliver<HSPManager>([](HSPManager& m) {
        m.SetProcessStatus(HSPManager::kFailed);
        // Besides the failure, the remapping type goes back to None; the general failure callbacks
        // store the status alone.
        m.SetRemappingType(_HSP_TYPE::None);
    });
}

// The three login type callbacks record which kind of account is in use and store no status, so
// they do not tell a poll that the login has ended.
JNIEXPORT void JNICALL Java_com_zelto_HSP_SupportHSPAccount_nativeSetLoginTypeGuest(JNIEnv* env,
                                                                                    jobject thiz) {
    StoreHSPLoginType(_HSP_TYPE::Guest);
}

JNIEXPORT void JNICALL Java_com_zelto_HSP_SupportHSPAccount_nativeSetLoginTypeGoogle(JNIEnv* env,
                                                                                     jobject thiz) {
    StoreHSPLoginType(_HSP_TYPE::Google);
}

JNIEXPORT void JNICALL Java_com_zelto_HSP_SupportHSPAccount_nativeSetLoginTypeFacebook(JNIEnv* env,
                                                                                       jobject thiz) {
    StoreHSPLoginType(_HSP_TYPE::Facebook);
}

JNIEXPORT void JNICALL Java_com_zelto_HSP_SupportHSPAccount_nativeSetTerms(JNIEnv* env, jobject thiz,
                                                                           jboolean value) {
    // A stored setting: written on the GL thread.
    const bool on = value == JNI_TRUE;
    // Instance() is called inside the task and so on the GL thread, not on the Java thread that
    // reported the terms. Only the converted bool is carried over.
    GLThreadTasks::Post([on] { HSPManager::Instance()->SetTerms(on); });
}

JNIEXPORT void JNICALL Java_com_zelto_HSP_SupportHSPAccount_nativeSetPrevSNO(JNIEnv* env, jobject thiz,
                                                                             jlong number) {
    // A jlong is a signed 64-bit number, so the conversion keeps every value, and the closure does
    // not depend on a JNI type.
    const auto value = static_cast<std::int64_t>(number);
    Deliver<HSPManager>([value](HSPManager& m) { m.SetPrevMemberNumber(value); });
}

// Delivers the member number and the id together but stores no process status. A poll that reacts
// to kDone finds these values only if Java makes this call before it reports the end of the login.
// A null id arrives as the empty text.
JNIEXPORT void JNICALL Java_com_zelto_HSP_SupportHSPAccount_nativeHSPLoginCallback(JNIEnv* env, jobject thiz,
                                                                                   jlong memberNo,
                                                                                   jstring hspId) {
    const auto number = static_cast<std::int64_t>(memberNo);
    Deliver<HSPManager>([number, id = Text(env, hspId)](HSPManager& m) {
        m.SetMemberNumber(number);
        m.SetHSPID(id);
    });
}

// Purchases have a status apart from the process status, so a payment result does not overwrite a
// login or logout result.
JNIEXPORT void JNICALL Java_com_zelto_HSP_SupportHSPPurchase_nativePurchaseSuccess(JNIEnv* env,
                                                                                   jobject thiz) {
    StoreHSPPurchaseStatus(HSPManager::kPurchasePaid);
}

JNIEXPORT void JNICALL Java_com_zelto_HSP_SupportHSPPurchase_nativePurchaseFail(JNIEnv* env, jobject thiz) {
    StoreHSPPurchaseStatus(HSPManager::kPurchaseFailed);
}

// The third outcome, neither paid nor failed: it puts the purchase status to kPurchaseNone.
JNIEXPORT void JNICALL Java_com_zelto_HSP_SupportHSPPurchase_nativeSetPurchaseNone(JNIEnv* env,
                                                                                   jobject thiz) {
    StoreHSPPurchaseStatus(HSPManager::kPurchaseNone);
}

JNIEXPORT void JNICALL Java_com_zelto_HSP_SupportHSPPurchase_nativeProductInfoSuccess(
    JNIEnv* env, jobject thiz, jobjectArray products, jobjectArray prices, jstring symbol) {
    // Builds the list by the same rules as the store billing callback, but hands it to HSPManager,
    // so the two product lists are kept by different managers.
    Deliver<HSPManager>([list = ProductList(env, products, prices), text = Text(env, symbol)](HSPManager& m) {
        m.SetProductInfo(list, text);
    });
}

JNIEXPORT void JNICALL Java_com_zelto_HSP_SupportHSPRanking_testRanking(JNIEnv* env, jobject thiz,
                                                                        jlongArray longs, jintArray ints,
                                                                        jdoubleArray doubles,
                                                                        jobjectArray texts) {
    // Read and let go; nothing is kept.
    if (longs) {
        jlong* values = env->GetLongArrayElements(longs, nullptr);
        // JNI_ABORT frees the buffer without copying it back, which is enough because no element
        // was changed. The get call returns null when memory runs out, and then there is nothing
        // to release. The int and double arrays follow the same pattern.
        if (values) env->ReleaseLongArrayElements(longs, values, JNI_ABORT);
    }
    if (ints) {
        jint* values = env->GetIntArrayElements(ints, nullptr);
        if (values) env->ReleaseIntArrayElements(ints, values, JNI_ABORT);
    }
    if (doubles) {
        jdouble* values = env->GetDoubleArrayElements(doubles, nullptr);
        if (values) env->ReleaseDoubleArrayElements(doubles, values, JNI_ABORT);
    }
    std::vector<std::string> list;
    const jsize count = Length(env, texts);
    // A null text array has length 0 and skips the loop. Element frees each reference, so the
    // array's size does not matter to the reference table.
    for (jsize i = 0; i < count; ++i)
        list.push_back(Element(env, texts, i));
}

}  // extern "C"
