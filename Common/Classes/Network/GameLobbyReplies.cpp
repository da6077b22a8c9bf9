// The lobby service's share of the lobby server's replies and pushes: one table of (reply id, the
// commands it answers, its effect), the effects, and the fill functions of the paged lists.
//
// A reply acts only while a command it answers is under way; a push acts whatever is under way. The
// account service saw each payload first (it is registered before the lobby) and has applied the purse
// and collection effects while the lobby's command was still pending.
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Network/Replies/LobbyReplies.h"
#include "Common/Classes/Network/Replies/ReplyRecords.h"
#include "Engine/Base/Log.h"

using Replies::MakeGeneralCard;
using Replies::MakeItem;
using Replies::MakeLordCard;
using ServerProtocol::_payload;

namespace {

using Command = GameLobbyType::ECommand;

// A reply that acts whatever is under way (a push, or an answer the server sends on its own).
constexpr int kAnyCommand = -1;
// A reply that ends any request under way (not the done or idle values).
constexpr int kAnyRequest = -2;
// Fills the spare places of a rule's answers. ReplyRule::Answers compares it with the current
// command like any other number, so it has to stay a value that no command takes.
constexpr int kUnused = -3;

// Cuts a wire value to the signed range instead of casting it. 3000000000 becomes 2147483647 here;
// a plain cast would turn it into -1294967296, and an amount or score would show as negative.
std::int32_t Saturate(std::uint32_t value) {
    return value > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())
               ? std::numeric_limits<std::int32_t>::max()
               : static_cast<std::int32_t>(value);
}

// Reads payload as Reply, logging when a count had to be cut to what the payload holds.
template <class Reply>
bool Read(const _payload& payload, Reply& reply) {
    // False from here means the payload could not be decoded. The effects then return without
    // Succeed or Fail, so the command stays under way. A reply whose count was cut still counts as
    // read and is used with the entries that are there.
    bool clamped = false;
    if (!DecodeReply(payload, &reply, &clamped)) return false;
    if (clamped) {
        engine::logWarning("lobby: reply %u: a count was cut to what the payload holds",
                           static_cast<unsigned>(Reply::kCommand));
    }
    return true;
}

// Whether a list entry is one: an entry with a user id of 0 is an empty slot, not a player or card.
template <class Entry>
bool IsEntry(const Entry&) {
    // Entry types without an overload of their own all pass. The card loops further down test uid
    // themselves, because they fill maps and do not go through Append.
    return true;
}
// Overload resolution prefers this plain function to the template for a FriendEntry. It has to be
// declared before Append: the argument's own namespace is Replies, so a later declaration in this
// unnamed namespace would not be found and empty slots would pass through the template.
bool IsEntry(const Replies::FriendEntry& entry) {
    return entry.uid != 0;
}

// Appends make(entry) for each entry while the list has room.
template <class List, class Entries, class Make>
void Append(List& list, const Entries& entries, Make make) {
    // The room is tested before each push, so the list stops at exactly kMaxListEntries. The rest
    // of the page is dropped without a log line, and the caller still sees the page as taken, so a
    // full list does not keep a request from ending.
    for (const auto& entry : entries) {
        if (list.size() >= GameLobby::kMaxListEntries) return;
        if (IsEntry(entry)) list.push_back(make(entry));
    }
}

// Reads payload as the paged List and appends its entries: whether it was the list's last page.
template <class List, class Out, class Make>
bool FillPage(const _payload& payload, Out& list, Make make) {
    // False has two meanings: the payload was unreadable, or more pages follow. The callers treat
    // both alike and do not end the command. Entries are added behind what the list holds, so the
    // caller has to clear the list on page 1.
    List reply;
    if (!Read(payload, reply)) return false;
    Append(list, reply.entries, make);
    return reply.IsLastPage();
}

// The page number of a paged reply (the byte at offset).
int PageAt(const _payload& payload, std::size_t offset) {
    // Looks at the page number before the payload is decoded as a whole, because the handlers must
    // decide whether to take the page and whether to clear the list before FillPage adds to it.
    return PayloadReader(payload).ReadU8(offset);
}

// Where the standard paging puts the page number.
constexpr std::size_t kPageByte = 3;

// Builds the record shared by the friend list and the candidate list. UpdateFriendInfo passes it
// to FillPage for both reply shapes.
std::shared_ptr<_FriendInfo> MakeFriend(const Replies::FriendEntry& entry) {
    auto record = std::make_shared<_FriendInfo>();
    record->uid = entry.uid;
    record->name = entry.name;
    record->loggedIn = entry.loggedIn;
    record->energySeconds = entry.energySeconds;
    record->points = entry.points;
    record->lordId = entry.lordId;
    record->emblem = entry.emblem;
    record->jadeDisabled = entry.jadeDisabled;
    record->jadeFlag = entry.jadeFlag;
    record->countryCode = entry.countryCode;
    // The record array goes by position: total wins and losses, the same two for the week, the
    // current and best win chain, then the access seconds. MakeRanked reads the same order, and
    // UpdateRankingInfo its first six places, so a change here concerns all three.
    record->totalWins = entry.record[0];
    record->totalLosses = entry.record[1];
    record->weekWins = entry.record[2];
    record->weekLosses = entry.record[3];
    record->winChain = entry.record[4];
    record->bestWinChain = entry.record[5];
    record->accessSeconds = entry.record[6];
    record->diceId = entry.diceId;
    record->cupId = entry.cupId;
    record->recordEmblem = entry.recordEmblem;
    record->level = entry.level;
    record->friendValue = entry.friendValue;
    return record;
}

// Copies the entry field by field into a record of its own, so nothing in the mail list points
// back into the payload once the handler has returned.
std::shared_ptr<_MailInfo> MakeMail(const Replies::MailEntry& entry) {
    auto record = std::make_shared<_MailInfo>();
    record->mailId = entry.mailId;
    record->senderUid = entry.senderUid;
    record->senderName = entry.senderName;
    record->mailValue = entry.mailValue;
    record->remainSeconds = entry.remainSeconds;
    record->mailKind = entry.mailKind;
    record->giftType = entry.giftType;
    record->giftItemId = entry.giftItemId;
    record->amount = entry.amount;
    record->title = entry.title;
    record->senderLordId = entry.senderLordId;
    record->senderAccessSeconds = entry.senderAccessSeconds;
    record->isRead = entry.isRead;
    return record;
}

// Serves the top, country, honor and world rankings as well as the neighbours in the player's own
// ranking, so a field added here appears in all of them.
std::shared_ptr<_TopRankingInfo> MakeRanked(const Replies::TopRankingEntry& entry) {
    auto record = std::make_shared<_TopRankingInfo>();
    record->name = entry.name;
    record->score = entry.score;
    record->rank = entry.rank;
    record->lordId = entry.lordId;
    record->emblem = entry.emblem;
    record->countryCode = entry.countryCode;
    record->totalWins = entry.record[0];
    record->totalLosses = entry.record[1];
    record->weekWins = entry.record[2];
    record->weekLosses = entry.record[3];
    record->winChain = entry.record[4];
    record->bestWinChain = entry.record[5];
    record->accessSeconds = entry.record[6];
    record->diceId = entry.diceId;
    record->cupId = entry.cupId;
    record->recordEmblem = entry.recordEmblem;
    record->level = entry.level;
    return record;
}

// These rows carry no win and loss record, which is why they have a type and a maker of their own
// instead of going through MakeRanked.
std::shared_ptr<_UnificationRankingInfo> MakeUnificationRow(const Replies::UnificationRankingEntry& entry) {
    auto record = std::make_shared<_UnificationRankingInfo>();
    record->name = entry.name;
    record->score = entry.score;
    record->rank = entry.rank;
    record->lordId = entry.lordId;
    record->emblem = entry.emblem;
    record->countryCode = entry.countryCode;
    return record;
}

// CubeState later decides from opened and remainSeconds, so both have to be copied as the server
// gave them.
std::shared_ptr<_CubeInfo> MakeCube(const Replies::CubeEntry& entry) {
    auto record = std::make_shared<_CubeInfo>();
    record->cubeId = entry.cubeId;
    record->cubeType = entry.cubeType;
    record->opened = entry.opened;
    record->remainSeconds = entry.remainSeconds;
    return record;
}

std::shared_ptr<_CollectListInfo> MakeCollected(const Replies::CollectEntry& entry) {
    auto record = std::make_shared<_CollectListInfo>();
    record->lordId = entry.lordId;
    record->collectFlag = entry.collectFlag;
    return record;
}

// The result code of the generic failure's server code; purchase: a purchase report (command 20) is
// under way.
int FailureResult(std::uint32_t code, bool purchase) {
    // The results follow no order of the server codes, so each pair has to be kept as it stands.
    // The purchase flag changes two codes only: 19 gives 1 and 20 gives 0 during a purchase, and
    // both give 17 otherwise. Code 14 gives 3 in either case.
    switch (code) {
        case 2:
            return 2;
        case 19:
            return purchase ? 1 : 17;
        case 20:
            return purchase ? 0 : 17;
        case 14:
            return 3;
        case 16:
            return 4;
        case 34:
            return 5;
        case 28:
            return 6;
        case 29:
            return 7;
        case 30:
            return 8;
        case 31:
            return 9;
        case 32:
            return 10;
        case 26:
            return 11;
        case 33:
            return 12;
        case 36:
            return 13;
        case 37:
            return 14;
        case 38:
            return 15;
        case 18:
            return 16;
        default:  // 1, 6, 7 and every other code
            return 17;
    }
}

// The account's reward-cube state after the cube list: 0 no cube, 1 cubes to open or running, 2 a cube
// ready to complete.
std::uint8_t CubeState(const std::vector<std::shared_ptr<_CubeInfo>>& cubes) {
    // One pass gathers what kinds of cube there are, and the tests after it rank them. Null
    // entries are passed over, so a list of nothing but nulls counts as having no cube.
    bool any = false, anyOpened = false, anyReady = false, anyClosed = false;
    for (const auto& cube : cubes) {
        if (!cube) continue;
        any = true;
        if (cube->opened) {
            anyOpened = true;
            if (cube->remainSeconds == 0) anyReady = true;
        } else {
            anyClosed = true;
        }
    }
    // The order of these tests matters: a ready cube outranks a closed one. With one cube opened
    // at 0 seconds and another still closed the result is 2; with closed cubes only it is 1.
    if (!any) return 0;
    if (!anyOpened) return 1;
    if (anyReady) return 2;
    return anyClosed ? 1 : 0;
}

}  // namespace

// ---- the reply table

struct GameLobby::ReplyRule {
    // One id may stand in several rules that differ in their commands. Reply 28 goes to
    // OnFriendList under RequestFriendList and to OnCandidates under SearchFriend.
    ServerProtocol::command_t reply;
    std::array<int, 3> answers;  // the commands it answers, or kAnyCommand / kAnyRequest
    void (GameLobby::*effect)(const _payload&);

    // Tests whether the rule applies while the given command is the current one. The two markers
    // are looked for in the first place only, so a rule that uses one has to put it there; in a
    // later place it would be compared as a plain command number.
    bool Answers(int current) const {
        if (answers[0] == kAnyCommand) return true;
        if (answers[0] == kAnyRequest) return current != Command::Done && current != Command::Idle;
        // Plain rules match when any of the three places equals the current command. For reply 61
        // that is ChangeMyLord or SelectNewUserCard; its third place holds kUnused and matches
        // neither.
        return std::find(answers.begin(), answers.end(), current) != answers.end();
    }
};

// The table is built on the first call and kept for the rest of the run, so the reference stays
// valid for its callers.
const std::vector<GameLobby::ReplyRule>& GameLobby::ReplyTable() {
    using L = GameLobby;
    constexpr int u = kUnused;
    // OnPayload takes the first rule that fits, so the order counts wherever two rows with the
    // same id could match the same command. A command may also stand in several rows:
    // BuyVipProduct is answered by 57, 58, 111 and 157, depending on what was bought.
    static const std::vector<ReplyRule> table = {
        // Friends and mail.
        {28, {Command::RequestFriendList, u, u}, &L::OnFriendList},
        {28, {Command::SearchFriend, u, u}, &L::OnCandidates},
        {191, {Command::RecommendFriend, u, u}, &L::OnCandidates},
        {77, {Command::RequestFriend, u, u}, &L::OnSuccess},
        {78, {Command::AcceptFriend, u, u}, &L::OnSuccess},
        {79, {Command::RejectFriend, u, u}, &L::OnSuccess},
        {80, {Command::CancelFriend, u, u}, &L::OnFriendCancelled},
        {81, {Command::SendEnergy, u, u}, &L::OnEnergySent},
        {161, {Command::SendJade, u, u}, &L::OnJadeSent},
        {167, {Command::AcceptJade, u, u}, &L::OnJadeSent},
        {264, {Command::SendJadeAll, u, u}, &L::OnJadeSentAll},
        {83, {Command::RequestMailList, u, u}, &L::OnMailList},
        {82, {Command::AcceptMail, u, u}, &L::OnMailAccepted},
        {242, {Command::ReadMail, u, u}, &L::OnMailText},
        {243, {Command::RemoveReadMail, u, u}, &L::OnReadMailRemoved},
        {248, {Command::RequestAllMail, u, u}, &L::OnAllMailReceived},
        // Rankings, achievements, the collection, unification.
        {149, {Command::RequestRanking, u, u}, &L::OnRanking},
        {150, {Command::RequestTopRanking, u, u}, &L::OnTopRanking},
        {201, {Command::RequestCountryRanking, u, u}, &L::OnTopRanking},
        {246, {Command::RequestHonorRanking, u, u}, &L::OnTopRanking},
        {247, {Command::RequestWorldRanking, u, u}, &L::OnTopRanking},
        {199, {Command::RequestAchievement, u, u}, &L::OnCompletedAchievements},
        {251, {Command::RequestDailyAchievement, u, u}, &L::OnCompletedAchievements},
        {200, {Command::RequestAchievement, u, u}, &L::OnAchievementProgress},
        {252, {Command::RequestDailyAchievement, u, u}, &L::OnAchievementProgress},
        {232, {Command::RequestCollectList, u, u}, &L::OnCollectedLords},
        {254, {Command::RequestCollectList, u, u}, &L::OnCollectedGenerals},
        {224, {Command::RequestInitUnification, u, u}, &L::OnSuccess},
        {225, {Command::RequestUnificationRankingInfo, u, u}, &L::OnUnificationRanking},
        {151, {Command::ChangeEmblemVisible, u, u}, &L::OnSuccess},
        // Cards, items, cubes and purchases.
        {61, {Command::ChangeMyLord, Command::SelectNewUserCard, u}, &L::OnSuccess},
        {112, {Command::ChangeMyDice, u, u}, &L::OnSuccess},
        {156, {Command::ChangeMyCup, u, u}, &L::OnSuccess},
        {69, {Command::ChangeMyGeneral, u, u}, &L::OnSuccess},
        {68, {Command::ComposeLordCard, u, u}, &L::OnSuccess},
        {115, {Command::CombineLordCard, u, u}, &L::OnLordMixed},
        {116, {Command::PromoteLordCard, u, u}, &L::OnLordPromoted},
        {255, {Command::ComposeGeneralCard, u, u}, &L::OnSuccess},
        {245, {Command::ClassUpGeneralCard, u, u}, &L::OnGeneralClassedUp},
        {206, {Command::UpgradeGeneralCard, u, u}, &L::OnGeneralUpgraded},
        {212, {Command::SellLordCard, u, u}, &L::OnSuccess},
        {256, {Command::SellGeneralCard, u, u}, &L::OnSuccess},
        {57, {Command::BuyVipProduct, Command::BuyLordProduct, u}, &L::OnBoughtLordCards},
        {250, {Command::BuyGeneralProduct, u, u}, &L::OnBoughtGeneralCards},
        {58, {Command::BuyDiceProduct, Command::BuyCupProduct, Command::BuyVipProduct}, &L::OnBoughtItems},
        {111, {Command::BuyVipProduct, Command::BuyDiceProduct, u}, &L::OnSuccess},
        {157, {Command::BuyVipProduct, Command::BuyCupProduct, u}, &L::OnSuccess},
        {71, {Command::BuyCoinProduct, u, u}, &L::OnSuccess},
        {73, {Command::BuyEnergyProduct, u, u}, &L::OnSuccess},
        {162, {Command::BuyExpBoostProduct, u, u}, &L::OnSuccess},
        {207, {Command::BuyPeach, u, u}, &L::OnSuccess},
        {208, {Command::BuyElixir, u, u}, &L::OnSuccess},
        {217, {Command::BuyFlag, u, u}, &L::OnSuccess},
        {260, {Command::ChargeEnergy, u, u}, &L::OnSuccess},
        {262, {Command::BuyCashForU8SDK, u, u}, &L::OnSuccess},
        {238, {Command::RentalDiceProduct, u, u}, &L::OnSuccess},
        {72, {Command::BuyCashProduct, Command::BuyHSPCashProductValue, u}, &L::OnCashProduct},
        {139, {kAnyCommand, u, u}, &L::OnShopCashAcknowledged},
        {175, {kAnyCommand, u, u}, &L::OnHSPPurchase},
        {163, {Command::RequestCubeList, u, u}, &L::OnCubeList},
        {164, {Command::CubeOpen, u, u}, &L::OnSuccess},
        {165, {Command::CubeAccelerate, u, u}, &L::OnCubeAccelerated},
        {166, {Command::CubeComplete, u, u}, &L::OnCubeCompleted},
        {227, {Command::RequestCupUpgrade, u, u}, &L::OnCupUpgrade},
        {113, {Command::GetSingleReward, u, u}, &L::OnSingleReward},
        {114, {Command::GetTutorialReward, u, u}, &L::OnTutorialReward},
        {241, {Command::RequestTutorialClear, u, u}, &L::OnSuccess},
        // The game server, lobby information and pushes.
        {34, {Command::GetQuickMatchInfo, Command::GetCreateRoomInfo, u}, &L::OnGameServerAddress},
        {31, {Command::GetQuickMatchInfo, Command::GetCreateRoomInfo, u}, &L::OnNoGameServer},
        {32, {Command::GetQuickMatchInfo, Command::GetCreateRoomInfo, u}, &L::OnNoGameServer},
        {36, {kAnyRequest, u, u}, &L::OnServerFailure},
        {121, {Command::RetrySingle, u, u}, &L::OnSuccess},
        {177, {Command::RequestAccountInfoBySno, u, u}, &L::OnAccountBySno},
        {192, {Command::MarketReview, u, u}, &L::OnSuccess},
        {194, {Command::PromotionCheck, u, u}, &L::OnSuccess},
        {196, {Command::CouponInput, u, u}, &L::OnSuccess},
        {197, {Command::NationalFlagOnOff, u, u}, &L::OnNationalFlag},
        {218, {Command::MonthlyGoldCheck, u, u}, &L::OnSuccess},
        {231, {Command::RequestVipInfo, u, u}, &L::OnSuccess},
        {234, {Command::RequestFacebookInvite, u, u}, &L::OnFacebookInvite},
        {236, {Command::RequestSecondReward, u, u}, &L::OnSecondReward},
        {104, {kAnyCommand, u, u}, &L::OnInvitation},
        {198, {kAnyCommand, u, u}, &L::OnAchievementsCompleted},
        {233, {kAnyCommand, u, u}, &L::OnLordCollected},
        {240, {kAnyCommand, u, u}, &L::OnStoryResult},
        {263, {kAnyCommand, u, u}, &L::OnPaymentComplete},
    };
    return table;
}

// Entry point for network notifications. It must run on the GL thread, as asserted, because the
// effects change lists and flags without taking a lock.
void GameLobby::OnNotificed(ENetworkNoti::Type type, const void* data) {
    ENGINE_ASSERT_GL_THREAD();
    // The type is tested before data is touched: only a Payload notification may be cast to a
    // _payload below.
    if (type != ENetworkNoti::Payload || data == nullptr) return;
    // The game server sends replies with the same ids (a failure 36, for one): only the lobby's count.
    if (MessageManager::GetNotificationSource() != MessageManager::LOBBY_SERVER) return;
    OnPayload(*static_cast<const _payload*>(data));
}

// Finds the rule for a payload and runs its effect. A payload whose id is not in the table, or
// whose commands are not under way, passes without any effect and without a log line.
void GameLobby::OnPayload(const _payload& payload) {
    const ServerProtocol::command_t id = ServerProtocol::GetCommand(payload);
    for (const ReplyRule& rule : ReplyTable()) {
        // The test uses the command as it is before the effect runs. The return after the effect
        // keeps it to one rule per payload: an effect may end the command, and a later row should
        // not be matched against the changed state.
        if (rule.reply != id || !rule.Answers(command)) continue;
        (this->*rule.effect)(payload);
        return;
    }
}

// Lets the pages of a list through in order, with one counter for each reply id. For pages 1, 2,
// 2, 3 the second 2 is dropped and 3 is still taken. For 1, 3 the 3 is dropped and 2 stays due, so
// the list cannot end with a gap in it.
bool GameLobby::TakePage(ServerProtocol::command_t reply, int page) {
    int& next = m_nextPage[reply];
    // Page 1 is taken whatever was due, so a new request can start over after an answer that broke
    // off. The counter is not reset after a last page; it is this branch that restarts it.
    if (page == 1) {
        next = 2;
        return true;
    }
    // A counter below 2 means that no page 1 has come for this reply yet. Any other page is then
    // refused, and the log names page 1 as the one due.
    if (next < 2 || page != next) {
        engine::logWarning("lobby: reply %u: page %d dropped (page %d was due)", static_cast<unsigned>(reply),
                           page, next < 2 ? 1 : next);
        return false;
    }
    ++next;
    return true;
}

// For answers that leave the lobby nothing to store. The account service has already applied what
// the payload changes, so the payload is not read and the command simply ends.
void GameLobby::OnSuccess(const _payload&) {
    Succeed();
}

// ---- friends and mail

bool GameLobby::UpdateFriendInfo(const _payload& payload, std::vector<std::shared_ptr<_FriendInfo>>& list) {
    // Search results and the friend list share one reply type, while recommendations have their
    // own. The id picks the decoder, and the records come out alike.
    if (ServerProtocol::GetCommand(payload) == Replies::RecommendedFriends::kCommand)
        return FillPage<Replies::RecommendedFriends>(payload, list, MakeFriend);
    return FillPage<Replies::FriendList>(payload, list, MakeFriend);
}

void GameLobby::OnFriendList(const _payload& payload) {
    const int page = PageAt(payload, kPageByte);
    // The page is checked before the list is cleared, so a page refused as out of order leaves the
    // present list untouched.
    if (!TakePage(Replies::FriendList::kCommand, page)) return;
    if (page == 1) friendList.clear();
    if (!UpdateFriendInfo(payload, friendList)) return;
    // Reached with the last page only. A list that is still being filled is therefore not marked
    // fresh.
    friendListFresh = true;
    Succeed();
}

// Serves both the search and the recommendations. The pages are counted under the id that came, so
// the two sequences do not disturb each other although they fill the same list.
void GameLobby::OnCandidates(const _payload& payload) {
    const int page = PageAt(payload, kPageByte);
    if (!TakePage(ServerProtocol::GetCommand(payload), page)) return;
    if (page == 1) candidateList.clear();
    if (UpdateFriendInfo(payload, candidateList)) Succeed();
}

void GameLobby::OnFriendCancelled(const _payload&) {
    // The reply is not read: whom to remove is known only from cancelFriendUid, which has to keep
    // the request's value until this answer comes.
    RemoveFriend(cancelFriendUid, friendList);
    Succeed();
}

void GameLobby::OnEnergySent(const _payload& payload) {
    Replies::EnergySent reply;
    // The reply names a user, and only one that names this player is taken as the answer.
    // Otherwise the command stays under way.
    if (!Read(payload, reply) || reply.uid != static_cast<std::uint32_t>(OwnUid())) return;
    SetEnergyTimeDiable(static_cast<std::int32_t>(reply.value));
    Succeed();
}

// Handles the answers to both sending and accepting jade. The two replies have different types but
// yield the same pair, a user id and an amount, after which the steps are the same.
void GameLobby::OnJadeSent(const _payload& payload) {
    std::uint32_t uid = 0;
    std::uint32_t jade = 0;
    if (ServerProtocol::GetCommand(payload) == Replies::JadeSent::kCommand) {
        Replies::JadeSent reply;
        if (!Read(payload, reply)) return;
        uid = reply.uid;
        jade = reply.value;
    } else {
        Replies::JadeAccepted reply;
        if (!Read(payload, reply)) return;
        uid = reply.uid;
        jade = reply.value;
    }
    if (uid != static_cast<std::uint32_t>(OwnUid())) return;  // another player's: not this request's answer
    // The friend concerned is taken from jadeTargetUid, since the uid in the reply is the player's
    // own. The field must not change between the request and this answer.
    SetJadeTimeDisable(jadeTargetUid, kJadeDisabledValue);
    SetJadeEnable(jadeTargetUid);
    // The amount is cut to the signed range before it goes to AddPoint; a plain cast of a large
    // value would hand over a negative number. The same figure is kept in acceptedJade, so what is
    // shown agrees with what was added.
    acceptedJade = Saturate(jade);
    if (m_account != nullptr) m_account->AddPoint(acceptedJade);
    Succeed();
}

void GameLobby::OnJadeSentAll(const _payload& payload) {
    Replies::JadeSentAll reply;
    // Works like OnJadeSent, but there is no target to remember: the two calls below apply to all
    // friends at once, and the amount is a single total.
    if (!Read(payload, reply) || reply.uid != static_cast<std::uint32_t>(OwnUid())) return;
    SetJadeTimeDisableAll(kJadeDisabledValue);
    SetJadeEnableAll();
    acceptedJade = Saturate(reply.value);
    if (m_account != nullptr) m_account->AddPoint(acceptedJade);
    Succeed();
}

bool GameLobby::UpdateMailInfo(const _payload& payload, std::vector<std::shared_ptr<_MailInfo>>& list) {
    return FillPage<Replies::MailList>(payload, list, MakeMail);
}

void GameLobby::OnMailList(const _payload& payload) {
    const int page = PageAt(payload, kPageByte);
    // Follows the same order as OnFriendList: check the page, clear on page 1, fill, and mark the
    // list fresh only when the last page is in.
    if (!TakePage(Replies::MailList::kCommand, page)) return;
    if (page == 1) mailList.clear();
    if (!UpdateMailInfo(payload, mailList)) return;
    mailListFresh = true;
    Succeed();
}

void GameLobby::OnMailAccepted(const _payload& payload) {
    Replies::MailAccepted reply;
    if (!Read(payload, reply)) return;
    // The ten card slots are filled from the first: an empty slot (uid 0) is no card.
    for (const Replies::LordCardEntry& entry : reply.lords) {
        // Skips the entry instead of leaving the loop, so a filled place after an empty one is
        // still looked at. Cards are added behind those already accepted, up to the list bound.
        if (entry.uid == 0 || acceptedLordCards.size() >= kMaxListEntries) continue;
        // The card as the mail gives it: no value, no flag, no promotions.
        _InvenLordCardInfo card = *MakeLordCard(entry);
        // card is a copy of the record MakeLordCard returned, so these resets stay with the
        // accepted card.
        card.lordCardValue = 0;
        std::fill(std::begin(card.promote), std::end(card.promote), std::uint16_t{0});
        acceptedLordCards.push_back(card);
    }
    // The empty test has to come first, because front() on an empty container is undefined. Only
    // the first general is considered, and uid 0 again means that the place is not filled.
    if (!reply.generals.empty() && reply.generals.front().uid != 0) {
        auto general = MakeGeneralCard(reply.generals.front());
        gainedGenerals[general->uid] = general;
    }
    Succeed();
}

void GameLobby::OnMailText(const _payload& payload) {
    Replies::MailText reply;
    // The text comes in pieces that are counted like pages. Read stands first in the condition
    // because reply.piece means something only after decoding; an unreadable payload therefore
    // does not move the counter either.
    if (!Read(payload, reply) || !TakePage(reply.kCommand, reply.piece)) return;
    if (reply.piece == 1) mailTextBuffer.clear();
    mailTextBuffer += reply.text;
    if (!reply.IsLastPage()) return;
    // The text is gathered in mailTextBuffer and handed over whole, so readMailText keeps its
    // former content until the last piece has come and does not show half a mail.
    readMailText = mailTextBuffer;
    mailTextBuffer.clear();
    // The mail may no longer be listed by the time its text is complete, hence the test. The text
    // is delivered all the same.
    if (const auto mail = GetMailInfo(readMailId)) mail->isRead = true;
    Succeed();
}

void GameLobby::OnReadMailRemoved(const _payload& payload) {
    Replies::ReadMailRemoved reply;
    if (!Read(payload, reply)) return;
    RemoveAllMailList(static_cast<std::int32_t>(reply.value));
    Succeed();
}

void GameLobby::OnAllMailReceived(const _payload& payload) {
    Replies::AllMailReceived reply;
    // The page check matters more here than for a plain list, since each page grants gifts: a
    // later page that comes twice is dropped before its mails are passed to the account again.
    if (!Read(payload, reply) || !TakePage(reply.kCommand, reply.page)) return;
    for (const Replies::U32Entry& mail : reply.mailIds) {
        const auto mailId = static_cast<std::int32_t>(mail.value);
        // The account grants the gift from the mail record: it must still be listed.
        if (m_account != nullptr) m_account->UpdateMailIncluded(mailId, 0, {}, {});
        RemoveAllMailList(mailId);
    }
    // The mails of each page are dealt with as it arrives, but the totals are taken from the last
    // page alone. They are assigned, not added up, so totals on earlier pages are ignored.
    if (!reply.IsLastPage()) return;
    allMailTotals[GIFTTYPE::Coin] = Saturate(reply.coin);
    allMailTotals[GIFTTYPE::Cash] = Saturate(reply.cash);
    allMailTotals[GIFTTYPE::Jade] = Saturate(reply.jade);
    allMailTotals[GIFTTYPE::ExpBoost] = Saturate(reply.expBoost);
    allMailTotals[GIFTTYPE::Energy] = Saturate(reply.energy);
    allMailTotals[GIFTTYPE::Glaze] = Saturate(reply.glaze);
    Succeed();
}

// ---- rankings, achievements, the collection, unification

bool GameLobby::UpdateRankingInfo(const _payload& payload, _RankingInfo& ranking) {
    Replies::RankingInfo reply;
    if (!Read(payload, reply)) return false;
    // A finished record is emptied before new rows go in. While complete is false the rows are
    // added to those of the earlier pages, so the flag tells a new answer from a continued one.
    if (ranking.complete) ranking.Clear();
    Append(ranking.neighbours, reply.neighbours, MakeRanked);
    // Everything below is taken from the last page only. Until then the record holds neighbours
    // and nothing else of this answer, and complete stays false.
    if (!reply.IsLastPage()) return false;
    ranking.complete = true;
    ranking.bestEmblem = reply.bestEmblem;
    ranking.currentEmblem = reply.currentEmblem;
    ranking.currentEmblemSeconds = Saturate(reply.currentEmblemSeconds);
    ranking.emblemVisible = reply.emblemVisible;
    for (const Replies::EmblemEntry& emblem : reply.emblemHistory)
        ranking.emblemHistory.push_back({emblem.emblem, emblem.seconds});
    ranking.announcementValue = Saturate(reply.announcementValue);
    ranking.extraRankingValue = Saturate(reply.extraRankingValue);
    ranking.periodSeconds = Saturate(reply.periodSeconds);
    // The first six places of the record array have the order used in MakeFriend, but here each
    // value is cut to the signed range.
    ranking.totalWins = Saturate(reply.record[0]);
    ranking.totalLosses = Saturate(reply.record[1]);
    ranking.weekWins = Saturate(reply.record[2]);
    ranking.weekLosses = Saturate(reply.record[3]);
    ranking.winChain = Saturate(reply.record[4]);
    ranking.bestWinChain = Saturate(reply.record[5]);
    ranking.score = Saturate(reply.score);
    ranking.rankValue = Saturate(reply.rankValue);
    ranking.rankKind = reply.rankKind;
    ranking.grade = reply.grade;
    // The player's own row, last.
    auto own = std::make_shared<_TopRankingInfo>();
    // The server's rows do not supply this one: score and rank come from the reply, the rest from
    // the account. Without an account the row still appears, with just those two values set.
    own->score = ranking.score;
    own->rank = ranking.rankValue;
    if (m_account != nullptr) {
        const _UserInfoDetail& user = m_account->userInfo;
        own->name = user.nickname;
        // The deck may name a lord card the account does not find. The row then keeps its initial
        // lordId.
        if (const auto lord = m_account->GetLordCardInfo(static_cast<std::int32_t>(user.deck.lord)))
            own->lordId = lord->lordId;
        // The emblem is limited before it is narrowed to one byte: 300 becomes 255, where a bare
        // cast would give 44, the number of a different emblem.
        own->emblem = static_cast<std::uint8_t>(std::min<std::uint32_t>(user.emblem, 0xFF));
        own->countryCode = user.countryCode;
    }
    // Pushed directly and not through Append, so the player's own row is present even when the
    // neighbours have filled the list to its bound.
    ranking.neighbours.push_back(own);
    return true;
}

void GameLobby::OnRanking(const _payload& payload) {
    // This reply has its page number at offset 77, not at kPageByte. Reading the standard place
    // would feed some other byte to TakePage.
    const int page = PageAt(payload, 77);
    if (!TakePage(Replies::RankingInfo::kCommand, page)) return;
    // A page 1 starts the record again, even when an abandoned answer left it half filled.
    if (page == 1) rankingInfo.Clear();
    // UpdateRankingInfo returns true once the last page has completed the record, and only then
    // does the command end.
    if (UpdateRankingInfo(payload, rankingInfo)) Succeed();
}

bool GameLobby::UpdateTopRankingInfo(const _payload& payload,
                                     std::vector<std::shared_ptr<_TopRankingInfo>>& list) {
    // Each ranking has a reply type of its own, but their rows all go through MakeRanked. An
    // unknown id adds nothing and does not count as a last page.
    switch (ServerProtocol::GetCommand(payload)) {
        case Replies::TopRanking::kCommand:
            return FillPage<Replies::TopRanking>(payload, list, MakeRanked);
        case Replies::CountryRanking::kCommand:
            return FillPage<Replies::CountryRanking>(payload, list, MakeRanked);
        case Replies::HonorRanking::kCommand:
            return FillPage<Replies::HonorRanking>(payload, list, MakeRanked);
        case Replies::WorldRanking::kCommand:
            return FillPage<Replies::WorldRanking>(payload, list, MakeRanked);
        default:
            return false;
    }
}

void GameLobby::OnTopRanking(const _payload& payload) {
    const ServerProtocol::command_t id = ServerProtocol::GetCommand(payload);
    // Starts with the world ranking and changes the target for the three other ids. A new ranking
    // reply in the table needs a line here too, or its rows would land in worldRanking.
    std::vector<std::shared_ptr<_TopRankingInfo>>* list = &worldRanking;
    if (id == Replies::TopRanking::kCommand) list = &topRanking;
    if (id == Replies::CountryRanking::kCommand) list = &countryRanking;
    if (id == Replies::HonorRanking::kCommand) list = &honorRanking;
    const int page = PageAt(payload, kPageByte);
    // The pages are counted by id, so the four rankings keep separate sequences just as they keep
    // separate lists.
    if (!TakePage(id, page)) return;
    if (page == 1) list->clear();
    if (UpdateTopRankingInfo(payload, *list)) Succeed();
}

bool GameLobby::UpdateCompletedAchievement(const _payload& payload, std::vector<std::int32_t>& list) {
    // The list keeps bare ids instead of records, so this conversion takes the place of a Make
    // function.
    auto id = [](const Replies::U32Entry& entry) { return static_cast<std::int32_t>(entry.value); };
    if (ServerProtocol::GetCommand(payload) == Replies::CompletedDailyAchievements::kCommand)
        return FillPage<Replies::CompletedDailyAchievements>(payload, list, id);
    return FillPage<Replies::CompletedAchievements>(payload, list, id);
}

void GameLobby::OnCompletedAchievements(const _payload& payload) {
    // The page number stands at offset 7 in both the daily and the general form of this reply.
    const int page = PageAt(payload, 7);
    if (!TakePage(ServerProtocol::GetCommand(payload), page)) return;
    if (page == 1) completedAchievements.clear();
    if (UpdateCompletedAchievement(payload, completedAchievements)) Succeed();
}

void GameLobby::UpdateAchievementProgress(const _payload& payload,
                                          std::vector<std::shared_ptr<_AchievementProgressInfo>>& list) {
    // The two reply types carry the same kind of entries. Moving them into one vector lets the
    // loop below serve both without copying; the reply they come from is a local that is not used
    // again.
    std::vector<Replies::U32Entry> entries;
    if (ServerProtocol::GetCommand(payload) == Replies::DailyAchievementProgress::kCommand) {
        Replies::DailyAchievementProgress reply;
        if (!Read(payload, reply)) return;
        entries = std::move(reply.entries);
    } else {
        Replies::AchievementProgress reply;
        if (!Read(payload, reply)) return;
        entries = std::move(reply.entries);
    }
    std::int32_t type = 0;
    for (const Replies::U32Entry& entry : entries) {
        if (list.size() >= kMaxListEntries) return;
        auto progress = std::make_shared<_AchievementProgressInfo>();
        // The server sends no type with an entry: its position is the type. The first entry gets 0
        // and the third gets 2, so no entry may be skipped or reordered before this point.
        progress->achievementType = type++;
        progress->progress = Saturate(entry.value);
        list.push_back(progress);
    }
}

void GameLobby::OnAchievementProgress(const _payload& payload) {
    // Does not end the command. Progress and completed ids answer the same request, and it is the
    // last page of the completed ids that calls Succeed.
    UpdateAchievementProgress(payload, achievementProgress);
}

bool GameLobby::UpdateCollectList(const _payload& payload,
                                  std::vector<std::shared_ptr<_CollectListInfo>>& list) {
    return FillPage<Replies::CollectedLords>(payload, list, MakeCollected);
}

void GameLobby::OnCollectedLords(const _payload& payload) {
    const int page = PageAt(payload, kPageByte);
    if (!TakePage(Replies::CollectedLords::kCommand, page)) return;
    if (page == 1) collectedLords.clear();
    // The result is left unused on purpose: RequestCollectList is answered by the lords and by the
    // generals, and OnCollectedGenerals ends it. Calling Succeed here could end the command while
    // the generals are still to come.
    UpdateCollectList(payload, collectedLords);
}

bool GameLobby::UpdateCollectGeneralList(const _payload& payload) {
    return FillPage<Replies::CollectedGenerals>(payload, collectedGenerals, [](const Replies::U32Entry& id) {
        return static_cast<std::int32_t>(id.value);
    });
}

void GameLobby::OnCollectedGenerals(const _payload& payload) {
    const int page = PageAt(payload, kPageByte);
    if (!TakePage(Replies::CollectedGenerals::kCommand, page)) return;
    if (page == 1) collectedGenerals.clear();
    // The last page of the generals ends the request for both collections.
    if (UpdateCollectGeneralList(payload)) Succeed();
}

bool GameLobby::UpdateUnificationRankingInfo(const _payload& payload,
                                             std::vector<std::shared_ptr<_UnificationRankingInfo>>& list) {
    return FillPage<Replies::UnificationRankingValues>(payload, list, MakeUnificationRow);
}

void GameLobby::OnUnificationRanking(const _payload& payload) {
    // Here the page number is at offset 11, behind other fields of the reply.
    const int page = PageAt(payload, 11);
    if (!TakePage(Replies::UnificationRankingValues::kCommand, page)) return;
    if (page == 1) unificationRanking.clear();
    if (UpdateUnificationRankingInfo(payload, unificationRanking)) Succeed();
}

// ---- cards

void GameLobby::OnLordMixed(const _payload& payload) {
    Replies::LordMixed reply;
    if (!Read(payload, reply)) return;
    // Only the card's uid is kept; the card itself is the account's affair.
    mixResultCard = Saturate(reply.card.uid);
    Succeed();
}

void GameLobby::OnLordPromoted(const _payload& payload) {
    Replies::LordPromoted reply;
    if (!Read(payload, reply)) return;
    promotedLordId = reply.card.lordId;
    Succeed();
}

void GameLobby::OnGeneralClassedUp(const _payload&) {
    // Emptied before the account is asked, so that a target which is not found does not leave the
    // generals of an earlier action on show.
    gainedGenerals.clear();
    // The account has raised its card by now; a target it does not own leaves nothing to show.
    const auto target = m_account != nullptr ? m_account->GetGeneralCardInfo(classUpTarget) : nullptr;
    // A copy goes into the map, not the account's own record. What is shown then stays as it was
    // at this moment, even if the account's card changes later.
    if (target) gainedGenerals[target->uid] = std::make_shared<_InvenGeneralCardInfo>(*target);
    Succeed();
}

void GameLobby::OnGeneralUpgraded(const _payload& payload) {
    Replies::GeneralUpgraded reply;
    if (!Read(payload, reply)) return;
    // These fields describe the outcome for display. The card in the collection is not touched
    // here.
    upgradeGeneralId = Saturate(reply.generalId);
    upgradeOutcome = reply.outcome;
    upgradeLevel = reply.level;
    upgradeValueA = reply.upgradeA;
    upgradeValueB = reply.upgradeB;
    upgradeCoin = Saturate(reply.coin);
    upgradeValueC = Saturate(reply.valueC);
    upgradeValueD = Saturate(reply.valueD);
    Succeed();
}

// ---- purchases

void GameLobby::OnBoughtLordCards(const _payload& payload) {
    Replies::BoughtLordCards reply;
    // Decoding comes before the page check, because reply.page is read from the decoded reply. An
    // unreadable page leaves the counter where it was.
    if (!Read(payload, reply) || !TakePage(reply.kCommand, reply.page)) return;
    if (reply.page == 1) boughtLordCards.clear();
    for (const Replies::LordCardEntry& entry : reply.entries) {
        // A full map skips the remaining entries but does not stop the handler, so the last page
        // still ends the purchase.
        if (entry.uid == 0 || boughtLordCards.size() >= kMaxListEntries) continue;
        auto card = MakeLordCard(entry);
        // Keyed by uid, so a card sent twice appears once, with the later data.
        boughtLordCards[card->uid] = card;
    }
    // Every page of the purchase is kept: it is reported with its last page.
    if (reply.IsLastPage()) Succeed();
}

void GameLobby::OnBoughtGeneralCards(const _payload& payload) {
    Replies::BoughtGeneralCards reply;
    if (!Read(payload, reply) || !TakePage(reply.kCommand, reply.page)) return;
    // gainedGenerals is also filled by accepted mail and by a class-up. Clearing it on page 1
    // leaves just the generals of this purchase.
    if (reply.page == 1) gainedGenerals.clear();
    for (const Replies::GeneralCardEntry& entry : reply.entries) {
        if (entry.uid == 0 || gainedGenerals.size() >= kMaxListEntries) continue;
        auto card = MakeGeneralCard(entry);
        gainedGenerals[card->uid] = card;
    }
    if (reply.IsLastPage()) Succeed();
}

void GameLobby::OnBoughtItems(const _payload& payload) {
    Replies::BoughtItems reply;
    if (!Read(payload, reply) || !TakePage(reply.kCommand, reply.page)) return;
    if (reply.page == 1) {
        boughtItems.clear();
        // Reserves 20 places for each announced page, so 3 pages give 60. The page count comes
        // from the server, hence the upper bound: a large number cannot ask for more than the list
        // may hold. The reservation does not limit the list, which grows if a page has more.
        boughtItems.reserve(
            std::min<std::size_t>(kMaxListEntries, static_cast<std::size_t>(reply.pages) * 20));
    }
    Append(boughtItems, reply.entries, MakeItem);
    if (reply.IsLastPage()) Succeed();
}

void GameLobby::OnCashProduct(const _payload&) {
    // The data of the purchase in progress is dropped before the command ends. OnServerFailure
    // does the same for the codes 1, 19 and 20.
    ClearBuyingCashData();
    Succeed();
}

void GameLobby::OnShopCashAcknowledged(const _payload&) {
    // A true result means that a further piece of the purchase was requested, so the command has
    // to stay under way. Otherwise it ends as failed.
    if (RequestNextBuyCash()) {
        m_pendingSeconds = 0.0f;  // the purchase goes on: each piece has its own time
        return;
    }
    Fail();
}

void GameLobby::OnHSPPurchase(const _payload& payload) {
    Replies::HSPPurchaseCode reply;
    // Code 20 alone is acted on; other codes leave the command as it is. The result 0 is the one
    // FailureResult gives for code 20 during a purchase, so both ways of reporting it look the
    // same to the caller.
    if (!Read(payload, reply) || reply.code != 20) return;
    Fail(0);
}

// ---- cubes, rewards

bool GameLobby::UpdateCubeList(const _payload& payload, std::vector<std::shared_ptr<_CubeInfo>>& list) {
    Replies::CubeList reply;
    if (!Read(payload, reply)) return false;
    Append(list, reply.entries, MakeCube);
    return false;
}

void GameLobby::OnCubeList(const _payload& payload) {
    UpdateCubeList(payload, cubeList);
    // Worked out after the list has been filled, so that the new cubes are counted.
    if (m_account != nullptr) m_account->userInfo.rewardCubeState = CubeState(cubeList);
    Succeed();
}

void GameLobby::OnCubeAccelerated(const _payload&) {
    if (m_account != nullptr) {
        // The price is not read from the reply. It comes from costType and costAmount, which have
        // to keep the request's values until the answer arrives.
        m_account->UpdateCost(costType, costAmount);
        // 2 is the value CubeState gives for a cube ready to complete. It is set directly because
        // the cube list is not fetched again here.
        m_account->userInfo.rewardCubeState = 2;
    }
    Succeed();
}

void GameLobby::OnCubeCompleted(const _payload& payload) {
    Replies::CubeCompleted reply;
    if (!Read(payload, reply)) return;
    mailRefetch = true;
    cubeRewardType = reply.rewardType;
    cubeRewardAmount = Saturate(reply.amount);
    cubeRewardValue = Saturate(reply.value);
    Succeed();
}

void GameLobby::OnCupUpgrade(const _payload& payload) {
    Replies::CupUpgrade reply;
    if (!Read(payload, reply)) return;
    // The sense is turned round: a 0 from the server is stored as true, any other value as false.
    cupUpgradeFlag = reply.flag == 0;
    cupUpgradeLevel = reply.level;
    cupUpgradeCupId = Saturate(reply.cupId);
    Succeed();
}

void GameLobby::OnSingleReward(const _payload& payload) {
    Replies::SingleReward reply;
    if (!Read(payload, reply)) return;
    // Goes through Append, so the rewards are bounded like the other lists and are added behind
    // what rewardList already holds.
    Append(rewardList, reply.rewards, [](const Replies::SingleRewardEntry& entry) {
        _rewardInfo reward;
        reward.kind = entry.kind;
        reward.itemId = Saturate(entry.a);
        reward.amount = Saturate(entry.b);
        reward.rewardValue = Saturate(entry.c);
        reward.rewardFlag = entry.flag;
        return reward;
    });
    Succeed();
}

void GameLobby::OnTutorialReward(const _payload& payload) {
    Replies::TutorialReward reply;
    if (!Read(payload, reply)) return;
    // Tutorial entries have no counterpart to c and flag, so rewardValue and rewardFlag keep their
    // initial values.
    Append(rewardList, reply.rewards, [](const Replies::RewardEntry& entry) {
        _rewardInfo reward;
        reward.kind = entry.kind;
        reward.itemId = Saturate(entry.a);
        reward.amount = Saturate(entry.b);
        return reward;
    });
    Succeed();
}

// ---- the game server, lobby information

void GameLobby::OnGameServerAddress(const _payload& payload) {
    Replies::GameServerAddress reply;
    if (!Read(payload, reply)) return;
    // The address is stored before Succeed, so that whatever follows the end of the command finds
    // host and port in place.
    gameServerHost = reply.host;
    gameServerPort = Saturate(reply.port);
    Succeed();
}

// Shared by replies 31 and 32. The payload is not read, so the two are not told apart and Fail is
// called without a result code.
void GameLobby::OnNoGameServer(const _payload&) {
    Fail();
}

void GameLobby::OnServerFailure(const _payload& payload) {
    Replies::ServerFailure reply;
    if (!Read(payload, reply)) return;
    // Taken before Fail is called, as Fail may end the command. Only BuyCashProduct counts as a
    // purchase here: a code 20 gives 0 for it and 17 for any other request.
    const bool purchase = command == Command::BuyCashProduct;
    // With these three codes the purchase data is dropped. After any other code it is kept,
    // although the command fails just the same.
    if (purchase && (reply.code == 1 || reply.code == 19 || reply.code == 20)) ClearBuyingCashData();
    Fail(FailureResult(reply.code, purchase));
}

void GameLobby::OnAccountBySno(const _payload& payload) {
    Replies::AccountBySno reply;
    if (!Read(payload, reply)) return;
    snoAccountValue = reply.value;
    snoAccountName = reply.name;
    Succeed();
}

void GameLobby::OnNationalFlag(const _payload&) {
    if (m_account != nullptr) m_account->NationalFlag();
    Succeed();
}

void GameLobby::OnFacebookInvite(const _payload&) {
    if (m_account != nullptr) m_account->UpdateFacebookInvite();
    Succeed();
}

void GameLobby::OnSecondReward(const _payload& payload) {
    Replies::SecondReward reply;
    if (!Read(payload, reply)) return;
    // The flag is kept as the server sent it and is set only when the reply could be read.
    secondRewardFlag = reply.flag;
    Succeed();
}

// ---- pushes

namespace {

std::shared_ptr<GameLobbyType::Message> NewMessage(int kind) {
    auto message = std::make_shared<GameLobbyType::Message>();
    message->kind = kind;
    return message;
}

}  // namespace

void GameLobby::Queue(std::shared_ptr<Message> message) {
    // The screens take the pushes; what a flooding server sends beyond the bound is dropped.
    if (GetMessageCount() >= kMaxListEntries) {
        // The flag is shared with OnInvitation, so whichever bound is reached first writes the one
        // warning. Without it, each dropped push would add a line to the log.
        if (!m_listCapLogged)
            engine::logWarning("lobby: %zu pushes wait; the rest is dropped", GetMessageCount());
        m_listCapLogged = true;
        return;
    }
    PushMessage(std::move(message));
}

void GameLobby::OnInvitation(const _payload& payload) {
    Replies::Invitation reply;
    if (!Read(payload, reply)) return;
    _INVITED_ROOMINFO_KEY key;
    key.roomNumber = static_cast<std::int32_t>(reply.roomNumber);
    key.inviterUid = static_cast<std::int32_t>(reply.inviterUid);
    key.roomKey = static_cast<std::int32_t>(reply.roomKey);
    auto room = std::make_shared<_INVITED_ROOMINFO>();
    room->roomNumber = key.roomNumber;
    room->port = Saturate(reply.port);
    room->host = reply.host;
    room->inviterUid = key.inviterUid;
    room->inviterName = reply.inviterName;
    room->roomKey = key.roomKey;
    // The later invitation replaces one that differs only in its room key (the key too).
    const auto found = invitedRooms.find(key);
    if (found != invitedRooms.end()) {
        // The old entry has to go first. emplace does not replace an existing entry, and even an
        // assignment to the value would leave the old room key in the map's key, because the
        // lookup does not tell the two apart.
        invitedRooms.erase(found);
    } else if (invitedRooms.size() >= kMaxListEntries) {
        if (!m_listCapLogged)
            engine::logWarning("lobby: %zu invitations kept; the rest is dropped", invitedRooms.size());
        m_listCapLogged = true;
        // Leaves before a message is made, so the screens are not told of an invitation that is
        // not in invitedRooms.
        return;
    }
    invitedRooms.emplace(key, room);
    // The message repeats the key's values so that the room can be found again, and adds the map
    // and the player count, which the stored room does not have.
    auto message = NewMessage(Message::Invitation);
    message->inviterUid = key.inviterUid;
    // At most the buffer size less one is copied, so a long name is cut. memcpy writes no
    // terminator; the ending zero has to be there from the message's initial state.
    const std::size_t length = std::min(reply.inviterName.size(), sizeof(message->inviterName) - 1);
    std::memcpy(message->inviterName, reply.inviterName.data(), length);
    message->roomNumber = key.roomNumber;
    message->mapId = static_cast<std::int32_t>(reply.mapId);
    message->playerCount = static_cast<std::int32_t>(reply.playerCount);
    message->roomKey = key.roomKey;
    Queue(message);
}

void GameLobby::OnAchievementsCompleted(const _payload& payload) {
    Replies::DailyMissions reply;
    if (!Read(payload, reply)) return;
    auto message = NewMessage(Message::Achievements);
    // The count is cut to the slots the reply has, so that no reader goes past them.
    const std::size_t count = std::min<std::size_t>(reply.completed, Message::kMaxAchievements);
    message->achievementCount = static_cast<std::int32_t>(count);
    // Runs over the limited count, so both the reply's array and the message's array are read and
    // written within kMaxAchievements.
    for (std::size_t k = 0; k < count; ++k)
        message->achievementIds[k] = static_cast<std::int32_t>(reply.achievements[k]);
    Queue(message);
}

void GameLobby::OnLordCollected(const _payload& payload) {
    Replies::LordCollected reply;
    if (!Read(payload, reply)) return;
    auto message = NewMessage(Message::LordCollected);
    // The push carries a single number, passed on as the lord's id. The collection list is not
    // changed here.
    message->lordId = static_cast<std::int32_t>(reply.value);
    Queue(message);
}

void GameLobby::OnStoryResult(const _payload& payload) {
    Replies::StoryResult reply;
    if (!Read(payload, reply)) return;
    auto message = NewMessage(Message::Unification);
    message->values[0] = static_cast<std::int32_t>(reply.stage);
    message->values[1] = static_cast<std::int32_t>(reply.value6);
    message->values[2] = static_cast<std::int32_t>(reply.value10);
    // Any value other than 0 counts as set.
    message->flag = reply.flag != 0;
    Queue(message);
    // The same reply comes as a push and as the answer to SkipUnification. The message is queued
    // in both cases, but only that command is ended; another request under way goes on
    // undisturbed.
    if (command == Command::SkipUnification) Succeed();
}

void GameLobby::OnPaymentComplete(const _payload& payload) {
    Replies::PaymentComplete reply;
    if (!Read(payload, reply)) return;
    // Only tells the screens. The account service has already dealt with the purse, and no command
    // is ended here, so a purchase under way still waits for its own answer.
    auto message = NewMessage(Message::PaymentComplete);
    message->values[0] = static_cast<std::int32_t>(reply.cash);
    message->values[1] = static_cast<std::int32_t>(reply.vipLevel);
    message->values[2] = static_cast<std::int32_t>(reply.vipPoint);
    Queue(message);
}
