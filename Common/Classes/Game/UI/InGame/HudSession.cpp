/*
 * Holds one HUD session pointer per engine context and falls back to a session with neutral
 * answers, so callers of Get() need no null test. Install only swaps the pointer and hands back
 * the old one, which is what lets ScopedHudSession objects nest.
 */
#include "Common/Classes/Game/UI/InGame/HudSession.h"
#include "Engine/Base/Context.h"

namespace {

class NoHudSession : public IHudSession {
public:
    // Zero would mean a tutorial, so the neutral answer has to be 4.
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

// The HUD session of each application (none installed: the one that does nothing).
struct Sessions {
    NoHudSession none;
    // Not owned: nothing here deletes it, so it must stay alive until another session or null is
    // installed.
    IHudSession* session = nullptr;
};
Sessions& Current() {
    static engine::ContextLocal<Sessions> values;
    return values.get();
}

}  // namespace

namespace HudSession {

// A later Install does not update a pointer obtained earlier, so ask again instead of keeping it.
IHudSession* Get() {
    Sessions& current = Current();
    return current.session != nullptr ? current.session : &current.none;
}

IHudSession* Install(IHudSession* session) {
    // Read before the overwrite and returned raw, null included. Installing A and then B returns
    // null and then A; passing those back in reverse order restores the start.
    IHudSession* previous = Current().session;
    Current().session = session;
    return previous;
}

}  // namespace HudSession
