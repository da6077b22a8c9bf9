// The account service: everything the client knows about the signed-in player, the way in (web login,
// the lobby connection, the login requests, the saved session), the account's share of the servers'
// replies, its timers and its local grants.
//
// Polling. An operation sets status 0 and its command (AccountType::EStatus); the answer sets command 20
// (done) with status 1 (succeeded) or 2 (failed) and the result (AccountType::EResult). The lists that
// follow a login show their own code in command when they are complete (12 a rejoinable game, 13
// notices, 14 a card or item list, 15 unification, 16 VIP purchases), but only while the account is
// idle: they arrive in the same frames as the login's answer, and a screen waiting for 20 must see it.
// Screens read the records below directly.
//
// The way in. The web calls (PlatformLogin, PlatformJoin, PlatformMapping, PlatformMappingSelect,
// PostCustomerCenter) go through the message manager, which takes their values from the account
// (FillWebAccountValues: the user id, the change keys, the customer-centre post) and from the platform
// (IPlatformAccountValues). A login of any kind goes on the lobby connection: when it is up, the request
// is sent at once; otherwise the kind is kept (loginKind), the web balancer is asked for the lobby's
// address, the account connects, and the request goes out when the connection named "Lobby" is up.
//
// What the account takes in. Payloads are taken only from the connection they belong to ("Lobby" or
// "Game Server"), and an answer only while the request it answers is under way: the account's own
// (logins, logout, leave), or the lobby service's for purchases and card operations, whose kept values
// (the cost, the cards) the account applies. An answer to an earlier login that was overtaken by a newer
// one is dropped, and so is every list that arrives while a login is still pending (it belongs to the
// earlier session). Counts from the wire are cut to what fits in the payload, texts to their field, and
// no list grows past kMaxListEntries. Balances never wrap: they stop at 0 and at their type's maximum.
//
// Time-outs. A request the server never answers, or answers with a code the account does not know,
// ends after the request time-out (SetRequestTimeout, kDefaultRequestTimeout seconds of frames): status
// 2 with result 9 (no answer) or 0 (an answer that could not be used).
//
// The saved session ("session_file.kx" in the writable directory) holds "user id&key", enciphered under a
// key made at random on first use and kept beside it (SessionFile.h).
//
// GL thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Network/IGameService.h"
#include "Common/Classes/Network/WebProtocol.h"
#include "Common/Classes/Util/AccountRecords.h"

class GameLobby;

struct AccountType {
    static constexpr int kIdleCommand = 0;
    static constexpr int kIdleResult = 0;
    static constexpr int kDoneCommand = 20;

    // The account's command codes.
    struct EStatus {
        enum Type {
            None = 0,
            PlatformLogin = 2,          // web "platform/plogin.php"
            PlatformJoin = 3,           // web "platform/pjoin.php"
            PlatformMapping = 4,        // web "platform/pmapping.php"
            PlatformMappingSelect = 5,  // web "platform/pmapping_select.php"
            CustomerCenter = 6,         // web "cscenter/cs_submit.php"
            EMailJoin = 7,
            HSPJoin = 8,
            Login = 9,  // every kind
            Logout = 10,
            PlayingGame = 12,      // a rejoinable game was reported
            NoticesComplete = 13,  // all notice pages received
            ListComplete = 14,     // a card or item list is complete
            UnificationComplete = 15,
            VipPurchasesComplete = 16,
            FindIDPassword = 18,
            Leave = 19,  // account deletion
            Done = 20,
        };
    };

    // The account's result codes, with status 2 (0 with status 1 is success).
    struct EResult {
        enum Type {
            Failure = 0,             // no specific reason
            EMailInUse = 1,          // join: the e-mail address is taken
            NicknameInUse = 2,       // join: the nickname is taken
            NicknameNotAllowed = 3,  // join: the nickname is refused
            ConnectedElsewhere = 4,  // "ui_notice_login_fail_disconnect"
            LoginFailed = 5,         // "ui_notice_login_fail"
            Blocked = 6,             // "ui_notice_login_fail_blocked", blockSeconds and blockReasonKey
            ServerMessage = 7,       // serverMessage
            NotFound = 8,            // find: no such id or password
            NoLobby = 9,             // a web call failed, the lobby connection closed, or no answer came
            NoGameAccount = 10,      // an HSP member without a game account
        };
    };

    // What a login waiting for the lobby connection sends once it is up.
    struct ELoginKind {
        enum Type { EMail = 0, Session = 1, Quick = 2, HSP = 3, None = 5 };
    };

    // The account queues no messages.
    struct Message {};

    struct _AttendanceReward {
        std::int32_t value1 = 0;  // handed to the monthly attendance popup
        std::int32_t value2 = 0;
    };

    struct _RankingReward {
        std::int32_t kind = 0;  // handed in this order to the ranking-reward popup
        std::int32_t value1 = 0;
        std::int32_t value2 = 0;
        std::int32_t value3 = 0;
    };
};

// Where the web requests take the login platform's values from (the platform manager): the platform
// and linking kinds, the access tokens, the nickname entered, the linking choice, the U8 user id and
// channel.
class IPlatformAccountValues {
public:
    virtual ~IPlatformAccountValues() = default;
    virtual void FillPlatformValues(WebRequestParameters& values) = 0;
};

// The number of delimiter occurrences in text; the pieces before, between and after them are appended to
// out in order, empty pieces only with keepEmpty. 0, with nothing appended, when either text is empty or
// the delimiter does not occur.
int SplitString(const std::string& text, const std::string& delimiter, std::vector<std::string>& out,
                bool keepEmpty);

class Account : public IGameService<AccountType>, public IWebAccountValues {
public:
    using EStatus = AccountType::EStatus;
    using EResult = AccountType::EResult;
    using ELoginKind = AccountType::ELoginKind;

    static constexpr float kDefaultRequestTimeout = 60.0f;
    static constexpr const char* kSessionFileName = "session_file.kx";
    // The plain session record read at most.
    static constexpr std::size_t kMaxSessionRecord = 255;
    // No list of the account holds more (what a hostile server pushes beyond it is dropped).
    static constexpr std::size_t kMaxListEntries = 4096;
    static constexpr int kMaxLevel = 60;
    // The daily reset's period.
    static constexpr std::int32_t kDaySeconds = 86400;

    Account();
    ~Account() override;

    // ---- the service
    // Registers with the message manager (once, however often it is called), becomes the source of the
    // web requests' account values, and clears itself.
    void Initialize();
    // Unregisters (and stops being the web requests' source).
    void Destroy();
    void OnNotificed(ENetworkNoti::Type type, const void* data) override;
    // The base reset, ClearAccountData(), no server message, the second accumulator and the held-back
    // coin and cash 0, no promotion popups.
    void Clear() override;
    // The request time-out, then (only while logged in) the timers.
    void Update(float dt) override;

    // The lobby service whose kept request values the account reads (ServiceSystem's); null: none.
    void SetLobby(const GameLobby* lobby) { m_lobby = lobby; }
    // The login platform's values of the web requests (not owned; null: none, both kinds 6).
    void SetPlatformValues(IPlatformAccountValues* values) { m_platform = values; }
    // Seconds of frames after which a request with no usable answer fails.
    void SetRequestTimeout(float seconds) { m_requestTimeout = seconds; }
    float GetRequestTimeout() const { return m_requestTimeout; }
    // The saved session's path: the writable directory's "session_file.kx".
    std::string GetSessionFilePath() const;

    // IWebAccountValues: the user id, the change keys of the last linking answer, the customer-centre
    // post, then the platform's values.
    void FillWebAccountValues(WebRequestParameters& values) override;

    // ---- balances
    // coin += amount; with holdBack, pendingCoin -= amount as well.
    void AddCoin(int amount, bool holdBack);
    void AddCash(int amount, bool holdBack);
    // jade += amount.
    void AddPoint(int amount);
    // coin += pendingCoin, cash += pendingCash, both pending values 0.
    void UpdateTemporaryCoin();
    // Subtracts amount from coin (0), cash (1), energy (3) or jade (4); real money (2) and other types
    // change nothing. Never below 0.
    void UpdateCost(int type, int amount);
    // cash = newCash; energy += the energy of row 1 of "charge_energy".
    void UpdateChargeEnergy(int newCash);
    // cash -= 2; then coin (GIFTTYPE 2), jade (5) or glaze (12) += amount.
    void UpdateOneMoreReward(int giftType, int amount);

    // ---- lookups (empty pointers, 0 or false for what does not exist)
    std::shared_ptr<_InvenLordCardInfo> GetLordCardInfo(std::int32_t uid) const;
    std::shared_ptr<_InvenGeneralCardInfo> GetGeneralCardInfo(std::int32_t uid) const;
    std::shared_ptr<_InventoryInfo> GetInventoryInfo(std::size_t index) const;
    std::shared_ptr<_UnificationInfo> GetUnificationInfo(std::size_t index) const;
    std::shared_ptr<_VipPurchaseInfo> GetVipPurchaseInfo(std::size_t index) const;
    // The first item of that kind and id.
    std::shared_ptr<_InventoryInfo> GetInventoryInfoFromItemID(int kind, int itemId) const;
    // Such an item exists; for dice (kind 5) it must also have a non-zero count.
    bool IsIncludingInInventory(int kind, int itemId) const;
    // The level of the cup item with that id.
    int GetCupLevel(int cupId) const;
    // The value of the unification entry with that id.
    int GetUnificationData(int id) const;
    bool IsRentalDice(std::uint64_t diceId) const;
    // Its remaining seconds.
    std::int64_t RenTalDicTime(std::uint64_t diceId) const;
    bool IsPromotionPopUp(int id) const;
    bool IsShopButtonPromotionPopUp(int id) const;
    // The orders the server's payment pushes (263) have completed since the login, oldest first (the
    // last kMostCompletedPayments); TakeCompletedPayment removes an order and tells whether it was there.
    static constexpr std::size_t kMostCompletedPayments = 16;
    void AddCompletedPayment(const std::string& order);
    bool TakeCompletedPayment(const std::string& order);
    bool HasCompletedPayment(const std::string& order) const;
    // A copy of the notice text at that position ("" when there is none).
    std::string GetNotice(std::size_t index) const;
    const _REVIEW_INFO& GetReviewInfo() const { return reviewInfo; }
    // The pending reward, leaving the member empty.
    std::shared_ptr<AccountType::_AttendanceReward> PopAttendanceReward();
    std::shared_ptr<AccountType::_RankingReward> PopRankingReward();

    // ---- changes
    void EraseLordInven(std::int32_t uid);
    void EraseGeneralInven(std::int32_t uid);
    // The first item of that kind and id.
    void EraseItemInven(int kind, int itemId);
    // The first rental of that dice.
    void RemoveRentalDice(std::uint64_t diceId);
    // Nothing while promotionPopups is empty; otherwise its first id removed (and with alsoShopButton the
    // user record's shop-button id too); promotionsDone when the list is then empty.
    void RemovePromotionPopUp(int id, bool alsoShopButton);
    // Slot 1-3 of that lord card's promotions = value; slot 0 (and others) change nothing.
    void ChangePromote(std::int32_t uid, int value, int slot);
    // The deck's lord card gains exp; its level follows "exp_lord" for its grade.
    void UpdateLordExp(int exp);
    // Whether the general counts as a rage general of the deck lord (same nation, count below the
    // "composecost" limit of the lord's grade).
    bool CheckRageGeneral(int count, int generalId) const;
    // The deck lord becomes card 3.
    void TutorialChangeLord();
    void NationalFlag() { userInfo.showNationalFlag = !userInfo.showNationalFlag; }
    void SetCompleteFirstMulti() { userInfo.firstMultiDone = true; }
    void SetMonthlyGoldDayAfterBuy() { userInfo.monthlyGoldDays = 29; }
    void UpdateFacebookInvite() { userInfo.inviteDone = true; }
    void UpdateFreeLordCard() { userInfo.freeLordCard = false; }
    void UpdateFreeGeneralCard() { userInfo.freeGeneralCard = false; }
    void SetSystemTutorialStart(bool start) { systemTutorialStart = start; }
    void InitUnificationInfoContainer() { unificationInfos.clear(); }
    void ClearUnificationProgressContainer();
    void SetUnificationProgressContainer(const std::vector<_UnificationProgressInfo>& list, bool flag,
                                         std::uint8_t value, std::uint32_t a, std::uint32_t b,
                                         std::uint32_t c);
    void UpdateUnificationInfoContainer();
    void ClearPlayingGameInfo();
    // The user record's Clear(), the session identity, the rejoinable game, the block, the notices, the
    // scenarios, both card maps, the items and the VIP purchases emptied, no deletion pending, then
    // ClearAuthData(). The unification entries, the rentals and the pending rewards stay.
    void ClearAccountData();

    // ---- the way in
    void PlatformLogin();
    void PlatformJoin();
    void PlatformMapping();
    void PlatformMappingSelect();
    void PlatformAutoLogin(const std::string& language, const std::string& country);
    // False (nothing sent, status and command unchanged) when there is no usable saved session.
    bool AutoLogin(const std::string& language, const std::string& country);
    bool QuickLogin(const std::string& language);
    void Login(const std::string& email, const std::string& password, const std::string& language,
               const std::string& country);
    void Join(const std::string& email, const std::string& password, const std::string& nickname,
              const std::string& language, const std::string& country);
    void HSPLogin(long long memberNo, const std::string& hspId, const std::string& language,
                  const std::string& country);
    void HSPJoin(long long memberNo, const std::string& hspId, const std::string& nickname);
    void FindIDPassword(const std::string& email);
    // Each only while logged in.
    void Logout();
    void Leave();
    void HSPLeave(long long memberNo);
    void LeaveCancel();
    void PostCustomerCenter(int category, const std::string& email1, const std::string& email2,
                            const std::string& title, const std::string& content, const std::string& id,
                            const std::string& se, const std::string& lan);
    // Writes "sessionUserId&key" to the session file (nothing when it cannot be written, logged).
    void SaveSessionInfo(const std::string& key);
    // Reads the session file: true with sessionUserId and sessionKey set when it holds a user id and a
    // key on either side of the first "&"; false, changing nothing, when it is missing, unreadable, cut,
    // enciphered under another key, longer than kMaxSessionRecord or without both pieces.
    bool LoadSessionKey();
    void RemoveSessionKey();
    // The kept login strings emptied and loginKind 5 (the language, the country and the HSP member
    // number stay).
    void ClearAuthData();

    // ---- timers
    // With the data tables loaded: AdjustTime(whole seconds of seconds).
    void SetDelayTime(float seconds);
    // The energy timer, the daily countdown, one energy point at most, the daily reset, the VIP countdown
    // and the rented dice, in that order.
    void AdjustTime(int seconds);

    // ---- grants
    // A game or tutorial reward: 0 lord card, 1 general copies, 2 coin, 3 cash, 4 deck lord experience,
    // 5 energy, 6 user experience (with the level-up rule); others nothing.
    void FillSingleReward(int kind, int a, int b, int c, int level = 0);
    // A story or unification reward: 0 lord card, 2 coin, 3 cash, 12 glaze, 21 a general, 22 a dice for
    // good, 23 a cup; others nothing.
    void UpdateUnificationReward(int kind, int a, int b, int c);
    // A reward of a paid product: 22 dice, 23 cup, 12 glaze; others ignored.
    void FillPromotionItem(int kind, std::uint32_t a, std::uint32_t b);
    // Kind 13 appends a dice {id, count} unless one with that id exists.
    void FillUnificationReward(int kind, int id, int count);
    // 0 lord card, 1 general card, 2 coin, 3 cash, 4 deck lord experience, 5 energy.
    void FillReward(int kind, int a, int b, std::int32_t uid);
    // The gift of the lobby's mail with that id, by its GIFTTYPE and amount.
    void UpdateMailIncluded(std::int32_t mailId, std::int32_t extraValue,
                            const std::vector<_InvenLordCardInfo>& lords,
                            const std::vector<_InvenGeneralCardInfo>& generals);
    // Five copies of every general unlocked at the next level.
    void FillGeneralCount();
    // Five copies of every general unlocked above the current level up to newLevel.
    void FillGeneralCountToNextLevel(int newLevel);
    void FillTutorialRewardTemporary();
    void MixTutorial();
    // The deck generals become the lobby's deck being set for the tutorial.
    void FillGeneralForTutorial();
    void AddVipPurchaseItem(int itemId);

    // ---- the records (read directly by the screens)
    int loginKind = ELoginKind::None;
    _UserInfoDetail userInfo;
    std::string sessionUserId;
    std::string sessionKey;
    _PrevSessionInfo prevSession;
    std::string playingGameAddress;  // the rejoinable game's host, port and room number
    std::int32_t playingGameValue1 = 0;
    std::int32_t playingGameValue2 = 0;
    bool hasServerMessage = false;
    std::string serverMessage;
    std::int32_t blockSeconds = 0;
    std::string blockReasonKey;
    std::string lobbyHost;  // from the web balancer
    std::int32_t lobbyPort = 0;
    std::string paymentOrder1;
    std::string paymentOrder2;
    std::vector<std::string> completedPayments;  // see AddCompletedPayment
    std::shared_ptr<AccountType::_AttendanceReward> attendanceReward;
    std::shared_ptr<AccountType::_RankingReward> rankingReward;
    std::vector<std::string> notices;
    std::map<std::int32_t, std::shared_ptr<_InvenLordCardInfo>> lordCards;
    std::map<std::int32_t, std::shared_ptr<_InvenGeneralCardInfo>> generalCards;
    std::vector<std::shared_ptr<_InventoryInfo>> items;
    std::vector<std::shared_ptr<_ScenarioList>> scenarios;
    std::vector<std::shared_ptr<_UnificationInfo>> unificationInfos;
    std::vector<std::shared_ptr<_VipPurchaseInfo>> vipPurchases;
    std::vector<_DiceRentalInfo> rentedDice;
    std::string authText1;  // kept for a login or join that waits for the lobby connection
    std::string authText2;
    std::string authText3;
    long long hspMemberNo = 0;
    std::string hspId;
    std::string hspNickname;
    std::string authLanguage;
    std::string authCountry;
    float secondAccumulator = 0.0f;
    std::int32_t pendingCoin = 0;  // held back during a game
    std::int32_t pendingCash = 0;
    bool leaveRequested = false;
    std::int32_t leaveSeconds = 0;
    bool levelUpPending = false;
    std::int32_t levelUpValue = 0;
    std::shared_ptr<void> sharedSlot;  // held for others, never read here
    bool systemTutorialStart = false;
    bool tutorialEndFlag = false;
    bool noAttendancePopup = false;
    std::int32_t unificationRecommend = 0;
    _REVIEW_INFO reviewInfo;
    std::int32_t nextLobbyPage = 5;
    std::int32_t reviewReward = 0;
    bool composeFlag = false;
    std::int32_t itemResult = 0;
    std::int32_t loginExtraValue = 0;
    // The unification progress block.
    bool unificationProgressFlag = false;
    std::uint8_t unificationProgressValue = 0;
    std::uint32_t unificationProgressNumbers[3] = {};
    std::vector<_UnificationProgressInfo> unificationProgressList;
    std::uint8_t unificationProgressByte = 0;
    std::vector<_UnificationProgressInfo> unificationProgressResult;
    bool expBoostApplied = false;
    bool tutorialNotice = false;
    _POST_TO_CUSTOMER_CENTER_DATA customerPost;
    std::int32_t firstRewardType = 13;
    std::int32_t tutorialValue = 0;
    bool storyReturn = false;
    std::vector<std::int32_t> promotionPopups;
    bool promotionsDone = false;
    bool generalPromoteFlag = false;
    std::int32_t generalPromoteValue = 0;
    bool inGameResultTaken = false;
    bool energyChanged = false;

private:
    // The account's general cards, for the shared sort orders.
    class CardSource : public IGeneralCardInfoSource {
    public:
        explicit CardSource(const Account& account) : m_account(account) {}
        const _InvenGeneralCardInfo* GetGeneralCardInfo(std::int32_t uid) const override;

    private:
        const Account& m_account;
    };

    // Login, session and web calls.
    void BeginOperation(int operation);
    // Asks the web balancer for the lobby's address; the kept request goes out when "Lobby" is up.
    void AskLobbyAddress();
    bool IsAwaitingAnswer(int operation) const { return status == kPending && command == operation; }
    bool IsLoginPending() const;
    void Succeed();
    void Fail(int resultCode);
    void SendLoginRequest(int operation);
    void CountLoginSent();
    // Whether an answer that ends the pending login is this login's own (and counts it taken).
    bool TakeLoginAnswer();
    void OnConnected(const std::string& name);
    void OnDisconnected(const std::string& name);
    void OnHttpReply(int httpType, const std::string& body);
    void OnHttpFailure(int httpType);
    void TakeSessionIdentity(const std::string& userId, const std::string& key);

    // Replies (AccountReplies.cpp).
    void OnPayload(const ServerProtocol::_payload& payload, const std::string& source);
    bool LobbyAwaits(std::initializer_list<int> operations) const;
    bool TakesLobbyPushes() const;
    // Sets command to a list's code (12 to 16) when that hides nothing.
    void ShowListCommand(int code);
    void OnLoginReply(const ServerProtocol::_payload& payload);
    void OnListReply(const ServerProtocol::_payload& payload);
    void OnPurchaseReply(const ServerProtocol::_payload& payload);
    void OnCardReply(const ServerProtocol::_payload& payload);
    void OnGameReply(const ServerProtocol::_payload& payload);
    void ApplySingleReward(const ServerProtocol::_payload& payload);
    void ApplyTutorialReward(const ServerProtocol::_payload& payload);
    void ApplyLoginSuccess(const ServerProtocol::_payload& payload);
    void ChargeLobbyCost();
    void SetOwnedDice(std::uint64_t diceId);
    void SetCupLevel(int cupId, std::uint8_t level);
    void AddItem(std::shared_ptr<_InventoryInfo> item);
    // A new item appended to the list; empty when the list is full.
    std::shared_ptr<_InventoryInfo> AppendItem(int kind, int itemId, int count, std::uint8_t level = 0);

    // Grants (AccountRewards.cpp).
    void AddLordCard(std::int32_t uid, int lordId, int level, int exp);
    void AddGeneralCopies(int generalId, int copies);
    void GainUserExp(int amount);

    const GameLobby* m_lobby = nullptr;
    IPlatformAccountValues* m_platform = nullptr;
    CardSource m_cardSource{*this};
    bool m_registered = false;
    float m_requestTimeout = kDefaultRequestTimeout;
    float m_pendingSeconds = 0.0f;
    bool m_unusableAnswer = false;  // the pending request was answered with something the account cannot use
    int m_loginAnswersOwed = 0;     // login requests sent on this lobby connection and not yet answered
    bool m_leaveCancelSent = false;
    bool m_awaitingLobby = false;  // a kept request waits for the lobby connection
    bool m_listCapLogged = false;
};
