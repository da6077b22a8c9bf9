// The HUD session of the running game: the session's flags and match from GameManager, the account's user
// id and the room's client records from OnlineServices, the board's round counter and the guide banner
// from the session's object set, the popups from the popup factory.
//
// What the HUD cannot reach by itself is given by hooks: the emoticon marker over a piece (the pieces'
// ShowEmoticon and HideEmoticon) and the kind-specific set-up of the two popups it opens (the user
// information popup's setPopUp(player, 3); the winning-condition popup's counts, fortress names and
// timed close without a close code). Without a hook the piece shows nothing and a popup is not opened.
// GL thread only.
#pragma once

#include <functional>

#include "Common/Classes/Game/UI/InGame/HudSession.h"

class GameManagerHudSession : public IHudSession {
public:
    using PieceEmoticon = std::function<void(int player, int emoticon)>;
    using PieceEmoticonEnd = std::function<void(int player)>;
    // Sets up a popup made by the factory (kind 8) for the player; false drops it.
    using UserInformationSetUp = std::function<bool(engine::Node* popUp, int player)>;
    // Sets up a popup made by the factory (kind 28); false drops it.
    using WinningConditionSetUp = std::function<bool(engine::Node* popUp, const std::vector<int>& counts,
                                                     const std::vector<std::string>& names, int gameId)>;

    void SetPieceEmoticon(PieceEmoticon show, PieceEmoticonEnd hide) {
        m_showPiece = std::move(show);
        m_hidePiece = std::move(hide);
    }
    void SetUserInformationSetUp(UserInformationSetUp setUp) { m_userInformation = std::move(setUp); }
    void SetWinningConditionSetUp(WinningConditionSetUp setUp) { m_winningCondition = std::move(setUp); }

    int GetGameType() const override;
    int GetGameId() const override;
    bool IsPreGameDone() const override;
    const GamePlayingData* GetPlayingData() const override;
    int GetLocalUserId() const override;
    engine::Node* GetPlayLayer() const override;
    bool IsUserInformationOpen() const override;
    bool IsScenarioExitAsked() const override;
    void SetScenarioExitAsked(bool asked) override;
    void SetTutorialExitAsked(bool asked) override;
    void SetAutoDice(bool on) override;
    int GetBetBudget() const override;
    void DiceView() override;
    void ShakeView() override;
    void SendEmoticon(int emoticon) override;
    void SendGoodByeSync(int userId) override;
    void ShowPieceEmoticon(int player, int emoticon) override;
    void HidePieceEmoticon(int player) override;
    void SetSoldierTurn(int round) override;
    void ShowGuide(const std::string& text) override;
    void HideGuide() override;
    const RoomClientInfo* GetClientInfo(int userId) const override;
    engine::Node* MakeUserInformation(engine::Node* owner, int player) override;
    void ShowWinningCondition(const std::vector<int>& counts, const std::vector<std::string>& names) override;

private:
    PieceEmoticon m_showPiece;
    PieceEmoticonEnd m_hidePiece;
    UserInformationSetUp m_userInformation;
    WinningConditionSetUp m_winningCondition;
};
