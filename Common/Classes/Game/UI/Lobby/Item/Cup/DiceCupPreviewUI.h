// The cup preview over the cup page: the cup's three parts shaken open, again and again, once for each
// glow look of its upgrade grades (effect steps 1 to 4), with the grades that look belongs to. Close (or
// the back key while no system message is shown) only raises the closed flag and hides the popup; the
// page takes it away.
// Layout "common/ccbi/DiceCupPreview.ccbi", loader "DiceCupPreviewUI". GL thread only.
#pragma once

#include <array>
#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class LayoutAnimationManager;
class Sprite;
}  // namespace engine

class DiceCupPreviewUI : public engine::Layer,
                         public engine::LayoutMemberAssigner,
                         public engine::LayoutSelectorResolver,
                         public engine::LayoutNodeListener,
                         public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/DiceCupPreview.ccbi";
    static constexpr const char* kLoaderName = "DiceCupPreviewUI";
    static constexpr int kSteps = 4;

    static DiceCupPreviewUI* create();
    static DiceCupPreviewUI* Load(engine::Node* parent);
    ~DiceCupPreviewUI() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    bool touchBegan(engine::Touch*) override { return true; }

    void Set(int cup);
    void Next();
    void refreshCupInfo();
    // What follows the end of a timeline.
    void OnTimelineEnded(const std::string& name);
    void onBtnClose(engine::Ref* sender, engine::ControlEvent event);

    bool IsClosed() const { return m_closed; }
    int GetStep() const { return m_step; }
    const std::string& GetRunningTimeline() const { return m_timeline; }
    engine::Node* GetMember(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    DiceCupPreviewUI();
    void Run(const std::string& name);

    int m_cup = 1;
    int m_step = 1;
    std::array<int, kSteps + 1> m_firstGrade{};
    bool m_closed = false;
    std::string m_timeline;
    engine::LayoutAnimationManager* m_animations = nullptr;
    MemberTable m_members;
    engine::Node* _nEnchance = nullptr;
    engine::Sprite* _sGlowImage = nullptr;
    engine::Sprite* _sGlowImageBack = nullptr;
    engine::Sprite* _sCup1 = nullptr;
    engine::Sprite* _sCup2 = nullptr;
    engine::Sprite* _sCup3 = nullptr;
    engine::Label* _tCupName = nullptr;
    engine::Label* _tCupNameBack = nullptr;
    engine::Label* _tEnchanceStep = nullptr;
    engine::ControlButton* _btnClose = nullptr;
};
