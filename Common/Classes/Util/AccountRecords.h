// The account's records: the user record, the owned cards and items, and the small records the account
// keeps for the screens; the kinds of costs and gifts. The account service (Network/Account.h) holds them;
// screens read them from it. The lobby's records are in LobbyRecords.h.
//
// The account's general-card lookup is installed for the sort orders (SetGeneralCardInfoSource); until
// it is, the cards are compared as given.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The currency of a price.
namespace ECostType {
enum Type { Coin = 0, Cash = 1, RealMoney = 2, Energy = 3, Jade = 4 };
}  // namespace ECostType

// The kind of a mail gift or a reward.
namespace GIFTTYPE {
enum Type {
    LordCard = 0,
    GeneralCard = 1,
    Coin = 2,
    Cash = 3,
    Energy = 4,
    Jade = 5,
    RewardCube = 6,
    LordCards = 7,  // several lord cards in one mail
    ExpBoost = 8,
    Peach = 9,
    Elixir = 10,
    Flag = 11,
    Glaze = 12,
};
}  // namespace GIFTTYPE

// An owned lord card (keyed by its own uid).
struct _InvenLordCardInfo {
    std::int32_t uid = 0;
    std::uint16_t lordId = 0;  // row of the "lord" table
    std::uint8_t level = 1;
    std::int32_t exp = 0;
    std::int32_t lordCardValue = 0;
    bool lordCardFlag = false;      // the account always builds it false
    std::uint16_t promote[3] = {};  // the three promotion slots
};

// An owned general card (keyed by its own uid).
struct _InvenGeneralCardInfo {
    std::int32_t uid = 0;
    std::uint16_t generalId = 0;
    std::uint8_t grade = 1;  // the class
    std::uint8_t level = 1;
    std::int32_t exp = 0;
};

// One entry of the item list. Kinds the account reads: 0 general-card stack (copies of one general;
// level and upgradeA/upgradeB are its upgrade state), 5 dice (count 1 owned for good, 0 known), 6 cup
// (level is the cup level); others are kept as the server sends them.
struct _InventoryInfo {
    enum Kind { GeneralStack = 0, Dice = 5, Cup = 6 };
    std::uint8_t kind = 0;
    std::int32_t itemId = 0;
    std::int32_t count = 0;
    std::uint8_t itemValue = 0;
    std::uint8_t level = 0;
    std::uint8_t upgradeA = 0;
    std::uint8_t upgradeB = 0;
    bool isNew = false;
};

struct _DiceRentalInfo {
    std::uint64_t diceId = 0;
    std::int64_t remainingSeconds = 0;
};

struct _VipPurchaseInfo {
    std::int32_t itemId = 0;
    std::int32_t count = 0;
};

struct _UnificationInfo {
    std::int32_t id = 0;
    std::int32_t value = 0;
};

// Four words: word 0 an id, word 2 its value; words 1 and 3 are carried along.
struct _UnificationProgressInfo {
    std::int32_t words[4] = {};
};

// An unlocked scenario.
struct _ScenarioList {
    std::uint16_t scenarioId = 0;
};

// The answer of the account-linking check.
struct _PrevSessionInfo {
    std::int32_t complete = 0;
    std::int32_t oldID = 0;
    std::string oldName;
    std::int32_t oldLevel = 0;
    std::string changeKey1;
    std::string changeKey2;
};

// Never filled by the account.
struct _REVIEW_INFO {
    std::vector<std::pair<std::int32_t, std::string>> entries;
};

struct _DeckSetting {
    std::uint32_t lord = 0;
    std::vector<std::uint32_t> generals = std::vector<std::uint32_t>(5, 0);
};

// The signed-in player's record, as the login-success reply gives it (with the few values the client
// keeps beside the wire record).
struct _UserInfoDetail {
    std::int32_t uid = 0;
    std::string nickname;
    bool loggedIn = false;  // set by the login-success reply, cleared when the lobby connection drops
    std::uint32_t diceId = 0;
    std::uint32_t coin = 0;
    std::uint32_t cash = 0;
    std::uint32_t userExp = 0;
    std::uint32_t maxEnergy = 0;
    std::uint32_t energyChargeSeconds = 0;
    std::uint8_t level = 0;  // at most 60
    std::uint8_t energy = 0;
    std::uint32_t rankingPoint = 0;
    bool tutorialRewardFlag = false;
    bool tutorialDone = false;
    std::uint32_t dailyScenarioPlays = 0;
    std::int32_t dailyResetSeconds = 0;  // may pass below zero before the reset
    _DeckSetting deck;
    std::uint32_t emblem = 0;
    std::uint32_t cupId = 0;
    std::uint32_t jade = 0;
    std::uint32_t userValueA = 0;
    std::uint32_t expBoostGames = 0;
    std::uint8_t rewardCubeState = 0;  // 0 none, 1 present, 2 set by the lobby service
    std::uint8_t reviewState = 0;
    std::uint32_t userValueB = 0;
    std::string countryCode;
    bool startupFlag = false;
    bool showNationalFlag = false;
    std::uint32_t dailyMissionDone = 0;
    std::uint32_t dailyMissionTotal = 0;
    bool firstMultiDone = false;
    std::int16_t monthlyGoldDays = 0;
    std::uint8_t vipLevel = 0;
    std::uint32_t vipPoint = 0;
    std::int32_t vipSeconds = 0;  // may pass below zero after a long absence
    std::uint8_t vipValueA = 0;
    std::uint32_t vipValueB = 0;
    std::uint8_t unificationProgress = 0;
    std::uint8_t unificationStep = 0;
    std::uint32_t unificationValues[4] = {};
    std::uint32_t glaze = 0;
    std::uint8_t googlePlayState = 0;
    bool inviteDone = false;
    std::uint32_t storyStage = 0;
    std::uint32_t storyValue = 0;
    bool storyFlag = false;
    std::vector<std::uint32_t> shopPromotionIds;
    std::uint32_t promotionCount = 0;  // as sent
    std::uint8_t nationId = 0;
    std::uint8_t nationValue = 0;
    bool freeLordCard = false;
    bool freeGeneralCard = false;

    // Zeroes every number and flag and empties both texts and the promotion ids; the deck, the reward-cube
    // and review states, the two daily-mission counts and the three story values stay.
    void Clear();
};

inline void _UserInfoDetail::Clear() {
    _UserInfoDetail fresh;
    fresh.deck = deck;
    fresh.rewardCubeState = rewardCubeState;
    fresh.reviewState = reviewState;
    fresh.dailyMissionDone = dailyMissionDone;
    fresh.dailyMissionTotal = dailyMissionTotal;
    fresh.storyStage = storyStage;
    fresh.storyValue = storyValue;
    fresh.storyFlag = storyFlag;
    *this = std::move(fresh);
}

// The account's current record of one of its general cards (the account's GetGeneralCardInfo).
class IGeneralCardInfoSource {
public:
    virtual ~IGeneralCardInfoSource() = default;
    // Null when the uid is not one of the account's cards.
    virtual const _InvenGeneralCardInfo* GetGeneralCardInfo(std::int32_t uid) const = 0;
};

// Installs the account lookup (null removes it). GL thread.
void SetGeneralCardInfoSource(const IGeneralCardInfoSource* source);
const IGeneralCardInfoSource* GetGeneralCardInfoSource();
