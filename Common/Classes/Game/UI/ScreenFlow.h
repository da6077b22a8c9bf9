// What the screens of the UI framework ask of the game session and of the scene flow: the kind of the
// match being played, readying a game, the scene changes the notice dialog performs, and the HUD's
// count-down holders that popups attach their count-downs to.
//
// The game session installs itself (GameManager::Initialize); until then, and in tests that install
// nothing, Get() returns a flow that does nothing: game type 4 (none), no count-down holders.
// GL thread only.
#pragma once

namespace engine {
class Node;
}

class IScreenFlow {
public:
    virtual ~IScreenFlow() = default;
    // GameManager::EGameType::Type of the match being prepared or played: 0 tutorial, 1 scenario,
    // 2 multiplayer, 3 multiplayer reconnect, 4 none.
    virtual int GetGameType() const = 0;
    virtual void ReadyGame(int type, int gameId, int option) = 0;
    // NEXT_SCENE_TYPE: 1 lobby, 2 play, 3 login, 4 multiplayer (unification) lobby.
    virtual void ChangeScene(int next, bool withTip) = 0;
    // Replace the running scene at once (no transition) with a new login scene, the scenario intro of
    // a scenario, or the waiting room joining the room of an invitation.
    virtual void ShowLoginScene() = 0;
    virtual void ShowIntroScene(int scenarioId) = 0;
    virtual void ShowGameRoomScene(int gameId, int roomValue) = 0;
    // The HUD's holder node for a player's count-down (-1: the HUD's default one); null outside a match.
    virtual engine::Node* GetCountDownNode(int player) = 0;
};

namespace ScreenFlow {

// The installed flow, or the flow that does nothing.
IScreenFlow* Get();
// nullptr restores the flow that does nothing; returns the previous one (null when it was the default).
IScreenFlow* Install(IScreenFlow* flow);

}  // namespace ScreenFlow
