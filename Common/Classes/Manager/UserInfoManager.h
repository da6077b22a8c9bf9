// Holds the lobby's top bar (the user-info bar) so that screens that do not own it can enable and
// disable it. The bar is not retained: the screen that builds it registers it and clears it when it
// leaves the scene. Every forwarding call does nothing while no bar is held. GL thread only.
#pragma once

#include "Common/Classes/Util/Singleton.h"

// What the holder forwards to the top bar; the top-bar screen implements it.
class IUserInfoBar {
public:
    virtual ~IUserInfoBar() = default;
    virtual void SetEnableButton(bool enable) = 0;
    virtual void SetEnableBack(bool enable) = 0;
};

class UserInfoManager : public Singleton<UserInfoManager> {
public:
    void Initialize() override {}
    // Forgets the bar.
    void Destroy() override { Clear(); }

    void SetUserInfoUI(IUserInfoBar* bar) { m_bar = bar; }
    IUserInfoBar* GetUserInfoUI() const { return m_bar; }
    // Forgets the bar.
    void Clear() { m_bar = nullptr; }

    // The bar's buttons on / off.
    void Enable();
    void Disable();
    // The bar's buttons off, then its back button on.
    void DisableWithoutBack();
    void SetEnableBack(bool enable);

private:
    friend class Singleton<UserInfoManager>;
    UserInfoManager() = default;

    IUserInfoBar* m_bar = nullptr;
};
