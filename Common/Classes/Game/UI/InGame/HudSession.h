// What the match HUD (the panels, the dice board, the count-downs) asks of the rest of the game: the
// kind of game and the session's flags, the match state, the account's user id, the communicator's
// emoticon and leave requests, the emoticon marker over a piece, the board's round counter, the guide
// banner, the room's client records and the two popups the HUD opens itself.
//
// The game installs its session (GameManagerHudSession over GameManager); until it does, and in tests
// that install nothing, Get() returns a session that does nothing: game type 4 (none), no match, no
// play layer, every request dropped.
// GL thread only.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
}
class GamePlayingData;
struct RoomClientInfo;

class IHudSession {
public:
    virtual ~IHudSession() = default;

    // GameManager::EGameType::Type: 0 tutorial, 1 scenario, 2 multiplayer, 3 reconnect, 4 none.
    virtual int GetGameType() const = 0;
    // The scenario id, 1001-1004 for the tutorials, the map id + 100 online.
    virtual int GetGameId() const = 0;
    // The session's preparation before the first turn is done.
    virtual bool IsPreGameDone() const = 0;
    // The running match state; null between matches.
    virtual const GamePlayingData* GetPlayingData() const = 0;
    // The account's user id: the local player's player index.
    virtual int GetLocalUserId() const = 0;
    // The play layer that popups and notices go on; null outside a match.
    virtual engine::Node* GetPlayLayer() const = 0;

    // The session's flags.
    virtual bool IsUserInformationOpen() const = 0;
    virtual bool IsScenarioExitAsked() const = 0;
    virtual void SetScenarioExitAsked(bool asked) = 0;
    virtual void SetTutorialExitAsked(bool asked) = 0;
    virtual void SetAutoDice(bool on) = 0;
    // What the local player may spend on even/odd bets.
    virtual int GetBetBudget() const = 0;

    // The camera: over the dice board, and the shake of the opened cup.
    virtual void DiceView() = 0;
    virtual void ShakeView() = 0;

    // The communicator (online only; offline they do nothing).
    virtual void SendEmoticon(int emoticon) = 0;
    virtual void SendGoodByeSync(int userId) = 0;

    // The emoticon marker over a player's piece.
    virtual void ShowPieceEmoticon(int player, int emoticon) = 0;
    virtual void HidePieceEmoticon(int player) = 0;
    // The board's round counter (MapLogic::setSoldierTurn).
    virtual void SetSoldierTurn(int round) = 0;
    // The match's guide banner (AlertGuideUI of the object set).
    virtual void ShowGuide(const std::string& text) = 0;
    virtual void HideGuide() = 0;
    // The room's client record of a user; null offline or when the room has none.
    virtual const RoomClientInfo* GetClientInfo(int userId) const = 0;

    // The user information popup (kind 8) read with owner as its owner and set up for the player
    // (setPopUp(player, 3)); returned unplaced (autoreleased), or null when it cannot be made.
    virtual engine::Node* MakeUserInformation(engine::Node* owner, int player) = 0;
    // The winning-condition popup (kind 28) on the play layer with the HUD's winning counts and the names
    // of the fortresses that have an owner colour.
    virtual void ShowWinningCondition(const std::vector<int>& counts,
                                      const std::vector<std::string>& names) = 0;
};

namespace HudSession {

// The installed session, or the session that does nothing.
IHudSession* Get();
// nullptr restores the session that does nothing; returns the previous one (null for the default).
IHudSession* Install(IHudSession* session);

}  // namespace HudSession

// Installs a session for the lifetime of the object and restores the previous one afterwards.
class ScopedHudSession {
public:
    explicit ScopedHudSession(IHudSession* session) : m_previous(HudSession::Install(session)) {}
    ~ScopedHudSession() { HudSession::Install(m_previous); }
    ScopedHudSession(const ScopedHudSession&) = delete;
    ScopedHudSession& operator=(const ScopedHudSession&) = delete;

private:
    IHudSession* m_previous;
};
