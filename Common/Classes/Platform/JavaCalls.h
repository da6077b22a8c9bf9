// The calls into the Java layer: one free function per Java method of a bridge object.
//
// Each calls the Java method of its family's registered object by name and JNI signature through
// JavaBridge::Call (see JavaBridge.h): nothing happens, and the result is empty (the empty text, 0 or
// false), while the family has not registered; a Java exception is logged and cleared and the result is
// then empty. The platform managers are the only callers; screens never call these.
// Any thread (the managers call them on the GL thread).
#pragma once

#include <cstdint>
#include <string>

// ---- app information (AppInfo)
std::string CallJavaGetVersionName();
void CallJaveAppInstall(const std::string& url);
void CallJaveAppInstallForU8SDK(const std::string& url);

// ---- device information (DeviceInfo)
std::string CallJavaGetUUID();
std::string CallJavaGetLanguage();
std::string CallJavaGetCountry();
int CallJavaGetDay();

// ---- U8 SDK (the activity)
void CallJavaU8Login();
void CallJavaU8Logout();
std::string CallJavaGetU8AccessToken();
std::string CallJavaGetU8UID();
std::string CallJavaGetU8Channel();
void CallJavaU8Purchase(const std::string& a, const std::string& b, const std::string& c,
                        const std::string& d, const std::string& e, const std::string& f);

// ---- store purchase (the activity): see InAppPurchaseController.h

// ---- HSP (HSPController)
void CallJavaHSPTermInit();
void CallJavaHSPLogin();
void CallJavaHSPLogout();
void CallJavaHSPWithDraw();
void CallJavaHSPRemappingGoogle(bool value);
void CallJavaHSPRemappingFacebook(bool value);
void CallJavaHSPGuestLogin();
void CallJavaHSPGoogleLogin();
void CallJavaHSPFacebookLogin();
void CallJavaHSPChangeNickname(const std::string& name);
void CallJavaHSPPurchase(const std::string& productId);
void CallJavaHSPRequestItemDelivery();
void CallJavaHSPRequestProductInfo();
bool CallJavaHSPGetPushStatus();
void CallJavaHSPSetPushStatus(bool on);
void CallJavaHSPGetNotice();
void CallJavaHSPGetCSCenter(const std::string& text);
void CallJavaHSPGetForum();
void CallJavaHSPFacebookInvite();
void CallJavaHSPCheckPromotion();

// ---- DataEye (DataEyeManager)
void CallJavaLoginDataEye(const std::string& accountId);
void CallJavaLogoutDataEye();
void CallJavaSetUserLevel(int level);
void CallJavaSetUserTag(const std::string& a, const std::string& b);
void CallJavaBeginStageEvent(const std::string& stage);
void CallJavaCompleteStageEvent(const std::string& stage);
void CallJavaFailStageEvent(const std::string& stage);
void CallJavaBuyItem(const std::string& id, const std::string& kind, int count, std::int64_t price,
                     const std::string& currency, const std::string& reason);
void CallJavaGetItem(const std::string& id, const std::string& kind, int count, const std::string& reason);
void CallJavaConsumeItem(const std::string& id, const std::string& kind, int count,
                         const std::string& reason);
void CallJavaSetCoinNum(std::int64_t balance, const std::string& currency);
void CallJavaLostCoin(const std::string& reason, const std::string& currency, std::int64_t amount,
                      std::int64_t balance);
void CallJavaGainCoin(const std::string& reason, const std::string& currency, std::int64_t amount,
                      std::int64_t balance);
void CallJavaPaymentSuccessInLevel(const std::string& a, const std::string& b, double amount,
                                   const std::string& c, const std::string& d, const std::string& e);

// ---- Google Play games (the activity); no caller in the current flow
void CallJavaGoogleLogin();
std::string CallJavaGetGoogleAccessToken();
void CallJavaSetGooglePlayServiceLogin();
bool CallJavaIsGoogleSignedIn();
void CallJavaShowGoogleAchievement();
void CallJavaUnLockGoogleAchievement(const std::string& id);

// ---- Facebook (FacebookService); no caller in the current flow
void CallJavaFacebookLogin();
std::string CallJavaGetFacebookAccessToken();
void CallJavaInviteFriend();

// ---- Google Analytics (GAManager); no caller in the current flow
void CallJavaSendEventGA(const std::string& category, const std::string& action, const std::string& label,
                         int value);
void CallJavaSendEventGA(const std::string& category, const std::string& action, const std::string& label);
void CallJavaSendEventGA(const std::string& category, const std::string& action);

// ---- ADX (ADXManager); no caller in the current flow
void CallJavaSendEvent(const std::string& a, const std::string& b, const std::string& c);

// ---- NEAFlat (NEAFlatManager); no caller in the current flow
void CallJavaSetLoggingUserID(const std::string& id);
void CallJavaSendTracePurchase(const std::string& a, const std::string& b, const std::string& c,
                               const std::string& d, const std::string& e);
void CallJavaSendTraceItemAcquisition(const std::string& a, const std::string& b, const std::string& c,
                                      const std::string& d);
void CallJavaSendTraceItemConsumption(const std::string& a, const std::string& b, const std::string& c,
                                      const std::string& d);
void CallJavaSendTraceLevelUp(const std::string& level);
void CallJavaSendTraceFriendCount(const std::string& count);
void CallJavaSendTraceEvent(const std::string& a, const std::string& b, const std::string& c,
                            const std::string& d, const std::string& e, const std::string& f);
