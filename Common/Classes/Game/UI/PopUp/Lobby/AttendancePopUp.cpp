/*
 * Drives two attendance calendars, monthly and special, that share one base and differ in table,
 * member names, size and texts. After loading, SetPopUp builds a cell per day and plays the
 * opening; its end calls OnOpened, which stamps today's cell and enables OK. OK posts the
 * notification once IsStamped agrees. The base holds a reference to each cell besides the one its
 * anchor node has, so cells must be released on rebuild and in the destructor.
 */
#include "Common/Classes/Game/UI/PopUp/Lobby/AttendancePopUp.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/AttendancePopUpItem.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Scene/TouchDispatcher.h"
#include "Engine/Sprites/Label.h"

namespace {

constexpr int kSoundOk = 0;
constexpr const char* kAttended = "PopUpDailyCheckDefault";
constexpr const char* kNotAttended = "PopUpDailyUnCheckDefault";

const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

// Shared by both Load methods. The library is made anew for each call and gets T registered under
// the loader name; a failed read or a root of another class is logged and returned as null.
template <class T>
T* Read(const char* loader, const char* file, engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<T>(loader);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* calendar = dynamic_cast<T*>(reader->readNodeGraphFromFile(file, parent));
    if (calendar == nullptr) engine::logError("attendance: %s could not be read", file);
    return calendar;
}

// The row of a day in either calendar's table.
const _ATTENDANCE_DATA* DayRow(const char* table, int day) {
    DataManager* data = DataManager::Instance();
    // Compares the characters, not the pointers. The two tables are different types with the same
    // row type, hence two typed lookups; any name other than "attendance28" is read as the special
    // table.
    if (std::string(table) == "attendance28") {
        const auto* monthly = data->GetTable<Attendance28Data>(table);
        return monthly != nullptr ? monthly->GetData(day) : nullptr;
    }
    const auto* special = data->GetTable<Attendance_specialData>(table);
    return special != nullptr ? special->GetData(day) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Both calendars

AttendanceCalendar::AttendanceCalendar(const char* table, const char* anchorPrefix, int days,
                                       const char* textMember)
    : m_table(table), m_days(std::min(std::max(days, 0), kMostDays)) {
    m_members.Add("_btnOK", _btnOK);
    m_members.Add(textMember, m_text);
    m_members.Add("_tTitle", _tTitle);
    m_members.Add("_tTitle_s", _tTitle_s);
    // Anchor names count from 1 and slots from 0: "_dayNode_1" binds to m_anchors[0]. The limit
    // put on m_days in the initialiser list bounds this loop and the one in SetPopUp.
    for (int d = 0; d < m_days; ++d)
        m_members.Add(anchorPrefix + std::to_string(d + 1), m_anchors[d]);
}

AttendanceCalendar::~AttendanceCalendar() {
    // The opening callback captures this, and must not outlive the calendar.
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    for (AttendancePopUpItem*& cell : m_cells)
        engine::safeRelease(cell);
}

bool AttendanceCalendar::init() {
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    return true;
}

void AttendanceCalendar::onEnter() {
    engine::Layer::onEnter();
    // Registered on every entry and removed in onExit, so the dispatcher does not keep a calendar
    // that has left the scene.
    engine::TouchDispatcher::getInstance().addTargetedDelegate(this, kTouchPriority, true);
    if (_btnOK != nullptr) _btnOK->setTouchPriority(kButtonTouchPriority);
}

void AttendanceCalendar::onExit() {
    engine::TouchDispatcher::getInstance().removeDelegate(this);
    engine::Layer::onExit();
}

bool AttendanceCalendar::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler AttendanceCalendar::resolveControlHandler(engine::Ref* target,
                                                                   const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_OK", AttendanceCalendar::onBtn_OK);
    return {};
}

void AttendanceCalendar::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    // Managers reported for other nodes are ignored; the one kept is the calendar's own, which
    // plays the opening.
    if (node != this) return;
    m_animations = animations;
}

engine::Node* AttendanceCalendar::GetMember(const std::string& name) const {
    for (const auto& member : m_members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

AttendancePopUpItem* AttendanceCalendar::GetCell(int day) const {
    // Days count from 1: with 7 cells, day 7 is index 6, while days 0 and 8 give null. The bound
    // is the number of cells really built, which is below m_days if a cell failed to load.
    if (day < 1 || day > static_cast<int>(m_cells.size())) return nullptr;
    return m_cells[static_cast<std::size_t>(day - 1)];
}

void AttendanceCalendar::SetLabel(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

void AttendanceCalendar::SetPopUp(int day) {
    m_day = day;
    m_opened = false;
    // OK stays off until OnOpened, and resetting m_opened lets the same calendar be filled again.
    if (_btnOK != nullptr) _btnOK->setTouchEnabled(false);
    SetTexts();
    SetControlButtonLabel(_btnOK, Text("ui_text_btnok"));

    // Cells from an earlier call leave their anchors first and lose this object's reference
    // second, so the pointer is still valid during the removal.
    for (AttendancePopUpItem*& cell : m_cells) {
        if (cell != nullptr) cell->removeFromParentAndCleanup(true);
        engine::safeRelease(cell);
    }
    m_cells.clear();
    for (int k = 0; k < m_days; ++k) {
        const int d = k + 1;
        AttendancePopUpItem* cell = AttendancePopUpItem::Load(this);
        // Stops instead of skipping, because GetCell relies on the cell of day d being at index d
        // - 1.
        if (cell == nullptr) break;
        if (const _ATTENDANCE_DATA* row = DayRow(m_table, d)) cell->SetPopUp(*row);
        // Today is not yet marked: with day 3, cells 1 and 2 show as attended and cell 3 starts
        // unattended until OnOpened plays its stamp.
        cell->RunAnimation(d < day ? kAttended : kNotAttended);
        if (ShowsCells()) cell->setVisible(true);
        // This reference belongs to m_cells, so a cell whose anchor is missing from the layout
        // still exists, though it is not shown.
        cell->retain();
        m_cells.push_back(cell);
        if (m_anchors[k] != nullptr) m_anchors[k]->addChild(cell);
    }

    if (m_animations != nullptr && m_animations->hasSequence(kOpening)) {
        // In place before the sequence runs. A layout without an opening sequence goes straight to
        // OnOpened, since OK would otherwise stay disabled.
        m_animations->setCompletedCallback([this](const std::string& ended) {
            if (ended == kOpening) OnOpened();
        });
        m_animations->runSequence(kOpening);
    } else {
        OnOpened();
    }
}

void AttendanceCalendar::OnOpened() {
    // Lets the stamp start once per SetPopUp, even if the end is reported again.
    if (m_opened) return;
    m_opened = true;
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    // The cell's sequence has the same name as the calendar's own opening. OK accepts touches from
    // here on, but IsStamped refuses them until this animation is done.
    if (AttendancePopUpItem* today = GetCell(m_day)) today->RunAnimation(kOpening);
    if (_btnOK != nullptr) _btnOK->setTouchEnabled(true);
}

bool AttendanceCalendar::IsStamped() const {
    if (!m_opened) return false;
    AttendancePopUpItem* today = GetCell(m_day);
    // With no cell for today, because the day is out of range or its cell did not load, there is
    // no stamp to wait for and OK works as soon as the calendar has opened.
    return today == nullptr || (today->IsAnimationDone() && today->GetLastAnimation() == kOpening);
}

void AttendanceCalendar::onBtn_OK(engine::Ref*, engine::ControlEvent) {
    if (!IsStamped()) return;
    // The calendar itself is the notification's object. No member is used after the post, which
    // matters if an observer removes the calendar.
    engine::NotificationCenter::getInstance().postNotification(kNotification, this);
    SoundManager::Instance()->PlayEffectSound(kSoundOk);
}

// The back key acts as OK under the conditions a tap would meet: the button must exist and be
// enabled for touch, so nothing happens during the opening. A system message on screen takes
// precedence, and onBtn_OK still checks the stamp.
void AttendanceCalendar::keyBackClicked() {
    if (NoticePopUpUI::isExistSystemMessage) return;
    if (_btnOK == nullptr || !_btnOK->isEnabled() || !_btnOK->isTouchEnabled()) return;
    onBtn_OK(_btnOK, engine::control_event::kTouchUpInside);
}

// ---------------------------------------------------------------------------------------------------
// The monthly calendar

AttendancePopUp28::AttendancePopUp28() : AttendanceCalendar("attendance28", "_dayNode_", kDays, "_tReward") {}

AttendancePopUp28::~AttendancePopUp28() = default;

AttendancePopUp28* AttendancePopUp28::create() {
    auto* calendar = new AttendancePopUp28();
    if (!calendar->init()) {
        // Not yet in the autorelease pool at this point, so a failed init is cleaned up by a plain
        // delete.
        delete calendar;
        return nullptr;
    }
    calendar->autorelease();
    return calendar;
}

AttendancePopUp28* AttendancePopUp28::Load(engine::Node* parent) {
    return Read<AttendancePopUp28>(kLoaderName, kLayoutFile, parent);
}

void AttendancePopUp28::SetTexts() {
    // The first text is wrapped in std::string because Text returns a plain pointer and two of
    // those cannot be joined with +. In this calendar m_text is the label bound as "_tReward".
    SetLabel(m_text, std::string(Text("ui_attendance_text_title")) + " " + Text("attendance_mailcheck"));
    SetLabel(_tTitle_s, Text("ui_attendance_month_title"));
    SetLabel(_tTitle, Text("ui_attendance_month_title"));
}

// ---------------------------------------------------------------------------------------------------
// The special calendar

AttendancePopUp::AttendancePopUp()
    : AttendanceCalendar("attendance_special", "_dailyNode_", kDays, "_tDesc") {}

AttendancePopUp::~AttendancePopUp() = default;

AttendancePopUp* AttendancePopUp::create() {
    auto* calendar = new AttendancePopUp();
    if (!calendar->init()) {
        delete calendar;
        return nullptr;
    }
    calendar->autorelease();
    return calendar;
}

AttendancePopUp* AttendancePopUp::Load(engine::Node* parent) {
    return Read<AttendancePopUp>(kLoaderName, kLayoutFile, parent);
}

void AttendancePopUp::SetTexts() {
    SetLabel(_tTitle, Text("ui_attendancespecial_title"));
    SetLabel(_tTitle_s, Text("ui_attendancespecial_title"));
    // Here m_text is the label bound as "_tDesc"; the mail note is appended as in the monthly
    // calendar.
    SetLabel(m_text, std::string(Text("ui_attendancespecial_desc")) + " " + Text("attendance_mailcheck"));
}
