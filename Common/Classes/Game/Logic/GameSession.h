// What the turn state machine and the seat controllers need of the game session (the match's owner
// in the scene layer): the kind of game, the flags the session and the rules share, the communicator,
// and the way out of a match.
//
// The session (GameManager) implements this interface and hands it to the rules through the match's
// object set (_GAMEOBJECT_SET). GL thread only.
#pragma once

#include <string>

class GameCommunicator;
class GamePlayingData;

class IGameSession {
public:
    struct EGameType {
        enum Type { Tutorial = 0, Scenario = 1, Multiplayer = 2, Reconnect = 3, None = 4 };
    };

    virtual ~IGameSession() = default;

    // EGameType::Type of the running match.
    virtual int GetGameType() const = 0;
    // The scenario stage id, 1001-1004 for the tutorials, the map id + 100 online; 0 when unset.
    virtual int GetGameId() const = 0;
    // The session's preparation before the first turn is done.
    virtual bool IsPreGameDone() const = 0;
    // The panel-refresh flag (cleared when a battle starts, set after a battle result).
    virtual void SetPanelRefresh(bool refresh) = 0;
    // The result popup shows the cube reward; leaving the match waits while it is set.
    virtual bool IsCubePending() const = 0;
    // Automatic dice for the local player (the "AutoDice" setting as the session holds it).
    virtual bool IsAutoDice() const = 0;
    // The match communicator; null when the session has none.
    virtual GameCommunicator* GetGameCommunicator() = 0;
    // The running match state (the game session's record holds nothing between matches); null when
    // there is no session.
    virtual GamePlayingData* GetPlayingData() = 0;

    // Leaving the match: drop the game-server connection, end the session, change scene
    // (1 the lobby, 3 the login scene; tip shows the tip board).
    virtual void DisconnectToGameServer() = 0;
    virtual void EndGame() = 0;
    virtual void ChangeScene(int nextScene, bool tip) = 0;

    // The account's side of the end of a match.
    virtual void SetAfterMatchDestination(int destination) = 0;
    virtual void SetReviewInfo() = 0;
    // The analytics stage event ("multi", "story_<stage>"): complete or failed.
    virtual void SendStageEvent(const std::string& name, bool complete) = 0;
    // The room challenges a story stage (0 = not a story challenge).
    virtual int GetStoryChallengeStage() const = 0;
};
