/*
 * Keeps one account service over ServiceSystem's account and puts it into OnlineServices from the
 * first Attach to the matching last Detach, with a nesting count and the service it displaced held
 * in file-level state.
 */
#include "Common/Classes/Game/UI/Login/NetworkAccount.h"

#include <memory>

#include "Common/Classes/Game/UI/OnlineServices.h"
#include "Common/Classes/Network/OnlineServiceAdapters.h"
#include "Common/Classes/Network/ServiceSystem.h"

namespace {

int g_attached = 0;
IAccountService* g_previous = nullptr;
std::unique_ptr<NetworkAccountService> g_service;
const Account* g_account = nullptr;  // the account g_service reads

}  // namespace

namespace NetworkAccount {

IAccountService* Service() {
    Account& account = ServiceSystem::Instance()->GetAccount();
    if (g_service == nullptr || g_account != &account) {
        // The services were made again (a new launch): the screens read the new account.
        auto service = std::make_unique<NetworkAccountService>(account);
        // Installed before the move below frees the old service, so OnlineServices is not left
        // with a pointer to a deleted object.
        if (g_service != nullptr && OnlineServices::Account() == g_service.get())
            OnlineServices::InstallAccount(service.get());
        g_service = std::move(service);
        g_account = &account;
    }
    return g_service.get();
}

void Attach() {
    if (g_attached++ > 0) return;
    IAccountService* previous = OnlineServices::InstallAccount(Service());
    g_previous = previous == Service() ? nullptr : previous;
}

void Detach() {
    // A Detach without an Attach does nothing; with two attachments, the first Detach only lowers
    // the count to 1.
    if (g_attached == 0 || --g_attached > 0) return;
    if (OnlineServices::Account() == Service() && !ServiceSystem::Instance()->GetAccount().userInfo.loggedIn)
        OnlineServices::InstallAccount(g_previous);
    g_previous = nullptr;
}

}  // namespace NetworkAccount
