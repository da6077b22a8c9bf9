// The match's popups over the factory (the rules', the person's seat's and the information popups):
// each kind made, filled, placed (the battles higher) and held by a handle that reports its code,
// whether it is still open and its answer.
#include <gtest/gtest.h>

#include "Common/Classes/Game/UI/PopUp/Match/FactoryMatchPopUps.h"
#include "Common/Classes/Game/UI/PopUp/UserBettingPopUp.h"
#include "Engine/Base/Log.h"
#include "Engine/Scene/Director.h"
#include "MatchPopUpTestSupport.h"

namespace {

// Shows match popups through a FactoryMatchPopUps and checks them from both ends: the nodes it
// puts on the layer and the shared handles it returns. SetLayer has to come before a popup is
// shown, since a factory without a layer returns null handles. The tests touch buttons on the
// newest popup or let simulated time pass, then read the outcome from the handle, which still
// answers after its popup has closed. Posts are cleared just before the action under test, so that
// those made while showing are not counted.
class FactoryMatchPopUpsTest : public popup_test::MatchPopUpTest {
protected:
    void SetUp() override {
        popup_test::MatchPopUpTest::SetUp();
        AddPlayer(1, 0, 0, 30000, 1, {{1, 80, 50, 100}, {2, 60, 60, 100}});
        AddPlayer(2, 1, 1, 30000, 2, {{3, 70, 70, 100}});
        AddFortress(1001, 2, 6000, 1);
        SetTurn(0, 1);
        popups_.SetLayer(layer_);
    }
    // Walks the whole child list and keeps the last popup found, skipping nodes that are not
    // popups. The tests call it right after a Show call to reach the popup just added; it gives
    // null when the layer holds none.
    PopUpBase* Last() {
        PopUpBase* last = nullptr;
        for (engine::Node* child : layer_->getChildren())
            if (auto* popup = dynamic_cast<PopUpBase*>(child)) last = popup;
        return last;
    }
    FactoryMatchPopUps popups_;
};

TEST_F(FactoryMatchPopUpsTest, EveryRulesPopUpIsMadeFilledAndPlaced) {
    struct Shown {
        std::shared_ptr<IMatchPopUp> handle;
        int code;
        bool battle;
    };
    ManToManBattleResultReplyData duel(1, 1001, 0, 0, 10, 10, 80, 70, 1, 500, 30000, 30000, {1, 4}, 0);
    SiegeBattleResultReplyData siege(1, 1001, 0, 0, 10, 10, 80, 70, 1, 100, 0, 30000, 30000, 0, 1, {100}, 0);
    // All the popups are open together, because no simulated time passes between showing them and
    // checking them. The number in each row is the code the handle must report.
    const std::vector<Shown> shown = {
        {popups_.ShowAlertText("text", 1.0f), 18, false},
        {popups_.ShowLibraryResult(1, 0, 5, 0, 3, 0, 0, 2.5f), 22, false},
        {popups_.ShowDecideTurn(1, 0), 48, false},
        {popups_.ShowDefeat(2), 68, false},
        {popups_.ShowGardenResult(1, 10, 2.5f), 98, false},
        {popups_.ShowExhaustedAll(1, 500), 100, false},
        {popups_.ShowSiegeBattle(siege, {}, 1, 2, 1), 6, true},
        {popups_.ShowManToManBattle(duel, 1, 2), 4, true},
        {popups_.ShowCasino(true, "aldric", 0), 50, false},
        {popups_.ShowBattleSelect(1, 1001, EBattle::ManToMan), 72, false},
        {popups_.ShowFortressManagement(1, 1001, 0), 8, false},
        {popups_.ShowFortressPay(1001, 1, 0), 12, false},
        {popups_.ShowSelectArtificeTarget(7), 46, false},
        {popups_.ShowArtificeAlert(7, 1), 24, false},
        {popups_.ShowArtificeQuestion(7, 0, "Use it?", 1), 36, false},
        {popups_.ShowArtificeSwapCastle(1, 2, 0, 1, 0, 1, "a", "b"), 26, false},
        {popups_.ShowArtificeTakeCastle(1, 2, 0, 1, 1, "a"), 28, false},
        {popups_.ShowArtificeDegradeCastle(1, 2, 0, 1, 1, "a"), 30, false},
        {popups_.ShowWinningCondition(2.0f, 1, true, {}, true), 58, false},
        {popups_.ShowUserBetting(), 64, false},
    };
    const engine::Size win = engine::Director::getInstance().getWinSize();
    for (const Shown& s : shown) {
        // Names the popup's code in a failure message, since the checks in this loop are the same
        // for each row.
        SCOPED_TRACE("code " + std::to_string(s.code));
        // Stops the test on a null handle, which the next checks would dereference.
        ASSERT_NE(s.handle, nullptr);
        EXPECT_EQ(s.handle->GetPopUpCode(), s.code);
        EXPECT_TRUE(s.handle->IsOpen());
    }
    // The battles stand 160 points higher than the others.
    int battles = 0;
    // The position is read from the nodes on the layer. In a window of 960 by 640, for example, a
    // popup stands at (-480, -320) and a battle at (-480, -160).
    for (engine::Node* child : layer_->getChildren()) {
        auto* popup = dynamic_cast<PopUpBase*>(child);
        if (popup == nullptr) continue;
        // Kinds 3 and 4 are the two battle results, the siege and the duel.
        const bool battle = popup->GetPopUpKind() == 3 || popup->GetPopUpKind() == 4;
        battles += battle ? 1 : 0;
        EXPECT_EQ(popup->getPosition(),
                  engine::Vec2(-win.width / 2, -win.height / 2 + (battle ? 160.0f : 0.0f)));
        EXPECT_EQ(popup->getZOrder(), PopUpBase::kPopUpZOrder);
    }
    // Makes sure both battles were really met in the loop, as a missing one would otherwise go
    // unnoticed there.
    EXPECT_EQ(battles, 2);
}

TEST_F(FactoryMatchPopUpsTest, WithoutALayerNothingIsShown) {
    // A separate factory that never gets a layer, unlike the fixture's own.
    FactoryMatchPopUps none;
    EXPECT_EQ(none.ShowDefeat(1), nullptr);
    EXPECT_EQ(none.ShowCasino(false, "aldric", 0), nullptr);
    EXPECT_EQ(none.ShowBattleSelect(1, 1001, 0), nullptr);
    EXPECT_EQ(none.ShowSelectArtificeTarget(7), nullptr);
    EXPECT_EQ(none.ShowWinningCondition(2.0f, 1, true, {}, true), nullptr);
    // This factory does have a layer; the null comes from the maker that has not been set for the
    // multiplayer result.
    EXPECT_EQ(popups_.ShowGameResultMulti(0, {}, false, 0, 0, {}, 0, false), nullptr) << "no result maker";
}

TEST_F(FactoryMatchPopUpsTest, TheResultScreensMakerShowsTheMultiplayerResult) {
    // The expectations inside the maker run only if it is called, so the counter is what proves
    // the call happened, and happened once.
    int made = 0;
    popups_.SetGameResultMultiMaker([&](engine::Node* layer, int kind, const std::vector<RANKLIST>& rows,
                                        bool, std::uint8_t, int, const std::vector<_RewardItem>&, int,
                                        bool) -> std::shared_ptr<IMatchPopUp> {
        ++made;
        EXPECT_EQ(layer, layer_);
        EXPECT_EQ(kind, 2);
        EXPECT_EQ(rows.size(), 1u);
        // A null handle is enough here, as the test is about the arguments the maker receives and
        // not about a screen.
        return nullptr;
    });
    popups_.ShowGameResultMulti(2, {RANKLIST{}}, false, 0, 0, {}, 0, false);
    EXPECT_EQ(made, 1);
}

TEST_F(FactoryMatchPopUpsTest, TheSeatsHandlesReportTheCloseAndTheAnswer) {
    // The same factory seen through the seat's interface, so these calls go the way a seat makes
    // them.
    ISeatPopUps& seat = popups_;
    std::shared_ptr<IFortressManagementPopUp> fortress = seat.ShowFortressManagement(1, 1001, 0);
    Button(Last(), "_m_btnCancel")->sendActionsForControlEvents(engine::control_event::kTouchUpInside);
    EXPECT_FALSE(fortress->IsOpen());
    EXPECT_TRUE(fortress->IsCancelled());
    // A cancelled popup still reports the fortress's present size, 1, so the caller has to ask
    // IsCancelled before using the size.
    EXPECT_EQ(fortress->GetChosenSize(), 1);

    std::shared_ptr<IFortressPayPopUp> pay = seat.ShowFortressPay(1001, 1, 0);
    Button(Last(), "_siegeButton")->sendActionsForControlEvents(engine::control_event::kTouchUpInside);
    EXPECT_FALSE(pay->IsOpen());
    // The siege button means fighting, which the handle reports as not paying.
    EXPECT_FALSE(pay->IsPay());

    std::shared_ptr<IBattleSelectPopUp> choice = seat.ShowBattleSelect(1, 1001, EBattle::ManToMan);
    EXPECT_EQ(choice->GetSelectedGeneral(), 0) << "none before a choice";
    // Nobody touches the choice, so it closes when its time is up and takes general 1, whose
    // strength 80 beats the 60 of general 2.
    harness_.stepSeconds(10.1);
    EXPECT_FALSE(choice->IsOpen());
    EXPECT_EQ(choice->GetSelectedGeneral(), 1) << "the strongest general";
}

TEST_F(FactoryMatchPopUpsTest, TheArtificeTargetTakesTheArtificesSwitchesAndLimit) {
    // Player 3 sits at position 2 and button numbers start at 1, so his button is _btn_3, while
    // _btn_2 belongs to player 2.
    AddPlayer(3, 2, 2, 40000, 3);
    std::shared_ptr<IArtificeTargetPopUp> target = popups_.ShowSelectArtificeTarget(7);
    target->SetEnable(false);
    Button(Last(), "_btn_2")->sendActionsForControlEvents(engine::control_event::kTouchUpInside);
    EXPECT_TRUE(target->IsOpen()) << "the tutorial switched the buttons off";
    // The switch has to be on again before the limit is tried, or the touch on _btn_2 would be
    // refused for the wrong reason.
    target->SetEnable(true);
    target->SetLimitTargetIndex(3);  // a player: only his slot (position 2) takes a touch
    Button(Last(), "_btn_2")->sendActionsForControlEvents(engine::control_event::kTouchUpInside);
    EXPECT_TRUE(target->IsOpen());
    Button(Last(), "_btn_3")->sendActionsForControlEvents(engine::control_event::kTouchUpInside);
    EXPECT_FALSE(target->IsOpen());
    EXPECT_EQ(target->GetSelectedPlayer(), 3);
}

TEST_F(FactoryMatchPopUpsTest, WithNobodyToStrikeTheTargetAnswersNoPlayer) {
    // Player 2 is the only opponent, and with no soldiers in total he is no target, so the popup
    // is left without a candidate.
    m_match.GetPlayerData_NConst(2)->SetTotalMilitary(0);
    std::shared_ptr<IArtificeTargetPopUp> target = popups_.ShowSelectArtificeTarget(8);
    harness_.stepSeconds(10.1);
    EXPECT_FALSE(target->IsOpen());
    // Player 0 stands for nobody, so a caller must check for it before using the answer as a
    // player.
    EXPECT_EQ(target->GetSelectedPlayer(), 0);
}

TEST_F(FactoryMatchPopUpsTest, TheArtificeQuestionAnswersOnItsOwnNotification) {
    std::shared_ptr<IMatchQuestionPopUp> question = popups_.ShowArtificeQuestion(7, 9, "Exchange?", 1);
    harness_.clearNotifications();
    Button(Last(), "_btnCancel")->sendActionsForControlEvents(engine::control_event::kTouchUpInside);
    EXPECT_FALSE(question->IsOpen());
    EXPECT_EQ(question->GetAnswer(), PopUpBase::ANSWER_NO);
    // The question posts on "PopUp_TwoButton", so a listener on "PopUp" alone would miss its
    // answer.
    EXPECT_EQ(Posts("PopUp_TwoButton").size(), 1u);
}

TEST_F(FactoryMatchPopUpsTest, ASilencedPopUpClosesWithoutItsCodeAndTheOwnerCanRemoveOne) {
    std::shared_ptr<IMatchPopUp> library = popups_.ShowLibraryResult(1, 0, 5, 0, 3, 0, 0, 1.0f);
    // Silencing changes only the post: the popup still closes by itself when its display time of
    // 1.0 second has passed.
    library->SetPostOnClose(false);
    std::shared_ptr<IMatchPopUp> text = popups_.ShowAlertText("text", 1.0f);
    text->SetPostOnClose(false);
    std::shared_ptr<IMatchPopUp> artifice = popups_.ShowArtificeAlert(7, 1);
    harness_.clearNotifications();
    // The second way to leave without a post: this popup was not silenced beforehand and is closed
    // at once by its owner.
    artifice->doCloseWithoutNoti();
    EXPECT_FALSE(artifice->IsOpen());
    // Just past the 1.0 second given to the library and text popups, so both have closed by
    // themselves.
    harness_.stepSeconds(1.1);
    EXPECT_FALSE(library->IsOpen());
    EXPECT_FALSE(text->IsOpen());
    EXPECT_TRUE(Posts("PopUp").empty());
}

// The result popups an owner silenced (the library's, the garden's, a text) taken off the screen before
// their time, as the match's end does: they leave without a word on "PopUp" and without a warning, and the
// HUD hears on "PopUpGone" that they are gone. A popup left speaking still announces its close.
TEST_F(FactoryMatchPopUpsTest, ASilencedPopUpTakenOffTheScreenLeavesQuietlyAndIsForgotten) {
    std::vector<std::string> warnings;
    // Collects each log line above Info level. The hook writes to a local list, so it must be
    // removed before the test ends.
    engine::setLogHook(
        [&](engine::LogLevel level, const std::string& line) {
            if (level != engine::LogLevel::Info) warnings.push_back(line);
        },
        true);
    std::vector<std::shared_ptr<IMatchPopUp>> silenced = {
        popups_.ShowLibraryResult(1, 0, 5, 0, 3, 0, 0, 2.0f), popups_.ShowGardenResult(1, 10, 2.0f),
        popups_.ShowAlertText("text", 2.0f)};
    std::vector<std::string> codes;
    for (const auto& popup : silenced) {
        popup->SetPostOnClose(false);
        // The codes are kept in the order of showing, and the later comparison with "PopUpGone"
        // checks that order too.
        codes.push_back(std::to_string(popup->GetPopUpCode()));
    }
    std::shared_ptr<IMatchPopUp> speaking = popups_.ShowGardenResult(2, 10, 2.0f);
    harness_.clearNotifications();
    // Takes the nodes away directly, so none of the popups goes through its own close first.
    layer_->removeAllChildren();
    // Removed as soon as the children are gone, so the warnings counted below are those of the
    // removal alone.
    engine::setLogHook(nullptr);
    for (const auto& popup : silenced)
        EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(Posts("PopUpGone"), codes);
    EXPECT_EQ(Posts("PopUp").size(), 1u) << "the close of the popup left speaking only";
    ASSERT_EQ(warnings.size(), 1u) << "the popup left speaking only";
    EXPECT_NE(warnings.front().find("left the screen without closing"), std::string::npos)
        << warnings.front();
    // Runs past the 2.0 seconds the popups were given, to show that a display time still pending
    // does not announce a second close.
    harness_.stepSeconds(2.1);
    EXPECT_EQ(Posts("PopUp").size(), 1u) << "no close afterwards";
}

TEST_F(FactoryMatchPopUpsTest, TheBetIsReadAfterItsOwnNotification) {
    // Player 1 is made bankrupt before the popup is shown, which leaves players 2 and 3 to bet on.
    m_match.GetPlayerData_NConst(1)->SetMilitary(0);
    m_match.GetPlayerData_NConst(1)->UpdateBankruptcy();
    AddPlayer(3, 2, 2, 9000, 3);
    std::shared_ptr<IUserBettingPopUp> bet = popups_.ShowUserBetting();
    harness_.clearNotifications();
    Button(Last(), "_btnSelect_2_1")->sendActionsForControlEvents(engine::control_event::kTouchUpInside);
    // The post is one above the popup's own code: it reports 64 while open and announces 65.
    EXPECT_EQ(Posts("UserBettingPopUp"), (std::vector<std::string>{"65"}));
    EXPECT_FALSE(bet->IsOpen());
    EXPECT_EQ(bet->GetChosenPlayer(), 2);
}

}  // namespace
