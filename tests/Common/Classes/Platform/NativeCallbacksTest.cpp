// The natives of the game's Java classes on the real VM: every one binds by its name (a wrong name is an
// UnsatisfiedLinkError) and stores its value; the load hook and the renderer's start; and the Java
// threads' callbacks, which never make a manager and leave the GL thread's work to the GL thread.
#include <jni.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BridgeFixture.h"
#include "Common/Classes/App/AppDelegate.h"
#include "Common/Classes/Manager/MessageManager.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Host/Application.h"
#include "Engine/Jni/JniHelper.h"
#include "Engine/Scene/Director.h"

namespace bridge {
namespace {

// The count covers what was recorded since the last clearRecordedPosts, so a test that expects
// exactly one post has to turn recording on and clear the record before it acts.
int Posts(const char* name) {
    int n = 0;
    for (const auto& post : engine::NotificationCenter::getInstance().recordedPosts()) {
        if (post.name == name) ++n;
    }
    return n;
}

TEST_F(PlatformBridgeTest, TheLoadHookRanInTheLibraryThisProgramLinks) {
    // JNI_OnLoad handed the VM to the helper this program calls: the VM loaded this very library.
    EXPECT_EQ(engine::JniHelper::getJavaVM(), Vm());
}

TEST_F(PlatformBridgeTest, TheGameIdAndNumberNeedNothingElse) {
    jobject activity = New("com/zelto/morvel/MainActivity");
    EXPECT_EQ(Text(CallObject(activity, "nativeGetGameID", "()Ljava/lang/String;")), "SKMORVEL");
    EXPECT_EQ(CallInt(activity, "nativeGetGameNO", "()I"), 10339);
    EXPECT_EQ(CallBoolean(activity, "nativeIsServiceVersion", "()Z"), JNI_FALSE);
    // Checked after the three calls and without MakeManagers, so it shows that the answers come
    // back without making the manager, and the next line that nothing was queued for the GL thread
    // either.
    EXPECT_FALSE(PlatformManager::HasInstance());
    EXPECT_EQ(GLThreadTasks::Pending(), 0u);
}

// One row of the table that EveryNativeBindsByItsNameAndStoresItsValue walks. For each row the
// loop runs before, makes the Java object, runs call, runs the GL thread's pending work and then
// check. The strings are plain pointers, so they must outlive the table; the rows written out here
// use literals.
struct NativeCase {
    const char* className;
    const char* native;
    const char* signature;
    // Calls the native on the object; null: a call without arguments.
    std::function<void(jobject)> call;
    // Sets the fields the native writes to something else first; may be null.
    std::function<void()> before;
    // Checks what the native stored (after the GL thread ran what it was handed).
    std::function<void()> check;
};

// This and the three shorthands below are for tests that ran MakeManagers first. Tests about
// whether a manager exists ask HasInstance on the class instead.
PlatformManager* Platform() {
    return PlatformManager::Instance();
}
U8SDKManager* U8() {
    return U8SDKManager::Instance();
}
PurchaseManager* Purchase() {
    return PurchaseManager::Instance();
}
HSPManager* HSP() {
    return HSPManager::Instance();
}

// Builds the table from two sources: one row for each entry of Registrations(), then rows written
// out by hand. Nothing is called on the VM while it is built; the lambdas run later, one row at a
// time, so they must not hold references to locals of this function.
std::vector<NativeCase> NativeCases() {
    using F = JavaBridge::Family;
    // The inner lambda copies family, because check runs long after the call to registered has
    // returned.
    auto registered = [](F family) { return [family] { EXPECT_TRUE(JavaBridge::IsRegistered(family)); }; };
    // Makes a row whose names are still null, to be filled in by named. The status is set to 4
    // first, which is neither of the expected values 1 and 2, so the check can only pass if the
    // native wrote the status itself.
    auto login = [](int status) {
        return NativeCase{nullptr,
                          nullptr,
                          "()V",
                          nullptr,
                          [] { Platform()->SetLoginStatus(4); },
                          [status] { EXPECT_EQ(Platform()->GetLoginStatus(), status); }};
    };
    // Same scheme as login: the start value 3 differs from the expected 1 and 2.
    auto invite = [](int status) {
        return NativeCase{nullptr,
                          nullptr,
                          "()V",
                          nullptr,
                          [] { Platform()->SetInviteStatus(3); },
                          [status] { EXPECT_EQ(Platform()->GetInviteStatus(), status); }};
    };
    // The start value 1 differs from the results used below, 2 for the success natives and 3 for
    // the failures.
    auto hspProcess = [](int status) {
        return NativeCase{nullptr,
                          nullptr,
                          "()V",
                          nullptr,
                          [] { HSP()->SetProcessStatus(1); },
                          [status] { EXPECT_EQ(HSP()->GetProcessStatus(), status); }};
    };
    // The start value 1 differs from the expected 2, 5 and 0. Since 0 is one of the results, a
    // start from 0 would let the nativeSetPurchaseNone row pass without a write.
    auto hspPurchase = [](int status) {
        return NativeCase{nullptr,
                          nullptr,
                          "()V",
                          nullptr,
                          [] { HSP()->SetPurchaseStatus(1); },
                          [status] { EXPECT_EQ(HSP()->GetPurchaseStatus(), status); }};
    };
    // Starts from 0 because the kinds expected below are 1, 3 and 4.
    auto hspLoginType = [](int kind) {
        return NativeCase{nullptr,
                          nullptr,
                          "()V",
                          nullptr,
                          [] { HSP()->SetHSPLoginType(0); },
                          [kind] { EXPECT_EQ(HSP()->GetHSPLoginType(), kind); }};
    };
    // Takes the row by value and returns it with its names set. A row from the helpers above must
    // pass through here, because the loop builds a std::string from className and native, and
    // neither may be null there.
    auto named = [](const char* cls, const char* native, NativeCase c) {
        c.className = cls;
        c.native = native;
        return c;
    };
    const char* activity = "com/zelto/morvel/MainActivity";
    const char* facebook = "com/zelto/Facebook/FacebookService";
    const char* hspUi = "com/zelto/HSP/SupportHSPUi";
    const char* account = "com/zelto/HSP/SupportHSPAccount";
    const char* hspPurchaseClass = "com/zelto/HSP/SupportHSPPurchase";
    // The lambdas that use this capture the pointer by value. It points to a literal, so it stays
    // valid after this function has returned.
    const char* products = "([Ljava/lang/String;[Ljava/lang/String;Ljava/lang/String;)V";

    std::vector<NativeCase> cases;
    // These natives take no arguments, so call stays null and the loop makes the plain ()V call.
    // The check then asks the bridge whether that row's family is registered.
    for (const Registration& r : Registrations())
        cases.push_back({r.className, r.native, "()V", nullptr, nullptr, registered(r.family)});
    cases.push_back(
        {"com/zelto/morvel/GCMMessenger", "nativeSetDeviceToken", "(Ljava/lang/String;)V",
         [](jobject o) { CallVoid(o, "nativeSetDeviceToken", "(Ljava/lang/String;)V", JavaText("push-1")); },
         [] { MessageManager::Instance()->SetPushToken(""); },
         [] { EXPECT_EQ(MessageManager::Instance()->GetPushToken(), "push-1"); }});
    // No before is needed: the loop clears the recorded posts ahead of every row, so a count of 1
    // means this native posted once.
    cases.push_back({activity, "nativeCloseWebView", "()V", nullptr, nullptr,
                     [] { EXPECT_EQ(Posts("close_webview"), 1); }});
    // A native that returns a value is checked inside call, where the result is at hand. The check
    // is an empty lambda and not null, because the loop calls check without testing it, and
    // calling an empty std::function throws.
    cases.push_back({activity, "nativeGetGameID", "()Ljava/lang/String;",
                     [](jobject o) {
                         jobject id = CallObject(o, "nativeGetGameID", "()Ljava/lang/String;");
                         EXPECT_EQ(Text(id), "SKMORVEL");
                     },
                     nullptr, [] {}});
    cases.push_back({activity, "nativeGetGameNO", "()I",
                     [](jobject o) { EXPECT_EQ(CallInt(o, "nativeGetGameNO", "()I"), 10339); }, nullptr,
                     [] {}});
    cases.push_back({activity, "nativeIsServiceVersion", "()Z",
                     [](jobject o) { EXPECT_EQ(CallBoolean(o, "nativeIsServiceVersion", "()Z"), JNI_FALSE); },
                     nullptr, [] {}});
    cases.push_back(
        {activity, "nativeSetGooglePlayServiceLogin", "()V", nullptr,
         [] { engine::UserDefault::getInstance().setBoolForKey("GooglePlayServiceLogin", false); },
         [] {
             // The default is the opposite of the expected value, so a missing key fails here just
             // as a wrong value does. The logout row below does the same with true as its default.
             EXPECT_TRUE(engine::UserDefault::getInstance().getBoolForKey("GooglePlayServiceLogin", false));
         }});
    cases.push_back(
        {activity, "nativeSetGooglePlayServiceLogout", "()V", nullptr,
         [] { engine::UserDefault::getInstance().setBoolForKey("GooglePlayServiceLogin", true); },
         [] {
             EXPECT_FALSE(engine::UserDefault::getInstance().getBoolForKey("GooglePlayServiceLogin", true));
         }});
    cases.push_back(named(activity, "nativeSetLoginProcessEnd", login(1)));
    cases.push_back(named(activity, "nativeSetLoginProcessFail", login(2)));
    cases.push_back(named(activity, "nativeU8LoginProcessEnd", login(1)));
    cases.push_back(named(activity, "nativeU8LoginProcessFail", login(2)));
    cases.push_back({activity, "nativeU8PurchaseCallbackSuccess", "()V", nullptr,
                     [] { U8()->SetPurchaseStatus(1); }, [] { EXPECT_EQ(U8()->GetPurchaseStatus(), 2); }});
    cases.push_back({activity, "nativeU8PurchaseCallbackFailure", "()V", nullptr,
                     [] { U8()->SetPurchaseStatus(1); }, [] { EXPECT_EQ(U8()->GetPurchaseStatus(), 3); }});
    // The order id is the third text. All four texts differ, so a native that picked the wrong
    // argument would store "first", "second" or "fifth" and fail the check. EndPurchase runs first
    // so that the finished flag of an earlier purchase cannot satisfy it.
    cases.push_back(
        {activity, "nativePurchaseCallbackSuccess",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;)V",
         [](jobject o) {
             CallVoid(o, "nativePurchaseCallbackSuccess",
                      "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;)V",
                      JavaText("first"), JavaText("second"), JavaText("GPA.1234-5678"), 7, JavaText("fifth"));
         },
         [] { Purchase()->EndPurchase(); },
         [] {
             EXPECT_EQ(Purchase()->GetOrderId(), "GPA.1234-5678");
             EXPECT_TRUE(Purchase()->IsFinished());
             EXPECT_EQ(Purchase()->GetResult(), PurchaseManager::kSuccess);
         }});
    cases.push_back({activity, "nativePurchaseCallbackFailure", "()V", nullptr,
                     [] { Purchase()->EndPurchase(); },
                     [] {
                         EXPECT_TRUE(Purchase()->IsFinished());
                         EXPECT_EQ(Purchase()->GetResult(), PurchaseManager::kFailed);
                     }});
    // Ids and prices arrive as two parallel arrays and are joined by index: "gold.1" gets "6.99"
    // and "gold.2" gets "30".
    cases.push_back(
        {"com/zelto/library/GoogleMarketInAppBilling/util/IabHelper", "nativeProductInfoSuccess", products,
         [products](jobject o) {
             CallVoid(o, "nativeProductInfoSuccess", products, JavaTexts({"gold.1", "gold.2"}),
                      JavaTexts({"6.99", "30"}), JavaText("$"));
         },
         nullptr,
         [] {
             EXPECT_EQ(Purchase()->GetProductInfo(), (ProductInfoList{{"gold.1", "6.99"}, {"gold.2", "30"}}));
             EXPECT_EQ(Purchase()->GetSymbol(), "$");
         }});
    // JNI looks a native up by class and method name together, so names that also occur in another
    // class, like these two in MainActivity, are separate bindings and each needs its own row. The
    // same goes for the names shared by the two HSP classes below.
    cases.push_back(named(facebook, "nativeSetLoginProcessEnd", login(1)));
    cases.push_back(named(facebook, "nativeSetLoginProcessFail", login(2)));
    cases.push_back(named(facebook, "nativeSetFacebookInviteSuccess", invite(1)));
    cases.push_back(named(facebook, "nativeSetFacebookInviteFailed", invite(2)));
    cases.push_back(named(hspUi, "nativeSetHSPProcessEnd", hspProcess(2)));
    cases.push_back(named(hspUi, "nativeSetHSPProcessFail", hspProcess(3)));
    cases.push_back(named(hspUi, "nativeHSPLogoutFail", hspProcess(3)));
    cases.push_back(named(account, "nativeSetHSPProcessEnd", hspProcess(2)));
    cases.push_back(named(account, "nativeSetHSPProcessFail", hspProcess(3)));
    cases.push_back(named(account, "nativeHSPLogoutSuccess", hspProcess(2)));
    cases.push_back(named(account, "nativeHSPLogoutFail", hspProcess(3)));
    cases.push_back(named(account, "nativeHSPWithDrawSuccess", hspProcess(2)));
    cases.push_back(named(account, "nativeHSPWithDrawFail", hspProcess(3)));
    // This native changes two fields, so it has its own row: the status goes from 1 to 3 and the
    // remapping type from 4 to 0. Starting the type at 4 makes the reset visible.
    cases.push_back({account, "nativeSetHSPRemappingFail", "()V", nullptr,
                     [] {
                         HSP()->SetProcessStatus(1);
                         HSP()->SetRemappingType(4);
                     },
                     [] {
                         EXPECT_EQ(HSP()->GetProcessStatus(), 3);
                         EXPECT_EQ(HSP()->GetRemappingType(), 0);
                     }});
    cases.push_back(named(account, "nativeSetLoginTypeGuest", hspLoginType(1)));
    cases.push_back(named(account, "nativeSetLoginTypeGoogle", hspLoginType(3)));
    cases.push_back(named(account, "nativeSetLoginTypeFacebook", hspLoginType(4)));
    cases.push_back(
        {account, "nativeSetTerms", "(Z)V",
         [](jobject o) { CallVoid(o, "nativeSetTerms", "(Z)V", JNI_TRUE); },
         [] { engine::UserDefault::getInstance().setBoolForKey("CheckTerms", false); },
         [] { EXPECT_TRUE(engine::UserDefault::getInstance().getBoolForKey("CheckTerms", false)); }});
    // The number does not fit in 32 bits, so a cut anywhere on the way would show: 5000000001
    // would become 705032705. The member number in the next row is too large for 32 bits for the
    // same reason.
    cases.push_back(
        {account, "nativeSetPrevSNO", "(J)V",
         [](jobject o) { CallVoid(o, "nativeSetPrevSNO", "(J)V", static_cast<jlong>(5000000001LL)); },
         nullptr, [] { EXPECT_EQ(HSP()->GetPrevMemberNumber(), 5000000001LL); }});
    cases.push_back({account, "nativeHSPLoginCallback", "(JLjava/lang/String;)V",
                     [](jobject o) {
                         CallVoid(o, "nativeHSPLoginCallback", "(JLjava/lang/String;)V",
                                  static_cast<jlong>(7000000123LL), JavaText("hsp-id-9"));
                     },
                     nullptr,
                     [] {
                         EXPECT_EQ(HSP()->GetMemberNumber(), 7000000123LL);
                         EXPECT_EQ(HSP()->GetHSPID(), "hsp-id-9");
                     }});
    cases.push_back(named(hspPurchaseClass, "nativePurchaseSuccess", hspPurchase(2)));
    cases.push_back(named(hspPurchaseClass, "nativePurchaseFail", hspPurchase(5)));
    cases.push_back(named(hspPurchaseClass, "nativeSetPurchaseNone", hspPurchase(0)));
    cases.push_back(
        {hspPurchaseClass, "nativeProductInfoSuccess", products,
         [products](jobject o) {
             CallVoid(o, "nativeProductInfoSuccess", products, JavaTexts({"hsp.a", "hsp.b", "hsp.c"}),
                      JavaTexts({"1.10", "2.20"}), JavaText("KRW"));
         },
         nullptr,
         [] {
             // Only the indexes both arrays have.
             EXPECT_EQ(HSP()->GetProductInfo(), (ProductInfoList{{"hsp.a", "1.10"}, {"hsp.b", "2.20"}}));
             EXPECT_EQ(HSP()->GetSymbol(), "KRW");
         }});
    // The four arrays have 2, 3, 1 and 3 elements and one text is null, so the native must take
    // each length from its own array and cope with a missing entry. The status is set to 1 only to
    // see that it is still 1 afterwards.
    cases.push_back(
        {"com/zelto/HSP/SupportHSPRanking", "testRanking", "([J[I[D[Ljava/lang/String;)V",
         [](jobject o) {
             JNIEnv* env = Env();
             jlongArray longs = env->NewLongArray(2);
             jintArray ints = env->NewIntArray(3);
             jdoubleArray doubles = env->NewDoubleArray(1);
             CallVoid(o, "testRanking", "([J[I[D[Ljava/lang/String;)V", longs, ints, doubles,
                      JavaTexts({"a", nullptr, "c"}));
         },
         [] { HSP()->SetProcessStatus(1); },
         [] { EXPECT_EQ(HSP()->GetProcessStatus(), 1) << "reads its arrays and stores nothing"; }});
    return cases;
}

TEST_F(PlatformBridgeTest, EveryNativeBindsByItsNameAndStoresItsValue) {
    MakeManagers();
    engine::NotificationCenter::getInstance().setRecording(true);
    const std::vector<NativeCase> cases = NativeCases();
    // Guards the loop below, which would pass without checking anything if the table came back
    // empty.
    EXPECT_GE(cases.size(), 45u);
    for (const NativeCase& c : cases) {
        // Adds class, native and signature to every failure message of this row, since all rows
        // share the same lines of code.
        SCOPED_TRACE(std::string(c.className) + "." + c.native + c.signature);
        // The frame frees the row's local references at PopLocalFrame. This thread does not return
        // to Java between rows, so without it they would pile up over the whole table.
        ASSERT_EQ(env_->PushLocalFrame(64), JNI_OK);
        engine::NotificationCenter::getInstance().clearRecordedPosts();
        if (c.before) c.before();
        jobject object = New(c.className);
        if (c.call) {
            c.call(object);
        } else {
            CallVoid(object, c.native, c.signature);
        }
        // A native that does not bind leaves an UnsatisfiedLinkError pending. It has to be caught
        // here, because most JNI calls are not allowed while an exception is pending.
        ASSERT_FALSE(env_->ExceptionCheck());
        // Stands in for the GL thread's next frame. It must come before check, which also looks at
        // values that a native may have handed over instead of storing at once.
        GLThreadTasks::RunPending();
        c.check();
        env_->PopLocalFrame(nullptr);
    }
    // The notification center is shared by the whole process, so recording is switched off again
    // for the tests that follow.
    engine::NotificationCenter::getInstance().setRecording(false);
}

TEST_F(PlatformBridgeTest, AStatusArrivesBeforeTheScreenPollsAndStaysUntilItIsReset) {
    MakeManagers();
    jobject activity = New("com/zelto/morvel/MainActivity");
    CallVoid(activity, "nativeU8LoginProcessEnd", "()V");
    EXPECT_EQ(GLThreadTasks::Pending(), 0u) << "a status is stored at once while the manager exists";
    EXPECT_EQ(Platform()->GetLoginStatus(), 1);
    EXPECT_EQ(Platform()->GetLoginStatus(), 1) << "reading does not consume it";
    Platform()->SetLoginStatus(4);  // the login screen, once it acted
    EXPECT_EQ(Platform()->GetLoginStatus(), 4);
}

TEST_F(PlatformBridgeTest, AnEmptyProductListReplacesAnEarlierOneAndKeepsItsSymbol) {
    MakeManagers();
    const char* signature = "([Ljava/lang/String;[Ljava/lang/String;Ljava/lang/String;)V";
    jobject iab = New("com/zelto/library/GoogleMarketInAppBilling/util/IabHelper");
    CallVoid(iab, "nativeProductInfoSuccess", signature, JavaTexts({"a", "b"}), JavaTexts({"1", "2"}),
             JavaText("$"));
    ASSERT_EQ(Purchase()->GetProductInfo().size(), 2u);
    // Each call replaces both list and symbol instead of adding to them: the two entries are gone,
    // and the symbol is the one that came with the empty list.
    CallVoid(iab, "nativeProductInfoSuccess", signature, JavaTexts({}), JavaTexts({}), JavaText("EUR"));
    EXPECT_TRUE(Purchase()->GetProductInfo().empty());
    EXPECT_EQ(Purchase()->GetSymbol(), "EUR");
    // Null arrays, a null entry and a null symbol are empty texts.
    CallVoid(iab, "nativeProductInfoSuccess", signature, JavaTexts({"x", nullptr}), JavaTexts({nullptr, "2"}),
             static_cast<jstring>(nullptr));
    // A null entry still counts as an index, unlike a missing one: "x" is paired with a null price
    // and gives {"x", ""}, and the null id is paired with "2" and gives {"", "2"}.
    EXPECT_EQ(Purchase()->GetProductInfo(), (ProductInfoList{{"x", ""}, {"", "2"}}));
    EXPECT_EQ(Purchase()->GetSymbol(), "");
    // A null array has no indexes, so nothing is paired and the list ends up empty although the
    // price array has one entry.
    CallVoid(iab, "nativeProductInfoSuccess", signature, static_cast<jobjectArray>(nullptr), JavaTexts({"1"}),
             JavaText("$"));
    EXPECT_TRUE(Purchase()->GetProductInfo().empty());
}

TEST_F(PlatformBridgeTest, ANullTextArgumentIsTheEmptyText) {
    MakeManagers();
    jobject account = New("com/zelto/HSP/SupportHSPAccount");
    // The J in the signature stands for a 64-bit value, so the plain int literal is widened before
    // it is passed.
    CallVoid(account, "nativeHSPLoginCallback", "(JLjava/lang/String;)V", static_cast<jlong>(5),
             static_cast<jstring>(nullptr));
    EXPECT_EQ(HSP()->GetHSPID(), "");
    jobject activity = New("com/zelto/morvel/MainActivity");
    // An earlier order id is put in place so that the empty result shows the null text replacing
    // it, not being skipped.
    Purchase()->SetOrderId("old");
    CallVoid(activity, "nativePurchaseCallbackSuccess",
             "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;)V",
             static_cast<jstring>(nullptr), static_cast<jstring>(nullptr), static_cast<jstring>(nullptr), 0,
             static_cast<jstring>(nullptr));
    EXPECT_EQ(Purchase()->GetOrderId(), "");
    EXPECT_TRUE(Purchase()->IsFinished());
}

// The renderer's start, twice: the second start (a new GL context) makes nothing again.
TEST_F(PlatformBridgeTest, TwoRendererStartsGiveOneDelegateAndOneForegroundNotice) {
    const char* build = std::getenv("MORVEL_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    engine::FileUtils::getInstance().setResourceRoot(std::string(build) + "/assets");
    engine::NotificationCenter::getInstance().setRecording(true);
    engine::NotificationCenter::getInstance().clearRecordedPosts();
    // Has to exist before the first nativeInit, so that the check at the end of the test covers
    // both starts.
    LogCapture errors;
    jobject renderer = New("org/morvel/engine/EngineRenderer");
    ASSERT_EQ(engine::Application::getInstance(), nullptr);
    CallVoid(renderer, "nativeInit", "(II)V", 1280, 720);
    engine::Application* application = engine::Application::getInstance();
    ASSERT_NE(application, nullptr);
    EXPECT_TRUE(application->isLaunched());
    EXPECT_NE(dynamic_cast<AppDelegate*>(application), nullptr);
    EXPECT_EQ(engine::Director::getInstance().getFrameSize(), engine::Size(1280, 720));
    // The launch made every platform manager: a Java callback never has to.
    EXPECT_TRUE(PlatformManager::HasInstance());
    EXPECT_TRUE(U8SDKManager::HasInstance());
    EXPECT_TRUE(PurchaseManager::HasInstance());
    EXPECT_TRUE(HSPManager::HasInstance());
    // The first start launches and posts no foreground notice; only the second start below does.
    EXPECT_EQ(Posts("event_come_to_foreground"), 0);

    // The size differs on purpose. The frame size staying at 1280 by 720 and the unchanged pointer
    // show that the second start kept the existing application and view size.
    CallVoid(renderer, "nativeInit", "(II)V", 640, 360);
    EXPECT_EQ(engine::Application::getInstance(), application);
    EXPECT_EQ(engine::Director::getInstance().getFrameSize(), engine::Size(1280, 720));
    EXPECT_EQ(Posts("event_come_to_foreground"), 1);

    // A callback from a Java thread stores at once; what it hands to the GL thread runs at the next frame.
    jobject activity = New("com/zelto/morvel/MainActivity");
    // The two natives take different paths. The login status is stored at once, since its manager
    // exists by now, while the web view post is queued; that is why one task is pending and not
    // two.
    CallOnJavaThread(activity, "nativeU8LoginProcessFail");
    CallOnJavaThread(activity, "nativeCloseWebView");
    EXPECT_EQ(PlatformManager::Instance()->GetLoginStatus(), 2);
    EXPECT_EQ(GLThreadTasks::Pending(), 1u);
    EXPECT_EQ(Posts("close_webview"), 0);
    // The frame itself runs the queue here, with no call to RunPending, which shows that the main
    // loop drains it.
    engine::Director::getInstance().mainLoop(1.0f / 45.0f);
    EXPECT_EQ(GLThreadTasks::Pending(), 0u);
    EXPECT_EQ(Posts("close_webview"), 1);
    engine::NotificationCenter::getInstance().setRecording(false);
    EXPECT_FALSE(errors.Has("second application"));
}

// Before the launch made the managers, a callback on a Java thread makes none: the GL thread does when it
// runs what the callback handed over.
TEST_F(PlatformBridgeTest, ACallbackBeforeTheLaunchMakesNoManagerOnItsThread) {
    jobject activity = New("com/zelto/morvel/MainActivity");
    jobject hsp = New("com/zelto/HSP/SupportHSPPurchase");
    CallOnJavaThread(activity, "nativeSetLoginProcessEnd");
    CallOnJavaThread(activity, "nativeU8PurchaseCallbackSuccess");
    CallOnJavaThread(hsp, "nativePurchaseSuccess");
    CallOnJavaThread(activity, "nativePurchaseCallbackFailure");
    EXPECT_FALSE(PlatformManager::HasInstance());
    EXPECT_FALSE(U8SDKManager::HasInstance());
    EXPECT_FALSE(HSPManager::HasInstance());
    EXPECT_FALSE(PurchaseManager::HasInstance());
    // All four were queued because their managers did not exist. With managers in place a status
    // such as the login one is stored directly, as the tests above show.
    EXPECT_EQ(GLThreadTasks::Pending(), 4u);
    // RunPending returns how many tasks it ran. The managers are made during this call, on the
    // thread that stands for the GL thread.
    EXPECT_EQ(GLThreadTasks::RunPending(), 4u);
    ASSERT_TRUE(PlatformManager::HasInstance());
    EXPECT_EQ(PlatformManager::Instance()->GetLoginStatus(), 1);
    EXPECT_EQ(U8SDKManager::Instance()->GetPurchaseStatus(), 2);
    EXPECT_EQ(HSPManager::Instance()->GetPurchaseStatus(), 2);
    EXPECT_TRUE(PurchaseManager::Instance()->IsFinished());
    EXPECT_EQ(PurchaseManager::Instance()->GetResult(), PurchaseManager::kFailed);
}

// Stored settings and the push token written from Java threads reach their stores on the GL thread only.
TEST_F(PlatformBridgeTest, SettingsFromJavaThreadsReachTheStoreOnTheGLThread) {
    // Leaves MessageManager unmade, which the HasInstance check below depends on.
    MakeManagers();
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    jobject activity = New("com/zelto/morvel/MainActivity");
    jobject account = New("com/zelto/HSP/SupportHSPAccount");
    jobject gcm = New("com/zelto/morvel/GCMMessenger");
    // A local reference is valid only on the thread that received it, so the objects need global
    // references before another thread may use them.
    jobject activityGlobal = env_->NewGlobalRef(activity);
    jobject accountGlobal = env_->NewGlobalRef(account);
    jobject gcmGlobal = env_->NewGlobalRef(gcm);
    OnAttachedThread([&](JNIEnv* env) {
        CallVoid(activityGlobal, "nativeSetGooglePlayServiceLogin", "()V");
        CallVoid(accountGlobal, "nativeSetTerms", "(Z)V", JNI_TRUE);
        jstring token = engine::JniHelper::string2jstring(env, "token-from-java");
        CallVoid(gcmGlobal, "nativeSetDeviceToken", "(Ljava/lang/String;)V", token);
        env->DeleteLocalRef(token);
    });
    // Asks for the key and not its value: a read with a default could not tell "not written yet"
    // from "written as false".
    EXPECT_FALSE(settings.hasKey("GooglePlayServiceLogin"));
    EXPECT_FALSE(settings.hasKey("CheckTerms"));
    EXPECT_FALSE(MessageManager::HasInstance()) << "the push token's manager is the GL thread's to make";
    EXPECT_EQ(GLThreadTasks::RunPending(), 3u);
    EXPECT_TRUE(settings.getBoolForKey("GooglePlayServiceLogin", false));
    EXPECT_TRUE(settings.getBoolForKey("CheckTerms", false));
    ASSERT_TRUE(MessageManager::HasInstance());
    EXPECT_EQ(MessageManager::Instance()->GetPushToken(), "token-from-java");
    // This manager was made by the queued task and is a singleton, so it is removed here to keep
    // it out of later tests.
    MessageManager::DestroyInstance();
    for (jobject global : {activityGlobal, accountGlobal, gcmGlobal})
        env_->DeleteGlobalRef(global);
}

// A product list replaced by a Java thread while the GL thread reads it: every read is one whole list.
TEST_F(PlatformBridgeTest, TheProductListIsReadWholeWhileJavaReplacesIt) {
    MakeManagers();
    const char* signature = "([Ljava/lang/String;[Ljava/lang/String;Ljava/lang/String;)V";
    jobject iab = env_->NewGlobalRef(New("com/zelto/library/GoogleMarketInAppBilling/util/IabHelper"));
    const ProductInfoList one = {{"one", "1"}};
    const ProductInfoList three = {{"a", "1"}, {"b", "2"}, {"c", "3"}};
    std::atomic<bool> done{false};
    std::thread writer([&] {
        JNIEnv* env = nullptr;
        ASSERT_EQ(Vm()->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr), JNI_OK);
        // Even rounds send the one-entry list with "$", odd rounds the three-entry list with "#".
        // The lengths differ so that a half-replaced list, for example one with two entries, would
        // match neither.
        for (int i = 0; i < 2000; ++i) {
            // Frees the strings and arrays of each round. An attached thread otherwise keeps its
            // local references until it detaches, which here would be 2000 rounds' worth.
            env->PushLocalFrame(16);
            if (i % 2 == 0) {
                CallVoid(iab, "nativeProductInfoSuccess", signature, JavaTexts({"one"}), JavaTexts({"1"}),
                         JavaText("$"));
            } else {
                CallVoid(iab, "nativeProductInfoSuccess", signature, JavaTexts({"a", "b", "c"}),
                         JavaTexts({"1", "2", "3"}), JavaText("#"));
            }
            env->PopLocalFrame(nullptr);
        }
        done = true;
        Vm()->DetachCurrentThread();
    });
    int reads = 0;
    // Makes at least ten reads even if the writer finishes before this loop gets going.
    while (!done || reads < 10) {
        // List and symbol come from two separate calls, so a replacement may fall between them and
        // pair the long list with "$". Each is therefore checked on its own. Both may also be
        // empty, if the read comes before the first write.
        const ProductInfoList list = Purchase()->GetProductInfo();
        const std::string symbol = Purchase()->GetSymbol();
        EXPECT_TRUE(list.empty() || list == one || list == three);
        EXPECT_TRUE(symbol.empty() || symbol == "$" || symbol == "#");
        ++reads;
    }
    // The writer uses the global reference until its last round, so it must have ended before the
    // reference is deleted.
    writer.join();
    env_->DeleteGlobalRef(iab);
}

// The success native publishes the order id and the result before the finished flag: a reader that sees
// finished never sees the idle result or an older order.
TEST_F(PlatformBridgeTest, APurchaseResultIsPublishedBeforeItsFinishedFlag) {
    MakeManagers();
    jobject activity = env_->NewGlobalRef(New("com/zelto/morvel/MainActivity"));
    constexpr int kRounds = 3000;
    // Makes the two threads alternate: the store thread waits until turn equals its round, and the
    // reader raises turn to i + 1 once it has finished with round i. The reader can then expect
    // exactly "order-i" in round i.
    std::atomic<int> turn{0};
    std::thread store([&] {
        JNIEnv* env = nullptr;
        ASSERT_EQ(Vm()->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr), JNI_OK);
        for (int i = 0; i < kRounds; ++i) {
            while (turn.load() != i)
                std::this_thread::yield();
            env->PushLocalFrame(8);
            CallVoid(activity, "nativePurchaseCallbackSuccess",
                     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;)V",
                     JavaText("a"), JavaText("b"), JavaText("order-" + std::to_string(i)), i, JavaText("c"));
            env->PopLocalFrame(nullptr);
        }
        Vm()->DetachCurrentThread();
    });
    int wrong = 0;
    for (int i = 0; i < kRounds; ++i) {
        // Nothing runs the pending queue in this loop, so the flag has to be set by the native
        // directly on the store thread.
        while (!Purchase()->IsFinished())
            std::this_thread::yield();
        // Read straight after the flag is seen, with no other wait. If the flag were set first,
        // this is where the old result or the id of round i - 1 could turn up.
        if (Purchase()->GetResult() != PurchaseManager::kSuccess) ++wrong;
        if (Purchase()->GetOrderId() != "order-" + std::to_string(i)) ++wrong;
        // Must come before turn is raised. The other way round, the next purchase could finish in
        // between and have its flag cleared here, and both threads would then wait for each other
        // forever.
        Purchase()->EndPurchase();
        turn.store(i + 1);
    }
    store.join();
    // Mismatches are counted and reported once, after the join, instead of producing up to two
    // failures in each of 3000 rounds.
    EXPECT_EQ(wrong, 0);
    env_->DeleteGlobalRef(activity);
}

}  // namespace
}  // namespace bridge
