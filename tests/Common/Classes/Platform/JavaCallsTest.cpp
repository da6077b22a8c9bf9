// The calls into Java on the real VM: every wrapper reaches its method by the exact name and signature
// (any other is a NoSuchMethodError) with its arguments in order, inside the object's monitor; empty
// results for a null text, a throwing method, a family never registered or a method that is missing;
// any thread, attached when needed and detached when it ends; no local reference kept, whatever the
// number of calls; texts in full Unicode; a re-registration lets the earlier object go; and the web view.
#include <jni.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BridgeFixture.h"
#include "Common/Classes/Platform/InAppPurchaseController.h"
#include "Common/Classes/Platform/JavaCalls.h"
#include "Common/Classes/Platform/QXWebView.h"
#include "Engine/Base/Ref.h"

// Declared here so that a test can call the native function directly and register an object that
// is not a DeviceInfo, which Java code could not do through the stub.
extern "C" void Java_com_zelto_morvel_DeviceInfo_nativeDeviceInfoInit(JNIEnv* env, jobject thiz);

namespace bridge {
namespace {

// One row of the call table. RunCallTable scripts the answer under key, runs call, then compares
// its result with expected and the stubs' log with logged.
struct CallCase {
    // Not unique: the SendEventGA rows share a key and differ in the arguments logged.
    const char* key;     // Class.Method of the stub
    const char* answer;  // what the stub answers ("" for none)
    // Gives every wrapper the same shape: numbers and booleans are turned into text, and a wrapper
    // without a result returns an empty string.
    std::function<std::string()> call;
    // Shows the Java types too: strings are quoted, a long ends in L and a double in D, so 7 and
    // 7L are different results.
    const char* logged;    // what the stub received
    const char* expected;  // what the wrapper returned, as text
};

// Builds the table anew on each call. Arguments of the same type within a row have different
// values, so two swapped ones change the logged line.
std::vector<CallCase> CallCases() {
    return {
        {"AppInfo.GetVersionName", "GetVersionName-answer", [] { return CallJavaGetVersionName(); },
         "AppInfo.GetVersionName()", "GetVersionName-answer"},
        {"AppInfo.AppInstall", "",
         [] {
             CallJaveAppInstall("app1");
             return std::string();
         },
         "AppInfo.AppInstall(\"app1\")", ""},
        {"AppInfo.AppInstallForU8SDK", "",
         [] {
             // Shares its argument with the row above; only the method name in the log tells the
             // two wrappers apart.
             CallJaveAppInstallForU8SDK("app1");
             return std::string();
         },
         "AppInfo.AppInstallForU8SDK(\"app1\")", ""},
        {"DeviceInfo.GetUUID", "GetUUID-answer", [] { return CallJavaGetUUID(); }, "DeviceInfo.GetUUID()",
         "GetUUID-answer"},
        {"DeviceInfo.GetLanguage", "GetLanguage-answer", [] { return CallJavaGetLanguage(); },
         "DeviceInfo.GetLanguage()", "GetLanguage-answer"},
        {"DeviceInfo.GetCountry", "GetCountry-answer", [] { return CallJavaGetCountry(); },
         "DeviceInfo.GetCountry()", "GetCountry-answer"},
        {"DeviceInfo.GetDay", "42", [] { return std::to_string(CallJavaGetDay()); }, "DeviceInfo.GetDay()",
         "42"},
        {"MainActivity.U8Login", "",
         [] {
             CallJavaU8Login();
             return std::string();
         },
         "MainActivity.U8Login()", ""},
        {"MainActivity.U8Logout", "",
         [] {
             CallJavaU8Logout();
             return std::string();
         },
         "MainActivity.U8Logout()", ""},
        {"MainActivity.GetU8AccessToken", "GetU8AccessToken-answer",
         [] { return CallJavaGetU8AccessToken(); }, "MainActivity.GetU8AccessToken()",
         "GetU8AccessToken-answer"},
        {"MainActivity.GetU8UID", "GetU8UID-answer", [] { return CallJavaGetU8UID(); },
         "MainActivity.GetU8UID()", "GetU8UID-answer"},
        {"MainActivity.GetU8Channel", "GetU8Channel-answer", [] { return CallJavaGetU8Channel(); },
         "MainActivity.GetU8Channel()", "GetU8Channel-answer"},
        {"MainActivity.U8Purchase", "",
         [] {
             // Six strings in a row, which the compiler would accept in any order; the numbered
             // values pin each one to its place.
             CallJavaU8Purchase("u8p1", "u8p2", "u8p3", "u8p4", "u8p5", "u8p6");
             return std::string();
         },
         "MainActivity.U8Purchase(\"u8p1\",\"u8p2\",\"u8p3\",\"u8p4\",\"u8p5\",\"u8p6\")", ""},
        {"HSPController.TermInit", "",
         [] {
             CallJavaHSPTermInit();
             return std::string();
         },
         "HSPController.TermInit()", ""},
        {"HSPController.HSPLogin", "",
         [] {
             CallJavaHSPLogin();
             return std::string();
         },
         "HSPController.HSPLogin()", ""},
        {"HSPController.HSPLogout", "",
         [] {
             CallJavaHSPLogout();
             return std::string();
         },
         "HSPController.HSPLogout()", ""},
        {"HSPController.HSPWithDraw", "",
         [] {
             CallJavaHSPWithDraw();
             return std::string();
         },
         "HSPController.HSPWithDraw()", ""},
        {"HSPController.RemappingGoogle", "",
         [] {
             // A boolean has to arrive as true, so a dropped or zeroed argument would show as
             // false in the log.
             CallJavaHSPRemappingGoogle(true);
             return std::string();
         },
         "HSPController.RemappingGoogle(true)", ""},
        {"HSPController.RemappingFacebook", "",
         [] {
             CallJavaHSPRemappingFacebook(true);
             return std::string();
         },
         "HSPController.RemappingFacebook(true)", ""},
        {"HSPController.GuestLogin", "",
         [] {
             CallJavaHSPGuestLogin();
             return std::string();
         },
         "HSPController.GuestLogin()", ""},
        {"HSPController.GoogleLogin", "",
         [] {
             // Goes to HSPController, while CallJavaGoogleLogin further down goes to
             // MainActivity.SetGoogleLogin. The class in the logged line keeps the two apart.
             CallJavaHSPGoogleLogin();
             return std::string();
         },
         "HSPController.GoogleLogin()", ""},
        {"HSPController.FacebookLogin", "",
         [] {
             CallJavaHSPFacebookLogin();
             return std::string();
         },
         "HSPController.FacebookLogin()", ""},
        {"HSPController.ReportNickname", "",
         [] {
             // The wrapper and the Java method have different names here: ChangeNickname calls
             // ReportNickname.
             CallJavaHSPChangeNickname("rep1");
             return std::string();
         },
         "HSPController.ReportNickname(\"rep1\")", ""},
        {"HSPController.HSPPurchase", "",
         [] {
             CallJavaHSPPurchase("hsp1");
             return std::string();
         },
         "HSPController.HSPPurchase(\"hsp1\")", ""},
        {"HSPController.RequestItemDelivery", "",
         [] {
             CallJavaHSPRequestItemDelivery();
             return std::string();
         },
         "HSPController.RequestItemDelivery()", ""},
        {"HSPController.RequestProductInfo", "",
         [] {
             CallJavaHSPRequestProductInfo();
             return std::string();
         },
         "HSPController.RequestProductInfo()", ""},
        {"HSPController.GetHSPPushStatus", "true",
         [] { return std::string(CallJavaHSPGetPushStatus() ? "true" : "false"); },
         "HSPController.GetHSPPushStatus()", "true"},
        {"HSPController.SetHSPPushStatus", "",
         [] {
             CallJavaHSPSetPushStatus(true);
             return std::string();
         },
         "HSPController.SetHSPPushStatus(true)", ""},
        {"HSPController.GetHSPNotice", "",
         [] {
             CallJavaHSPGetNotice();
             return std::string();
         },
         "HSPController.GetHSPNotice()", ""},
        {"HSPController.GetHSPCSCenter", "",
         [] {
             CallJavaHSPGetCSCenter("get1");
             return std::string();
         },
         "HSPController.GetHSPCSCenter(\"get1\")", ""},
        {"HSPController.GetHSPForum", "",
         [] {
             CallJavaHSPGetForum();
             return std::string();
         },
         "HSPController.GetHSPForum()", ""},
        {"HSPController.HSPFacebookInvite", "",
         [] {
             CallJavaHSPFacebookInvite();
             return std::string();
         },
         "HSPController.HSPFacebookInvite()", ""},
        {"HSPController.HSPCheckPromotion", "",
         [] {
             CallJavaHSPCheckPromotion();
             return std::string();
         },
         "HSPController.HSPCheckPromotion()", ""},
        {"DataEyeManager.LoginDataEye", "",
         [] {
             CallJavaLoginDataEye("log1");
             return std::string();
         },
         "DataEyeManager.LoginDataEye(\"log1\")", ""},
        {"DataEyeManager.LogoutDataEye", "",
         [] {
             CallJavaLogoutDataEye();
             return std::string();
         },
         "DataEyeManager.LogoutDataEye()", ""},
        {"DataEyeManager.SetUserLevel", "",
         [] {
             // Logged as 7 without an L: the Java parameter is an int, unlike the last one of the
             // four-argument SendEventGA.
             CallJavaSetUserLevel(7);
             return std::string();
         },
         "DataEyeManager.SetUserLevel(7)", ""},
        {"DataEyeManager.SetUserTag", "",
         [] {
             CallJavaSetUserTag("set1", "set2");
             return std::string();
         },
         "DataEyeManager.SetUserTag(\"set1\",\"set2\")", ""},
        {"DataEyeManager.BeginStageEvent", "",
         [] {
             CallJavaBeginStageEvent("beg1");
             return std::string();
         },
         "DataEyeManager.BeginStageEvent(\"beg1\")", ""},
        {"DataEyeManager.CompleteStageEvent", "",
         [] {
             CallJavaCompleteStageEvent("com1");
             return std::string();
         },
         "DataEyeManager.CompleteStageEvent(\"com1\")", ""},
        {"DataEyeManager.FailStageEvent", "",
         [] {
             CallJavaFailStageEvent("fai1");
             return std::string();
         },
         "DataEyeManager.FailStageEvent(\"fai1\")", ""},
        {"DataEyeManager.BuyItem", "",
         [] {
             // 3000000001 is above the largest 32-bit int, 2147483647. Cut to 32 bits it would be
             // logged as -1294967295, so this row also proves that the amount travels as a long
             // between its int and string neighbours.
             CallJavaBuyItem("buy1", "buy2", 7, std::int64_t{3000000001}, "buy3", "buy4");
             return std::string();
         },
         "DataEyeManager.BuyItem(\"buy1\",\"buy2\",7,3000000001L,\"buy3\",\"buy4\")", ""},
        {"DataEyeManager.GetItem", "",
         [] {
             CallJavaGetItem("get1", "get2", 7, "get3");
             return std::string();
         },
         "DataEyeManager.GetItem(\"get1\",\"get2\",7,\"get3\")", ""},
        {"DataEyeManager.ConsumeItem", "",
         [] {
             CallJavaConsumeItem("con1", "con2", 7, "con3");
             return std::string();
         },
         "DataEyeManager.ConsumeItem(\"con1\",\"con2\",7,\"con3\")", ""},
        {"DataEyeManager.SetCoinNum", "",
         [] {
             CallJavaSetCoinNum(std::int64_t{3000000001}, "set1");
             return std::string();
         },
         "DataEyeManager.SetCoinNum(3000000001L,\"set1\")", ""},
        {"DataEyeManager.LostCoin", "",
         [] {
             // The two amounts differ by one, so that swapping them shows, and both are too large
             // for 32 bits.
             CallJavaLostCoin("los1", "los2", std::int64_t{3000000001}, std::int64_t{3000000002});
             return std::string();
         },
         "DataEyeManager.LostCoin(\"los1\",\"los2\",3000000001L,3000000002L)", ""},
        {"DataEyeManager.GainCoin", "",
         [] {
             CallJavaGainCoin("gai1", "gai2", std::int64_t{3000000001}, std::int64_t{3000000002});
             return std::string();
         },
         "DataEyeManager.GainCoin(\"gai1\",\"gai2\",3000000001L,3000000002L)", ""},
        {"DataEyeManager.PaymentSuccessInLevel", "",
         [] {
             // The price must stay a double all the way: passed through a float, 6.99 would arrive
             // as about 6.98999977 and the logged text would differ.
             CallJavaPaymentSuccessInLevel("pay1", "pay2", 6.99, "pay3", "pay4", "pay5");
             return std::string();
         },
         "DataEyeManager.PaymentSuccessInLevel(\"pay1\",\"pay2\",6.99D,\"pay3\",\"pay4\",\"pay5\")", ""},
        {"MainActivity.SetGoogleLogin", "",
         [] {
             CallJavaGoogleLogin();
             return std::string();
         },
         "MainActivity.SetGoogleLogin()", ""},
        {"MainActivity.GetGoogleAccessToken", "GetGoogleAccessToken-answer",
         [] { return CallJavaGetGoogleAccessToken(); }, "MainActivity.GetGoogleAccessToken()",
         "GetGoogleAccessToken-answer"},
        {"MainActivity.SetGooglePlayServiceLogin", "",
         [] {
             CallJavaSetGooglePlayServiceLogin();
             return std::string();
         },
         "MainActivity.SetGooglePlayServiceLogin()", ""},
        {"MainActivity.isGoogleSignedIn", "true",
         [] { return std::string(CallJavaIsGoogleSignedIn() ? "true" : "false"); },
         "MainActivity.isGoogleSignedIn()", "true"},
        {"MainActivity.ShowGoogleAchievement", "",
         [] {
             CallJavaShowGoogleAchievement();
             return std::string();
         },
         "MainActivity.ShowGoogleAchievement()", ""},
        {"MainActivity.UnLockGoogleAchievement", "",
         [] {
             CallJavaUnLockGoogleAchievement("unl1");
             return std::string();
         },
         "MainActivity.UnLockGoogleAchievement(\"unl1\")", ""},
        {"FacebookService.SetLogin", "",
         [] {
             // Reaches FacebookService.SetLogin, not the FacebookLogin of HSPController that the
             // HSP wrapper calls.
             CallJavaFacebookLogin();
             return std::string();
         },
         "FacebookService.SetLogin()", ""},
        {"FacebookService.GetFacebookAccessToken", "GetFacebookAccessToken-answer",
         [] { return CallJavaGetFacebookAccessToken(); }, "FacebookService.GetFacebookAccessToken()",
         "GetFacebookAccessToken-answer"},
        {"FacebookService.InviteFriend", "",
         [] {
             CallJavaInviteFriend();
             return std::string();
         },
         "FacebookService.InviteFriend()", ""},
        {"GAManager.SendEventGA", "",
         [] {
             // This row and the next two reach three Java overloads of one name. Each needs its
             // own signature, and the log tells them apart by the number of arguments. The 7 given
             // here arrives as a Java long.
             CallJavaSendEventGA("sen1", "sen2", "sen3", 7);
             return std::string();
         },
         "GAManager.SendEventGA(\"sen1\",\"sen2\",\"sen3\",7L)", ""},
        {"GAManager.SendEventGA", "",
         [] {
             CallJavaSendEventGA("sen1", "sen2", "sen3");
             return std::string();
         },
         "GAManager.SendEventGA(\"sen1\",\"sen2\",\"sen3\")", ""},
        {"GAManager.SendEventGA", "",
         [] {
             CallJavaSendEventGA("sen1", "sen2");
             return std::string();
         },
         "GAManager.SendEventGA(\"sen1\",\"sen2\")", ""},
        {"ADXManager.SendEvent", "",
         [] {
             CallJavaSendEvent("sen1", "sen2", "sen3");
             return std::string();
         },
         "ADXManager.SendEvent(\"sen1\",\"sen2\",\"sen3\")", ""},
        {"NEAFlatManager.SetLoggingUserID", "",
         [] {
             CallJavaSetLoggingUserID("set1");
             return std::string();
         },
         "NEAFlatManager.SetLoggingUserID(\"set1\")", ""},
        {"NEAFlatManager.SendTracePurchase", "",
         [] {
             CallJavaSendTracePurchase("sen1", "sen2", "sen3", "sen4", "sen5");
             return std::string();
         },
         "NEAFlatManager.SendTracePurchase(\"sen1\",\"sen2\",\"sen3\",\"sen4\",\"sen5\")", ""},
        {"NEAFlatManager.SendTraceItemAcquisition", "",
         [] {
             CallJavaSendTraceItemAcquisition("sen1", "sen2", "sen3", "sen4");
             return std::string();
         },
         "NEAFlatManager.SendTraceItemAcquisition(\"sen1\",\"sen2\",\"sen3\",\"sen4\")", ""},
        {"NEAFlatManager.SendTraceItemConsumption", "",
         [] {
             CallJavaSendTraceItemConsumption("sen1", "sen2", "sen3", "sen4");
             return std::string();
         },
         "NEAFlatManager.SendTraceItemConsumption(\"sen1\",\"sen2\",\"sen3\",\"sen4\")", ""},
        {"NEAFlatManager.SendTraceLevelUp", "",
         [] {
             CallJavaSendTraceLevelUp("sen1");
             return std::string();
         },
         "NEAFlatManager.SendTraceLevelUp(\"sen1\")", ""},
        {"NEAFlatManager.SendTraceFriendCount", "",
         [] {
             CallJavaSendTraceFriendCount("sen1");
             return std::string();
         },
         "NEAFlatManager.SendTraceFriendCount(\"sen1\")", ""},
        {"NEAFlatManager.SendTraceEvent", "",
         [] {
             CallJavaSendTraceEvent("sen1", "sen2", "sen3", "sen4", "sen5", "sen6");
             return std::string();
         },
         "NEAFlatManager.SendTraceEvent(\"sen1\",\"sen2\",\"sen3\",\"sen4\",\"sen5\",\"sen6\")", ""},
        {"MainActivity.InitGooglePurchase", "",
         [] {
             // The purchase rows go through InAppPurchaseController instead of a free function. A
             // temporary object is enough for each call.
             InAppPurchaseController().InitMarketModule();
             return std::string();
         },
         "MainActivity.InitGooglePurchase()", ""},
        {"MainActivity.BuyProduct", "",
         [] {
             // MakePurchase reaches the Java method BuyProduct, with the product first and the
             // payload second.
             InAppPurchaseController().MakePurchase("prod1", "payload2");
             return std::string();
         },
         "MainActivity.BuyProduct(\"prod1\",\"payload2\")", ""},
        {"MainActivity.ConfirmPurchase", "",
         [] {
             // An int followed by a string; the row below has the same shape, so it uses other
             // values to keep the two calls distinct.
             InAppPurchaseController().ConfirmPurchase(9, "conf2");
             return std::string();
         },
         "MainActivity.ConfirmPurchase(9,\"conf2\")", ""},
        {"MainActivity.RequestPurchaseInfo", "",
         [] {
             InAppPurchaseController().CallJavaRequestPurchaseInfo(11, "req2");
             return std::string();
         },
         "MainActivity.RequestPurchaseInfo(11,\"req2\")", ""},
    };
}

// Runs every case; returns the log lines that differ (empty when all matched).
void RunCallTable() {
    // Works on whatever thread calls it, and the tests use it on the main thread and on a new one.
    // Mismatches are reported as test failures, with the key in the trace.
    for (const CallCase& c : CallCases()) {
        SCOPED_TRACE(c.key);
        // Starts every case with an empty log, so the comparison below also catches a wrapper that
        // makes a second, unexpected call.
        calls::Reset();
        // An empty answer means there is nothing to script, as in the rows whose method returns
        // nothing.
        if (*c.answer) calls::Answer(c.key, c.answer);
        // Runs the wrapper, so it must come before the two checks that read what the stub
        // recorded.
        EXPECT_EQ(c.call(), c.expected);
        EXPECT_EQ(calls::Log(), c.logged);
        EXPECT_EQ(calls::WithoutMonitor(), "") << "called outside the object's monitor";
    }
}

TEST_F(PlatformBridgeTest, EveryCallReachesItsMethodWithItsArgumentsInOrder) {
    RegisterAll();
    // A lower bound on the table's size: a table that lost many rows would otherwise still pass,
    // since the loop checks only the rows it finds.
    EXPECT_GE(CallCases().size(), 70u);
    RunCallTable();
}

TEST_F(PlatformBridgeTest, CallsFromANewThreadWorkAndItIsDetachedWhenItEnds) {
    RegisterAll();
    // Both start with a value opposite to the expected one, so a worker that never stored its
    // findings fails the checks.
    jint attachedBefore = JNI_OK;
    jint attachedAfter = JNI_ERR;
    jobject javaThread = nullptr;
    std::thread worker([&] {
        JNIEnv* env = nullptr;
        // Only asks and does not attach: a fresh std::thread is unknown to the VM, so this gives
        // JNI_EDETACHED.
        attachedBefore = Vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
        calls::Answer("DeviceInfo.GetUUID", "uuid-on-a-thread");  // attaches through the test's helper...
        Vm()->DetachCurrentThread();                              // ...which lets go again
        // The helper's attachment is gone, so this call has to attach the thread by itself.
        EXPECT_EQ(CallJavaGetUUID(), "uuid-on-a-thread");
        // Must come before any further helper from calls: those go through Env(), which would
        // attach the thread and hide a bridge that had not.
        attachedAfter = Vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
        // Everything that needs an env from here on uses the bridge's attachment.
        RunCallTable();
        // A local reference ends with the thread's attachment, so the main thread needs a global
        // one. The thread object is the one the stub saw in the table's last call.
        javaThread = env->NewGlobalRef(calls::LastThread());
    });
    worker.join();
    EXPECT_EQ(attachedBefore, JNI_EDETACHED);
    EXPECT_EQ(attachedAfter, JNI_OK) << "the bridge attached the thread";
    // Fatal, because the loop below would otherwise ask about a null thread.
    ASSERT_NE(javaThread, nullptr);
    // The thread ended: the bridge detached it, so its Java thread is no longer alive.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Looks every 10 ms for at most 5 seconds instead of expecting the Java thread to be gone the
    // moment join returns. The check after the loop decides, so a thread still alive at the
    // deadline fails the test.
    while (calls::IsAlive(javaThread) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(calls::IsAlive(javaThread));
    // Global references are not released with a local frame or a thread, so this one is deleted by
    // hand.
    env_->DeleteGlobalRef(javaThread);
}

TEST_F(PlatformBridgeTest, ANullTextFromJavaIsTheEmptyText) {
    RegisterAll();
    for (const char* key : {"DeviceInfo.GetUUID", "MainActivity.GetU8AccessToken", "AppInfo.GetVersionName"})
        calls::AnswerNull(key);
    EXPECT_EQ(CallJavaGetUUID(), "");
    EXPECT_EQ(CallJavaGetU8AccessToken(), "");
    EXPECT_EQ(CallJavaGetVersionName(), "");
    // Shows that all three calls reached Java: the empty texts come from the null answers, not
    // from calls that were skipped.
    EXPECT_EQ(calls::Count(), 3);
}

TEST_F(PlatformBridgeTest, AThrowingMethodLeavesNoExceptionAndAnEmptyResult) {
    RegisterAll();
    struct Case {
        const char* key;
        std::function<std::string()> call;
    };
    // One method for each kind of result: text, int, boolean and none.
    const std::vector<Case> cases = {
        {"DeviceInfo.GetUUID", [] { return CallJavaGetUUID(); }},
        {"DeviceInfo.GetDay", [] { return std::to_string(CallJavaGetDay()); }},
        {"HSPController.GetHSPPushStatus",
         [] { return std::string(CallJavaHSPGetPushStatus() ? "true" : "false"); }},
        {"MainActivity.U8Purchase",
         [] {
             CallJavaU8Purchase("a", "b", "c", "d", "e", "f");
             return std::string();
         }},
    };
    // Matches cases by index, so a new case needs its entry here at the same position.
    const std::vector<std::string> empty = {"", "0", "false", ""};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].key);
        calls::Reset();
        // Scripts a result that is not the empty one, to show that the failure wins: the push
        // status would be true, yet false is expected. Index 1 is GetDay, whose answer has to be a
        // number.
        calls::Answer(cases[i].key, i == 1 ? "42" : "true");
        calls::Fail(cases[i].key);
        LogCapture warnings(true);
        EXPECT_EQ(cases[i].call(), empty[i]);
        EXPECT_FALSE(env_->ExceptionCheck());
        EXPECT_TRUE(warnings.Has("scripted failure")) << "the exception is described in the log";
        // The stub was entered exactly once, so the failure is neither a call that never happened
        // nor one that was tried again.
        EXPECT_EQ(calls::Count(), 1);
    }
    // The next call goes through.
    calls::Reset();
    // Uses the method that failed in the first case, so a failure that left the bridge unable to
    // call it would show here.
    calls::Answer("DeviceInfo.GetUUID", "after");
    EXPECT_EQ(CallJavaGetUUID(), "after");
}

// A family that never registered: no JNI call at all, not even the thread's attachment.
TEST_F(PlatformBridgeTest, AFamilyNeverRegisteredMakesNoCall) {
    // These start as the opposite of what is expected, so the checks cannot pass on values the
    // worker never wrote.
    jint attached = JNI_OK;
    std::string uuid = "x";
    // A new thread is needed because the main thread is attached from the VM's creation, where an
    // unwanted attachment could not be seen.
    std::thread worker([&] {
        uuid = CallJavaGetUUID();
        CallJavaU8Login();
        CallJavaHSPSetPushStatus(true);
        JNIEnv* env = nullptr;
        // GetEnv does not attach, so it reports the state the three calls left behind.
        attached = Vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    });
    worker.join();
    EXPECT_EQ(uuid, "");
    EXPECT_EQ(attached, JNI_EDETACHED);
    // The same on the attached main thread, for the results that are not text: 0 and false.
    EXPECT_EQ(CallJavaGetDay(), 0);
    EXPECT_FALSE(CallJavaHSPGetPushStatus());
    EXPECT_EQ(calls::Count(), 0);
}

// An object without the method (here a plain Object registered as the device bridge): the missing method
// is logged and its error cleared; the result is empty.
TEST_F(PlatformBridgeTest, AMissingMethodIsLoggedAndGivesAnEmptyResult) {
    jclass objectClass = env_->FindClass("java/lang/Object");
    // Makes the object without running a constructor; all that matters is that its class has
    // neither GetUUID nor GetDay.
    jobject plain = env_->AllocObject(objectClass);
    Java_com_zelto_morvel_DeviceInfo_nativeDeviceInfoInit(env_, plain);
    // Makes sure the object was accepted. Without this the empty results below could come from an
    // unregistered family, which makes no call at all.
    ASSERT_TRUE(JavaBridge::IsRegistered(JavaBridge::Family::DeviceInfo));
    LogCapture errors;
    EXPECT_EQ(CallJavaGetUUID(), "");
    EXPECT_EQ(CallJavaGetDay(), 0);
    EXPECT_FALSE(env_->ExceptionCheck());
    // The message holds the name and the full signature, so the log shows which overload was
    // looked for. Both lookups must be reported, not just the first.
    EXPECT_TRUE(errors.Has("no method GetUUID()Ljava/lang/String;"));
    EXPECT_TRUE(errors.Has("no method GetDay()I"));
}

// Every call releases its local references: a thread that stays attached (the GL thread) makes any
// number of calls. -Xcheck:jni reports a frame that outgrows its capacity, which the fixture fails on.
TEST_F(PlatformBridgeTest, AHundredThousandCallsKeepNoLocalReference) {
    RegisterAll();
    calls::Answer("DeviceInfo.GetUUID", "u");
    // A frame of the VM's default size: a call that kept one reference would outgrow it at once.
    ASSERT_EQ(env_->PushLocalFrame(16), JNI_OK);
    // Wrong results are counted and checked once at the end, which keeps a broken call from
    // printing tens of thousands of failures.
    int wrong = 0;
    for (int i = 0; i < 100000; ++i) {
        // Odd rounds pass six strings and even rounds get one back, so references for arguments
        // and for results are both covered, 50000 times each.
        if (i % 2 == 1) {
            CallJavaU8Purchase("a", "b", "c", "d", "e", "f");
        } else if (CallJavaGetUUID() != "u") {
            ++wrong;
        }
        if (i % 1000 == 999) {  // keeps the stubs' log small
            calls::Reset();
            // The answer is set again with every reset: after i = 999 comes the even round 1000,
            // which expects "u".
            calls::Answer("DeviceInfo.GetUUID", "u");
            // Leaving early does not hide the problem, as the same output fails the test in
            // TearDown.
            if (!VmOutput().empty()) break;  // the VM complained: no need to go on
        }
    }
    env_->PopLocalFrame(nullptr);
    EXPECT_EQ(wrong, 0);
}

TEST_F(PlatformBridgeTest, TextsOutsideTheBasicPlaneCrossIntact) {
    RegisterAll();
    // The die takes four bytes in UTF-8. JNI's own modified UTF-8 writes such a character as two
    // surrogates of three bytes each, so handing these bytes to NewStringUTF would not give the
    // same text.
    const std::string nickname = "\xF0\x9F\x8E\xB2 Dice \xE4\xB8\xBB";  // a die (U+1F3B2), a space, CJK
    CallJavaHSPChangeNickname(nickname);
    EXPECT_EQ(calls::LastText(), nickname);
    // Counted out: 2 for the die, 1 for the space, 4 for "Dice", 1 for the space and 1 for the CJK
    // character make 9.
    EXPECT_EQ(calls::LastTextUnits(), 9) << "two units for the die, one for each other character";
    // The way back, from Java to C++, with characters of one, four and two bytes in a single text.
    const std::string id = "id-\xF0\x9F\x8F\x86-\xC3\xA9";
    calls::Answer("MainActivity.GetU8UID", id);
    EXPECT_EQ(CallJavaGetU8UID(), id);
}

TEST_F(PlatformBridgeTest, ATokenOfNineThousandCharactersCrossesWhole) {
    RegisterAll();
    // Different first and last characters make a text that was shifted or cut at either end stand
    // out from a plain run of t.
    std::string token(9000, 't');
    token[0] = 'A';
    token[8999] = 'Z';
    calls::Answer("MainActivity.GetU8AccessToken", token);
    // With this value GetAccessToken hands back the token scripted for
    // MainActivity.GetU8AccessToken, which takes the long text through the manager as well as the
    // wrapper.
    PlatformManager::Instance()->m_platformType = 5;
    EXPECT_EQ(PlatformManager::Instance()->GetAccessToken(false), token);
    // Sends the same text in the other direction, as an argument.
    CallJavaHSPGetCSCenter(token);
    EXPECT_EQ(calls::LastText(), token);
}

// A second registration of a family releases the first object: nothing keeps it alive any more.
TEST_F(PlatformBridgeTest, ARegistrationReleasesTheEarlierObject) {
    jobject first = New("com/zelto/morvel/DeviceInfo");
    // Registers through the stub's native method, so the object reaches the bridge the way Java
    // code would pass it.
    CallVoid(first, "nativeDeviceInfoInit", "()V");
    // A weak reference lets the test watch the first object without keeping it alive.
    jobject weak = CallStaticObject("morvel/test/Loader", "weakly",
                                    "(Ljava/lang/Object;)Ljava/lang/ref/WeakReference;", first);
    // The test's own reference has to go too, or the object could not be collected whatever the
    // bridge does.
    env_->DeleteLocalRef(first);
    jobject second = New("com/zelto/morvel/DeviceInfo");
    CallVoid(second, "nativeDeviceInfoInit", "()V");
    // Asked only after the second registration, since until then the bridge may still hold the
    // first object.
    EXPECT_EQ(CallStaticBoolean("morvel/test/Loader", "collected", "(Ljava/lang/ref/WeakReference;)Z", weak),
              JNI_TRUE);
    CallJavaGetUUID();
    jobject self = calls::LastSelf();
    // Two references to one object may have different values, so they are compared through the VM
    // and not with ==. This shows that calls now go to the second object.
    EXPECT_TRUE(env_->IsSameObject(self, second));
}

// Calls from several threads into one object run one at a time, each inside the object's monitor.
TEST_F(PlatformBridgeTest, CallsFromSeveralThreadsRunOneAtATime) {
    RegisterAll();
    calls::Answer("DeviceInfo.GetUUID", "shared");
    constexpr int kThreads = 4;
    constexpr int kCalls = 500;
    // Atomic because all the workers add to it.
    std::atomic<int> wrong{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&wrong] {
            for (int i = 0; i < kCalls; ++i) {
                if (CallJavaGetUUID() != "shared") ++wrong;
                // Calls a second class, so the threads mix calls to two objects while each
                // object's monitor is still required.
                CallJavaSetUserLevel(i);
            }
        });
    }
    for (std::thread& w : workers)
        w.join();
    EXPECT_EQ(wrong.load(), 0);
    // Two calls per round, 4 threads and 500 rounds make 4000. A call lost on the way to the stub
    // would lower the count.
    EXPECT_EQ(calls::Count(), 2 * kThreads * kCalls);
    EXPECT_EQ(calls::WithoutMonitor(), "");
}

// ---- the web view

TEST_F(WebViewTest, BothDisplayFormsPassTruncatedPixelsThenTheAddress) {
    QXWebView* view = QXWebView::create();
    ASSERT_NE(view, nullptr);
    // The fractions are cut towards zero, not rounded: 10.9 gives 10, and -4.7 gives -4 where
    // rounding down would give -5.
    view->showWebView("https://example.test/a", 10.9f, 20.5f, 300.99f, -4.7f);
    EXPECT_EQ(calls::Log(),
              "MainActivity.displayWebView(10,20,300,-4)\n"
              "MainActivity.updateURL(\"https://example.test/a\")");
    calls::Reset();
    // The longer form passes two more sizes and a flag to another overload of displayWebView, and
    // the address still follows in a call of its own.
    view->showWebView("https://example.test/b", 1.5f, 2.5f, 640.2f, 360.8f, 1280.0f, 720.0f, true);
    EXPECT_EQ(calls::Log(),
              "MainActivity.displayWebView(1,2,640,360,1280,720,true)\n"
              "MainActivity.updateURL(\"https://example.test/b\")");
    calls::Reset();
    // 1e12 does not fit an int, and a plain C++ cast of it would be undefined. The expected values
    // are the int limits, so the conversion has to clamp at both ends.
    view->showWebView("u", 0, 0, 1e12f, -1e12f, 0, 0, false);
    EXPECT_EQ(calls::Log(),
              "MainActivity.displayWebView(0,0,2147483647,-2147483648,0,0,false)\n"
              "MainActivity.updateURL(\"u\")");
    calls::Reset();
    // A new address alone must not display the view again: the log holds just the update and the
    // removal.
    view->updateURL("https://example.test/c");
    view->removeWebView();
    EXPECT_EQ(calls::Log(),
              "MainActivity.updateURL(\"https://example.test/c\")\nMainActivity.removeWebView()");
}

TEST_F(WebViewTest, WithoutAnActivityNothingIsCalled) {
    // Takes away the object that the web view's calls go to; the view itself can still be created
    // and used.
    SetActivity(nullptr);
    LogCapture warnings(true);
    QXWebView* view = QXWebView::create();
    view->showWebView("https://example.test/a", 1, 2, 3, 4);
    view->updateURL("https://example.test/b");
    view->removeWebView();
    // All three methods have to return without reaching Java, and the missing activity must appear
    // in the log instead of as a pending exception.
    EXPECT_EQ(calls::Count(), 0);
    EXPECT_TRUE(warnings.Has("no activity"));
    EXPECT_FALSE(env_->ExceptionCheck());
}

}  // namespace
}  // namespace bridge
