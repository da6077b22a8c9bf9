// The banner of a finished achievement, played over a lobby-family screen by the achievement alarm queue
// (AchievementAlarmManager): the achievement's title, its description and its reward (cash, a cube or
// coin). Set also unlocks the matching achievement of the platform's game service, unless the row has no
// platform counterpart ("none").
//
// Hidden until Play(), which shows it and runs its "play" timeline; playing until that timeline ends,
// when it hides itself again. An id the table lacks shows nothing and unlocks nothing.
//
// Layout "common/ccbi/AchievementPopUpUI.ccbi", loader "AchievementPopUpUI". GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Common/Classes/Manager/AchievementAlarmManager.h"
#include "Engine/Layout/LayoutReader.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class AchievementPopUpUI : public AlarmToast,
                           public engine::LayoutMemberAssigner,
                           public engine::LayoutSelectorResolver,
                           public engine::LayoutNodeListener,
                           public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/AchievementPopUpUI.ccbi";
    static constexpr const char* kLoaderName = "AchievementPopUpUI";
    static constexpr const char* kPlayTimeline = "play";
    static constexpr const char* kNoPlatformId = "none";

    static AchievementPopUpUI* create();
    static AchievementPopUpUI* Load(engine::Node* parent);
    ~AchievementPopUpUI() override;
    bool init() override;
    void onEnter() override;

    void Set(int achievementId) override;
    void Play() override;
    bool IsPlaying() const override { return m_playing; }
    void AnimationCallBack();

    engine::Node* GetMember(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref*, const std::string&) override { return {}; }
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    AchievementPopUpUI();

    MemberTable m_members;
    engine::Label* _tAchievementTitle = nullptr;
    engine::Label* _tAchievementDesc = nullptr;
    engine::Label* _vRewardCashCount = nullptr;
    engine::Label* _vRewardCoinCount = nullptr;
    engine::Sprite* _sRewardCube = nullptr;
    engine::Node* _nodeRewardCube = nullptr;
    engine::Node* _nodeRewardCash = nullptr;
    engine::Node* _nodeRewardCoin = nullptr;

    engine::LayoutAnimationManager* m_animations = nullptr;  // the layout's (owned by the root)
    bool m_playing = false;
};
