/*
 * Lets the match logic run even when parts of its surroundings are not set. Each reference
 * accessor of _GAMEOBJECT_SET returns the object that was set or, if its pointer is null, a
 * fallback from this file, so callers need no null checks on the result. The fallbacks mostly do
 * nothing, and their query methods answer in a way that lets waiting steps finish instead of
 * hanging. They are single objects shared by all sets, and only the dice keep values between
 * calls. The board has no fallback, so CellAt tests for it itself.
 */
#include "Common/Classes/Game/Logic/GameObjectSet.h"

#include "Common/Classes/Game/Logic/Map/MapLogic.h"

namespace {

// Reports no game type, id 0 and a pre-game that is already done, so nothing waits for it. The
// reference to the session is always valid, but the communicator and the playing data it hands out
// are null, and callers have to test those two.
class NullSession : public IGameSession {
public:
    int GetGameType() const override { return EGameType::None; }
    int GetGameId() const override { return 0; }
    bool IsPreGameDone() const override { return true; }
    void SetPanelRefresh(bool) override {}
    bool IsCubePending() const override { return false; }
    bool IsAutoDice() const override { return false; }
    GameCommunicator* GetGameCommunicator() override { return nullptr; }
    GamePlayingData* GetPlayingData() override { return nullptr; }
    void DisconnectToGameServer() override {}
    void EndGame() override {}
    void ChangeScene(int, bool) override {}
    void SetAfterMatchDestination(int) override {}
    void SetReviewInfo() override {}
    void SendStageEvent(const std::string&, bool) override {}
    int GetStoryChallengeStage() const override { return 0; }
};

// Swallows all display calls. Queries still need a usable answer, so seat positions come back as a
// default Vec2.
class NullUI : public IInGameUI {
public:
    void updatePlayer(bool) override {}
    void SetTurn(int, bool) override {}
    void showWait(int) override {}
    void hideWait() override {}
    void showPayTax(int, int, int, int) override {}
    void hidePayTax() override {}
    // Nothing is ever shown, so the tax display has to count as finished; false would keep a
    // caller that polls it waiting forever.
    bool IsPayTaxFinished() const override { return true; }
    void showAlarm(int, int, int, bool, int) override {}
    void showSpeechInform(int, const std::string&, float) override {}
    void showSpeechStatUp(int, int, const std::string&, const std::string&, float) override {}
    void showSpeechOnemore(int, const std::string&, float) override {}
    void showSpeechDiceEvent(int, const std::string&, const std::string&, float) override {}
    void hideSpeech(int) override {}
    void showEmoticon(int, int) override {}
    void SetEmotionEnable(bool) override {}
    void showBankruptcy(int) override {}
    void SiegeBattleLose(int) override {}
    void SetUseGameItem(const GamePlayerData&, int) override {}
    engine::Vec2 GetPlayerUiPos(int) const override { return engine::Vec2(); }
    void doNotification(const std::string&) override {}
};

// The one fallback with state. The logic reads the faces back after the throw: GameLogicBase::Move
// adds GetDice1 and GetDice2, so a throw of 4 and 3 must still yield 7 steps without a real dice
// board.
class NullDice : public IDiceBoard {
public:
    void Show(int, bool, float, int, int, int, bool) override {}
    void Throw(int die1, int die2, int, bool) override {
        m_die1 = die1;
        m_die2 = die2;
    }
    // Leaves the faces alone; the next Throw overwrites them.
    void Clear() override {}
    // Always hidden, so UpdateDiceThrowing goes on to the dice event at its first update.
    int GetThrowState() const override { return kHidden; }
    int GetDice1() const override { return m_die1; }
    int GetDice2() const override { return m_die2; }
    bool IsPerfect() const override { return false; }
    int GetBet() const override { return 0; }
    int GetZone() const override { return 0; }

private:
    int m_die1 = 0;
    int m_die2 = 0;
};

// Pieces that never move: each coordinate query returns the same default Vec2 for any seat, and
// MoveBy is ignored. As the cell never changes during a move, CheckInterest and BoundingGround
// return early, so no salary is paid on the way, while the tribute computed beforehand is still
// booked in FinishMove.
class NullPieces : public IGamePieces {
public:
    engine::Vec2 getTileCoord(int) const override { return engine::Vec2(); }
    engine::Vec2 getCurCellTileCoord(int) const override { return engine::Vec2(); }
    engine::Vec2 getPrevTileCoord(int) const override { return engine::Vec2(); }
    engine::Vec2 getPosition(int) const override { return engine::Vec2(); }
    void MoveBy(const std::vector<engine::Vec2>&, int, int) override {}
    void ReadyPlayer(int) override {}
    void WaitingDicePlayer(int) override {}
    void WaitingCasinoPlayer(int) override {}
    void SadPlayer(int) override {}
    void HappyPlayer(int) override {}
    void GiveUpPlayer(int) override {}
    void PoisonPlayer(int) override {}
    void TakeCasino(int, int) override {}
    void TakeLibraryPlayer(int, int, int, int, int, int, int) override {}
    void TakeRecoveryCenterPlayer(int, int) override {}
    void TakePoisonCenterPlayer(int, int) override {}
    void Speak(int, const std::string&, int, float) override {}
    void RefreshPlayerOrder(const engine::Vec2&, bool) override {}
    void ActiveArtifice(int, int) override {}
    // Always landed, so UpdateMoving finishes the move at its first update. Any other status would
    // leave the turn stuck in Moving.
    int GetStatus(int) const override { return kLanded; }
    void TurnEnd(int) override {}
    void TurnFinish(int) override {}
    void SetIsMatengPassive(int, bool) override {}
    bool GetIsMatengPassive(int) const override { return false; }
    void PrepareForArrival(int) override {}
};

// Never busy, so nothing waits for a camera movement. ScreenToWorld is not overridden here, so
// CellAt gets the behaviour of the IBoardCamera base when no camera is set.
class NullCamera : public IBoardCamera {
public:
    void MoveToTop(float) override {}
    bool IsBusy() const override { return false; }
};

// Drops the effects only. Military and salary are booked through the writer in the game logic, so
// the match result does not depend on this class.
class NullEffects : public IMatchEffects {
public:
    void Play(int, const engine::Vec2&, float) override {}
    void PlayWithLabel(int, const std::string&, const engine::Vec2&) override {}
    void PlayDecreaseLife(const engine::Vec2&, int, float) override {}
    void PlayRecoveryLife(const engine::Vec2&, int) override {}
    void PlayAvatarFootEffect(const engine::Vec2&, int) override {}
    void PlayAcquireSoldier(const engine::Vec2&, int, int, const engine::Vec2&) override {}
    void PlaySalarySoldier(const engine::Vec2&, int) override {}
    void PlayVolcanoDamage(const engine::Vec2&, int, float) override {}
    void PlayCastleSoldier(const engine::Vec2&, int, int, int) override {}
};

// Makes no popup: every wait for one ends at once.
class NullPopUps : public IMatchPopUps {
public:
    // Null is the regular answer here and in the methods below, so code that opens a popup has to
    // accept a null pointer and treat it as already closed.
    std::shared_ptr<IMatchPopUp> ShowAlertText(const std::string&, float) override { return nullptr; }
    std::shared_ptr<IMatchPopUp> ShowLibraryResult(int, int, int, int, int, int, int, float) override {
        return nullptr;
    }
    std::shared_ptr<IMatchPopUp> ShowDecideTurn(int, int) override { return nullptr; }
    std::shared_ptr<IMatchPopUp> ShowDefeat(int) override { return nullptr; }
    std::shared_ptr<IMatchPopUp> ShowGameResultMulti(int, const std::vector<RANKLIST>&, bool, std::uint8_t,
                                                     int, const std::vector<_RewardItem>&, int,
                                                     bool) override {
        return nullptr;
    }
    std::shared_ptr<IMatchPopUp> ShowGardenResult(int, int, float) override { return nullptr; }
    std::shared_ptr<IMatchPopUp> ShowExhaustedAll(int, int) override { return nullptr; }
    std::shared_ptr<IMatchPopUp> ShowSiegeBattle(const SiegeBattleResultReplyData&, const std::vector<int>&,
                                                 int, int, int) override {
        return nullptr;
    }
    std::shared_ptr<IMatchPopUp> ShowManToManBattle(const ManToManBattleResultReplyData&, int, int) override {
        return nullptr;
    }
    std::shared_ptr<ICasinoPopUp> ShowCasino(bool, const std::string&, int) override { return nullptr; }
};

// With no guide set, showing and hiding an alert simply have no effect.
class NullGuide : public IAlertGuide {
public:
    void Show(const std::string&) override {}
    void Hide() override {}
};

// These objects have static storage, so the references handed out below stay valid while the game
// runs and are never owned by the caller.
NullSession g_session;
NullUI g_ui;
NullDice g_dice;
NullPieces g_pieces;
NullCamera g_camera;
NullEffects g_effects;
NullPopUps g_popUps;
// Unlike its neighbours this is not a do-nothing class: DataTurnTables is the default source of
// the turn tables whenever a set brings none of its own.
DataTurnTables g_tables;
NullGuide g_guide;

}  // namespace

// The pointer is tested on every call, so an object set or removed later takes effect at the next
// access. A reference kept across such a change would still name the old object. The accessors
// below work the same way.
IGameSession& _GAMEOBJECT_SET::Session() const {
    return session != nullptr ? *session : g_session;
}
IInGameUI& _GAMEOBJECT_SET::UI() const {
    return inGameUI != nullptr ? *inGameUI : g_ui;
}
IDiceBoard& _GAMEOBJECT_SET::Dice() const {
    return diceBoard != nullptr ? *diceBoard : g_dice;
}
IGamePieces& _GAMEOBJECT_SET::Pieces() const {
    return gamePlayers != nullptr ? *gamePlayers : g_pieces;
}
IBoardCamera& _GAMEOBJECT_SET::Camera() const {
    return camera != nullptr ? *camera : g_camera;
}
IMatchEffects& _GAMEOBJECT_SET::Effects() const {
    return effects != nullptr ? *effects : g_effects;
}
IMatchPopUps& _GAMEOBJECT_SET::PopUps() const {
    return popUps != nullptr ? *popUps : g_popUps;
}
// Returned as const, so callers can read the tables but not change them through this access.
const ITurnTables& _GAMEOBJECT_SET::Tables() const {
    return tables != nullptr ? *tables : g_tables;
}

// Converts a window point to world coordinates through the camera and then asks the board for the
// tile there. The board is tested first, and without one the result is MapLogic::kNoCell, which
// callers have to tell apart from a real cell. The camera needs no test, because Camera() always
// returns an object.
engine::Vec2 _GAMEOBJECT_SET::CellAt(const engine::Vec2& windowPoint) const {
    if (mapLogic == nullptr) return MapLogic::kNoCell;
    return mapLogic->getTilePos(Camera().ScreenToWorld(windowPoint));
}

IAlertGuide& _GAMEOBJECT_SET::Guide() const {
    return alertGuide != nullptr ? *alertGuide : g_guide;
}
