// One day of an attendance calendar: the day number, the reward's icon and amount (a card pack shows its
// card, amount and grade), and the VIP doubling mark. Its timelines give the attended look
// ("PopUpDailyCheckDefault"), the not-attended look ("PopUpDailyUnCheckDefault") and today's stamp
// ("PopUpDailyCheck1"); IsAnimationDone() tells whether the last one run has ended.
//
// Layout "common/ccbi/AttendancePopUpItem.ccbi", loader "AttendancePopUpItem". GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class Label;
class LayoutAnimationManager;
class Sprite;
}  // namespace engine

struct _ATTENDANCE_DATA;

class AttendancePopUpItem : public engine::Layer,
                            public engine::LayoutMemberAssigner,
                            public engine::LayoutSelectorResolver,
                            public engine::LayoutNodeListener,
                            public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/AttendancePopUpItem.ccbi";
    static constexpr const char* kLoaderName = "AttendancePopUpItem";

    static AttendancePopUpItem* create();
    static AttendancePopUpItem* Load(engine::Node* parent);
    ~AttendancePopUpItem() override;

    void SetPopUp(const _ATTENDANCE_DATA& row);
    void RunAnimation(const std::string& name);
    bool IsAnimationDone() const { return m_animationDone; }
    const std::string& GetLastAnimation() const { return m_lastAnimation; }

    engine::Node* GetMember(const std::string& name) const;
    engine::Label* GetLabel(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref*, const std::string&) override { return {}; }
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    AttendancePopUpItem();

    bool m_animationDone = true;
    std::string m_lastAnimation;
    engine::LayoutAnimationManager* m_animations = nullptr;
    MemberTable m_members;
    engine::Node* _itemNode = nullptr;
    engine::Sprite* _sDailyReward = nullptr;
    engine::Label* _tDailyReward = nullptr;
    engine::Node* _cardNode = nullptr;
    engine::Sprite* _sDailyReward_card = nullptr;
    engine::Label* _tDailyReward_card = nullptr;
    engine::Label* _tGrade = nullptr;
    engine::Label* _tDay = nullptr;
    engine::Label* _tAttendance = nullptr;
    engine::Node* _nVIP = nullptr;
    engine::Label* _tVIP = nullptr;
    engine::Label* _tMultiple = nullptr;
};
