// The login state of the outside login platform.
//
// Which platform the player logs in with, which one the options page is linking, whether a platform
// login or a Facebook invitation has ended, the nickname typed at the first login; the U8 SDK's token,
// user id and channel fetched from Java on demand. The U8 SDK is the platform in use: Login() starts a
// U8 login for kind 5 and does nothing for the others, whose codes and "LoginType" texts stay.
//
// Login status: 4 idle, 0 a login under way, 1 done, 2 failed. Invite status: 3 idle, 1 sent, 2 failed.
// The Java callbacks store them from their own threads (release); the screens poll them on the GL thread
// (acquire) and put them back to idle once they have acted. Everything else is GL thread only; the
// launch handler creates the manager before any Java callback can arrive.
#pragma once

#include <atomic>
#include <string>

#include "Common/Classes/Util/Singleton.h"

namespace EPlatformType {
enum Type { Guest = 0, Facebook = 1, Google = 2, GameCenter = 3, Kakao = 4, U8SDK = 5, None = 6 };
// The "LoginType" text of a kind ("" for 6 or any other value).
const char* ToLoginType(int kind);
// The kind of a "LoginType" text; 6 for any other text.
int FromLoginType(const std::string& text);
}  // namespace EPlatformType

class PlatformManager : public Singleton<PlatformManager> {
public:
    static constexpr int kLoginIdle = 4;
    static constexpr int kLoginRunning = 0;
    static constexpr int kLoginDone = 1;
    static constexpr int kLoginFailed = 2;
    static constexpr int kInviteIdle = 3;
    static constexpr int kInviteSent = 1;
    static constexpr int kInviteFailed = 2;

    ~PlatformManager() override;

    void Initialize() override {}
    // Every field back to its first value.
    void Destroy() override;

    // A U8 SDK login when the kind in question (the linking kind when linking, else the platform kind) is
    // 5; nothing for the others. The outcome arrives as login status 1 or 2.
    void Login(bool linking);
    void Logout() {}
    // The U8 access token when the kind in question is 5; otherwise "".
    std::string GetAccessToken(bool linking);
    std::string GetU8UserID();
    std::string GetU8Channel();
    std::string GetKakaoUserID() { return std::string(); }
    void SetGooglePlayServiceLogin() {}
    void ShowGoogleAchievement() {}
    void UnLockGoogleAchievement(const std::string& id) {}
    void FacebookInviteFriend() {}
    void GetAccessUserInfomation() {}
    bool IsGoogleSignedIn() { return false; }

    // Any thread.
    int GetLoginStatus() const { return m_loginStatus.load(std::memory_order_acquire); }
    void SetLoginStatus(int status) { m_loginStatus.store(status, std::memory_order_release); }
    int GetInviteStatus() const { return m_inviteStatus.load(std::memory_order_acquire); }
    void SetInviteStatus(int status) { m_inviteStatus.store(status, std::memory_order_release); }

    // Fields, read and written directly by the login, option and friend screens (GL thread).
    int m_platformType = EPlatformType::None;
    std::string m_nickname;
    int m_linkingType = EPlatformType::None;
    int m_linkingChoice = 0;
    bool m_linkingFlag = false;

private:
    friend class Singleton<PlatformManager>;
    PlatformManager();

    int KindInQuestion(bool linking) const { return linking ? m_linkingType : m_platformType; }

    std::atomic<int> m_loginStatus{kLoginIdle};
    std::atomic<int> m_inviteStatus{kInviteIdle};
};
