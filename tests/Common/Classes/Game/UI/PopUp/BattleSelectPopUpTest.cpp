// The general choice before a battle: the order of the generals by battle kind and side, the HP marks
// and weakened values, the turn texts, the HP the battle costs, the display modes, and the choice by
// touch or by its own count-down only.
#include <gtest/gtest.h>

#include "Common/Classes/Game/Communication/ReplyData.h"
#include "Common/Classes/Game/Logic/Battle.h"
#include "Common/Classes/Game/UI/PopUp/Battle/BattleSelectPopUp.h"
#include "MatchPopUpTestSupport.h"

namespace {

using popup_test::General;

// Effective strength 90 70 65 50 42 (ids 2 4 3 1 5), intellect 90 70 65 56 40 (ids 1 4 3 5 2).
const std::vector<General> kGenerals = {
    {1, 50, 90, 100}, {2, 90, 40, 100}, {3, 95, 95, 49}, {4, 70, 70, 100}, {5, 60, 80, 50}};

class BattleSelectTest : public popup_test::MatchPopUpTest {
protected:
    static constexpr int kAttacker = 1;
    static constexpr int kDefender = 2;
    static constexpr int kFortress = 1001;

    // Both players get the same five generals, so a different order on the two sides comes from
    // the battle kind and the side, not from the lists. The base set-up runs first because the Add
    // calls and the turn work on the match it prepares.
    void SetUp() override {
        popup_test::MatchPopUpTest::SetUp();
        AddPlayer(kAttacker, 0, 0, 30000, 1, kGenerals);
        AddPlayer(kDefender, 1, 1, 40000, 2, kGenerals);
        AddFortress(kFortress, kDefender, 5000, 1);
        SetTurn(0, kAttacker);
    }
    // The player passed in is the one who chooses. SetPopUp comes before Show so that the order,
    // labels and default choice are known when the pop-up appears.
    BattleSelectPopUp* Open(int player, int kind) {
        auto* popup = Make<BattleSelectPopUp>(POPUP_BATTLE_SELECT);
        popup->SetPopUp(player, kFortress, kind);
        Show(popup);
        return popup;
    }
    // Index 0 of the result is slot 1 on screen, so the expected lists read from the first slot
    // on.
    static std::vector<int> Ids(const BattleSelectPopUp* popup) {
        std::vector<int> ids;
        for (const auto& general : popup->GetGenerals())
            ids.push_back(general.first.GetGeneralID());
        return ids;
    }
    // Slots count from 1, like the control names. The touch is sent straight to the button,
    // without asking here whether it is enabled.
    void Press(BattleSelectPopUp* popup, int slot) {
        Button(popup, "_selectButton_" + std::to_string(slot))
            ->sendActionsForControlEvents(engine::control_event::kTouchUpInside);
    }
};

// The expected ids run from the first slot on. The list must not be empty, since the test takes
// its front as the default general.
struct SortCase {
    int kind;
    int chooser;
    std::vector<int> ids;
};

class BattleSelectSortTest : public BattleSelectTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(BattleSelectSortTest, OrdersTheGeneralsByWhatCountsInThisBattle) {
    const SortCase& c = GetParam();
    BattleSelectPopUp* popup = Open(c.chooser, c.kind);
    EXPECT_EQ(Ids(popup), c.ids);
    const _GENERAL_DATA* first =
        DataManager::Instance()->GetTable<GeneralData>("general")->GetData(c.ids.front());
    EXPECT_EQ(LabelText(popup, "_generalNameLabel_1"), first->name);
    // Nobody has touched a button yet: opening the pop-up already records the front general, so a
    // battle has one even if no choice follows. The same getter is read when the defender chooses.
    EXPECT_EQ(BattleManager::Instance()->GetBattleOffenseGeneral(), c.ids.front());
    EXPECT_EQ(BattleManager::Instance()->GetBattleType(), c.kind);
}

// Strength decides both sides of a man-to-man and the siege attacker, intellect the siege
// defender, and a normal battle keeps the list order. General 3 has the highest raw values, 95 and
// 95, but health 49 lowers both to 65. It lands third in the sorted cases, which a sort by raw
// values would not give.
INSTANTIATE_TEST_SUITE_P(KindAndSide, BattleSelectSortTest,
                         ::testing::Values(SortCase{EBattle::ManToMan, 1, {2, 4, 3, 1, 5}},
                                           SortCase{EBattle::ManToMan, 2, {2, 4, 3, 1, 5}},
                                           SortCase{EBattle::Siege, 1, {2, 4, 3, 1, 5}},
                                           SortCase{EBattle::Siege, 2, {1, 4, 3, 5, 2}},
                                           SortCase{EBattle::Normal, 1, {1, 2, 3, 4, 5}}));

TEST_F(BattleSelectTest, MarksAndWeakensByHealthBand) {
    m_match.GetPlayerData_NConst(kAttacker)->RemoveGeneralIndex(1);
    // The health values sit on the edges of the bands: 100 has no mark, 99 and 50 are tired, 49
    // and 0 are exhausted. Strength and intellect stay equal, so differences between slots come
    // from health alone.
    const std::vector<General> band = {
        {11, 80, 60, 100}, {12, 80, 60, 99}, {13, 80, 60, 50}, {14, 80, 60, 49}, {15, 80, 60, 0}};
    AddPlayer(3, 2, 2, 1000, 3, band);
    BattleSelectPopUp* popup = Open(3, EBattle::Normal);  // keeps the list order
    // The figures follow value * (40 + 60 * health / 100) / 100, rounded down. Health 50 gives 80
    // * 0.70 = 56, health 49 gives 80 * 0.694 = 55.52, shown as 55, and health 0 still leaves 40
    // percent, 32.
    const char* strength[] = {"80", "79", "56", "55", "32"};
    const char* intellect[] = {"60", "59", "42", "41", "24"};
    const bool tired[] = {false, true, true, false, false};
    const bool exhausted[] = {false, false, false, true, true};
    for (int k = 1; k <= 5; ++k) {
        const std::string n = std::to_string(k);
        SCOPED_TRACE("slot " + n);
        EXPECT_EQ(LabelText(popup, "_strLabel_" + n), strength[k - 1]);
        EXPECT_EQ(LabelText(popup, "_intLabel_" + n), intellect[k - 1]);
        // The two marks exclude each other: an exhausted general must not show the tired mark as
        // well.
        EXPECT_EQ(Visible(popup, "_nTired_" + n), tired[k - 1]);
        EXPECT_EQ(Visible(popup, "_nExhaustion_" + n), exhausted[k - 1]);
    }
    EXPECT_EQ(LabelText(popup, "_tTired_2"), "Tired");
    EXPECT_EQ(LabelText(popup, "_tExhaustion_4"), "Exhausted");
}

struct TurnCase {
    int value;
    const char* key;
};

// The text key comes from a static function of the value alone, so these cases need no match and
// no pop-up.
class TurnTextTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnTextTest, SevenBands) {
    // Compares the characters and not the pointers, as both sides are C strings.
    EXPECT_STREQ(BattleSelectPopUp::TurnTextKey(GetParam().value), GetParam().key);
}

// Each edge is tested from both sides. Above 100 is the first band, the next four are ten wide
// (100-91 down to 70-61), the sixth is twenty wide (60-41), and 40 or less is the last.
INSTANTIATE_TEST_SUITE_P(
    Edges, TurnTextTest,
    ::testing::Values(
        TurnCase{101, "BattleSelectPopUp_Turn1_Text"}, TurnCase{100, "BattleSelectPopUp_Turn2_Text"},
        TurnCase{91, "BattleSelectPopUp_Turn2_Text"}, TurnCase{90, "BattleSelectPopUp_Turn3_Text"},
        TurnCase{81, "BattleSelectPopUp_Turn3_Text"}, TurnCase{80, "BattleSelectPopUp_Turn4_Text"},
        TurnCase{71, "BattleSelectPopUp_Turn4_Text"}, TurnCase{70, "BattleSelectPopUp_Turn5_Text"},
        TurnCase{61, "BattleSelectPopUp_Turn5_Text"}, TurnCase{60, "BattleSelectPopUp_Turn6_Text"},
        TurnCase{41, "BattleSelectPopUp_Turn6_Text"}, TurnCase{40, "BattleSelectPopUp_Turn7_Text"},
        TurnCase{0, "BattleSelectPopUp_Turn7_Text"}));

TEST_F(BattleSelectTest, ASiegeAttackerSeesTurnsAndADefenderTheDamage) {
    // The attacker's first slot holds general 2, who has strength 90 at full health, so no
    // weakening enters the turn count.
    BattleSelectPopUp* attack = Open(kAttacker, EBattle::Siege);
    EXPECT_EQ(LabelText(attack, "_attackTurnLabel_1"), "3 turns");  // strength 90: 81-90
    EXPECT_EQ(LabelText(attack, "_attackTimeLabel_1"), "Turns");
    EXPECT_FALSE(Visible(attack, "_intNode_1"));
    // The defender's order goes by intellect, so slot 1 now holds general 1 with 90. The strength
    // part is hidden here, as the intellect part was for the attacker.
    BattleSelectPopUp* defend = Open(kDefender, EBattle::Siege);
    EXPECT_FALSE(Visible(defend, "_forceNode_1"));
    // Intellect 90 against the fortress's 5000 soldiers, size 1, no support.
    EXPECT_EQ(LabelText(defend, "_intDamegeNumLabel_1"),
              IntToString(CBattle::CalSiegeDamage(90, 5000, 0, 1)));
    // The prompt is built from the name in the fortress table, so it has to match the fortress
    // given to SetPopUp.
    EXPECT_EQ(
        LabelText(defend, "_selectLabel"),
        "Choose a general to defend " +
            DataManager::Instance()->GetTable<FortressData>("fortress")->GetDataByIndex(kFortress)->name);
}

// The cost is kept as text because it is compared with the label as shown.
struct CostCase {
    int kind;
    int chooser;
    const char* cost;
};

class BattleCostTest : public BattleSelectTest, public ::testing::WithParamInterface<CostCase> {};

TEST_P(BattleCostTest, ShowsTheHealthTheBattleCosts) {
    BattleSelectPopUp* popup = Open(GetParam().chooser, GetParam().kind);
    // The cost depends on the kind and the side, not on the general: the five slots show the same
    // number although their health differs.
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(LabelText(popup, "_tReduceHealthValue" + std::to_string(k)), GetParam().cost);
        EXPECT_FALSE(Visible(popup, "_sGinseng" + std::to_string(k)));
    }
    // Without ginseng, opening must not report any as used up.
    EXPECT_TRUE(context_.clearedGinseng.empty());
}

// A man-to-man costs both sides 30, while a siege costs the attacker 40 and the defender 25.
INSTANTIATE_TEST_SUITE_P(KindAndSide, BattleCostTest,
                         ::testing::Values(CostCase{EBattle::ManToMan, 1, "30"},
                                           CostCase{EBattle::ManToMan, 2, "30"},
                                           CostCase{EBattle::Siege, 1, "40"},
                                           CostCase{EBattle::Siege, 2, "25"}));

TEST_F(BattleSelectTest, GinsengReplacesTheCostAndIsSpentOnce) {
    // The flag must be set before opening, because the pop-up reads and spends it while it opens.
    m_match.GetPlayerData_NConst(kAttacker)->SetGinSeng(true);
    BattleSelectPopUp* popup = Open(kAttacker, EBattle::Siege);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_TRUE(Visible(popup, "_sGinseng" + std::to_string(k)));
        EXPECT_FALSE(Visible(popup, "_nodeReduceHealth" + std::to_string(k)));
    }
    // A single entry for five marked slots shows that the ginseng is spent per opening and not per
    // general. No general has been pressed yet, so the spending does not wait for the choice.
    EXPECT_EQ(context_.clearedGinseng, (std::vector<int>{kAttacker}));
    EXPECT_FALSE(m_match.GetPlayerData(kAttacker)->HasGinSeng());
}

TEST_F(BattleSelectTest, ItsOwnCountDownPicksTheFirstGeneralOnce) {
    BattleSelectPopUp* popup = Open(kAttacker, EBattle::Siege);
    popup_test::TypedCountDown* widget = LastCountDown();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->shownType, 6);
    EXPECT_EQ(widget->shownPlayer, kAttacker);
    EXPECT_FLOAT_EQ(widget->shownSeconds, 10.0f);
    // Drops what opening posted, so that the later checks see the posts of the choice alone.
    harness_.clearNotifications();
    // The two steps straddle the ten seconds: nothing may be posted at 9.9, and the choice must be
    // there at 10.1.
    harness_.stepSeconds(9.9);
    EXPECT_TRUE(Posts("PopUp").empty());
    harness_.stepSeconds(0.2);
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"73"}));
    // General 2 leads the siege attacker's order, so running out of time gives the same result as
    // pressing slot 1.
    EXPECT_EQ(popup->GetChosenGeneral(), 2);
    EXPECT_EQ(BattleManager::Instance()->GetBattleOffenseGeneral(), 2);
    // The pop-up has left its parent by now, yet the test still reads from it, so closing must not
    // destroy it at once.
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(BattleSelectTest, AForeignOrLateExpiryNeitherForcesNorRepeatsTheChoice) {
    // With this preference stored the pop-up opens with the whole list shown, so slot 3 can be
    // pressed.
    engine::UserDefault::getInstance().setBoolForKey("ChangeGeneral", true);
    BattleSelectPopUp* popup = Open(kAttacker, EBattle::Siege);
    harness_.clearNotifications();
    // The foreign message carries the same type number, 6, so the pop-up cannot go by the type
    // alone to know its own count-down. The frame after it gives a late reaction time to show up.
    popup_test::PostForeignExpiry("BattleSelect", 6);  // another popup's count-down
    harness_.step(1);
    EXPECT_TRUE(Posts("PopUp").empty());
    EXPECT_FALSE(popup->IsChosen());

    // Slot 3 in the siege attacker's order 2, 4, 3, 1, 5 is general 3, which differs from the
    // default 2.
    Press(popup, 3);
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"73"}));
    EXPECT_EQ(popup->GetChosenGeneral(), 3);
    // Its own count-down running out afterwards changes nothing.
    popup_test::TypedCountDown* widget = LastCountDown();
    ASSERT_NE(widget, nullptr);
    // Three ways to choose again follow: the expiry called by hand, a touch on another slot, and
    // eleven seconds, longer than the full count-down. Each would add a second post or replace
    // general 3 if the first choice did not lock the pop-up.
    widget->expire(0.0f);
    Press(popup, 1);
    harness_.stepSeconds(11.0);
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"73"}));
    EXPECT_EQ(popup->GetChosenGeneral(), 3);
}

TEST_F(BattleSelectTest, OneGeneralModeOffersTheBestInTheMiddle) {
    BattleSelectPopUp* popup = Open(kAttacker, EBattle::ManToMan);
    EXPECT_FALSE(popup->IsAllShown());
    // The button stays off until the intro has played, and 0.6 seconds are enough for that.
    EXPECT_FALSE(Enabled(popup, "_selectButton_1")) << "off during the intro";
    harness_.stepSeconds(0.6);
    EXPECT_TRUE(Enabled(popup, "_selectButton_1"));
    EXPECT_TRUE(Visible(popup, "_characterNode_1"));
    // The same node stands at x 100 when the whole list is shown, so the single-general mode has
    // to move it and not just hide the others.
    EXPECT_EQ(Find(popup, "_characterNode_1")->getPosition(), engine::Vec2(400.0f, 280.0f));
    for (int k = 2; k <= 5; ++k)
        EXPECT_FALSE(Visible(popup, "_characterNode_" + std::to_string(k)));
    EXPECT_EQ(CountDownsRunning(), 1) << "one count-down";
}

TEST_F(BattleSelectTest, ChangingTwiceBringsTheModeBackAndTheLastModeIsStored) {
    BattleSelectPopUp* popup = Open(kAttacker, EBattle::ManToMan);
    harness_.stepSeconds(0.6);
    auto* change = Button(popup, "_changeButton");
    // The title names the mode a touch would lead to, not the present one, so it is the opposite
    // of what IsAllShown tells.
    EXPECT_EQ(change->getTitleForState(engine::ControlState::Normal), "Show all");
    change->sendActionsForControlEvents(engine::control_event::kTouchUpInside);
    // The switch is animated: the mode and title are read after 0.4 seconds, and the nodes two
    // frames later.
    harness_.stepSeconds(0.4);
    EXPECT_TRUE(popup->IsAllShown());
    EXPECT_EQ(change->getTitleForState(engine::ControlState::Normal), "Show best");
    harness_.step(2);
    EXPECT_TRUE(Visible(popup, "_characterNode_5"));
    EXPECT_EQ(Find(popup, "_characterNode_1")->getPosition(), engine::Vec2(100.0f, 280.0f));
    change->sendActionsForControlEvents(engine::control_event::kTouchUpInside);
    harness_.stepSeconds(0.4);
    EXPECT_FALSE(popup->IsAllShown());
    EXPECT_EQ(change->getTitleForState(engine::ControlState::Normal), "Show all");
    // This third change ends in the whole-list mode. That differs from the default, so the stored
    // value can be told from a preference that was never written.
    change->sendActionsForControlEvents(engine::control_event::kTouchUpInside);
    harness_.stepSeconds(0.4);
    Press(popup, 1);
    // The fallback is false, so a missing write fails here. The read comes after the press, when
    // the pop-up has made its choice.
    EXPECT_TRUE(engine::UserDefault::getInstance().getBoolForKey("ChangeGeneral", false));
}

TEST_F(BattleSelectTest, AShortGeneralListLeavesTheRestEmptyAndOff) {
    engine::UserDefault::getInstance().setBoolForKey("ChangeGeneral", true);
    // Both generals have full health, so strength 90 puts general 22 before 21 and the order is
    // the reverse of the list.
    AddPlayer(3, 2, 2, 1000, 3, {{21, 70, 50, 100}, {22, 90, 50, 100}});
    BattleSelectPopUp* popup = Open(3, EBattle::ManToMan);
    EXPECT_EQ(Ids(popup), (std::vector<int>{22, 21}));
    EXPECT_TRUE(Enabled(popup, "_selectButton_2"));
    // Empty slots must be disabled as well as hidden, since there is no general behind them to
    // choose.
    for (int k = 3; k <= 5; ++k) {
        EXPECT_FALSE(Visible(popup, "_characterNode_" + std::to_string(k)));
        EXPECT_FALSE(Enabled(popup, "_selectButton_" + std::to_string(k)));
    }
    harness_.clearNotifications();
    // With a short list the count-down must still find a general: it takes the first slot, 22.
    harness_.stepSeconds(10.1);
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"73"}));
    EXPECT_EQ(popup->GetChosenGeneral(), 22);
}

}  // namespace
