// The full-screen intro between the scenario selection and the match: the scenario's number, title,
// quoted description and up to five story lines, and its intro timeline with one of four animation
// nodes. Skip (or start, once the timeline has ended) readies the scenario match and changes to the play
// scene; only the first press counts, and the back key does the same while no system message is up and
// the button is enabled.
// Layout "common/ccbi/SelectScenarioIntro.ccbi", loader "SelectScenarioIntro"; the intro layer builds it
// (IContainerScreen::SetScenarioId). GL thread only.
#pragma once

#include "Common/Classes/Game/Scene/ContainerLayers.h"
#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class LayoutAnimationManager;
}  // namespace engine

class SelectScenarioIntro : public engine::Layer,
                            public engine::LayoutMemberAssigner,
                            public engine::LayoutSelectorResolver,
                            public engine::LayoutNodeListener,
                            public IContainerScreen,
                            public IBoundMemberList {
public:
    static constexpr const char* kLoaderName = "SelectScenarioIntro";
    static constexpr int kStoryLines = 5;
    static constexpr int kAnimations = 4;

    static SelectScenarioIntro* create();
    ~SelectScenarioIntro() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void SetScenarioId(int scenarioId) override { m_scenarioId = scenarioId; }
    int GetScenarioId() const { return m_scenarioId; }
    bool IsStarted() const { return m_started; }

    void onBtn_skip(engine::Ref* sender, engine::ControlEvent event);
    void keyBackClicked() override;

    engine::Label* GetSkipLabel() const { return _tSkip; }
    engine::Label* GetStoryLine(int n) const { return n >= 1 && n <= kStoryLines ? _tText[n - 1] : nullptr; }
    engine::Label* GetNumberLabel() const { return _tScenarioNum; }
    engine::Label* GetDescriptionLabel() const { return _tScenarioDescription; }
    engine::Node* GetAnimationNode(int k) const { return k >= 0 && k < kAnimations ? _nAni[k] : nullptr; }
    engine::ControlButton* GetSkipButton() const { return _btnSkip; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override;

private:
    SelectScenarioIntro() = default;
    void StartMatch();

    int m_scenarioId = 0;
    bool m_started = false;
    engine::LayoutAnimationManager* m_animations = nullptr;
    engine::Label* _tTitle = nullptr;
    engine::Label* _tDescription = nullptr;
    engine::Label* _tSkip = nullptr;
    engine::ControlButton* _btnSkip = nullptr;
    engine::Label* _tScenarioNum = nullptr;
    engine::Label* _tScenarioTitle = nullptr;
    engine::Label* _tScenarioDescription = nullptr;
    engine::Label* _tText[kStoryLines] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    engine::Node* _nAni[kAnimations] = {nullptr, nullptr, nullptr, nullptr};
};
