// The account's way in: the web calls that hand out the session identity, the lobby connection every
// login runs over, the login requests, the saved session, logout and account deletion.
#include <cstdlib>
#include <cstring>

#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/SessionFile.h"
#include "Engine/Base/JsonReader.h"
#include "Engine/Base/Log.h"

namespace {

// A member of a web reply as text: a string as it is, an integer in decimal. False when it is missing or
// of another kind.
bool ReadMember(const rapidjson::Value& root, const char* name, std::string& out) {
    // FindMember asserts when it is called on anything but an object, so a reply whose root is an
    // array, a string or a number has to be turned away here first.
    if (!root.IsObject()) return false;
    const auto member = root.FindMember(name);
    if (member == root.MemberEnd()) return false;
    const rapidjson::Value& value = member->value;
    if (value.IsString()) {
        // The length is passed along so that a string holding a zero character is kept whole
        // instead of being cut at it.
        out.assign(value.GetString(), value.GetStringLength());
        return true;
    }
    // IsInt64 holds for integers that fit 64 signed bits, so 7 becomes "7", while 7.5, true, null
    // or a nested object falls through to false and leaves out as it was.
    if (value.IsInt64()) {
        out = std::to_string(value.GetInt64());
        return true;
    }
    return false;
}

// A member read as a decimal number (the whole text); false when it is not one.
bool ReadNumber(const rapidjson::Value& root, const char* name, long long& out) {
    std::string text;
    // The empty test is needed because strtoll turns "" into 0 with end already on the closing
    // zero, which the check below would take for a valid number.
    if (!ReadMember(root, name, text) || text.empty()) return false;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // Unread characters mean the text is not wholly a number: "120" ends on the terminator and
    // gives 120, "12a" stops at "a" and is refused with out unchanged.
    if (end == nullptr || *end != '\0') return false;
    out = value;
    return true;
}

// The command each web request answers (-1 for none).
int CommandOfWebType(int httpType) {
    // The request for the lobby address has no command of its own and falls to -1, which is why
    // both HTTP handlers test for LobbyServerInfo before they rely on this mapping.
    switch (httpType) {
        case HTTPProtocol::PlatformLogin:
            return AccountType::EStatus::PlatformLogin;
        case HTTPProtocol::PlatformJoin:
            return AccountType::EStatus::PlatformJoin;
        case HTTPProtocol::PlatformMapping:
            return AccountType::EStatus::PlatformMapping;
        case HTTPProtocol::PlatformMappingSelect:
            return AccountType::EStatus::PlatformMappingSelect;
        case HTTPProtocol::CustomerCenter:
            return AccountType::EStatus::CustomerCenter;
        default:
            return -1;
    }
}

// Commands that may be parked until the lobby connection is up. Logout and account deletion are
// absent because they are sent only while logged in. Each command named here needs its case in
// SendLoginRequest, or nothing would go out once connected.
bool WaitsForLobbyAddress(int command) {
    return command == AccountType::EStatus::EMailJoin || command == AccountType::EStatus::HSPJoin ||
           command == AccountType::EStatus::Login || command == AccountType::EStatus::FindIDPassword;
}

}  // namespace

// ---- the pending request

void Account::BeginOperation(int operation) {
    SetPending(operation);
    m_pendingSeconds = 0.0f;
    m_unusableAnswer = false;
    // Lowered here, so AskLobbyAddress has to come after BeginOperation. The other way round,
    // OnConnected would find no request waiting and send nothing.
    m_awaitingLobby = false;
}

// Parks the pending request. The web balancer's reply reaches OnHttpReply, which opens the
// connection, and OnConnected then sends what the login method kept in the auth fields.
void Account::AskLobbyAddress() {
    m_awaitingLobby = true;
    MessageManager::Instance()->GetLobbyServerInfo();
}

// These are the commands whose answers are counted by CountLoginSent and TakeLoginAnswer.
// FindIDPassword waits for the lobby as well, but its reply is matched by command alone.
bool Account::IsLoginPending() const {
    return status == kPending &&
           (command == EStatus::Login || command == EStatus::EMailJoin || command == EStatus::HSPJoin);
}

// Success passes EResult::Failure on as the result code, so the outcome has to be told by
// kSucceeded or kFailed and not by the code alone.
void Account::Succeed() {
    SetDone(kSucceeded, EResult::Failure);
}

void Account::Fail(int resultCode) {
    SetDone(kFailed, resultCode);
}

// Called once after each login or join is handed to the connection, directly or from
// SendLoginRequest. If a lone login went uncounted, TakeLoginAnswer would refuse its answer.
void Account::CountLoginSent() {
    ++m_loginAnswersOwed;
}

// Uses up one owed answer and tells whether it belongs to the newest login. Two logins sent in a
// row make the count 2: the first answer brings it to 1 and is dropped, the second brings it to 0
// and is accepted. The rule depends on answers arriving in the order of the logins.
bool Account::TakeLoginAnswer() {
    if (m_loginAnswersOwed <= 0) return false;  // no login of ours is out on this connection
    --m_loginAnswersOwed;
    return m_loginAnswersOwed == 0;  // otherwise the answer of an earlier login, overtaken by this one
}

// ---- web calls

void Account::PlatformLogin() {
    ClearAuthData();
    ClearAccountData();
    BeginOperation(EStatus::PlatformLogin);
    MessageManager::Instance()->PlatformLogin();
}

void Account::PlatformJoin() {
    ClearAuthData();
    ClearAccountData();
    BeginOperation(EStatus::PlatformJoin);
    MessageManager::Instance()->PlatformJoin();
}

void Account::PlatformMapping() {
    BeginOperation(EStatus::PlatformMapping);
    MessageManager::Instance()->PlatformMapping();
}

void Account::PlatformMappingSelect() {
    BeginOperation(EStatus::PlatformMappingSelect);
    MessageManager::Instance()->PlatformMappingSelect();
}

void Account::PostCustomerCenter(int category, const std::string& email1, const std::string& email2,
                                 const std::string& title, const std::string& content, const std::string& id,
                                 const std::string& se, const std::string& lan) {
    BeginOperation(EStatus::CustomerCenter);
    // PostCustomerCenter takes no arguments and the text travels through customerPost, so the
    // record has to be filled before the call.
    customerPost.category = category;
    customerPost.email1 = email1;
    customerPost.email2 = email2;
    customerPost.title = title;
    customerPost.content = content;
    customerPost.id = id;
    customerPost.se = se;
    customerPost.language = lan;
    MessageManager::Instance()->PostCustomerCenter();
}

void Account::TakeSessionIdentity(const std::string& userId, const std::string& key) {
    // The id is set before saving because SaveSessionInfo takes it from the member and receives
    // just the key. In the other order the new key would be written beside the previous id.
    sessionUserId = userId;
    sessionKey = key;
    SaveSessionInfo(sessionKey);
}

void Account::OnHttpReply(int httpType, const std::string& body) {
    if (httpType == HTTPProtocol::LobbyServerInfo) {
        // A late address is dropped when the request has ended, was replaced by one that needs no
        // lobby, or has already been sent, so no connection is opened for it.
        if (status != kPending || !WaitsForLobbyAddress(command) || !m_awaitingLobby) return;
        rapidjson::Document reply;
        std::string host;
        long long port = 0;
        if (!engine::parseJson(reply, body.data(), body.size()) || !ReadMember(reply, "ip", host) ||
            !ReadNumber(reply, "port", port) || port <= 0 || port > 65535 || host.empty()) {
            engine::logWarning("account: the web balancer's reply gives no lobby address");
            Fail(EResult::NoLobby);
            return;
        }
        lobbyHost = host;
        lobbyPort = static_cast<std::int32_t>(port);
        // A new connection replaces any earlier one, whose answers can no longer arrive.
        m_loginAnswersOwed = 0;
        // m_awaitingLobby stays raised here: OnConnected needs it to know that a parked request is
        // waiting for this connection.
        MessageManager::Instance()->ConnectToLobbyServer(lobbyHost, lobbyPort);
        return;
    }
    const int operation = CommandOfWebType(httpType);
    // A reply is dropped when its operation is no longer awaited, so a slow web call cannot end a
    // newer request of another kind.
    if (operation < 0 || !IsAwaitingAnswer(operation)) return;

    rapidjson::Document reply;
    long long code = 0;
    if (!engine::parseJson(reply, body.data(), body.size()) || !ReadNumber(reply, "code", code)) {
        // Left pending: the time-out ends it with result 0.
        engine::logWarning("account: web reply %d without a code", httpType);
        m_unusableAnswer = true;
        return;
    }
    // code 0 with a session identity: "userID" and "key", kept and saved.
    auto takeIdentity = [&]() {
        // Both members are read into locals first, so a reply that carries just one of them leaves
        // the identity already held unchanged.
        std::string userId, key;
        if (!ReadMember(reply, "userID", userId) || !ReadMember(reply, "key", key)) {
            engine::logWarning("account: web reply %d gives no session identity", httpType);
            Fail(EResult::Failure);
            return;
        }
        TakeSessionIdentity(userId, key);
        Succeed();
    };
    switch (httpType) {
        case HTTPProtocol::PlatformLogin:
        case HTTPProtocol::PlatformJoin:
            // Codes 4, 5 and 21 have a meaning for a join alone. Code 5 fails a join with
            // NicknameInUse, but for a login it lands in the last branch, which marks the answer
            // unusable and leaves the request pending.
            if (code == 0) {
                takeIdentity();
            } else if (code == 1 || (httpType == HTTPProtocol::PlatformJoin && code == 4)) {
                Fail(EResult::Failure);
            } else if (code == 2) {
                Fail(EResult::ConnectedElsewhere);
            } else if (code == 3) {
                Fail(EResult::LoginFailed);
            } else if (httpType == HTTPProtocol::PlatformJoin && code == 5) {
                Fail(EResult::NicknameInUse);
            } else if (httpType == HTTPProtocol::PlatformJoin && code == 21) {
                Fail(EResult::NicknameNotAllowed);
            } else {
                m_unusableAnswer = true;
            }
            break;
        case HTTPProtocol::PlatformMapping:
            if (code == 0) {
                long long complete = 0;
                if (!ReadNumber(reply, "complete", complete)) {
                    m_unusableAnswer = true;
                    break;
                }
                // Code 0 covers two outcomes: complete 1 brings a session identity, complete 0
                // brings the data of an older account. Both can end in success, so
                // prevSession.complete is what tells them apart afterwards.
                prevSession.complete = static_cast<std::int32_t>(complete);
                if (complete == 1) {
                    takeIdentity();
                } else if (complete == 0) {
                    // The results of these reads are not tested: a missing member stays 0 or empty
                    // and the mapping still succeeds.
                    long long oldId = 0, oldLevel = 0;
                    std::string oldName, key1, key2;
                    ReadNumber(reply, "oldID", oldId);
                    ReadMember(reply, "oldName", oldName);
                    ReadNumber(reply, "oldLevel", oldLevel);
                    ReadMember(reply, "changeKey1", key1);
                    ReadMember(reply, "changeKey2", key2);
                    prevSession.oldID = static_cast<std::int32_t>(oldId);
                    prevSession.oldName = oldName;
                    prevSession.oldLevel = static_cast<std::int32_t>(oldLevel);
                    prevSession.changeKey1 = key1;
                    prevSession.changeKey2 = key2;
                    Succeed();
                } else {
                    m_unusableAnswer = true;
                }
            } else if (code == 1) {
                Fail(EResult::Failure);
            } else if (code == 2) {
                Fail(EResult::ConnectedElsewhere);
            } else if (code == 3) {
                Fail(EResult::LoginFailed);
            } else {
                m_unusableAnswer = true;
            }
            break;
        case HTTPProtocol::PlatformMappingSelect:
            if (code == 0) {
                takeIdentity();
            } else if (code == 1) {
                Fail(EResult::Failure);
            } else {
                m_unusableAnswer = true;
            }
            break;
        case HTTPProtocol::CustomerCenter:
            if (code == 0) {
                Succeed();
            } else {
                m_unusableAnswer = true;
            }
            break;
        default:
            break;
    }
}

void Account::OnHttpFailure(int httpType) {
    // The lobby address request is judged by the command that waits for it, the others by their
    // own command. A failed call for something no longer pending changes nothing.
    const bool pending =
        httpType == HTTPProtocol::LobbyServerInfo
            ? status == kPending && WaitsForLobbyAddress(command)
            : CommandOfWebType(httpType) >= 0 && IsAwaitingAnswer(CommandOfWebType(httpType));
    if (pending) Fail(EResult::NoLobby);
}

// ---- the lobby connection and the logins

void Account::SendLoginRequest(int operation) {
    MessageManager* messages = MessageManager::Instance();
    switch (operation) {
        case EStatus::Login:
            // ELoginKind::Session has no case of its own and goes out through the default as an
            // AutoLogin with the saved identity.
            switch (loginKind) {
                case ELoginKind::EMail:
                    messages->Login(authText1, authText3, authLanguage, authCountry);
                    break;
                case ELoginKind::Quick:
                    messages->QuickLogin(sessionUserId, sessionKey, authLanguage);
                    break;
                case ELoginKind::HSP:
                    messages->HSPLogin(hspMemberNo, hspId, authLanguage, authCountry);
                    break;
                default:
                    messages->AutoLogin(sessionUserId, sessionKey, authLanguage, authCountry);
                    break;
            }
            CountLoginSent();
            break;
        case EStatus::EMailJoin:
            // The three auth texts are shared slots. Join keeps the password in authText2 and the
            // nickname in authText3, whereas an e-mail login keeps its password in authText3, so
            // the order here gives e-mail, nickname, password as on the direct path.
            messages->Join(authText1, authText3, authText2, authLanguage, authCountry);
            CountLoginSent();
            break;
        case EStatus::HSPJoin:
            messages->HSPJoin(hspMemberNo, hspId, hspNickname);
            CountLoginSent();
            break;
        case EStatus::FindIDPassword:
            messages->FindIDPassword(authText1);
            break;
        default:
            return;
    }
    // The kept password and ids are dropped as soon as the request has been handed over. An
    // operation without a case returns earlier and does not reach this.
    ClearAuthData();
}

void Account::OnConnected(const std::string& name) {
    if (name != MessageManager::LOBBY_SERVER || !m_awaitingLobby) return;
    // Lowered before sending, so a second connect notice does not send the same request again.
    m_awaitingLobby = false;
    if (status == kPending) SendLoginRequest(command);
}

void Account::OnDisconnected(const std::string& name) {
    if (name != MessageManager::LOBBY_SERVER) return;
    userInfo.loggedIn = false;
    // Answers owed on a lost connection will not come. A count left at 1 would become 2 with the
    // next login, and that login's real answer would then be dropped as overtaken.
    m_loginAnswersOwed = 0;
    m_awaitingLobby = false;
    if (command != EStatus::None) Fail(EResult::NoLobby);
}

void Account::PlatformAutoLogin(const std::string& language, const std::string& country) {
    BeginOperation(EStatus::Login);
    MessageManager* messages = MessageManager::Instance();
    // With the lobby connected the request goes out at once and the auth fields stay unused.
    // Otherwise the arguments are kept for SendLoginRequest. The other login methods follow the
    // same two paths.
    if (messages->IsConnectedLobbyServer()) {
        messages->AutoLogin(sessionUserId, sessionKey, language, country);
        CountLoginSent();
        return;
    }
    loginKind = ELoginKind::Session;
    authLanguage = language;
    authCountry = country;
    AskLobbyAddress();
}

bool Account::AutoLogin(const std::string& language, const std::string& country) {
    ClearAuthData();
    ClearAccountData();
    // The identity is loaded after the clearing, so the clearing cannot undo it. Without a usable
    // record the method returns before BeginOperation, leaving no login pending.
    if (!LoadSessionKey()) return false;
    PlatformAutoLogin(language, country);
    return true;
}

bool Account::QuickLogin(const std::string& language) {
    // Logs in with the sessionUserId and sessionKey already held, which is why nothing is cleared
    // first, unlike in the other logins.
    BeginOperation(EStatus::Login);
    MessageManager* messages = MessageManager::Instance();
    if (messages->IsConnectedLobbyServer()) {
        messages->QuickLogin(sessionUserId, sessionKey, language);
        CountLoginSent();
        return true;
    }
    loginKind = ELoginKind::Quick;
    authLanguage = language;
    AskLobbyAddress();
    return true;
}

void Account::Login(const std::string& email, const std::string& password, const std::string& language,
                    const std::string& country) {
    ClearAuthData();
    ClearAccountData();
    sessionUserId = email;
    // The empty key tells ApplyLoginSuccess that this session is not saved yet: it then stores the
    // server's key beside the e-mail kept as the user id.
    sessionKey.clear();
    BeginOperation(EStatus::Login);
    MessageManager* messages = MessageManager::Instance();
    if (messages->IsConnectedLobbyServer()) {
        messages->Login(email, password, language, country);
        CountLoginSent();
        return;
    }
    loginKind = ELoginKind::EMail;
    authText1 = email;
    authText3 = password;
    authLanguage = language;
    authCountry = country;
    AskLobbyAddress();
}

void Account::Join(const std::string& email, const std::string& password, const std::string& nickname,
                   const std::string& language, const std::string& country) {
    ClearAuthData();
    ClearAccountData();
    sessionUserId = email;
    sessionKey.clear();
    BeginOperation(EStatus::EMailJoin);
    MessageManager* messages = MessageManager::Instance();
    if (messages->IsConnectedLobbyServer()) {
        messages->Join(email, nickname, password, language, country);
        CountLoginSent();
        return;
    }
    authText1 = email;
    authText2 = password;
    authText3 = nickname;
    authLanguage = language;
    authCountry = country;
    AskLobbyAddress();
}

void Account::HSPLogin(long long memberNo, const std::string& id, const std::string& language,
                       const std::string& country) {
    ClearAuthData();
    ClearAccountData();
    BeginOperation(EStatus::Login);
    MessageManager* messages = MessageManager::Instance();
    if (messages->IsConnectedLobbyServer()) {
        messages->HSPLogin(memberNo, id, language, country);
        CountLoginSent();
        return;
    }
    loginKind = ELoginKind::HSP;
    hspMemberNo = memberNo;
    hspId = id;
    authLanguage = language;
    authCountry = country;
    AskLobbyAddress();
}

void Account::HSPJoin(long long memberNo, const std::string& id, const std::string& nickname) {
    ClearAuthData();
    ClearAccountData();
    BeginOperation(EStatus::HSPJoin);
    MessageManager* messages = MessageManager::Instance();
    if (messages->IsConnectedLobbyServer()) {
        messages->HSPJoin(memberNo, id, nickname);
        CountLoginSent();
        return;
    }
    hspMemberNo = memberNo;
    hspId = id;
    hspNickname = nickname;
    AskLobbyAddress();
}

void Account::FindIDPassword(const std::string& email) {
    ClearAuthData();
    ClearAccountData();
    BeginOperation(EStatus::FindIDPassword);
    MessageManager* messages = MessageManager::Instance();
    if (messages->IsConnectedLobbyServer()) {
        messages->FindIDPassword(email);
        return;
    }
    authText1 = email;
    AskLobbyAddress();
}

void Account::Logout() {
    // When nobody is logged in, nothing is sent and no operation begins, so a caller gets no done
    // value from this call.
    if (!userInfo.loggedIn) return;
    MessageManager::Instance()->Logout(userInfo.uid);
    BeginOperation(EStatus::Logout);
}

void Account::Leave() {
    if (!userInfo.loggedIn) return;
    MessageManager::Instance()->Leave(userInfo.uid);
    BeginOperation(EStatus::Leave);
}

void Account::HSPLeave(long long memberNo) {
    if (!userInfo.loggedIn) return;
    MessageManager::Instance()->HSPLeave(userInfo.uid, memberNo);
    BeginOperation(EStatus::Leave);
}

void Account::LeaveCancel() {
    if (!userInfo.loggedIn) return;
    MessageManager::Instance()->LeaveCancel(userInfo.uid);
    // The cancel is tracked by a flag instead of a pending operation, so the command under way is
    // not replaced when it is sent. Reply 133 lowers the flag.
    m_leaveCancelSent = true;
}

void Account::ClearAuthData() {
    authText1.clear();
    authText2.clear();
    authText3.clear();
    hspId.clear();
    hspNickname.clear();
    loginKind = ELoginKind::None;
}

// ---- the saved session

void Account::SaveSessionInfo(const std::string& key) {
    std::string error;
    // A failed save is only logged: the login goes on with the identity in memory.
    if (!SessionFile::Save(GetSessionFilePath(), sessionUserId + "&" + key, &error))
        engine::logWarning("account: the session was not saved: %s", error.c_str());
}

bool Account::LoadSessionKey() {
    std::string record;
    if (!SessionFile::Load(GetSessionFilePath(), record, kMaxSessionRecord)) return false;
    // Split at the first "&" only: a key may hold "&" itself.
    const std::size_t split = record.find('&');
    if (split == std::string::npos) return false;
    std::string userId = record.substr(0, split);
    std::string key = record.substr(split + 1);
    // "17&ab&c" gives the user id "17" and the key "ab&c". A record with either half empty is
    // refused before the members are touched.
    if (userId.empty() || key.empty()) return false;
    sessionUserId = std::move(userId);
    sessionKey = std::move(key);
    return true;
}

void Account::RemoveSessionKey() {
    SessionFile::Remove(GetSessionFilePath());
}
