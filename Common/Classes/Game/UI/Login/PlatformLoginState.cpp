/*
 * Puts the platform and HSP managers behind two small interfaces that the login screens poll, and
 * lets a host swap either one. Calls go through Platform() or HSP(), which pick the installed
 * object or else a static forwarder to the manager. Operations that need a registered Java object
 * test for it first and return false without touching the manager. The values for web requests are
 * read through the same Platform() choice, so screens and requests see one state.
 */
#include "Common/Classes/Game/UI/Login/PlatformLoginState.h"

#include "Common/Classes/Manager/HSPManager.h"
#include "Common/Classes/Manager/PlatformManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Platform/JavaBridge.h"

namespace {

// PlatformManager. Only the U8 SDK has a login on this system; it starts when the activity has
// registered its U8 object.
class ManagerPlatformLogin : public IPlatformLogin {
public:
    int GetLoginStatus() const override { return Manager()->GetLoginStatus(); }
    void SetLoginStatus(int status) override { Manager()->SetLoginStatus(status); }
    int GetPlatformType() const override { return Manager()->m_platformType; }
    void SetPlatformType(int kind) override { Manager()->m_platformType = kind; }
    int GetLinkingType() const override { return Manager()->m_linkingType; }
    void SetLinkingType(int kind) override { Manager()->m_linkingType = kind; }
    bool GetLinkingFlag() const override { return Manager()->m_linkingFlag; }
    void SetLinkingFlag(bool flag) override { Manager()->m_linkingFlag = flag; }
    int GetLinkingChoice() const override { return Manager()->m_linkingChoice; }
    void SetLinkingChoice(int userId) override { Manager()->m_linkingChoice = userId; }
    std::string GetNickname() const override { return Manager()->m_nickname; }
    void SetNickname(const std::string& nickname) override { Manager()->m_nickname = nickname; }

    bool Login(bool linking) override {
        PlatformManager* manager = Manager();
        // The linking kind and the platform kind are separate fields: with linking true, a linking
        // type of U8SDK passes the test below even when the platform type is another kind.
        const int kind = linking ? manager->m_linkingType : manager->m_platformType;
        // Refusing before the manager is called leaves the login status as it was, so the caller
        // has to take false as the end of the attempt.
        if (kind != EPlatformType::U8SDK || !JavaBridge::IsRegistered(JavaBridge::Family::U8)) return false;
        manager->Login(linking);
        return true;
    }
    std::string GetAccessToken(bool linking) override { return Manager()->GetAccessToken(linking); }
    std::string GetU8UserID() override { return Manager()->GetU8UserID(); }
    std::string GetU8Channel() override { return Manager()->GetU8Channel(); }
    // No Java method serves it on this system.
    bool GetAccessUserInfomation() override { return false; }
    void SetGooglePlayServiceLogin() override { Manager()->SetGooglePlayServiceLogin(); }
    bool IsGoogleSignedIn() override { return Manager()->IsGoogleSignedIn(); }

private:
    static PlatformManager* Manager() { return PlatformManager::Instance(); }
};

// HSPManager: an operation starts when the HSP controller has registered; the login kinds HSP offers
// are guest, Google and Facebook.
class ManagerHSPLogin : public IHSPLogin {
public:
    int GetProcessStatus() const override { return Manager()->GetProcessStatus(); }
    void SetProcessStatus(int status) override { Manager()->SetProcessStatus(status); }
    bool TermsInitHSP() override {
        // Tested ahead of the manager call, so a refused operation leaves the process status
        // unchanged; the other operations that return a bool follow the same order.
        if (!Registered()) return false;
        Manager()->TermsInitHSP();
        return true;
    }
    bool AutoLoginHSP() override {
        if (!Registered()) return false;
        Manager()->AutoLoginHSP();
        return true;
    }
    bool SelectLoginHSP(int kind) override {
        if (!Registered()) return false;
        // Game Center, which the interface also lists, is refused here even when HSP is
        // registered.
        if (kind != _HSP_TYPE::Guest && kind != _HSP_TYPE::Google && kind != _HSP_TYPE::Facebook)
            return false;
        Manager()->SelectLoginHSP(kind);
        return true;
    }
    bool ChangeNickNameHSP(const std::string& nickname) override {
        if (!Registered()) return false;
        Manager()->ChangeNickNameHSP(nickname);
        return true;
    }
    void RequestProductInfoHSP() override { Manager()->RequestProductInfoHSP(); }
    std::int64_t GetMemberNumber() const override { return Manager()->GetMemberNumber(); }
    std::string GetHSPID() const override { return Manager()->GetHSPID(); }
    int GetHSPLoginType() const override { return Manager()->GetHSPLoginType(); }

private:
    static HSPManager* Manager() { return HSPManager::Instance(); }
    static bool Registered() { return JavaBridge::IsRegistered(JavaBridge::Family::HSP); }
};

// Holds no state of its own; each fill takes a fresh snapshot of the platform login.
class LoginAccountValues : public IPlatformAccountValues {
public:
    void FillPlatformValues(WebRequestParameters& values) override {
        // Looked up on every call, so a platform installed after AccountValues() was handed out is
        // still the one read.
        IPlatformLogin* platform = PlatformLoginState::Platform();
        values.platformKind = platform->GetPlatformType();
        // The flag selects whose token is fetched: false goes with platformKind, true further down
        // with linkingKind.
        values.accessToken = platform->GetAccessToken(false);
        values.linkingKind = platform->GetLinkingType();
        values.linkingToken = platform->GetAccessToken(true);
        values.nickname = platform->GetNickname();
        values.linkingChoice = platform->GetLinkingChoice();
        values.u8UserId = platform->GetU8UserID();
        values.u8Channel = platform->GetU8Channel();
    }
};

// Null means the default over the manager is in use. Neither pointer is owned, so whoever installs
// an object must keep it alive until another object or null replaces it.
IPlatformLogin* g_platform = nullptr;
IHSPLogin* g_hsp = nullptr;

}  // namespace

namespace PlatformLoginState {

IPlatformLogin* Platform() {
    // Created on the first call and kept until the program ends. It only forwards, so switching to
    // an installed object and back loses nothing the manager holds.
    static ManagerPlatformLogin managers;
    return g_platform != nullptr ? g_platform : &managers;
}

IHSPLogin* HSP() {
    static ManagerHSPLogin managers;
    return g_hsp != nullptr ? g_hsp : &managers;
}

// Returns the raw pointer, not Platform(), so a caller can put back exactly what it found: with
// the default in use it gets null, and installing that null later restores the default.
IPlatformLogin* InstallPlatform(IPlatformLogin* platform) {
    IPlatformLogin* previous = g_platform;
    g_platform = platform;
    return previous;
}

IHSPLogin* InstallHSP(IHSPLogin* hsp) {
    IHSPLogin* previous = g_hsp;
    g_hsp = hsp;
    return previous;
}

IPlatformAccountValues* AccountValues() {
    static LoginAccountValues values;
    return &values;
}

}  // namespace PlatformLoginState
