// The account's share of the lobby and game servers' replies and pushes: the login answers, the lists
// that follow a login, purchases, card and item operations and match results, each applied to the
// account's records.
//
// Each reply is taken only from the connection it belongs to, and only while what it answers is under
// way: the account's own request (the logins, logout, leave), the lobby service's request (purchases and
// card operations, whose kept values the account applies: the cost, the target and material cards, the
// mail), or for pushes a finished login. Everything else is ignored.
#include <algorithm>
#include <cstring>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/AccountArithmetic.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Network/Replies/AccountReplies.h"
#include "Common/Classes/Network/Replies/ReplyRecords.h"
#include "Engine/Base/Log.h"

using AccountArithmetic::Add;
using AccountArithmetic::Saturate;
using Replies::MakeGeneralCard;
using Replies::MakeItem;
using Replies::MakeLordCard;
using ServerProtocol::_payload;

namespace {

// Gives null when there is no data manager. The table may be missing at run time, so every use
// below tests the pointer and skips the step that needs it.
template <typename T>
const T* Table(const char* name) {
    if (!DataManager::HasInstance()) return nullptr;
    return DataManager::Instance()->GetTable<T>(name);
}

// The replies of the game server the account reads; every other reply it reads comes from the lobby.
bool IsGameServerReply(ServerProtocol::command_t id) {
    // Replies 113, 114 and 240 share OnGameReply with these but come over the lobby connection.
    // Adding one of them here would make OnPayload drop it as coming from the wrong server.
    return id == 14 || id == 16 || id == 106 || id == 129 || id == 110;
}

// Reads payload as Reply, logging when a count had to be cut to what the payload holds.
template <class Reply>
bool Read(const _payload& payload, Reply& reply) {
    bool clamped = false;
    // On false the handlers leave without using reply, so a payload that cannot be decoded changes
    // no record. A cut count still passes, with the entries that fitted.
    if (!DecodeReply(payload, &reply, &clamped)) return false;
    if (clamped) {
        engine::logWarning("account: reply %u: a count was cut to what the payload holds",
                           static_cast<unsigned>(Reply::kCommand));
    }
    return true;
}

// Overwrites the VIP fields with the server's values instead of adding to them, so applying the
// same block twice gives the same result.
void ApplyVip(_UserInfoDetail& user, const Replies::VipBlock& vip) {
    user.vipLevel = vip.level;
    user.vipPoint = vip.points;
    user.vipSeconds = static_cast<std::int32_t>(vip.seconds);
    user.vipValueA = vip.valueA;
    user.vipValueB = vip.valueB;
}

// The user record built from the wire record.
_UserInfoDetail MakeUserInfo(const Replies::UserInfo& wire) {
    // Starts from a default record and copies by value. loggedIn is not set here:
    // ApplyLoginSuccess raises it after the whole record has been replaced.
    _UserInfoDetail user;
    user.uid = static_cast<std::int32_t>(wire.uid);
    user.nickname = wire.nickname;
    user.coin = wire.coin;
    user.cash = wire.cash;
    user.userExp = wire.userExp;
    user.rankingPoint = wire.rankingPoint;
    user.maxEnergy = wire.maxEnergy;
    user.energyChargeSeconds = wire.energyChargeSeconds;
    user.level = wire.level;
    user.energy = wire.energy;
    user.deck.lord = wire.deckLord;
    user.deck.generals.assign(std::begin(wire.deckGenerals), std::end(wire.deckGenerals));
    user.diceId = wire.diceId;
    // This flag is true for the value 1 alone, while the other flags below accept whatever is not
    // 0.
    user.tutorialRewardFlag = wire.tutorialRewardFlag == 1;
    user.dailyScenarioPlays = wire.dailyScenarioPlays;
    user.dailyResetSeconds = static_cast<std::int32_t>(wire.dailyResetSeconds);
    user.tutorialDone = wire.tutorialDone != 0;
    user.emblem = wire.emblem;
    user.cupId = wire.cupId;
    user.jade = wire.jade;
    user.userValueA = wire.userValueA;
    user.expBoostGames = wire.expBoostGames;
    user.rewardCubeState = wire.rewardCubeState;
    user.reviewState = wire.reviewState;
    user.userValueB = wire.userValueB;
    user.countryCode = wire.countryCode;
    user.showNationalFlag = wire.showNationalFlag != 0;
    user.startupFlag = wire.startupFlag != 0;
    user.dailyMissionDone = wire.dailyMissionDone;
    user.dailyMissionTotal = wire.dailyMissionTotal;
    user.firstMultiDone = wire.firstMultiDone != 0;
    user.monthlyGoldDays = wire.monthlyGoldDays;
    user.glaze = wire.glaze;
    user.vipLevel = wire.vipLevel;
    user.vipPoint = wire.vipPoint;
    user.vipSeconds = static_cast<std::int32_t>(wire.vipSeconds);
    user.vipValueA = wire.vipValueA;
    user.vipValueB = wire.vipValueB;
    user.googlePlayState = wire.googlePlayState;
    user.inviteDone = wire.inviteDone != 0;
    user.storyStage = wire.storyStage;
    user.storyValue = wire.storyValue;
    user.storyFlag = wire.storyFlag != 0;
    user.nationId = wire.nationId;
    user.nationValue = wire.nationValue;
    user.freeLordCard = wire.freeLordCard != 0;
    user.freeGeneralCard = wire.freeGeneralCard != 0;
    // The count is taken from the decoded list, so it agrees with the ids pushed below even when
    // the list was cut to the payload.
    user.promotionCount = static_cast<std::uint32_t>(wire.shopPromotionIds.size());
    for (const Replies::U32Entry& id : wire.shopPromotionIds)
        user.shopPromotionIds.push_back(id.value);
    return user;
}

}  // namespace

void Account::OnNotificed(ENetworkNoti::Type type, const void* data) {
    // The account's records are changed without a lock, so notifications have to arrive on the GL
    // thread.
    ENGINE_ASSERT_GL_THREAD();
    if (data == nullptr) return;
    switch (type) {
        case ENetworkNoti::Connected:
        case ENetworkNoti::Disconnected: {
            const char* text = static_cast<const char*>(data);
            // strnlen bounds the read to the payload size, so a server name without a closing zero
            // does not run past its buffer.
            const std::string name(text, strnlen(text, ServerProtocol::kPayloadSize));
            if (type == ENetworkNoti::Connected) {
                OnConnected(name);
            } else {
                OnDisconnected(name);
            }
            break;
        }
        case ENetworkNoti::Payload:
            // The payload itself does not say which connection brought it. The source is fetched
            // while the notification is being handled and checked in OnPayload.
            OnPayload(*static_cast<const _payload*>(data), MessageManager::GetNotificationSource());
            break;
        case ENetworkNoti::HttpReply: {
            const auto* record = static_cast<const _HTTPResponseData*>(data);
            OnHttpReply(record->httpType, record->text);
            break;
        }
        case ENetworkNoti::HttpFailure:
            OnHttpFailure(static_cast<const _HTTPResponseData*>(data)->httpType);
            break;
        default:
            break;
    }
}

// True while the lobby service waits for one of the given operations. Without a lobby the answer
// is false, and the card handlers ask this before they read the lobby's kept values, which is what
// lets them use m_lobby without a null test of their own.
bool Account::LobbyAwaits(std::initializer_list<int> operations) const {
    if (m_lobby == nullptr) return false;
    return std::any_of(operations.begin(), operations.end(),
                       [this](int operation) { return m_lobby->IsAwaiting(operation); });
}

void Account::ShowListCommand(int code) {
    // The screens wait for the done value after an operation, and the lists that follow a login come
    // in the same frames as its answer: a list's code never hides an operation under way or its done
    // value. It shows only while the account is idle.
    const bool idle = command == EStatus::None ||
                      (command >= EStatus::PlayingGame && command <= EStatus::VipPurchasesComplete);
    // The idle test depends on the list codes lying between PlayingGame and VipPurchasesComplete
    // in the enum. One list code may replace another, so after ListComplete a later
    // NoticesComplete shows, but the done value of a Login stays.
    if (idle) command = code;
}

// Both tests are needed: a new login can be pending while the record of the previous session still
// says loggedIn, and pushes in that time must not be mixed into the new session.
bool Account::TakesLobbyPushes() const {
    return userInfo.loggedIn && !IsLoginPending();
}

void Account::OnPayload(const _payload& payload, const std::string& source) {
    const ServerProtocol::command_t id = ServerProtocol::GetCommand(payload);
    const char* expected = IsGameServerReply(id) ? MessageManager::GAME_SERVER : MessageManager::LOBBY_SERVER;
    // The sender is checked before anything is decoded, so a game server cannot deliver a login or
    // purchase reply, nor the lobby a match result.
    if (source != expected) return;  // not from the server this reply belongs to
    // The ids are only sorted here. Each group's handler decides by its own state whether the
    // reply is awaited, and an id without a case is ignored.
    switch (id) {
        case 27:
        case 24:
        case 25:
        case 169:
        case 23:
        case 173:
        case 105:
        case 140:
        case 135:
        case 36:
        case 124:
        case 131:
        case 133:
        case 189:
        case 134:
            OnLoginReply(payload);
            break;
        case 30:
        case 54:
        case 249:
        case 55:
        case 221:
        case 222:
        case 119:
        case 237:
        case 29:
        case 7:
        case 122:
        case 152:
        case 198:
        case 231:
        case 224:
        case 225:
            OnListReply(payload);
            break;
        case 57:
        case 250:
        case 58:
        case 71:
        case 73:
        case 162:
        case 111:
        case 157:
        case 238:
        case 72:
        case 262:
        case 263:
        case 260:
        case 192:
        case 244:
        case 121:
            OnPurchaseReply(payload);
            break;
        case 112:
        case 156:
        case 61:
        case 69:
        case 68:
        case 115:
        case 116:
        case 255:
        case 245:
        case 212:
        case 256:
        case 193:
        case 227:
        case 206:
        case 82:
            OnCardReply(payload);
            break;
        case 14:
        case 16:
        case 106:
        case 129:
        case 110:
        case 113:
        case 114:
        case 240:
            OnGameReply(payload);
            break;
        default:
            break;
    }
}

// ---- login and account

void Account::ApplyLoginSuccess(const _payload& payload) {
    Replies::LoginSuccess reply;
    if (!Read(payload, reply)) return;
    // Tested before sessionKey is overwritten below, because an empty key marks a login whose
    // session is not saved yet. After the assignment the test would fail and the session would not
    // reach the file.
    if (sessionKey.empty()) SaveSessionInfo(reply.key);
    userInfo = MakeUserInfo(reply.user);
    userInfo.loggedIn = true;
    // The lists that follow the answer come whole with every login; those that never empty themselves
    // start empty, so that a login that clears nothing beforehand (a quick login) does not double them.
    items.clear();
    notices.clear();
    unificationInfos.clear();
    vipPurchases.clear();
    rentedDice.clear();
    loginExtraValue = static_cast<std::int32_t>(reply.user.loginExtraValue);
    sessionKey = reply.key;
    // Popups are queued only when none are waiting and promotionsDone is not set, so a second
    // login does not queue the same promotions again.
    if (promotionPopups.empty() && userInfo.promotionCount != 0 && !promotionsDone) {
        for (std::uint32_t promotion : userInfo.shopPromotionIds)
            promotionPopups.push_back(static_cast<std::int32_t>(promotion));
    }
    Succeed();
}

void Account::OnLoginReply(const _payload& payload) {
    const ServerProtocol::command_t id = ServerProtocol::GetCommand(payload);
    // The code of the code replies, uint32 at 2.
    const std::uint32_t code = PayloadReader(payload).ReadU32(2);
    switch (id) {
        case 27:
            // One success reply serves the e-mail, quick, automatic and HSP logins and both joins.
            // The pending test comes first, so the count of owed answers is touched only while a
            // login is under way.
            if (IsLoginPending() && TakeLoginAnswer()) ApplyLoginSuccess(payload);
            break;
        case 24:  // Login
            if (!IsAwaitingAnswer(EStatus::Login)) break;
            // Code 3 is the one refusal known for this reply. Another code leaves the login
            // pending and the owed count unchanged, with the answer marked unusable.
            if (code == 3) {
                if (TakeLoginAnswer()) Fail(EResult::LoginFailed);
            } else {
                m_unusableAnswer = true;
            }
            break;
        case 25:  // AutoLogin
            // Unlike the e-mail login's reply, this one fails the login whatever its code: 3 gives
            // LoginFailed, the rest Failure.
            if (IsAwaitingAnswer(EStatus::Login) && TakeLoginAnswer())
                Fail(code == 3 ? EResult::LoginFailed : EResult::Failure);
            break;
        case 169:  // HSPLogin
            if (!IsAwaitingAnswer(EStatus::Login)) break;
            if (code == 0 || code == 3) {
                // Code 0 is a failure here, NoGameAccount, although 0 means success in the join
                // replies below.
                if (TakeLoginAnswer()) Fail(code == 0 ? EResult::NoGameAccount : EResult::LoginFailed);
            } else {
                m_unusableAnswer = true;
            }
            break;
        case 23:     // Join
        case 173: {  // HSPJoin
            if (!IsAwaitingAnswer(id == 23 ? EStatus::EMailJoin : EStatus::HSPJoin)) break;
            // Two values stand beside the EResult codes: -1 for an unknown code and -2 for
            // success. Sorting the code first keeps TakeLoginAnswer to a single call, made only
            // for a code that is understood.
            int outcome = -1;
            switch (code) {
                case 0:
                    outcome = -2;  // success
                    break;
                case 4:
                    outcome = EResult::EMailInUse;
                    break;
                case 5:
                    outcome = EResult::NicknameInUse;
                    break;
                case 21:
                    outcome = EResult::NicknameNotAllowed;
                    break;
                default:
                    break;
            }
            if (outcome == -1) {
                m_unusableAnswer = true;
            } else if (TakeLoginAnswer()) {
                if (outcome == -2) {
                    Succeed();
                } else {
                    Fail(outcome);
                }
            }
            break;
        }
        case 105:
            if (!IsAwaitingAnswer(EStatus::FindIDPassword)) break;
            // The codes run the other way from the joins: 1 is success and 0 is NotFound.
            // TakeLoginAnswer is not asked, because this request was not counted when it was sent.
            if (code == 1) {
                Succeed();
            } else if (code == 0) {
                Fail(EResult::NotFound);
            } else {
                m_unusableAnswer = true;
            }
            break;
        case 140: {
            Replies::Blocked reply;
            if (!Read(payload, reply)) break;
            // The block is recorded even when no login is pending; just the failure depends on
            // one. Saturate keeps long times positive: 3000000000 seconds becomes 2147483647
            // instead of wrapping below zero.
            blockSeconds = Saturate<std::int32_t>(reply.seconds);
            blockReasonKey = reply.reasonKey;
            if (IsLoginPending() && TakeLoginAnswer()) Fail(EResult::Blocked);
            break;
        }
        case 135: {
            Replies::ServerMessage reply;
            if (!Read(payload, reply)) break;
            // The message is kept whether or not a login waits for an answer. With one pending it
            // also ends that login, so the text has to be stored before Fail announces the result.
            hasServerMessage = true;
            serverMessage = reply.text;
            if (IsLoginPending() && TakeLoginAnswer()) Fail(EResult::ServerMessage);
            break;
        }
        case 36:
            // The generic failure ends a pending login only: a lobby request's failure is the lobby's.
            if (!IsLoginPending()) break;
            if (code == 2 || code == 1 || code == 6) {
                // Code 2 means the account is connected elsewhere, while 1 and 6 both end as a
                // plain Failure.
                if (TakeLoginAnswer()) Fail(code == 2 ? EResult::ConnectedElsewhere : EResult::Failure);
            } else {
                m_unusableAnswer = true;
            }
            break;
        case 124:
            if (!IsAwaitingAnswer(EStatus::Logout)) break;
            ClearAccountData();
            // The saved session goes too. Otherwise the next AutoLogin would load it and log
            // straight back in.
            RemoveSessionKey();
            Succeed();
            break;
        case 131:
        case 189:
            // Leave and HSPLeave both begin EStatus::Leave, so either reply can end the operation.
            if (IsAwaitingAnswer(EStatus::Leave)) Succeed();
            break;
        case 133:
            // The flag is used up by the first reply, so one that was not asked for, or a repeated
            // one, does not withdraw a deletion request.
            if (!m_leaveCancelSent) break;
            m_leaveCancelSent = false;
            // The deletion is cancelled once the server has taken it back, not when it was asked.
            leaveRequested = false;
            leaveSeconds = 0;
            Succeed();
            break;
        case 134: {
            if (!TakesLobbyPushes()) break;
            Replies::LeaveRequested reply;
            if (!Read(payload, reply)) break;
            leaveRequested = true;
            leaveSeconds = Saturate<std::int32_t>(reply.value);
            break;
        }
        default:
            break;
    }
}

// ---- lists and values pushed after login

void Account::OnListReply(const _payload& payload) {
    // A list that arrives while a login is pending belongs to an earlier session.
    if (!TakesLobbyPushes()) return;
    const ServerProtocol::command_t id = ServerProtocol::GetCommand(payload);
    // Tells whether a list may take one more entry. Past the cap, entries are skipped while the
    // payload is still read to its end, so the last page still sets its code. The warning is
    // shared by the lists and logged once.
    auto room = [this](std::size_t size) {
        if (size < kMaxListEntries) return true;
        if (!m_listCapLogged)
            engine::logWarning("account: a list reached %zu entries; the rest is dropped", size);
        m_listCapLogged = true;
        return false;
    };
    switch (id) {
        case 30: {
            Replies::Notice reply;
            if (!Read(payload, reply)) break;
            if (room(notices.size())) notices.push_back(reply.text);
            if (reply.IsLastPage()) ShowListCommand(EStatus::NoticesComplete);
            break;
        }
        case 54: {
            Replies::LordCardList reply;
            if (!Read(payload, reply)) break;
            // Page 1 replaces the whole collection and later pages add to it. Cards are keyed by
            // uid, so a uid sent twice ends as one card with the later data.
            if (reply.page == 1) lordCards.clear();
            for (const auto& entry : reply.entries) {
                if (room(lordCards.size()))
                    lordCards[static_cast<std::int32_t>(entry.uid)] = MakeLordCard(entry);
            }
            if (reply.IsLastPage()) ShowListCommand(EStatus::ListComplete);
            break;
        }
        case 249: {
            Replies::GeneralCardList reply;
            if (!Read(payload, reply)) break;
            if (reply.page == 1) generalCards.clear();
            for (const auto& entry : reply.entries) {
                if (room(generalCards.size()))
                    generalCards[static_cast<std::int32_t>(entry.uid)] = MakeGeneralCard(entry);
            }
            if (reply.IsLastPage()) ShowListCommand(EStatus::ListComplete);
            break;
        }
        case 55: {
            Replies::ItemList reply;
            if (!Read(payload, reply)) break;
            // Page 1 only reserves space here, 20 entries per page up to the cap, so 3 pages
            // reserve 60. The items themselves are emptied in ApplyLoginSuccess; this list does
            // not clear them.
            if (reply.page == 1)
                items.reserve(
                    std::min<std::size_t>(kMaxListEntries, static_cast<std::size_t>(reply.pages) * 20));
            for (const auto& entry : reply.entries) {
                if (room(items.size())) items.push_back(MakeItem(entry));
            }
            if (reply.IsLastPage()) ShowListCommand(EStatus::ListComplete);
            break;
        }
        case 221: {
            Replies::UnificationList reply;
            if (!Read(payload, reply)) break;
            // This list and the VIP purchases are appended without looking for duplicates or at
            // the first page. They depend on ApplyLoginSuccess having emptied them before the
            // pages of a login arrive.
            for (const auto& entry : reply.entries) {
                if (room(unificationInfos.size()))
                    unificationInfos.push_back(std::make_shared<_UnificationInfo>(_UnificationInfo{
                        static_cast<std::int32_t>(entry.first), static_cast<std::int32_t>(entry.second)}));
            }
            if (reply.IsLastPage()) ShowListCommand(EStatus::UnificationComplete);
            break;
        }
        case 222: {
            Replies::VipPurchaseList reply;
            if (!Read(payload, reply)) break;
            for (const auto& entry : reply.entries) {
                if (room(vipPurchases.size()))
                    vipPurchases.push_back(std::make_shared<_VipPurchaseInfo>(_VipPurchaseInfo{
                        static_cast<std::int32_t>(entry.first), static_cast<std::int32_t>(entry.second)}));
            }
            if (reply.IsLastPage()) ShowListCommand(EStatus::VipPurchasesComplete);
            break;
        }
        case 119: {
            Replies::ScenarioList reply;
            if (!Read(payload, reply)) break;
            // Scenarios restart at page 1, and no list code is shown when they are complete.
            if (reply.page == 1) scenarios.clear();
            for (const auto& entry : reply.entries) {
                if (room(scenarios.size()))
                    scenarios.push_back(std::make_shared<_ScenarioList>(_ScenarioList{entry.scenarioId}));
            }
            break;
        }
        case 237: {
            Replies::RentedDiceList reply;
            if (!Read(payload, reply)) break;
            for (const auto& entry : reply.entries) {
                if (room(rentedDice.size()))
                    rentedDice.push_back({static_cast<std::uint64_t>(entry.diceId), entry.remainingSeconds});
            }
            break;
        }
        case 29: {
            Replies::PlayingGame reply;
            if (!Read(payload, reply)) break;
            playingGameAddress = reply.host;
            // The port and room are cut to the int32 range, and the command is shown last, when a
            // screen that sees PlayingGame can already read the address.
            playingGameValue1 = Saturate<std::int32_t>(reply.port);
            playingGameValue2 = Saturate<std::int32_t>(reply.room);
            ShowListCommand(EStatus::PlayingGame);
            break;
        }
        case 7:
            ClearPlayingGameInfo();
            break;
        case 122: {
            Replies::AttendanceReward reply;
            if (!Read(payload, reply)) break;
            attendanceReward = std::make_shared<AccountType::_AttendanceReward>(
                AccountType::_AttendanceReward{reply.value1, reply.value2});
            break;
        }
        case 152: {
            Replies::RankingReward reply;
            if (!Read(payload, reply)) break;
            rankingReward = std::make_shared<AccountType::_RankingReward>(
                AccountType::_RankingReward{reply.kind, Saturate<std::int32_t>(reply.value1),
                                            Saturate<std::int32_t>(reply.value2), reply.value3});
            break;
        }
        case 198: {
            Replies::DailyMissions reply;
            if (!Read(payload, reply)) break;
            // Both counters are replaced, so this push also corrects the values that came with the
            // login record.
            userInfo.dailyMissionDone = reply.done;
            userInfo.dailyMissionTotal = reply.total;
            break;
        }
        case 231: {
            Replies::VipInfo reply;
            // LobbyAwaits stands before Read, so an unexpected reply is dropped without being
            // decoded. The other handlers tied to a lobby operation keep this order.
            if (!LobbyAwaits({71}) || !Read(payload, reply)) break;
            ApplyVip(userInfo, reply.vip);
            break;
        }
        case 224: {
            Replies::InitUnification reply;
            if (!LobbyAwaits({52}) || !Read(payload, reply)) break;
            // The unification list is reset first, then the new step is stored and the value at
            // index 1 returns to 0.
            InitUnificationInfoContainer();
            userInfo.unificationStep = reply.step;
            userInfo.unificationValues[1] = 0;
            break;
        }
        case 225: {
            Replies::UnificationRankingValues reply;
            if (!LobbyAwaits({53}) || !Read(payload, reply)) break;
            // The indexes count from zero, so the reply's third value goes to index 2 and its
            // fourth to index 3.
            userInfo.unificationValues[3] = reply.fourth;
            userInfo.unificationValues[2] = reply.third;
            break;
        }
        default:
            break;
    }
}

// ---- purchases

void Account::ChargeLobbyCost() {
    // The price comes from what the lobby service kept when the purchase was asked for, since the
    // replies that use this do not carry it. It has to run once per purchase: a second call would
    // charge again.
    if (m_lobby != nullptr) UpdateCost(m_lobby->costType, m_lobby->costAmount);
}

// At the cap the item is dropped without notice, so the list keeps its bound whichever path adds
// to it.
void Account::AddItem(std::shared_ptr<_InventoryInfo> item) {
    if (items.size() < kMaxListEntries) items.push_back(std::move(item));
}

std::shared_ptr<_InventoryInfo> Account::AppendItem(int kind, int itemId, int count, std::uint8_t level) {
    // Null means the list is full and nothing was added. A caller that goes on to fill the item
    // has to test for it, as the general upgrade does.
    if (items.size() >= kMaxListEntries) return nullptr;
    auto item = std::make_shared<_InventoryInfo>();
    item->kind = static_cast<std::uint8_t>(kind);
    item->itemId = itemId;
    item->count = count;
    item->level = level;
    items.push_back(item);
    return item;
}

void Account::SetOwnedDice(std::uint64_t diceId) {
    const int id = static_cast<int>(static_cast<std::int32_t>(diceId));
    if (const auto dice = GetInventoryInfoFromItemID(_InventoryInfo::Dice, id)) {
        // The count is set to 1 instead of raised: a rented dice sits in the items with count 0,
        // and buying it turns that entry into an owned one. Its rental is removed afterwards.
        dice->count = 1;
    } else {
        AppendItem(_InventoryInfo::Dice, id, 1);
    }
    RemoveRentalDice(diceId);
}

void Account::SetCupLevel(int cupId, std::uint8_t level) {
    // A cup already in the items only changes its level and keeps its count. One that is missing
    // is added with count 1 at the given level.
    if (const auto cup = GetInventoryInfoFromItemID(_InventoryInfo::Cup, cupId)) {
        cup->level = level;
        return;
    }
    AppendItem(_InventoryInfo::Cup, cupId, 1, level);
}

void Account::OnPurchaseReply(const _payload& payload) {
    const ServerProtocol::command_t id = ServerProtocol::GetCommand(payload);
    switch (id) {
        case 57: {
            Replies::BoughtLordCards reply;
            // Operation 26 is accepted here and by the item, dice and cup replies, because the
            // kind of reply and not the operation says what was received.
            if (!LobbyAwaits({15, 26}) || !Read(payload, reply)) break;
            if (reply.page == 1) ChargeLobbyCost();  // once per purchase, whatever its pages
            for (const auto& entry : reply.entries) {
                if (lordCards.size() < kMaxListEntries)
                    lordCards[static_cast<std::int32_t>(entry.uid)] = MakeLordCard(entry);
            }
            break;
        }
        case 250: {
            Replies::BoughtGeneralCards reply;
            if (!LobbyAwaits({16}) || !Read(payload, reply)) break;
            // The cost is taken with the first page, so a purchase that arrives in 3 pages is
            // charged once and not three times.
            if (reply.page == 1) ChargeLobbyCost();
            for (const auto& entry : reply.entries) {
                if (generalCards.size() < kMaxListEntries)
                    generalCards[static_cast<std::int32_t>(entry.uid)] = MakeGeneralCard(entry);
            }
            break;
        }
        case 58: {
            Replies::BoughtItems reply;
            if (!LobbyAwaits({13, 14, 26}) || !Read(payload, reply)) break;
            if (reply.page == 1) ChargeLobbyCost();
            for (const auto& entry : reply.entries) {
                // An item is matched by kind and id together. Owning 3 and buying 2 more gives one
                // entry with count 5, and a new item gets its own entry.
                const auto owned = GetInventoryInfoFromItemID(entry.kind, static_cast<int>(entry.itemId));
                if (owned) {
                    Add(owned->count, entry.count);
                } else {
                    AddItem(MakeItem(entry));
                }
            }
            break;
        }
        case 71: {
            Replies::BoughtCoin reply;
            if (!LobbyAwaits({17}) || !Read(payload, reply)) break;
            // The reply holds the amount bought, so it is added, and the price is then taken
            // according to the lobby's cost type. Add stops at the bounds of the coin's type
            // instead of wrapping.
            Add(userInfo.coin, reply.value);
            ChargeLobbyCost();
            break;
        }
        case 73: {
            Replies::BoughtEnergy reply;
            if (!LobbyAwaits({18}) || !Read(payload, reply)) break;
            Add(userInfo.energy, reply.energy);
            ChargeLobbyCost();
            break;
        }
        case 162: {
            Replies::BoughtExpBoost reply;
            if (!LobbyAwaits({22}) || !Read(payload, reply)) break;
            Add(userInfo.expBoostGames, reply.value);
            ChargeLobbyCost();
            break;
        }
        case 111: {
            Replies::BoughtDice reply;
            if (!LobbyAwaits({26, 13}) || !Read(payload, reply)) break;
            // Charged before SetOwnedDice, which looks for an existing entry, so a dice held until
            // now as a rental does not appear twice.
            ChargeLobbyCost();
            SetOwnedDice(reply.value);
            break;
        }
        case 157: {
            Replies::BoughtCup reply;
            if (!LobbyAwaits({26, 14}) || !Read(payload, reply)) break;
            ChargeLobbyCost();
            AppendItem(_InventoryInfo::Cup, static_cast<std::int32_t>(reply.value), 1);
            break;
        }
        case 238: {
            Replies::RentedDice reply;
            if (!LobbyAwaits({75}) || !Read(payload, reply)) break;
            ChargeLobbyCost();
            const auto rental =
                std::find_if(rentedDice.begin(), rentedDice.end(),
                             [&](const _DiceRentalInfo& r) { return r.diceId == reply.diceId; });
            if (rental != rentedDice.end()) {
                // Renting a dice again replaces the remaining time with the server's value and
                // does not add to it. The break leaves the items alone, as the first rental has
                // already made the entry.
                rental->remainingSeconds = reply.seconds;
                break;
            }
            if (rentedDice.size() < kMaxListEntries) rentedDice.push_back({reply.diceId, reply.seconds});
            const int diceId = static_cast<int>(static_cast<std::int32_t>(reply.diceId));
            // A rented dice still needs an entry among the items. Count 0 marks it as not owned,
            // and a dice already there keeps its count.
            if (!GetInventoryInfoFromItemID(_InventoryInfo::Dice, diceId))
                AppendItem(_InventoryInfo::Dice, diceId, 0);
            break;
        }
        case 72: {
            Replies::CashProduct reply;
            if (!LobbyAwaits({20, 63}) || !Read(payload, reply)) break;
            // Cash is added here and the lobby's cost is not charged. The VIP block carries final
            // values, and the rewards of the product are then applied one by one.
            Add(userInfo.cash, reply.cash);
            ApplyVip(userInfo, reply.vip);
            for (const auto& reward : reply.rewards)
                FillPromotionItem(reward.kind, reward.a, reward.b);
            break;
        }
        case 262: {
            Replies::PaymentOrder reply;
            if (!LobbyAwaits({21}) || !Read(payload, reply)) break;
            paymentOrder1 = reply.order1;
            paymentOrder2 = reply.order2;
            break;
        }
        case 263: {
            Replies::PaymentComplete reply;
            if (!TakesLobbyPushes() || !Read(payload, reply)) break;
            // The reply gives the balance after the payment, so it is assigned. A repeated push
            // therefore does not credit the cash twice.
            userInfo.cash = reply.cash;
            userInfo.vipLevel = static_cast<std::uint8_t>(reply.vipLevel & 0xFF);
            userInfo.vipPoint = reply.vipPoint;
            AddCompletedPayment(reply.order);
            break;
        }
        case 260: {
            Replies::ChargedEnergy reply;
            if (!LobbyAwaits({19}) || !Read(payload, reply)) break;
            UpdateChargeEnergy(Saturate<int>(reply.value));
            break;
        }
        case 192: {
            Replies::ReviewReward reply;
            if (!LobbyAwaits({60}) || !Read(payload, reply)) break;
            // The amount is both added to the balance and kept in reviewReward, where it can be
            // read after the reply has gone.
            Add(userInfo.cash, reply.value);
            reviewReward = Saturate<std::int32_t>(reply.value);
            break;
        }
        case 244: {
            Replies::UnificationSkipped reply;
            if (!LobbyAwaits({79}) || !Read(payload, reply)) break;
            userInfo.cash = reply.value;
            break;
        }
        case 121: {
            Replies::CashValue reply;
            if (!TakesLobbyPushes() || !Read(payload, reply)) break;
            userInfo.cash = reply.cash;
            break;
        }
        default:
            break;
    }
}

// ---- card and item operations

void Account::OnCardReply(const _payload& payload) {
    const ServerProtocol::command_t id = ServerProtocol::GetCommand(payload);
    const std::uint32_t ownUid = static_cast<std::uint32_t>(userInfo.uid);
    switch (id) {
        case 112: {
            Replies::DiceChanged reply;
            if (!LobbyAwaits({1}) || !Read(payload, reply)) break;
            // The change is applied only when the reply names this user; for another uid the own
            // record stays as it is.
            if (reply.uid == ownUid) userInfo.diceId = reply.value;
            break;
        }
        case 156: {
            Replies::CupChanged reply;
            if (!LobbyAwaits({2}) || !Read(payload, reply)) break;
            if (reply.uid == ownUid) userInfo.cupId = reply.value;
            break;
        }
        case 61: {
            Replies::LordChanged reply;
            if (!LobbyAwaits({3, 0}) || !Read(payload, reply)) break;
            if (reply.uid == ownUid) userInfo.deck.lord = reply.value;
            break;
        }
        case 69: {
            Replies::GeneralsChanged reply;
            if (!LobbyAwaits({4}) || !Read(payload, reply)) break;
            // The reply carries the whole set of generals and replaces the deck's list, so it
            // needs no page and no merging with the old one.
            userInfo.deck.generals.assign(std::begin(reply.generals), std::end(reply.generals));
            break;
        }
        case 68: {
            Replies::LordComposed reply;
            if (!LobbyAwaits({5}) || !Read(payload, reply)) break;
            // The reply brings the new level and experience but not the cards involved. The target
            // and the materials are those the lobby service kept when the operation was sent.
            const auto target = GetLordCardInfo(m_lobby->composeTarget);
            if (!target) break;  // a card not owned: nothing changes, not even the materials or the coin
            target->level = reply.level;
            target->exp = Saturate<std::int32_t>(reply.exp);
            for (std::int32_t material : m_lobby->composeMaterials)
                EraseLordInven(material);
            // The coin is widened to long long before the minus sign, because negating an unsigned
            // amount would wrap to a huge positive one.
            Add(userInfo.coin, -static_cast<long long>(reply.coin));
            break;
        }
        case 115: {
            Replies::LordMixed reply;
            if (!LobbyAwaits({6}) || !Read(payload, reply)) break;
            const LordData* lords = Table<LordData>("lord");
            const MixCostData* costs = Table<MixCostData>("mixcost");
            // The price is not in the reply: the new card's lordId gives its grade, and the grade
            // picks the row of the mixing costs. A missing table or row skips the price, and the
            // cards are still exchanged.
            if (lords != nullptr && costs != nullptr) {
                const _LORD_DATA* lord = lords->GetData(reply.card.lordId);
                const _MIXCOST_DATA* cost = lord != nullptr ? costs->GetData(lord->grade) : nullptr;
                if (cost != nullptr) Add(userInfo.coin, -static_cast<long long>(cost->coin));
            }
            // Both source cards go before the new one is stored. This makes room under the cap,
            // and a new card that reused one of their uids would not be erased again.
            EraseLordInven(m_lobby->mixCardA);
            EraseLordInven(m_lobby->mixCardB);
            if (lordCards.size() < kMaxListEntries)
                lordCards[static_cast<std::int32_t>(reply.card.uid)] = MakeLordCard(reply.card);
            break;
        }
        case 116: {
            Replies::LordPromoted reply;
            if (!LobbyAwaits({7}) || !Read(payload, reply)) break;
            const auto found = lordCards.find(static_cast<std::int32_t>(reply.card.uid));
            // Only a card already owned is replaced; the promotion does not add one. The cost
            // comes with this reply, so UpdateCost is called directly and not through
            // ChargeLobbyCost.
            if (found != lordCards.end()) found->second = MakeLordCard(reply.card);
            UpdateCost(reply.costType, Saturate<int>(reply.costAmount));
            break;
        }
        case 255: {
            Replies::GeneralComposed reply;
            if (!LobbyAwaits({8}) || !Read(payload, reply)) break;
            // This reply and the class-up below read the same pair of kept values, classUpTarget
            // and classUpMaterials. A target that is not owned leaves the materials and the coin
            // unchanged.
            const auto target = GetGeneralCardInfo(m_lobby->classUpTarget);
            if (!target) break;
            target->level = reply.level;
            target->exp = Saturate<std::int32_t>(reply.exp);
            for (std::int32_t material : m_lobby->classUpMaterials)
                EraseGeneralInven(material);
            Add(userInfo.coin, -static_cast<long long>(reply.coin));
            break;
        }
        case 245: {
            Replies::GeneralClassedUp reply;
            if (!LobbyAwaits({9}) || !Read(payload, reply)) break;
            const auto target = GetGeneralCardInfo(m_lobby->classUpTarget);
            if (!target) break;
            // The reply carries only the cost, so the grade is raised by one step here. The
            // operation has to be awaited, or a stray reply would raise it again.
            Add(target->grade, 1);
            for (std::int32_t material : m_lobby->classUpMaterials)
                EraseGeneralInven(material);
            UpdateCost(Saturate<int>(reply.costType), Saturate<int>(reply.costAmount));
            break;
        }
        case 212: {
            Replies::LordCardsSold reply;
            if (!LobbyAwaits({68}) || !Read(payload, reply)) break;
            // The sold cards come from the lobby's kept list, while the coin is the server's
            // balance after the sale. No price has to be worked out, and the general cards below
            // follow the same way.
            for (std::int32_t card : m_lobby->soldLordCards)
                EraseLordInven(card);
            userInfo.coin = reply.value;
            break;
        }
        case 256: {
            Replies::GeneralCardsSold reply;
            if (!LobbyAwaits({69}) || !Read(payload, reply)) break;
            for (std::int32_t card : m_lobby->soldGeneralCards)
                EraseGeneralInven(card);
            userInfo.coin = reply.value;
            break;
        }
        case 193: {
            Replies::CupLevelUp reply;
            // This reply is taken as a push on a finished login, while the cup upgrade below needs
            // its lobby operation and also updates the glaze.
            if (!TakesLobbyPushes() || !Read(payload, reply)) break;
            SetCupLevel(static_cast<int>(reply.cupId), reply.level);
            userInfo.coin = reply.coin;
            break;
        }
        case 227: {
            Replies::CupUpgrade reply;
            if (!LobbyAwaits({61}) || !Read(payload, reply)) break;
            SetCupLevel(static_cast<int>(reply.cupId), reply.level);
            userInfo.coin = reply.coin;
            userInfo.glaze = reply.glaze;
            break;
        }
        case 206: {
            Replies::GeneralUpgraded reply;
            if (!LobbyAwaits({11}) || !Read(payload, reply)) break;
            const int generalId = static_cast<int>(static_cast<std::int32_t>(reply.generalId));
            if (const auto stack = GetInventoryInfoFromItemID(_InventoryInfo::GeneralStack, generalId)) {
                stack->level = reply.level;
                // The level is set whatever the outcome. Outcome 0 takes both upgrade values from
                // the reply, 2 puts them back to 0, and other outcomes leave the stored values
                // alone.
                if (reply.outcome == 0) {
                    stack->upgradeA = reply.upgradeA;
                    stack->upgradeB = reply.upgradeB;
                } else if (reply.outcome == 2) {
                    stack->upgradeA = 0;
                    stack->upgradeB = 0;
                }
            } else if (const auto item =
                           AppendItem(_InventoryInfo::GeneralStack, generalId, 0, reply.level)) {
                // Without a stack for this general, one is added with count 0 just to hold the
                // level and upgrades. When the items are full there is nothing to write to, and
                // the coin and outcome are still recorded.
                item->upgradeA = reply.upgradeA;
                item->upgradeB = reply.upgradeB;
            }
            userInfo.coin = reply.coin;
            itemResult = reply.outcome;
            Succeed();
            break;
        }
        case 82: {
            Replies::MailAccepted reply;
            if (!LobbyAwaits({44}) || !Read(payload, reply)) break;
            // The cards are turned into plain values first and handed over together, so the mail's
            // contents are applied in one call once the whole reply has been read.
            std::vector<_InvenLordCardInfo> lords;
            for (const auto& entry : reply.lords)
                lords.push_back(*MakeLordCard(entry));
            std::vector<_InvenGeneralCardInfo> generals;
            for (const auto& entry : reply.generals)
                generals.push_back(*MakeGeneralCard(entry));
            UpdateMailIncluded(static_cast<std::int32_t>(reply.mailId),
                               static_cast<std::int32_t>(reply.extraValue), lords, generals);
            break;
        }
        default:
            break;
    }
}

// ---- games

void Account::ApplySingleReward(const _payload& payload) {
    Replies::SingleReward reply;
    if (!Read(payload, reply)) return;
    // Taken before the rewards are applied, since they can raise userInfo.level and the unlocks
    // further down need the level from before.
    const int levelBefore = userInfo.level;
    bool lordAtMax = false;
    // A missing card, table or row leaves lordAtMax false, so the boost is treated as still useful
    // to the lord.
    if (const auto lordCard = GetLordCardInfo(static_cast<std::int32_t>(userInfo.deck.lord))) {
        const LordData* lords = Table<LordData>("lord");
        const ExpLordData* levels = Table<ExpLordData>("exp_lord");
        const _LORD_DATA* lord = lords != nullptr ? lords->GetData(lordCard->lordId) : nullptr;
        if (lord != nullptr && levels != nullptr)
            lordAtMax = lordCard->level >= levels->GetMaxLevelFromGrade(lord->grade);
    }
    // One boosted game is spent unless both the user and the deck's lord are at their highest
    // level. With 3 left, a user at kMaxLevel and a lord below its maximum, 2 remain and
    // expBoostApplied is true.
    if (userInfo.expBoostGames != 0 && !(levelBefore == kMaxLevel && lordAtMax)) {
        --userInfo.expBoostGames;
        expBoostApplied = true;
    } else {
        expBoostApplied = false;
    }
    Add(userInfo.dailyScenarioPlays, 1);
    const std::uint16_t scenario = static_cast<std::uint16_t>(reply.scenarioId & 0xFFFF);
    // Id 0 adds nothing. A scenario is listed once, so playing it again changes only the daily
    // count above.
    if (reply.scenarioId != 0 &&
        std::none_of(
            scenarios.begin(), scenarios.end(),
            [scenario](const std::shared_ptr<_ScenarioList>& s) { return s && s->scenarioId == scenario; }) &&
        scenarios.size() < kMaxListEntries) {
        scenarios.push_back(std::make_shared<_ScenarioList>(_ScenarioList{scenario}));
    }
    for (const auto& reward : reply.rewards)
        FillSingleReward(reward.kind, Saturate<int>(reward.a), Saturate<int>(reward.b),
                         Saturate<int>(reward.c), 0);
    if (!levelUpPending) return;
    const GeneralData* generals = Table<GeneralData>("general");
    // Each level gained is walked through, so a jump from 4 to 6 hands out the generals unlocked
    // at 5 and at 6. Starting at levelBefore itself would give that level's generals a second
    // time.
    for (int level = levelBefore + 1; level <= userInfo.level; ++level) {
        if (generals == nullptr) break;
        for (const auto& row : generals->GetContainer()) {
            if (row->unlockLevel == level) FillSingleReward(1, row->id, level == 2 ? 5 : 0, 0, 0);
        }
    }
    const ExpUserData* table = Table<ExpUserData>("exp_user");
    // The level is checked against the number of rows before it is used to fetch one. Only the row
    // of the level reached is read, so the jump from 4 to 6 takes the values of row 6.
    if (table != nullptr && userInfo.level >= 1 && userInfo.level <= table->GetContainer().size()) {
        const _EXP_USER_DATA* row = table->GetData(userInfo.level);
        FillSingleReward(2, 0, row->values[3], 0, 0);
        FillSingleReward(3, 0, row->values[4], 0, 0);
    }
}

void Account::ApplyTutorialReward(const _payload& payload) {
    Replies::TutorialReward reply;
    if (!Read(payload, reply)) return;
    userInfo.tutorialRewardFlag = true;
    if (scenarios.size() < kMaxListEntries)
        scenarios.push_back(std::make_shared<_ScenarioList>(_ScenarioList{2}));
    EraseLordInven(3);
    int pendingExp = 0;
    // The order of the rewards matters: kind 4 is held back until the lord card of kind 0 arrives,
    // because its experience belongs to that card.
    for (const auto& reward : reply.rewards) {
        if (reward.kind == 4) {
            pendingExp = Saturate<int>(reward.b);
            continue;
        }
        FillSingleReward(reward.kind, Saturate<int>(reward.a), Saturate<int>(reward.b),
                         Saturate<int>(reward.c), 0);
        if (reward.kind == 0) {
            // The deck's lord is set before UpdateLordExp, which is given an amount but no card.
            // Without an earlier kind 4 the amount is 0.
            userInfo.deck.lord = reward.c;
            UpdateLordExp(pendingExp);
        }
    }
    // Lowered after the rewards, so a level gained in the tutorial does not remain as a pending
    // level-up.
    levelUpPending = false;
}

void Account::OnGameReply(const _payload& payload) {
    const ServerProtocol::command_t id = ServerProtocol::GetCommand(payload);
    switch (id) {
        case 14:
            // One energy is used, and Add keeps the field from wrapping below the lowest value of
            // its type. The pending coin and cash start again from zero.
            Add(userInfo.energy, -1);
            pendingCoin = 0;
            pendingCash = 0;
            break;
        case 16:
            // Opens the gate for one result: of the replies 106 and 129, the first that can be
            // decoded closes it, so the lord's experience is not added twice.
            inGameResultTaken = false;
            break;
        case 106: {
            Replies::MatchResult reply;
            if (inGameResultTaken || !Read(payload, reply)) break;
            for (const auto& seat : reply.seats) {
                // Seats are filled from the front, and a uid of 0 ends the list. Only the seat
                // with the account's own uid gives experience.
                if (seat.uid == 0) break;
                if (seat.uid == static_cast<std::uint32_t>(userInfo.uid))
                    UpdateLordExp(Saturate<int>(seat.lordExp));
            }
            inGameResultTaken = true;
            break;
        }
        case 129: {
            Replies::LordExpResult reply;
            if (inGameResultTaken || !Read(payload, reply)) break;
            UpdateLordExp(Saturate<int>(reply.value));
            inGameResultTaken = true;
            break;
        }
        case 110: {
            Replies::GameArtificeBought reply;
            if (!Read(payload, reply)) break;
            // The game server sends what was spent and not the new balance, so the amount is
            // subtracted.
            Add(userInfo.coin, -static_cast<long long>(reply.coin));
            break;
        }
        case 113:
            // These rewards add to the account, so they are taken only while the lobby waits for
            // them; a reply nobody asked for would otherwise be paid out again.
            if (LobbyAwaits({42})) ApplySingleReward(payload);
            break;
        case 114:
            if (LobbyAwaits({41})) ApplyTutorialReward(payload);
            break;
        case 240: {
            Replies::StoryResult reply;
            if (!TakesLobbyPushes() || !Read(payload, reply)) break;
            userInfo.storyStage = reply.stage;
            userInfo.storyValue = reply.value10;
            userInfo.storyFlag = reply.flag != 0;
            // A raised flag moves the account on by one stage. With stage 5 and the flag set,
            // storyStage becomes 6, while the story manager below is still given 5, the stage the
            // result is about.
            if (userInfo.storyFlag) Add(userInfo.storyStage, 1);
            StoryModeManager::Instance()->SetUpdateMessage(reply.stage, reply.value6, reply.value10,
                                                           reply.flag != 0);
            if (reply.hasReward != 0)
                UpdateUnificationReward(reply.reward.kind, Saturate<int>(reply.reward.a),
                                        Saturate<int>(reply.reward.b), Saturate<int>(reply.reward.c));
            break;
        }
        default:
            break;
    }
}
