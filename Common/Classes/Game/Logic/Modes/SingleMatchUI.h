// The popups, dialogs, spinner and overlay of the single-player modes over the popup factory, the notice
// dialog, the busy spinner and the system tutorial overlay, on the session's play layer.
//
// A kind the factory does not make counts as closed at once (the rules go on). GL thread only.
#pragma once

#include <functional>
#include <memory>

#include "Common/Classes/Game/Logic/Modes/SingleMatchSeams.h"

class GamePlayingData;
class SystemTutorialUI;
struct _GAMEOBJECT_SET;

class SingleMatchUI : public ISingleMatchUI {
public:
    // layer: the session's play layer; objects: the match's object set (its popups, HUD and dice board);
    // hold: whether a tutorial question is open (the overlay then takes no taps).
    SingleMatchUI(std::function<engine::Node*()> layer, std::function<_GAMEOBJECT_SET*()> objects,
                  std::function<bool()> hold);
    ~SingleMatchUI() override;

    std::shared_ptr<IMatchPopUp> ShowWinningCondition(bool scenario, float seconds, int stage,
                                                      bool showConditions,
                                                      const std::vector<std::string>& names,
                                                      bool showCounts) override;
    std::shared_ptr<IMatchQuestion> ShowQuestion(const std::string& title, const std::string& text,
                                                 bool twoButtons) override;
    std::shared_ptr<IMatchPopUp> ShowAlertText(const std::string& text, float seconds) override;
    std::shared_ptr<IMatchPopUp> ShowGameResultEvent() override;
    bool IsLoadingDiceDone(int stage) override;
    std::shared_ptr<IMatchPopUp> ShowLoadingDice(int stage) override;
    std::shared_ptr<IMatchPopUp> ShowGameResultSingle(int winningKind, int stage, bool won) override;
    std::shared_ptr<ITutorialHelp> ShowTutorialHelp(int content) override;
    std::shared_ptr<IMatchNotice> ShowNotice(int kind, const std::string& title, const std::string& text,
                                             bool twoButtons) override;
    void StartSpinner() override;
    void StopSpinner() override;
    ITutorialOverlay& Overlay() override { return *m_overlay; }
    void WinningCount(int kind, int count) override;
    bool IsSkipRequested() const override;
    void ClearSkipRequest() override;
    ITutorialDiceBoard* TutorialDiceOf(IDiceBoard& board) override;
    std::shared_ptr<IGuidedPopUp> GuidedPopUpOf(PlayerLogic& controller) override;

private:
    class MatchOverlay;
    class HudDice;
    engine::Node* Layer() const { return m_layer ? m_layer() : nullptr; }
    // The kind made by the factory and placed on the layer; null when it cannot be.
    engine::Node* Make(int kind);

    std::function<engine::Node*()> m_layer;
    _GAMEOBJECT_SET* Objects() const { return m_objects ? m_objects() : nullptr; }

    std::function<_GAMEOBJECT_SET*()> m_objects;
    std::unique_ptr<ITutorialOverlay> m_overlay;
    std::unique_ptr<HudDice> m_dice;
};
