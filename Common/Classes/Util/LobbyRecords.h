// The lobby's records: friends, mail, rankings, reward cubes, achievements, the collection and the rewards
// to show. The lobby service (Network/GameLobby.h) fills them from the lobby server's lists; screens read
// them from it. Their wire entries are in Network/Replies/LobbyReplies.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A friend, a search result or a recommended user.
struct _FriendInfo {
    std::int32_t uid = 0;
    std::string name;
    bool loggedIn = false;
    std::int32_t energySeconds = 0;  // seconds since energy was last sent to this friend; counts up
    std::int32_t points = 0;         // ranking points
    std::uint16_t lordId = 0;        // "lord" table
    std::uint8_t emblem = 0;         // 0 none
    std::int32_t jadeDisabled = 0;   // non-zero while no jade can be sent to this friend
    bool jadeFlag = false;
    std::string countryCode;
    std::int32_t totalWins = 0;
    std::int32_t totalLosses = 0;
    std::int32_t weekWins = 0;
    std::int32_t weekLosses = 0;
    std::int32_t winChain = 0;
    std::int32_t bestWinChain = 0;
    std::int32_t accessSeconds = 0;  // since the last access
    std::uint16_t diceId = 0;
    std::uint16_t cupId = 0;
    std::uint8_t recordEmblem = 0;
    std::uint8_t level = 0;
    std::int32_t friendValue = 0;  // not interpreted by the lobby service
};

// One mail of the mail list.
struct _MailInfo {
    enum Kind { FriendRequest = 0, Gift = 1, Text = 2 };
    std::int32_t mailId = 0;
    std::int32_t senderUid = 0;  // 0 for a mail from the game
    std::string senderName;
    std::int32_t mailValue = 0;
    std::int32_t remainSeconds = 0;  // until the mail expires, 0 none
    std::uint8_t mailKind = 0;       // Kind
    std::uint8_t giftType = 0;       // GIFTTYPE
    std::int32_t giftItemId = 0;     // the lord id of a lord card, the cube id of a cube
    std::int32_t amount = 0;
    std::string title;  // text key of the description, or the text itself
    std::int32_t senderLordId = 0;
    std::int32_t senderAccessSeconds = 0;
    bool isRead = false;  // a text mail already read
};

// One ranked player (every number 0 and both texts empty by default).
struct _TopRankingInfo {
    std::string name;
    std::int32_t score = 0;
    std::int32_t rank = 0;  // 1 = first
    std::uint16_t lordId = 0;
    std::uint8_t emblem = 0;
    std::string countryCode;
    std::int32_t totalWins = 0;
    std::int32_t totalLosses = 0;
    std::int32_t weekWins = 0;
    std::int32_t weekLosses = 0;
    std::int32_t winChain = 0;
    std::int32_t bestWinChain = 0;
    std::int32_t accessSeconds = 0;
    std::uint16_t diceId = 0;
    std::uint16_t cupId = 0;
    std::uint8_t recordEmblem = 0;
    std::uint8_t level = 0;
};

// One row of the unification ranking.
struct _UnificationRankingInfo {
    std::string name;
    std::int32_t score = 0;
    std::int32_t rank = 0;
    std::uint16_t lordId = 0;
    std::uint8_t emblem = 0;
    std::string countryCode;
};

// One of the emblems the player held last.
struct _EmblemInfo {
    std::uint8_t emblem = 0;
    std::int32_t seconds = 0;
};

// The player's own ranking.
struct _RankingInfo {
    bool complete = false;  // the record is whole
    std::uint8_t bestEmblem = 0;
    std::uint8_t currentEmblem = 0;
    std::int32_t currentEmblemSeconds = 0;  // the emblem in use has left
    bool emblemVisible = false;
    std::vector<_EmblemInfo> emblemHistory;
    std::int32_t announcementValue = 0;  // shown with the ranking announcement text
    std::int32_t extraRankingValue = 0;  // not interpreted by the lobby service
    std::int32_t periodSeconds = 0;      // to the end of the ranking period
    std::int32_t totalWins = 0;
    std::int32_t totalLosses = 0;
    std::int32_t weekWins = 0;
    std::int32_t weekLosses = 0;
    std::int32_t winChain = 0;
    std::int32_t bestWinChain = 0;
    std::int32_t score = 0;
    std::int32_t rankValue = 0;  // position or cut-line, by rankKind
    std::uint8_t rankKind = 0;   // 0 ranked, 1 within a cut-line, 2 and above not enough games
    std::uint8_t grade = 0;      // "rank_reward" grade
    // The players around the player, then (last) the player's own row.
    std::vector<std::shared_ptr<_TopRankingInfo>> neighbours;

    // Every number 0, both vectors empty, complete false.
    void Clear() { *this = _RankingInfo(); }
};

// A reward cube.
struct _CubeInfo {
    std::int32_t cubeId = 0;
    std::uint16_t cubeType = 0;  // row of the "cube" table
    bool opened = false;
    std::int32_t remainSeconds = 0;  // until the opened cube can be completed
};

// A collected lord.
struct _CollectListInfo {
    std::uint16_t lordId = 0;
    bool collectFlag = false;
};

struct _AchievementProgressInfo {
    std::int32_t achievementType = 0;  // the entry's position in the reply
    std::int32_t progress = 0;
};

// SERVER_REWARD_TYPE: the kinds of the single-game reward list.
namespace SERVER_REWARD_TYPE {
enum Type {
    LordCard = 0,
    GeneralCard = 1,
    Coin = 2,
    Cash = 3,
    LordExp = 4,
    Energy = 5,
    UserExp = 6,
    RewardCube = 7,
    Nothing = 8,
    Peach = 9,
};
}  // namespace SERVER_REWARD_TYPE

// A reward to show (one entry of the single-game or tutorial reward list).
struct _rewardInfo {
    std::uint8_t kind = SERVER_REWARD_TYPE::Nothing;
    std::int32_t amount = 0;
    std::int32_t itemId = 0;  // the lord id of a lord card, the "cube" row of a reward cube
    std::int32_t rewardValue = 0;
    bool rewardFlag = false;  // the inventory was full: the reward waits in the mailbox
};
