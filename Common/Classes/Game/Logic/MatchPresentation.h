// What the rules drive of the match's presentation: the player panels (the in-game interface), the
// pieces, the board camera, the dice board and the board effects. Each is a narrow interface with the
// calls the turn state machine, the dice event and the seat controllers make; the scene layer
// implements them over its nodes, and tests give fakes that behave like the real parts in time (a walk,
// a throw or a toll animation ends on a later frame).
//
// Board cells are tile coordinates; positions are board (world-layer) points. GL thread only.
#pragma once

#include <string>
#include <vector>

#include "Engine/Base/Geometry.h"

namespace engine {
class Node;
}
class GamePlayerData;
class GamePlayingData;

// The in-game interface: the four player panels and their bubbles, the wait indicator, the toll show.
class IInGameUI {
public:
    // INGAME_INDICATOR_TYPE of showWait.
    enum IndicatorType { kWaitNone = 0, kWaitManagement = 1, kWaitBattle = 2, kWaitArtifice = 3 };
    // InGameUiItemUse::GameItemType::Type of SetUseGameItem.
    enum GameItemType { kItemBattle = 1, kItemManagement = 2, kItemDoubleLap = 6 };

    virtual ~IInGameUI() = default;
    virtual void updatePlayer(bool count) = 0;
    virtual void SetTurn(int player, bool on) = 0;
    virtual void showWait(int indicator) = 0;
    virtual void hideWait() = 0;
    // The toll presentation from payer to owner; IsPayTaxFinished turns true when its animation ends.
    virtual void showPayTax(int payer, int owner, int amount, int size) = 0;
    virtual void hidePayTax() = 0;
    virtual bool IsPayTaxFinished() const = 0;
    // A warning bubble (GamePlayingData::EWinning::Type kind) on the player's panel.
    virtual void showAlarm(int kind, int player, int count, bool flag, int value) = 0;
    virtual void showSpeechInform(int player, const std::string& text, float seconds) = 0;
    virtual void showSpeechStatUp(int player, int icon, const std::string& title, const std::string& text,
                                  float seconds) = 0;
    virtual void showSpeechOnemore(int player, const std::string& text, float seconds) = 0;
    virtual void showSpeechDiceEvent(int player, const std::string& text, const std::string& image,
                                     float seconds) = 0;
    virtual void hideSpeech(int player) = 0;
    virtual void showEmoticon(int player, int emoticon) = 0;
    virtual void SetEmotionEnable(bool enable) = 0;
    virtual void showBankruptcy(int player) = 0;
    virtual void SiegeBattleLose(int kind) = 0;
    virtual void SetUseGameItem(const GamePlayerData& player, int item) = 0;
    // The screen point of the player's panel.
    virtual engine::Vec2 GetPlayerUiPos(int player) const = 0;
    // The interface's "PopUp" observer: a popup that is not posted (a remote seat's hidden casino) is
    // announced with the value "1".
    virtual void doNotification(const std::string& value) = 0;

    // ---- the session's side (the defaults are those of a HUD that shows nothing)
    // The HUD's node, which the session retains while the match lasts and adds to the play layer; a
    // HUD without a node is not shown.
    virtual engine::Node* GetNode() { return nullptr; }
    // Fills the seat panels from the player records (once, while the match loads).
    virtual void setPlayer(const GamePlayingData& /*match*/) {}
    // The holder of a player's count-down (-1: the default holder); null when there is none.
    virtual engine::Node* GetCountDownNode(int /*player*/) { return nullptr; }

    // ---- artifices and special cells (the defaults show nothing)
    // The artifice being used, in a bubble on the user's panel for that many seconds.
    virtual void showSpeechArtifice(int /*user*/, int /*artifice*/, float /*seconds*/) {}
    // The user's panel shows that he now holds an artifice.
    virtual void showGetArtifice(int /*user*/) {}
    // A shop's bubble on the player's panel (kind 5 upgrade, 6 warp, 7 recruiting).
    virtual void showSpeechShop(int /*player*/, int /*kind*/, const std::string& /*title*/,
                                const std::string& /*text*/, const std::string& /*picture*/,
                                float /*seconds*/) {}
};

// What the online HUD offers the rules beyond IInGameUI: the join and exit controls of the local panel,
// the automatic-play marker and the betting flag. InGameUI implements it; OnlineUIOf finds it.
class IOnlineMatchUI {
public:
    virtual ~IOnlineMatchUI() = default;
    // The join control was pressed (take the seat back from automatic play).
    virtual bool GetJoin() const = 0;
    // The exit control was pressed.
    virtual bool GetExit() const = 0;
    virtual void hideAI(int player) = 0;
    // Shows the exit control on the player's panel.
    virtual void showExit(int player) = 0;
    virtual void SetBettingOpen(bool open) = 0;
};

// The online HUD behind an in-game interface; null when it is not one.
inline IOnlineMatchUI* OnlineUIOf(IInGameUI* ui) {
    return dynamic_cast<IOnlineMatchUI*>(ui);
}

// The guide banner above the board (AlertGuideUI).
class IAlertGuide {
public:
    virtual ~IAlertGuide() = default;
    virtual void Show(const std::string& text) = 0;
    virtual void Hide() = 0;
};

// The pieces of the players (and their piece layers).
class IGamePieces {
public:
    // PlayerLayer status.
    enum Status { kIdle = 0, kMoving = 1, kMoveFinished = 2, kLanded = 3, kGaveUp = 4 };

    virtual ~IGamePieces() = default;
    // Shows or hides every piece (they are hidden while the match loads and shown when it opens; an online
    // match shows them once its opening is over).
    virtual void SetVisible(bool /*visible*/) {}
    // The cell of the player's piece (its destination while it moves).
    virtual engine::Vec2 getTileCoord(int player) const = 0;
    // The cell the piece stands on now.
    virtual engine::Vec2 getCurCellTileCoord(int player) const = 0;
    // The cell it stood on before its current one (gives the direction of a walk).
    virtual engine::Vec2 getPrevTileCoord(int player) const = 0;
    virtual engine::Vec2 getPosition(int player) const = 0;
    // Moves the current player's piece (eventPlayer 0) along the cells of the path.
    virtual void MoveBy(const std::vector<engine::Vec2>& path, int direction, int eventPlayer) = 0;
    virtual void ReadyPlayer(int player) = 0;
    virtual void WaitingDicePlayer(int player) = 0;
    virtual void WaitingCasinoPlayer(int player) = 0;
    virtual void SadPlayer(int player) = 0;
    virtual void HappyPlayer(int player) = 0;
    // Hides the piece; its status becomes 4.
    virtual void GiveUpPlayer(int player) = 0;
    virtual void PoisonPlayer(int player) = 0;
    virtual void TakeCasino(int player, int amount) = 0;
    virtual void TakeLibraryPlayer(int player, int kind, int amount, int bonus, int doubleKind,
                                   int doubleAmount, int doubleBonus) = 0;
    virtual void TakeRecoveryCenterPlayer(int player, int amount) = 0;
    virtual void TakePoisonCenterPlayer(int player, int amount) = 0;
    virtual void Speak(int player, const std::string& text, int style, float delay) = 0;
    virtual void RefreshPlayerOrder(const engine::Vec2& cell, bool unused) = 0;
    virtual void ActiveArtifice(int player, int artifice) = 0;
    // PlayerLayer of the player's piece.
    virtual int GetStatus(int player) const = 0;
    virtual void TurnEnd(int player) = 0;
    virtual void TurnFinish(int player) = 0;
    virtual void SetIsMatengPassive(int player, bool on) = 0;
    virtual bool GetIsMatengPassive(int player) const = 0;
    // The piece's arrival flags (its first-cell flag cleared, its landing flag set).
    virtual void PrepareForArrival(int player) = 0;
};

// The board camera.
class IBoardCamera {
public:
    virtual ~IBoardCamera() = default;
    // Queues the move to the whole board over that many seconds (0 = at once).
    virtual void MoveToTop(float seconds) = 0;
    // True while the camera moves.
    virtual bool IsBusy() const = 0;
    // The board point under a window point (a touch's location). The default is a board that is
    // neither moved nor zoomed.
    virtual engine::Vec2 ScreenToWorld(const engine::Vec2& windowPoint) const { return windowPoint; }
    // While on, touches scroll the board.
    virtual void SetTouchScroll(bool /*on*/) {}
};

// The dice board with its skill gauge.
class IDiceBoard {
public:
    // Throw state.
    enum ThrowState { kStopped = 0, kThrowing = 1, kHidden = 2, kIdle = 3 };

    virtual ~IDiceBoard() = default;
    virtual void Show(int player, bool interactive, float gaugeSpeed, int cupId, int cupGrade,
                      int autoPerfectChance, bool autoPlay) = 0;
    // Throw state 1, then 2 once the show has ended (on a later frame).
    virtual void Throw(int die1, int die2, int fortuneFace, bool presentation) = 0;
    // Throw state 3.
    virtual void Clear() = 0;
    virtual int GetThrowState() const = 0;
    // The dice as the board shows them.
    virtual int GetDice1() const = 0;
    virtual int GetDice2() const = 0;
    // What an interactive throw was stopped with.
    virtual bool IsPerfect() const = 0;
    virtual int GetBet() const = 0;
    virtual int GetZone() const = 0;

    // The dice board's node, which the session retains while the match lasts and adds to the play
    // layer; a dice board without a node is not shown.
    virtual engine::Node* GetNode() { return nullptr; }
};

// The board effects (EffectManager's Play* operations as the rules use them).
class IMatchEffects {
public:
    virtual ~IMatchEffects() = default;
    virtual void Play(int kind, const engine::Vec2& position, float delay) = 0;
    virtual void PlayWithLabel(int kind, const std::string& text, const engine::Vec2& position) = 0;
    virtual void PlayDecreaseLife(const engine::Vec2& position, int n, float delay) = 0;
    virtual void PlayRecoveryLife(const engine::Vec2& position, int n) = 0;
    virtual void PlayAvatarFootEffect(const engine::Vec2& position, int direction) = 0;
    virtual void PlayAcquireSoldier(const engine::Vec2& position, int n, int bonus,
                                    const engine::Vec2& target) = 0;
    virtual void PlaySalarySoldier(const engine::Vec2& position, int n) = 0;
    virtual void PlayVolcanoDamage(const engine::Vec2& position, int n, float delay) = 0;
    virtual void PlayCastleSoldier(const engine::Vec2& position, int side, int n, int colour) = 0;
    // A drawn artifice flies from a board point to a screen point (a panel).
    virtual void PlayAcquireArtifice(const engine::Vec2& /*from*/, const engine::Vec2& /*to*/) {}
};

// The board effects of the effect manager.
class EffectManagerEffects : public IMatchEffects {
public:
    void Play(int kind, const engine::Vec2& position, float delay) override;
    void PlayWithLabel(int kind, const std::string& text, const engine::Vec2& position) override;
    void PlayDecreaseLife(const engine::Vec2& position, int n, float delay) override;
    void PlayRecoveryLife(const engine::Vec2& position, int n) override;
    void PlayAvatarFootEffect(const engine::Vec2& position, int direction) override;
    void PlayAcquireSoldier(const engine::Vec2& position, int n, int bonus,
                            const engine::Vec2& target) override;
    void PlaySalarySoldier(const engine::Vec2& position, int n) override;
    void PlayVolcanoDamage(const engine::Vec2& position, int n, float delay) override;
    void PlayCastleSoldier(const engine::Vec2& position, int side, int n, int colour) override;
    void PlayAcquireArtifice(const engine::Vec2& from, const engine::Vec2& to) override;
};
