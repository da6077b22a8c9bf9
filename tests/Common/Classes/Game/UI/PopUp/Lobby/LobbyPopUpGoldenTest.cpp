// Golden images of the attendance calendar over the lobby hub (the sample account signed in through the
// loopback lobby server, today's stamp set) and of the match loading page, so that a person can judge
// them; the ranking reward over the hub with a money and an emblem line, and a cup upgrade's success.
// Rewritten with
// MORVEL_UPDATE_GOLDEN=1 as the other render goldens are.
#include <cstdlib>

#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/AttendancePopUp.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/CupPopupUpgradeResult.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LoadingGame.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyPopUpTestSupport.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyRankingRewardPopUp.h"
#include "Engine/Base/Image.h"
#include "Engine/Testing/GoldenImage.h"

namespace lobby_ui_test {
namespace {

void ExpectGolden(const std::string& name) {
    engine::Image image;
    ASSERT_TRUE(engine::testing::renderCurrentFrame(image));
    EXPECT_EQ(image.width, 800);
    EXPECT_EQ(image.height, 480);
    const char* source = std::getenv("MORVEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const engine::testing::GoldenResult result = engine::testing::compareWithGolden(
        image, std::string(source) + "/tests/Common/Classes/Game/UI/PopUp/Lobby/golden/" + name + ".png");
    EXPECT_TRUE(result.ok) << result.message;
}

class LobbyPopUpGoldenTest : public LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        testsupport::TestAccount sample = HubAccount();
        sample.user.energy = 5;  // full: no count-down, whose text would follow the time the test took
        LogIn(sample);
        EnterIdleLobby();
        FramesFor(0.5);
    }
};

TEST_F(LobbyPopUpGoldenTest, TheMonthlyAttendanceCalendarWithTodayStamped) {
    hub_->ShowAttendancePopUpMonth(12);
    auto* calendar =
        dynamic_cast<AttendanceCalendar*>(hub_->GetHeldPopUp(LobbyUI::LobbyPopup::MonthlyAttendance));
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(Frames([&] { return calendar->IsStamped(); }));
    FramesFor(0.2);
    ExpectGolden("attendance_month");
}

TEST_F(LobbyPopUpGoldenTest, TheSpecialAttendanceCalendarWithItsCardPack) {
    hub_->ShowAttendancePopUp(3);
    auto* calendar =
        dynamic_cast<AttendanceCalendar*>(hub_->GetHeldPopUp(LobbyUI::LobbyPopup::DailyAttendance));
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(Frames([&] { return calendar->IsStamped(); }));
    FramesFor(0.2);
    ExpectGolden("attendance_special");
}

// The sample reward 3 (8,000 coins and emblem 3), rank 7 of the ranking.
TEST_F(LobbyPopUpGoldenTest, TheRankingRewardOverTheHub) {
    hub_->ShowRankingRewardUI(3, 12500, 7, 0);
    ASSERT_NE(dynamic_cast<LobbyRankingRewardPopUp*>(hub_->GetHeldPopUp(LobbyUI::LobbyPopup::RankingReward)),
              nullptr);
    FramesFor(0.2);
    ExpectGolden("ranking_reward");
}

// The sample lord 1 and cup 2 upgraded from grade 4 to 5.
TEST_F(LobbyPopUpGoldenTest, TheCupUpgradeSuccessOverTheHub) {
    CupPopupUpgradeResult* popup = CupPopupUpgradeResult::Load(hub_);
    ASSERT_NE(popup, nullptr);
    popup->Set(1, 2, 4, 5, true);
    hub_->addChild(popup, 50);
    FramesFor(0.6);
    ExpectGolden("cup_upgrade_success");
}

// The loading page as a match shows it: its picture and a tip on the lords' board.
TEST_F(LobbyPopUpGoldenTest, TheMatchLoadingPage) {
    lobby_popup_test::ScriptedDraws draws({76});  // the second picture, r = 15
    ScopedRandomSource scoped(&draws);
    engine::Scene* scene = harness_.runScene(engine::Scene::create());
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer);
    LoadingGame* page = LoadingGame::Load(layer);
    ASSERT_NE(page, nullptr);
    page->SetPopUp();
    layer->addChild(page);
    FramesFor(0.2);
    ExpectGolden("loading_game");
}

}  // namespace
}  // namespace lobby_ui_test
