// The dice cup page in the item panel, against the loopback lobby server, driven by taps: the strip of
// cups, the selected cup's panel, the price and upgrade checks, and buying, equipping and upgrading a cup
// with the page's own questions and the upgrade result popup.
#include "Common/Classes/Game/UI/Lobby/Item/Cup/CupItem.h"
#include "Common/Classes/Game/UI/Lobby/Item/Cup/DiceCupPreviewUI.h"
#include "Common/Classes/Game/UI/Lobby/Item/Cup/SelectCupPopUp.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/Lobby/UIScene/ItemMenuUI.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/CupPopupUpgradeResult.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace lobby_ui_test {
namespace {

// The sample shop's cup rows: 14 cup 2 for 20,000 coin from level 4, 15 cup 3 for jade from level 5,
// 24 the VIP row of cup 3 for 400 gold from VIP grade 2. The hub's account owns cup 3 at grade 2.
using Product = testsupport::LobbyTestServer::Product;

constexpr int kCup2Row = 14;
constexpr int kCup3Row = 15;
constexpr int kVipCup3Row = 24;

class SelectCupPopUpTest : public LobbyHubTest {
public:
    void Enter(testsupport::TestAccount sample = HubAccount()) {
        sample.user.cupId = 1;
        LogIn(sample);
        EnterIdleLobby();
    }
    SelectCupPopUp* OpenCups() {
        TapMember("_btnItemMenu");
        EXPECT_TRUE(Frames([this] { return dynamic_cast<ItemMenuUI*>(hub_->GetCurrentPage()) != nullptr; }));
        auto* menu = dynamic_cast<ItemMenuUI*>(hub_->GetCurrentPage());
        if (menu == nullptr) return nullptr;
        EXPECT_TRUE(Frames([this] { return HubEnabled(); }));
        Tap(menu->GetTabButton(ItemMenuUI::TAB_CUP));
        return dynamic_cast<SelectCupPopUp*>(menu->GetCurrentPage());
    }
    static std::vector<int> Strip(SelectCupPopUp* page) {
        std::vector<int> rows;
        for (CupItem* item : page->GetCupItems())
            rows.push_back(item->GetShopRow());
        return rows;
    }
    static CupItem* ItemOfRow(SelectCupPopUp* page, int row) {
        for (CupItem* item : page->GetCupItems())
            if (item->GetShopRow() == row) return item;
        return nullptr;
    }
    std::string Text(SelectCupPopUp* page, const std::string& member) const {
        return engine::testing::labelText(dynamic_cast<engine::Label*>(page->GetMember(member)));
    }
    engine::ControlButton* ButtonOf(SelectCupPopUp* page, const std::string& member) const {
        return dynamic_cast<engine::ControlButton*>(page->GetMember(member));
    }
    bool HubEnabled() const { return hub_->GetTopBar()->GetBackButton()->isEnabled(); }
    void Answer(SelectCupPopUp* page, bool ok) {
        NoticePopUpUI* question = page->GetQuestion();
        ASSERT_NE(question, nullptr);
        Tap(ok ? (question->IsTwoButtons() ? question->GetOkButton() : question->GetCenterOkButton())
               : question->GetCancelButton());
        EXPECT_TRUE(Frames([page, question] { return page->GetQuestion() != question; }));
    }
    bool Settled(SelectCupPopUp* page) {
        return Frames([page] {
            return page->GetStatus() == SelectCupPopUp::ECup::IDLE && page->GetQuestion() == nullptr;
        });
    }
};

TEST(CupFailureNoticeTest, TheLobbysResultNamesTheNotice) {
    const std::pair<int, int> cases[] = {{3, 14}, {4, 11}, {1, 8}, {0, 8}, {99, 8}};
    for (const auto& [result, notice] : cases)
        EXPECT_EQ(SelectCupPopUp::FailureNotice(result), notice) << result;
}

// The default cup first; a cup the player owns once, however many rows sell it; a cup not owned once
// per row. Each widget shows its cup, owned and equipped as the account says.
struct StripCase {
    const char* name;
    bool ownsCup3;
    std::vector<int> rows;
    std::vector<int> cups;
};

class CupStripTest : public SelectCupPopUpTest, public ::testing::WithParamInterface<StripCase> {};

TEST_P(CupStripTest, TheStripShowsEachOwnedCupOnceAndEachOfferedRow) {
    const StripCase& c = GetParam();
    testsupport::TestAccount sample = HubAccount();
    if (!c.ownsCup3) {
        sample.items.erase(std::remove_if(sample.items.begin(), sample.items.end(),
                                          [](const Replies::ItemEntry& e) { return e.kind == 6; }),
                           sample.items.end());
    }
    Enter(sample);
    SelectCupPopUp* page = OpenCups();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->GetUnboundMembers().empty());
    EXPECT_EQ(Strip(page), c.rows);
    std::vector<int> cups;
    for (CupItem* item : page->GetCupItems()) {
        cups.push_back(item->GetCup());
        EXPECT_EQ(item->IsOwned(), item->GetCup() == 1 || (c.ownsCup3 && item->GetCup() == 3));
        EXPECT_EQ(item->IsEquipped(), item->GetCup() == 1);
        EXPECT_EQ(item->GetMember("_layerDisable")->isVisible(), !item->IsOwned() && !item->IsSelected());
    }
    EXPECT_EQ(cups, c.cups);
    // Neighbours overlap by 6 % of a width.
    const auto& items = page->GetCupItems();
    ASSERT_GE(items.size(), 2u);
    const float w = items[0]->getContentSize().width;
    EXPECT_FLOAT_EQ(items[1]->getPosition().x - items[0]->getPosition().x, 0.94f * w);
    EXPECT_EQ(page->GetSelectedCup(), 1) << "the equipped default cup is selected";
    EXPECT_TRUE(items[0]->IsSelected());
}

INSTANTIATE_TEST_SUITE_P(
    Owning, CupStripTest,
    ::testing::Values(StripCase{"owned", true, {0, kCup2Row, kCup3Row}, {1, 2, 3}},
                      StripCase{"notOwned", false, {0, kCup2Row, kCup3Row, kVipCup3Row}, {1, 2, 3, 3}}),
    [](const ::testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

// The selected cup's panel: an owned cup offers equip and the upgrade with the next grade's costs, its
// stats raised by its grade; a cup on sale offers its price; the default cup cannot be bought.
TEST_F(SelectCupPopUpTest, TheSelectedCupsPanelFollowsItsState) {
    Enter();
    SelectCupPopUp* page = OpenCups();
    ASSERT_NE(page, nullptr);
    // The default cup, equipped: no buying, equip off, the upgrade to grade 1 offered.
    EXPECT_FALSE(page->GetMember("_nBuy")->isVisible());
    EXPECT_TRUE(page->GetMember("_nEquip")->isVisible());
    EXPECT_FALSE(ButtonOf(page, "_btnEquip")->isEnabled());
    EXPECT_TRUE(page->GetMember("_nodeEquipedNotice")->isVisible());
    EXPECT_TRUE(ButtonOf(page, "_btnCompose")->isEnabled());
    EXPECT_EQ(Text(page, "_vValueComposeCost"), "x2000");
    EXPECT_EQ(Text(page, "_vStuffAmount"), "x1");

    // Cup 3, owned at grade 2 (+4 %): stats 2, 1, 1 raised and rounded up.
    Tap(ItemOfRow(page, kCup3Row)->GetButton());
    EXPECT_EQ(page->GetSelectedCup(), 3);
    EXPECT_TRUE(ItemOfRow(page, kCup3Row)->IsSelected());
    EXPECT_FALSE(ItemOfRow(page, 0)->IsSelected());
    EXPECT_TRUE(ButtonOf(page, "_btnEquip")->isEnabled());
    EXPECT_FALSE(page->GetMember("_nodeEquipedNotice")->isVisible());
    EXPECT_EQ(Text(page, "_tStatDesc1"), "Soldiers");
    EXPECT_EQ(Text(page, "_vCupStatValue1"), "03");
    EXPECT_EQ(Text(page, "_tStatDesc2"), "Building");
    EXPECT_EQ(Text(page, "_vCupStatValue2"), "02");
    EXPECT_EQ(Text(page, "_tStatDesc3"), "Dice control");
    EXPECT_EQ(Text(page, "_vCupStatValue3"), "02");
    EXPECT_EQ(Text(page, "_tStatDesc4"), "");
    EXPECT_EQ(page->GetMember("_nStatGage4")->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(page->GetMember("_nStatGage1")->getScaleX(), 0.03f);
    EXPECT_EQ(Text(page, "_tCurrentEnchanceStep"), "Grade 2: +4%");

    // Cup 2, on sale for coin from level 4 (the account is at 7).
    Tap(ItemOfRow(page, kCup2Row)->GetButton());
    EXPECT_EQ(page->GetSelectedShopRow(), kCup2Row);
    EXPECT_TRUE(page->GetMember("_nBuy")->isVisible());
    EXPECT_FALSE(page->GetMember("_nEquip")->isVisible());
    EXPECT_TRUE(ButtonOf(page, "_btnBuy")->isEnabled());
    EXPECT_EQ(Text(page, "_vPrice"), "x20,000");
    EXPECT_EQ(Text(page, "_tLabelBuy"), "Buy");
    EXPECT_FALSE(ButtonOf(page, "_btnCompose")->isEnabled()) << "a cup not owned cannot be upgraded";
    EXPECT_EQ(Text(page, "_vStuffAmount"), "x0");
    EXPECT_EQ(Received(70), 0);
}

// The two checks as tables, on the account's balances.
TEST_F(SelectCupPopUpTest, ThePriceAndUpgradeChecks) {
    Enter();
    SelectCupPopUp* page = OpenCups();
    ASSERT_NE(page, nullptr);
    auto& user = account().userInfo;
    struct Price {
        int row;
        int level, coin, cash, vip;
        int expected;
    };
    const Price prices[] = {
        {kCup2Row, 7, 20000, 0, 0, SelectCupPopUp::OK},  // exactly the price
        {kCup2Row, 7, 19999, 0, 0, SelectCupPopUp::NO_COIN},
        {kCup2Row, 3, 99999, 0, 0, SelectCupPopUp::LOW_LEVEL},  // the level before the money
        {kCup3Row, 1, 0, 0, 0, SelectCupPopUp::OK},             // jade rows are not checked here
        {kVipCup3Row, 1, 0, 400, 2, SelectCupPopUp::OK},
        {kVipCup3Row, 1, 0, 399, 2, SelectCupPopUp::NO_GOLD},
        {kVipCup3Row, 1, 0, 9999, 1, SelectCupPopUp::LOW_VIP},  // the VIP grade before the money
    };
    for (const Price& c : prices) {
        user.level = static_cast<std::uint8_t>(c.level);
        user.coin = static_cast<std::uint32_t>(c.coin);
        user.cash = static_cast<std::uint32_t>(c.cash);
        user.vipLevel = static_cast<std::uint8_t>(c.vip);
        EXPECT_EQ(page->checkAvailablePrice(c.row), c.expected)
            << "row " << c.row << " coin " << c.coin << " cash " << c.cash << " vip " << c.vip;
    }
    struct LevelUp {
        int grade, coin, glaze;
        int expected;
    };
    // Grade 3 costs 4000 coin and 3 glaze (the sample "cup_upgrade"); the top grade is 12.
    const LevelUp levels[] = {
        {2, 4000, 3, SelectCupPopUp::OK},           {2, 3999, 99, SelectCupPopUp::NO_COIN},
        {2, 99999, 2, SelectCupPopUp::NO_GLAZE},    {2, 0, 0, SelectCupPopUp::NO_COIN},  // coin first
        {12, 99999, 99, SelectCupPopUp::TOP_GRADE}, {13, 99999, 99, SelectCupPopUp::TOP_GRADE}};
    for (const LevelUp& c : levels) {
        user.coin = static_cast<std::uint32_t>(c.coin);
        user.glaze = static_cast<std::uint32_t>(c.glaze);
        EXPECT_EQ(page->checkAvailableLevelUp(3, c.grade), c.expected)
            << "grade " << c.grade << " coin " << c.coin << " glaze " << c.glaze;
    }
}

// Buying by taps: the question, the request, the server's delivery, the strip rebuilt with the cup
// owned and selected, the hub enabled again.
TEST_F(SelectCupPopUpTest, ABoughtCupIsOwnedAndSelected) {
    server_.AddProduct({6, kCup2Row, 0, 20000, Product::Cup, 2});
    Enter();
    SelectCupPopUp* page = OpenCups();
    ASSERT_NE(page, nullptr);
    const std::uint32_t coin = account().userInfo.coin;
    Tap(ItemOfRow(page, kCup2Row)->GetButton());
    Tap(ButtonOf(page, "_btnBuy"));
    EXPECT_EQ(page->GetStatus(), SelectCupPopUp::ECup::BUY_QUESTION);
    EXPECT_FALSE(HubEnabled());
    EXPECT_EQ(page->GetQuestion()->GetKind(), 7);
    Answer(page, true);
    ASSERT_TRUE(Settled(page));
    EXPECT_EQ(Received(70), 1);
    EXPECT_TRUE(account().IsIncludingInInventory(6, 2));
    EXPECT_EQ(account().userInfo.coin, coin - 20000);
    EXPECT_EQ(page->GetSelectedCup(), 2);
    CupItem* bought = ItemOfRow(page, kCup2Row);
    ASSERT_NE(bought, nullptr);
    EXPECT_TRUE(bought->IsOwned());
    EXPECT_TRUE(bought->IsSelected());
    EXPECT_TRUE(page->GetMember("_nEquip")->isVisible());
    EXPECT_TRUE(HubEnabled());
}

// Refusals: a shortage is caught before anything is sent and its OK undims the hub; a cancelled
// question leaves the page idle, and another dialog's OK afterwards buys nothing; a server refusal shows
// its notice.
TEST_F(SelectCupPopUpTest, RefusalsSendNothingAndUndimTheHub) {
    Enter();
    SelectCupPopUp* page = OpenCups();
    ASSERT_NE(page, nullptr);
    Tap(ItemOfRow(page, kCup2Row)->GetButton());
    account().userInfo.coin = 100;
    Tap(ButtonOf(page, "_btnBuy"));
    ASSERT_NE(page->GetQuestion(), nullptr);
    EXPECT_EQ(page->GetQuestion()->GetKind(), 11);
    EXPECT_FALSE(HubEnabled());
    Answer(page, true);
    EXPECT_TRUE(Settled(page));
    EXPECT_TRUE(HubEnabled());

    account().userInfo.coin = 50000;
    Tap(ButtonOf(page, "_btnBuy"));
    Answer(page, false);
    EXPECT_TRUE(Settled(page));
    EXPECT_TRUE(HubEnabled());
    NoticePopUpUI* other = NoticePopUpUI::Load(7, true, hub_);
    ASSERT_NE(other, nullptr);
    Tap(other->GetOkButton());
    FramesFor(0.2);
    EXPECT_EQ(page->GetStatus(), SelectCupPopUp::ECup::IDLE);

    // The default cup short of glaze: notice 12.
    Tap(ItemOfRow(page, 0)->GetButton());
    account().userInfo.glaze = 0;
    Tap(ButtonOf(page, "_btnCompose"));
    ASSERT_NE(page->GetQuestion(), nullptr);
    EXPECT_EQ(page->GetQuestion()->GetKind(), 12);
    Answer(page, true);
    EXPECT_TRUE(Settled(page));
    EXPECT_TRUE(HubEnabled());

    // The server refuses the purchase (no such product): notice 8.
    Tap(ItemOfRow(page, kCup2Row)->GetButton());
    Tap(ButtonOf(page, "_btnBuy"));
    Answer(page, true);
    ASSERT_TRUE(Frames([page] { return page->GetQuestion() != nullptr; }));
    EXPECT_EQ(page->GetQuestion()->GetKind(), 8);
    EXPECT_FALSE(account().IsIncludingInInventory(6, 2));
    Answer(page, true);
    EXPECT_TRUE(Settled(page));
    EXPECT_TRUE(HubEnabled());
    EXPECT_EQ(Received(70), 1) << "only the last purchase was sent";
}

// Equipping and upgrading by taps: the equipped cup follows the server; the upgrade question, the
// request, the result popup with the grades, its OK bringing the page back with the new grade.
TEST_F(SelectCupPopUpTest, EquipAndUpgradeAnOwnedCup) {
    Enter();
    SelectCupPopUp* page = OpenCups();
    ASSERT_NE(page, nullptr);
    Tap(ItemOfRow(page, kCup3Row)->GetButton());
    Tap(ButtonOf(page, "_btnEquip"));
    EXPECT_EQ(page->GetStatus(), SelectCupPopUp::ECup::EQUIP_ASKED);
    ASSERT_TRUE(Settled(page));
    EXPECT_EQ(Received(156), 1);
    EXPECT_EQ(account().userInfo.cupId, 3);
    EXPECT_EQ(page->GetEquippedCup(), 3);
    EXPECT_TRUE(ItemOfRow(page, kCup3Row)->IsEquipped());
    EXPECT_FALSE(ItemOfRow(page, 0)->IsEquipped());
    EXPECT_FALSE(ButtonOf(page, "_btnEquip")->isEnabled());
    EXPECT_TRUE(HubEnabled());

    account().userInfo.coin = 50000;
    account().userInfo.glaze = 10;
    Tap(ButtonOf(page, "_btnCompose"));
    EXPECT_EQ(page->GetStatus(), SelectCupPopUp::ECup::UPGRADE_QUESTION);
    Answer(page, true);
    ASSERT_TRUE(Frames([page] { return page->GetResultPopUp() != nullptr; }));
    EXPECT_EQ(page->GetStatus(), SelectCupPopUp::ECup::RESULT_SHOWN);
    EXPECT_FALSE(HubEnabled()) << "the lobby stays dimmed under the result";
    EXPECT_EQ(Received(227), 1);
    CupPopupUpgradeResult* result = page->GetResultPopUp();
    result->retain();  // kept to see it taken off the page
    EXPECT_EQ(result->GetText("_vPrevLevel"), "+2");
    EXPECT_EQ(result->GetText("_vEnchanceLevel"), "+3");
    Tap(dynamic_cast<engine::ControlButton*>(result->GetMember("_btnOk")));
    ASSERT_TRUE(Settled(page));
    EXPECT_EQ(page->GetResultPopUp(), nullptr);
    EXPECT_EQ(result->getParent(), nullptr);
    result->release();
    EXPECT_EQ(account().GetCupLevel(3), 3);
    EXPECT_EQ(Text(page, "_tCurrentEnchanceStep"), "Grade 3: +6%");
    EXPECT_TRUE(HubEnabled());
}

// The preview by taps: it dims the lobby and turns the page's buttons off; its timelines follow one
// another, cups 4 to 7 shaking their own way, each "Open" moving to the next glow look (1, 2, 3, 4, 1);
// its close brings the page back.
TEST_F(SelectCupPopUpTest, ThePreviewCyclesTheGlowLooksUntilClosed) {
    Enter();
    SelectCupPopUp* page = OpenCups();
    ASSERT_NE(page, nullptr);
    Tap(ButtonOf(page, "_btnDetail"));
    DiceCupPreviewUI* preview = page->GetPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->GetUnboundMembers().empty());
    EXPECT_EQ(page->GetStatus(), SelectCupPopUp::ECup::PREVIEW_SHOWN);
    EXPECT_FALSE(HubEnabled());
    EXPECT_FALSE(ButtonOf(page, "_btnCompose")->isEnabled());
    EXPECT_FALSE(page->GetCupItems()[1]->GetButton()->isEnabled());
    EXPECT_EQ(preview->GetRunningTimeline(), "ButtonClick");
    EXPECT_EQ(engine::testing::labelText(dynamic_cast<engine::Label*>(preview->GetMember("_tCupName"))),
              "Clay Cup");
    struct Step {
        const char* ended;
        const char* next;
        int step;
    };
    const Step chain[] = {{"ButtonClick", "Shake", 1}, {"Shake", "ShakeEnd", 1}, {"ShakeEnd", "Open", 1},
                          {"Open", "Shake", 2},        {"Open", "Shake", 3},     {"Open", "Shake", 4},
                          {"Open", "Shake", 1}};
    for (const Step& c : chain) {
        preview->OnTimelineEnded(c.ended);
        EXPECT_EQ(preview->GetRunningTimeline(), c.next) << "after " << c.ended;
        EXPECT_EQ(preview->GetStep(), c.step) << "after " << c.ended;
    }
    const std::pair<int, const char*> shakes[] = {
        {3, "ShakeEnd"}, {4, "ShakeEnd4"}, {7, "ShakeEnd7"}, {8, "ShakeEnd"}};
    for (const auto& [cup, timeline] : shakes) {
        preview->Set(cup);
        preview->OnTimelineEnded("Shake");
        EXPECT_EQ(preview->GetRunningTimeline(), timeline) << "cup " << cup;
        preview->OnTimelineEnded(timeline);
        EXPECT_EQ(preview->GetRunningTimeline(), "Open") << "cup " << cup;
    }
    Tap(dynamic_cast<engine::ControlButton*>(preview->GetMember("_btnClose")));
    EXPECT_TRUE(preview->IsClosed());
    ASSERT_TRUE(Settled(page));
    EXPECT_EQ(page->GetPreview(), nullptr);
    EXPECT_TRUE(HubEnabled());
    EXPECT_TRUE(ButtonOf(page, "_btnCompose")->isEnabled());
    EXPECT_TRUE(page->GetCupItems()[1]->GetButton()->isEnabled());
    EXPECT_FALSE(ButtonOf(page, "_btnEquip")->isEnabled()) << "the equipped cup still cannot be equipped";
}

}  // namespace
}  // namespace lobby_ui_test
