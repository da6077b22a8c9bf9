// The defence artifices: the question each asks (its table format filled through the checked
// formatter), the request its answer sends in each situation, and the ways out of a question.
#include <gtest/gtest.h>

#include "Common/Classes/Game/Logic/NetworkPlayerLogic.h"
#include "tests/Common/Classes/Game/Logic/Artifice/ArtificeRig.h"

namespace arttest {
namespace {

using A = PlayerLogic::EAction;
using T = EInvocationTime::Type;

// Fixture that puts readable formats in place of the fake table's "msg" rows, so that a question
// shows which card's format was taken and which names filled it.
class DefenceTest : public ArtificeRig {
protected:
    void SetUp() override {
        ArtificeRig::SetUp();
        // Rows sit at id minus one: rows[0] belongs to card 1 and rows[12] to card 13. Rows not
        // set here keep the fake's "msg" format, so a card that takes the wrong row shows up in
        // the text.
        tables.rows[0].message = "%s is aimed at you. Use %s?";
        tables.rows[1].message = "%s %s Use %s?";
        tables.rows[2].message = "Use %s and pay no toll?";
        tables.rows[12].message = "Revival keeps %s alive!";
        // GetText hands back the key itself when it has no entry; this entry lets the siege case
        // tell a looked-up text from a bare key.
        tables.texts["popup_battledefense_siege"] = "is besieged!";
    }
    // The text of the question the card opens for user 1.
    std::string Question(int id, int time, int target, const std::string& text) {
        // The bracketed results stand for the ways a question can fail to appear, so a failing
        // case prints its reason instead of dereferencing null.
        std::shared_ptr<Artifice> card = hand.Use(kLocal, id, time);
        if (card == nullptr) return "<not usable>";
        // The target is a card id against a card (7 gives "name7") and a fortress id at a siege
        // (104 gives "fort104").
        card->SetTarget(target);
        card->SetInvocationTime(time);
        // The count is compared because an empty text alone would not tell a popup with no text
        // from no popup at all.
        const std::size_t before = popUps.questions.size();
        card->ShowQuestion(text, id);
        if (popUps.questions.size() == before) return "<no popup>";
        // The arguments are "<id> 0 <text> @1". For card 1 the prefix "1 0 " and the suffix " @1"
        // are cut off and the text between remains; for the fireguard "16 0  @1" leaves the empty
        // string.
        const std::string args = popUps.questions.back()->args;
        const std::string prefix = std::to_string(id) + " 0 ";
        const std::string suffix = " @1";
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does
        // not compile in a function that returns a string.
        EXPECT_EQ(args.rfind(prefix, 0), 0u) << args << ": the card alone, for its holder";
        EXPECT_EQ(args.substr(args.size() - suffix.size()), suffix) << args;
        return args.substr(prefix.size(), args.size() - prefix.size() - suffix.size());
    }
};

struct QuestionCase {
    const char* name;
    int id;
    int time;
    // A card id, a fortress id, or 0 where the question names no target.
    int target;
    // The controller's text; it fills the second conversion of the siege format and is empty
    // elsewhere.
    const char* text;
    const char* question;
};

class DefenceQuestion : public DefenceTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(DefenceQuestion, TheQuestionFillsTheCardsFormat) {
    const QuestionCase& c = GetParam();
    EXPECT_EQ(Question(c.id, c.time, c.target, c.text), c.question) << c.name;
}

// Card 15 borrows the format of the card that belongs to the situation but fills in its own name,
// so its own row's "msg15" must not appear. Revival's "%s" survives because that message is not
// run through the formatter.
INSTANTIATE_TEST_SUITE_P(
    Cards, DefenceQuestion,
    ::testing::Values(QuestionCase{"invalidate names the attacking card, then itself", 1, T::ArtificeDefence,
                                   7, "", "name7 is aimed at you. Use name1?"},
                      QuestionCase{"impregnable names the fortress, the siege text, itself", 2,
                                   T::FortressDefence, 104, "under siege", "fort104 under siege Use name2?"},
                      QuestionCase{"impregnable without the controller's text takes the siege key", 2,
                                   T::FortressDefence, 104, "", "fort104 is besieged! Use name2?"},
                      QuestionCase{"bluff names itself", 3, T::Confliction, 0, "",
                                   "Use name3 and pay no toll?"},
                      QuestionCase{"absolute defence against a card: invalidate's format", 15,
                                   T::ArtificeDefence, 8, "", "name8 is aimed at you. Use name15?"},
                      QuestionCase{"absolute defence at a siege: impregnable's format", 15,
                                   T::FortressDefence, 101, "under siege", "fort101 under siege Use name15?"},
                      QuestionCase{"absolute defence at a toll: bluff's format", 15, T::Confliction, 0, "",
                                   "Use name15 and pay no toll?"},
                      QuestionCase{"revival shows its format as it stands", 13, T::Revival, 0, "",
                                   "Revival keeps %s alive!"},
                      QuestionCase{"fireguard has no text", 16, T::VolcanoDefence, 0, "", ""}));

TEST_F(DefenceTest, AbsoluteDefenceAtAnotherTimeHasAnEmptyQuestion) {
    // The card is taken straight from the hand and given its time by hand, which puts it in a
    // situation for which it has no format to borrow. The result must then be empty, even though a
    // text is passed in.
    auto card = std::dynamic_pointer_cast<AbsoluteDefenceArtifice>(hand.GetArtifice(15));
    card->SetInvocationTime(T::Revival);
    EXPECT_EQ(card->GetQuestionMessage("x"), "");
}

TEST_F(DefenceTest, AFormatFromTheTablesCannotReadArgumentsItWasNotGiven) {
    // Two names are supplied. "%n" is copied as text, the first two "%s" take name7 and name1, and
    // the third finds no argument left and stays, as do "%d" and the wide "%99999999s". With plain
    // printf, "%n" would write through an argument and the surplus conversions would read ones
    // never passed.
    tables.rows[0].message = "%n%s%s%s%d%99999999s";
    EXPECT_EQ(Question(1, T::ArtificeDefence, 7, ""), "%nname7name1%s%d%99999999s");
}

// ---------------------------------------------------------------------------------------------------
// The answer

struct AnswerCase {
    const char* name;
    int action;
    int card;
    // The button the popup reports: 0 uses the card, 1 declines it.
    int answer;
    // The recorded request; its first number is the user, and in a "use" request the second is the
    // card.
    const char* request;
};

class DefenceAnswer : public DefenceTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(DefenceAnswer, TheAnswerSendsTheRequestOfTheSituation) {
    const AnswerCase& c = GetParam();
    writer->SetPlayerArtifice(kLocal, c.card);
    popUps.questionAnswer = c.answer;
    Own(102, 2, EFortressSize::Small);
    pieces.Place(kLocal, Cell(2, 0), Cell(1, 0));  // on seat 2's fortress for the toll
    auto seat = MakeLocalSeat();
    // The parameter's meaning depends on the action: the besieged fortress 103 at a siege, the
    // attacking card 7 for DefenceArtifice, and at a toll the throw's flag, for which 7 is merely
    // nonzero.
    seat->Progress(PlayerLogic::Action(c.action, c.action == A::SiegeDefence ? 103 : 7));
    ASSERT_EQ(popUps.questions.size(), 1u) << c.name;
    // The question must survive a few frames unanswered, otherwise a request sent too early would
    // look the same as a proper answer.
    Frames(3);
    EXPECT_TRUE(Choices().empty()) << "nothing before the question closes: " << c.name;
    ASSERT_TRUE(RunUntil([&] { return ChoiceCount() > 0; }, 60)) << c.name;
    EXPECT_EQ(Choices(), (std::vector<std::string>{c.request})) << c.name;
    EXPECT_EQ(seat->GetState(), PlayerLogic::EState::RequestSent) << c.name;
    // The card stays finished while the seat goes on updating, so further frames would expose a
    // request repeated on each update.
    Frames(5);
    EXPECT_EQ(ChoiceCount(), 1) << "answered once: " << c.name;
}

// Using a card sends the same form everywhere, with the card's id. A decline depends on the
// situation instead: card 15 sends "no bluff" at a toll and "no impregnable" at a siege, just as
// cards 3 and 2 do, and only against a card does the decline carry the id.
INSTANTIATE_TEST_SUITE_P(
    Situations, DefenceAnswer,
    ::testing::Values(
        AnswerCase{"bluff used at a toll", A::PayTax, 3, 0, "use 1 3 yes"},
        AnswerCase{"bluff declined at a toll", A::PayTax, 3, 1, "no bluff 1"},
        AnswerCase{"invalidate used", A::DefenceArtifice, 1, 0, "use 1 1 yes"},
        AnswerCase{"invalidate declined", A::DefenceArtifice, 1, 1, "use 1 1 no"},
        AnswerCase{"impregnable used", A::SiegeDefence, 2, 0, "use 1 2 yes"},
        AnswerCase{"impregnable declined", A::SiegeDefence, 2, 1, "no impregnable 1"},
        AnswerCase{"absolute defence declined at a toll", A::PayTax, 15, 1, "no bluff 1"},
        AnswerCase{"absolute defence declined against a card", A::DefenceArtifice, 15, 1, "use 1 15 no"},
        AnswerCase{"absolute defence declined at a siege", A::SiegeDefence, 15, 1, "no impregnable 1"},
        AnswerCase{"absolute defence used at a siege", A::SiegeDefence, 15, 0, "use 1 15 yes"}));

// A remote seat at a toll: its own client asks its player about any card of its hand that answers a
// toll, so this client waits for that answer whenever the hand holds one, whatever the throw's flag
// (which names the bluff alone) says; the answer then waives or pays the toll as on the holder's client.
struct RemoteTollCase {
    const char* name;
    int card;
    int flag;  // the throw's toll-card flag, the Action's parameter
    bool waits;
};

TEST_F(DefenceTest, ARemoteSeatAtATollWaitsForItsPlayersAnswerWhenItsHandHoldsATollCard) {
    const RemoteTollCase cases[] = {
        {"no card", 0, 0, false},
        {"the bluff, flagged", EArtifice::Bluff, 1, true},
        {"the absolute defence, not flagged", EArtifice::AbsoluteDefence, 0, true},
        {"the invalidate, which answers no toll", EArtifice::Invalidate, 0, false},
    };
    constexpr int kRemote = 2;
    for (const RemoteTollCase& c : cases) {
        for (const bool used : {true, false}) {
            // The hand is set again and a new seat built in every round, so the used and the
            // declined answer both start from the same position.
            writer->SetPlayerArtifice(kRemote, c.card);
            Own(101, kLocal, EFortressSize::Small);
            auto seat = std::make_shared<NetworkPlayerLogic>(&set, hand);
            seat->SetPlayerIndex(kRemote);
            seat->Progress(PlayerLogic::Action(A::PayTax, c.flag));
            EXPECT_TRUE(popUps.questions.empty()) << "a remote holder is never asked here: " << c.name;
            EXPECT_TRUE(Choices().empty()) << c.name;
            // Without a toll card the seat finishes inside Progress and no reply is needed. Used
            // and declined would be the same round, so the break leaves the inner loop and goes on
            // to the next card.
            if (!c.waits) {
                EXPECT_EQ(seat->GetState(), PlayerLogic::EState::Done) << c.name;
                EXPECT_EQ(seat->GetResultKind(), PlayerLogic::EResult::PayToll) << c.name;
                EXPECT_EQ(seat->GetResult().flag, 0) << "the toll is paid: " << c.name;
                break;
            }
            EXPECT_EQ(seat->GetState(), PlayerLogic::EState::RequestSent) << c.name;
            ASSERT_NE(seat->GetArtifice(), nullptr) << c.name;
            EXPECT_EQ(seat->GetArtifice()->GetID(), c.card) << c.name;
            // The two answers arrive as different replies: a used card as an Artifice reply naming
            // it, a declined one as DoNotUseBluff, which serves the absolute defence as well as
            // the bluff. Both end in PayToll, and only the result's flag tells waived (1) from
            // paid (0).
            if (used) {
                ArtificeReplyData reply(kRemote, c.card);
                EXPECT_TRUE(seat->UpdateCommunicationData(EReply::Artifice, &reply)) << c.name;
                EXPECT_EQ(seat->GetResult().flag, 1) << "the card waives the toll: " << c.name;
            } else {
                DoNotUseBluffReplyData reply(kRemote, 0);
                EXPECT_TRUE(seat->UpdateCommunicationData(EReply::DoNotUseBluff, &reply)) << c.name;
                EXPECT_EQ(seat->GetResult().flag, 0) << "a declined card pays the toll: " << c.name;
            }
            EXPECT_EQ(seat->GetState(), PlayerLogic::EState::Done) << c.name;
            EXPECT_EQ(seat->GetResultKind(), PlayerLogic::EResult::PayToll) << c.name;
        }
    }
}

TEST_F(DefenceTest, AQuestionThatCannotBeShownDeclinesTheCard) {
    popUps.makeNone = true;
    writer->SetPlayerArtifice(kLocal, EArtifice::Bluff);
    Own(102, 2, EFortressSize::Small);
    pieces.Place(kLocal, Cell(2, 0), Cell(1, 0));
    auto seat = MakeLocalSeat();
    seat->Progress(PlayerLogic::Action(A::PayTax, 1));
    ASSERT_NE(seat->GetArtifice(), nullptr);
    // With no popup there is no close to wait for, so the card must already be done when Progress
    // returns; otherwise the seat would wait for good. The decline itself goes out on the next
    // frame.
    EXPECT_EQ(seat->GetArtifice()->GetState(), Artifice::kDone);
    Frame();
    EXPECT_EQ(Choices(), (std::vector<std::string>{"no bluff 1"}));
}

TEST_F(DefenceTest, OnlyTheQuestionsOwnCloseAnswersIt) {
    popUps.artificeCloseFrames[19] = -1;
    popUps.questionAnswer = 0;
    std::shared_ptr<Artifice> card = hand.Use(kLocal, EArtifice::Invalidate, T::ArtificeDefence);
    card->SetTarget(7);
    card->ShowQuestion("", 1);
    ASSERT_EQ(card->GetState(), Artifice::kQuestion);
    turntest::PostPopUp(popUps.questions[0]->code + 7);  // another popup closes
    turntest::PostPopUp(1);
    // Posted closes are judged by their code, so the two foreign ones must leave the question open
    // even after an update.
    card->Update(kDt);
    EXPECT_EQ(card->GetState(), Artifice::kQuestion);
    // The question's own close delivers questionAnswer 0, which becomes kAnswerYes once the card
    // updates.
    popUps.questions[0]->Close();
    card->Update(kDt);
    EXPECT_EQ(card->GetState(), Artifice::kDone);
    EXPECT_EQ(card->GetAnswer(), Artifice::kAnswerYes);
}

TEST_F(DefenceTest, ADeclineOutsideTheDefenceActionsSendsNothing) {
    popUps.questionAnswer = 1;
    std::shared_ptr<Artifice> card = hand.Use(kLocal, EArtifice::Bluff, T::Confliction);
    card->ShowQuestion("", 3);
    popUps.questions[0]->Close();
    card->Update(kDt);
    // The card is finished with a decline before the seat is asked to send it, so the false below
    // comes from the seat's action and not from an open question.
    ASSERT_EQ(card->GetState(), Artifice::kDone);
    auto seat = MakeLocalSeat();
    // SendAnswer chooses a decline's request by the seat's action; Library has none, so it returns
    // false and sends nothing.
    seat->Progress(PlayerLogic::Action(A::Library));
    EXPECT_FALSE(std::dynamic_pointer_cast<DefenceArtifice>(card)->SendAnswer(*seat));
    EXPECT_TRUE(Choices().empty());
}

}  // namespace
}  // namespace arttest
