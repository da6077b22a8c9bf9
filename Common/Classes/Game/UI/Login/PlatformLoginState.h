// What the login screens and the options popups use of the outside login platforms: the login state of
// PlatformManager (the U8 SDK in use; Facebook, Google, Game Center and Kakao by their codes) and of
// HSPManager, each behind a small interface.
//
// The screens poll the statuses each frame and put them back to idle once they have acted (the platform
// never calls a screen). An operation that starts something returns true: its outcome arrives later as a
// status. One that has nothing to start on this device (no SDK object registered for it, a kind the
// platform does not offer) returns false and sets no status, so the screen ends its wait at once instead
// of waiting for an answer that cannot come.
//
// The defaults forward to the platform managers (made on first use); a host or a test installs its own
// (Install*). The installed objects are not owned. GL thread only, except that the statuses may be
// written by the platform's own threads (the managers' atomics).
#pragma once

#include <cstdint>
#include <string>

class IPlatformAccountValues;

// PlatformManager's login state. Login status: 4 idle, 0 running, 1 done, 2 failed.
class IPlatformLogin {
public:
    static constexpr int kIdle = 4;
    static constexpr int kRunning = 0;
    static constexpr int kDone = 1;
    static constexpr int kFailed = 2;

    virtual ~IPlatformLogin() = default;
    virtual int GetLoginStatus() const = 0;
    virtual void SetLoginStatus(int status) = 0;
    // EPlatformType::Type (0 Guest ... 5 U8SDK, 6 none).
    virtual int GetPlatformType() const = 0;
    virtual void SetPlatformType(int kind) = 0;
    // The platform being linked by the options popup, its flag and the account chosen after a linking.
    virtual int GetLinkingType() const = 0;
    virtual void SetLinkingType(int kind) = 0;
    virtual bool GetLinkingFlag() const = 0;
    virtual void SetLinkingFlag(bool flag) = 0;
    virtual int GetLinkingChoice() const = 0;
    virtual void SetLinkingChoice(int userId) = 0;
    // The nickname typed at the first login.
    virtual std::string GetNickname() const = 0;
    virtual void SetNickname(const std::string& nickname) = 0;

    // The login of the kind in question (the linking kind when linking, else the platform kind); false
    // when nothing was started.
    virtual bool Login(bool linking) = 0;
    // The token of the kind in question ("" when it has none).
    virtual std::string GetAccessToken(bool linking) = 0;
    virtual std::string GetU8UserID() = 0;
    virtual std::string GetU8Channel() = 0;
    // The platform account's details (Kakao); false when nothing was started.
    virtual bool GetAccessUserInfomation() = 0;
    virtual void SetGooglePlayServiceLogin() = 0;
    virtual bool IsGoogleSignedIn() = 0;
};

// HSPManager's state. Process status: 0 idle, 1 running, 2 done, 3 failed.
class IHSPLogin {
public:
    static constexpr int kIdle = 0;
    static constexpr int kRunning = 1;
    static constexpr int kDone = 2;
    static constexpr int kFailed = 3;

    virtual ~IHSPLogin() = default;
    virtual int GetProcessStatus() const = 0;
    virtual void SetProcessStatus(int status) = 0;
    // Each false when nothing was started.
    virtual bool TermsInitHSP() = 0;
    virtual bool AutoLoginHSP() = 0;
    // 1 guest, 2 Game Center, 3 Google, 4 Facebook.
    virtual bool SelectLoginHSP(int kind) = 0;
    virtual bool ChangeNickNameHSP(const std::string& nickname) = 0;
    virtual void RequestProductInfoHSP() = 0;
    virtual std::int64_t GetMemberNumber() const = 0;
    virtual std::string GetHSPID() const = 0;
    // _HSP_TYPE::Type of the HSP account.
    virtual int GetHSPLoginType() const = 0;
};

namespace PlatformLoginState {

// The installed objects, or the defaults over the managers.
IPlatformLogin* Platform();
IHSPLogin* HSP();
// nullptr restores the default; each returns the previous one (null when it was the default).
IPlatformLogin* InstallPlatform(IPlatformLogin* platform);
IHSPLogin* InstallHSP(IHSPLogin* hsp);

// The web requests' platform values (the account's IPlatformAccountValues) read from the installed
// platform login: the platform and linking kinds, both tokens, the nickname, the linking choice, the U8
// user id and channel. The launch hands it to the account.
IPlatformAccountValues* AccountValues();

}  // namespace PlatformLoginState
