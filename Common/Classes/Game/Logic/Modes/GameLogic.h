// The rules of an online match, played against other people through the game server.
//
// It keeps the whole turn machinery of GameLogicBase and adds: the opening shows (the winning conditions,
// then the turn order); the resumption of a match after a reconnect (the shows are skipped and the first
// turn hand-over is made locally, healing nobody); taking the seat back from automatic play (the join
// control sends one replay request; its reply gives the seat a local controller again); leaving early
// with the rewards already granted (the exit control shows once the reward reply is held; the exit takes
// effect at the next winner check); a bet on one of the remaining players, offered once to a local
// player who went bankrupt early (while more than one other seat is alive and the round is at most 15);
// the warnings before a throw that put the player who has just moved first; and the reward reply with the
// account's level check.
//
// GL thread only.
#pragma once

#include <memory>

#include "Common/Classes/Game/Logic/GameLogicBase.h"

class IUserBettingPopUp;

// What the online rules read and change of the account.
class IOnlineMatchAccount {
public:
    virtual ~IOnlineMatchAccount() = default;
    virtual int GetLevel() const = 0;
    virtual int GetExperience() const = 0;
    virtual void SetLevelUp(bool levelUp) = 0;
    // Refreshes the counts of owned generals.
    virtual void FillGeneralCount() = 0;
};

// The account the online rules are made with (installed by the network services; null: none).
namespace OnlineMatchAccount {
IOnlineMatchAccount* Installed();
// Returns the previously installed one.
IOnlineMatchAccount* Install(IOnlineMatchAccount* account);
}  // namespace OnlineMatchAccount

class GameLogic : public GameLogicBase {
public:
    static constexpr float REQUIREMENT_VIEWING_TIME = 5.0f;
    static constexpr int kLastBettingRound = 15;
    static constexpr int kMaxLevel = 60;
    // The betting popup's notification and the value it posts when it closes.
    static constexpr const char* kBettingNotification = "UserBettingPopUp";
    static constexpr int kBettingClosed = 65;

    // account may be null (no level check, no general refresh).
    GameLogic(_GAMEOBJECT_SET* set, IOnlineMatchAccount* account);
    ~GameLogic() override;

    // ---- GameLogicBase
    void Destroy() override;
    void Clear() override;
    void Update(float dt) override;
    using GameLogicBase::CheckBankruptcy;
    bool CheckBankruptcy(int player, bool show) override;
    void WinningRequirement() override;
    void ShowOpening() override;
    void GameFinishWarning() override;
    void CheckGameFinish(bool arrived) override;
    void Finish() override;
    void UpdateWinningRequirement(float dt) override;
    void UpdateOpening(float dt) override;
    void RequestSyncTurn() override;
    bool UpdateCommunicationData(EReply::Type kind, IReplyData* reply) override;
    int GetCommunicorType(EReply::Type kind) const override;
    void UpdateGameData(const ReplyDataQueue::_ELEMENT& element) override;
    void ShowResult() override;

    // ---- own steps
    void ShowWinningRequirement();
    void ShowUserBetting();
    // The betting popup's notification: its close value places the bet.
    void DoBettingNotification(engine::Ref* payload);
    void ShowExitResult();

    // ---- state (tests)
    bool IsExitRequested() const { return m_exitRequested; }
    bool IsReplayRequested() const { return m_replayRequested; }
    bool IsBettingPending() const { return m_bettingPending; }
    bool WasBettingOffered() const { return m_bettingOffered; }
    const std::shared_ptr<IUserBettingPopUp>& GetBettingPopUp() const { return m_bettingPopUp; }
    const std::shared_ptr<GameRewardReplyData>& GetRewardReply() const { return m_rewardReply; }

private:
    int LocalUser() const { return Match().GetLocalUserId(); }
    IOnlineMatchUI* OnlineUI() const { return OnlineUIOf(m_objects->inGameUI); }
    void HideGuide();
    void ReleaseBettingPopUp();
    void CheckLevelUp(const GameRewardReplyData& reward);

    IOnlineMatchAccount* m_account;
    std::shared_ptr<IUserBettingPopUp> m_bettingPopUp;
    bool m_exitRequested = false;
    bool m_replayRequested = false;
    bool m_bettingPending = false;
    // The bet is offered once a match: a second bankruptcy report does not offer it again.
    bool m_bettingOffered = false;
    bool m_observingBetting = false;
    bool m_generalCountFilled = false;
    std::shared_ptr<GameRewardReplyData> m_rewardReply;
};
