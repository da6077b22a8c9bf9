// The pieces of the offline match runner on their own: the seeded random source against the C library's
// generator, the seat kinds, the touch script and its refusals, the transcript's lines from reply records
// and the match state, and the person at the end screens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Common/Classes/Game/Logic/AIPlayerLogic.h"
#include "Common/Classes/Game/Logic/Artifice/ArtificeEvent.h"
#include "Common/Classes/Game/Logic/LocalPlayerLogicWithAI.h"
#include "Common/Classes/Game/Match/MatchTranscript.h"
#include "Common/Classes/Game/Match/ResultScreenTapper.h"
#include "Common/Classes/Game/Match/SeatPlan.h"
#include "Common/Classes/Game/Match/SeededMatchRandom.h"
#include "Common/Classes/Game/Match/TouchScript.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/WritableGameDataAccessor.h"
#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Testing/EngineHarness.h"

namespace {

// ---------------------------------------------------------------------------------------------------
// The seeded random source

TEST(SeededMatchRandomTest, DrawsWhatTheCLibraryDrawsFromTheSameSeed) {
    // The seeds run from 0 to 2147483647, the largest signed 32-bit value. The C library keeps one
    // generator for the whole process, so it is reseeded beside the tested source on each pass and
    // nothing carries over from the seed before.
    for (long seed : {0L, 1L, 12345L, 1700000000L, 2147483647L}) {
        SeededMatchRandom random(seed);
        ::srand48(seed);
        // Both generators move one draw per pass, so they stay in step. The assertion stops the
        // test at the first difference, because after one wrong state the later draws would only
        // repeat the same failure.
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(random.Lrand48(), ::lrand48()) << "seed " << seed << " draw " << i;
        // Reseeding after a thousand draws has to drop the old state completely. With the last
        // seed, and a 64-bit long, the sum is 2147483654, which sets the top one of the 32 bits
        // that srand48 takes from its argument.
        random.Srand48(seed + 7);
        ::srand48(seed + 7);
        EXPECT_EQ(random.Lrand48(), ::lrand48());
    }
}

TEST(SeededMatchRandomTest, TheClockStartsAtTheSeedAndFollowsTheGameTimeOnly) {
    SeededMatchRandom random(5000);
    EXPECT_EQ(random.Time(), 5000);
    // 44 steps of 1/45 s add up to about 0.978 s, so the clock in whole seconds still reads 5000.
    for (int frame = 0; frame < 44; ++frame)
        random.Advance(1.0 / 45.0);
    EXPECT_EQ(random.Time(), 5000) << "44 frames are less than a second";
    // The 45th step alone would bring the sum to about 1.0, where the rounding of 1/45 could leave
    // it on either side of the second. Two steps give 46/45, about 1.022 s, which is clearly past
    // it.
    random.Advance(1.0 / 45.0);
    random.Advance(1.0 / 45.0);
    EXPECT_EQ(random.Time(), 5001);
    // If the negative step were added, the clock would stand near 4991; it has to be ignored
    // instead.
    random.Advance(-10.0);
    EXPECT_EQ(random.Time(), 5001) << "game time never runs back";
    timeval now{};
    // The same game time with its fraction: 46/45 s after 5000 is second 5001 and some 22000
    // microseconds, so the microseconds must be above zero.
    ASSERT_EQ(random.GetTimeOfDay(&now), 0);
    EXPECT_EQ(now.tv_sec, 5001);
    EXPECT_GT(now.tv_usec, 0);
    // A null target is answered with -1 and nothing is written.
    EXPECT_EQ(random.GetTimeOfDay(nullptr), -1);
}

// A battle's seed from the clock follows the game time spent before it; from the match's progress it
// does not, whatever the source's own seed, and it changes with the match's seed and with every part of
// the battle's place in the match.
TEST(SeededMatchRandomTest, ProgressSeedsOfABattleIgnoreTheFramesSpentBeforeIt) {
    BattleKey key;
    key.round = 4;
    key.kind = 2;
    key.attacker = 1201;
    key.attackerSlot = 1;
    key.defenderSlot = 0;
    key.fortress = 17;

    // This source is not switched to progress seeds, so its battle seed comes from the clock. The
    // same key asked for again 2.5 s of game time later must therefore give another value.
    SeededMatchRandom clock(9);
    const long early = clock.BattleSeed(key);
    clock.Advance(2.5);
    EXPECT_NE(clock.BattleSeed(key), early) << "the clock's seed moves with the game time";

    SeededMatchRandom plain(9);
    // Its own seed is 9 * 7919 + 31 = 71302 against 9 for the other source. Equal battle seeds can
    // then come only from the match seed passed to SeedBattlesFromProgress and from the key.
    SeededMatchRandom waited(9 * 7919 + 31);  // another application of the same match
    plain.SeedBattlesFromProgress(9);
    waited.SeedBattlesFromProgress(9);
    const long seed = plain.BattleSeed(key);
    // The steps add up on the one source: the seed is compared after 0, about 0.02, about 2.5 and
    // about 602.5 seconds of game time, and must be the same each time.
    for (double seconds : {0.0, 1.0 / 45.0, 2.5, 600.0}) {
        waited.Advance(seconds);
        EXPECT_EQ(waited.BattleSeed(key), seed) << "after " << waited.GetElapsed() << " s";
    }
    EXPECT_GE(seed, 0);

    SeededMatchRandom other(9);
    other.SeedBattlesFromProgress(10);
    EXPECT_NE(other.BattleSeed(key), seed) << "another match";
    // Pointers to the key's members let one loop change each part in turn. A new part of BattleKey
    // that should count for the seed has to be added to this list, or the test will not notice
    // when it is left out.
    int BattleKey::*parts[] = {&BattleKey::round,        &BattleKey::kind,         &BattleKey::attacker,
                               &BattleKey::attackerSlot, &BattleKey::defenderSlot, &BattleKey::fortress};
    for (std::size_t k = 0; k < sizeof(parts) / sizeof(parts[0]); ++k) {
        // A fresh copy on each pass keeps the changes from piling up, so exactly one part differs
        // from the original key and a failure names that part by its index.
        BattleKey changed = key;
        changed.*parts[k] += 1;
        EXPECT_NE(plain.BattleSeed(changed), seed) << "part " << k;
    }
    // The seed is what the generator is reseeded with: the same draws follow.
    plain.Srand48(plain.BattleSeed(key));
    // The two sources were seeded differently and have spent different game time, yet after
    // reseeding with the battle's seed their states are equal and the battle draws the same
    // numbers.
    waited.Srand48(waited.BattleSeed(key));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(plain.Lrand48(), waited.Lrand48());
}

TEST(SeededMatchRandomTest, TheTwisterRepeatsFromTheSeedAndDiffersBetweenSeeds) {
    // Two sources share seed 77 and the third has 78. The sequences are compared as wholes, so a
    // single different value among the 16 is enough to tell the third from the first.
    SeededMatchRandom a(77);
    SeededMatchRandom b(77);
    SeededMatchRandom c(78);
    std::vector<std::uint32_t> first;
    std::vector<std::uint32_t> second;
    std::vector<std::uint32_t> other;
    for (int i = 0; i < 16; ++i) {
        first.push_back(a.Tr1Rand());
        second.push_back(b.Tr1Rand());
        other.push_back(c.Tr1Rand());
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}

// ---------------------------------------------------------------------------------------------------
// Seat kinds

struct SeatListCase {
    const char* list;
    bool accepted;
    std::vector<std::string> names;  // the four seats as read
    // A fragment that the message must contain, not the whole message; it is not looked at for an
    // accepted list.
    const char* error;
};

class SeatListTest : public ::testing::TestWithParam<SeatListCase> {};

TEST_P(SeatListTest, ReadsTheKindsInSeatOrder) {
    const SeatListCase& c = GetParam();
    SeatPlan plan;
    std::string error;
    // The parser's message is streamed into the failure, so a list refused by mistake shows its
    // reason.
    ASSERT_EQ(SeatPlan::Parse(c.list, &plan, &error), c.accepted) << error;
    if (!c.accepted) {
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // The refused cases carry no names, so going on would index an empty vector.
        return;
    }
    for (int seat = 0; seat < SeatPlan::kSeats; ++seat)
        EXPECT_EQ(plan.Get(seat).Name(), c.names[static_cast<std::size_t>(seat)]) << "seat " << seat;
}

// The accepted lists show that seats left out at the end become "stage": "touch,tutorial" fills
// seats 2 and 3 that way. The refused ones show that an empty entry between commas is an error and
// not a default, that capitals matter, that seats are counted from 0 in messages, and that a fifth
// entry is too many.
INSTANTIATE_TEST_SUITE_P(
    Lists, SeatListTest,
    ::testing::Values(SeatListCase{"auto,idiot,smart,genius", true, {"auto", "idiot", "smart", "genius"}, ""},
                      SeatListCase{"touch,tutorial", true, {"touch", "tutorial", "stage", "stage"}, ""},
                      SeatListCase{"hand,stage,idiot", true, {"hand", "stage", "idiot", "stage"}, ""},
                      SeatListCase{"stage", true, {"stage", "stage", "stage", "stage"}, ""},
                      SeatListCase{"auto,clever", false, {}, "seat 1: no seat kind \"clever\""},
                      SeatListCase{"auto,,smart", false, {}, "seat 1: no seat kind \"\""},
                      SeatListCase{"Auto", false, {}, "no seat kind \"Auto\""},
                      SeatListCase{"auto,smart,smart,smart,smart", false, {}, "more than four seats"}));

TEST(SeatPlanTest, MakesTheControllerOfEachKindAndLeavesTheStagesToTheRules) {
    // Declared first, so the harness is destroyed after the controllers and the objects made
    // below.
    engine::testing::EngineHarness harness;
    _GAMEOBJECT_SET objects;
    ArtificeEvent hand;
    SeatPlan plan;
    ASSERT_TRUE(SeatPlan::Parse("auto,genius,stage,touch", &plan, nullptr));
    // The fourth argument picks the entry of the plan: 0 is "auto", 1 "genius", 2 "stage" and 3
    // "touch". The fifth is deliberately not the same number, except for the last player, so a
    // mix-up of the two would give the wrong controller.
    const GamePlayerData local(1, EPlayerType::Local, 1000, 0, 2);
    const GamePlayerData computer(2, EPlayerType::AI, 1000, 1, 0);
    const GamePlayerData stage(3, EPlayerType::AI, 1000, 2, 1);
    const GamePlayerData misplaced(4, EPlayerType::AI, 1000, 3, 3);
    bool answered = false;
    auto preBattle = [&answered](bool) { answered = true; };

    std::shared_ptr<PlayerLogic> person = plan.MakeController(local, &objects, hand, preBattle);
    EXPECT_NE(dynamic_cast<LocalPlayerLogicWithAI*>(person.get()), nullptr);
    // The shared pointer is kept in a variable because the cast below yields a plain pointer,
    // which would dangle if the controller were a temporary.
    const std::shared_ptr<PlayerLogic> computerSeat =
        plan.MakeController(computer, &objects, hand, preBattle);
    auto* genius = dynamic_cast<AIPlayerLogic*>(computerSeat.get());
    ASSERT_NE(genius, nullptr);
    EXPECT_EQ(genius->GetLevel(), AIPlayerLogic::EAIPlayer::Genius);
    // A null controller is the answer that leaves the seat to the rules.
    EXPECT_EQ(plan.MakeController(stage, &objects, hand, preBattle), nullptr);
    EXPECT_EQ(plan.MakeController(misplaced, &objects, hand, preBattle), nullptr)
        << "a person's kind on a computer seat leaves it to the rules";
    // The argument is the seat where the person really sits, and the answer is another seat that
    // was given a person's kind. With "auto" on seat 0 and "touch" on seat 3, each is misplaced
    // when the person sits at the other; -1 below means that there is none.
    EXPECT_EQ(plan.MisplacedPerson(0), 3);
    EXPECT_EQ(plan.MisplacedPerson(3), 0);

    // The new player's hand touches the screen: its seat is a person's, without automatic play.
    ASSERT_TRUE(SeatPlan::Parse("hand", &plan, nullptr));
    person = plan.MakeController(local, &objects, hand, preBattle);
    EXPECT_NE(dynamic_cast<LocalPlayerLogic*>(person.get()), nullptr);
    EXPECT_EQ(dynamic_cast<LocalPlayerLogicWithAI*>(person.get()), nullptr);
    EXPECT_EQ(plan.MisplacedPerson(0), -1);
    EXPECT_EQ(plan.MisplacedPerson(1), 0);
}

// ---------------------------------------------------------------------------------------------------
// The touch script

TEST(TouchScriptTest, ReadsTouchesAndGivesThemBeforeTheirFrame) {
    engine::testing::EngineHarness harness;
    // The comment and the empty line yield nothing, and spaces around a touch are ignored, so
    // seven lines give five touches.
    std::istringstream in(
        "# the first throw\n"
        "\n"
        "  300 tap 400 240  \n"
        "310 down 10.5 20\n"
        "311 move 12 20\n"
        "312 up 12 20\n"
        "400 back\n");
    TouchScript script;
    std::vector<std::string> errors;
    ASSERT_TRUE(TouchScript::Read(in, &script, &errors));
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(script.Touches().size(), 5u);
    EXPECT_EQ(script.Touches()[1].kind, ScriptedTouch::Down);
    EXPECT_FLOAT_EQ(script.Touches()[1].point.x, 10.5f);
    // The tap becomes events 0 and 1, down, move and up are 2 to 4, and the back key is 5. The
    // indexes below rely on this order.
    const std::vector<engine::HostEvent> events = script.Events();
    ASSERT_EQ(events.size(), 6u) << "a tap is a touch that begins and ends";
    using Kind = engine::HostEvent::Kind;
    EXPECT_EQ(events[0].kind, Kind::TouchBegan);
    EXPECT_EQ(events[1].kind, Kind::TouchEnded);
    EXPECT_EQ(events[0].frame, 299u) << "given after 299 frames, so before frame 300";
    // The script gives points in scene coordinates while host events carry window coordinates, so
    // the expected point goes through the director's conversion too.
    EXPECT_EQ(events[0].window, engine::Director::getInstance().convertToUI(engine::Vec2(400, 240)));
    EXPECT_EQ(events[5].kind, Kind::BackKey);
    EXPECT_EQ(events[5].frame, 399u);
}

TEST(TouchScriptTest, RefusesEveryBadLineByNumberAndUsesNothing) {
    // Only the first line is valid, and each of the other nine breaks one rule. Reading goes on
    // after a bad line so that all of them are reported, but a single bad line is enough to leave
    // the script empty.
    std::istringstream in(
        "10 tap 400 240\n"
        "0 tap 1 1\n"
        "x tap 1 1\n"
        "20 poke 1 1\n"
        "30 tap 1\n"
        "40 tap 801 10\n"
        "50 tap -1 10\n"
        "60 back 1 1\n"
        "70\n"
        "80 tap 1.2.3 4\n");
    TouchScript script;
    std::vector<std::string> errors;
    EXPECT_FALSE(TouchScript::Read(in, &script, &errors));
    EXPECT_TRUE(script.Touches().empty());
    // The whole messages are compared, in line order. The point -1 is refused as a number, since a
    // minus sign is not among the allowed characters, and so it does not reach the range message
    // that 801 gets.
    const std::vector<std::string> expected = {
        "line 2: \"0\" is not a frame number (1 or more)",
        "line 3: \"x\" is not a frame number (1 or more)",
        "line 4: no touch \"poke\" (tap, down, move, up or back)",
        "line 5: \"tap\" takes a point X Y",
        "line 6: the point 801 10 is not on the 800 x 480 screen: x 801 is past 800",
        "line 7: the point -1 10 is refused: x \"-1\" is not a number (digits with at most one decimal "
        "point)",
        "line 8: \"back\" takes no point",
        "line 9: no touch after the frame",
        "line 10: the point 1.2.3 4 is refused: x \"1.2.3\" is not a number (digits with at most one decimal "
        "point)",
    };
    EXPECT_EQ(errors, expected);
}

TEST(TouchScriptTest, AMissingFileIsRefused) {
    std::vector<std::string> errors;
    // The script pointer is null, so the refusal has to come before any result is stored.
    EXPECT_FALSE(TouchScript::ReadFile("/nonexistent/touches.txt", nullptr, &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot be opened"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------------
// The transcript

class TranscriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        match_ = std::make_shared<GamePlayingData>();
        // The writer works on the same match object that the transcript is shown, so a record
        // applied through it changes what the next line or frame reports.
        writer_ = std::make_shared<WritableGameDataAccessor>(match_);
        GamePlayerData red(100, EPlayerType::Local, 5000, EPlayerColor::Red, 2);
        red.SetName("Me");
        GamePlayerData blue(101, EPlayerType::AI, 300, EPlayerColor::Blue, 0);
        blue.SetName("Rival");
        match_->AddPlayerData(red);
        match_->AddPlayerData(blue);
        match_->AddFortressData(GameFortressData(1001));
        match_->AddFortressData(GameFortressData(1002));
        match_->GetGameStatus() = GameStatus(0, 100, {100, 101});
        transcript_.SetSeatLabel(EPlayerColor::Red, "auto");
        // The start prints the seats and the first standings. They are cleared right after, so
        // each test sees only the text it causes itself.
        transcript_.OnMatchStarted(*match_, nullptr);
        out_.str("");
    }
    // The position counts from 0 in the order {100, 101}: 1 hands the turn to player 101, blue.
    // The transcript itself prints turns from 1.
    void Turn(int position) { match_->GetGameStatus().SetCurrentOrder(position); }
    // Returns only the text of this one reply. The record is shown to the transcript but not
    // applied to the match; a test that needs its effect applies it through the writer.
    std::string Reply(EReply::Type kind, const IReplyData& data) {
        out_.str("");
        transcript_.OnReply(kind, data, *match_);
        return out_.str();
    }
    // Returns what one look at the match state prints, which is empty when nothing has changed
    // since the last look.
    std::string Frame() {
        out_.str("");
        transcript_.OnFrame(*match_, nullptr, objects_);
        return out_.str();
    }

    std::shared_ptr<GamePlayingData> match_;
    std::shared_ptr<WritableGameDataAccessor> writer_;
    _GAMEOBJECT_SET objects_;
    // The stream must stay declared before the transcript, whose initializer takes it by
    // reference; members are built in this order and destroyed in reverse.
    std::ostringstream out_;
    MatchTranscript transcript_{out_};
};

TEST_F(TranscriptTest, TheStartNamesEverySeatInTurnOrder) {
    // The fixture's transcript has already started and its text is gone, so a second one is
    // started on the same match. Blue gets no label here, which is why its line reads plain
    // "computer" with no kind in brackets.
    std::ostringstream out;
    MatchTranscript transcript(out);
    transcript.SetSeatLabel(EPlayerColor::Red, "auto");
    transcript.OnMatchStarted(*match_, nullptr);
    EXPECT_EQ(
        out.str(),
        "match: 2 seats\n"
        "seat red: turn 1, player 100 \"Me\", lord 0, local (auto), 5000 soldiers\n"
        "seat blue: turn 2, player 101 \"Rival\", lord 0, computer, 300 soldiers\n"
        "r01 red: start: red 5000 soldiers, 0 fortresses, 5000 in all; blue 300 soldiers, 0 fortresses, "
        "300 in all\n");
}

TEST_F(TranscriptTest, EachEventIsOneLineWithTheRoundAndTheSeatWhoseTurnItIs) {
    // The zeros and the -1 stand for things that did not happen and leave no text. The next throw
    // fills them in, and each adds its own part to the line: the fortune die, the card with its
    // value, the lap and the exhaustion.
    EXPECT_EQ(Reply(EReply::DiceNumber, DiceNumberReplyData(3, 4, 0, 0, -1, 0, 0, {}, 0, 0, 0, 0, 20, 0, 0)),
              "r01 red: dice 3+4\n");
    EXPECT_EQ(
        Reply(EReply::DiceNumber, DiceNumberReplyData(5, 5, 2, 1, 9000, 0, 0, {}, 0, 0, 1, 1, 20, 0, 0)),
        "r01 red: dice 5+5 (double), fortune die 2, fortune card 1 value 9000, lap 1, exhausted\n");
    const FortressMngReplyData purchase(100, 1001, 2000, 1861);
    EXPECT_EQ(Reply(EReply::FortressMng, purchase),
              "r01 red: buys fortress 1001 for 1861 soldiers, garrison 2000\n");
    // Applying the purchase makes red the owner. Without it the next record would read as another
    // purchase, and the toll, siege and recruiting lines below would have no owner to name.
    ASSERT_TRUE(writer_->UpdateFortressManagement(&purchase));
    EXPECT_EQ(Reply(EReply::FortressMng, FortressMngReplyData(100, 1001, 3000, 900)),
              "r01 red: raises fortress 1001 for 900 soldiers, garrison 3000\n");
    Turn(1);
    EXPECT_EQ(Reply(EReply::TaxPayment, TaxPaymentReplyData(101, 1001, 120)),
              "r01 blue: pays a toll of 120 to red at fortress 1001\n");
    EXPECT_EQ(Reply(EReply::Battle, BattleReplyData(EBattle::Siege, 1001, 101, 2)),
              "r01 blue: attacks fortress 1001 of red: siege, general 2\n");
    EXPECT_EQ(Reply(EReply::ChangeArtifice, ChangeArtificeReplyData(101, 7, 1)),
              "r01 blue: blue draws artifice 7 in place of the one held\n");
    EXPECT_EQ(Reply(EReply::Casino, CasinoReplyData(101, 0, 2, 1, 500, 0)),
              "r01 blue: casino: stops, reward 500, ends\n");
    // The record names only the seat that loses the soldiers, red; the one that steals is taken
    // from the turn, which is blue's since the change above.
    EXPECT_EQ(Reply(EReply::Steal, StealReplyData(100, 250)), "r01 blue: steals 250 soldiers from red\n");
    EXPECT_EQ(Reply(EReply::RecruitingFortress, RecruitingFortressReplyData(101, 1001)),
              "r01 blue: recruiting: fortress 1001 of red becomes the recruiting target\n");
    EXPECT_EQ(Reply(EReply::GameFinish, GameFinishData(3, {101, 100})),
              "r01 blue: finish: three neighbouring fortresses, ranking 1.blue 2.red\n");
    // The finish reply is also remembered: the kind 3 and the ranking can be asked for afterwards,
    // with player numbers in place of colors.
    EXPECT_EQ(transcript_.WinningKind(), GamePlayingData::EWinning::NearThreeFortress);
    EXPECT_EQ(transcript_.Ranking(), (std::vector<int>{101, 100}));
}

// The first tutorial's lesson throw is thrown again at once, and its reply reads the same: one line.
TEST_F(TranscriptTest, AThrowMadeAgainBeforeAnythingElseHappenedIsPrintedOnce) {
    const DiceNumberReplyData lesson(3, 2, 0, 0, -1, 0, 0, {}, 0, 0, 0, 0, 20, 0, 0);
    EXPECT_EQ(Reply(EReply::DiceNumber, lesson), "r01 red: dice 3+2\n");
    // The same numbers, the same seat and no other reply in between: these three together make a
    // repeat. The checks below change one of them at a time, and each time the line is printed
    // again.
    EXPECT_EQ(Reply(EReply::DiceNumber, lesson), "") << "thrown again";
    EXPECT_EQ(Reply(EReply::DiceNumber, DiceNumberReplyData(3, 3, 0, 0, -1, 0, 0, {}, 0, 0, 0, 0, 20, 0, 0)),
              "r01 red: dice 3+3 (double)\n")
        << "another throw prints";
    EXPECT_EQ(Reply(EReply::FortressMng, FortressMngReplyData(100, 1001, 2000, 1861)),
              "r01 red: buys fortress 1001 for 1861 soldiers, garrison 2000\n");
    EXPECT_EQ(Reply(EReply::DiceNumber, lesson), "r01 red: dice 3+2\n") << "after something else happened";
    Turn(1);
    EXPECT_EQ(Reply(EReply::DiceNumber, lesson), "r01 blue: dice 3+2\n") << "another seat's";
}

TEST_F(TranscriptTest, RestsAndEmptyMeetingsPrintNothing) {
    EXPECT_EQ(Reply(EReply::Cancel, CancelReplyData()), "");
    // The second number is the player who was met; 0 means nobody, so there is nothing to tell.
    EXPECT_EQ(Reply(EReply::PlayerConflict, PlayerConflictReplyData(100, 0)), "");
    EXPECT_EQ(Reply(EReply::TurnSync, TurnSyncReplyData({1, 2})), "");
    // The amount is not in the record: the line gives the full 3000 even though blue holds only
    // 300, and so prints what blue had beside it.
    EXPECT_EQ(Reply(EReply::PlayerConflict, PlayerConflictReplyData(100, 101)),
              "r01 red: meets blue on the cell: red takes 3000 soldiers from blue, who had 300\n");
}

TEST_F(TranscriptTest, TheStateShowsANewRoundAndABankruptcyOnce) {
    EXPECT_EQ(Frame(), "");
    // Only the round counter changes, and that alone brings out the standings, once: the frame
    // after it prints nothing.
    match_->GetGameStatus().SetRound(2);
    EXPECT_EQ(Frame(),
              "r02 red: round: red 5000 soldiers, 0 fortresses, 5000 in all; blue 300 soldiers, 0 "
              "fortresses, 300 in "
              "all\n");
    EXPECT_EQ(Frame(), "");
    // Red has to own the fortress before blue can owe a toll there.
    const FortressMngReplyData purchase(100, 1001, 2000, 1861);
    ASSERT_TRUE(writer_->UpdateFortressManagement(&purchase));
    // The toll of 300 is exactly all that blue has, so paying it leaves nothing and makes blue
    // bankrupt. The state is asserted first, so that a missing line below can be blamed on the
    // transcript.
    const TaxPaymentReplyData toll(101, 1001, 300);
    ASSERT_TRUE(writer_->UpdateTaxPayment(&toll));
    ASSERT_TRUE(match_->GetPlayerData(101)->IsBankruptcy());
    // The prefix names the seat whose turn it is, still red, and not the one that goes bankrupt.
    EXPECT_EQ(Frame(), "r02 red: blue goes bankrupt\n");
    EXPECT_EQ(Frame(), "");
}

TEST_F(TranscriptTest, TheEndGivesTheStandingsTheWinningKindAndTheRanking) {
    // The rounds played are those with a throw (the counter moves on once more at the round limit).
    transcript_.OnReply(EReply::DiceNumber, DiceNumberReplyData(), *match_);
    // Kind 5 is printed as the round limit. The text of both replies is then cleared so that only
    // the closing lines are compared.
    transcript_.OnReply(EReply::GameFinish, GameFinishData(5, {100, 101}), *match_);
    out_.str("");
    transcript_.OnMatchEnded(*match_);
    EXPECT_EQ(
        out_.str(),
        "r01 red: end: red 5000 soldiers, 0 fortresses, 5000 in all; blue 300 soldiers, 0 fortresses, 300 in "
        "all\n"
        "end: after 1 rounds, the round limit\n"
        "ranking: 1. red \"Me\" 5000; 2. blue \"Rival\" 300\n");
    EXPECT_TRUE(transcript_.Ended());
    out_.str("");
    // A throw would normally print a line, so the empty text shows that the transcript is closed
    // once the match has ended.
    transcript_.OnReply(EReply::DiceNumber, DiceNumberReplyData(), *match_);
    EXPECT_EQ(out_.str(), "") << "nothing after the end";
}

TEST_F(TranscriptTest, AFinishWithoutARankingEndsWithTheStandingsRanking) {
    // A finish record made without arguments carries no ranking, so the order is worked out from
    // the standings: red with 5000 in all before blue with 300. The line also says so, with "by
    // the standings".
    transcript_.OnReply(EReply::GameFinish, GameFinishData(), *match_);
    out_.str("");
    transcript_.OnMatchEnded(*match_);
    // The leading line break in the searched text makes sure that the ranking starts a line of its
    // own.
    EXPECT_NE(out_.str().find("\nranking by the standings: 1. red \"Me\" 5000; 2. blue \"Rival\" 300\n"),
              std::string::npos)
        << out_.str();
}

// ---------------------------------------------------------------------------------------------------
// The person at the end screens

// A screen with an OK button and a label, read from no file.
class OkScreen : public PopUpBase {
public:
    static OkScreen* create() {
        auto* screen = new OkScreen();
        screen->init();
        screen->autorelease();
        return screen;
    }
    bool init() override {
        if (!PopUpBase::init()) return false;
        button = engine::ControlButton::create();
        button->setContentSize(engine::Size(100, 40));
        button->setPosition(engine::Vec2(350, 220));
        button->addHandler(engine::control_event::kTouchUpInside,
                           [this](engine::Ref*, engine::ControlEvent) { ++pressed; });
        addChild(button);
        label = engine::Label::createWithSystemFont("12 coins", "Helvetica", 12);
        addChild(label);
        return true;
    }
    // The tapper finds the button and the figures through these names, and they come back in its
    // report as "_btnOK" and "_tCoins=12 coins". Renaming one here changes what the test must
    // expect.
    Members GetDeclaredMembers() const override { return {{"_tCoins", label}, {"_btnOK", button}}; }

    engine::ControlButton* button = nullptr;
    engine::Label* label = nullptr;
    int pressed = 0;

private:
    // The first number is the popup's kind, which opens the tapper's report as "21"; the second is
    // its opening code.
    OkScreen() : PopUpBase(21, 40) {}
};

TEST(ResultScreenTapperTest, TapsTheButtonOnceItHasBeenOnForAMomentAndReportsTheFigures) {
    engine::testing::EngineHarness harness;
    engine::Scene* scene = harness.runScene(engine::Scene::create());
    OkScreen* screen = OkScreen::create();
    scene->addChild(screen);
    ResultScreenTapper tapper;
    std::vector<std::string> reports;
    // Each report is flattened to one string of kind, button and labels, so that a single
    // comparison covers the number of reports and their content.
    tapper.SetReport([&reports](int kind, const std::string& member,
                                const std::vector<std::pair<std::string, std::string>>& labels) {
        std::string text = std::to_string(kind) + " " + member;
        for (const auto& label : labels)
            text += " " + label.first + "=" + label.second;
        reports.push_back(text);
    });

    screen->button->setEnabled(false);
    // Twice the reaction time passes with the button off. Since the count below starts afresh,
    // this also shows that the frames spent off do not count towards the wait.
    for (int frame = 0; frame < 2 * ResultScreenTapper::kReactionFrames; ++frame)
        tapper.Update(scene);
    EXPECT_EQ(screen->pressed, 0) << "a button that is off is never tapped";

    screen->button->setEnabled(true);
    // Starting at 1 gives one update fewer than kReactionFrames, the longest wait that must not
    // yet tap; the single update after it completes the count.
    for (int frame = 1; frame < ResultScreenTapper::kReactionFrames; ++frame)
        tapper.Update(scene);
    EXPECT_EQ(screen->pressed, 0) << "not before it has been on for a moment";
    tapper.Update(scene);
    EXPECT_EQ(screen->pressed, 1) << "tapped through the touch dispatch";
    EXPECT_EQ(tapper.Taps(), 1);
    EXPECT_EQ(reports, (std::vector<std::string>{"21 _btnOK _tCoins=12 coins"}));

    screen->setVisible(false);
    // The button is still enabled and the wait is long enough for another tap, so only the hidden
    // screen can hold the tapper back.
    for (int frame = 0; frame < 2 * ResultScreenTapper::kReactionFrames; ++frame)
        tapper.Update(scene);
    EXPECT_EQ(screen->pressed, 1) << "a screen that is not shown is left alone";
}

// A two-button question, as a scenario asks at its end (retry, more rounds).
class QuestionScreen : public PopUpBase {
public:
    static QuestionScreen* create() {
        auto* screen = new QuestionScreen();
        screen->init();
        screen->autorelease();
        return screen;
    }
    bool init() override {
        if (!PopUpBase::init()) return false;
        // The buttons are 100 wide and their positions 200 apart, so they do not overlap and a tap
        // can count for only one of them.
        confirm = Button(250, &confirmed);
        cancel = Button(450, &cancelled);
        return true;
    }
    Members GetDeclaredMembers() const override {
        return {{"_confirmButton", confirm}, {"_cancelButton", cancel}};
    }

    engine::ControlButton* confirm = nullptr;
    engine::ControlButton* cancel = nullptr;
    int confirmed = 0;
    int cancelled = 0;

private:
    QuestionScreen() : PopUpBase(0, 62) {}
    // The counter is a member of the screen, and the handler keeps only its address; the screen
    // must therefore outlive any press of the button.
    engine::ControlButton* Button(float x, int* count) {
        auto* button = engine::ControlButton::create();
        button->setContentSize(engine::Size(100, 40));
        button->setPosition(engine::Vec2(x, 220));
        button->addHandler(engine::control_event::kTouchUpInside,
                           [count](engine::Ref*, engine::ControlEvent) { ++*count; });
        addChild(button);
        return button;
    }
};

TEST(ResultScreenTapperTest, DeclinesTheClosingQuestion) {
    engine::testing::EngineHarness harness;
    engine::Scene* scene = harness.runScene(engine::Scene::create());
    QuestionScreen* screen = QuestionScreen::create();
    scene->addChild(screen);
    ResultScreenTapper tapper;
    // Exactly the reaction time, so there is room for one tap. It must go to the cancel button
    // although the confirm button is on for just as long and is declared first.
    for (int frame = 0; frame < ResultScreenTapper::kReactionFrames; ++frame)
        tapper.Update(scene);
    EXPECT_EQ(screen->cancelled, 1) << "more rounds for gold or a retry would never end the run";
    EXPECT_EQ(screen->confirmed, 0);
}

}  // namespace
