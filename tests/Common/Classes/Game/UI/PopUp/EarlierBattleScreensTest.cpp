// The battle screens of the earlier flow that nothing in a match opens: the offence and defence
// choices (rounded weakened values, the tired portraits, the default choice) and the battle result.
#include <gtest/gtest.h>

#include "Common/Classes/Game/Communication/ReplyData.h"
#include "Common/Classes/Game/UI/PopUp/Battle/BattleDefensePopUp.h"
#include "Common/Classes/Game/UI/PopUp/Battle/BattleOffensePopUp.h"
#include "Common/Classes/Game/UI/PopUp/Battle/BattleResultPopUp.h"
#include "MatchPopUpTestSupport.h"

namespace {

// Fills one match and opens the offence, defence and result screens over it, then reads back
// labels, node visibility, chosen generals and "PopUp" posts. The fixture gives player 1 generals
// whose strength and intellect orders differ from the list order, so a sorted screen can be told
// from an unsorted one. A test builds a screen, fills it with SetPopUp, shows it, and then moves
// simulated time past the intro, the count-down or the outro before it checks what follows.
// BattleManager is shared state: the offence screen writes the battle type and the chosen general
// there.
class EarlierBattleTest : public popup_test::MatchPopUpTest {
protected:
    void SetUp() override {
        popup_test::MatchPopUpTest::SetUp();
        // Effective strength 53 (75 at 50 HP, rounded), 70, 56; intellect 35, 90, 42.
        AddPlayer(1, 0, 0, 30000, 1, {{1, 75, 50, 50}, {2, 70, 90, 100}, {3, 80, 60, 51}});
        // Both generals have full health, and intellect 80 against 40 puts general 5 before
        // general 4 in a siege, the reverse of the order given here.
        AddPlayer(2, 1, 1, 30000, 2, {{4, 60, 40, 100}, {5, 50, 80, 100}});
        AddFortress(1001, 2, 6000, 1);
        SetTurn(0, 1);
    }
    BattleOffensePopUp* Offence(int kind) {
        // The log is emptied first so that the check after Read sees only what loading this layout
        // reports.
        engine::clearAssertionLog();
        auto* popup = Read<BattleOffensePopUp>("BattleOffensePopUp", "common/ccbi/BattleOffensePopUp.ccbi");
        EXPECT_TRUE(engine::assertionLog().empty()) << "a member nobody took";
        popup->SetPopUp(1, kind);
        Show(popup);
        return popup;
    }
    // Keeps the popup's current order, so comparing the result with a list checks the sorting as
    // well as the members.
    static std::vector<int> Ids(const BattleChoicePopUpBase* popup) {
        std::vector<int> ids;
        for (const auto& general : popup->GetGenerals())
            ids.push_back(general.first.GetGeneralID());
        return ids;
    }
};

TEST_F(EarlierBattleTest, TheSlotsRoundTheWeakenedValuesAndMarkTheTired) {
    BattleOffensePopUp* popup = Offence(EBattle::Normal);  // the list's order
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(popup->GetUnboundMembers().empty()) << popup->GetUnboundMembers().front();
    EXPECT_EQ(LabelText(popup, "_strLabel_1"), "53")
        << "75 at 50 HP rounds up where the battle choice truncates";
    EXPECT_EQ(LabelText(popup, "_intLabel_1"), "35");
    EXPECT_EQ(LabelText(popup, "_strLabel_3"), "56");  // 80 x 0.706 = 56.48
    // This mark has its own limit: GeneralCondition calls a general at 99 HP Tired, while here 51
    // HP is left unmarked.
    EXPECT_TRUE(Visible(popup, "_tireNode_1")) << "50 HP is tired";
    EXPECT_FALSE(Visible(popup, "_tireNode_3")) << "51 HP is not";
    // The bar is scaled by HP over 100, so 50 HP gives 0.5, a value a float holds exactly and that
    // can be compared with ==.
    EXPECT_EQ(Find(popup, "_hpSprite_1")->getScaleX(), 0.5f);
    // A list of three leaves the last two slots empty and off.
    EXPECT_EQ(LabelText(popup, "_nameLabel_4"), "");
    EXPECT_FALSE(Enabled(popup, "_selectButton_5"));
}

TEST_F(EarlierBattleTest, TheOffenceChangesKindAndChoosesOnce) {
    BattleOffensePopUp* popup = Offence(EBattle::ManToMan);
    // The duel sorts by effective strength, highest first: 70 for general 2, 56 for general 3 and
    // 53 for general 1.
    EXPECT_EQ(Ids(popup), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(BattleManager::Instance()->GetBattleType(), EBattle::ManToMan);
    Button(popup, "_changeButton")->sendActionsForControlEvents(engine::control_event::kTouchUpInside);
    EXPECT_EQ(popup->GetBattleKind(), EBattle::Siege);
    EXPECT_EQ(Ids(popup), (std::vector<int>{2, 3, 1}));  // intellect 90 42 35
    EXPECT_EQ(LabelText(popup, "_battleTypeLabel"), "Siege");
    EXPECT_EQ(BattleManager::Instance()->GetBattleType(), EBattle::Siege);
    harness_.stepSeconds(0.6);  // the intro
    // Drops whatever was posted while the screen opened, so the final check counts only posts that
    // come from the choice.
    harness_.clearNotifications();
    // Slot 2 holds the second general of the sorted list, which is general 3 and not the general
    // with ID 2.
    Button(popup, "_selectButton_2")->sendActionsForControlEvents(engine::control_event::kTouchUpInside);
    // A further choice during the outro must change nothing: the general stays 3 and a single post
    // follows.
    popup->onSelect(1);
    EXPECT_EQ(popup->GetChosenGeneral(), 3);
    EXPECT_EQ(BattleManager::Instance()->GetBattleOffenseGeneral(), 3);
    harness_.stepSeconds(0.5);  // the outro
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"3"}));
}

TEST_F(EarlierBattleTest, TheDefenceAnswersTheBestGeneralUntilATouchPicksAnother) {
    engine::clearAssertionLog();
    auto* popup = Read<BattleDefensePopUp>("BattleDefensePopUp", "common/ccbi/BattleDefensePopUp.ccbi");
    EXPECT_TRUE(engine::assertionLog().empty()) << "a member nobody took";
    EXPECT_TRUE(popup->GetUnboundMembers().empty()) << popup->GetUnboundMembers().front();
    popup->SetPopUp(1001, 2, 1, 2, EBattle::Siege);
    harness_.clearNotifications();
    Show(popup);
    // The notifications were cleared before Show, so this "0" comes from opening the screen and
    // not from an answer.
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"0"}));
    EXPECT_EQ(popup->GetGeneralDbIndex(), 5) << "intellect 80 first";
    EXPECT_TRUE(Visible(popup, "_rootNode_s"));
    EXPECT_FALSE(Visible(popup, "_rootNode_m"));
    // The opponent's strength is that of player 1's general 2, whose 70 is not weakened at 100 HP.
    EXPECT_EQ(LabelText(popup, "_strLabel_e"), "70");
    harness_.stepSeconds(0.6);
    popup_test::TypedCountDown* widget = LastCountDown();
    ASSERT_NE(widget, nullptr) << "the count-down starts after the intro";
    EXPECT_EQ(widget->shownPlayer, 2);
    // Long enough for the count-down to run out with no touch; the screen then posts "1" and keeps
    // general 5, the one it had preselected.
    harness_.stepSeconds(10.1);
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(popup->GetAnswer(), PopUpBase::ANSWER_NO);
    EXPECT_EQ(popup->GetGeneralDbIndex(), 5);
}

// One row of the help line table. Position 0 selects the offense lines and 1 the defense lines,
// while result 1 is offensewin and 2 is defensewin, so kind 0, position 1, result 2 expects
// popup_battleresult_defense_defensewin.
struct HelpCase {
    int kind;
    int position;
    int result;
    const char* key;  // null: left as laid out
};

class BattleResultHelpTest : public ::testing::TestWithParam<HelpCase> {};

TEST_P(BattleResultHelpTest, ByKindPositionAndResult) {
    const char* key = BattleResultPopUp::HelpKey(GetParam().kind, GetParam().position, GetParam().result);
    // Null is an answer of its own, so it is checked as a pointer; the other keys are compared by
    // their characters and not by their address.
    if (GetParam().key == nullptr) {
        EXPECT_EQ(key, nullptr);
    } else {
        ASSERT_NE(key, nullptr);
        EXPECT_STREQ(key, GetParam().key);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, BattleResultHelpTest,
                         ::testing::Values(HelpCase{0, 0, 1, "popup_battleresult_offense_offensewin"},
                                           HelpCase{0, 0, 2, "popup_battleresult_offense_defensewin"},
                                           HelpCase{0, 1, 1, "popup_battleresult_defense_offensewin"},
                                           HelpCase{0, 1, 2, "popup_battleresult_defense_defensewin"},
                                           HelpCase{0, 0, 3, nullptr}, HelpCase{0, 5, 1, ""},
                                           HelpCase{2, 0, 1, ""}, HelpCase{1, 1, 2, ""}));

TEST_F(EarlierBattleTest, TheResultShowsTheRestAtTheSecondPlayersPlaceAndCloses) {
    auto* popup = Make<BattleResultPopUp>(POPUP_BATTLE_RESULT);
    popup->SetPopUp("player 1", "player 2", "gen01", "gen02", 1200, 0, 70, 60, 800, 0, 1, EBattle::Siege, 1,
                    0, 4);
    harness_.clearNotifications();
    Show(popup);
    EXPECT_TRUE(Posts("PopUp").empty());
    // The loss is passed as a plain 1200, and the screen adds the minus sign and the thousands
    // separator.
    EXPECT_EQ(LabelText(popup, "_lostMilitaryValueLabel_1"), "-1,200");
    // Goes through all four labels so that a rest shown at a wrong place fails as well, with the
    // label's number in the message.
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(Visible(popup, "_restMilitaryValueLabel_" + std::to_string(n)), n == 2) << n;
    EXPECT_EQ(LabelText(popup, "_restMilitaryValueLabel_2"), "+800");
    EXPECT_EQ(Find(popup, "_playerNameLabel_2")->getColor(), engine::Color3B(16, 138, 221));
    EXPECT_EQ(FrameOf(popup, "_resultSprite_1"), "UI_sin_result_icon_2.png");
    EXPECT_EQ(FrameOf(popup, "_generalSprite_2"), "UI_char_2_gen02_02.png");
    EXPECT_EQ(LabelText(popup, "_helpLabel"), "");
    // The result screen has no button touched here: it closes by itself within 3.1 seconds and
    // posts only then.
    harness_.stepSeconds(3.1);
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"45"}));
}

}  // namespace
