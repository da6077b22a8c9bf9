/*
 * Keeps the installed screen flow, one per context, and falls back to a flow that does nothing, so
 * callers of Get need no null check.
 */
#include "Common/Classes/Game/UI/ScreenFlow.h"
#include "Engine/Base/Context.h"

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

// The screen flow of each application.
struct Flows {
    NoScreenFlow none;
    IScreenFlow* flow = nullptr;
};
// The values are created on first use, and each context has its own fallback object as well as its
// own pointer. Installed flows are not owned here.
Flows& Current() {
    static engine::ContextLocal<Flows> values;
    return values.get();
}

}  // namespace

namespace ScreenFlow {

IScreenFlow* Get() {
    return Current().flow != nullptr ? Current().flow : &Current().none;
}

IScreenFlow* Install(IScreenFlow* flow) {
    IScreenFlow* previous = Current().flow;
    Current().flow = flow;
    return previous;
}

}  // namespace ScreenFlow
