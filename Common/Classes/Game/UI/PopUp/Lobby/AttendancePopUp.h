// The attendance calendars the lobby hub shows when the account reports a new attendance day: the monthly
// one of 28 days from "attendance28" (AttendancePopUp28) and the special one of five days from
// "attendance_special" (AttendancePopUp). The days before today show the attended look, the others the
// not-attended one; after the calendar's opening timeline today's cell plays its stamp. OK takes touches
// once the opening is over and acts only once the stamp has ended: it posts "AttendancePopUp" with the
// calendar as object (the hub then takes the calendar away). The calendar takes every touch while it is up. A
// day outside the calendar has no cell to stamp: the calendar then opens with nothing stamped and OK acts
// after the opening.
//
// Layouts "common/ccbi/AttendancePopUp28.ccbi" and "common/ccbi/AttendancePopUp.ccbi", loaders of the
// same names. GL thread only.
#pragma once

#include <string>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class LayoutAnimationManager;
}  // namespace engine

class AttendancePopUpItem;

// What both calendars share: the cells on their anchors, the opening, the stamp and OK.
class AttendanceCalendar : public engine::Layer,
                           public engine::LayoutMemberAssigner,
                           public engine::LayoutSelectorResolver,
                           public engine::LayoutNodeListener,
                           public IBoundMemberList {
public:
    static constexpr const char* kNotification = "AttendancePopUp";
    static constexpr const char* kOpening = "PopUpDailyCheck1";

    ~AttendanceCalendar() override;
    static constexpr int kTouchPriority = -127;
    static constexpr int kButtonTouchPriority = -128;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    // Modal: every touch is taken (OK comes first).
    bool touchBegan(engine::Touch*) override { return true; }

    // Fills the calendar for today's day number (1-based) and starts its opening.
    void SetPopUp(int day);
    void onBtn_OK(engine::Ref* sender, engine::ControlEvent event);

    int GetDay() const { return m_day; }
    int GetDays() const { return m_days; }
    AttendancePopUpItem* GetCell(int day) const;
    engine::ControlButton* GetOkButton() const { return _btnOK; }
    engine::Node* GetMember(const std::string& name) const;
    // OK would post now (today's stamp has ended, or there is no cell to stamp and the opening is over).
    bool IsStamped() const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

protected:
    // The calendar of that table, its day anchors named prefix + day, its text under the reward (named
    // textMember).
    AttendanceCalendar(const char* table, const char* anchorPrefix, int days, const char* textMember);
    virtual void SetTexts() = 0;
    // Whether each cell is made visible as it is added.
    virtual bool ShowsCells() const { return false; }
    void SetLabel(engine::Label* label, const std::string& text);

    MemberTable m_members;
    engine::ControlButton* _btnOK = nullptr;
    engine::Label* _tTitle = nullptr;
    engine::Label* _tTitle_s = nullptr;
    engine::Label* m_text = nullptr;  // _tReward or _tDesc

private:
    void OnOpened();

    const char* m_table;
    int m_day = 0;
    bool m_opened = false;
    static constexpr int kMostDays = 28;
    int m_days = 0;
    engine::Node* m_anchors[kMostDays] = {};    // in the object, so that the member table outlives no slot
    std::vector<AttendancePopUpItem*> m_cells;  // retained, in day order
    engine::LayoutAnimationManager* m_animations = nullptr;
};

class AttendancePopUp28 : public AttendanceCalendar {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/AttendancePopUp28.ccbi";
    static constexpr const char* kLoaderName = "AttendancePopUp28";
    static constexpr int kDays = 28;

    static AttendancePopUp28* create();
    static AttendancePopUp28* Load(engine::Node* parent);
    ~AttendancePopUp28() override;

private:
    AttendancePopUp28();
    void SetTexts() override;
};

class AttendancePopUp : public AttendanceCalendar {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/AttendancePopUp.ccbi";
    static constexpr const char* kLoaderName = "AttendancePopUp";
    static constexpr int kDays = 5;

    static AttendancePopUp* create();
    static AttendancePopUp* Load(engine::Node* parent);
    ~AttendancePopUp() override;

private:
    AttendancePopUp();
    void SetTexts() override;
    bool ShowsCells() const override { return true; }
};
