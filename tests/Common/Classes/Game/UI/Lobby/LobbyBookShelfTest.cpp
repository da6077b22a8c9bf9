// The collection book, opened from the hub by taps against the loopback lobby server: the shelves built
// from the tables with the collected status the collect list brought, the panel opened by a figure and
// closed by the other shelf, the general's class and level, and the shelf kept for the next visit.
#include "Common/Classes/Game/UI/Lobby/LobbyBookShelf.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Sprites/Label.h"

namespace lobby_ui_test {
namespace {

class LobbyBookShelfTest : public LobbyHubTest {
protected:
    void SetUp() override {
        LobbyHubTest::SetUp();
        ContainerScreens::Register(LobbyBookShelf::kLoaderName,
                                   [] { return static_cast<engine::Node*>(LobbyBookShelf::create()); });
        ContainerScreens::Register(LobbyUI::kLoaderName,
                                   [] { return static_cast<engine::Node*>(LobbyUI::create()); });
    }
    void TearDown() override {
        ContainerScreens::Register(LobbyBookShelf::kLoaderName, nullptr);
        LobbyHubTest::TearDown();
    }

    static LobbyBookShelf* Running() {
        auto* scene = dynamic_cast<LobbyBookShelfScene*>(engine::Director::getInstance().getRunningScene());
        return scene != nullptr && scene->GetLayer() != nullptr
                   ? dynamic_cast<LobbyBookShelf*>(scene->GetLayer()->GetScreen())
                   : nullptr;
    }

    // Logs in, taps the hub's collection button and waits for the book.
    LobbyBookShelf* OpenBook(int storedCategory = 0) {
        engine::UserDefault::getInstance().setIntegerForKey(LobbyBookShelf::kCategoryKey, storedCategory);
        LogIn();
        EnterIdleLobby();
        TapMember("_btnBookShelf");
        EXPECT_TRUE(Frames([] { return Running() != nullptr; }));
        return Running();
    }

    void TapIn(LobbyBookShelf* book, const std::string& member) { Tap(book->GetMember(member)); }

    // Taps the slot button of a figure on the shown shelf.
    void TapFigure(engine::Node* figure) {
        ASSERT_NE(figure, nullptr);
        auto* row = dynamic_cast<LobbyBookShelfItem*>(figure->getParent()->getParent());
        ASSERT_NE(row, nullptr);
        for (int k = 0; k < LobbyBookShelfItem::kSlots; ++k)
            if (row->GetSlot(k) == figure) Tap(row->GetMember("_btnSlot_" + std::to_string(k + 1)));
    }

    bool TimelineOver(LobbyBookShelf* book) {
        return Frames([book] { return !book->IsBusy(); });
    }

    std::string LabelText(LobbyBookShelf* book, const std::string& member) const {
        auto* label = book->Get<engine::Label>(member);
        return label != nullptr ? label->getString() : "(none)";
    }
};

// The lords on the shelf: every "shelf_lord" lord but the material-only ones, in shelf order.
std::vector<int> ExpectedLords() {
    const auto* shelf = DataManager::Instance()->GetTable<ShelfLordData>("shelf_lord");
    const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
    std::vector<std::pair<int, int>> ordered;
    for (const auto& row : shelf->GetContainer()) {
        const _LORD_DATA* lord = lords->GetData(row->id);
        if (lord != nullptr && !lord->materialOnly) ordered.emplace_back(row->order, lord->id);
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> ids;
    for (const auto& entry : ordered)
        ids.push_back(entry.second);
    return ids;
}

TEST(LobbyBookShelfLayout, RowsStandFromTheTopAndTheLastRowAtFifty) {
    struct Case {
        int entries;
        std::vector<float> rows;
        float height;
    };
    for (const Case& c : std::vector<Case>{{0, {}, 120.0f},
                                           {1, {50.0f}, 290.0f},
                                           {5, {220.0f, 50.0f}, 460.0f},
                                           {8, {220.0f, 50.0f}, 460.0f},
                                           {9, {390.0f, 220.0f, 50.0f}, 630.0f}}) {
        EXPECT_EQ(LobbyBookShelf::RowPositions(c.entries), c.rows) << c.entries << " entries";
        EXPECT_FLOAT_EQ(LobbyBookShelf::ContentHeight(c.entries), c.height) << c.entries << " entries";
    }
}

TEST_F(LobbyBookShelfTest, TheHubOpensTheBookWithTheShelvesAndTheCollectedStatus) {
    LobbyBookShelf* book = OpenBook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(Received(232), 1);
    EXPECT_EQ(book->GetTab(), LobbyBookShelf::EShelfCategory::Lord);

    // The lords in shelf order without the material-only ones; one figure each.
    std::vector<int> ids;
    for (const _LORD_DATA& lord : book->GetLords())
        ids.push_back(lord.id);
    EXPECT_EQ(ids, ExpectedLords());
    ASSERT_EQ(book->GetLordFigures().size(), book->GetLords().size());
    const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
    for (const auto& row : lords->GetContainer()) {
        if (!row->materialOnly) continue;
        EXPECT_EQ(std::count(ids.begin(), ids.end(), row->id), 0) << row->id;
    }

    // Collected: lords 1 and 2 at their top level (crown), lord 3 not at it; the others not collected.
    for (const LobbyBookShelfItemLord* figure : book->GetLordFigures()) {
        const int id = figure->Lord().id;
        const bool collected = id == 1 || id == 2 || id == 3;
        SCOPED_TRACE("lord " + std::to_string(id));
        EXPECT_EQ(figure->GetMember("_sLordImage")->getOpacity(), collected ? 255 : 120);
        EXPECT_EQ(figure->GetMember("_sShelfBottom")->getOpacity(), collected ? 255 : 120);
        EXPECT_EQ(figure->GetMember("_sMaxLevelCrown")->isVisible(), id == 1 || id == 2);
        EXPECT_EQ(figure->GetMember("_sUpgradeCloth")->isVisible(), collected && figure->Lord().grade > 4);
        EXPECT_FALSE(figure->GetMember("_sFocus")->isVisible());
    }
    // The generals: 10 to 13 collected.
    ASSERT_EQ(book->GetGeneralFigures().size(), book->GetGenerals().size());
    for (std::size_t i = 0; i < book->GetGenerals().size(); ++i) {
        const int id = book->GetGenerals()[i].id;
        EXPECT_EQ(book->GetGeneralFigures()[i]->GetMember("_sGeneralImage")->getOpacity(),
                  id >= 10 && id <= 13 ? 255 : 120)
            << "general " << id;
    }

    // The shelf's rows stand where the geometry puts them, four figures a row.
    auto* view = book->Get<engine::ScrollView>("_scrollViewLord");
    ASSERT_NE(view, nullptr);
    engine::Node* list = view->getContainer();
    ASSERT_NE(list, nullptr);
    const std::vector<float> ys = LobbyBookShelf::RowPositions(static_cast<int>(ids.size()));
    ASSERT_EQ(list->getChildren().size(), ys.size());
    for (engine::Node* child : list->getChildren()) {
        auto* row = dynamic_cast<LobbyBookShelfItem*>(child);
        ASSERT_NE(row, nullptr);
        EXPECT_FLOAT_EQ(row->getPositionY(), ys[static_cast<std::size_t>(row->GetRowIndex())]);
    }
    EXPECT_FLOAT_EQ(list->getContentSize().height,
                    LobbyBookShelf::ContentHeight(static_cast<int>(ids.size())));
}

TEST_F(LobbyBookShelfTest, AFigureOpensThePanelAndTheOtherShelfClosesItWhileTimelinesLockTheTabs) {
    LobbyBookShelf* book = OpenBook();
    ASSERT_NE(book, nullptr);
    ASSERT_GE(book->GetLordFigures().size(), 2u);

    TapFigure(book->GetLordFigures()[1]);
    EXPECT_EQ(book->GetFocused(), 1);
    EXPECT_TRUE(book->IsPanelOpen());
    ASSERT_TRUE(book->IsBusy());  // "In" runs
    EXPECT_TRUE(book->GetLordFigures()[1]->GetMember("_sFocus")->isVisible());
    EXPECT_TRUE(book->GetMember("_nLordBasic")->isVisible());

    // While "In" runs the category tab does nothing.
    TapIn(book, "_tabGeneral");
    EXPECT_EQ(book->GetTab(), LobbyBookShelf::EShelfCategory::Lord);
    ASSERT_TRUE(TimelineOver(book));

    // Another figure switches the content without a timeline.
    TapFigure(book->GetLordFigures()[0]);
    EXPECT_EQ(book->GetFocused(), 0);
    EXPECT_FALSE(book->IsBusy());
    EXPECT_FALSE(book->GetLordFigures()[1]->GetMember("_sFocus")->isVisible());

    // The detail sub-tab shows the level-1 stats; Max those of the top level.
    TapIn(book, "_tabInfoDetail");
    EXPECT_EQ(book->GetSubTab(), LobbyBookShelf::EShelfSubCategory::Detail);
    EXPECT_TRUE(book->GetMember("_nLordDetail")->isVisible());
    EXPECT_FALSE(book->GetMember("_nLordBasic")->isVisible());
    const _LORD_DATA& lord = book->GetLords()[0];
    EXPECT_EQ(LabelText(book, "soldier_value"), std::to_string(lord.baseStat[0] + [&] {
                  const auto* ups = DataManager::Instance()->GetTable<LordStatUpData>("lord_stat_up");
                  return ups->GetData(lord.statUpKey[0], 1)->increase;
              }()));
    const std::string atOne = LabelText(book, "soldier_value");
    TapIn(book, "_btnMax");
    EXPECT_NE(LabelText(book, "soldier_value"), atOne);

    // The other shelf runs "Out" first; at its end nothing is focused and the general shelf shows.
    TapIn(book, "_tabGeneral");
    EXPECT_TRUE(book->IsBusy());
    EXPECT_EQ(book->GetTab(), LobbyBookShelf::EShelfCategory::Lord);
    ASSERT_TRUE(TimelineOver(book));
    EXPECT_EQ(book->GetTab(), LobbyBookShelf::EShelfCategory::General);
    EXPECT_EQ(book->GetFocused(), -1);
    EXPECT_FALSE(book->IsPanelOpen());
    EXPECT_FALSE(book->GetLordFigures()[0]->GetMember("_sFocus")->isVisible());
    EXPECT_TRUE(book->GetMember("_scrollViewGeneral")->isVisible());
    EXPECT_FALSE(book->GetMember("_nSubTab")->isVisible());
    EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey(LobbyBookShelf::kCategoryKey, -1), 1);
}

TEST_F(LobbyBookShelfTest, TheGeneralLevelWrapsWithinItsClassAndAnotherGeneralStartsAtLevelOne) {
    LobbyBookShelf* book = OpenBook(1);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->GetTab(), LobbyBookShelf::EShelfCategory::General);  // the shelf kept from last time
    ASSERT_GE(book->GetGeneralFigures().size(), 2u);
    TapFigure(book->GetGeneralFigures()[0]);
    ASSERT_TRUE(TimelineOver(book));
    EXPECT_FALSE(book->GetMember("_tabInfoBasic")->isVisible());
    EXPECT_TRUE(book->GetMember("_nGeneral")->isVisible());
    EXPECT_EQ(LabelText(book, "_vGeneralLevel"), "1/10");

    // Class C: Prev at 1 gives 10, Next at 10 gives 1.
    TapIn(book, "_btnPrev");
    EXPECT_EQ(book->GetGeneralLevel(), 10);
    EXPECT_EQ(LabelText(book, "_vGeneralLevel"), "10/10");
    const _GENERAL_DATA& general = book->GetGenerals()[0];
    const auto* trains = DataManager::Instance()->GetTable<GeneralTrainNewData>("general_train_new");
    EXPECT_EQ(LabelText(book, "_hpLabelBasic"), std::to_string(general.hp + trains->GetData(1, 10)->hpBonus));
    EXPECT_EQ(LabelText(book, "_hpLabelUpgrade"),
              std::to_string(general.rageHp + trains->GetData(1, 10)->hpBonus));
    TapIn(book, "_btnNext");
    EXPECT_EQ(book->GetGeneralLevel(), 1);

    // Class S (its button is bound by handler only): level 1, and Prev wraps to 40.
    engine::ControlButton* classS = nullptr;
    for (engine::Node* child : book->GetMember("_nGeneral")->getChildren()) {
        auto* button = dynamic_cast<engine::ControlButton*>(child);
        if (button != nullptr && button->getTitleForState(engine::ControlState::Normal) == "S")
            classS = button;
    }
    ASSERT_NE(classS, nullptr);
    TapIn(book, "_btnNext");
    Tap(classS);
    EXPECT_EQ(book->GetGeneralClass(), 4);
    EXPECT_EQ(book->GetGeneralLevel(), 1);
    TapIn(book, "_btnPrev");
    EXPECT_EQ(LabelText(book, "_vGeneralLevel"), "40/40");

    // Another general keeps the class and starts at level 1.
    TapFigure(book->GetGeneralFigures()[1]);
    EXPECT_EQ(book->GetGeneralClass(), 4);
    EXPECT_EQ(book->GetGeneralLevel(), 1);
    EXPECT_EQ(LabelText(book, "_generalNameLabelBasic"), book->GetGenerals()[1].name);
}

TEST_F(LobbyBookShelfTest, TheBackButtonReturnsToTheLobby) {
    LobbyBookShelf* book = OpenBook();
    ASSERT_NE(book, nullptr);
    TapIn(book, "_btnBack");
    EXPECT_TRUE(Frames([] {
        auto* scene = dynamic_cast<LobbyScene*>(engine::Director::getInstance().getRunningScene());
        return scene != nullptr && scene->GetLayer() != nullptr &&
               dynamic_cast<LobbyUI*>(scene->GetLayer()->GetScreen()) != nullptr;
    }));
}

}  // namespace
}  // namespace lobby_ui_test
