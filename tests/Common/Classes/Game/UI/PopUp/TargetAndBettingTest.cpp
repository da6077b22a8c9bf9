// The artifice target (the default target, the candidates' slots and buttons, the tutorial's limits),
// the spectator's bet (the candidates' order, the answer on its own notification) and the player
// information (weakened values, a short general list, the silent close).
#include <gtest/gtest.h>

#include "Common/Classes/Game/UI/PopUp/SelectArtificeTargetPopUp.h"
#include "Common/Classes/Game/UI/PopUp/UserBettingPopUp.h"
#include "Common/Classes/Game/UI/PopUp/UserInformationPopUp.h"
#include "MatchPopUpTestSupport.h"

namespace {

// Covers three popups of a running match: choosing the target of an artifice, a spectator's bet on
// the winner, and the information panel of a player. The match is seated before a popup is opened,
// because the popups work out their candidates and defaults from the players' totals and
// bankruptcy. Positions count from 0, while player indexes and the numbers in member names count
// from 1, so position 2 is player 3 in these seatings. Answers are checked on two channels: the
// target popup posts under "PopUp", the bet under "UserBettingPopUp".
const char* kButtons[4] = {"_btn_1", "_btn_2", "_btn_3", "_btn_4"};

class TargetTest : public popup_test::MatchPopUpTest {
protected:
    // Four seats at positions 0-3 in turn order; the user (local, current) sits at position 0.
    void Seat(const std::vector<int>& totals, const std::vector<bool>& bankrupt = {}) {
        for (int i = 0; i < 4; ++i) {
            GamePlayerData* seat = AddPlayer(i + 1, i, i, 1000, i + 1);
            // The total is set apart from the 1000 soldiers in hand, so a case can choose the
            // ranking freely without making anyone bankrupt.
            seat->SetTotalMilitary(totals[i]);
            // The bound check lets a case give a shorter list, or none, when nobody further is
            // bankrupt.
            if (i < static_cast<int>(bankrupt.size()) && bankrupt[i]) {
                // The soldiers go to 0 before the update, which judges bankruptcy from the
                // player's present state; the other way round the seat would still count as
                // solvent.
                seat->SetMilitary(0);
                seat->UpdateBankruptcy();
            }
        }
        SetTurn(0, 1);
    }
    // The match must already be seated, since the default target is chosen from its players.
    SelectArtificeTargetPopUp* Open(int artifice = 7) {
        auto* popup = Make<SelectArtificeTargetPopUp>(POPUP_SELECT_ARTIFICE_TARGET);
        popup->SetPopUp(artifice);
        Show(popup);
        return popup;
    }
};

struct DefaultCase {
    std::vector<int> totals;
    std::vector<bool> bankrupt;
    // Runs from 0 to 3; 4 stands for no target at all.
    int position;
    // One above the position, or -1 when there is no target.
    int player;
};

class TargetDefaultTest : public TargetTest, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(TargetDefaultTest, TheRichestOtherPlayerFirstInTurnOrder) {
    Seat(GetParam().totals, GetParam().bankrupt);
    SelectArtificeTargetPopUp* popup = Open();
    EXPECT_EQ(popup->GetChosenPosition(), GetParam().position);
    EXPECT_EQ(popup->GetChoice(), GetParam().player);
}

// In the first case the user's own 90000 is passed over and 8000 at position 2 wins, giving player
// 3. Totals of 0 do not qualify, which leaves position 4 and player -1. In the last case the 9000
// belongs to a bankrupt player, so the 100 at position 3 is taken.
INSTANTIATE_TEST_SUITE_P(Totals, TargetDefaultTest,
                         ::testing::Values(DefaultCase{{90000, 5000, 8000, 7000}, {}, 2, 3},
                                           DefaultCase{
                                               {90000, 8000, 8000, 7000}, {}, 1, 2},  // tie: turn order
                                           DefaultCase{{90000, 0, 0, 0}, {}, 4, -1},  // nobody: none
                                           DefaultCase{{90000, 0, 9000, 100}, {false, false, true}, 3, 4}));

TEST_F(TargetTest, OnlyTheCandidatesSlotsAreShownAndTakeATouch) {
    Seat({90000, 5000, 8000, 7000}, {false, false, true});
    SelectArtificeTargetPopUp* popup = Open();
    const bool shown[4] = {false, true, false, true};  // not the user, not the bankrupt player
    for (int p = 0; p < 4; ++p) {
        // The slot and button names are one above the position, so p = 1 reads "_nPlayer2" and
        // "_btn_2".
        EXPECT_EQ(Visible(popup, "_nPlayer" + std::to_string(p + 1)), shown[p]) << p;
        EXPECT_EQ(Enabled(popup, kButtons[p]), shown[p]) << p;
        EXPECT_EQ(popup->IsCandidate(p), shown[p]) << p;
    }
    EXPECT_EQ(popup->GetPlayerIndexAt(0), 1) << "the user's index is kept";
    EXPECT_EQ(popup->GetPlayerIndexAt(2), 0) << "the bankrupt player's is not";
    harness_.clearNotifications();
    // The handler is called directly, past the disabled button, so the refusal has to come from
    // the popup's own check of the candidate.
    popup->onButton(0);  // the user himself
    popup->onButton(2);  // the bankrupt player's empty slot
    EXPECT_TRUE(Posts("PopUp").empty());
    // This goes through the control's touch event, which also proves that the button is wired to
    // the handler.
    Button(popup, kButtons[3])->sendActionsForControlEvents(engine::control_event::kTouchUpInside);
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"47"}));
    EXPECT_EQ(popup->GetChoice(), 4);
    EXPECT_EQ(popup->GetAnswer(), PopUpBase::ANSWER_YES);
}

TEST_F(TargetTest, ACandidatesPortraitShowsItsOwnFrameAndNoMore) {
    // The portrait is cut to a band of the lord's picture; a picture lower than the band shows whole,
    // never the pictures beside it in the atlas.
    Seat({90000, 5000, 8000, 7000});
    SelectArtificeTargetPopUp* popup = Open();
    auto* portrait =
        dynamic_cast<engine::Sprite*>(engine::testing::EngineHarness::findByName(popup, "_sGeneralImage2"));
    ASSERT_NE(portrait, nullptr);
    ASSERT_TRUE(Visible(popup, "_nPlayer2"));
    // Seat 2's lord (lord 2) is drawn from "UI_char_2_aldric.png".
    const engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance().getSpriteFrameByName("UI_char_2_aldric.png");
    ASSERT_NE(frame, nullptr);
    // The rectangle is in atlas coordinates. It has to stay between the frame's top and bottom
    // edges and keep its full width, and the height check rules out a cut that leaves nothing.
    const engine::Rect shown = portrait->getTextureRect();
    EXPECT_GE(shown.getMinY(), frame->getRect().getMinY());
    EXPECT_LE(shown.getMaxY(), frame->getRect().getMaxY());
    EXPECT_EQ(shown.size.width, frame->getRect().size.width);
    EXPECT_GT(shown.size.height, 0.0f);
}

struct LimitCase {
    bool enabled;
    // Counted from 1, so 2 allows position 1. Both 0 and -1 mean no limit.
    int limit;
    int position;
    bool closes;
};

class TargetLimitTest : public TargetTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(TargetLimitTest, TheTutorialsSwitchesGateTheButtons) {
    Seat({90000, 5000, 8000, 7000});
    SelectArtificeTargetPopUp* popup = Open();
    // The switches are set on a popup that is already open, so they must be read when a button is
    // pressed.
    popup->SetEnable(GetParam().enabled);
    popup->SetLimitTargetIndex(GetParam().limit);
    harness_.clearNotifications();
    popup->onButton(GetParam().position);
    EXPECT_EQ(Posts("PopUp").size(), GetParam().closes ? 1u : 0u);
}

// With limit 2, position 1 closes the popup and position 2 does not. Limit 1 points at the user's
// slot, which is still no candidate, so nothing closes. A disabled popup refuses even where no
// limit is set.
INSTANTIATE_TEST_SUITE_P(Limits, TargetLimitTest,
                         ::testing::Values(LimitCase{true, 0, 1, true}, LimitCase{true, -1, 2, true},
                                           LimitCase{true, 2, 1, true}, LimitCase{true, 2, 2, false},
                                           LimitCase{true, 1, 0,
                                                     false},  // the limit names the user's own slot
                                           LimitCase{false, 0, 1, false}));

TEST_F(TargetTest, TheCountDownKeepsTheDefaultAndTheGuideFollowsTheArtifice) {
    Seat({90000, 5000, 8000, 7000});
    SelectArtificeTargetPopUp* popup = Open(9);
    EXPECT_EQ(LabelText(popup, "_tGuideDesc"), "The player you choose loses his next turn.");
    EXPECT_EQ(FrameOf(popup, "_sArtificeImage"), "icon_artifice_09.png");
    harness_.clearNotifications();
    // Just past the ten-second countdown. Running out posts "1" where a choice posts "47".
    harness_.stepSeconds(10.1);
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(popup->GetAnswer(), PopUpBase::ANSWER_NO);
    // The answer is NO, yet the default target stays readable: player 3, who holds 8000.
    EXPECT_EQ(popup->GetChoice(), 3);
    SelectArtificeTargetPopUp* other = Open(5);
    EXPECT_EQ(LabelText(other, "_tGuideDesc"), "") << "as the layout has it";
}

TEST_F(TargetTest, TheSlotsAreTintedInTheirPlayersColours) {
    Seat({90000, 5000, 8000, 7000});
    SelectArtificeTargetPopUp* popup = Open();
    // Button and arrow use different shades for the same player, so both are checked.
    EXPECT_EQ(Button(popup, "_btn_2")->getColor(), engine::Color3B(0, 178, 225));
    EXPECT_EQ(Find(popup, "_sArrow_2")->getColor(), engine::Color3B(38, 136, 253));
    EXPECT_EQ(Button(popup, "_btn_1")->getColor(), engine::Color3B(255, 38, 0)) << "the user's slot too";
}

class BettingTest : public popup_test::MatchPopUpTest {
protected:
    // The local player 1 went bankrupt; the others have these totals.
    void Seat(const std::vector<int>& totals) {
        // Seated with 0 soldiers, the local player is bankrupt as soon as the update runs, which
        // makes him a spectator.
        GamePlayerData* local = AddPlayer(1, 0, 0, 0, 1);
        local->UpdateBankruptcy();
        // Entry i belongs to player i + 2, because player 1 is the local one: {5000, 9000} seats
        // players 2 and 3. The amount serves both as soldiers in hand and as the total.
        for (std::size_t i = 0; i < totals.size(); ++i)
            AddPlayer(static_cast<int>(i) + 2, static_cast<int>(i) + 1, static_cast<int>(i) + 1, totals[i],
                      static_cast<int>(i) + 2)
                ->SetTotalMilitary(totals[i]);
        SetTurn(0, 1);
    }
    UserBettingPopUp* Open() {
        auto* popup = Make<UserBettingPopUp>(POPUP_USER_BETTING);
        popup->setPopUp();
        Show(popup);
        return popup;
    }
};

TEST_F(BettingTest, TheRichestFirstAndEqualTotalsByTurnPriority) {
    Seat({5000, 9000, 5000});
    m_match.GetGameStatus().SetFirstOrder(2);  // player 3 first: priority 3 > 4 > 1 > 2
    // Player 3 leads with 9000. Players 4 and 2 are equal at 5000, and 4 comes first because his
    // turn is sooner after player 3's.
    EXPECT_EQ(UserBettingPopUp::Candidates(), (std::vector<int>{3, 4, 2}));
    UserBettingPopUp* popup = Open();
    // The layout has a separate group of slots for each number of candidates, and the one in use
    // is the one that fits the count.
    EXPECT_TRUE(Visible(popup, "_nPlayer_3"));
    EXPECT_FALSE(Visible(popup, "_nPlayer_2"));
    // The button's tag carries the player index, so the slot order can differ from the seating.
    EXPECT_EQ(Button(popup, "_btnSelect_3_1")->getTag(), 3);
    EXPECT_EQ(Button(popup, "_btnSelect_3_1")->getTitleForState(engine::ControlState::Normal), "player 3");
    EXPECT_EQ(LabelText(popup, "_tDescription"), "Bet 300 coins on the winner and win 100 gold.");
}

TEST_F(BettingTest, TwoCandidatesUseTheTwoSlotGroupAndABetAnswersOnItsOwnNotification) {
    Seat({5000, 9000});
    // Cleared before opening, because the "64" posted on opening is part of what is checked.
    harness_.clearNotifications();
    UserBettingPopUp* popup = Open();
    EXPECT_EQ(Posts("UserBettingPopUp"), (std::vector<std::string>{"64"}));
    EXPECT_TRUE(Visible(popup, "_nPlayer_2"));
    EXPECT_FALSE(Visible(popup, "_nPlayer_3"));
    Button(popup, "_btnSelect_2_1")->sendActionsForControlEvents(engine::control_event::kTouchUpInside);
    EXPECT_EQ(Posts("UserBettingPopUp"), (std::vector<std::string>{"64", "65"}));
    EXPECT_TRUE(Posts("PopUp").empty());
    // Slot 1 holds the richest candidate, player 3 with 9000, and not the first one seated.
    EXPECT_EQ(popup->GetChosenPlayer(), 3);
}

TEST_F(BettingTest, TheTimeOutAndTheBackKeyBetNothing) {
    Seat({5000, 9000});
    UserBettingPopUp* popup = Open();
    harness_.clearNotifications();
    // Half a second is left, and the label rounds it up to 1.
    harness_.stepSeconds(9.5);
    EXPECT_EQ(LabelText(popup, "_tCountDown"), "1");
    EXPECT_TRUE(Posts("UserBettingPopUp").empty());
    harness_.stepSeconds(1.0);
    EXPECT_EQ(Posts("UserBettingPopUp"), (std::vector<std::string>{"65"}));
    // 0 stands for no bet.
    EXPECT_EQ(popup->GetChosenPlayer(), 0);
    UserBettingPopUp* back = Open();
    harness_.clearNotifications();
    back->keyBackClicked();
    // The second press must not post another "65"; the popup has already answered.
    back->keyBackClicked();
    EXPECT_EQ(Posts("UserBettingPopUp"), (std::vector<std::string>{"65"}));
    EXPECT_EQ(back->GetChosenPlayer(), 0);
    EXPECT_EQ(back->GetAnswer(), PopUpBase::ANSWER_NO);
}

TEST_F(BettingTest, LeavingTheScreenUnansweredStillAnswersNoBet) {
    Seat({5000, 9000});
    UserBettingPopUp* popup = Open();
    harness_.clearNotifications();
    // Removed from outside with no button, timeout or back key involved. The popup still has to
    // post its answer, so whoever waits for "65" is not left waiting.
    layer_->removeChild(popup, true);
    EXPECT_EQ(Posts("UserBettingPopUp"), (std::vector<std::string>{"65"}));
    EXPECT_EQ(popup->GetChosenPlayer(), 0);
}

class InformationTest : public popup_test::MatchPopUpTest {};

TEST_F(InformationTest, ShowsTheWeakenedStatsAndLeavesShortListsEmpty) {
    // Three generals, each given as id, two stats and HP. The lists on the panel are longer, which
    // the empty rows below rely on.
    AddPlayer(1, 2, 0, 1000, 1, {{1, 80, 60, 50}, {2, 70, 40, 100}, {3, 90, 90, 30}});
    SetTurn(0, 1);
    auto* popup = Make<UserInformationPopUp>(POPUP_USER_INFORMATION);
    ASSERT_TRUE(UserInformationPopUp::SetUpFromHud(popup, 1));
    // A node of another class is refused with false, so a caller holding a plain node can tell
    // that nothing was set up.
    EXPECT_FALSE(UserInformationPopUp::SetUpFromHud(layer_, 1));
    harness_.clearNotifications();
    Show(popup);
    EXPECT_TRUE(context_.userInformationOpen);
    EXPECT_EQ(LabelText(popup, "_vInfo_1_1"), "56");  // 80 at 50 HP
    // At 50 HP both stats drop to seven tenths: 80 becomes 56 and 60 becomes 42. General 2 at 100
    // HP keeps his 70.
    EXPECT_EQ(LabelText(popup, "_vInfo_1_2"), "42");
    EXPECT_EQ(LabelText(popup, "_vInfo_2_1"), "70");
    EXPECT_EQ(LabelText(popup, "_vHp_3"), "30");
    EXPECT_EQ(LabelText(popup, "_vName_4"), "");
    EXPECT_EQ(LabelText(popup, "_vInfo_5_1"), "");
    EXPECT_EQ(Find(popup, "_sFrame")->getColor(), engine::Color3B(255, 200, 0));
    harness_.stepSeconds(3.1);
    EXPECT_EQ(popup->getParent(), nullptr);
    // The flag in the shared context follows the panel's life: set by showing it and cleared when
    // the timer takes it away.
    EXPECT_FALSE(context_.userInformationOpen);
    // The list was cleared before Show, so this covers the opening as well as the close.
    EXPECT_TRUE(Posts("PopUp").empty());
}

TEST_F(InformationTest, ATouchClosesIt) {
    AddPlayer(1, 0, 0, 1000, 1, {{1, 80, 60, 100}});
    SetTurn(0, 1);
    auto* popup = Make<UserInformationPopUp>(POPUP_USER_INFORMATION);
    popup->setPopUp(1);
    Show(popup);
    // The tap is the sole thing that happens after showing; no time is stepped, so the timer
    // cannot be what closes the panel.
    harness_.tap(engine::Vec2(700.0f, 50.0f));
    EXPECT_EQ(popup->getParent(), nullptr);
}

}  // namespace
