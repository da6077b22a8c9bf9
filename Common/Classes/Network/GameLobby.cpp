// The lobby service's frame: set-up, reset, the time-out and the friend timers, the local operations and
// the prices of purchases. The requests are in GameLobbyRequests.cpp, the replies in GameLobbyReplies.cpp.
#include "Common/Classes/Network/GameLobby.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Network/Account.h"
#include "Engine/Base/Log.h"

namespace {

template <typename T>
const T* Table(const char* name) {
    // Null until the data manager exists, so each caller tests the result and does without the
    // table. Testing HasInstance first means that a lookup here does not ask for an instance that
    // is not there.
    if (!DataManager::HasInstance()) return nullptr;
    return DataManager::Instance()->GetTable<T>(name);
}

// A table price as a whole amount (truncated; what cannot be one counts as 0).
int TruncatedPrice(float price) {
    // NaN and both infinities end here; the range tests below would let NaN through to the cast.
    if (!std::isfinite(price)) return 0;
    // The limits are compared as doubles because a float cannot hold 2147483647 exactly, and
    // before the cast because converting an out-of-range value to int is undefined. So 4.99 gives
    // 4, -4.99 gives -4 and 3e9 gives 2147483647.
    const double value = std::trunc(static_cast<double>(price));
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// The tutorial stages whose rewards the tutorial shows before the server grants them.
constexpr int kFirstTutorialStage = 1001;
constexpr int kSecondTutorialStage = 1002;
// The "singlescenario" reward kind of coin.
constexpr int kScenarioCoinReward = 2;

_rewardInfo Reward(int kind, int amount, int itemId = 0) {
    _rewardInfo reward;
    reward.kind = static_cast<std::uint8_t>(kind);
    reward.amount = amount;
    reward.itemId = itemId;
    return reward;
}

}  // namespace

GameLobby::~GameLobby() = default;

void GameLobby::Initialize() {
    ENGINE_ASSERT_GL_THREAD();
    MessageManager* messages = MessageManager::Instance();
    // Taking out an earlier registration first keeps a repeated Initialize from leaving the
    // service registered twice.
    messages->UnregisterObjerver(this);
    messages->RegisterObjerver(this);
    m_registered = true;
    Clear();
}

// The flag makes a second call do nothing, and the instance test allows for a message manager that
// is already gone at shutdown. The lists keep their contents.
void GameLobby::Destroy() {
    if (!m_registered) return;
    m_registered = false;
    if (MessageManager::HasInstance()) MessageManager::Instance()->UnregisterObjerver(this);
}

// The account pointer, the request time-out and the registration survive, so a cleared service can
// take the next request without being set up again.
void GameLobby::Clear() {
    IGameService<GameLobbyType>::Clear();
    friendList.clear();
    candidateList.clear();
    mailList.clear();
    rewardList.clear();
    acceptedLordCards.clear();
    boughtLordCards.clear();
    gainedGenerals.clear();
    boughtItems.clear();
    invitedRooms.clear();
    gameServerHost.clear();
    gameServerPort = 0;
    gameRoomNumber = 0;
    gameRoomKey = 0;
    deckLordCard = 0;
    composeTarget = 0;
    mixResultCard = 0;
    promotedLordId = 0;
    promoteCard = 0;
    costAmount = 0;
    friendSecondsCarry = 0.0f;
    deckGenerals.clear();
    composeMaterials.clear();
    costType = kNoCostType;
    // The fresh flags must fall together with the lists: a flag left set would let the next list
    // request answer at once from an empty cache.
    friendListFresh = false;
    mailListFresh = false;
    webPageOpen = false;
    secondRewardFlag = 0;
    ClearBuyingCashData();
    readMailText.clear();
    mailTextBuffer.clear();
    m_nextPage.clear();
    m_pendingSeconds = 0.0f;
}

void GameLobby::Update(float dt) {
    ENGINE_ASSERT_GL_THREAD();
    // Written as a negated test so that NaN fails it too. One NaN or infinite step added to the
    // sums below would stay in them for good.
    if (!(dt > 0.0f) || !std::isfinite(dt)) dt = 0.0f;
    // An idle service also has status 0, the same as a pending one, so the command has to be
    // tested as well; otherwise an idle lobby would time out. This part comes before the login
    // test, so requests time out without a login too.
    if (status == kPending && command != ECommand::Done && command != ECommand::Idle) {
        m_pendingSeconds += dt;
        if (m_pendingSeconds >= m_requestTimeout) {
            engine::logWarning("lobby: request %d had no answer within %.0f s", command,
                               static_cast<double>(m_requestTimeout));
            m_pendingSeconds = 0.0f;
            Fail();
        }
    }
    if (m_account == nullptr || !m_account->userInfo.loggedIn) return;
    friendSecondsCarry += dt;
    // The carry has already grown at this point, so time spent logged in but without the table is
    // not lost: it is applied once the table is there.
    if (Table<GameConfigData>("game_config") == nullptr) return;
    // At most one day is taken per call, which keeps the cast within int; what is left over stays
    // in the carry for later frames. With 0.7 carried and a step of 0.5 the sum is 1.2: the timers
    // move by 1 and about 0.2 stays.
    const int seconds = static_cast<int>(std::min(friendSecondsCarry, 86400.0f));
    if (seconds <= 0) return;
    friendSecondsCarry -= static_cast<float>(seconds);
    AdjustTime(seconds);
}

std::int32_t GameLobby::OwnUid() const {
    return m_account != nullptr ? m_account->userInfo.uid : 0;
}

void GameLobby::Begin(int operation) {
    m_nextPage.clear();
    m_pendingSeconds = 0.0f;
    SetPending(operation);
}

// Goes straight to done without Begin, so no request is counted as pending and the page counts
// stay as they were.
void GameLobby::AnswerFromCache() {
    m_pendingSeconds = 0.0f;
    Succeed();
}

// ---- local operations

void GameLobby::GetInvitedRoomInfo(int roomNumber, int inviterUid, int) {
    // The key's roomKey can stay 0 because the map's ordering ignores it. The stored invitation
    // supplies the real one below.
    _INVITED_ROOMINFO_KEY key;
    key.roomNumber = roomNumber;
    key.inviterUid = inviterUid;
    const auto found = invitedRooms.find(key);
    if (found != invitedRooms.end() && found->second) {
        const _INVITED_ROOMINFO& room = *found->second;
        gameServerHost = room.host;
        gameServerPort = room.port;
        gameRoomNumber = room.roomNumber;
        gameRoomKey = room.roomKey;
        Succeed();
    } else {
        Fail();
    }
}

// Reading takes the amount: a second call gives 0 until acceptedJade is set again.
int GameLobby::GetAcceptJadeCount() {
    const int jade = acceptedJade;
    acceptedJade = 0;
    return jade;
}

// The caller shares ownership, so the record stays valid even if it leaves mailList meanwhile.
// Empty entries are skipped.
std::shared_ptr<_MailInfo> GameLobby::GetMailInfo(std::int32_t mailId) const {
    for (const auto& mail : mailList) {
        if (mail && mail->mailId == mailId) return mail;
    }
    return nullptr;
}

std::shared_ptr<_CollectListInfo> GameLobby::GetCollectLordInfo(int lordId) const {
    for (const auto& lord : collectedLords) {
        if (lord && lord->lordId == lordId) return lord;
    }
    return nullptr;
}

bool GameLobby::GetCollectGeneralInfo(int generalId) const {
    return std::find(collectedGenerals.begin(), collectedGenerals.end(), generalId) !=
           collectedGenerals.end();
}

// Later entries move down by one, so a position held from before the call may then name a
// different mail. A negative number turned into an index becomes huge and is ignored.
void GameLobby::RemoveMailInfo(std::size_t index) {
    if (index < mailList.size()) mailList.erase(mailList.begin() + static_cast<long>(index));
}

// Works on candidateList alone; friendList is not touched.
void GameLobby::RemoveFriendList(std::size_t index) {
    if (index < candidateList.size()) candidateList.erase(candidateList.begin() + static_cast<long>(index));
}

void GameLobby::ClearProductCost() {
    costType = kNoCostType;
    costAmount = 0;
}

void GameLobby::ClearBuyingCashData() {
    cashProductId = 0;
    cashPieceCount = 0;
    cashPieceIndex = 0;
    cashPurchaseText.clear();
}

// Must come before UpdateProductCost, which replaces the amount alone; called after it, this would
// overwrite the table price with the amount given.
void GameLobby::KeepCost(int type, int amount) {
    costType = type;
    costAmount = amount;
}

void GameLobby::UpdateProductCost(int row) {
    const ShopData* shop = Table<ShopData>("shop");
    const _SHOP_DATA* record = shop != nullptr ? shop->GetDataFromIndex(row) : nullptr;
    // The lookup falls back to the first row: only the row asked for has the price.
    if (record == nullptr || record->id != row) {
        engine::logWarning("lobby: no shop row %d; the purchase keeps the amount it was given", row);
        return;
    }
    costAmount = TruncatedPrice(record->price);
}

void GameLobby::UpdateProductCost(int shopType, int product) {
    const ShopData* shop = Table<ShopData>("shop");
    // Row 0 stands for no match here, and the kept amount then stays.
    const int row = shop != nullptr ? shop->GetDataIndex(shopType, product) : 0;
    if (row != 0) UpdateProductCost(row);
}

// ---- friend timers

void GameLobby::AdjustTime(int seconds) {
    for (const auto& entry : friendList) {
        if (!entry) continue;
        // Summed in 64 bits and then clamped, since a 32-bit sum could overflow: 2147483600 plus
        // 100 stops at 2147483647. Only energySeconds moves with time; jadeDisabled holds its
        // value until a setter changes it.
        const long long sum = static_cast<long long>(entry->energySeconds) + seconds;
        entry->energySeconds = static_cast<std::int32_t>(std::clamp<long long>(
            sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    }
}

// Zero is a new starting point, not a stop: AdjustTime goes on counting from it.
void GameLobby::SetEnergyTimeDiable(std::int32_t friendUid) {
    for (const auto& entry : friendList) {
        if (entry && entry->uid == friendUid) entry->energySeconds = 0;
    }
}

void GameLobby::SetJadeTimeDisable(std::int32_t friendUid, std::int32_t value) {
    for (const auto& entry : friendList) {
        if (entry && entry->uid == friendUid) entry->jadeDisabled = value;
    }
}

void GameLobby::SetJadeTimeDisableAll(std::int32_t value) {
    for (const auto& entry : friendList) {
        if (entry) entry->jadeDisabled = value;
    }
}

// Lowers jadeFlag only; the separate jadeDisabled value stays as it is.
void GameLobby::SetJadeEnable(std::int32_t friendUid) {
    for (const auto& entry : friendList) {
        if (entry && entry->uid == friendUid) entry->jadeFlag = false;
    }
}

void GameLobby::SetJadeEnableAll() {
    for (const auto& entry : friendList) {
        if (entry) entry->jadeFlag = false;
    }
}

// ---- tutorial

void GameLobby::ChangeMyLordForTutorial() {
    if (m_account != nullptr) m_account->TutorialChangeLord();
}

void GameLobby::ChangeMyGeneralForTutorial(int lordCard, const std::vector<std::int32_t>& generals) {
    // The deck fields are filled before the account is called, because the account works from the
    // values kept here.
    deckLordCard = lordCard;
    deckGenerals = generals;
    if (m_account != nullptr) m_account->FillGeneralForTutorial();
}

// A local mark on the first cube only; no request goes out.
void GameLobby::TutorialCubeOpen() {
    if (!cubeList.empty() && cubeList.front()) cubeList.front()->opened = true;
}

void GameLobby::FillTutorialRewardTemporary(bool firstPart) {
    rewardList.clear();
    const int stage = firstPart ? kFirstTutorialStage : kSecondTutorialStage;
    const SingleScenarioData* scenarios = Table<SingleScenarioData>("singlescenario");
    const _SINGLESCENARIO_DATA* row = scenarios != nullptr ? scenarios->GetDataByIndex(stage) : nullptr;
    if (row != nullptr && row->id != stage) row = nullptr;  // the lookup falls back to the first row
    // The stage's coin reward: its first reward group of coin. Its lord experience: column 46.
    int coin = 0;
    if (row != nullptr) {
        for (int g = 0; g < 5; ++g) {
            // The first matching group wins: with kinds 1, 2, 2 the coin comes from the second
            // group. Without a row or a match it stays 0, and the second part still lists a coin
            // reward of 0.
            if (row->rewardKind[g] == kScenarioCoinReward) {
                coin = row->rewardValue1[g];
                break;
            }
        }
    }
    if (firstPart) {
        // Stays 0 when there is no account or the deck's lord card is not found; the card reward
        // is listed all the same.
        int lordId = 0;
        if (m_account != nullptr) {
            if (const auto card =
                    m_account->GetLordCardInfo(static_cast<std::int32_t>(m_account->userInfo.deck.lord)))
                lordId = card->lordId;
        }
        rewardList.push_back(Reward(SERVER_REWARD_TYPE::UserExp, 100));
        rewardList.push_back(Reward(SERVER_REWARD_TYPE::LordExp, 100));
        rewardList.push_back(Reward(SERVER_REWARD_TYPE::LordCard, 2, lordId));
    } else {
        rewardList.push_back(Reward(SERVER_REWARD_TYPE::LordExp, 100));
        rewardList.push_back(Reward(SERVER_REWARD_TYPE::Coin, coin));
    }
    // The amount comes from the table row, not from the fixed 100 put in the list. Without the row
    // the rewards are still listed, but the account is left alone.
    if (m_account != nullptr && row != nullptr) m_account->UpdateLordExp(row->value46);
}

// ---- lists

void GameLobby::RemoveFriend(std::int32_t uid, std::vector<std::shared_ptr<_FriendInfo>>& list) {
    // The entries that stay keep their order, and empty ones are not removed. The caller picks the
    // list, so the same code serves friends and candidates.
    list.erase(std::remove_if(
                   list.begin(), list.end(),
                   [uid](const std::shared_ptr<_FriendInfo>& entry) { return entry && entry->uid == uid; }),
               list.end());
}

void GameLobby::RemoveAllMailList(std::int32_t mailId) {
    const auto found = std::find_if(
        mailList.begin(), mailList.end(),
        [mailId](const std::shared_ptr<_MailInfo>& mail) { return mail && mail->mailId == mailId; });
    // Later mails with the same id stay. The test is needed because erasing end() is undefined.
    if (found != mailList.end()) mailList.erase(found);
}
