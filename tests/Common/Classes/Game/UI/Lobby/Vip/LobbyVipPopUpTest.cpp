// The VIP popup over the lobby hub, with the sample account signed in through the loopback lobby server,
// opened by a tap on the hub's VIP button: the rank texts, what is missing for the next rank, the pages of
// benefits that wrap round, the list's rows from the top, and OK and the shop button closing it.
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/Lobby/Vip/LobbyVipPopUp.h"
#include "Common/Classes/Game/UI/Lobby/Vip/LobbyVipPopUpItem.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyPopUpTestSupport.h"
#include "Common/Classes/Util/Formatting.h"
#include "Engine/Controls/ScrollView.h"

namespace lobby_ui_test {
namespace {

class LobbyVipPopUpTest : public LobbyHubTest {
public:
    // Ranks 0-4 needing 0, 100, 200, 300 and 400 cash.
    static void BindRanks() {
        lobby_popup_test::BindRows<VipData>(
            "vip", {{"0", "0"}, {"1", "100"}, {"2", "200"}, {"3", "300"}, {"4", "400"}});
    }
    // Signed in with that rank and purchase total, in the hub, the popup opened by its button.
    LobbyVipPopUp* Open(int rank, std::uint32_t bought) {
        testsupport::TestAccount sample = HubAccount();
        sample.user.vipLevel = static_cast<std::uint8_t>(rank);
        sample.user.vipPoint = bought;
        LogIn(sample);
        if (HasFatalFailure()) return nullptr;
        EnterIdleLobby();
        TapMember("_btnVip");
        EXPECT_TRUE(Frames([this] { return hub_->GetHeldPopUp(LobbyUI::LobbyPopup::Vip) != nullptr; }));
        return dynamic_cast<LobbyVipPopUp*>(hub_->GetHeldPopUp(LobbyUI::LobbyPopup::Vip));
    }
    static std::string T(const char* key) { return TextManager::Instance()->GetText(key); }
    // The ranks of the "vip_list" rows the page shows.
    static std::vector<int> RanksOf(const LobbyVipPopUp& popup) {
        const auto& rows = DataManager::Instance()->GetTable<VipListData>("vip_list")->GetContainer();
        std::vector<int> ranks;
        for (int id : popup.GetPageRows())
            ranks.push_back(rows[static_cast<std::size_t>(id - 1)]->rank);
        return ranks;
    }
};

struct RankCase {
    int rank;
    std::uint32_t bought;
    long long missing;  // -1: the top rank's text
    int page;
};

class LobbyVipRankTest : public LobbyVipPopUpTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(LobbyVipRankTest, TheRankTextsTheMissingCashAndTheFirstPageFollowTheRank) {
    const RankCase& c = GetParam();
    BindRanks();
    LobbyVipPopUp* popup = Open(c.rank, c.bought);
    ASSERT_NE(popup, nullptr);
    const std::string rank =
        c.rank > 0 ? FormatString(T("ui_vip_current_rank"), c.rank) : T("ui_vip_zero_rank");
    EXPECT_EQ(popup->GetText("_tVipRank"), rank);
    EXPECT_EQ(popup->GetText("_tVipRank_b"), rank);
    EXPECT_EQ(popup->GetText("_tTotalCash"), FormatString(T("ui_vip_total_cash"), c.bought));
    EXPECT_EQ(popup->GetText("_tNextVipRank"),
              c.missing < 0 ? T("ui_vip_next_fouth_rank") : FormatString(T("ui_vip_next_rank"), c.missing));
    EXPECT_EQ(popup->GetPage(), c.page);
    EXPECT_EQ(popup->GetText("_tRequestVip"),
              FormatString(T("ui_lobby_vip_requset_title"), c.page, c.page * 100));
    Tap(popup->GetButton("_btnOK"));
    ASSERT_TRUE(Frames([this] { return hub_->GetHeldPopUp(LobbyUI::LobbyPopup::Vip) == nullptr; }));
    EXPECT_TRUE(Button("_btnShop")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Ranks, LobbyVipRankTest,
                         ::testing::Values(RankCase{0, 0, 100, 1},    // no rank yet: page 1
                                           RankCase{2, 150, 150, 2},  // rank 3 needs 300
                                           // bought beyond the next rank before the rank is raised
                                           RankCase{3, 500, 0, 3},
                                           RankCase{4, 420, -1, 4}));  // the top rank: no subtraction

TEST_F(LobbyVipPopUpTest, ThePagesWrapRoundAndEachListsItsRanksBenefitsFromTheTop) {
    LobbyVipPopUp* popup = Open(0, 0);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetPage(), 1);
    EXPECT_EQ(RanksOf(*popup), (std::vector<int>{1, 1, 1}));
    // The first row on top, the list scrolled to the top.
    const auto& rows = popup->GetRows();
    ASSERT_EQ(rows.size(), 3u);
    const float h = rows[0]->GetRowSize().height;
    ASSERT_GT(h, 0.0f);
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_FLOAT_EQ(rows[i]->getPosition().y, static_cast<float>(rows.size() - i - 1) * h) << i;
    engine::ScrollView* view = popup->GetScrollView();
    EXPECT_FLOAT_EQ(view->getContainer()->getContentSize().height, 3 * h);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -(3 * h - view->getViewSize().height));
    EXPECT_EQ(rows[0]->GetDescription(), T("vip_benefit_1"));

    Tap(popup->GetButton("_btnLeft"));
    EXPECT_EQ(popup->GetPage(), 4) << "left on page 1 shows page 4";
    EXPECT_TRUE(popup->GetRows().empty()) << "the sample's rank 4 has no benefits: an empty list";
    Tap(popup->GetButton("_btnRight"));
    EXPECT_EQ(popup->GetPage(), 1) << "right on page 4 shows page 1";
    Tap(popup->GetButton("_btnRight"));
    Tap(popup->GetButton("_btnRight"));
    EXPECT_EQ(popup->GetPage(), 3);
    EXPECT_EQ(RanksOf(*popup), (std::vector<int>{3, 3, 3, 3, 3}));
    EXPECT_EQ(popup->GetRows().size(), 5u);
    engine::clearAssertionLog();
    FramesFor(0.1);
    lobby_popup_test::ExpectWhole("LobbyVipPopUp", popup);
    lobby_popup_test::ExpectWhole("LobbyVipPopUpItem", popup->GetRows().front());
}

TEST_F(LobbyVipPopUpTest, TheShopButtonClosesThePopupAndOpensTheShop) {
    LobbyVipPopUp* popup = Open(1, 1200);
    ASSERT_NE(popup, nullptr);
    Tap(popup->GetButton("_btnGoShop"));
    ASSERT_TRUE(Frames([this] { return hub_->GetHeldPopUp(LobbyUI::LobbyPopup::Vip) == nullptr; }));
    ASSERT_TRUE(Frames([this] { return hub_->IsPageOpen(); }));
    EXPECT_EQ(hub_->GetTopBar()->GetSceneIndex(), SCENEINDEX_SHOP_CASH);
}

}  // namespace
}  // namespace lobby_ui_test
