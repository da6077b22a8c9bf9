#include "Common/Classes/Game/UI/InGame/HudSession.h"

namespace {

class NoHudSession : public IHudSession {
public:
    int GetGameType() const override { return 4; }
    int GetGameId() const override { return 0; }
    bool IsPreGameDone() const override { return false; }
    const GamePlayingData* GetPlayingData() const override { return nullptr; }
    int GetLocalUserId() const override { return 0; }
    engine::Node* GetPlayLayer() const override { return nullptr; }
    bool IsUserInformationOpen() const override { return false; }
    bool IsScenarioExitAsked() const override { return false; }
    void SetScenarioExitAsked(bool) override {}
    void SetTutorialExitAsked(bool) override {}
    void SetAutoDice(bool) override {}
    int GetBetBudget() const override { return 0; }
    void DiceView() override {}
    void ShakeView() override {}
    void SendEmoticon(int) override {}
    void SendGoodByeSync(int) override {}
    void ShowPieceEmoticon(int, int) override {}
    void HidePieceEmoticon(int) override {}
    void SetSoldierTurn(int) override {}
    void ShowGuide(const std::string&) override {}
    void HideGuide() override {}
    const RoomClientInfo* GetClientInfo(int) const override { return nullptr; }
    engine::Node* MakeUserInformation(engine::Node*, int) override { return nullptr; }
    void ShowWinningCondition(const std::vector<int>&, const std::vector<std::string>&) override {}
};

NoHudSession g_none;
IHudSession* g_session = &g_none;

}  // namespace

namespace HudSession {

IHudSession* Get() {
    return g_session;
}

IHudSession* Install(IHudSession* session) {
    IHudSession* previous = g_session == &g_none ? nullptr : g_session;
    g_session = session != nullptr ? session : &g_none;
    return previous;
}

}  // namespace HudSession
