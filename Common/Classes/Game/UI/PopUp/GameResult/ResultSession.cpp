/*
 * Adapts GameManager to the interface the result screens use, with one replaceable pointer
 * deciding at each Get() whether they reach the game session or an installed substitute.
 */
#include "Common/Classes/Game/UI/PopUp/GameResult/ResultSession.h"

#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Manager/MessageManager.h"

namespace {

class GameManagerSession : public IResultSession {
public:
    engine::Node* GetPlayLayer() const override { return GameManager::Instance()->GetPlayLayer(); }
    bool IsResultPending() const override { return GameManager::Instance()->IsResultPending(); }
    void SetResultPending(bool pending) override { GameManager::Instance()->SetResultPending(pending); }
    void LeaveMatch() override {
        MessageManager::Instance()->DisconnectToGameServer();
        GameManager* session = GameManager::Instance();
        session->EndGame();
        session->ChangeScene(NEXT_SCENE_LOBBY, true);
    }
};

GameManagerSession g_gameSession;
// Null stands for the default session, so the value Install() returns can be handed back to it
// later to restore whatever was in place before, the default included.
IResultSession* g_session = nullptr;

}  // namespace

namespace ResultSession {

IResultSession* Get() {
    return g_session != nullptr ? g_session : &g_gameSession;
}

IResultSession* Install(IResultSession* session) {
    IResultSession* previous = g_session;
    g_session = session;
    return previous;
}

}  // namespace ResultSession
