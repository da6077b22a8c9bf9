/*
 * Passes each call straight to a manager singleton, while Install and Uninstall swap the installed
 * interface first, then look at what the swap returned and undo it if that was another object.
 */
#include "Common/Classes/App/PlatformServices.h"

#include "Common/Classes/Manager/HSPManager.h"
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Manager/U8SDKManager.h"

void PlatformServices::NotifyNetwork() {
    if (MessageManager::HasInstance()) MessageManager::Instance()->Notify();
}

void PlatformServices::DisconnectToLobbyServer() {
    if (MessageManager::HasInstance()) MessageManager::Instance()->DisconnectToLobbyServer();
}

void PlatformServices::WithDrawHSP() {
    HSPManager::Instance()->WithDrawHSP();
}

int PlatformServices::GetHSPProcessStatus() const {
    return HSPManager::Instance()->GetProcessStatus();
}

void PlatformServices::SetHSPProcessStatus(int status) {
    HSPManager::Instance()->SetProcessStatus(status);
}

std::string PlatformServices::GetHSPMemberNumber() const {
    return std::to_string(HSPManager::Instance()->GetMemberNumber());
}

void PlatformServices::SetPurchaseStatus(int status) {
    U8SDKManager::Instance()->SetPurchaseStatus(status);
}

PlatformServices& PlatformServices::Shared() {
    // Built on the first call and kept until the process exits, so the installed pointer stays
    // valid and its address identifies this instance.
    static PlatformServices services;
    return services;
}

void PlatformServices::Install() {
    IPlatformServices* previous = OnlineServices::InstallPlatform(&Shared());
    // A second Install gets &Shared() back and leaves it in place.
    if (previous != nullptr && previous != &Shared()) OnlineServices::InstallPlatform(previous);
}

void PlatformServices::Uninstall() {
    IPlatformServices* previous = OnlineServices::InstallPlatform(nullptr);
    // Null or &Shared() here means the slot stays empty; another interface goes back in.
    if (previous != nullptr && previous != &Shared()) OnlineServices::InstallPlatform(previous);
}
