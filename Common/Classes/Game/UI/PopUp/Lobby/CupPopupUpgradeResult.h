// The outcome of a cup upgrade, over the cup selection popup: the lord's portrait with its success and
// failure faces, the cup, the old and the new upgrade grade with their stat from "cup_upgrade" (the new
// grade shows the max mark instead of its number at the table's highest grade), and the success or
// failure text with its timeline. OK only raises the closed flag, which the owner polls to take the
// popup away; the back key does the same while no system message is shown. It takes every touch while
// it is up (its OK first).
// Layout "common/ccbi/CupPopupUpgradeResult.ccbi", loader "CupPopupUpgradeResult". GL thread only.
#pragma once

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

class CupPopupUpgradeResult : public engine::Layer,
                              public engine::LayoutMemberAssigner,
                              public engine::LayoutSelectorResolver,
                              public engine::LayoutNodeListener,
                              public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/CupPopupUpgradeResult.ccbi";
    static constexpr const char* kLoaderName = "CupPopupUpgradeResult";
    static constexpr const char* kSuccessTimeline = "success";
    static constexpr const char* kFailTimeline = "fail";
    static constexpr int kTouchPriority = -127;
    static constexpr int kButtonTouchPriority = -128;

    static CupPopupUpgradeResult* create();
    static CupPopupUpgradeResult* Load(engine::Node* parent);
    ~CupPopupUpgradeResult() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    // Modal: every touch is taken (OK comes first).
    bool touchBegan(engine::Touch*) override { return true; }

    void Set(int lordId, int cupId, int oldGrade, int newGrade, bool success);
    void runAnimation(const std::string& name);
    void onBtn_ok(engine::Ref* sender, engine::ControlEvent event);

    bool IsClosed() const { return m_closed; }
    const std::string& GetRunningTimeline() const { return m_timeline; }
    engine::Node* GetMember(const std::string& name) const;
    std::string GetText(const std::string& member) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    CupPopupUpgradeResult();

    bool m_closed = false;
    std::string m_timeline;
    engine::LayoutAnimationManager* m_animations = nullptr;
    MemberTable m_members;
    engine::Label* _tResultDesc = nullptr;
    engine::Label* _vPrevLevel = nullptr;
    engine::Sprite* _sPrevLevelMax = nullptr;
    engine::Label* _vPrevStat = nullptr;
    engine::Label* _vEnchanceLevel = nullptr;
    engine::Sprite* _sEnchanceLevelMax = nullptr;
    engine::Label* _vEnchanceStat = nullptr;
    engine::Sprite* _sFace = nullptr;
    engine::Sprite* _sFaceSuccess = nullptr;
    engine::Sprite* _sFaceFail = nullptr;
    engine::ControlButton* _btnOk = nullptr;
    engine::Sprite* _sCupImage1 = nullptr;
    engine::Sprite* _sCupImage2 = nullptr;
};
