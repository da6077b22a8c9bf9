// One row of the achievements page: an achievement (name, description, progress, cash or cube reward,
// completed mark) or, on the daily missions page, a daily mission with its reward and a shortcut to the
// lobby page where the mission is done (CallbackType 27 with the page to its callback target).
//
// Layout "common/ccbi/LobbyAchievementItem.ccbi", loader "LobbyAchievementItem". GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

struct _ACHIEVEMENT_DATA;

class LobbyAchievementItem : public engine::Layer,
                             public engine::LayoutMemberAssigner,
                             public engine::LayoutSelectorResolver,
                             public engine::LayoutNodeListener,
                             public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyAchievementItem.ccbi";
    static constexpr const char* kLoaderName = "LobbyAchievementItem";
    static constexpr CallbackType kShortcutCallback = static_cast<CallbackType>(27);
    // The lobby page of a daily mission's type (34 to 40), SCENEINDEX_NONE for none.
    static int ShortcutPage(int type);

    static LobbyAchievementItem* create();
    static LobbyAchievementItem* Load(engine::Node* parent);
    ~LobbyAchievementItem() override;
    bool init() override;
    void onEnter() override;

    // False (nothing shown) when the table has no achievement of that id.
    bool Set(int id, bool completed, int progress);
    bool SetDaily(int id, bool completed, int progress);
    void SetCallbackTarget(CallbackInterface* target) { m_target = target; }
    void refreshStaticTexts();
    void onBtn_Mission(engine::Ref* sender, engine::ControlEvent event);

    int GetType() const { return m_type; }
    engine::Node* GetMember(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager*) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    LobbyAchievementItem();

    MemberTable m_members;
    engine::Node* _nodeAchivement = nullptr;
    engine::Label* _tAchievementName = nullptr;
    engine::Label* _tAchievementDesc = nullptr;
    engine::Label* _tProgress = nullptr;
    engine::Node* _nodeRewardCube = nullptr;
    engine::Sprite* _sRewardCube = nullptr;
    engine::Node* _nodeRewardCash = nullptr;
    engine::Label* _tRewardCashCount = nullptr;
    engine::Node* _nodeComplete = nullptr;
    engine::Label* _tStaticCompleteDesc = nullptr;
    engine::Node* _nodeDailyAchivement = nullptr;
    engine::Label* _tDailyAchievementName = nullptr;
    engine::Label* _tDailyAchievementDesc = nullptr;
    engine::Label* _tDailyProgress = nullptr;
    engine::Node* _nodeDailyRewardCube = nullptr;
    engine::Sprite* _sDailyRewardCube = nullptr;
    engine::Node* _nodeDailyRewardCash = nullptr;
    engine::Label* _tDailyRewardCashCount = nullptr;
    engine::Sprite* _sGold = nullptr;
    engine::Node* _nodeDailyComplete = nullptr;
    engine::Label* _tStaticDailyCompleteDesc = nullptr;
    engine::ControlButton* _btnMission = nullptr;

    CallbackInterface* m_target = nullptr;
    int m_type = -1;
};
