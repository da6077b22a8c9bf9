// The attendance calendars over the lobby hub, opened by the hub's own openers with the sample account
// signed in through the loopback lobby server, and closed by taps on their OK through touch dispatch:
// the attended and not-attended looks, today's stamp after the opening, OK only after the stamp, the
// day cells' rewards, and a day outside the calendar.
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/AttendancePopUp.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/AttendancePopUpItem.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyPopUpTestSupport.h"
#include "Engine/Base/NotificationCenter.h"

namespace lobby_ui_test {
namespace {

using lobby_popup_test::BindRows;

// The looks are compared as the names that GetLastAnimation returns. The stamp has a name of its
// own, so a stamped today can be told from the days that merely look attended.
constexpr const char* kAttended = "PopUpDailyCheckDefault";
constexpr const char* kNotAttended = "PopUpDailyUnCheckDefault";
constexpr const char* kStamp = "PopUpDailyCheck1";

// Counts the calendar's posts and remembers the object that came with the latest one. The pointer
// is not retained here, so compare it only while the calendar is known to be alive.
class Posts : public engine::Ref {
public:
    void Heard(engine::Ref* object) {
        ++count;
        last = object;
    }
    int count = 0;
    engine::Ref* last = nullptr;
};

// Each test starts in the idle lobby with the account signed in and posts_ listening for the
// calendar's notification, so a press on OK can be judged both by what it posts and by what the
// hub then does.
class AttendancePopUpTest : public LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function; without this check the
        // login would go on with a hub that was not set up.
        if (HasFatalFailure()) return;
        LogIn();
        EnterIdleLobby();
        engine::NotificationCenter::getInstance().addObserver(&posts_, &Posts::Heard,
                                                              AttendanceCalendar::kNotification);
    }
    void TearDown() override {
        // The notification center is shared and outlives the fixture, while posts_ is a member of
        // it, so the observer has to be taken off before the fixture is destroyed.
        engine::NotificationCenter::getInstance().removeObserver(&posts_, AttendanceCalendar::kNotification);
        LobbyHubTest::TearDown();
    }
    // Opens the calendar through the hub and returns what the hub then holds. The result is null
    // when nothing is held or it is of another type, so callers assert on it first.
    AttendanceCalendar* Monthly(int day) {
        hub_->ShowAttendancePopUpMonth(day);
        return dynamic_cast<AttendanceCalendar*>(hub_->GetHeldPopUp(LobbyUI::LobbyPopup::MonthlyAttendance));
    }
    // One entry per day in day order: days count from 1, so day d is at index d - 1. A missing
    // cell gives a readable entry that fails the comparison instead of a crash.
    static std::vector<std::string> Looks(AttendanceCalendar* calendar) {
        std::vector<std::string> looks;
        for (int d = 1; d <= calendar->GetDays(); ++d) {
            AttendancePopUpItem* cell = calendar->GetCell(d);
            looks.push_back(cell != nullptr ? cell->GetLastAnimation() : "<no cell>");
        }
        return looks;
    }
    static std::string Text(AttendancePopUpItem* cell, const char* member) {
        engine::Label* label = cell != nullptr ? cell->GetLabel(member) : nullptr;
        return label != nullptr ? label->getString() : "<none>";
    }
    // False for a missing cell or member as well as for a hidden one; true needs the member to
    // exist and be visible.
    static bool Shown(AttendancePopUpItem* cell, const char* member) {
        engine::Node* node = cell != nullptr ? cell->GetMember(member) : nullptr;
        return node != nullptr && node->isVisible();
    }
    Posts posts_;
};

// The attended days are those before today, so attended is today - 1: day 9 has 8 of them.
struct TodayCase {
    int today;
    int attended;  // the days with the attended look
};

TEST_F(AttendancePopUpTest, TheDaysBeforeTodayLookAttendedAndTodayIsStampedAfterTheOpening) {
    // The first day (nothing attended before it), the last day (everything else attended) and one
    // in between.
    for (const TodayCase c : {TodayCase{1, 0}, TodayCase{28, 27}, TodayCase{9, 8}}) {
        SCOPED_TRACE(c.today);
        AttendanceCalendar* calendar = Monthly(c.today);
        ASSERT_NE(calendar, nullptr) << "the monthly calendar itself";
        ASSERT_EQ(calendar->GetDays(), 28);
        std::vector<std::string> expected(28, kNotAttended);
        // For day 9 this fills indices 0 to 7, which are days 1 to 8. Today, at index 8, still
        // looks not attended until its stamp starts.
        std::fill(expected.begin(), expected.begin() + c.attended, kAttended);
        EXPECT_EQ(Looks(calendar), expected) << "before the opening is over";
        EXPECT_FALSE(calendar->GetOkButton()->isTouchEnabled());
        // OK takes touches as soon as the opening ends. Today's cell already plays the stamp by
        // then, while IsStamped turns true only when the stamp is over, hence the second wait
        // below.
        ASSERT_TRUE(Frames([&] { return calendar->GetOkButton()->isTouchEnabled(); }));
        expected[static_cast<std::size_t>(c.today - 1)] = kStamp;
        EXPECT_EQ(Looks(calendar), expected) << "only today has the stamp";
        ASSERT_TRUE(Frames([&] { return calendar->IsStamped(); }));
        hub_->HideAttendancePopUpMonth();
    }
}

TEST_F(AttendancePopUpTest, OkDoesNothingBeforeTheStampAndClosesTheCalendarAfterIt) {
    AttendanceCalendar* calendar = Monthly(28);
    ASSERT_NE(calendar, nullptr);
    // The test still reads the calendar's parent after the hub has let it go; this reference keeps
    // the pointer valid until the release at the end.
    calendar->retain();
    FramesFor(0.1);
    Tap(calendar->GetOkButton());  // during the opening
    ASSERT_TRUE(Frames([&] { return calendar->GetOkButton()->isTouchEnabled(); }));
    // OK is enabled but the stamp is still running, so the next tap reaches a live button and it
    // is the unfinished stamp that has to hold it back.
    EXPECT_FALSE(calendar->IsStamped());
    Tap(calendar->GetOkButton());  // during the stamp
    FramesFor(0.1);
    EXPECT_EQ(posts_.count, 0);
    EXPECT_EQ(hub_->GetHeldPopUp(LobbyUI::LobbyPopup::MonthlyAttendance), calendar);
    TapMember("_btnShop");  // under the calendar: the calendar takes the touch
    // Long enough for a page to begin opening if the tap had got through; a pending page counts as
    // a failure too.
    FramesFor(0.4);
    EXPECT_FALSE(hub_->IsPageOpen() || hub_->IsPagePending()) << "the hub under the calendar took a tap";

    ASSERT_TRUE(Frames([&] { return calendar->IsStamped(); }));
    Tap(calendar->GetOkButton());
    // A total of one also shows that the two early taps were not kept and posted later.
    EXPECT_EQ(posts_.count, 1);
    EXPECT_EQ(posts_.last, calendar);
    ASSERT_TRUE(
        Frames([&] { return hub_->GetHeldPopUp(LobbyUI::LobbyPopup::MonthlyAttendance) == nullptr; }));
    EXPECT_EQ(calendar->getParent(), nullptr);
    calendar->release();
}

// Each press after the stamp posts once (a calendar the hub does not hold stays up).
TEST_F(AttendancePopUpTest, EveryPressAfterTheStampPostsOnce) {
    AttendancePopUp* calendar = AttendancePopUp::Load(hub_);
    ASSERT_NE(calendar, nullptr);
    // The day is set before the calendar joins the hub, so its opening already runs with day 3 as
    // today.
    calendar->SetPopUp(3);
    hub_->addChild(calendar, 50);
    ASSERT_TRUE(Frames([&] { return calendar->IsStamped(); }));
    Tap(calendar->GetOkButton());
    Tap(calendar->GetOkButton());
    EXPECT_EQ(posts_.count, 2);
    // The hub never held this calendar, so the test takes it down itself.
    calendar->removeFromParentAndCleanup(true);
}

TEST_F(AttendancePopUpTest, TheSpecialCalendarShowsItsFiveDaysAndStampsToday) {
    hub_->ShowAttendancePopUp(3);
    auto* calendar = dynamic_cast<AttendancePopUp*>(hub_->GetHeldPopUp(LobbyUI::LobbyPopup::DailyAttendance));
    ASSERT_NE(calendar, nullptr);
    ASSERT_EQ(calendar->GetDays(), 5);
    ASSERT_TRUE(Frames([&] { return calendar->IsStamped(); }));
    // With day 3 as today, days 1 and 2 are attended, 3 is stamped, and 4 and 5 are still to come.
    EXPECT_EQ(Looks(calendar),
              (std::vector<std::string>{kAttended, kAttended, kStamp, kNotAttended, kNotAttended}));
    for (int d = 1; d <= 5; ++d)
        EXPECT_TRUE(calendar->GetCell(d)->isVisible()) << d;
    TextManager* texts = TextManager::Instance();
    auto* desc = dynamic_cast<engine::Label*>(calendar->GetMember("_tDesc"));
    ASSERT_NE(desc, nullptr);
    // The description is two texts joined by a single space.
    EXPECT_EQ(desc->getString(), std::string(texts->GetText("ui_attendancespecial_desc")) + " " +
                                     texts->GetText("attendance_mailcheck"));
    // The special day 3 is a lord pack: its card, amount and grade.
    EXPECT_TRUE(Shown(calendar->GetCell(3), "_cardNode"));
    EXPECT_FALSE(Shown(calendar->GetCell(3), "_itemNode"));
    lobby_popup_test::ExpectWhole("AttendancePopUp", calendar);
    Tap(calendar->GetOkButton());
    ASSERT_TRUE(Frames([&] { return hub_->GetHeldPopUp(LobbyUI::LobbyPopup::DailyAttendance) == nullptr; }));
}

// The cells by reward kind: the amount with separators, a card pack's own amount and grade, the VIP mark.
TEST_F(AttendancePopUpTest, EachCellShowsItsRewardAmountGradeAndVipMark) {
    // Bound before the calendar opens, so its cells are filled from these rows. The columns are
    // day, kind, grade for a pack, amount and VIP level: 1200 in the first row becomes "x1,200",
    // and 5 and 1 in the second become grade "5" and "x1".
    BindRows<Attendance28Data>("attendance28", {{"1", "COIN", "0", "1200", "0"},
                                                {"2", "LORD_PACK", "5", "1", "0"},
                                                {"3", "CASH", "0", "30", "3"},
                                                {"4", "CUBE", "2", "1", "0"},
                                                {"5", "NOTHING", "0", "9", "0"}});
    AttendanceCalendar* calendar = Monthly(2);
    ASSERT_NE(calendar, nullptr);
    AttendancePopUpItem* coin = calendar->GetCell(1);
    EXPECT_TRUE(Shown(coin, "_itemNode"));
    EXPECT_EQ(Text(coin, "_tDailyReward"), "x1,200");
    EXPECT_EQ(Text(coin, "_tDay"), "1");
    EXPECT_FALSE(Shown(coin, "_nVIP"));
    AttendancePopUpItem* pack = calendar->GetCell(2);
    EXPECT_TRUE(Shown(pack, "_cardNode"));
    EXPECT_FALSE(Shown(pack, "_itemNode"));
    EXPECT_EQ(Text(pack, "_tDailyReward_card"), "x1");
    EXPECT_EQ(Text(pack, "_tGrade"), "5");
    EXPECT_TRUE(Shown(pack, "_tGrade"));
    // The last column is 3 here, which brings up the VIP mark with "VIP3"; the coin row has 0
    // there and shows no mark.
    AttendancePopUpItem* cash = calendar->GetCell(3);
    EXPECT_TRUE(Shown(cash, "_nVIP"));
    EXPECT_EQ(Text(cash, "_tVIP"), "VIP3");
    EXPECT_EQ(Text(cash, "_tMultiple"), "x2");
    // A reward kind the cell does not know shows neither the item nor the card.
    AttendancePopUpItem* unknown = calendar->GetCell(5);
    EXPECT_FALSE(Shown(unknown, "_itemNode"));
    EXPECT_FALSE(Shown(unknown, "_cardNode"));
    // Day 6 has no row: the table's first row stands for it.
    EXPECT_EQ(Text(calendar->GetCell(6), "_tDay"), "1");
}

// A day outside the calendar: no cell is stamped and nothing is read beyond the cells; OK acts once the
// opening is over.
TEST_F(AttendancePopUpTest, ADayOutsideTheCalendarStampsNothingAndOkStillCloses) {
    // Just below the first day, just past the last of the 28, and a negative one.
    for (int day : {0, 29, -3}) {
        SCOPED_TRACE(day);
        AttendanceCalendar* calendar = Monthly(day);
        ASSERT_NE(calendar, nullptr);
        // IsStamped turns true even though no cell gets a stamp; it is the sign that OK will act,
        // not proof that a stamp was drawn.
        ASSERT_TRUE(Frames([&] { return calendar->IsStamped(); }));
        const std::vector<std::string> looks = Looks(calendar);
        EXPECT_EQ(std::count(looks.begin(), looks.end(), std::string(kStamp)), 0);
        Tap(calendar->GetOkButton());
        ASSERT_TRUE(
            Frames([&] { return hub_->GetHeldPopUp(LobbyUI::LobbyPopup::MonthlyAttendance) == nullptr; }));
    }
}

TEST_F(AttendancePopUpTest, TheMonthlyCalendarBindsEveryMemberInsideTheScreen) {
    // Cleared before the calendar loads, so whatever is logged while its members bind is still in
    // the log for the checks below.
    engine::clearAssertionLog();
    AttendanceCalendar* calendar = Monthly(12);
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(Frames([&] { return calendar->IsStamped(); }));
    lobby_popup_test::ExpectWhole("AttendancePopUp28", calendar);
    // A cell has a layout of its own, so it is checked separately from the calendar around it.
    lobby_popup_test::ExpectWhole("AttendancePopUpItem", calendar->GetCell(1));
    TextManager* texts = TextManager::Instance();
    auto* title = dynamic_cast<engine::Label*>(calendar->GetMember("_tTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), texts->GetText("ui_attendance_month_title"));
}

}  // namespace
}  // namespace lobby_ui_test
