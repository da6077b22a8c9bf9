// The lobby service: the IGameService that the lobby screens use to talk to the lobby server (friends,
// mail, rankings, achievements, the collection, cards, items, cubes, the shop, the game server of the next
// match).
//
// Polling. An operation keeps what its answer will need, sends one request through the message manager,
// sets status 0 and its command (GameLobbyType::ECommand). The answer, taken in on a later frame, sets
// command 81 (done) with status 1 and result 17 on success, status 2 and a result code (EResult) on
// failure. Two list requests answer at once from their cache. Screens read the lists and kept values
// below directly.
//
// What the lobby takes in. Payloads only from the connection named "Lobby", and an answer only while the
// request it answers is under way (the reply table in GameLobbyReplies.cpp); a late answer to an abandoned
// request changes nothing. The paged lists take their pages in order: page 1 starts the list again, a page
// that repeats one already taken or comes out of order is dropped, and the list (and its request) ends
// with its last page. Pushes (an invitation, achievements completed, a lord collected, a story result, a
// payment) are queued as GameLobbyType::Message records whatever is under way. Counts from the wire are
// cut to what the payload holds, texts to their field, and no list grows past kMaxListEntries.
//
// Time-out. A request the server never finishes answering (a lost reply, a page never sent) fails after
// the request time-out (SetRequestTimeout): status 2, result 17.
//
// The account service (Account) observes the same replies and applies them to the purse and the
// collection; it reads the values this service keeps when it sends a request (the cost, the cards, the
// deck, the mail list) and must see each reply while the request is still pending here: it is registered
// with the message manager before the lobby (ServiceSystem).
//
// Idle values after Clear(): command 82, result 17, status 0. GL thread only (the message queue has its
// own lock, IGameService.h).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Network/IGameService.h"
#include "Common/Classes/Network/ServerProtocol.h"
#include "Common/Classes/Util/AccountRecords.h"
#include "Common/Classes/Util/LobbyRecords.h"

class Account;

struct GameLobbyType {
    static constexpr int kIdleCommand = 82;
    static constexpr int kIdleResult = 17;
    static constexpr int kDoneCommand = 81;
    static constexpr int kSuccessResult = 17;

    // The lobby's command codes (the operation under way).
    struct ECommand {
        enum Type {
            SelectNewUserCard = 0,
            ChangeMyDice = 1,
            ChangeMyCup = 2,
            ChangeMyLord = 3,
            ChangeMyGeneral = 4,
            ComposeLordCard = 5,
            CombineLordCard = 6,
            PromoteLordCard = 7,
            ComposeGeneralCard = 8,
            ClassUpGeneralCard = 9,
            UpgradeGeneralCard = 11,
            BuyDiceProduct = 13,
            BuyCupProduct = 14,
            BuyLordProduct = 15,
            BuyGeneralProduct = 16,
            BuyCoinProduct = 17,
            BuyEnergyProduct = 18,
            ChargeEnergy = 19,
            BuyCashProduct = 20,
            BuyCashForU8SDK = 21,
            BuyExpBoostProduct = 22,
            BuyPeach = 23,
            BuyElixir = 24,
            BuyFlag = 25,
            BuyVipProduct = 26,
            SendEnergy = 29,
            SendJade = 30,
            SendJadeAll = 31,
            AcceptJade = 32,
            RequestFriendList = 33,
            SearchFriend = 34,
            RequestFriend = 35,
            AcceptFriend = 36,
            RejectFriend = 37,
            CancelFriend = 38,
            RecommendFriend = 39,
            RequestMailList = 40,
            GetTutorialReward = 41,
            GetSingleReward = 42,
            RetrySingle = 43,
            AcceptMail = 44,
            GetQuickMatchInfo = 45,
            GetCreateRoomInfo = 46,  // answered like 45; no operation sends it
            RequestRanking = 47,
            RequestTopRanking = 48,
            RequestCountryRanking = 49,
            RequestHonorRanking = 50,
            RequestWorldRanking = 51,
            RequestInitUnification = 52,
            RequestUnificationRankingInfo = 53,
            ChangeEmblemVisible = 54,
            RequestCubeList = 55,
            CubeOpen = 56,
            CubeAccelerate = 57,
            CubeComplete = 58,
            RequestAccountInfoBySno = 59,
            MarketReview = 60,
            RequestCupUpgrade = 61,
            PromotionCheck = 62,
            BuyHSPCashProductValue = 63,
            CouponInput = 64,
            NationalFlagOnOff = 65,
            RequestAchievement = 66,
            RequestDailyAchievement = 67,
            SellLordCard = 68,
            SellGeneralCard = 69,
            MonthlyGoldCheck = 70,
            RequestVipInfo = 71,
            RequestFacebookInvite = 72,
            RequestCollectList = 73,
            RequestSecondReward = 74,
            RentalDiceProduct = 75,
            ReadMail = 76,
            RemoveReadMail = 77,
            RequestTutorialClear = 78,
            SkipUnification = 79,
            RequestAllMail = 80,
            Done = 81,
            Idle = 82,
        };
    };

    // A push for the lobby screens. Each kind fills its own fields; every other field stays zero.
    struct Message {
        enum Kind {
            Invitation = 0,
            Achievements = 1,
            LordCollected = 2,
            Unification = 3,
            PaymentComplete = 4
        };
        static constexpr std::size_t kMaxAchievements = 5;
        std::int32_t kind = Invitation;
        // Invitation.
        std::int32_t inviterUid = 0;
        char inviterName[32] = {};  // zero-terminated
        std::int32_t roomNumber = 0;
        std::int32_t mapId = 0;
        std::int32_t playerCount = 0;
        std::int32_t roomKey = 0;
        // Achievements: the first achievementCount ids (never more than kMaxAchievements).
        std::int32_t achievementIds[kMaxAchievements] = {};
        std::int32_t achievementCount = 0;
        // LordCollected.
        std::int32_t lordId = 0;
        // Unification and PaymentComplete: three values (and for Unification a flag).
        std::int32_t values[3] = {};
        bool flag = false;
    };
};

class GameLobby : public IGameService<GameLobbyType> {
public:
    using ECommand = GameLobbyType::ECommand;
    using Message = GameLobbyType::Message;

    // The cost type ClearProductCost() leaves: a type that charges nothing.
    static constexpr int kNoCostType = 10;
    // The cost type of a card pack paid with real money (pay 2).
    static constexpr int kRealMoneyPackCostType = 5;
    // The jade timer value the jade replies set.
    static constexpr std::int32_t kJadeDisabledValue = 10000;
    // The characters of one piece of a purchase report.
    static constexpr int kCashPieceLength = 479;
    static constexpr float kDefaultRequestTimeout = 60.0f;
    // No list of the lobby holds more (what a hostile server sends beyond it is dropped).
    static constexpr std::size_t kMaxListEntries = 4096;

    // A room the player was invited to.
    struct _INVITED_ROOMINFO {
        std::int32_t roomNumber = 0;
        std::int32_t port = 0;
        std::string host;
        std::int32_t inviterUid = 0;
        std::string inviterName;
        std::int32_t roomKey = 0;
    };
    // The invitation's key: ordered by room number, then inviter uid; the room key takes no part in the
    // order, so two invitations that differ only in their key are the same entry.
    struct _INVITED_ROOMINFO_KEY {
        std::int32_t roomNumber = 0;
        std::int32_t inviterUid = 0;
        std::int32_t roomKey = 0;
        bool operator<(const _INVITED_ROOMINFO_KEY& other) const {
            if (roomNumber != other.roomNumber) return roomNumber < other.roomNumber;
            return inviterUid < other.inviterUid;
        }
    };

    GameLobby() = default;
    ~GameLobby() override;

    // ---- the service
    // Registers the service with the message manager (once, however often it is called) and clears it.
    void Initialize();
    // Unregisters it.
    void Destroy();
    void OnNotificed(ENetworkNoti::Type type, const void* data) override;
    // The base reset, then the lists and kept values of a session (the rankings, the cube, achievement
    // and collection lists and rankingInfo stay: each request empties its own).
    void Clear() override;
    // The request time-out; then, while the account is logged in and the data tables are loaded, the
    // friend timers by the whole seconds of dt (the fraction is carried to the next call).
    void Update(float dt) override;

    // The account whose uid the requests carry and whose records some replies change (ServiceSystem's;
    // null: none, uid 0).
    void SetAccount(Account* account) { m_account = account; }
    void SetRequestTimeout(float seconds) { m_requestTimeout = seconds; }
    float GetRequestTimeout() const { return m_requestTimeout; }

    // Whether a request of that command is under way (status pending with that command).
    bool IsAwaiting(int operation) const { return status == kPending && command == operation; }

    // ---- requests (each: status 0 and its command, after sending)
    void SelectNewUserCard(int lordId);
    void ChangeMyDice(int diceId);
    void ChangeMyCup(int cupId);
    void ChangeMyLord(int card);
    void ChangeMyGeneral(int lordCard, const std::vector<std::int32_t>& generals);
    void ComposeLordCard(int target, const std::vector<std::int32_t>& materials);
    void CombineLordCard(int a, int b, int c);
    void PromoteLordCard(int card, int withGold);
    void ComposeGeneralCard(int target, const std::vector<std::int32_t>& materials);
    void ClassUpGeneralCard(int target, const std::vector<std::int32_t>& materials, int costType);
    void UpgradeGeneralCard(int generalId, bool safety);
    void PerfectUpgradeGeneralCard(int generalId);
    // Purchases: the cost is kept (costType, costAmount), and where a price is looked up the shop row's
    // price replaces the amount given (UpdateProductCost). A spare argument is not read.
    void BuyDiceProduct(int product, int spare, int costType, int amount);
    void BuyCupProduct(int product, int spare, int costType, int amount);
    void BuyLordProduct(int product, int costType, int amount, int pay);
    void BuyGeneralProduct(int product, int costType, int amount, int pay);
    void BuyCoinProduct(int product, int costType, int amount);
    void BuyEnergyProduct(int product, int costType, int amount);
    void ChargeEnergy();
    // A purchase report in pieces of kCashPieceLength characters, one request per piece: the first now,
    // each further one when the server acknowledges the last; a report of more pieces than the request
    // can number fails at once.
    void BuyCashProduct(int product, const std::string& text, int value);
    // value 0: request 175 under command 20; otherwise request 195 under command 63.
    void BuyHSPCashProduct(long long product, int value);
    void BuyCashForU8SDK(int product, int promotion);
    void BuyExpBoostProduct(int row, int product, int costType, int amount);
    void BuyPeach(int spare, int product, int costType, int amount);
    void BuyElixir(int spare, int product, int costType, int amount);
    void BuyFlag(int spare, int product, int costType, int amount);
    void BuyVipCupProduct(int row, int product, int costType, int amount);
    void BuyVipDiceProduct(int row, int product, int costType, int amount);
    void BuyVipLordProduct(int product, int costType, int amount);
    void RentalDiceProduct(int diceId, int kind, int costType, int amount);
    // Friends and gifts.
    void SendEnergy(int friendUid);
    void SendJade(int friendUid);
    void SendJadeAll();
    void AcceptJade(int friendUid);
    // Answers at once (status 1, command 81) while the cached list is fresh.
    void RequestFriendList();
    void SearchFriend(const std::string& nickname);
    void RequestFriend(int targetUid);
    void AcceptFriend(int mailId);
    void RejectFriend(int mailId);
    void CancelFriend(int friendUid);
    void RecommendFriend();
    // Mail. RequestMailList answers at once while the cached list is fresh and no refetch is due.
    void RequestMailList();
    void AcceptMail(int mailId);
    void ReadMail(int mailId);
    void RemoveReadMail(int mailId);
    // The screens pass the account's uid; the request carries the player's own whatever is passed.
    void RequestAllMaill(int userId);
    // Tutorial and single games.
    void GetTutorialReward(int cleared, int value, const std::vector<int>& list);
    void GiveUpTutorial();
    void GetTutorialReward(int cleared);
    void GetSingleReward(int a, int b, int c);
    void RetrySingle();
    void RequestTutorialClear(int tutorial);
    // The game server of a quick match.
    void GetQuickMatchInfo(int mapId, int playerCount);
    // Rankings, unification, the collection and account extras. Those with a userId argument carry the
    // player's own uid whatever is passed (the screens pass it).
    void RequestRanking(int userId);
    void RequestTopRanking(int userId);
    void RequestCountryRanking(int userId, const std::string& countryCode);
    void RequestHonorRanking(int userId);
    void RequestWorldRanking(int userId);
    void RequestInitUnification();
    void RequestUnificationRankingInfo();
    void SkipUnification();
    void ChangeEmblemVislble(bool visible);
    void RequestAchievement();
    void RequestDailyAchievement();
    void RequestCollectList();
    void RequestVipInfo();
    void RequestFacebookInvite();
    void RequestSecondReward(int reward);
    void RequestAccountInfoBySno(long long memberNumber, int userId);
    void MarketReview();
    void RequestCupUpgrade(int cupId);
    void PromotionCheck(int promotion);
    void CouponInput(const std::string& code);
    void NationalFlagOnOff(bool on);
    void SellLordCard(const std::vector<std::int32_t>& cards);
    void SellGeneralCard(const std::vector<std::int32_t>& cards);
    void MonthlyGoldCheck();
    // Reward cubes.
    void RequestCubeList(int userId);
    void CubeOpen(int userId, int cube);
    void CubeAccelerate(int userId, int cube, int costType, int amount);
    void CubeComplete(int userId, int cube);

    // ---- local operations (nothing sent)
    // Found: the game-server fields take the invitation's host, port, room number and key, status 1;
    // not found: status 2 and the fields as they were. Command 81 and result 17 in both cases.
    void GetInvitedRoomInfo(int roomNumber, int inviterUid, int spare);
    // acceptedJade, leaving it 0.
    int GetAcceptJadeCount();
    // The first mail of the list with that id; empty when there is none.
    std::shared_ptr<_MailInfo> GetMailInfo(std::int32_t mailId) const;
    std::shared_ptr<_CollectListInfo> GetCollectLordInfo(int lordId) const;
    bool GetCollectGeneralInfo(int generalId) const;
    // Erase the entry at that position of mailList / candidateList (nothing outside the list).
    void RemoveMailInfo(std::size_t index);
    void RemoveFriendList(std::size_t index);
    void ClearFriendList() { friendListFresh = false; }
    void ClearMailList() { mailListFresh = false; }
    void ClearReward() { rewardList.clear(); }
    // costType 10, costAmount 0.
    void ClearProductCost();
    void ClearBuyingCashData();
    // costAmount := the price (truncated) of the "shop" row with that id; nothing when there is none.
    void UpdateProductCost(int row);
    // The price of the row of that shop kind (the table's) and product, when there is one.
    void UpdateProductCost(int shopType, int product);
    // Sends the next piece of the purchase report; false when none is left.
    bool RequestNextBuyCash();
    // Friend timers.
    void AdjustTime(int seconds);
    void SetEnergyTimeDiable(std::int32_t friendUid);
    void SetJadeTimeDisable(std::int32_t friendUid, std::int32_t value);
    void SetJadeTimeDisableAll(std::int32_t value);
    void SetJadeEnable(std::int32_t friendUid);
    void SetJadeEnableAll();
    // Tutorial.
    void ChangeMyLordForTutorial();
    void ChangeMyGeneralForTutorial(int lordCard, const std::vector<std::int32_t>& generals);
    void TutorialCubeOpen();
    void FillTutorialRewardTemporary(bool firstPart);

    // ---- the paged lists: each appends a page's entries and tells whether it was the last page
    bool UpdateFriendInfo(const ServerProtocol::_payload& payload,
                          std::vector<std::shared_ptr<_FriendInfo>>& list);
    bool UpdateMailInfo(const ServerProtocol::_payload& payload,
                        std::vector<std::shared_ptr<_MailInfo>>& list);
    bool UpdateTopRankingInfo(const ServerProtocol::_payload& payload,
                              std::vector<std::shared_ptr<_TopRankingInfo>>& list);
    bool UpdateUnificationRankingInfo(const ServerProtocol::_payload& payload,
                                      std::vector<std::shared_ptr<_UnificationRankingInfo>>& list);
    // Appends the cubes; never "last" (the list has no pages).
    bool UpdateCubeList(const ServerProtocol::_payload& payload,
                        std::vector<std::shared_ptr<_CubeInfo>>& list);
    bool UpdateCollectList(const ServerProtocol::_payload& payload,
                           std::vector<std::shared_ptr<_CollectListInfo>>& list);
    bool UpdateCollectGeneralList(const ServerProtocol::_payload& payload);
    bool UpdateCompletedAchievement(const ServerProtocol::_payload& payload, std::vector<std::int32_t>& list);
    void UpdateAchievementProgress(const ServerProtocol::_payload& payload,
                                   std::vector<std::shared_ptr<_AchievementProgressInfo>>& list);
    // A record finished by an earlier reply starts again; the page's neighbours are appended; on the
    // last page the player's record is taken and the player's own row appended last (true).
    bool UpdateRankingInfo(const ServerProtocol::_payload& payload, _RankingInfo& ranking);
    // Every friend with that uid leaves the list.
    void RemoveFriend(std::int32_t uid, std::vector<std::shared_ptr<_FriendInfo>>& list);
    // The first mail with that id leaves mailList.
    void RemoveAllMailList(std::int32_t mailId);

    // ---- lists
    std::vector<std::shared_ptr<_FriendInfo>> friendList;
    std::vector<std::shared_ptr<_FriendInfo>> candidateList;  // a nickname search or the recommendations
    std::vector<std::shared_ptr<_MailInfo>> mailList;
    std::vector<std::shared_ptr<_TopRankingInfo>> topRanking;
    std::vector<std::shared_ptr<_TopRankingInfo>> countryRanking;
    std::vector<std::shared_ptr<_CubeInfo>> cubeList;
    std::vector<std::shared_ptr<_UnificationRankingInfo>> unificationRanking;
    std::vector<std::shared_ptr<_TopRankingInfo>> honorRanking;
    std::vector<std::shared_ptr<_TopRankingInfo>> worldRanking;
    std::vector<std::int32_t> completedAchievements;
    std::vector<std::shared_ptr<_AchievementProgressInfo>> achievementProgress;
    std::vector<std::shared_ptr<_CollectListInfo>> collectedLords;
    std::vector<std::int32_t> collectedGenerals;

    // ---- the game server of the next match (the room service reads them)
    std::string gameServerHost;
    std::int32_t gameServerPort = 0;
    std::int32_t gameRoomNumber = 0;  // of the chosen invitation
    std::int32_t gameRoomKey = 0;

    // ---- kept request values and results (the account and the screens read them)
    std::vector<_rewardInfo> rewardList;
    std::int32_t deckLordCard = 0;  // the deck being set
    std::vector<std::int32_t> deckGenerals;
    std::int32_t composeTarget = 0;  // lord card composed and its materials
    std::vector<std::int32_t> composeMaterials;
    std::int32_t mixCardA = 0;  // the two lord cards mixed
    std::int32_t mixCardB = 0;
    std::int32_t mixResultCard = 0;  // uid of the lord card the mix produced
    std::int32_t promotedLordId = 0;
    std::int32_t promoteCard = 0;  // uid of the lord card being promoted
    std::vector<std::int32_t> soldLordCards;
    std::int32_t classUpTarget = 0;  // general card raised and its materials
    std::vector<std::int32_t> classUpMaterials;
    std::vector<std::int32_t> soldGeneralCards;
    std::int32_t upgradeGeneralId = 0;
    std::int32_t upgradeOutcome = 0;
    std::int32_t upgradeLevel = 0;
    std::int32_t upgradeValueA = 0;
    std::int32_t upgradeValueB = 0;
    std::int32_t upgradeCoin = 0;
    std::int32_t upgradeValueC = 0;
    std::int32_t upgradeValueD = 0;
    bool cupUpgradeFlag = false;
    std::int32_t cupUpgradeLevel = 0;
    std::int32_t cupUpgradeCupId = 0;
    std::map<std::int32_t, std::shared_ptr<_InvenLordCardInfo>> boughtLordCards;  // by card uid
    std::map<std::int32_t, std::shared_ptr<_InvenGeneralCardInfo>> gainedGenerals;
    std::vector<std::shared_ptr<_InventoryInfo>> boughtItems;
    std::map<_INVITED_ROOMINFO_KEY, std::shared_ptr<_INVITED_ROOMINFO>> invitedRooms;
    _RankingInfo rankingInfo;
    std::int32_t cubeRewardType = 0;
    std::int32_t cubeRewardAmount = 0;
    std::int32_t cubeRewardValue = 0;
    std::int32_t snoAccountValue = 0;
    std::string snoAccountName;
    std::int32_t readMailId = 0;
    int costAmount = 0;
    int costType = kNoCostType;  // ECostType::Type of the purchase under way
    std::int32_t cashProductId = 0;
    std::int32_t cashPieceCount = 0;
    std::int32_t cashPieceIndex = 0;
    std::string cashPurchaseText;
    std::int32_t cashPurchaseValue = 0;
    float friendSecondsCarry = 0.0f;
    std::int32_t acceptedJade = 0;
    std::int32_t jadeTargetUid = 0;
    std::vector<_InvenLordCardInfo> acceptedLordCards;
    bool friendListFresh = false;
    bool mailListFresh = false;
    bool mailRefetch = false;
    std::int32_t cancelFriendUid = 0;
    bool webPageOpen = false;  // while set, the lobby containers take no lobby messages
    std::uint8_t secondRewardFlag = 0;
    std::string readMailText;
    std::string mailTextBuffer;
    std::map<int, std::int32_t> allMailTotals;  // GIFTTYPE -> total

private:
    struct ReplyRule;
    static const std::vector<ReplyRule>& ReplyTable();

    std::int32_t OwnUid() const;
    // A request goes out: the pages of earlier answers are forgotten, the time-out starts.
    void Begin(int operation);
    void Succeed() { SetDone(kSucceeded, GameLobbyType::kSuccessResult); }
    void Fail(int resultCode = GameLobbyType::kSuccessResult) { SetDone(kFailed, resultCode); }
    void AnswerFromCache();
    void KeepCost(int type, int amount);
    // Whether the page is the next one of the list of that reply (page 1 always is: the caller starts
    // the list again); counts it taken. A repeated or out-of-order page is not.
    bool TakePage(ServerProtocol::command_t reply, int page);

    // Replies (GameLobbyReplies.cpp), one per row of the reply table.
    void OnPayload(const ServerProtocol::_payload& payload);
    void OnFriendList(const ServerProtocol::_payload& payload);
    void OnCandidates(const ServerProtocol::_payload& payload);
    void OnFriendCancelled(const ServerProtocol::_payload& payload);
    void OnEnergySent(const ServerProtocol::_payload& payload);
    void OnJadeSent(const ServerProtocol::_payload& payload);
    void OnJadeSentAll(const ServerProtocol::_payload& payload);
    void OnMailList(const ServerProtocol::_payload& payload);
    void OnMailAccepted(const ServerProtocol::_payload& payload);
    void OnMailText(const ServerProtocol::_payload& payload);
    void OnReadMailRemoved(const ServerProtocol::_payload& payload);
    void OnAllMailReceived(const ServerProtocol::_payload& payload);
    void OnRanking(const ServerProtocol::_payload& payload);
    void OnTopRanking(const ServerProtocol::_payload& payload);
    void OnCompletedAchievements(const ServerProtocol::_payload& payload);
    void OnAchievementProgress(const ServerProtocol::_payload& payload);
    void OnCollectedLords(const ServerProtocol::_payload& payload);
    void OnCollectedGenerals(const ServerProtocol::_payload& payload);
    void OnUnificationRanking(const ServerProtocol::_payload& payload);
    void OnLordMixed(const ServerProtocol::_payload& payload);
    void OnLordPromoted(const ServerProtocol::_payload& payload);
    void OnGeneralClassedUp(const ServerProtocol::_payload& payload);
    void OnGeneralUpgraded(const ServerProtocol::_payload& payload);
    void OnBoughtLordCards(const ServerProtocol::_payload& payload);
    void OnBoughtGeneralCards(const ServerProtocol::_payload& payload);
    void OnBoughtItems(const ServerProtocol::_payload& payload);
    void OnCashProduct(const ServerProtocol::_payload& payload);
    void OnShopCashAcknowledged(const ServerProtocol::_payload& payload);
    void OnHSPPurchase(const ServerProtocol::_payload& payload);
    void OnCubeList(const ServerProtocol::_payload& payload);
    void OnCubeAccelerated(const ServerProtocol::_payload& payload);
    void OnCubeCompleted(const ServerProtocol::_payload& payload);
    void OnCupUpgrade(const ServerProtocol::_payload& payload);
    void OnSingleReward(const ServerProtocol::_payload& payload);
    void OnTutorialReward(const ServerProtocol::_payload& payload);
    void OnGameServerAddress(const ServerProtocol::_payload& payload);
    void OnNoGameServer(const ServerProtocol::_payload& payload);
    void OnServerFailure(const ServerProtocol::_payload& payload);
    void OnAccountBySno(const ServerProtocol::_payload& payload);
    void OnNationalFlag(const ServerProtocol::_payload& payload);
    void OnFacebookInvite(const ServerProtocol::_payload& payload);
    void OnSecondReward(const ServerProtocol::_payload& payload);
    void OnInvitation(const ServerProtocol::_payload& payload);
    void OnAchievementsCompleted(const ServerProtocol::_payload& payload);
    void OnLordCollected(const ServerProtocol::_payload& payload);
    void OnStoryResult(const ServerProtocol::_payload& payload);
    void OnPaymentComplete(const ServerProtocol::_payload& payload);
    void OnSuccess(const ServerProtocol::_payload& payload);
    // Queues a push for the screens (nothing past kMaxListEntries waiting).
    void Queue(std::shared_ptr<Message> message);

    Account* m_account = nullptr;
    bool m_registered = false;
    float m_requestTimeout = kDefaultRequestTimeout;
    float m_pendingSeconds = 0.0f;
    std::map<ServerProtocol::command_t, int> m_nextPage;  // by reply id: the page number taken next
    bool m_listCapLogged = false;
};
