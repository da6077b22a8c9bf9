#include "Common/Classes/Game/UI/Lobby/NetworkSinglePlay.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Engine/Base/Log.h"

namespace {

constexpr std::size_t kSettledKept = 16;
constexpr int kNone = 0;
constexpr int kDailyLimitColumn = 4;  // the "vip" row's daily scenario plays

Account& TheAccount() {
    return LobbyServices::Get()->GetAccount();
}
GameLobby& TheLobby() {
    return LobbyServices::Get()->GetLobby();
}

}  // namespace

// A new request of a service overtakes the one still waiting there (its ticket reads as failed), as a
// service has one command under way. A request that could not be sent fails at once.
int NetworkSinglePlay::Begin(Waiting& slot, int command, bool sent) {
    if (slot.ticket != kNone) Settle(slot, Failed);
    const int ticket = m_nextTicket++;
    slot.ticket = ticket;
    slot.command = command;
    slot.waited = 0;
    if (!sent) Settle(slot, Failed);
    return ticket;
}

void NetworkSinglePlay::Settle(Waiting& slot, int state) {
    m_settled.emplace_back(slot.ticket, state);
    if (m_settled.size() > kSettledKept)
        m_settled.erase(m_settled.begin(), m_settled.end() - static_cast<long>(kSettledKept));
    slot.ticket = kNone;
}

int NetworkSinglePlay::QuickLogin(const std::string& language) {
    Account& account = TheAccount();
    const bool sent = account.QuickLogin(language);
    return Begin(m_account, account.command, sent);
}

void NetworkSinglePlay::ClearReward() {
    TheLobby().ClearReward();
}

int NetworkSinglePlay::GetSingleReward(int stage, int playSeconds, int round) {
    GameLobby& lobby = TheLobby();
    lobby.GetSingleReward(stage, playSeconds, round);
    return Begin(m_lobby, GameLobbyType::ECommand::GetSingleReward, true);
}

int NetworkSinglePlay::RetrySingle() {
    TheLobby().RetrySingle();
    return Begin(m_lobby, GameLobbyType::ECommand::RetrySingle, true);
}

int NetworkSinglePlay::RequestTutorialClear(int tutorial) {
    TheLobby().RequestTutorialClear(tutorial);
    return Begin(m_lobby, GameLobbyType::ECommand::RequestTutorialClear, true);
}

int NetworkSinglePlay::GetTicketState(int ticket) const {
    if (ticket != kNone && (ticket == m_account.ticket || ticket == m_lobby.ticket)) return Pending;
    for (const auto& settled : m_settled)
        if (settled.first == ticket) return settled.second;
    return Failed;
}

std::vector<SingleReward> NetworkSinglePlay::GetRewardList() const {
    std::vector<SingleReward> rewards;
    for (const _rewardInfo& info : TheLobby().rewardList) {
        SingleReward reward;
        reward.kind = info.kind;
        reward.value1 = info.amount;
        reward.value2 = info.itemId;
        rewards.push_back(reward);
    }
    return rewards;
}

int NetworkSinglePlay::GetGold() const {
    return static_cast<int>(TheAccount().userInfo.cash);
}

int NetworkSinglePlay::GetScenarioPlaysToday() const {
    return static_cast<int>(TheAccount().userInfo.dailyScenarioPlays);
}

int NetworkSinglePlay::GetDailyScenarioLimit() const {
    const auto* table = DataManager::Instance()->GetTable<VipData>("vip");
    const _VIP_DATA* row = table != nullptr ? table->GetData(TheAccount().userInfo.vipLevel) : nullptr;
    return row != nullptr ? row->values[kDailyLimitColumn] : 0;
}

void NetworkSinglePlay::SetSystemTutorialStart(bool started) {
    TheAccount().SetSystemTutorialStart(started);
}

void NetworkSinglePlay::ClearTutorialProgress() {
    Account& account = TheAccount();
    account.tutorialEndFlag = false;
    account.tutorialNotice = false;
}

// A waiting request ends when its service's command turns done; a lobby that took up another command
// in between (another screen's request) has answered that one, and the wait fails (the account's login
// passes through the commands of its steps on its way). No reply within the time limit fails too.
void NetworkSinglePlay::Follow(Waiting& slot, int command, int status, int doneCommand, bool single,
                               float dt) {
    if (slot.ticket == kNone) return;
    if (command == doneCommand) {
        Settle(slot, status == 1 ? Succeeded : Failed);
        return;
    }
    if (single && command != slot.command) {
        engine::logWarning("single play: request %d overtaken by command %d", slot.command, command);
        Settle(slot, Failed);
        return;
    }
    slot.waited += dt;
    if (slot.waited >= m_replySeconds) {
        engine::logWarning("single play: no reply to request %d within %.0f s", slot.command,
                           static_cast<double>(m_replySeconds));
        Settle(slot, Failed);
    }
}

void NetworkSinglePlay::Update(float dt) {
    const Account& account = TheAccount();
    Follow(m_account, account.command, account.status, AccountType::kDoneCommand, false, dt);
    const GameLobby& lobby = TheLobby();
    Follow(m_lobby, lobby.command, lobby.status, GameLobbyType::kDoneCommand, true, dt);
}
