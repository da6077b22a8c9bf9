// The seat controller base: which replies a controller takes in which state and Action, the copies it
// keeps across Clear, replies for another seat left in the queue, and the remote seat's controller.
#include <gtest/gtest.h>

#include "Common/Classes/Game/Logic/Artifice/UpgradeCellInterface.h"
#include "Common/Classes/Game/Logic/Artifice/WarpCellInterface.h"
#include "Common/Classes/Game/Logic/NetworkPlayerLogic.h"
#include "Common/Classes/Game/Logic/TurnRig.h"

namespace {

using namespace turntest;
using A = PlayerLogic::EAction;
using R = PlayerLogic::EResult;
using St = PlayerLogic::EState;

// A controller that only records its Action and state, so the base's reply handling shows alone.
class BarePlayer : public PlayerLogic {
public:
    using PlayerLogic::PlayerLogic;
    // Sends no request and opens no popup itself, so a test hands the reply in directly. Leaving
    // the state at RequestSent matters because the base refuses replies in Idle and Done.
    void Progress(const Action& action) override {
        SetAction(action);
        SetState(St::RequestSent);
    }
    void Update(float) override {}
    // Lets the table start a case from Idle, Acting or Done, states that this Progress doesn't
    // leave behind.
    void ForceState(int state) { SetState(state); }
};

// Seat 1's controller in a two-seat match. The object set stores plain pointers into the fixture,
// so the session and pieces have to live as long as the controllers built on the set.
class PlayerLogicTest : public ::testing::Test {
public:
    // The session and the set are filled before the controller is built from them, and the seat
    // index is given last. The replies in these tests name a seat, which is compared with that
    // index.
    PlayerLogicTest() {
        mf.AddSeat(1, 1000);
        mf.AddSeat(2, 1000);
        session.match = mf.match.get();
        session.communicator = &comm;
        set.session = &session;
        set.gamePlayers = &pieces;
        hand.Initialize(nullptr);
        player = std::make_shared<BarePlayer>(&set, hand);
        player->SetPlayerIndex(1);
    }

    // Members are destroyed in reverse order, so the harness outlives the rest and the player,
    // declared last, goes first while its set and hand still exist.
    engine::testing::EngineHarness harness;
    MatchFixture mf;
    GameCommunicator comm;
    FakeSession session;
    FakePieces pieces;
    _GAMEOBJECT_SET set;
    ArtificeEvent hand;
    std::shared_ptr<BarePlayer> player;
};

// One row: the starting state, the Action being waited on, the reply offered, and then what the
// controller must answer and be left with.
struct TakeCase {
    const char* name;
    int state;
    int action;
    EReply::Type kind;
    // A factory rather than a record, so each case builds its own fresh record when it runs.
    std::function<std::shared_ptr<IReplyData>()> record;
    // Whether the controller claims the reply. This is separate from ending the Action: a toll
    // reply during the management is taken, yet the state stays RequestSent.
    bool taken;
    int stateAfter;
    int result;
};

// Serves two purposes: the proper record for a Cancel reply, and a record of the wrong class when
// it is offered under another kind.
std::shared_ptr<IReplyData> Rest() {
    return std::make_shared<CancelReplyData>();
}

class PlayerTakes : public PlayerLogicTest, public ::testing::WithParamInterface<TakeCase> {};

// Each row runs with the same Action values: seat 1 against seat 2 over fortress 101 in a siege. A
// row that expects a match therefore has to build its record around seat 1, or around seat 2 as
// the victim of a steal.
TEST_P(PlayerTakes, TheStateActionAndKindDecide) {
    const TakeCase& c = GetParam();
    player->Progress(PlayerLogic::Action(c.action, 1, 2, 101, EBattle::Siege));
    // Has to follow Progress, which would otherwise overwrite the forced state with RequestSent.
    player->ForceState(c.state);
    // The controller is handed only a raw pointer, so this local keeps the record alive through
    // the call.
    const std::shared_ptr<IReplyData> record = c.record();
    EXPECT_EQ(player->UpdateCommunicationData(c.kind, record.get()), c.taken) << c.name;
    // A refused reply must leave both state and result as they were, which is why the rows with
    // taken false repeat their starting state and expect Nothing.
    EXPECT_EQ(player->GetState(), c.stateAfter) << c.name;
    EXPECT_EQ(player->GetResultKind(), c.result) << c.name;
}

// The rows fall into groups: states that accept nothing, kinds the base leaves alone, replies that
// end their matching Action, and replies refused for their seat or record class. The result
// depends on the Action as well as the kind: the same Artifice kind gives PayToll under PayTax,
// SiegeDefence under SiegeDefence and DefenceUsed under DefenceArtifice.
const TakeCase kTakes[] = {
    {"nothing is taken when done", St::Done, A::FortressManagement, EReply::FortressMng,
     [] { return std::make_shared<FortressMngReplyData>(1, 101, 10, 10); }, false, St::Done, R::Nothing},
    {"nothing is taken when idle", St::Idle, A::FortressManagement, EReply::FortressMng,
     [] { return std::make_shared<FortressMngReplyData>(1, 101, 10, 10); }, false, St::Idle, R::Nothing},
    {"the management reply ends the management", St::RequestSent, A::FortressManagement, EReply::FortressMng,
     [] { return std::make_shared<FortressMngReplyData>(1, 101, 10, 10); }, true, St::Done,
     R::FortressManaged},
    {"a toll reply during the management is taken and ignored", St::RequestSent, A::FortressManagement,
     EReply::TaxPayment, [] { return std::make_shared<TaxPaymentReplyData>(1, 101, 10); }, true,
     St::RequestSent, R::Nothing},
    {"casino start is never the base's", St::RequestSent, A::Casino, EReply::CasinoStart,
     [] { return std::make_shared<CasinoStartReplyData>(); }, false, St::RequestSent, R::Nothing},
    {"casino is never the base's", St::RequestSent, A::Casino, EReply::Casino,
     [] { return std::make_shared<CasinoReplyData>(1, 0, 0, std::uint8_t{1}, 0, 0); }, false, St::RequestSent,
     R::Nothing},
    {"replay", St::RequestSent, A::None, EReply::Replay, [] { return std::make_shared<ReplayReplyData>(); },
     false, St::RequestSent, R::Nothing},
    {"turn sync", St::RequestSent, A::None, EReply::TurnSync,
     [] { return std::make_shared<TurnSyncReplyData>(); }, false, St::RequestSent, R::Nothing},
    {"reward", St::RequestSent, A::None, EReply::GameReward,
     [] { return std::make_shared<GameRewardReplyData>(); }, false, St::RequestSent, R::Nothing},
    {"finish", St::RequestSent, A::None, EReply::GameFinish,
     [] { return std::make_shared<GameFinishData>(); }, false, St::RequestSent, R::Nothing},
    {"system message", St::RequestSent, A::None, EReply::SystemMessage,
     [] { return std::make_shared<SystemMessageData>(); }, false, St::RequestSent, R::Nothing},
    {"emoticon", St::RequestSent, A::None, EReply::Emoticon,
     [] { return std::make_shared<EmoticonData>(1, 1); }, false, St::RequestSent, R::Nothing},
    {"a kind below 4", St::RequestSent, A::None, EReply::PlayerConflict,
     [] { return std::make_shared<PlayerConflictReplyData>(1, 0); }, false, St::RequestSent, R::Nothing},
    {"a rest ends any Action", St::RequestSent, A::Casino, EReply::Cancel, Rest, true, St::Done, R::Nothing},
    {"a rest while acting", St::Acting, A::Library, EReply::Cancel, Rest, true, St::Done, R::Nothing},
    {"the toll reply pays the toll", St::RequestSent, A::PayTax, EReply::TaxPayment,
     [] { return std::make_shared<TaxPaymentReplyData>(1, 101, 10); }, true, St::Done, R::TaxPaid},
    {"an artifice at the toll", St::RequestSent, A::PayTax, EReply::Artifice,
     [] { return std::make_shared<ArtificeReplyData>(1, 3); }, true, St::Done, R::PayToll},
    {"a declined bluff pays the toll", St::RequestSent, A::PayTax, EReply::DoNotUseBluff,
     [] { return std::make_shared<DoNotUseBluffReplyData>(1, std::uint8_t{0}); }, true, St::Done, R::PayToll},
    {"the impregnable used", St::RequestSent, A::SiegeDefence, EReply::Artifice,
     [] { return std::make_shared<ArtificeReplyData>(1, 2); }, true, St::Done, R::SiegeDefence},
    {"the impregnable declined", St::RequestSent, A::SiegeDefence, EReply::DoNotUseImpregnable,
     [] { return std::make_shared<DoNotUseImpregnableReplyData>(1); }, true, St::Done, R::SiegeDefence},
    {"a defence at time 1", St::RequestSent, A::DefenceArtifice, EReply::Artifice,
     [] { return std::make_shared<ArtificeReplyData>(1, 1); }, true, St::Done, R::DefenceUsed},
    {"the siege starts", St::RequestSent, A::PayOrFight, EReply::SiegeBattleStart,
     [] { return std::make_shared<SiegeBattleStartReplyData>(1, 2, std::uint8_t{1}); }, true, St::Done,
     R::SiegeStarted},
    {"the attacker takes its siege result", St::RequestSent, A::ChooseGeneral, EReply::SiegeBattleResult,
     [] {
         // Seat 1 and fortress 101 match the attacker and the fortress of the Action set up in
         // PlayerTakes.
         return std::make_shared<SiegeBattleResultReplyData>(1, 101, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0,
                                                             std::vector<int>{}, std::uint8_t{0});
     },
     true, St::Done, R::SiegeResult},
    {"the book", St::RequestSent, A::Library, EReply::Book,
     [] { return std::make_shared<BookReplyData>(1, 0, 5, 0, 3, 0, 0, 19, 1, 6); }, true, St::Done,
     R::BookRead},
    {"a reply for seat 2 stays queued", St::RequestSent, A::FortressManagement, EReply::FortressMng,
     [] { return std::make_shared<FortressMngReplyData>(2, 101, 10, 10); }, false, St::RequestSent,
     R::Nothing},
    {"a record of another kind stays queued", St::RequestSent, A::FortressManagement, EReply::FortressMng,
     Rest, false, St::RequestSent, R::Nothing},
    {"a steal of a seat not in the match", St::RequestSent, A::UseArtifice, EReply::Steal,
     [] { return std::make_shared<StealReplyData>(8, 100); }, false, St::RequestSent, R::Nothing},
    {"a steal from the taker itself", St::RequestSent, A::UseArtifice, EReply::Steal,
     [] { return std::make_shared<StealReplyData>(1, 100); }, false, St::RequestSent, R::Nothing},
    {"a steal from seat 2 ends the drawn artifice", St::RequestSent, A::UseArtifice, EReply::Steal,
     [] { return std::make_shared<StealReplyData>(2, 100); }, true, St::Done, R::ArtificeFinished},
};

// The row names contain spaces, which GoogleTest doesn't accept in a test name, so the index is
// used: the first row becomes Case0. The readable name appears in the failure messages instead.
INSTANTIATE_TEST_SUITE_P(Replies, PlayerTakes, ::testing::ValuesIn(kTakes),
                         [](const ::testing::TestParamInfo<TakeCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

// The rules offer a reply to both seats of an exchange: the blocker's artifice reply names the blocker,
// who takes it; the seat whose card was blocked says no without a word. A record of the wrong class is
// still reported.
TEST_F(PlayerLogicTest, TheSeatAReplyDoesNotNameSaysNoQuietly) {
    std::vector<std::string> warnings;
    // The hook captures the local vector by reference, so it must be removed before this test
    // returns.
    engine::setLogHook(
        [&](engine::LogLevel level, const std::string& line) {
            // Info lines are skipped so that ordinary logging can't spoil the count below.
            if (level != engine::LogLevel::Info) warnings.push_back(line);
        },
        true);
    auto blocker = std::make_shared<BarePlayer>(&set, hand);
    blocker->SetPlayerIndex(2);
    // Both seats are now waiting in the same exchange, each with its own Action: seat 2 is
    // blocking and seat 1 is playing the card.
    blocker->Progress(PlayerLogic::Action(A::DefenceArtifice, 2, 1));
    player->Progress(PlayerLogic::Action(A::UseArtifice, 1, 2));
    // The record names seat 2. It is offered to both controllers in turn, and only the index
    // comparison separates them.
    const auto blocked = std::make_shared<ArtificeReplyData>(2, 1);
    EXPECT_TRUE(blocker->UpdateCommunicationData(EReply::Artifice, blocked.get()));
    EXPECT_FALSE(player->UpdateCommunicationData(EReply::Artifice, blocked.get()));
    // The refusal must not end seat 1's Action, because it is still waiting for a reply of its
    // own.
    EXPECT_EQ(player->GetState(), St::RequestSent);
    // The streamed front() is evaluated only when the check fails, and then the vector has at
    // least one line.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    // A Cancel record under the Artifice kind: it is refused like the one before, but this time a
    // warning is expected.
    const std::shared_ptr<IReplyData> wrong = Rest();
    EXPECT_FALSE(player->UpdateCommunicationData(EReply::Artifice, wrong.get()));
    // Done before the ASSERT below, which could leave the test early and leave the hook holding a
    // dead vector.
    engine::setLogHook(nullptr);
    // Exactly one line shows that the wrong record was reported once and the quiet refusal added
    // nothing. It also guards the front() that follows.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings.front().find("carries a record of another kind"), std::string::npos)
        << warnings.front();
}

// A duel result names only the attacker, so the defender has to recognise it by comparing the
// record with its own Action instead of its own index.
TEST_F(PlayerLogicTest, TheDefenderOfTheSameBattleTakesTheAttackersResultAndNoOtherSeat) {
    // The attacker is seat 2 and the fortress is 101.
    const auto result = std::make_shared<ManToManBattleResultReplyData>(2, 101, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,
                                                                        std::vector<int>{}, std::uint8_t{0});
    // Seat 1 defends against seat 2.
    player->Progress(PlayerLogic::Action(A::ChooseGeneral, 2, 1, 101, EBattle::ManToMan));
    // Seat 1 isn't named in the record but takes it, since its Action has the same attacker, 2,
    // and the same fortress, 101.
    EXPECT_TRUE(player->UpdateCommunicationData(EReply::ManToManBattleResult, result.get()));
    EXPECT_EQ(player->GetResultKind(), R::DuelResult);
    // Besides the result kind, the controller must keep the reply so it can be read afterwards.
    ASSERT_NE(player->GetManToManBattleResultReply(), nullptr);
    // Seat 1 in another battle (against seat 3) does not.
    auto other = std::make_shared<BarePlayer>(&set, hand);
    // It has the same seat index and fortress as the first controller, so the attacker, 3 instead
    // of 2, is the only difference that can cause the refusal.
    other->SetPlayerIndex(1);
    other->Progress(PlayerLogic::Action(A::ChooseGeneral, 3, 1, 101, EBattle::ManToMan));
    EXPECT_FALSE(other->UpdateCommunicationData(EReply::ManToManBattleResult, result.get()));
    EXPECT_EQ(other->GetState(), St::RequestSent);
}

// The path has cells (0,1) to (14,1). The result holds at most kMaxResultCells of them, and its
// count has to agree with the shortened list, not with the reply.
TEST_F(PlayerLogicTest, AWarpOfFifteenCellsKeepsTwelveAndReportsTheTwelveItKept) {
    ReplyPath path;
    for (int i = 0; i < 15; ++i)
        path.push_back(Cell(i, 1));
    // The 6 should come back as value1 and the 2 as the casino hint.
    const auto warp = std::make_shared<WarpReplyData>(1, 6, path, std::uint8_t{0}, 2, 0);
    player->Progress(PlayerLogic::Action(A::UseArtifice, 4));
    ASSERT_TRUE(player->UpdateCommunicationData(EReply::Warp, warp.get()));
    const PlayerLogic::Result& result = player->GetResult();
    EXPECT_EQ(result.kind, R::ArtificeWarp);
    EXPECT_EQ(result.value1, 6);
    // The count reported is 12, not the 15 cells sent. Code that loops up to value2 therefore
    // stays inside cells.
    EXPECT_EQ(result.value2, PlayerLogic::kMaxResultCells);
    // The literal 12 pins the limit itself, and the ASSERT protects the back() below.
    ASSERT_EQ(result.cells.size(), 12u);
    // Cells are kept from the front of the path: twelve cells starting at (0,1) end at (11,1), and
    // the last three are dropped.
    EXPECT_EQ(result.cells.back(), Cell(11, 1));
    EXPECT_EQ(player->GetCasinoHint(), 2);
}

// A row says whether the controller is given a cell choice, and in which state that choice is when
// the reply arrives.
struct UpgradeReplyCase {
    const char* name;
    bool withChoice;
    // Has no influence when withChoice is false, because the choice is then never given to the
    // controller.
    int choiceState;
    bool taken;
};

class PlayerUpgradeReply : public PlayerLogicTest, public ::testing::WithParamInterface<UpgradeReplyCase> {};

// An upgrade reply is taken only while a choice is waiting for it. With no choice, or an idle one,
// the reply is left alone and the Action goes on waiting.
TEST_P(PlayerUpgradeReply, TheUpgradeCellsReplyWaitsForItsChoice) {
    const UpgradeReplyCase& c = GetParam();
    auto choice = std::make_shared<UpgradeCellInterface>();
    choice->SetState(c.choiceState);
    // BarePlayer's Progress doesn't advance the choice, so the state set above is the one the
    // reply meets.
    if (c.withChoice) player->SetCellInterface(choice);
    player->Progress(PlayerLogic::Action(A::UpgradeCell));
    const auto upgrade = std::make_shared<UpgradeFortressReplyData>(1, 101, 2, 500);
    EXPECT_EQ(player->UpdateCommunicationData(EReply::UpgradeFortress, upgrade.get()), c.taken) << c.name;
    EXPECT_EQ(player->GetState(), c.taken ? St::Done : St::RequestSent) << c.name;
    // Taking the reply finishes both sides: the choice moves from kWaiting to kApplied and the
    // controller reports the artifice as finished.
    if (c.taken) {
        EXPECT_EQ(choice->GetState(), CellInterface::kApplied);
        EXPECT_EQ(player->GetResultKind(), R::ArtificeFinished);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Choices, PlayerUpgradeReply,
    ::testing::Values(UpgradeReplyCase{"no choice", false, CellInterface::kIdle, false},
                      UpgradeReplyCase{"an idle choice", true, CellInterface::kIdle, false},
                      UpgradeReplyCase{"a waiting choice", true, CellInterface::kWaiting, true}));

// Clear resets the state, Action, result, hint and pre-battle flag and drops the management and
// toll replies. The book, siege, duel and map warp replies stay readable after it.
TEST_F(PlayerLogicTest, ClearKeepsTheSiegeDuelBookAndWarpCopies) {
    // The ASSERT inside returns from this lambda only, so the test carries on with the next reply
    // after a failure.
    auto keep = [&](int action, EReply::Type kind, std::shared_ptr<IReplyData> record) {
        // Each round needs a new Progress: the reply before it left the controller Done, and a
        // controller that is Done takes nothing.
        player->Progress(PlayerLogic::Action(action, 1, 2, 101));
        ASSERT_TRUE(player->UpdateCommunicationData(kind, record.get())) << kind;
    };
    keep(A::FortressManagement, EReply::FortressMng, std::make_shared<FortressMngReplyData>(1, 101, 10, 10));
    keep(A::PayTax, EReply::TaxPayment, std::make_shared<TaxPaymentReplyData>(1, 101, 10));
    keep(A::Library, EReply::Book, std::make_shared<BookReplyData>(1, 0, 5, 0, 3, 0, 0, 19, 1, 6));
    keep(A::ChooseGeneral, EReply::SiegeBattleResult,
         std::make_shared<SiegeBattleResultReplyData>(1, 101, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0,
                                                      std::vector<int>{}, std::uint8_t{0}));
    keep(A::ChooseGeneral, EReply::ManToManBattleResult,
         std::make_shared<ManToManBattleResultReplyData>(1, 101, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,
                                                         std::vector<int>{}, std::uint8_t{0}));
    keep(A::WarpCell, EReply::MapWarp,
         std::make_shared<MapWarpReplyData>(1, ReplyPath{}, 0, std::uint8_t{0}, 0, 0, 0, 0, std::uint8_t{0},
                                            0));
    // Set after the last reply, so that Clear certainly has a non-zero hint and a raised flag to
    // reset.
    player->SetCasinoHint(2);
    player->SetPreBattle(true);
    player->Clear();
    EXPECT_EQ(player->GetState(), St::Idle);
    EXPECT_EQ(player->GetAction().kind, A::None);
    EXPECT_EQ(player->GetResultKind(), R::Nothing);
    EXPECT_EQ(player->GetFortressMngReply(), nullptr);
    EXPECT_EQ(player->GetTaxPaymentReply(), nullptr);
    EXPECT_NE(player->GetBookData(), nullptr);
    EXPECT_NE(player->GetSiegeBattleResultReply(), nullptr);
    EXPECT_NE(player->GetManToManBattleResultReply(), nullptr);
    EXPECT_NE(player->GetMapWarpReply(), nullptr);
    EXPECT_EQ(player->GetCasinoHint(), 0);
    EXPECT_FALSE(player->GetPreBattle());
}

// ---------------------------------------------------------------------------------------------------
// Through the machine

class PlayerInMatch : public TurnRig {};

// Follows one reply through the whole machine: the controller refuses it, the machine removes it
// from the queue without applying it, and the correct reply still works afterwards.
TEST_F(PlayerInMatch, AReplyForASeatOutsideTheExchangeIsLeftByTheSeatAndDroppedByTheMachine) {
    StartToThrow();
    ThrowAndLand(WalkFromStart(1));  // seat 1 on the unowned fortress 101: the management waits for its reply
    auto seat1 = logic->CurrentPlayerLogic();
    // The rest of the test means something only if the seat is really waiting for a management
    // reply.
    ASSERT_EQ(seat1->GetAction().kind, A::FortressManagement);
    Reply<FortressMngReplyData>(EReply::FortressMng, 2, 101, 1000, 1000);
    Frames(2);
    EXPECT_EQ(seat1->GetState(), St::RequestSent) << "seat 1 did not take seat 2's reply";
    EXPECT_TRUE(logic->GetReplyQueue().IsEmpty()) << "nobody in the exchange would take it";
    // Owner 0 means that nobody holds the fortress.
    EXPECT_EQ(mf.match->GetFortressData(101)->GetOwnerPlayerIndex(), 0) << "and it was not applied";
    // The same reply, now naming seat 1. It shows that the dropped one neither ended nor blocked
    // the wait.
    Reply<FortressMngReplyData>(EReply::FortressMng, 1, 101, 1000, 1000);
    ASSERT_TRUE(RunUntil([&] { return logic->GetStatus() == GameLogicBase::EGameStatus::ReadyForNext; }));
    EXPECT_EQ(mf.match->GetFortressData(101)->GetOwnerPlayerIndex(), 1);
}

// ---------------------------------------------------------------------------------------------------
// The remote seat

class FakeCasino : public ICasinoPopUp {
public:
    // The opening number. The matching close number is one higher, 119, and the test posts it by
    // hand.
    int GetPopUpCode() const override { return 118; }
    // Stays true throughout, so the controller can learn of the closing only from the posted
    // number.
    bool IsOpen() const override { return true; }
    void SetPostOnClose(bool) override {}
    void doCloseWithoutNoti() override {}
    int GetState() const override { return state; }
    int GetPressedButton() const override { return 0; }
    void SetPressedButton(int) override {}
    // The controller should pass this amount on as value1 of its casino result.
    int GetWinnings() const override { return winnings; }
    void SetWinningBowl(int bowl) override { winningBowl = bowl; }
    void SetPlayer(int) override {}
    void SetNextHint(int) override {}
    void Start() override { calls.push_back("start"); }
    void Stop() override { calls.push_back("stop"); }
    void Bowl1() override { calls.push_back("bowl 1"); }
    void Bowl2() override { calls.push_back("bowl 2"); }
    void SetHidden(bool hidden) override { this->hidden = hidden; }
    int state = kWaitGoOnOrStop;
    int winnings = 5000;
    int winningBowl = 0;
    bool hidden = false;
    std::vector<std::string> calls;
};

// Hands out one casino that the test can also reach, and notes how it was asked for.
class CasinoPopUps : public FakePopUps {
public:
    std::shared_ptr<ICasinoPopUp> ShowCasino(bool interactive, const std::string&, int) override {
        this->interactive = interactive;
        return casino;
    }
    std::shared_ptr<FakeCasino> casino = std::make_shared<FakeCasino>();
    // Starts as true so that reading false later proves the controller asked for a casino without
    // input.
    bool interactive = true;
};

// Seat 2 run by the remote controller, while the local user is seat 1.
class RemoteSeat : public PlayerLogicTest {
public:
    // The base constructor has already filled the session and the pieces. The presentation fakes
    // are added before the remote controller is built on the same set.
    RemoteSeat() {
        set.popUps = &popUps;
        set.diceBoard = &dice;
        set.inGameUI = &ui;
        remote = std::make_shared<NetworkPlayerLogic>(&set, hand);
        remote->SetPlayerIndex(2);
        mf.match->SetLocalUserId(1);
    }
    CasinoPopUps popUps;
    FakeDice dice;
    FakeUI ui;
    std::shared_ptr<NetworkPlayerLogic> remote;
};

// The throw is Done straight after Progress, with no Update and no reply.
TEST_F(RemoteSeat, TheThrowShowsTheDiceBoardWithoutInputAndIsDone) {
    remote->Progress(PlayerLogic::Action(A::Throw));
    EXPECT_EQ(dice.shownFor, std::vector<int>{2});
    EXPECT_EQ(remote->GetState(), St::Done);
}

// The popup numbers are shared by all popups, so the controller must ignore those that aren't its
// casino's close. Taking a round's reply doesn't end the Action either.
TEST_F(RemoteSeat, TheCasinoEndsOnItsOwnCloseNumberOnly) {
    remote->Progress(PlayerLogic::Action(A::Casino));
    EXPECT_FALSE(popUps.interactive);
    EXPECT_TRUE(popUps.casino->hidden) << "another seat's casino runs hidden";
    EXPECT_EQ(ui.Count("announce 1"), 1);
    // A round for seat 2 on bowl 1, which should press that bowl on the hidden popup.
    const auto round = std::make_shared<CasinoReplyData>(2, 1, 1, std::uint8_t{0}, 0, 0);
    EXPECT_TRUE(remote->UpdateCommunicationData(EReply::Casino, round.get()));
    EXPECT_EQ(popUps.casino->calls, std::vector<std::string>{"bowl 1"});
    PostPopUp(23);   // another popup closing
    PostPopUp(118);  // the casino's own opening number
    // Neither 23 nor 118 is the close number, so this Update must leave the Action waiting.
    remote->Update(0.1f);
    EXPECT_EQ(remote->GetState(), St::RequestSent);
    PostPopUp(119);
    remote->Update(0.1f);
    EXPECT_EQ(remote->GetState(), St::Done);
    EXPECT_EQ(remote->GetResultKind(), R::Casino);
    EXPECT_EQ(remote->GetResult().value1, 5000);
    // The controller lets go of the popup once the casino is over.
    EXPECT_EQ(remote->GetCasinoPopUp(), nullptr);
}

// The reply names seat 1, so seat 2 must refuse it and press no bowl.
TEST_F(RemoteSeat, ACasinoRoundForAnotherSeatIsNotPlayed) {
    remote->Progress(PlayerLogic::Action(A::Casino));
    const auto round = std::make_shared<CasinoReplyData>(1, 2, 2, std::uint8_t{0}, 0, 0);
    EXPECT_FALSE(remote->UpdateCommunicationData(EReply::Casino, round.get()));
    EXPECT_TRUE(popUps.casino->calls.empty());
}

TEST_F(RemoteSeat, TheCellChoiceWaitsForTheServersReplyAndTheRestEndsIt) {
    // The recording listener makes it possible to check that nothing was requested. The cast
    // further down relies on this factory being set before the listener type is chosen.
    comm.SetListenerFactory([&](GameCommunicator::EListener::Type, GameCommunicator* owner) {
        return new RecordingListener(owner);
    });
    comm.Initialize(nullptr);
    comm.SetListenerType(GameCommunicator::EListener::Local);
    auto choice = std::make_shared<WarpCellInterface>();
    choice->SetGameObjectSet(&set);
    choice->SetUser(2);
    // The choice has to be in place before Progress, which is what makes it show its description.
    remote->SetCellInterface(choice);
    remote->Progress(PlayerLogic::Action(A::WarpCell));
    EXPECT_EQ(choice->GetState(), CellInterface::kDescribed);
    remote->Update(0.1f);
    EXPECT_EQ(remote->GetState(), St::RequestSent);
    // The remote seat chooses on its own device: nothing is sent from here.
    EXPECT_EQ(static_cast<RecordingListener*>(comm.CurrentListener())->requests.size(), 0u);
    // The temporary record lives until the end of this full expression, long enough for the call.
    EXPECT_TRUE(remote->UpdateCommunicationData(EReply::Cancel, Rest().get()));
    EXPECT_EQ(remote->GetState(), St::Done);
    EXPECT_EQ(remote->GetResultKind(), R::Nothing);
    // The rest closes the choice as well, although no cell was chosen and the result stays
    // Nothing.
    EXPECT_EQ(choice->GetState(), CellInterface::kApplied);
}

}  // namespace
