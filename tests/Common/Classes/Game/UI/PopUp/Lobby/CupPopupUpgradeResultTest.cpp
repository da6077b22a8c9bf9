// The cup upgrade result over the lobby hub, with the sample account signed in through the loopback lobby
// server, closed by taps through touch dispatch: the old and the new grade with their stats, the max mark
// at the table's highest grade, the success and failure texts and timelines, and OK raising the closed
// flag once for the owner to poll.
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/CupPopupUpgradeResult.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyPopUpTestSupport.h"
#include "Common/Classes/Util/Formatting.h"

namespace lobby_ui_test {
namespace {

class CupPopupUpgradeResultTest : public LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        // grade, shown value, -, stat percent, coin, glaze, effect step; grade 3 is the highest.
        lobby_popup_test::BindRows<CupUpgradeData>("cup_upgrade", {{"0", "0", "0", "0", "100", "1", "0"},
                                                                   {"1", "5", "0", "4", "200", "1", "0"},
                                                                   {"2", "10", "0", "9", "300", "2", "1"},
                                                                   {"3", "15", "0", "15", "400", "3", "1"}});
        LogIn();
        EnterIdleLobby();
    }
    CupPopupUpgradeResult* Show(int oldGrade, int newGrade, bool success) {
        CupPopupUpgradeResult* popup = CupPopupUpgradeResult::Load(hub_);
        if (popup == nullptr) return nullptr;
        popup->Set(1, 2, oldGrade, newGrade, success);
        hub_->addChild(popup, 50);
        FramesFor(0.05);
        return popup;
    }
    static std::string T(const char* key) { return TextManager::Instance()->GetText(key); }
    static bool Visible(CupPopupUpgradeResult* popup, const char* member) {
        return popup->GetMember(member)->isVisible();
    }
};

struct GradeCase {
    int oldGrade;
    int newGrade;
    bool success;
    int oldStat;
    int newStat;
    bool max;
};

TEST_F(CupPopupUpgradeResultTest, TheGradesTheirStatsAndTheMaxMark) {
    const GradeCase cases[] = {
        {1, 2, true, 4, 9, false},
        {2, 3, true, 9, 15, true},  // the highest grade: the mark, not the number
        {2, 2, false, 9, 9, false},
    };
    for (const GradeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.oldGrade) + " -> " + std::to_string(c.newGrade));
        CupPopupUpgradeResult* popup = Show(c.oldGrade, c.newGrade, c.success);
        ASSERT_NE(popup, nullptr);
        engine::clearAssertionLog();
        lobby_popup_test::ExpectWhole("CupPopupUpgradeResult", popup);
        EXPECT_EQ(popup->GetText("_vPrevLevel"), FormatString(T("text_format_plus"), c.oldGrade));
        EXPECT_FALSE(Visible(popup, "_sPrevLevelMax"));
        EXPECT_EQ(popup->GetText("_vPrevStat"), FormatString(T("lobbyfriendinfo_rate"), c.oldStat));
        EXPECT_EQ(popup->GetText("_vEnchanceLevel"), FormatString(T("text_format_plus"), c.newGrade));
        EXPECT_EQ(Visible(popup, "_vEnchanceLevel"), !c.max);
        EXPECT_EQ(Visible(popup, "_sEnchanceLevelMax"), c.max);
        EXPECT_EQ(popup->GetText("_vEnchanceStat"), FormatString(T("lobbyfriendinfo_rate"), c.newStat));
        EXPECT_EQ(popup->GetText("_tResultDesc"),
                  T(c.success ? "ui_enchance_success_desc" : "ui_enchance_fail_desc"));
        EXPECT_EQ(popup->GetRunningTimeline(), c.success ? "success" : "fail");
        popup->removeFromParentAndCleanup(true);
    }
}

// OK raises the flag and leaves the popup to its owner; the hub under it takes no tap meanwhile.
TEST_F(CupPopupUpgradeResultTest, OkRaisesTheClosedFlagForTheOwner) {
    CupPopupUpgradeResult* popup = Show(0, 1, true);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsClosed());
    TapMember("_btnVip");  // under the popup
    FramesFor(0.2);
    EXPECT_EQ(hub_->GetHeldPopUp(LobbyUI::LobbyPopup::Vip), nullptr) << "the popup takes every touch";
    EXPECT_FALSE(popup->IsClosed());
    Tap(popup->GetMember("_btnOk"));
    EXPECT_TRUE(popup->IsClosed());
    EXPECT_EQ(popup->getParent(), hub_) << "the owner takes it away";
    popup->keyBackClicked();
    EXPECT_TRUE(popup->IsClosed());
}

// A grade the table lacks shows its number without a stat rather than the first row's.
TEST_F(CupPopupUpgradeResultTest, AGradeWithoutARowHasNoStat) {
    CupPopupUpgradeResult* popup = Show(3, 9, true);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetText("_vPrevStat"), FormatString(T("lobbyfriendinfo_rate"), 15));
    EXPECT_EQ(popup->GetText("_vEnchanceStat"), "");
    EXPECT_FALSE(Visible(popup, "_sEnchanceLevelMax"));
}

}  // namespace
}  // namespace lobby_ui_test
