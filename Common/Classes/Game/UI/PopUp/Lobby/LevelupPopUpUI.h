// The short celebration of a level gained, over the lobby hub: the new level, the coin and cash reward of
// that level from "exp_user", and one line naming the first bonus that changed with the level (the
// columns compared in the order 6, 5, 7, 8). It has no button: it plays its timeline once, then posts
// "LevelUpPopUp" and takes itself away. Leaving the scene before the end posts nothing.
//
// Layout "common/ccbi/LevelupPopUpUI.ccbi", loader "LevelupPopUpUI". GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class Label;
class LayoutAnimationManager;
}  // namespace engine

class LevelupPopUpUI : public engine::Layer,
                       public engine::LayoutMemberAssigner,
                       public engine::LayoutSelectorResolver,
                       public engine::LayoutNodeListener,
                       public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LevelupPopUpUI.ccbi";
    static constexpr const char* kLoaderName = "LevelupPopUpUI";
    static constexpr const char* kNotification = "LevelUpPopUp";
    static constexpr const char* kTimeline = "BattlePopupResult";

    static LevelupPopUpUI* create();
    // Reads the popup with parent as owner, fills it for the level and adds it to parent; null when the
    // file cannot be read.
    static LevelupPopUpUI* Load(int level, engine::Node* parent);
    ~LevelupPopUpUI() override;
    void onEnter() override;
    void onExit() override;

    void SetText();
    void runAnimation(const std::string& name);
    // The bonus line between the "exp_user" rows of a level and the level below: the text of the first of
    // the columns 6, 5, 7 and 8 that differs, formatted with (increase, lower value); empty when none
    // differs or either row is missing.
    static std::string BonusText(int level);

    engine::Node* GetMember(const std::string& name) const;
    std::string GetText(const std::string& member) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref*, const std::string&) override { return {}; }
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    LevelupPopUpUI();
    void animationCallBack();

    engine::LayoutAnimationManager* m_animations = nullptr;
    MemberTable m_members;
    engine::Label* _tTitle = nullptr;
    engine::Label* _tTitle_s = nullptr;
    engine::Label* _tLevelUp = nullptr;
    engine::Label* _levelBMFont = nullptr;
    engine::Label* _vCash = nullptr;
    engine::Label* _vCoin = nullptr;
    engine::Label* _tbonus = nullptr;
};
