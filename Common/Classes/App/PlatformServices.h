// The platform managers and the message manager behind the screens' platform interface
// (IPlatformServices): the HSP account's withdrawal and its process status and member number go to
// HSPManager, the payment status to U8SDKManager, the network pump and the lobby disconnection to
// MessageManager (nothing while it does not exist).
//
// The launch installs one (Install) unless something else is installed already, and takes it away at
// teardown (Uninstall). GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/OnlineServices.h"

class PlatformServices : public IPlatformServices {
public:
    void NotifyNetwork() override;
    void SetLobbyInitialized(bool initialized) override { m_lobbyInitialized = initialized; }
    bool IsLobbyInitialized() const { return m_lobbyInitialized; }
    void DisconnectToLobbyServer() override;
    void WithDrawHSP() override;
    int GetHSPProcessStatus() const override;
    void SetHSPProcessStatus(int status) override;
    // The member number in decimal.
    std::string GetHSPMemberNumber() const override;
    void SetPurchaseStatus(int status) override;

    // Installs the one instance when no other platform interface is installed.
    static void Install();
    // Takes it away again when it is the one installed.
    static void Uninstall();
    static PlatformServices& Shared();

private:
    bool m_lobbyInitialized = false;
};
