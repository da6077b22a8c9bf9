// The account and progress request builders of the message manager.
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Network/Requests/AccountRequests.h"

// Turns account, sign-in and tutorial calls into messages: each method fills a local request from
// its arguments and hands it to SendRequest with a fixed text naming the call. Some sign-in
// methods also add the manager's m_deviceUUID, and Login and AutoLogin add m_pushToken, so those
// members must be set before such a call. Nothing is returned, so the call itself tells the caller
// no outcome. The request is destroyed when the method ends, so SendRequest must have used or
// copied it by then.
void MessageManager::CheckVersion(int uid, double version) {
    Requests::CheckVersion r;
    r.uid = uid;
    r.version = version;
    SendRequest(r, "CheckVersion(uid, version)");
}

void MessageManager::CheckEMailDuplication(const std::string& email) {
    Requests::CheckEMailDuplication r;
    r.text = email;
    SendRequest(r, "CheckEMailDuplication(email)");
}

void MessageManager::Join(const std::string& email, const std::string& nickname, const std::string& password,
                          const std::string& language, const std::string& country) {
    Requests::Join r;
    r.email = email;
    r.nickname = nickname;
    r.password = password;
    r.language = language;
    r.country = country;
    SendRequest(r, "Join(email, nickname, password, language, country)");
}

void MessageManager::Login(const std::string& email, const std::string& password, const std::string& language,
                           const std::string& country) {
    Requests::Login r;
    // The account and secret fields take the e-mail and password here, while AutoLogin puts the
    // user id and key in the same two fields; the request type tells the two apart.
    r.account = email;
    r.secret = password;
    r.uuid = m_deviceUUID;
    // Read at the moment of the call: a push token that reaches m_pushToken later is not part of
    // this request.
    r.token = m_pushToken;
    r.language = language;
    r.country = country;
    SendRequest(r, "Login(email, password, language, country)");
}

void MessageManager::AutoLogin(const std::string& userId, const std::string& key, const std::string& language,
                               const std::string& country) {
    Requests::AutoLogin r;
    r.account = userId;
    r.secret = key;
    r.uuid = m_deviceUUID;
    r.token = m_pushToken;
    r.language = language;
    r.country = country;
    SendRequest(r, "AutoLogin(userId, key, language, country)");
}

// Unlike AutoLogin, this sends no country, device UUID or push token, so it does not depend on the
// manager's stored device values.
void MessageManager::QuickLogin(const std::string& userId, const std::string& key,
                                const std::string& language) {
    Requests::QuickLogin r;
    r.userId = userId;
    r.key = key;
    r.language = language;
    SendRequest(r, "QuickLogin(userId, key, language)");
}

void MessageManager::FindIDPassword(const std::string& email) {
    Requests::FindIDPassword r;
    r.text = email;
    SendRequest(r, "FindIDPassword(email)");
}

void MessageManager::Logout(int uid) {
    // The flag is cleared before the send, so it is reset whatever becomes of the logout request.
    m_noticeShown = false;  // the next session offers the web notice again
    Requests::Logout r;
    r.uid = uid;
    SendRequest(r, "Logout(uid)");
}

void MessageManager::Leave(int uid) {
    Requests::Leave r;
    r.uid = uid;
    SendRequest(r, "Leave(uid)");
}

void MessageManager::LeaveCancel(int uid) {
    Requests::LeaveCancel r;
    r.uid = uid;
    SendRequest(r, "LeaveCancel(uid)");
}

void MessageManager::HSPLogin(long long member, const std::string& token, const std::string& language,
                              const std::string& country) {
    Requests::HSPLogin r;
    r.member = member;
    // This token is the caller's argument, not m_pushToken, which this request does not carry.
    r.token = token;
    r.uuid = m_deviceUUID;
    r.language = language;
    r.country = country;
    SendRequest(r, "HSPLogin(member, token, language, country)");
}

void MessageManager::HSPQuickLogin(long long member, const std::string& key) {
    Requests::HSPQuickLogin r;
    r.member = member;
    r.key = key;
    r.uuid = m_deviceUUID;
    SendRequest(r, "HSPQuickLogin(member, key)");
}

void MessageManager::HSPJoin(long long member, const std::string& token, const std::string& language) {
    Requests::HSPJoin r;
    r.member = member;
    r.token = token;
    r.uuid = m_deviceUUID;
    r.language = language;
    SendRequest(r, "HSPJoin(member, token, language)");
}

void MessageManager::HSPLeave(int uid, long long member) {
    Requests::HSPLeave r;
    r.uid = uid;
    // The member number goes into value here, whereas the HSP sign-in requests have a member field
    // for it.
    r.value = member;
    SendRequest(r, "HSPLeave(uid, member)");
}

void MessageManager::SelectNewUserCard(int uid, int lord) {
    Requests::SelectNewUserCard r;
    r.uid = uid;
    r.value = lord;
    SendRequest(r, "SelectNewUserCard(uid, lord)");
}

void MessageManager::GetTutorialReward(int uid, int cleared) {
    Requests::GetTutorialReward r;
    r.uid = uid;
    r.value = cleared;
    SendRequest(r, "GetTutorialReward(uid, cleared)");
}

// This overload builds a GetTutorialRewardList, not the GetTutorialReward of the shorter one. Here
// cleared has its own field and value is a separate number, while the shorter overload puts
// cleared into value. An empty list is still sent.
void MessageManager::GetTutorialReward(int uid, int cleared, int value, const std::vector<int>& list) {
    Requests::GetTutorialRewardList r;
    r.uid = uid;
    r.cleared = cleared;
    r.value = value;
    r.list = list;
    SendRequest(r, "GetTutorialReward(uid, cleared, value, list)");
}

void MessageManager::TutorialClear(int uid, int tutorial) {
    Requests::TutorialClear r;
    r.uid = uid;
    r.value = tutorial;
    SendRequest(r, "TutorialClear(uid, tutorial)");
}

void MessageManager::GetSingleReward(int uid, int a, int b, int c) {
    Requests::GetSingleReward r;
    r.uid = uid;
    r.a = a;
    r.b = b;
    r.c = c;
    SendRequest(r, "GetSingleReward(uid, a, b, c)");
}

void MessageManager::RetrySingle(int uid) {
    Requests::RetrySingle r;
    r.uid = uid;
    SendRequest(r, "RetrySingle(uid)");
}
