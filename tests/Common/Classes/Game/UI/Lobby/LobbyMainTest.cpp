// The hub's main screen over the account signed in through the loopback lobby server: the menu locks by
// story stage, the national buff by the deck's nation, the lord-card count, the review exception, empty
// or unknown deck slots, the reward cube, and a language change under open screens.
#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Value.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Scale9Sprite.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace lobby_ui_test {
namespace {

template <class T>
T* Table(const char* name) {
    return DataManager::Instance()->GetTable<T>(name);
}

class LobbyMainTest : public LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        LogIn();
        EnterIdleLobby();
    }
    bool Shown(const char* member) const {
        engine::Node* node = hub_->GetMember(member);
        EXPECT_NE(node, nullptr) << member;
        return node != nullptr && node->isVisible();
    }
    std::string Text(const char* member) const { return engine::testing::labelText(hub_->GetMember(member)); }
    // The rows are the loaded tables' own: a test changes a value for its case (the tables are read again
    // for every test).
    static _STORY_AREA_DATA& StageRow(int stage) {
        return *Table<StoryAreaData>("conquest_new_stage")
                    ->GetContainer()[static_cast<std::size_t>(stage - 1)];
    }
    static void SetReviewExcept(int value) {
        Table<GameConfigData>("game_config")->GetContainer().front()->reviewExcept = value;
    }
};

// The menu locks: above stage 61 nothing is locked and the table is not read; up to 61 the stage's row's
// four flags lock the lord, general, item and multiplayer menus; a stage the table does not hold reads as
// its first row.
TEST_F(LobbyMainTest, TheMenuLocksFollowTheStoryStagesRow) {
    struct Case {
        int stage;
        bool rowFlags[4];  // written into row 61
        bool locked[4];    // lord, general, item, multiplayer
    };
    const Case cases[] = {
        {62, {true, true, true, true}, {false, false, false, false}},
        {61, {false, true, false, true}, {false, true, false, true}},
        {61, {true, false, true, false}, {true, false, true, false}},
        {61, {false, false, false, false}, {false, false, false, false}},
        {1, {false, false, false, false}, {true, true, true, true}},  // row 1 locks everything
        {0, {false, false, false, false}, {true, true, true, true}},  // no row: the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + " flags " + std::to_string(c.rowFlags[0]) +
                     std::to_string(c.rowFlags[1]) + std::to_string(c.rowFlags[2]) +
                     std::to_string(c.rowFlags[3]));
        for (int f = 0; f < 4; ++f)
            StageRow(61).menuLock[f] = c.rowFlags[f];
        account().userInfo.storyStage = static_cast<std::uint32_t>(c.stage);
        hub_->SetLockButton();
        EXPECT_EQ(Shown("_sLockLord"), c.locked[0]);
        EXPECT_EQ(Shown("_nIconLord"), !c.locked[0]);
        EXPECT_EQ(Shown("_sLockGeneral"), c.locked[1]);
        EXPECT_EQ(Shown("_sIconGeneral"), !c.locked[1]);
        EXPECT_EQ(Shown("_sLockItem"), c.locked[2]);
        EXPECT_EQ(Shown("_sIconItem"), !c.locked[2]);
        EXPECT_EQ(Shown("_sLockMulty"), c.locked[3]);
        engine::ControlButton* multi = Button("_btnGameMultiStart");
        const std::string disabled = engine::testing::displayedFrameName(
            multi->getBackgroundSpriteForState(engine::ControlState::Disabled));
        EXPECT_EQ(disabled, c.locked[3] ? "button_start_multi_dis.png" : "button_start_multi.png");
    }
    // A locked menu shows its notice instead of its page; the unlocked one opens.
    StageRow(61).menuLock[0] = true;
    StageRow(61).menuLock[1] = false;
    account().userInfo.storyStage = 61;
    hub_->SetLockButton();
    TapMember("_btnLordMenu");
    FramesFor(0.5);
    EXPECT_EQ(Notices(), (std::vector<int>{NoticePopUpUI::kCustomKind}));
    EXPECT_FALSE(hub_->IsPageOpen());
    TapNoticeOk();
    FramesFor(0.1);
    TapMember("_btnGeneralMenu");
    ASSERT_TRUE(Frames([this] { return hub_->IsPageOpen(); }));
}

// The national buff: the deck generals of the account's nation count; the "national_buff" row of that
// count gives the bonus (12 for five, the first row's 3 for none), in the nation's colour.
TEST_F(LobbyMainTest, TheNationalBuffCountsTheDecksGeneralsOfTheAccountsNation) {
    struct Case {
        int nation;
        int fifthGeneral;
        const char* bonus;
    };
    // The sample deck: generals 10, 14, 6 and 2 of nation 2, then the fifth card's general.
    for (const Case& c : {Case{2, 18, "+12"}, Case{2, 13, "+8"}, Case{3, 13, "+3"}, Case{1, 13, "+3"}}) {
        SCOPED_TRACE("nation " + std::to_string(c.nation) + ", fifth general " +
                     std::to_string(c.fifthGeneral));
        account().userInfo.nationId = static_cast<std::uint8_t>(c.nation);
        account().GetGeneralCardInfo(1005)->generalId = static_cast<std::uint16_t>(c.fifthGeneral);
        hub_->SetNationalBuff();
        EXPECT_EQ(Text("_tBuffPercent"), c.bonus);
        EXPECT_EQ(Text("_tNationalBuff"),
                  "Army of " + std::string(TextManager::Instance()->GetText(
                                   ("nationalbuff_national_" + std::to_string(c.nation)).c_str())));
        const engine::Color3B colour = SetCountryColor(c.nation);
        EXPECT_EQ(hub_->GetMember("_tBuffPercent")->getColor().r, colour.r);
        EXPECT_EQ(hub_->GetMember("_tBuffPercent")->getColor().g, colour.g);
        EXPECT_TRUE(Shown("_nodeNational"));
    }
}

TEST_F(LobbyMainTest, TheLordCardCountShowsTheCardsBesideTheDecksOne) {
    ASSERT_EQ(account().lordCards.size(), 3u);
    EXPECT_TRUE(Shown("_vLordCardCount"));
    EXPECT_EQ(Text("_vLordCardCount"), "2");
    account().lordCards.erase(902);
    account().lordCards.erase(903);
    hub_->refreshLordCount();
    EXPECT_FALSE(Shown("_vLordCardCount"));
    account().lordCards.clear();
    hub_->refreshLordCount();
    EXPECT_FALSE(Shown("_vLordCardCount"));
}

// The review-exception value 0 hides the daily strip, the achievement, daily-mission and monthly-gold
// menus and keeps the achievement and mission buttons off; non-zero shows them and the day's count.
TEST_F(LobbyMainTest, TheReviewExceptionShowsOrHidesTheDailyAndAchievementMenus) {
    account().userInfo.dailyMissionDone = 2;
    account().userInfo.dailyMissionTotal = 5;
    for (int review : {0, 1}) {
        SCOPED_TRACE("review exception " + std::to_string(review));
        SetReviewExcept(review);
        hub_->RefreshLobbyUI();
        hub_->SetEnableButton(true);
        const bool shown = review != 0;
        EXPECT_EQ(Shown("_nodeDaily"), shown);
        EXPECT_EQ(Shown("_achievementNode"), shown);
        EXPECT_EQ(Shown("_nDailyAchievement"), shown);
        EXPECT_EQ(Shown("_nMonthlyGoldDay"), shown);
        EXPECT_EQ(Button("_btnAchievement")->isEnabled(), shown);
        EXPECT_EQ(Button("_btnMission")->isEnabled(), shown);
        if (shown) {
            EXPECT_EQ(Text("_tDaily"), "Today 2/5");
        }
    }
    // All done: no strip even with the value.
    account().userInfo.dailyMissionDone = 5;
    hub_->SetDaily();
    EXPECT_FALSE(Shown("_nodeDaily"));
}

// A deck slot without a card, or with a card the account does not hold, stays hidden; the others show
// their general.
TEST_F(LobbyMainTest, EmptyAndUnknownDeckSlotsStayHidden) {
    account().userInfo.deck.generals = {1001, 0, 777777, 1004, 1005};
    hub_->SetGeneral();
    hub_->SetNationalBuff();
    const bool expected[5] = {true, false, false, true, true};
    for (int n = 0; n < 5; ++n) {
        const std::string slot = "_generalNode_" + std::to_string(n + 1);
        EXPECT_EQ(Shown(slot.c_str()), expected[n]) << slot;
    }
    EXPECT_EQ(Text("_tGeneralName_1_5"), "Jory Oakheart");
    account().userInfo.deck.generals.clear();  // a deck the server sent short
    hub_->SetGeneral();
    EXPECT_FALSE(Shown("_generalNode_1"));
    account().userInfo.deck.lord = 0;  // no lord card
    hub_->SetLord();
    EXPECT_FALSE(Shown("_loadNode"));
}

TEST_F(LobbyMainTest, TheRewardCubeMarkAndTheSmallMarksFollowTheAccount) {
    struct Cube {
        int state;
        bool shown;
        const char* text;
    };
    for (const Cube& c : {Cube{1, true, "n"}, Cube{2, true, "o"}, Cube{0, false, ""}}) {
        hub_->SetCubeState(c.state);
        EXPECT_EQ(Shown("_sBoxState"), c.shown) << c.state;
        if (c.shown) {
            EXPECT_EQ(Text("_tBoxState"), c.text);
        }
    }
    hub_->SetCubeState(2);
    hub_->SetCubeState(7);  // no such state: nothing changes
    EXPECT_TRUE(Shown("_sBoxState"));
    EXPECT_EQ(Text("_tBoxState"), "o");

    EXPECT_TRUE(Shown("_nRemainDay"));
    EXPECT_EQ(Text("_tRemainDay"), "12");
    account().userInfo.monthlyGoldDays = 0;
    hub_->SetRemainDay();
    EXPECT_FALSE(Shown("_nRemainDay"));
    EXPECT_TRUE(Shown("_nFreeCard"));
    EXPECT_FALSE(Shown("_nHotCard"));
    account().userInfo.freeLordCard = false;
    hub_->SetFreeCard();
    EXPECT_FALSE(Shown("_nFreeCard"));
    EXPECT_TRUE(Shown("_nHotCard"));
    EXPECT_FALSE(Shown("_nEmptyEnergy"));
    account().userInfo.energy = 0;
    hub_->SetEmptyEnergy();
    EXPECT_TRUE(Shown("_nEmptyEnergy"));
}

// A language change reads the tables again; the rows an open screen holds stay valid until the hub goes.
TEST_F(LobbyMainTest, ALanguageChangeKeepsTheRowsOpenScreensHold) {
    const auto* lords = Table<LordData>("lord");
    const _LORD_DATA* held = lords->GetData(1);
    const std::string name = held->name;
    hub_->Callback(CALLBACK_OPEN_FULL_OPTIONS, nullptr);
    ASSERT_EQ(hub_->GetPopupKind(), LobbyUI::LobbyPopup::FullOptions);
    hub_->Callback(CALLBACK_LANGUAGE_CHANGED, engine::Integer::create(NOTIONAL_KOR));
    EXPECT_NE(Table<LordData>("lord"), lords) << "the tables were read again";
    EXPECT_GT(hub_->GetRetiredTableCount(), 0u);
    EXPECT_EQ(held->name, name) << "the old row is still there";
    EXPECT_EQ(TextManager::Instance()->GetLocationCode(), NOTIONAL_KOR);
    EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey("Language", -1), NOTIONAL_KOR);
    EXPECT_EQ(Text("_vLordName"), name) << "the main screen written again (the sample texts are alike)";
    // Without the full options popup the code does nothing.
    hub_->Callback(CALLBACK_FULL_OPTIONS_CLOSED, nullptr);
    const std::size_t retired = hub_->GetRetiredTableCount();
    hub_->Callback(CALLBACK_LANGUAGE_CHANGED, engine::Integer::create(NOTIONAL_ENG));
    EXPECT_EQ(hub_->GetRetiredTableCount(), retired);
    EXPECT_EQ(TextManager::Instance()->GetLocationCode(), NOTIONAL_KOR);
}

}  // namespace
}  // namespace lobby_ui_test
