/*
 * Backs the lobby with one of two implementations of the same interface. The offline one keeps its
 * own account, lobby and room records, marks a request pending on them and lets Update settle it
 * two ticks later, so callers poll it just as they poll a server. The network one holds no state
 * and passes each call on to ServiceSystem or the message manager, while its platform calls do
 * nothing. The functions at the end choose between them through one pointer, where null means
 * offline. Update has to run every frame, or offline requests stay pending.
 */
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"

#include "Common/Classes/Network/OnlineServiceAdapters.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/UI/Lobby/NetworkSinglePlay.h"
#include "Common/Classes/Game/UI/RewardServices.h"
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Network/GameRoom.h"
#include "Common/Classes/Network/ServiceSystem.h"

namespace {

constexpr int kLobbySuccess = GameLobbyType::kSuccessResult;
constexpr int kOfflineEnergy = 5;

// Not owned: whoever installs an implementation keeps it alive until it is replaced. Null selects
// the offline one.
ILobbyServices* g_installed = nullptr;
std::unique_ptr<NetworkLobbyServices> g_network;  // the application's, once a login entered the lobby
// Owned here. The online services are handed only the raw pointer, so it must be taken out there
// before this is reset.
std::unique_ptr<NetworkSinglePlay> g_singlePlay;  // the single-player service over it

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Offline

OfflineLobbyServices::OfflineLobbyServices()
    : m_account(std::make_unique<Account>()),
      m_lobby(std::make_unique<GameLobby>()),
      m_room(std::make_unique<GameRoom>()) {
    // Leaves the account empty, since the tables may not be read yet when the object is built; the
    // first GetAccount fills it.
    Reset();
}

// Defined here because the header only forward-declares Account, GameLobby and GameRoom, and
// unique_ptr needs the complete types to delete them.
OfflineLobbyServices::~OfflineLobbyServices() = default;

// Clears the records in place instead of making new ones, so references handed out earlier stay
// valid. Pending answers go too, otherwise an old request would settle on the cleared records.
// With m_filled false, the next GetAccount builds the account again.
void OfflineLobbyServices::Reset() {
    m_account->Clear();
    m_lobby->Clear();
    m_room->Clear();
    m_pending.clear();
    m_filled = false;
    m_noticeShown = false;
}

// Fills on demand and tries again on each call until the lord table has a row. Until then the
// caller gets the cleared account.
Account& OfflineLobbyServices::GetAccount() {
    if (!m_filled) FillAccount();
    return *m_account;
}

// The first lord of the "lord" table with its five default generals, as the offline match plays it.
void OfflineLobbyServices::FillAccount() {
    const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
    // A missing table and an empty one are treated alike: both give null.
    const _LORD_DATA* lord =
        lords != nullptr && !lords->GetContainer().empty() ? lords->GetContainer().front().get() : nullptr;
    if (lord == nullptr) return;  // the tables are not read yet: fill on a later call
    m_filled = true;
    Account& account = *m_account;
    _UserInfoDetail& user = account.userInfo;
    user.uid = kOfflineUserId;
    user.nickname = "Player";
    user.loggedIn = true;
    user.level = 1;
    user.energy = kOfflineEnergy;
    user.maxEnergy = kOfflineEnergy;
    user.diceId = 1;
    user.nationId = static_cast<std::uint8_t>(lord->nation);
    user.storyStage = 1;
    auto lordCard = std::make_shared<_InvenLordCardInfo>();
    lordCard->uid = 1;
    lordCard->lordId = static_cast<std::uint16_t>(lord->id);
    lordCard->level = 1;
    account.lordCards[lordCard->uid] = lordCard;
    // The deck names cards by their uid, not by lord or general id, so a card must be in the
    // account's map under the uid used here.
    user.deck.lord = static_cast<std::uint32_t>(lordCard->uid);
    // The deck has five slots from the start, and a slot without a default general keeps 0.
    user.deck.generals.assign(5, 0);
    for (int slot = 0; slot < 5; ++slot) {
        if (lord->defaultGeneral[slot] <= 0) continue;
        auto card = std::make_shared<_InvenGeneralCardInfo>();
        // The uid follows the slot, not the count of cards made: if slot 1 is empty, slots 0 and 2
        // still get 101 and 103.
        card->uid = 101 + slot;
        card->generalId = static_cast<std::uint16_t>(lord->defaultGeneral[slot]);
        account.generalCards[card->uid] = card;
        user.deck.generals[static_cast<std::size_t>(slot)] = static_cast<std::uint32_t>(card->uid);
    }
}

// Marks the command pending on the service's record at once, so a poll made right after the
// request already sees it, and queues the outcome for Update.
void OfflineLobbyServices::Answer(Service service, int command, bool succeeds) {
    switch (service) {
        case AccountService:
            m_account->SetPending(command);
            break;
        case Lobby:
            m_lobby->SetPending(command);
            break;
        case Room:
            m_room->SetPending(command);
            break;
    }
    // A later request of the same service overtakes an earlier one's answer, as on the wire.
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        // erase returns the element after the removed one, so the loop must not step again in that
        // case.
        it = it->service == service ? m_pending.erase(it) : it + 1;
    }
    // After the loop above there is at most one entry per service, so the queue holds three at the
    // most.
    m_pending.push_back({service, succeeds, 1});
}

void OfflineLobbyServices::Update(float) {
    std::vector<Pending> waiting;
    for (Pending& pending : m_pending) {
        // The test reads the count before lowering it. A new request has 1: the first Update sees
        // 1, keeps it with 0, and the second sees 0 and answers.
        if (pending.frames-- > 0) {
            waiting.push_back(pending);
            continue;
        }
        // Status 1 is success and 2 is failure. For the lobby and the room the result is the same
        // either way, so only the status tells a failed request from a good one.
        const int status = pending.succeeds ? 1 : 2;
        switch (pending.service) {
            case AccountService:
                m_account->SetDone(status, pending.succeeds ? 0 : AccountType::EResult::NoLobby);
                break;
            case Lobby:
                m_lobby->SetDone(status, kLobbySuccess);
                break;
            case Room:
                m_room->SetDone(status, 0);
                break;
        }
    }
    // Only the entries still waiting are kept; answered ones are dropped here.
    m_pending.swap(waiting);
}

// GetAccount is called for its effect: the player record should be filled before the login reports
// success. The language plays no part offline.
bool OfflineLobbyServices::QuickLogin(const std::string&) {
    GetAccount();
    Answer(AccountService, AccountType::EStatus::Login, true);
    return true;
}

int OfflineLobbyServices::GetNextLobbyPage() {
    return RewardServices::Account()->GetAutoMovingTarget();
}

void OfflineLobbyServices::SetNextLobbyPage(int page) {
    RewardServices::Account()->SetAutoMovingTarget(page);
}

// ---------------------------------------------------------------------------------------------------
// Network

Account& NetworkLobbyServices::GetAccount() {
    return ServiceSystem::Instance()->GetAccount();
}

GameLobby& NetworkLobbyServices::GetLobby() {
    return ServiceSystem::Instance()->GetLobby();
}

GameRoom& NetworkLobbyServices::GetRoom() {
    return ServiceSystem::Instance()->GetRoom();
}

void NetworkLobbyServices::Update(float dt) {
    ServiceSystem::Instance()->Update(dt);
}

void NetworkLobbyServices::RequestMailList() {
    GetLobby().RequestMailList();
}

void NetworkLobbyServices::RequestFriendList() {
    GetLobby().RequestFriendList();
}

void NetworkLobbyServices::ClearMailList() {
    GetLobby().ClearMailList();
}

void NetworkLobbyServices::RequestRanking(int userId) {
    GetLobby().RequestRanking(userId);
}

void NetworkLobbyServices::RequestAchievement() {
    GetLobby().RequestAchievement();
}

void NetworkLobbyServices::RequestDailyAchievement() {
    GetLobby().RequestDailyAchievement();
}

void NetworkLobbyServices::RequestCollectList() {
    GetLobby().RequestCollectList();
}

void NetworkLobbyServices::RequestVipInfo() {
    GetLobby().RequestVipInfo();
}

void NetworkLobbyServices::GetQuickMatchInfo(int mapId, int playerCount) {
    GetLobby().GetQuickMatchInfo(mapId, playerCount);
}

void NetworkLobbyServices::MarketReview() {
    GetLobby().MarketReview();
}

// Counts the list already held and sends no request, so RequestFriendList must have been answered
// for the number to be current.
std::size_t NetworkLobbyServices::GetFriendCount() {
    return GetLobby().friendList.size();
}

// Returns a copy, so the caller's list does not change when a later reply updates the record.
std::vector<int> NetworkLobbyServices::GetCompletedAchievements() {
    const std::vector<std::int32_t>& ids = GetLobby().completedAchievements;
    return std::vector<int>(ids.begin(), ids.end());
}

bool NetworkLobbyServices::IsWebPageOpen() {
    return GetLobby().webPageOpen;
}

void NetworkLobbyServices::JoinRoom(bool rejoin) {
    GetRoom().JoinRoom(rejoin);
}

void NetworkLobbyServices::QuickMatch(int mapId, int playerCount) {
    GetRoom().QuickMatch(mapId, playerCount);
}

int NetworkLobbyServices::GetRoomMapId() {
    return GetRoom().roomInfo.mapId;
}

void NetworkLobbyServices::ClearRoomStoryMode() {
    GetRoom().storyMode = false;
}

bool NetworkLobbyServices::IsGoogleSignedIn() {
    return false;
}

void NetworkLobbyServices::SetGooglePlayServiceLogin() {}

void NetworkLobbyServices::ShowGoogleAchievement() {}

void NetworkLobbyServices::UnlockGoogleAchievement(const std::string&) {}

bool NetworkLobbyServices::IsLinkingLogin() {
    return false;
}

void NetworkLobbyServices::OpenMarket(const std::string&) {}

bool NetworkLobbyServices::QuickLogin(const std::string& language) {
    return GetAccount().QuickLogin(language);
}

int NetworkLobbyServices::GetNextLobbyPage() {
    return GetAccount().nextLobbyPage;
}

void NetworkLobbyServices::SetNextLobbyPage(int page) {
    GetAccount().nextLobbyPage = page;
}

bool NetworkLobbyServices::IsNoticeShown() {
    return MessageManager::Instance()->IsNoticeShown();
}

void NetworkLobbyServices::SetNoticeShown(bool shown) {
    MessageManager::Instance()->SetNoticeShown(shown);
}

// ---------------------------------------------------------------------------------------------------
// The installed one

namespace LobbyServices {

// Built on the first call, so nothing is made while a network implementation is in use and no one
// asks for it.
OfflineLobbyServices& Offline() {
    static OfflineLobbyServices offline;
    return offline;
}

ILobbyServices* Get() {
    return g_installed != nullptr ? g_installed : &Offline();
}

// Takes no ownership. Passing the returned pointer back restores the earlier state, null included,
// which suits a temporary swap.
ILobbyServices* Install(ILobbyServices* services) {
    ILobbyServices* previous = g_installed;
    g_installed = services;
    return previous;
}

// Replaces whatever was installed before. The objects are made only when absent, so a second login
// reuses the same ones.
void InstallNetwork() {
    if (!g_network) g_network = std::make_unique<NetworkLobbyServices>();
    g_installed = g_network.get();
    if (!g_singlePlay) g_singlePlay = std::make_unique<NetworkSinglePlay>();
    OnlineServices::InstallSinglePlay(g_singlePlay.get());
    // The match of a quick match reads the room and the account through the online services.
    if (!NetworkServices::IsInstalled()) NetworkServices::Install();
}

// The pointers to both objects are withdrawn before the objects are destroyed. Were g_network
// reset first, the test in IsNetworkInstalled would fail and g_installed would be left dangling.
void UninstallNetwork() {
    if (IsNetworkInstalled()) g_installed = nullptr;
    // Another single-player service installed since then is left in place.
    if (g_singlePlay && OnlineServices::SinglePlay() == g_singlePlay.get())
        OnlineServices::InstallSinglePlay(nullptr);
    g_singlePlay.reset();
    g_network.reset();
    NetworkServices::Uninstall();
}

// The null test matters: with no network made and nothing installed both pointers are null, and
// the comparison alone would report the offline lobby as the network one.
bool IsNetworkInstalled() {
    return g_network != nullptr && g_installed == g_network.get();
}

}  // namespace LobbyServices
