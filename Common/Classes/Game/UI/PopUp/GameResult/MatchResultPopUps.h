// The popups the rules open at the end of a match, made through the popup factory on the session's play
// layer: the multiplayer result (also for a player who left), the scenario result and the interlude
// before it. Every other popup of the match goes to the inner set (the in-match popups) it is given;
// without one those calls make nothing.
//
// Each Show* fills the popup, places it at the default position and hands back a handle that reads its
// codes; null when the popup cannot be made (the rules then go on as if it had closed).
// GL thread only.
#pragma once

#include "Common/Classes/Game/Logic/MatchPopUps.h"

class PopUpBase;

// A popup held by the rules: the popup base's side of it.
class ResultPopUpHandle : public IMatchPopUp {
public:
    explicit ResultPopUpHandle(PopUpBase* popup);
    ~ResultPopUpHandle() override;
    ResultPopUpHandle(const ResultPopUpHandle&) = delete;
    ResultPopUpHandle& operator=(const ResultPopUpHandle&) = delete;

    int GetPopUpCode() const override;
    bool IsOpen() const override;
    // The result popups always announce their close; the flag is only kept.
    void SetPostOnClose(bool post) override { m_postOnClose = post; }
    void doCloseWithoutNoti() override;

    PopUpBase* GetPopUp() const { return m_popup; }

private:
    PopUpBase* m_popup;  // retained
    bool m_postOnClose = true;
};

class MatchResultPopUps : public IMatchPopUps {
public:
    explicit MatchResultPopUps(IMatchPopUps* inner = nullptr) : m_inner(inner) {}
    void SetInner(IMatchPopUps* inner) { m_inner = inner; }

    std::shared_ptr<IMatchPopUp> ShowGameResultMulti(int winningKind, const std::vector<RANKLIST>& rows,
                                                     bool needGameLife, std::uint8_t firstRewardIndex,
                                                     int secondRewardId,
                                                     const std::vector<_RewardItem>& items, int newGrade,
                                                     bool oakMode) override;
    std::shared_ptr<IMatchPopUp> ShowExitResult(const GameRewardReplyData& reward) override;
    std::shared_ptr<IMatchPopUp> ShowGameResultEvent() override;
    std::shared_ptr<IMatchPopUp> ShowGameResultSingle(int winningKind, int stageId, bool won) override;

    // The in-match popups, passed on.
    std::shared_ptr<IMatchPopUp> ShowAlertText(const std::string& text, float seconds) override;
    std::shared_ptr<IMatchPopUp> ShowLibraryResult(int player, int kind, int amount, int bonus,
                                                   int doubleKind, int doubleAmount, int doubleBonus,
                                                   float seconds) override;
    std::shared_ptr<IMatchPopUp> ShowDecideTurn(int firstPlayer, int style) override;
    std::shared_ptr<IMatchPopUp> ShowDefeat(int player) override;
    std::shared_ptr<IMatchPopUp> ShowGardenResult(int player, int amount, float seconds) override;
    std::shared_ptr<IMatchPopUp> ShowExhaustedAll(int player, int tax) override;
    std::shared_ptr<IMatchPopUp> ShowSiegeBattle(const SiegeBattleResultReplyData& result,
                                                 const std::vector<int>& zone, int attacker, int defender,
                                                 int resultCode) override;
    std::shared_ptr<IMatchPopUp> ShowManToManBattle(const ManToManBattleResultReplyData& result, int attacker,
                                                    int defender) override;
    std::shared_ptr<ICasinoPopUp> ShowCasino(bool interactive, const std::string& lordResourceName,
                                             int hint) override;

private:
    IMatchPopUps* m_inner;
};
