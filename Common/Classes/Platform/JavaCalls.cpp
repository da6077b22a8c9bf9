/*
 * Gives each Java method used here a plain C++ function that forwards its arguments through
 * JavaBridge::Call(). A function names the family whose registered object takes the call, the Java
 * method and its JNI signature, and keeps no state of its own. The compiler does not compare the
 * signature with the arguments, so a change to a parameter must be made in the signature and on
 * the Java side too. When the family has no object or the method throws, the getters return "", 0
 * or false, which a caller cannot tell from a real answer.
 */
#include "Common/Classes/Platform/JavaCalls.h"

#include "Common/Classes/Platform/JavaBridge.h"

using JavaBridge::Call;
using JavaBridge::Family;

// The signature reads as no arguments and a String result. The text is copied into a std::string
// before the Java reference is released, so the caller owns it.
std::string CallJavaGetVersionName() {
    return Call<std::string>(Family::AppInfo, "GetVersionName", "()Ljava/lang/String;");
}

void CallJaveAppInstall(const std::string& url) {
    Call<void>(Family::AppInfo, "AppInstall", "(Ljava/lang/String;)V", url);
}

// Despite the U8 in its name, this goes to the AppInfo object, so it works once AppInfo has
// registered, whatever the state of the U8 family.
void CallJaveAppInstallForU8SDK(const std::string& url) {
    Call<void>(Family::AppInfo, "AppInstallForU8SDK", "(Ljava/lang/String;)V", url);
}

std::string CallJavaGetUUID() {
    return Call<std::string>(Family::DeviceInfo, "GetUUID", "()Ljava/lang/String;");
}

std::string CallJavaGetLanguage() {
    return Call<std::string>(Family::DeviceInfo, "GetLanguage", "()Ljava/lang/String;");
}

std::string CallJavaGetCountry() {
    return Call<std::string>(Family::DeviceInfo, "GetCountry", "()Ljava/lang/String;");
}

// 0 is also the answer when nothing was called, so it cannot be relied on as a day.
int CallJavaGetDay() {
    return Call<int>(Family::DeviceInfo, "GetDay", "()I");
}

void CallJavaU8Login() {
    Call<void>(Family::U8, "U8Login", "()V");
}

void CallJavaU8Logout() {
    Call<void>(Family::U8, "U8Logout", "()V");
}

// Asks Java again at each call, so a caller that needs one consistent value should hold on to the
// returned copy.
std::string CallJavaGetU8AccessToken() {
    return Call<std::string>(Family::U8, "GetU8AccessToken", "()Ljava/lang/String;");
}

std::string CallJavaGetU8UID() {
    return Call<std::string>(Family::U8, "GetU8UID", "()Ljava/lang/String;");
}

std::string CallJavaGetU8Channel() {
    return Call<std::string>(Family::U8, "GetU8Channel", "()Ljava/lang/String;");
}

// Six texts in a row: a swapped pair would still compile and still find the Java method, so the
// order here must be that of the Java parameters. The signature is one string, as adjacent
// literals are joined.
void CallJavaU8Purchase(const std::string& a, const std::string& b, const std::string& c,
                        const std::string& d, const std::string& e, const std::string& f) {
    Call<void>(Family::U8, "U8Purchase",
               "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
               "String;Ljava/lang/String;)V",
               a, b, c, d, e, f);
}

void CallJavaHSPTermInit() {
    Call<void>(Family::HSP, "TermInit", "()V");
}

void CallJavaHSPLogin() {
    Call<void>(Family::HSP, "HSPLogin", "()V");
}

void CallJavaHSPLogout() {
    Call<void>(Family::HSP, "HSPLogout", "()V");
}

void CallJavaHSPWithDraw() {
    Call<void>(Family::HSP, "HSPWithDraw", "()V");
}

// A bool argument selects Make(bool), which is what fills the jvalue member that "Z" reads; an int
// in its place would fill another one.
void CallJavaHSPRemappingGoogle(bool value) {
    Call<void>(Family::HSP, "RemappingGoogle", "(Z)V", value);
}

void CallJavaHSPRemappingFacebook(bool value) {
    Call<void>(Family::HSP, "RemappingFacebook", "(Z)V", value);
}

void CallJavaHSPGuestLogin() {
    Call<void>(Family::HSP, "GuestLogin", "()V");
}

void CallJavaHSPGoogleLogin() {
    Call<void>(Family::HSP, "GoogleLogin", "()V");
}

void CallJavaHSPFacebookLogin() {
    Call<void>(Family::HSP, "FacebookLogin", "()V");
}

// The Java method is called ReportNickname, so a search for this function's name does not find it
// on the Java side.
void CallJavaHSPChangeNickname(const std::string& name) {
    Call<void>(Family::HSP, "ReportNickname", "(Ljava/lang/String;)V", name);
}

void CallJavaHSPPurchase(const std::string& productId) {
    Call<void>(Family::HSP, "HSPPurchase", "(Ljava/lang/String;)V", productId);
}

void CallJavaHSPRequestItemDelivery() {
    Call<void>(Family::HSP, "RequestItemDelivery", "()V");
}

void CallJavaHSPRequestProductInfo() {
    Call<void>(Family::HSP, "RequestProductInfo", "()V");
}

// false can mean that HSP has not registered or that the method threw, not just that the status is
// off.
bool CallJavaHSPGetPushStatus() {
    return Call<bool>(Family::HSP, "GetHSPPushStatus", "()Z");
}

void CallJavaHSPSetPushStatus(bool on) {
    Call<void>(Family::HSP, "SetHSPPushStatus", "(Z)V", on);
}

void CallJavaHSPGetNotice() {
    Call<void>(Family::HSP, "GetHSPNotice", "()V");
}

void CallJavaHSPGetCSCenter(const std::string& text) {
    Call<void>(Family::HSP, "GetHSPCSCenter", "(Ljava/lang/String;)V", text);
}

void CallJavaHSPGetForum() {
    Call<void>(Family::HSP, "GetHSPForum", "()V");
}

void CallJavaHSPFacebookInvite() {
    Call<void>(Family::HSP, "HSPFacebookInvite", "()V");
}

void CallJavaHSPCheckPromotion() {
    Call<void>(Family::HSP, "HSPCheckPromotion", "()V");
}

void CallJavaLoginDataEye(const std::string& accountId) {
    Call<void>(Family::DataEye, "LoginDataEye", "(Ljava/lang/String;)V", accountId);
}

void CallJavaLogoutDataEye() {
    Call<void>(Family::DataEye, "LogoutDataEye", "()V");
}

// The level crosses as a Java int here, while CallJavaSendTraceLevelUp() sends it as text.
void CallJavaSetUserLevel(int level) {
    Call<void>(Family::DataEye, "SetUserLevel", "(I)V", level);
}

void CallJavaSetUserTag(const std::string& a, const std::string& b) {
    Call<void>(Family::DataEye, "SetUserTag", "(Ljava/lang/String;Ljava/lang/String;)V", a, b);
}

// Begin, complete and fail are separate calls that carry just the stage text. Nothing here links
// them or checks their order, so using the same text for one stage is up to the caller.
void CallJavaBeginStageEvent(const std::string& stage) {
    Call<void>(Family::DataEye, "BeginStageEvent", "(Ljava/lang/String;)V", stage);
}

void CallJavaCompleteStageEvent(const std::string& stage) {
    Call<void>(Family::DataEye, "CompleteStageEvent", "(Ljava/lang/String;)V", stage);
}

void CallJavaFailStageEvent(const std::string& stage) {
    Call<void>(Family::DataEye, "FailStageEvent", "(Ljava/lang/String;)V", stage);
}

// The "IJ" in the middle stands for count and price. With count 3 and price 500, the 3 goes to
// values[2].i and the 500 to values[3].j. The std::int64_t parameter is what makes price a long,
// so narrowing it to int would no longer fit "J".
void CallJavaBuyItem(const std::string& id, const std::string& kind, int count, std::int64_t price,
                     const std::string& currency, const std::string& reason) {
    Call<void>(Family::DataEye, "BuyItem",
               "(Ljava/lang/String;Ljava/lang/String;IJLjava/lang/String;Ljava/lang/String;)V", id, kind,
               count, price, currency, reason);
}

// Takes neither price nor currency, so reason follows count directly, unlike in CallJavaBuyItem().
void CallJavaGetItem(const std::string& id, const std::string& kind, int count, const std::string& reason) {
    Call<void>(Family::DataEye, "GetItem", "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;)V", id,
               kind, count, reason);
}

void CallJavaConsumeItem(const std::string& id, const std::string& kind, int count,
                         const std::string& reason) {
    Call<void>(Family::DataEye, "ConsumeItem", "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;)V",
               id, kind, count, reason);
}

// The number comes before the currency here; the two coin functions below put their texts first.
void CallJavaSetCoinNum(std::int64_t balance, const std::string& currency) {
    Call<void>(Family::DataEye, "SetCoinNum", "(JLjava/lang/String;)V", balance, currency);
}

// amount and balance are both "J", so swapping them would go unnoticed. An amount of 30 with a
// balance of 70 is sent as 30, 70.
void CallJavaLostCoin(const std::string& reason, const std::string& currency, std::int64_t amount,
                      std::int64_t balance) {
    Call<void>(Family::DataEye, "LostCoin", "(Ljava/lang/String;Ljava/lang/String;JJ)V", reason, currency,
               amount, balance);
}

// Shares its signature with LostCoin, so the method name alone tells a gain from a loss; amount is
// passed on without any change of sign.
void CallJavaGainCoin(const std::string& reason, const std::string& currency, std::int64_t amount,
                      std::int64_t balance) {
    Call<void>(Family::DataEye, "GainCoin", "(Ljava/lang/String;Ljava/lang/String;JJ)V", reason, currency,
               amount, balance);
}

// The "D" is third in the signature, so amount must stay between b and c.
void CallJavaPaymentSuccessInLevel(const std::string& a, const std::string& b, double amount,
                                   const std::string& c, const std::string& d, const std::string& e) {
    Call<void>(
        Family::DataEye, "PaymentSuccessInLevel",
        "(Ljava/lang/String;Ljava/lang/String;DLjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", a,
        b, amount, c, d, e);
}

// Calls SetGoogleLogin, a different Java method from the SetGooglePlayServiceLogin used further
// down, although both belong to the same family.
void CallJavaGoogleLogin() {
    Call<void>(Family::GooglePlay, "SetGoogleLogin", "()V");
}

std::string CallJavaGetGoogleAccessToken() {
    return Call<std::string>(Family::GooglePlay, "GetGoogleAccessToken", "()Ljava/lang/String;");
}

void CallJavaSetGooglePlayServiceLogin() {
    Call<void>(Family::GooglePlay, "SetGooglePlayServiceLogin", "()V");
}

// The Java name starts with a small "i", unlike its neighbours. JNI lookup is case-sensitive, so a
// capital letter would find no method and the answer would be false.
bool CallJavaIsGoogleSignedIn() {
    return Call<bool>(Family::GooglePlay, "isGoogleSignedIn", "()Z");
}

void CallJavaShowGoogleAchievement() {
    Call<void>(Family::GooglePlay, "ShowGoogleAchievement", "()V");
}

void CallJavaUnLockGoogleAchievement(const std::string& id) {
    Call<void>(Family::GooglePlay, "UnLockGoogleAchievement", "(Ljava/lang/String;)V", id);
}

void CallJavaFacebookLogin() {
    Call<void>(Family::Facebook, "SetLogin", "()V");
}

std::string CallJavaGetFacebookAccessToken() {
    return Call<std::string>(Family::Facebook, "GetFacebookAccessToken", "()Ljava/lang/String;");
}

void CallJavaInviteFriend() {
    Call<void>(Family::Facebook, "InviteFriend", "()V");
}

void CallJavaSendEventGA(const std::string& category, const std::string& action, const std::string& label,
                         int value) {
    // The Java parameter is a long, hence the cast: it selects Make(std::int64_t), which fills all
    // 64 bits that "J" reads. A plain int would fill just the 32-bit member of the jvalue, leaving
    // Java to read the wrong one.
    Call<void>(Family::GoogleAnalytics, "SendEventGA",
               "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;J)V", category, action, label,
               static_cast<std::int64_t>(value));
}

// The Java method name is shared by three overloads, and the signature decides which one runs.
// This one sends no value at all, which is not the same call as sending 0.
void CallJavaSendEventGA(const std::string& category, const std::string& action, const std::string& label) {
    Call<void>(Family::GoogleAnalytics, "SendEventGA",
               "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", category, action, label);
}

// The shortest overload; the label is left out rather than sent as an empty text.
void CallJavaSendEventGA(const std::string& category, const std::string& action) {
    Call<void>(Family::GoogleAnalytics, "SendEventGA", "(Ljava/lang/String;Ljava/lang/String;)V", category,
               action);
}

void CallJavaSendEvent(const std::string& a, const std::string& b, const std::string& c) {
    Call<void>(Family::ADX, "SendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", a, b,
               c);
}

// Like the other NEAFlat calls, this is dropped when made before that family registers. It is not
// kept for later, so an early id has to be sent again.
void CallJavaSetLoggingUserID(const std::string& id) {
    Call<void>(Family::NEAFlat, "SetLoggingUserID", "(Ljava/lang/String;)V", id);
}

void CallJavaSendTracePurchase(const std::string& a, const std::string& b, const std::string& c,
                               const std::string& d, const std::string& e) {
    Call<void>(
        Family::NEAFlat, "SendTracePurchase",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", a, b,
        c, d, e);
}

// Has the same signature as SendTraceItemConsumption, so the method name is all that separates the
// two.
void CallJavaSendTraceItemAcquisition(const std::string& a, const std::string& b, const std::string& c,
                                      const std::string& d) {
    Call<void>(Family::NEAFlat, "SendTraceItemAcquisition",
               "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", a, b, c, d);
}

void CallJavaSendTraceItemConsumption(const std::string& a, const std::string& b, const std::string& c,
                                      const std::string& d) {
    Call<void>(Family::NEAFlat, "SendTraceItemConsumption",
               "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", a, b, c, d);
}

// The level is sent as text, so the caller formats the number first, for example "12".
void CallJavaSendTraceLevelUp(const std::string& level) {
    Call<void>(Family::NEAFlat, "SendTraceLevelUp", "(Ljava/lang/String;)V", level);
}

void CallJavaSendTraceFriendCount(const std::string& count) {
    Call<void>(Family::NEAFlat, "SendTraceFriendCount", "(Ljava/lang/String;)V", count);
}

// Its signature equals that of CallJavaU8Purchase(), but the family sends it to the NEAFlat
// object; a method is looked up on its own family's object alone.
void CallJavaSendTraceEvent(const std::string& a, const std::string& b, const std::string& c,
                            const std::string& d, const std::string& e, const std::string& f) {
    Call<void>(Family::NEAFlat, "SendTraceEvent",
               "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
               "String;Ljava/lang/String;)V",
               a, b, c, d, e, f);
}
