// What the end of a match asks of the online services, besides what OnlineServices.h offers: the
// account's figures the result screens show, where the lobby goes next, the quick login that renews the
// session before a paid or rewarded request, and the lobby's reward requests and records (the reward
// casino's second pick, the reward a cube gave, the single-game reward list, the tutorial reward).
//
// The same polling pattern as the other services: a request sets the status to pending (0) and the
// command to the request's kind; the reply, on a later frame, sets the status (1 succeeded, 2 failed) and
// the done command (account 20, lobby 81). Screens poll; nothing calls them back.
//
// The networking layer installs its own (Install*) and pumps them with the others. Until it does, the
// offline services answer as the game server answers a single-player game, on the next engine frame: the
// quick login and the tutorial reward succeed; the second pick of the reward casino, which only an
// online match offers, fails;
// the account has no cash, level 1, nation 1, no emblem and no country code, its lord card no experience
// gained; the reward list is empty until a tutorial fills it; no cube was opened.
// GL thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Common/Classes/Game/UI/OnlineServices.h"
#include "Common/Classes/Util/AccountRecords.h"  // GIFTTYPE
#include "Common/Classes/Util/LobbyRecords.h"    // _rewardInfo, SERVER_REWARD_TYPE

// What an opened cube gave, in the "cube" table's reward numbering (14 before any reply).
struct CubeOpenReward {
    int kind = 14;
    int id = -1;
    int amount = -1;
};

// EAutoMovingTarget: where the lobby goes when it next opens.
namespace EAutoMovingTarget {
enum Type {
    LordCard = 0,        // the lord card composition page
    GeneralCard = 1,     // the general card page
    StrengthenItem = 2,  // a tab of the shop
    OneMoreGame = 3,     // a new quick match
    StoryArea = 4,       // the story area map
    Lobby = 5,           // the plain lobby (the account's first value)
};
}  // namespace EAutoMovingTarget

class IRewardAccount : public IPolledService {
public:
    static constexpr int kCommandDone = IAccountService::kCommandDone;
    static constexpr int kCommandQuickLogin = 9;
    // The price in cash of the reward casino's second pick.
    static constexpr int kOneMoreRewardCash = 2;

    virtual int GetCash() const = 0;
    virtual int GetUserLevel() const = 0;
    // 1-4.
    virtual int GetNation() const = 0;
    virtual int GetEmblemId() const = 0;
    virtual std::string GetCountryCode() const = 0;
    // The experience of an owned lord card.
    virtual int GetLordCardExperience(int cardId) const = 0;
    // The last single-game reward used an experience boost.
    virtual bool IsExpBoostUsed() const = 0;

    // EAutoMovingTarget::Type.
    virtual int GetAutoMovingTarget() const = 0;
    virtual void SetAutoMovingTarget(int target) = 0;

    // Renews the lobby session (command 9; done 20).
    virtual void QuickLogin(const std::string& languageFolder) = 0;
    // The reward casino's second pick was granted: takes the 2 cash and adds the amount to coin (kind 2),
    // jade (5) or glaze (12); any other kind only takes the cash. Sends nothing.
    virtual void UpdateOneMoreReward(int giftType, int amount) = 0;
    virtual void SetSystemTutorialStart(bool start) = 0;
};

class IRewardLobby : public IPolledService {
public:
    static constexpr int kCommandDone = ILobbyService::kCommandDone;
    static constexpr int kCommandSecondReward = 74;
    static constexpr int kCommandTutorialReward = 75;
    // The second-reward index before any reply.
    static constexpr int kNoRewardIndex = 3;

    // The reward casino's second pick (command 74; done 81). The reply gives the index of the item drawn.
    virtual void RequestSecondReward(std::uint32_t rewardId) = 0;
    virtual int GetSecondRewardIndex() const = 0;
    // What the last opened cube gave.
    virtual CubeOpenReward GetCubeReward() const = 0;
    // The single-game reward list, in arrival order.
    virtual const std::vector<_rewardInfo>& GetRewardList() const = 0;
    // Empties the reward list and fills it with the rewards of tutorial stage 1001 (flag set) or 1002.
    virtual void FillTutorialRewardTemporary(bool first) = 0;
    // The tutorial's reward (command 75; done 81).
    virtual void GetTutorialReward(bool flag, int value, const std::vector<int>& list) = 0;
};

namespace RewardServices {

IRewardAccount* Account();
IRewardLobby* Lobby();
// Each returns the previously installed object (null for the offline one); nullptr restores it.
IRewardAccount* InstallAccount(IRewardAccount* account);
IRewardLobby* InstallLobby(IRewardLobby* lobby);
// The offline services' own state goes back to its first values (tests, a new login).
void ResetOffline();

}  // namespace RewardServices
