// The offence artifices aimed at a player (steal, general disease, pass out): the local player's
// target popup and what its close sends, the computer seat's direct choice, the replies and their
// results, and the ways out (no target, no popup).
#include <gtest/gtest.h>

#include "tests/Common/Classes/Game/Logic/Artifice/ArtificeRig.h"

namespace arttest {
namespace {

struct TargetCase {
    const char* name;
    int id;
    int selected;  // what the popup closes on
    const char* request;
};

class PlayerTarget : public ArtificeRig, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(PlayerTarget, TheTargetPopupsCloseSendsTheCardsRequest) {
    const TargetCase& c = GetParam();
    popUps.targetChoice = c.selected;
    auto card = UseCard<OffenceArtifice>(c.id);
    card->ShowDescription();
    EXPECT_EQ(card->WaitAction(true), 1);
    EXPECT_EQ(card->GetState(), Artifice::kWaiting);
    ASSERT_EQ(popUps.targets.size(), 1u);
    EXPECT_EQ(popUps.targets[0]->args, std::to_string(c.id));
    Frames(3);
    EXPECT_TRUE(Choices().empty()) << "nothing before the popup closes: " << c.name;
    Frames(5);
    EXPECT_EQ(Choices(), (std::vector<std::string>{c.request})) << c.name;
    EXPECT_EQ(ui.Count("hide speech 1"), 1) << c.name;
    EXPECT_EQ(card->GetState(), Artifice::kWaiting) << "waits for the reply: " << c.name;
    card->ChooseThePlayer(3);  // a second choice is never sent
    EXPECT_EQ(ChoiceCount(), 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cards, PlayerTarget,
                         ::testing::Values(TargetCase{"steal", 7, 2, "steal 1 2"},
                                           TargetCase{"general disease", 8, 3, "disease 1 3"},
                                           TargetCase{"pass out", 9, 2, "pass out 1 2"},
                                           TargetCase{"no slot chosen is no target", 7, 0, "rest 1"},
                                           TargetCase{"the user himself is no target", 8, 1, "rest 1"},
                                           TargetCase{"a seat outside the match is no target", 9, 7,
                                                      "rest 1"}));

TEST_F(ArtificeRig, ATargetPopupThatCannotBeShownEndsTheChoiceWithNoTarget) {
    popUps.makeNone = true;
    auto card = UseCard<OffenceArtifice>(EArtifice::PassOut);
    EXPECT_EQ(card->WaitAction(true), 1);
    EXPECT_EQ(Choices(), (std::vector<std::string>{"rest 1"}));
}

TEST_F(ArtificeRig, AComputerSeatChoosesWithoutAPopup) {
    auto card = UseCard<StealArtifice>(EArtifice::Steal, 2);
    EXPECT_EQ(card->WaitAction(false), 1);
    EXPECT_TRUE(popUps.targets.empty());
    card->ChooseThePlayer(3);
    EXPECT_EQ(Choices(), (std::vector<std::string>{"steal 2 3"}));
    EXPECT_TRUE(card->GetChooseDone());
}

TEST_F(ArtificeRig, TheStealCardPassesTheTutorialsSettingsToItsPopup) {
    popUps.artificeCloseFrames[23] = -1;
    auto card = UseCard<StealArtifice>(EArtifice::Steal);
    card->SetLimitTargetIndex(3);  // before the popup: given when it opens
    card->WaitAction(true);
    ASSERT_EQ(popUps.targets.size(), 1u);
    EXPECT_EQ(popUps.targets[0]->limit, 3);
    card->SetEnable(false);
    card->SetLimitTargetIndex(2);
    EXPECT_FALSE(popUps.targets[0]->enabled);
    EXPECT_EQ(popUps.targets[0]->limit, 2);
}

// ---------------------------------------------------------------------------------------------------
// Results

struct ResultCase {
    const char* name;
    int id;
    EReply::Type kind;
    std::function<std::shared_ptr<IReplyData>()> reply;
    std::vector<std::string> pieceCalls;
    std::vector<std::string> effectCalls;
    bool invoking;
};

class PlayerTargetResult : public ArtificeRig, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(PlayerTargetResult, TheReplyIsShownOnThePieces) {
    const ResultCase& c = GetParam();
    pieces.Place(2, Cell(4, 0), Cell(3, 0));
    auto card = UseCard<OffenceArtifice>(c.id);
    card->WaitAction(false);
    card->ChooseThePlayer(2);
    const std::shared_ptr<IReplyData> reply = c.reply();
    card->UpdateFromReplyData(c.kind, reply.get());
    EXPECT_EQ(card->GetState(), Artifice::kDone) << c.name;
    card->Invoke();
    EXPECT_EQ(pieces.calls, c.pieceCalls) << c.name;
    EXPECT_EQ(effects.calls, c.effectCalls) << c.name;
    EXPECT_EQ(card->GetState(), c.invoking ? Artifice::kInvoking : Artifice::kDone) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Replies, PlayerTargetResult,
    ::testing::Values(
        ResultCase{"soldiers stolen fly to the user",
                   7,
                   EReply::Steal,
                   [] { return std::make_shared<StealReplyData>(2, 300); },
                   {"sad 2", "happy 1", "sad 2", "happy 1"},
                   {"soldiers 300+0"},
                   true},
        ResultCase{"nothing stolen: the user is the sad one",
                   7,
                   EReply::Steal,
                   [] { return std::make_shared<StealReplyData>(2, 0); },
                   {"sad 2", "happy 1", "sad 1", "happy 2"},
                   {},
                   true},
        ResultCase{"the generals' loss",
                   8,
                   EReply::GeneralDisease,
                   [] { return std::make_shared<GeneralDiseaseReplyData>(2); },
                   {"sad 2"},
                   {"life down (4,0) -20"},
                   true},
        ResultCase{"the pass out", 9, EReply::PassOut, [] { return std::make_shared<PassOutReplyData>(2); },
                   std::vector<std::string>{"sad 2"}, std::vector<std::string>{"effect 8"}, true},
        ResultCase{"a rest shows nothing", 7, EReply::Cancel, [] { return std::make_shared<IReplyData>(); },
                   std::vector<std::string>{}, std::vector<std::string>{}, false},
        ResultCase{"a record of another kind shows nothing", 8, EReply::GeneralDisease,
                   [] { return std::make_shared<StealReplyData>(2, 5); }, std::vector<std::string>{},
                   std::vector<std::string>{}, false}));

TEST_F(ArtificeRig, TheStolenSoldiersAreKeptFromTheReplyAndARestKeepsNone) {
    auto card = UseCard<StealArtifice>(EArtifice::Steal);
    StealReplyData steal(3, 120);
    card->UpdateFromReplyData(EReply::Steal, &steal);
    EXPECT_EQ(card->GetTarget(), 3);
    EXPECT_EQ(card->GetStolenMilitary(), 120);
    IReplyData rest;
    card->UpdateFromReplyData(EReply::Cancel, &rest);
    EXPECT_EQ(card->GetTarget(), 0);
    EXPECT_EQ(card->GetStolenMilitary(), 0);
}

}  // namespace
}  // namespace arttest
