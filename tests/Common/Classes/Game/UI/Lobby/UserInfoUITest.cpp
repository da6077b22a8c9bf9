// The top bar over the hub, with the account signed in through the loopback lobby server: what it shows
// on each page index (its groups, title and help page), the energy texts and timers, the level bar and
// panel, the buttons and their codes, the mail count.
#include <set>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Engine/Base/Value.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace lobby_ui_test {
namespace {

// The codes the bar sends, recorded.
class RecordingTarget : public CallbackInterface {
public:
    void Callback(CallbackType code, engine::Ref* object) override {
        codes.push_back(code);
        auto* boxed = dynamic_cast<engine::Integer*>(object);
        objects.push_back(boxed != nullptr ? boxed->getValue() : -1);
    }
    std::vector<int> codes;
    std::vector<int> objects;
};

class UserInfoUITest : public LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        LogIn();
        EnterIdleLobby();
        bar_ = hub_->GetTopBar();
        ASSERT_NE(bar_, nullptr);
    }
    bool Shown(const char* member) const {
        engine::Node* node = bar_->GetNode(member);
        EXPECT_NE(node, nullptr) << member;
        return node != nullptr && node->isVisible();
    }
    std::string Text(engine::Node* label) const { return engine::testing::labelText(label); }
    UserInfoUI* bar_ = nullptr;
};

// The groups each page index shows, its title and its help page.
TEST_F(UserInfoUITest, EachPageIndexShowsItsGroupsTitleAndHelpPage) {
    struct Row {
        std::vector<int> indexes;
        std::set<std::string> groups;
        const char* title;  // the text shown ("" none)
        int help;
    };
    const std::set<std::string> page = {"_nDefault", "_nBackHelp", "_nCoinDefault", "_nCashDefault"};
    auto with = [&page](std::initializer_list<const char*> extra) {
        std::set<std::string> groups = page;
        groups.insert(extra.begin(), extra.end());
        return groups;
    };
    const Row rows[] = {
        {{0}, {"_nLobby"}, "", 0},
        {{1}, with({"_nLifeDefault"}), "Scenarios", 0},
        {{2}, with({"_nHelp"}), "Deck", 5},
        {{3, 4, 5}, with({"_nHelp"}), "Train generals", 5},
        {{6}, with({"_nHelp"}), "Lords", 2},
        {{7}, with({"_nHelp"}), "Strengthen lords", 3},
        {{8}, with({"_nJadeShop"}), "Shop", 0},
        {{9}, with({"_nHelp"}), "Merge lords", 4},
        {{10}, with({"_nHelp"}), "Promote lords", 12},
        {{11}, with({"_nHelp"}), "Sell lords", 2},
        {{12}, with({"_nHelp"}), "Promotion slots", 13},
        {{13}, with({"_nLifeDefault", "_nHelp"}), "Lord details", 1},
        {{14}, with({"_nGlaze", "_nHelp"}), "Dice", 7},
        {{15}, with({"_nGlaze", "_nHelp"}), "Cups", 8},
        {{16}, with({"_nGlaze"}), "Reward cubes", 0},
        {{17}, with({"_nJade"}), "Friends", 0},
        {{18}, with({"_nLifeDefault"}), "Rankings", 0},
        {{19}, with({"_nLifeDefault"}), "Feats", 0},
        {{20}, with({"_nLifeDefault"}), "", 0},
        {{21}, with({"_nLifeDefault"}), "Play online", 0},
        {{22, 23, 24, 26, 27, 28, 29, 30, 31}, with({"_nJadeShop"}), "Shop", 0},
        {{25}, with({"_nJadeShop"}), "", 0},
        {{32, 33}, with({"_nLifeDefault"}), "Story", 0},
        {{34, 35}, with({"_nLifeDefault"}), "", 0},
    };
    const char* const groups[] = {"_nLobby",       "_nDefault",     "_nBackHelp", "_nCoinDefault",
                                  "_nCashDefault", "_nLifeDefault", "_nGlaze",    "_nHelp",
                                  "_nJade",        "_nJadeShop"};
    for (const Row& row : rows) {
        for (int index : row.indexes) {
            SCOPED_TRACE("index " + std::to_string(index));
            bar_->SetSceneIndex(index);
            for (const char* group : groups)
                EXPECT_EQ(Shown(group), row.groups.count(group) == 1) << group;
            for (int layer = 1; layer <= UserInfoUI::kTitleLayers; ++layer)
                EXPECT_EQ(Text(bar_->GetTitle(layer)), row.title) << "title layer " << layer;
            EXPECT_EQ(bar_->GetHelpScene(), row.help);
            EXPECT_EQ(bar_->GetHaveBackButton(), index != 0);
            const bool shop = (index >= 22 && index <= 24) || (index >= 26 && index <= 31);
            EXPECT_EQ(bar_->IsShopScene(), shop);
        }
    }
}

// Below the maximum the timer counts down what is left of the energy period (480 s in the sample data);
// at the maximum both read "00:00" and both energy buttons stay off; charged seconds past the period
// never give a negative time.
TEST_F(UserInfoUITest, TheEnergyTimerCountsTheRestOfThePeriodAndStopsAtTheMaximum) {
    struct Case {
        int energy;
        std::uint32_t charged;
        const char* timer;
        bool buyable;
    };
    for (const Case& c :
         {Case{3, 200, "4:40", true}, Case{0, 0, "8:00", true}, Case{4, 479, "0:01", true},
          Case{4, 900, "0:00", true}, Case{5, 200, "00:00", false}, Case{7, 0, "00:00", false}}) {
        SCOPED_TRACE(std::to_string(c.energy) + " energy, " + std::to_string(c.charged) + " s charged");
        account().userInfo.energy = static_cast<std::uint8_t>(c.energy);
        account().userInfo.energyChargeSeconds = c.charged;
        bar_->SetUserUI();
        EXPECT_EQ(Text(bar_->GetEnergyTimer()), c.timer);
        EXPECT_EQ(Text(bar_->GetEnergyTimerDefault()), c.timer);
        EXPECT_EQ(Text(bar_->GetEnergyText()), std::to_string(c.energy) + "/5");
        bar_->SetEnableButton(true);
        EXPECT_EQ(bar_->GetBuyEnergyButton()->isEnabled(), c.buyable);
        EXPECT_EQ(bar_->GetBuyEnergyDefaultButton()->isEnabled(), c.buyable);
        bar_->SetEnableChargeButton(true);
        EXPECT_EQ(bar_->GetBuyEnergyButton()->isEnabled(), c.buyable);
    }
}

TEST_F(UserInfoUITest, TheLevelBarIsTheShareOfTheLevelsSpanAndEmptyWhenTheSpanIsZero) {
    // Level 7 of the sample data starts at 2400 experience and spans 700.
    const auto* levels = DataManager::Instance()->GetTable<ExpUserData>("exp_user");
    _EXP_USER_DATA& row = *levels->GetContainer()[6];
    row.values[1] = 2400;
    row.values[2] = 700;
    account().userInfo.level = 7;
    account().userInfo.userExp = 2750;
    bar_->SetUserUI();
    EXPECT_FLOAT_EQ(bar_->GetLevelProgress()->getScaleX(), 0.5f);
    EXPECT_EQ(Text(bar_->GetNode("_vUserLevel")), "7");
    row.values[2] = 0;
    bar_->SetUserUI();
    EXPECT_FLOAT_EQ(bar_->GetLevelProgress()->getScaleX(), 0.0f);
    row.values[2] = 700;
    account().userInfo.userExp = 100;  // below the level's start
    bar_->SetUserUI();
    EXPECT_FLOAT_EQ(bar_->GetLevelProgress()->getScaleX(), 0.0f);
}

// The level panel's next-level line: the first bonus the next level raises; at level 60 the row is
// compared with itself, so the line is hidden and the percent icon stays.
TEST_F(UserInfoUITest, TheNextLevelLineNamesTheFirstBonusTheNextLevelRaises) {
    const auto* levels = DataManager::Instance()->GetTable<ExpUserData>("exp_user");
    struct Case {
        int level;
        bool line;
    };
    for (const Case& c : {Case{7, true}, Case{60, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        account().userInfo.level = static_cast<std::uint8_t>(c.level);
        bar_->SetlevelBonusText();
        EXPECT_EQ(bar_->GetNextLevelBonus()->isVisible(), c.line);
        EXPECT_EQ(bar_->GetNextLevelBonusNum()->isVisible(), c.line);
        const _EXP_USER_DATA& now = *levels->GetData(c.level);
        EXPECT_EQ(Text(bar_->GetNode("_trankingbonusnum")), "+" + std::to_string(now.values[5]));
        EXPECT_EQ(Text(bar_->GetNode("_tInventoryNum")), "+" + std::to_string(now.values[8]));
        if (!c.line) {
            EXPECT_TRUE(bar_->GetPercentIcon()->isVisible());
        }
    }
    // Only the multiplayer bonus changes: it is the line, with its difference.
    _EXP_USER_DATA& eight = *levels->GetContainer()[7];
    const _EXP_USER_DATA& seven = *levels->GetData(7);
    for (int column = 5; column <= 8; ++column)
        eight.values[column] = seven.values[column];
    eight.values[6] = seven.values[6] + 4;
    account().userInfo.level = 7;
    bar_->SetlevelBonusText();
    EXPECT_EQ(Text(bar_->GetNextLevelBonus()), "Online match bonus");
    EXPECT_EQ(Text(bar_->GetNextLevelBonusNum()), "+4");
    EXPECT_TRUE(bar_->GetPercentIcon()->isVisible());
    // Only the inventory: the line without the percent icon.
    eight.values[6] = seven.values[6];
    eight.values[8] = seven.values[8] + 5;
    bar_->SetlevelBonusText();
    EXPECT_EQ(Text(bar_->GetNextLevelBonus()), "Card slots");
    EXPECT_FALSE(bar_->GetPercentIcon()->isVisible());
}

// Each button's code to the bar's target; a buy button whose tag names no shop page sends nothing and
// leaves the bar working.
TEST_F(UserInfoUITest, TheButtonsSendTheirCodesAndABuyTagAboveSixLeavesTheBarWorking) {
    RecordingTarget target;
    bar_->SetCallbackTarget(&target);
    bar_->SetEnableButton(true);
    struct Case {
        const char* button;
        int tag;  // -1: as laid out
        int code;
        int object;
    };
    const Case cases[] = {
        {"_btnBuyCoin", -1, CALLBACK_GOTO_SHOP, SCENEINDEX_SHOP_COIN},
        {"_btnBuyCash", -1, CALLBACK_GOTO_SHOP, SCENEINDEX_SHOP_CASH},
        {"_btnBuyCash", 4, CALLBACK_GOTO_SHOP, SCENEINDEX_SHOP_ITEM},
        {"_btnBuyEnergy", -1, CALLBACK_OPEN_ENERGY, -1},
        {"_btnMailbox", -1, CALLBACK_OPEN_MAILBOX, -1},
        {"_btnOption", -1, CALLBACK_OPEN_OPTIONS, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        target.codes.clear();
        target.objects.clear();
        auto* button = dynamic_cast<engine::ControlButton*>(bar_->GetNode(c.button));
        ASSERT_NE(button, nullptr);
        const int tag = button->getTag();
        if (c.tag >= 0) button->setTag(c.tag);
        Tap(button);
        button->setTag(tag);
        ASSERT_EQ(target.codes, (std::vector<int>{c.code}));
        EXPECT_EQ(target.objects.front(), c.object);
        bar_->SetEnableButton(true);
    }
    auto* coin = dynamic_cast<engine::ControlButton*>(bar_->GetNode("_btnBuyCoin"));
    target.codes.clear();
    coin->setTag(9);
    Tap(coin);
    EXPECT_TRUE(target.codes.empty());
    EXPECT_TRUE(coin->isEnabled()) << "the bar still works";
    EXPECT_TRUE(dynamic_cast<engine::ControlButton*>(bar_->GetNode("_btnOption"))->isEnabled());
    // While the hub's exit question is up, the buy, option and mailbox buttons do nothing.
    bar_->SetExitConfirmation(true);
    coin->setTag(0);
    for (const char* button : {"_btnBuyCoin", "_btnOption", "_btnMailbox"})
        Tap(bar_->GetNode(button));
    EXPECT_TRUE(target.codes.empty());
    bar_->SetExitConfirmation(false);
    bar_->SetCallbackTarget(hub_);
}

// The level panel opens from its button on the main page (the lobby off meanwhile) and closes with the
// next touch (the lobby on again).
TEST_F(UserInfoUITest, TheLevelPanelOpensFromItsButtonAndClosesWithTheNextTouch) {
    TapBar("_btnLevelInfo");
    EXPECT_TRUE(bar_->IsOpenUserInfo());
    EXPECT_EQ(bar_->GetTimelineName(), "InfoPopupIn");
    EXPECT_FALSE(Button("_btnShop")->isEnabled());
    EXPECT_EQ(Text(bar_->GetNode("_tUserName")), "Aria");
    FramesFor(0.3);
    harness_.tap(engine::Vec2(500.0f, 100.0f));
    EXPECT_EQ(bar_->GetTimelineName(), "InfoPopupOut");
    ASSERT_TRUE(Frames([this] { return !bar_->IsOpenUserInfo(); }));
    EXPECT_TRUE(Button("_btnShop")->isEnabled());
    EXPECT_TRUE(bar_->GetLevelInfoButton()->isEnabled());
    // On a page the button does nothing.
    bar_->SetSceneIndex(SCENEINDEX_FRIEND);
    bar_->onBtn_LevelInfo(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_FALSE(bar_->IsOpenUserInfo());
}

TEST_F(UserInfoUITest, TheMailCountShowsOnceThereIsMailAndTheEnergyTimerRefreshesTheLobby) {
    EXPECT_TRUE(bar_->GetMailCount()->isVisible()) << "the sample account's mails";
    lobby().mailList.clear();
    bar_->SetUserUI();
    EXPECT_FALSE(bar_->GetMailCount()->isVisible());
    auto mail = std::make_shared<_MailInfo>();
    mail->mailId = 5;
    lobby().mailList.push_back(mail);
    lobby().mailList.push_back(std::make_shared<_MailInfo>());
    FramesFor(0.3);
    EXPECT_TRUE(bar_->GetMailCount()->isVisible());
    EXPECT_EQ(Text(bar_->GetMailCount()), "2");
    // The account's energy rose on its timer: the bar asks the hub to show the account again.
    account().userInfo.energy = 0;  // the hub still shows its empty-energy mark
    hub_->SetEmptyEnergy();
    ASSERT_TRUE(hub_->GetMember("_nEmptyEnergy")->isVisible());
    account().userInfo.energy = 4;
    account().energyChanged = true;
    FramesFor(0.3);
    EXPECT_FALSE(account().energyChanged);
    EXPECT_FALSE(hub_->GetMember("_nEmptyEnergy")->isVisible());
    EXPECT_EQ(Text(bar_->GetEnergyText()), "4/5");
}

TEST_F(UserInfoUITest, TheBackButtonLightsWhileHeldAndTheBackKeyActsAsIt) {
    bar_->SetSceneIndex(SCENEINDEX_FRIEND);
    bar_->SetEnableButton(true);
    RecordingTarget target;
    bar_->SetCallbackTarget(&target);
    engine::Node* back = bar_->GetNode("_btnBack");
    const engine::Size size = back->getContentSize();
    const engine::Vec2 centre = back->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    harness_.touchBegan(centre);
    EXPECT_EQ(engine::testing::displayedFrameName(bar_->GetNode("_backSprite")), "button_navi_back_on.png");
    harness_.touchEnded(centre + engine::Vec2(300.0f, -200.0f));  // let go outside
    EXPECT_EQ(engine::testing::displayedFrameName(bar_->GetNode("_backSprite")), "button_navi_back.png");
    EXPECT_TRUE(target.codes.empty());
    harness_.backKey();
    EXPECT_EQ(target.codes, (std::vector<int>{CALLBACK_BACK}));
    EXPECT_FALSE(bar_->GetBackButton()->isEnabled());
    harness_.backKey();  // off now: nothing
    EXPECT_EQ(target.codes.size(), 1u);
    bar_->SetCallbackTarget(hub_);
}

}  // namespace
}  // namespace lobby_ui_test
