// The artifice hand: which card may be used when, the draw at the artifice shop (kept, replaced after
// the question, or used at once), the replace question's answer and its way out, the hand's busy
// states, and how long a card's description shows.
#include <gtest/gtest.h>

#include "tests/Common/Classes/Game/Logic/Artifice/ArtificeRig.h"

namespace arttest {
namespace {

using T = EInvocationTime::Type;

// One question to the hand: may this card be used at this time. The optional change edits the
// tables first, for rows that the standard set does not contain.
struct UsableCase {
    const char* name;
    int id;
    int time;
    bool usable;
    std::function<void(FakeArtificeTables&)> change;
};

class HandUsable : public ArtificeRig, public ::testing::WithParamInterface<UsableCase> {};

// CheckUsable and Use must agree: Use hands out a card exactly when the check says yes, and null
// otherwise. The returned card then belongs to the seat that asked.
TEST_P(HandUsable, ACardIsUsableOnlyAtItsOwnTime) {
    const UsableCase& c = GetParam();
    // The hand already exists at this point, so the edit works only because rows are looked up at
    // the time of the question and not copied beforehand.
    if (c.change) c.change(tables);
    EXPECT_EQ(hand.CheckUsable(c.id, c.time), c.usable) << c.name;
    const std::shared_ptr<Artifice> card = hand.Use(2, c.id, c.time);
    EXPECT_EQ(card != nullptr, c.usable) << c.name;
    if (card != nullptr) {
        EXPECT_EQ(card->GetUser(), 2) << c.name;
    }
}

// Rows are stored at id minus 1: rows[6] is card 7, and pop_back removes card 17. Card 15 answers
// at three defence times besides its own, but not at a revival. Giving card 7 the same time does
// not give it that reach.
INSTANTIATE_TEST_SUITE_P(
    Times, HandUsable,
    ::testing::Values(
        UsableCase{"no card", 0, T::Immediately, false, nullptr},
        UsableCase{"an id past the table", 18, T::Immediately, false, nullptr},
        UsableCase{"a negative id", -1, T::Immediately, false, nullptr},
        UsableCase{"a card whose row is missing", 17, T::Immediately, false,
                   [](FakeArtificeTables& t) { t.rows.pop_back(); }},
        UsableCase{"absolute defence against an artifice", 15, T::ArtificeDefence, true, nullptr},
        UsableCase{"absolute defence against a siege", 15, T::FortressDefence, true, nullptr},
        UsableCase{"absolute defence at a toll", 15, T::Confliction, true, nullptr},
        UsableCase{"absolute defence is no revival", 15, T::Revival, false, nullptr},
        UsableCase{"absolute defence at its own time", 15, T::AbsoluteDefence, true, nullptr},
        UsableCase{"time 6 on an offence row covers nothing else", 7, T::ArtificeDefence, false,
                   [](FakeArtificeTables& t) { t.rows[6].invocationTime = T::AbsoluteDefence; }},
        UsableCase{"an after-the-draw card is not usable at once", 4, T::Immediately, false, nullptr},
        UsableCase{"an after-the-draw card after the draw", 4, T::AfterAction, true, nullptr},
        UsableCase{"an at-once card at once", 5, T::Immediately, true, nullptr},
        UsableCase{"an at-once card not after the draw", 5, T::AfterAction, false, nullptr},
        UsableCase{"invalidate against an artifice", 1, T::ArtificeDefence, true, nullptr},
        UsableCase{"invalidate is no siege defence", 1, T::FortressDefence, false, nullptr},
        UsableCase{"an unknown keyword matches nothing, not even itself", 16, T::None, false,
                   [](FakeArtificeTables& t) { t.rows[15].invocationTime = T::None; }}));

TEST_F(ArtificeRig, UsingACardClearsWhatItsLastUseLeft) {
    // The card is left in a used condition on purpose, with a target, a limit, disabled and in the
    // result state. Each of these would mislead the next user if it survived.
    auto take = UseCard<Artifice>(EArtifice::TakeFortress, 2);
    take->SetTarget(104);
    take->SetLimitTargetIndex(104);
    take->SetEnable(false);
    take->SetState(Artifice::kResult);
    // Seat 3 gets the very object seat 2 had, so Use has to reset it before it sets the new user.
    // Nobody may count on a card's fields after another seat has used the same id.
    const std::shared_ptr<Artifice> again = hand.Use(3, EArtifice::TakeFortress, T::AfterAction);
    ASSERT_EQ(again, take) << "one object per id, shared by the seats";
    EXPECT_EQ(again->GetUser(), 3);
    EXPECT_EQ(again->GetTarget(), 0);
    EXPECT_EQ(again->GetLimitTargetIndex(), 0);
    EXPECT_TRUE(again->IsEnable());
    EXPECT_EQ(again->GetState(), Artifice::kIdle);
    // A use refused changes nothing.
    again->SetTarget(101);
    // The time does not fit this card. The check must come before the reset, or a refused request
    // would wipe a card that another seat is still using.
    EXPECT_EQ(hand.Use(1, EArtifice::TakeFortress, T::Immediately), nullptr);
    EXPECT_EQ(again->GetUser(), 3);
    EXPECT_EQ(again->GetTarget(), 101);
}

TEST_F(ArtificeRig, TheSeventeenIdsAreBoundToTheirClasses) {
    // The id alone would not reveal a wrong class behind a card, so each entry tests the runtime
    // type through the base pointer.
    const std::vector<std::pair<int, std::function<bool(Artifice*)>>> bound = {
        {1, [](Artifice* a) { return dynamic_cast<InvalidateArtifice*>(a) != nullptr; }},
        {2, [](Artifice* a) { return dynamic_cast<ImpregnableArtifice*>(a) != nullptr; }},
        {3, [](Artifice* a) { return dynamic_cast<BluffArtifice*>(a) != nullptr; }},
        {4, [](Artifice* a) { return dynamic_cast<WarpArtifice*>(a) != nullptr; }},
        {5, [](Artifice* a) { return dynamic_cast<ProsperityArtifice*>(a) != nullptr; }},
        {6, [](Artifice* a) { return dynamic_cast<RecoveryArtifice*>(a) != nullptr; }},
        {7, [](Artifice* a) { return dynamic_cast<StealArtifice*>(a) != nullptr; }},
        {8, [](Artifice* a) { return dynamic_cast<GeneralDiseaseArtifice*>(a) != nullptr; }},
        {9, [](Artifice* a) { return dynamic_cast<PassOutArtifice*>(a) != nullptr; }},
        {10, [](Artifice* a) { return dynamic_cast<TakeFortressArtifice*>(a) != nullptr; }},
        {11, [](Artifice* a) { return dynamic_cast<UpgradeFotressArtifice*>(a) != nullptr; }},
        {12, [](Artifice* a) { return dynamic_cast<SwapFortressArtifice*>(a) != nullptr; }},
        {13, [](Artifice* a) { return dynamic_cast<RevivalArtifice*>(a) != nullptr; }},
        {14, [](Artifice* a) { return dynamic_cast<DegradeFortressArtifice*>(a) != nullptr; }},
        {15, [](Artifice* a) { return dynamic_cast<AbsoluteDefenceArtifice*>(a) != nullptr; }},
        {16, [](Artifice* a) { return dynamic_cast<FireguardArtifice*>(a) != nullptr; }},
        {17, [](Artifice* a) { return dynamic_cast<StartSoldierBonusArtifice*>(a) != nullptr; }},
    };
    for (const auto& [id, isItsClass] : bound) {
        const std::shared_ptr<Artifice> card = hand.GetArtifice(id);
        ASSERT_NE(card, nullptr) << id;
        EXPECT_EQ(card->GetID(), id);
        EXPECT_TRUE(isItsClass(card.get())) << "card " << id;
        // The cards that take, swap or degrade a fortress hold the turn for 3 seconds, the others
        // for 1.
        EXPECT_EQ(card->GetInvokeTime(), id == 10 || id == 12 || id == 14 ? 3.0f : 1.0f) << id;
    }
    // Ids run from 1 to 17. Both neighbours of that range give null instead of reading outside the
    // table.
    EXPECT_EQ(hand.GetArtifice(0), nullptr);
    EXPECT_EQ(hand.GetArtifice(18), nullptr);
}

TEST_F(ArtificeRig, TheHeldCardIsTheDefenceOnlyAtItsTime) {
    // Seats 2 and 3 each hold a different defence card, which lets the same time be asked of both.
    // Card 15 answers at a toll and card 13 at a revival, and neither stands in for the other
    // there.
    writer->SetPlayerArtifice(2, EArtifice::AbsoluteDefence);
    writer->SetPlayerArtifice(3, EArtifice::Revival);
    EXPECT_EQ(hand.UseForDefence(2, T::Confliction), hand.GetArtifice(15));
    EXPECT_EQ(hand.UseForDefence(2, T::Revival), nullptr);
    EXPECT_EQ(hand.UseForDefence(3, T::ArtificeDefence), nullptr);
    EXPECT_EQ(hand.UseForDefence(3, T::Revival), hand.GetArtifice(13));
    EXPECT_EQ(hand.UseForDefence(1, T::Confliction), nullptr) << "holds no card";
    EXPECT_EQ(hand.UseForDefence(9, T::Confliction), nullptr) << "no such seat";
}

// ---------------------------------------------------------------------------------------------------
// The draw

struct DrawCase {
    // The cases cover an empty hand, the same card again, a different card, and cards that are not
    // kept at all.
    const char* name;
    int held;
    int drawn;
    bool kept;      // Obtain's answer
    int handState;  // after Obtain
    int heldAfter;
    bool takingMessage;
};

class HandDraw : public ArtificeRig, public ::testing::WithParamInterface<DrawCase> {};

// Obtain answers true when the card is kept or waits for the replace decision, and false when the
// caller should use it at once. True alone therefore does not mean that the seat now holds the new
// card.
TEST_P(HandDraw, ADefenceCardIsKeptAndAnyOtherIsUsedAtOnce) {
    const DrawCase& c = GetParam();
    writer->SetPlayerArtifice(2, c.held);
    EXPECT_EQ(hand.Obtain(2, c.drawn), c.kept) << c.name;
    EXPECT_EQ(hand.GetState(), c.handState) << c.name;
    EXPECT_EQ(mf.match->GetPlayerData(2)->GetArtifice(), c.heldAfter) << c.name;
    const std::string message = "artifice speech 2 " + std::to_string(c.drawn) + " 3.50";
    // The speech, the hand display and the flying card belong together and appear when the card
    // really enters the hand. While a replacement is pending none of them may show, since the
    // player can still refuse.
    EXPECT_EQ(ui.Count(message), c.takingMessage ? 1 : 0) << c.name;
    EXPECT_EQ(ui.Count("holds artifice 2"), c.takingMessage ? 1 : 0) << c.name;
    EXPECT_EQ(effects.Count("artifice flies (1,0) to 2"), c.takingMessage ? 1 : 0) << c.name;
    EXPECT_TRUE(popUps.questions.empty()) << "Obtain itself asks nothing: " << c.name;
}

// Holding 3 and drawing 2 answers true but leaves 3 in the hand with the state on pending. Holding
// 1 and drawing 1 has nothing to decide, so it counts as taken. Id 42 has no row and is answered
// like a card that is not kept.
INSTANTIATE_TEST_SUITE_P(
    Draws, HandDraw,
    ::testing::Values(
        DrawCase{"a first defence card", 0, 1, true, ArtificeEvent::kHandled, 1, true},
        DrawCase{"the same card again: kept without a question", 1, 1, true, ArtificeEvent::kHandled, 1,
                 true},
        DrawCase{"another defence card: replace pending", 3, 2, true, ArtificeEvent::kReplacePending, 3,
                 false},
        DrawCase{"an offence card is used at once", 3, 7, false, ArtificeEvent::kHandled, 3, false},
        DrawCase{"a support card is used at once", 0, 4, false, ArtificeEvent::kHandled, 0, false},
        DrawCase{"an id without a row", 0, 42, false, ArtificeEvent::kHandled, 0, false}));

struct ReplaceCase {
    const char* name;
    // The popup's answer code: 0 confirms and 1 cancels.
    int answer;
    bool replace;
};

class HandReplace : public ArtificeRig, public ::testing::WithParamInterface<ReplaceCase> {};

// Follows the wait from the pending draw through the open question to idle. Closing with either
// answer has to end the wait, and only the remembered answer differs.
TEST_P(HandReplace, TheQuestionNamesTheHeldCardFirstAndTheHandWaitsForItsOwnClose) {
    const ReplaceCase& c = GetParam();
    tables.texts["artifice_replace_question"] = "swap %s for %s?";
    popUps.questionAnswer = c.answer;
    popUps.artificeCloseFrames[19] = -1;
    writer->SetPlayerArtifice(2, EArtifice::Bluff);
    // The draw only makes the replacement pending. The question is a separate step that the caller
    // must start, with the drawn card first and the held one second.
    ASSERT_TRUE(hand.Obtain(2, EArtifice::Impregnable));
    hand.ShowReplaceQuestion(EArtifice::Impregnable, EArtifice::Bluff);
    ASSERT_EQ(popUps.questions.size(), 1u);
    // The ids and the names stand in the order held, then drawn, the reverse of the call's
    // arguments: Bluff is 3 and Impregnable is 2.
    EXPECT_EQ(popUps.questions[0]->args, "3 2 swap name3 for name2? @-1");
    EXPECT_EQ(hand.GetState(), ArtificeEvent::kReplaceQuestion);
    // An answer of 1 means that the hand is still busy and the turn has to wait.
    EXPECT_EQ(hand.Update(kDt), 1);
    // Another popup closing is not this question's answer.
    turntest::PostPopUp(popUps.questions[0]->code + 3);
    // The posted code is 3 above the question's own, so the hand has to compare codes before it
    // leaves its wait.
    EXPECT_EQ(hand.Update(kDt), 1);
    EXPECT_EQ(hand.GetState(), ArtificeEvent::kReplaceQuestion) << c.name;
    popUps.questions[0]->Close();
    // The update that takes in the answer still reports busy. One more busy update follows in the
    // handled state, and the one after that answers 0, so a caller may read the answer before the
    // hand is idle.
    EXPECT_EQ(hand.Update(kDt), 1);
    EXPECT_EQ(hand.GetState(), ArtificeEvent::kHandled);
    EXPECT_EQ(hand.GetReplaceAnswer(), c.replace) << c.name;
    EXPECT_EQ(hand.Update(kDt), 1);
    EXPECT_EQ(hand.Update(kDt), 0) << "idle again";
    EXPECT_EQ(mf.match->GetPlayerData(2)->GetArtifice(), EArtifice::Bluff)
        << "the rules' reply changes the card";
}

INSTANTIATE_TEST_SUITE_P(Answers, HandReplace,
                         ::testing::Values(ReplaceCase{"confirm replaces", 0, true},
                                           ReplaceCase{"cancel or its time-out keeps", 1, false}));

TEST_F(ArtificeRig, AReplaceQuestionThatCannotBeShownKeepsTheHeldCard) {
    // The popup source now delivers nothing. Waiting for an answer would then never end, so the
    // hand goes straight to handled with the answer no, and the held card stays.
    popUps.makeNone = true;
    writer->SetPlayerArtifice(2, EArtifice::Bluff);
    hand.Obtain(2, EArtifice::Impregnable);
    hand.ShowReplaceQuestion(EArtifice::Impregnable, EArtifice::Bluff);
    EXPECT_EQ(hand.GetState(), ArtificeEvent::kHandled);
    EXPECT_FALSE(hand.GetReplaceAnswer());
    EXPECT_EQ(hand.Update(kDt), 1);
    EXPECT_EQ(hand.Update(kDt), 0);
}

TEST_F(ArtificeRig, AQuestionThatLeavesWithoutPostingStillEndsTheWait) {
    popUps.artificeCloseFrames[19] = -1;
    popUps.questionAnswer = 0;
    hand.ShowReplaceQuestion(EArtifice::Impregnable, EArtifice::Bluff);
    ASSERT_EQ(popUps.questions.size(), 1u);
    // This way of closing sends no message. The hand must notice by itself that its popup is gone,
    // or Update would go on answering 1.
    popUps.questions[0]->doCloseWithoutNoti();
    hand.Update(kDt);
    EXPECT_EQ(hand.GetState(), ArtificeEvent::kHandled);
}

TEST_F(ArtificeRig, TheHandIsBusyInStatesOneToThreeAndIdleOnlyInFour) {
    for (int state :
         {ArtificeEvent::kReplaceQuestion, ArtificeEvent::kReplacePending, ArtificeEvent::kHandled}) {
        // The state is set anew in each pass because an update can move it on; kHandled, for one,
        // leads to idle.
        hand.SetState(state);
        EXPECT_EQ(hand.Update(kDt), 1) << state;
    }
    hand.SetState(ArtificeEvent::kIdle);
    EXPECT_EQ(hand.Update(kDt), 0);
    hand.SetState(ArtificeEvent::kReplacePending);
    // Clear drops even a pending replacement and returns to idle, so an interrupted draw does not
    // hold up what comes next.
    hand.Clear();
    EXPECT_EQ(hand.GetState(), ArtificeEvent::kIdle);
}

// ---------------------------------------------------------------------------------------------------
// Presentation

struct DescriptionCase {
    int id;
    int user;
    // Kept as text because it is compared with the logged line, where the number has four
    // characters: 3.50 or 10.0.
    const char* seconds;
};

class HandDescription : public ArtificeRig, public ::testing::WithParamInterface<DescriptionCase> {};

// Seat 1 is the local user. He gets 10 seconds for cards 4 and 7 and the usual 3.5 for cards 5 and
// 13. For another seat card 7 also shows for 3.5 seconds, as there is nothing for him to pick.
TEST_P(HandDescription, TheLocalUserReadsLongerAboutCardsThatAskHimToChoose) {
    const DescriptionCase& c = GetParam();
    std::shared_ptr<Artifice> card = hand.GetArtifice(c.id);
    // Card objects are shared, so the old state is cleared before the user is set.
    card->Clear();
    card->SetUser(c.user);
    card->ShowDescription();
    // The description does not hold the card: it is done as soon as the call returns, without an
    // update.
    EXPECT_EQ(card->GetState(), Artifice::kDone);
    EXPECT_EQ(
        ui.Count("artifice speech " + std::to_string(c.user) + " " + std::to_string(c.id) + " " + c.seconds),
        1)
        << "card " << c.id << " user " << c.user;
}

INSTANTIATE_TEST_SUITE_P(Cards, HandDescription,
                         ::testing::Values(DescriptionCase{5, 1, "3.50"}, DescriptionCase{7, 1, "10.0"},
                                           DescriptionCase{13, 1, "3.50"}, DescriptionCase{4, 1, "10.0"},
                                           DescriptionCase{7, 2, "3.50"}, DescriptionCase{12, 3, "3.50"}));

TEST_F(ArtificeRig, TheSpeechShowsTheAlertOnlyToTheLocalUser) {
    // Both passes use the same card object, first for the local user and then for another seat, so
    // the user is the only difference between them.
    for (int user : {1, 2}) {
        std::shared_ptr<Artifice> card = hand.GetArtifice(EArtifice::Steal);
        card->Clear();
        card->SetUser(user);
        card->ShowSpeech();
        EXPECT_EQ(card->GetState(), Artifice::kDone);
    }
    // The whole list is compared, so a second alert for seat 2 would make this fail as well.
    EXPECT_EQ(popUps.alerts, (std::vector<std::string>{"7 21"})) << "card 7 with the local user's lord";
    EXPECT_EQ(ui.Count("artifice speech 1 7 10.0"), 1);
    EXPECT_EQ(ui.Count("artifice speech 2 7 3.50"), 1);
}

TEST_F(ArtificeRig, AnInvokingCardHoldsTheTurnForItsInvokeTime) {
    for (int id : {EArtifice::StartSoldierBonus, EArtifice::TakeFortress}) {
        // Use gives null at a wrong time, so each of the two cards is asked for with its own time
        // number.
        std::shared_ptr<Artifice> card = hand.Use(2, id, id == EArtifice::StartSoldierBonus ? 0 : 4);
        ASSERT_NE(card, nullptr);
        card->SetState(Artifice::kDone);
        card->Invoke();  // the bonus card starts its wait; the take card has no fortress and is done
        if (id == EArtifice::TakeFortress) {
            // No target was set, so there is nothing to take and no wait begins. A card without an
            // effect must not hold up the turn for its 3 seconds.
            EXPECT_EQ(card->GetState(), Artifice::kDone);
            continue;
        }
        ASSERT_EQ(card->GetState(), Artifice::kInvoking);
        int frames = 0;
        // The limit of 1000 frames turns a card that never finishes into a failed count instead of
        // a test that hangs.
        while (card->GetState() == Artifice::kInvoking && frames < 1000) {
            card->Update(kDt);
            ++frames;
        }
        EXPECT_EQ(frames, 45) << "one second at 45 frames a second";
    }
}

}  // namespace
}  // namespace arttest
