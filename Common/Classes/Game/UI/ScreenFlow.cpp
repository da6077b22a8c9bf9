#include "Common/Classes/Game/UI/ScreenFlow.h"

namespace {

class NoScreenFlow : public IScreenFlow {
public:
    int GetGameType() const override { return 4; }
    void ReadyGame(int, int, int) override {}
    void ChangeScene(int, bool) override {}
    void ShowLoginScene() override {}
    void ShowIntroScene(int) override {}
    void ShowGameRoomScene(int, int) override {}
    engine::Node* GetCountDownNode(int) override { return nullptr; }
};

NoScreenFlow g_noFlow;
IScreenFlow* g_flow = nullptr;

}  // namespace

namespace ScreenFlow {

IScreenFlow* Get() {
    return g_flow != nullptr ? g_flow : &g_noFlow;
}

IScreenFlow* Install(IScreenFlow* flow) {
    IScreenFlow* previous = g_flow;
    g_flow = flow;
    return previous;
}

}  // namespace ScreenFlow
