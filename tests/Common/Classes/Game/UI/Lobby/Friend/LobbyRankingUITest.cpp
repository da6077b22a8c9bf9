// The ranking page over the hub, against the loopback lobby server, driven by taps: the neighbourhood
// sorted by rank, the win rates, a tab's list and a failed one (no request left unawaited), the world row
// opening its country, the next-grade panel at the top grade, a refused emblem switch and the reward
// texts.
#include "Common/Classes/Game/UI/Lobby/Friend/FriendScreensFixture.h"
#include "Common/Classes/Game/UI/Lobby/Friend/LobbyFriendInfo.h"
#include "Common/Classes/Game/UI/Lobby/Ranking/LobbyRankingItems.h"
#include "Common/Classes/Game/UI/Lobby/Ranking/LobbyRankingUI.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace lobby_ui_test {
namespace {

TEST(LobbyRankingRateTest, RatesOfWinsAndLosses) {
    // The last case is the sample player's overall record: 4800 / 78 is 61.5, cut down to 61, the
    // figure the history text shows in the test below.
    const struct {
        int wins, losses, rate;
    } cases[] = {{0, 0, 0}, {5, 0, 100}, {1, 2, 33}, {2, 1, 66}, {0, 4, 0}, {48, 30, 61}};
    for (const auto& c : cases)
        EXPECT_EQ(LobbyRankingUI::Rate(c.wins, c.losses), c.rate) << c.wins << "/" << c.losses;
}

class LobbyRankingUITest : public FriendScreensTest {
public:
    // Signs in, taps the ranking button and waits until the page has come to rest at x 0 and the
    // lobby is idle, so that later taps hit buttons at their final places. A timeout is not fatal
    // here and the result may be null, so callers assert on it.
    LobbyRankingUI* OpenPage(const testsupport::TestAccount& sample = HubAccount()) {
        LogIn(sample);
        if (HasFatalFailure()) return nullptr;
        EnterIdleLobby();
        TapMember("_btnRank");
        EXPECT_TRUE(Frames([this] {
            auto* page = dynamic_cast<LobbyRankingUI*>(hub_->GetCurrentPage());
            return page != nullptr && page->getPositionX() == 0.0f && Idle();
        }));
        return dynamic_cast<LobbyRankingUI*>(hub_->GetCurrentPage());
    }
    // Rows of other kinds are skipped, so the result can be shorter than the list; compare the
    // sizes as well where every row should be a player.
    static std::vector<std::string> Names(const std::vector<LobbyRankingRow*>& rows) {
        std::vector<std::string> names;
        for (LobbyRankingRow* row : rows)
            if (auto* player = dynamic_cast<LobbyRankingTopRankItem*>(row))
                names.push_back(player->GetRankInfo().name);
        return names;
    }
    std::string Text(LobbyRankingUI* page, const char* member) {
        return engine::testing::labelText(page->GetMember(member));
    }
};

TEST_F(LobbyRankingUITest, TheNeighbourhoodIsSortedByRankWithThePlayersRecord) {
    LobbyRankingUI* page = OpenPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetTab(), LobbyRankingUI::TAB_MY_INFO);
    // The neighbourhood has its own list, TAB_MY_RANK, although the page reports TAB_MY_INFO as
    // the open tab.
    const std::vector<LobbyRankingRow*>& rows = page->GetRows(LobbyRankingUI::TAB_MY_RANK);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"Sable", "Talia", "Aria", "Uther"}));
    const float h = rows[0]->getRowSize().height;
    // Rows stack upward from 0, so the first of four sits at (4 - 1 - 0) * h = 3h and the last at
    // 0.
    EXPECT_EQ(rows[0]->getPositionY(), 3.0f * h);
    EXPECT_EQ(rows[3]->getPositionY(), 0.0f);
    // Row 2 is Aria, the signed-in player, and carries the frame; Talia in row 1 does not.
    EXPECT_TRUE(rows[2]->GetMember("_sSelectFrame")->isVisible());
    EXPECT_FALSE(rows[1]->GetMember("_sSelectFrame")->isVisible());
    EXPECT_TRUE(page->GetMember("_scrollViewMyRank")->isVisible());
    EXPECT_FALSE(page->GetMember("_nodeMyInfo")->isVisible());
    EXPECT_EQ(Text(page, "_tMyPosition"), "Rank 13");
    EXPECT_EQ(Text(page, "_vMyRankScore"), "3,150");
    // The week's 6 of 10 is 60%; the overall 48 of 78 is 61.5% and is cut down to 61%.
    EXPECT_EQ(Text(page, "_tHistoricScore"),
              "This week: 6 won, 4 lost (60%)\nOverall: 48 won, 30 lost (61%)\nWinning streak: 2 (best 7)");
    // The my-rank button does nothing on the first tab.
    Tap(page->GetButton("_btnMyRank"));
    EXPECT_EQ(page->GetPending(), LobbyRankingUI::PENDING_NONE);
}

// Which of the two rank labels is visible for a rank, and whether the medal is.
struct RankCase {
    int rank;
    bool narrow, wide, medal;
};

TEST_F(LobbyRankingUITest, RanksFromAThousandShowOnTheWideLabelAndTheFirstFiveGetMedals) {
    LobbyRankingUI* page = OpenPage();
    ASSERT_NE(page, nullptr);
    // The cases sit on both sides of each limit: 5 and 6 for the medal, 999 and 1000 for the
    // change of label. Exactly one label is visible in each case.
    const RankCase cases[] = {{1, true, false, true},
                              {5, true, false, true},
                              {6, true, false, false},
                              {999, true, false, false},
                              {1000, false, true, false}};
    for (const RankCase& c : cases) {
        // A new row for each case, so that no visibility set for the previous rank can carry over.
        LobbyRankingTopRankItem* row = LobbyRankingTopRankItem::Load(page);
        ASSERT_NE(row, nullptr);
        _TopRankingInfo record;
        record.name = "Vale";
        record.rank = c.rank;
        record.score = 1234567;
        row->Set(0, record);
        EXPECT_EQ(row->GetMember("_vRank")->isVisible(), c.narrow) << c.rank;
        EXPECT_EQ(row->GetMember("_vThousandRank")->isVisible(), c.wide) << c.rank;
        EXPECT_EQ(row->GetMember("_sTopThreeIcon")->isVisible(), c.medal) << c.rank;
        EXPECT_EQ(engine::testing::labelText(row->GetMember("_vRankScore")), "1,234,567");
    }
}

TEST_F(LobbyRankingUITest, ATabShowsItsListAndAWorldRowOpensItsCountry) {
    LobbyRankingUI* page = OpenPage();
    ASSERT_NE(page, nullptr);
    Tap(page->GetButton("_btnTopRank"));
    // While a list is awaited, the pending value is that list's tab; it returns to PENDING_NONE
    // once the answer is handled. The neighbourhood is hidden at once, before the answer arrives.
    EXPECT_EQ(page->GetPending(), LobbyRankingUI::TAB_TOP);
    EXPECT_FALSE(page->GetMember("_nodeMyRank")->isVisible());
    // Fatal on a timeout, because the checks below read rows that exist only after the answer.
    ASSERT_TRUE(Frames([page] { return page->GetPending() == LobbyRankingUI::PENDING_NONE; }));
    EXPECT_EQ(Received(150), 1);
    EXPECT_EQ(page->GetRows(LobbyRankingUI::TAB_TOP).size(), 8u);
    EXPECT_TRUE(page->GetMember("_scrollViewTopRank")->isVisible());
    EXPECT_FALSE(page->GetMember("_scrollViewMyRank")->isVisible());

    Tap(page->GetButton("_btnWorldRank"));
    ASSERT_TRUE(Frames([page] { return page->GetPending() == LobbyRankingUI::PENDING_NONE; }));
    const std::vector<LobbyRankingRow*>& world = page->GetRows(LobbyRankingUI::TAB_WORLD);
    ASSERT_EQ(world.size(), 8u);
    // The row's type and country code are checked first, since the tap below depends on this row
    // being the one for CN.
    auto* korea = dynamic_cast<LobbyRankingCutlineItem*>(world[1]);
    ASSERT_NE(korea, nullptr);
    EXPECT_EQ(korea->GetCountryCode(), "CN");
    auto* japan = dynamic_cast<LobbyRankingCutlineItem*>(world[0]);
    ASSERT_EQ(japan->GetCountryCode(), "JP");
    Tap(world[1]->GetMember("_btnCountryRank"));
    // The tab changes with the tap itself, while the country's list is still on its way; its rows
    // are read only after the wait.
    EXPECT_EQ(page->GetTab(), LobbyRankingUI::TAB_COUNTRY);
    ASSERT_TRUE(Frames([page] { return page->GetPending() == LobbyRankingUI::PENDING_NONE; }));
    EXPECT_EQ(Names(page->GetRows(LobbyRankingUI::TAB_COUNTRY)),
              (std::vector<std::string>{"Kestrel", "Mira", "Orrin"}));
}

// A failed list stays hidden and the page shows the player's ranking as it has it: no ranking request
// goes out whose answer nobody waits for.
TEST_F(LobbyRankingUITest, AFailedListFallsBackWithoutARequest) {
    LobbyRankingUI* page = OpenPage();
    ASSERT_NE(page, nullptr);
    // Requests of this kind may already have gone out while the page opened, so the count is
    // compared with this starting value and not with zero.
    const int rankings = Received(149);
    // The final 1 limits the failure to one request; later ones get the server's usual reply.
    server_.SetReplies(246, {Failure(2)}, 1);
    Tap(page->GetButton("_btnHonorRank"));
    ASSERT_TRUE(Frames([page] { return page->GetPending() == LobbyRankingUI::PENDING_NONE; }));
    // Leaves time for a stray follow-up request to reach the server, so that the unchanged count
    // below means something.
    FramesFor(0.3);
    EXPECT_EQ(Received(246), 1);
    EXPECT_EQ(Received(149), rankings);
    // The page goes back to the first tab, not to an empty honour list, and the waiting indicator
    // must have stopped as well.
    EXPECT_EQ(page->GetTab(), LobbyRankingUI::TAB_MY_INFO);
    EXPECT_FALSE(page->GetMember("_scrollViewHonorRank")->isVisible());
    EXPECT_TRUE(page->GetMember("_nodeMyRank")->isVisible());
    EXPECT_TRUE(page->GetMember("_scrollViewMyRank")->isVisible());
    EXPECT_FALSE(IndicatorManager::Instance()->IsPlaying());
}

TEST_F(LobbyRankingUITest, ARefusedEmblemSwitchShowsTheFlagAsItIs) {
    LobbyRankingUI* page = OpenPage();
    ASSERT_NE(page, nullptr);
    // The button's highlight stands for the emblem being shown; the test starts from that state.
    ASSERT_TRUE(page->GetButton("_btnCheckVisible")->isHighlighted());
    server_.SetReplies(151, {Failure(2)}, 1);
    Tap(page->GetButton("_btnCheckVisible"));
    ASSERT_TRUE(Frames([page] { return page->GetPending() == LobbyRankingUI::PENDING_NONE; }));
    // The flag changes only on a successful answer, so a refusal leaves the highlight as it was.
    // The second tap meets no forced failure and turns it off.
    EXPECT_TRUE(page->GetButton("_btnCheckVisible")->isHighlighted()) << "still shown";
    Tap(page->GetButton("_btnCheckVisible"));
    ASSERT_TRUE(Frames([page] { return page->GetPending() == LobbyRankingUI::PENDING_NONE; }));
    EXPECT_FALSE(page->GetButton("_btnCheckVisible")->isHighlighted()) << "hidden once the server agrees";
}

// A player without a position at the top grade sees the top grade as the next one and no points to go.
TEST_F(LobbyRankingUITest, TheTopGradeNeedsNothingMore) {
    // The account has to be changed before OpenPage, which signs in with it.
    testsupport::TestAccount sample = HubAccount();
    sample.ranking.rankKind = 2;
    sample.ranking.grade = 5;  // the highest grade of the reward table
    sample.ranking.score = 90000;
    LobbyRankingUI* page = OpenPage(sample);
    ASSERT_NE(page, nullptr);
    // Without a position there are no neighbours to list, so the player's own information takes
    // the place that the neighbourhood has in the other tests.
    EXPECT_TRUE(page->GetMember("_nodeMyInfo")->isVisible());
    EXPECT_TRUE(page->GetRows(LobbyRankingUI::TAB_MY_RANK).empty());
    EXPECT_EQ(Text(page, "_tNeedValue"), "0 points to go");
    EXPECT_EQ(Text(page, "_tMyPosition"), "Not ranked");
}

TEST_F(LobbyRankingUITest, TheRewardTextListsItsLines) {
    LobbyRankingUI* page = OpenPage();
    ASSERT_NE(page, nullptr);
    // Row 1: 10,000 coin and emblem 1; the money line only with a review exception.
    EXPECT_EQ(LobbyRankingRewardItem::RewardText(1, true), "Gold coins x10000\nEmblem 1 emblem");
    const std::string withoutMoney = LobbyRankingRewardItem::RewardText(1, false);
    EXPECT_EQ(withoutMoney.find("x10000"), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the text begins with the gems.
    EXPECT_EQ(LobbyRankingRewardItem::RewardText(2, true).rfind("Gems x9000", 0), 0u);
    // The reward list is already filled when the page opens; its tab has not been tapped here.
    EXPECT_EQ(page->GetRows(LobbyRankingUI::TAB_REWARD).size(), 10u);
}

// A player row opens the player's card over the page (made once, above the lists) with the list's touch
// off; the player's own row opens nothing; a tap anywhere closes the card without reaching the tab under it.
TEST_F(LobbyRankingUITest, APlayerRowOpensThePlayersCardAndATapClosesIt) {
    LobbyRankingUI* page = OpenPage();
    ASSERT_NE(page, nullptr);
    // Gives the first player row with that name in a tab's list, or null, so each result is
    // asserted before it is used.
    const auto rowOf = [page](int tab, const std::string& name) -> LobbyRankingTopRankItem* {
        for (LobbyRankingRow* row : page->GetRows(tab))
            if (auto* player = dynamic_cast<LobbyRankingTopRankItem*>(row))
                if (player->GetRankInfo().name == name) return player;
        return nullptr;
    };
    // Also false for a node that is no layer. For the neighbourhood list and Talia's button, the
    // checks after closing expect true, which shows that the earlier false came from touch being
    // switched off.
    const auto touchable = [](engine::Node* node) {
        auto* layer = dynamic_cast<engine::Layer*>(node);
        return layer != nullptr && layer->isTouchEnabled();
    };
    // Taken from the signed-in account, so the test does not depend on the sample's nickname.
    const std::string own = LobbyServices::Get()->GetAccount().userInfo.nickname;
    ASSERT_NE(rowOf(LobbyRankingUI::TAB_MY_RANK, own), nullptr);
    Tap(rowOf(LobbyRankingUI::TAB_MY_RANK, own)->GetMember("_btnFriendInfo"));
    EXPECT_FALSE(page->IsFriendInfoShown());

    LobbyRankingTopRankItem* talia = rowOf(LobbyRankingUI::TAB_MY_RANK, "Talia");
    ASSERT_NE(talia, nullptr);
    Tap(talia->GetMember("_btnFriendInfo"));
    ASSERT_TRUE(page->IsFriendInfoShown());
    auto* card = dynamic_cast<LobbyFriendInfo*>(page->GetFriendInfo());
    ASSERT_NE(card, nullptr);
    // The card is a child of the page itself and not of the scrolled list, so it stays put and its
    // order places it above the lists.
    EXPECT_EQ(card->getParent(), page);
    EXPECT_EQ(card->getZOrder(), LobbyRankingUI::kFriendInfoZOrder);
    EXPECT_EQ(card->GetText("_tUserNameFriendInfo"), "Talia");
    EXPECT_FALSE(touchable(page->GetMember("_scrollViewMyRank")));
    EXPECT_FALSE(touchable(talia->GetMember("_btnFriendInfo")));

    // Aimed at a tab button, but the card lies over it and takes the tap: it closes, no list is
    // pending and no request 150 reaches the server.
    Tap(page->GetButton("_btnTopRank"));
    EXPECT_FALSE(page->IsFriendInfoShown());
    EXPECT_EQ(page->GetPending(), LobbyRankingUI::PENDING_NONE) << "the tap closed the card only";
    EXPECT_EQ(Received(150), 0);
    // Closing must give touch back to both the list and the row's button, or the page would stay
    // dead to taps.
    EXPECT_TRUE(touchable(page->GetMember("_scrollViewMyRank")));
    EXPECT_TRUE(touchable(talia->GetMember("_btnFriendInfo")));

    // Another tab's rows reuse the one card.
    Tap(page->GetButton("_btnTopRank"));
    ASSERT_TRUE(Frames([page] { return page->GetPending() == LobbyRankingUI::PENDING_NONE; }));
    ASSERT_EQ(page->GetTab(), LobbyRankingUI::TAB_TOP);
    // Eight names means that all eight rows are player rows, as Names skips the others.
    ASSERT_EQ(Names(page->GetRows(LobbyRankingUI::TAB_TOP)).size(), 8u);
    LobbyRankingTopRankItem* mira = rowOf(LobbyRankingUI::TAB_TOP, "Mira");
    ASSERT_NE(mira, nullptr);
    Tap(mira->GetMember("_btnFriendInfo"));
    ASSERT_TRUE(page->IsFriendInfoShown());
    // The pointer is the one from Talia's card: the page refills the existing card instead of
    // making a second, and switches off touch on the list now shown.
    EXPECT_EQ(page->GetFriendInfo(), card);
    EXPECT_EQ(card->GetText("_tUserNameFriendInfo"), "Mira");
    EXPECT_FALSE(touchable(page->GetMember("_scrollViewTopRank")));
}

}  // namespace
}  // namespace lobby_ui_test
