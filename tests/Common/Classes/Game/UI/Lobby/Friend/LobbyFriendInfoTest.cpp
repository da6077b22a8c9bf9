// The player information over the lobby hub, with the sample account signed in through the loopback
// lobby server: the win rates, the last access, the default dice and cup, the rows of either kind, and
// a tap anywhere asking its owner to close it.
#include "Common/Classes/Game/UI/Lobby/Friend/LobbyFriendInfo.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyPopUpTestSupport.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LobbyRecords.h"

namespace lobby_ui_test {
namespace {

// The expected rate is a whole percentage of wins among games played, with the fraction dropped.
struct RateCase {
    int wins;
    int losses;
    int rate;
};

TEST(LobbyFriendInfoRateTest, TheWinRateOfNoGamesIsZeroOfNoLossAHundredElseCutDown) {
    // The rates follow wins * 100 / (wins + losses): 1 of 3 is 33.3 and gives 33, 2 of 3 is 66.7
    // and still gives 66. No games must not divide by zero, and -3 wins with 1 loss must give 0,
    // where the bare formula would give -300 / -2 = 150.
    const RateCase cases[] = {{0, 0, 0}, {3, 0, 100}, {1, 2, 33}, {2, 1, 66},
                              {0, 5, 0}, {-3, 1, 0},  {7, 3, 70}};
    for (const RateCase& c : cases)
        EXPECT_EQ(LobbyFriendInfo::WinRate(c.wins, c.losses), c.rate) << c.wins << "/" << c.losses;
}

// Keeps the codes in the order they arrive, so that comparing the list checks how many reports
// came as well as which.
class Reports : public CallbackInterface {
public:
    void Callback(CallbackType code, engine::Ref*) override { codes.push_back(code); }
    std::vector<CallbackType> codes;
};

class LobbyFriendInfoTest : public LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it is checked here
        // before signing in.
        if (HasFatalFailure()) return;
        LogIn();
        EnterIdleLobby();
    }
    // Fills the card before it joins the hub, then runs a few frames so that it is in place for
    // taps. Returns null if loading fails, so callers assert on the result.
    LobbyFriendInfo* Show(const _FriendInfo& row) {
        LobbyFriendInfo* page = LobbyFriendInfo::Load(hub_);
        if (page == nullptr) return nullptr;
        page->SetCallbackTarget(&reports_);
        page->SetPopUp(row);
        hub_->addChild(page, 50);
        FramesFor(0.05);
        return page;
    }
    static std::string T(const char* key) { return TextManager::Instance()->GetText(key); }
    // A row whose values each reach one text of the card: 1 win and 2 losses overall for a rate of
    // 33, no games this week for a rate of 0, and dice and cup 1, which the card shows grey.
    static _FriendInfo Friend() {
        _FriendInfo row;
        row.name = "Bera";
        row.points = 12500;
        row.lordId = 1;
        row.countryCode = "CN";
        row.totalWins = 1;
        row.totalLosses = 2;
        row.weekWins = 0;
        row.weekLosses = 0;
        row.winChain = 2;
        row.bestWinChain = 6;
        // One second short of a full day (86400), the last value that must still give the one-day
        // text.
        row.accessSeconds = 86399;
        row.diceId = 1;
        row.cupId = 1;
        row.level = 12;
        return row;
    }
    Reports reports_;
};

TEST_F(LobbyFriendInfoTest, TheCardShowsTheRatesTheAccessAndTheDefaultItemsGrey) {
    LobbyFriendInfo* page = Show(Friend());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetText("_tUserNameFriendInfo"), "Bera");
    EXPECT_EQ(page->GetText("_tRankPointFriendInfo"), "12,500");
    EXPECT_EQ(page->GetText("_tWeekFriendInfo"), FormatString(T("lobbyfriendinfo_week"), 0, 0, 0));
    EXPECT_EQ(page->GetText("_tTotalFriendInfo"), FormatString(T("lobbyfriendinfo_rate"), 33));
    EXPECT_EQ(page->GetText("_tWiningFriendInfo"), FormatString(T("lobbyfriendinfo_wining"), 2, 6));
    EXPECT_EQ(page->GetText("_tAccessFriendInfo"), FormatString(T("lobbyfriendinfo_oneday_access"), 1));
    EXPECT_EQ(page->GetText("_tLevel"), FormatString(T("lobbyfriendinfo_level"), 12));
    EXPECT_EQ(page->GetText("_tStaticTotalFriendInfo"), T("popup_battleplay_rate_label"));
    EXPECT_TRUE(page->GetMember("_sGrayDice")->isVisible());
    EXPECT_TRUE(page->GetMember("_sGrayCup")->isVisible());
    EXPECT_FALSE(page->GetMember("_sDice")->isVisible());
    EXPECT_FALSE(page->GetMember("_sCup")->isVisible());
    // Drops what was logged up to here, so that earlier entries are not mixed with those of the
    // check below.
    engine::clearAssertionLog();
    lobby_popup_test::ExpectWhole("LobbyFriendInfo", page);
    // A tap anywhere asks to close it; the hub under it takes nothing.
    TapMember("_btnShop");
    // One tap gives exactly one report. The card does not remove itself, which is why the test
    // detaches it at the end.
    EXPECT_EQ(reports_.codes, (std::vector<CallbackType>{LobbyFriendInfo::kClose}));
    // Time for a shop page to turn up if the tap had reached the button under the card; a page
    // still on its way counts too.
    FramesFor(0.4);
    EXPECT_FALSE(hub_->IsPageOpen() || hub_->IsPagePending());
    page->removeFromParentAndCleanup(true);
}

// Exactly two days ago; a die and a cup of their own; a ranking row.
TEST_F(LobbyFriendInfoTest, ARankingRowWithItsOwnDiceAndCupShowsThemAndTheDays) {
    _TopRankingInfo row;
    row.name = "Cato";
    row.score = 999;
    row.lordId = 1;
    row.weekWins = 3;
    row.weekLosses = 0;
    // 172800 seconds, which divided by 86400 gives the 2 in the days text.
    row.accessSeconds = 2 * 86400;
    row.diceId = 2;
    row.cupId = 3;
    // Loaded directly because Show takes a friend row; no callback target is needed as nothing is
    // tapped.
    LobbyFriendInfo* page = LobbyFriendInfo::Load(hub_);
    ASSERT_NE(page, nullptr);
    page->SetPopUp(row);
    hub_->addChild(page, 50);
    // The ranking row's score ends up in the same points field that a friend row fills.
    EXPECT_EQ(page->GetPlayer().points, 999);
    EXPECT_EQ(page->GetText("_tWeekFriendInfo"), FormatString(T("lobbyfriendinfo_week"), 3, 0, 100));
    EXPECT_EQ(page->GetText("_tAccessFriendInfo"), FormatString(T("lobbyfriendinfo_day_access"), 2));
    EXPECT_FALSE(page->GetMember("_sGrayDice")->isVisible());
    EXPECT_TRUE(page->GetMember("_sDice")->isVisible());
    EXPECT_FALSE(page->GetMember("_sGrayCup")->isVisible());
    EXPECT_TRUE(page->GetMember("_sCup")->isVisible());
    page->removeFromParentAndCleanup(true);
}

}  // namespace
}  // namespace lobby_ui_test
