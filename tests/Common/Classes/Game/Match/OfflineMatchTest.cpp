// Whole offline matches played by the launched application through OfflineMatch, as the host plays them:
// the match ends, its result is passed and the lobby runs; the transcript shows the match's events; the
// same setup prints the same match and another seed another; a match cut short by the frame limit leaves
// the session ready for the next; setups that do not do are refused before anything runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "Common/Classes/Game/Communication/ReplyData.h"
#include "Common/Classes/Game/Logic/AIPlayerLogic.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/Match/MatchAppFixture.h"
#include "Common/Classes/Game/Match/OfflineMatch.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/Scene/GameScenes.h"
#include "Engine/Base/Image.h"
#include "Engine/Base/Log.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Director.h"

namespace {

int CountLines(const std::string& text, const std::string& pattern) {
    const std::regex re(pattern);
    int n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        n += std::regex_search(line, re) ? 1 : 0;
    return n;
}

class OfflineMatchTest : public match_test::MatchAppTest {
protected:
    OfflineMatchOutcome Play(const OfflineMatchSetup& setup, std::string* transcript) {
        std::ostringstream out;
        const OfflineMatchOutcome outcome = OfflineMatch::Play(setup, out);
        *transcript = out.str();
        return outcome;
    }
    static OfflineMatchSetup Setup(int stage, long seed, const std::string& seats) {
        OfflineMatchSetup setup;
        setup.gameId = stage;
        setup.seed = seed;
        std::string error;
        EXPECT_TRUE(SeatPlan::Parse(seats, &setup.seats, &error)) << error;
        return setup;
    }
};

TEST_F(OfflineMatchTest, AFourSeatMatchEndsInTheLobbyAndPrintsItsEvents) {
    std::string transcript;
    const OfflineMatchOutcome outcome = Play(Setup(3, 7, "auto,idiot,smart,genius"), &transcript);
    ASSERT_EQ(outcome.result, OfflineMatchOutcome::Ended) << transcript;
    EXPECT_NE(dynamic_cast<LobbyScene*>(engine::Director::getInstance().getRunningScene()), nullptr);
    EXPECT_EQ(GameManager::Instance()->GetGameType(), GameManager::EGameType::None);
    EXPECT_GE(outcome.rounds, 2);
    EXPECT_GE(outcome.screenTaps, 1) << "the result was passed by a tap";

    // The seats as chosen, then each turn's throw and landing, a round line per round, the end.
    EXPECT_EQ(CountLines(transcript, R"(^seat red: .* local \(auto\))"), 1) << transcript;
    EXPECT_EQ(CountLines(transcript, R"(^seat blue: .* computer \(idiot\))"), 1);
    EXPECT_EQ(CountLines(transcript, R"(^seat yellow: .* computer \(smart\))"), 1);
    EXPECT_EQ(CountLines(transcript, R"(^seat green: .* computer \(genius\))"), 1);
    const int throws = CountLines(transcript, R"(^r\d\d (red|blue|yellow|green): dice [1-6]\+[1-6])");
    const int landings = CountLines(transcript, R"(^r\d\d (red|blue|yellow|green): lands on step \d+ )");
    EXPECT_GE(throws, 4 * (outcome.rounds - 1));
    EXPECT_GE(landings, throws - 4) << "every throw walks (a pass-out or the end may cut one short)";
    EXPECT_EQ(CountLines(transcript, R"(^r\d\d \w+: round: )"), outcome.rounds - 1);
    EXPECT_GE(CountLines(transcript, R"(: (buys|raises) fortress \d+ for \d+ soldiers)"), 4);
    EXPECT_EQ(CountLines(transcript, R"(^end: after \d+ rounds)"), 1);
    EXPECT_EQ(CountLines(transcript, R"(: finish: )"), 1);
    EXPECT_EQ(CountLines(transcript, R"(-> _btn(ReturnLobby|SingleOK)$)"), 1)
        << "the result's way back, with its figures";
    // Nothing of a run that differs from run to run.
    EXPECT_EQ(CountLines(transcript, R"(0x[0-9a-f]{6,})"), 0);
}

TEST_F(OfflineMatchTest, TheSameSetupPlaysTheSameMatchAndAnotherSeedAnother) {
    std::string first;
    std::string again;
    std::string other;
    ASSERT_EQ(Play(Setup(1, 11, "auto,smart"), &first).result, OfflineMatchOutcome::Ended);
    ASSERT_EQ(Play(Setup(1, 11, "auto,smart"), &again).result, OfflineMatchOutcome::Ended);
    ASSERT_EQ(Play(Setup(1, 12, "auto,smart"), &other).result, OfflineMatchOutcome::Ended);
    EXPECT_EQ(first, again) << "the second match of the same process repeats the first";
    EXPECT_NE(first, other);
    // Nothing of a match on another board (its volcano, its pieces, its popups) reaches the next.
    std::string afterOther;
    ASSERT_EQ(Play(Setup(6, 3, "auto,genius,idiot,smart"), &other).result, OfflineMatchOutcome::Ended);
    ASSERT_EQ(Play(Setup(1, 11, "auto,smart"), &afterOther).result, OfflineMatchOutcome::Ended);
    EXPECT_EQ(first, afterOther);
}

// What a match leaves for the next (atlases kept, spare markers, timelines asleep) changes nothing
// drawn: the second match of the process draws, frame by frame, what the first drew, and both leave the
// same lobby on the screen. The frames are drawn every 150 frames and compared by their pixels.
TEST_F(OfflineMatchTest, TheSecondMatchOfAProcessDrawsTheFramesTheFirstDrew) {
    using Frames = std::vector<std::pair<std::uint64_t, std::size_t>>;
    const auto draw = [] {
        engine::Image image;
        EXPECT_TRUE(engine::Renderer::render(engine::Director::getInstance().getRunningScene(),
                                             engine::kDesignSize, 400, 240, image));
        return std::hash<std::string>()(std::string(reinterpret_cast<const char*>(image.pixels.data()),
                                                    image.pixels.size() * sizeof(std::uint32_t)));
    };
    const auto play = [&](Frames* frames, std::size_t* lobby) {
        std::ostringstream out;
        const OfflineMatchOutcome outcome =
            OfflineMatch::Play(Setup(3, 1, "genius,smart,idiot,genius"), out, [&](std::uint64_t frame) {
                if (frame % 150 == 0) frames->emplace_back(frame, draw());
            });
        EXPECT_EQ(outcome.result, OfflineMatchOutcome::Ended);
        *lobby = draw();
    };
    Frames first;
    Frames second;
    std::size_t firstLobby = 0;
    std::size_t secondLobby = 0;
    play(&first, &firstLobby);
    play(&second, &secondLobby);
    ASSERT_GT(first.size(), 20u);
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(second[i], first[i]) << "frame " << first[i].first;
    EXPECT_EQ(secondLobby, firstLobby);
}

TEST_F(OfflineMatchTest, TheComputerPolicyOfASeatIsTheOneChosen) {
    // The stage's own seats take the rules' choice; a named policy replaces it, the local seat's too.
    OfflineMatchSetup setup = Setup(1, 5, "genius,idiot");
    setup.frameCap = 45 * 12;  // loaded, not ended
    int localLevel = -1;
    int otherLevel = -1;
    std::ostringstream out;
    OfflineMatch::Play(setup, out, [&](std::uint64_t) {
        const std::shared_ptr<GameLogicBase> rules = GameManager::Instance()->GetRules();
        if (rules == nullptr) return;
        for (const auto& seat : rules->GetPlayerLogics()) {
            const auto* computer = dynamic_cast<const AIPlayerLogic*>(seat.get());
            if (computer == nullptr) continue;
            if (seat->GetPlayerIndex() == GameManager::Instance()->GetPlayingData()->GetLocalUserId()) {
                localLevel = computer->GetLevel();
            } else {
                otherLevel = computer->GetLevel();
            }
        }
    });
    EXPECT_EQ(localLevel, AIPlayerLogic::EAIPlayer::Genius);
    EXPECT_EQ(otherLevel, AIPlayerLogic::EAIPlayer::Idiot);
}

TEST_F(OfflineMatchTest, AMatchCutShortByTheFrameLimitLeavesTheSessionReadyForTheNext) {
    OfflineMatchSetup setup = Setup(3, 7, "auto");
    setup.frameCap = 45 * 30;
    std::string transcript;
    const OfflineMatchOutcome cut = Play(setup, &transcript);
    EXPECT_EQ(cut.result, OfflineMatchOutcome::FrameLimit);
    EXPECT_EQ(cut.frames, setup.frameCap);
    EXPECT_NE(transcript.find("match: not ended after 1350 frames"), std::string::npos) << transcript;
    EXPECT_EQ(GameManager::Instance()->GetGameType(), GameManager::EGameType::None);
    EXPECT_EQ(GameManager::Instance()->GetRules(), nullptr);

    const OfflineMatchOutcome next = Play(Setup(1, 3, "auto"), &transcript);
    EXPECT_EQ(next.result, OfflineMatchOutcome::Ended) << transcript;
}

// A stage has its own round limit (25 rounds for the seventh): it warns five rounds and one round before
// it, and at the limit the stage is lost; the end names the stage's reason and ranks by its rules (the
// first computer seat before the local one, who has far more soldiers here), not by the standings.
TEST_F(OfflineMatchTest, AStageEndedByItsRoundLimitWarnsBeforeItAndRanksByItsRules) {
    std::string transcript;
    const OfflineMatchOutcome outcome = Play(Setup(7, 105, "auto,idiot"), &transcript);
    ASSERT_EQ(outcome.result, OfflineMatchOutcome::Ended) << transcript;
    ASSERT_EQ(outcome.rounds, 25) << transcript;
    EXPECT_EQ(CountLines(transcript, R"(^r21 \w+: warning: five rounds left$)"), 1) << transcript;
    EXPECT_EQ(CountLines(transcript, R"(^r25 \w+: warning: the last round$)"), 1);
    EXPECT_EQ(CountLines(transcript, R"(^r26 \w+: finish: the round limit, ranking 1\.blue 2\.red$)"), 1);
    EXPECT_EQ(CountLines(transcript, R"(^end: after 25 rounds, the round limit$)"), 1);
    EXPECT_EQ(CountLines(transcript, R"(^ranking: 1\. blue .*; 2\. red )"), 1);
    EXPECT_EQ(outcome.ranking, (std::vector<int>{2, 1}));
}

// Watches every warp of a match, by card or by the warp cell (passed on to the session's own observer):
// the rules accept every warp a seat asks for; the walk starts next to the cell the piece stood on when
// it asked; after the walk the piece stands on the chosen cell, facing the way the board walks (the cell
// before it is the path's), and its next throw walks on from there.
class WarpWatch : public IMatchObserver {
public:
    struct Warp {
        EReply::Type kind = EReply::Warp;
        int player = 0;
        int laps = 0;  // a map warp that first runs a whole lap
        engine::Vec2 start;
        std::vector<engine::Vec2> path;
        bool landed = false;
        bool walkedOn = false;
    };
    explicit WarpWatch(IMatchObserver* next) : m_next(next) {
        engine::setLogHook([this](engine::LogLevel, const std::string& line) {
            if (line.find("warp refused") != std::string::npos) faults.push_back(line);
        });
    }
    ~WarpWatch() override { engine::setLogHook(nullptr); }

    void OnMatchStarted(const GamePlayingData& match, const MapLogic* board) override {
        if (board != nullptr) m_lapCells = board->getPathList().size();
        if (m_next != nullptr) m_next->OnMatchStarted(match, board);
    }
    void OnReply(EReply::Type kind, const IReplyData& data, const GamePlayingData& match) override {
        if (kind == EReply::Warp || kind == EReply::MapWarp) {
            Warp seen;
            seen.kind = kind;
            if (kind == EReply::Warp) {
                const auto& warp = static_cast<const WarpReplyData&>(data);
                seen.player = warp.player;
                seen.path = warp.path;
            } else {
                const auto& warp = static_cast<const MapWarpReplyData&>(data);
                seen.player = warp.player;
                seen.path = warp.path;
                seen.laps = warp.laps;
            }
            warps.push_back(seen);
            m_pending = true;
        } else if (kind == EReply::DiceNumber && !warps.empty() && warps.back().landed &&
                   !warps.back().walkedOn && match.GetCurrentPlayerIndex() == warps.back().player) {
            const auto& dice = static_cast<const DiceNumberReplyData&>(data);
            Warp& last = warps.back();
            last.walkedOn = true;
            // The first cell of the next walk is not the one the piece came from.
            if (!dice.path.empty() && last.path.size() >= 2 &&
                dice.path.front() == last.path[last.path.size() - 2])
                faults.push_back("the next throw walks back from the warp of seat " +
                                 std::to_string(last.player));
        }
        if (m_next != nullptr) m_next->OnReply(kind, data, match);
    }
    void OnFrame(const GamePlayingData& match, const GameLogicBase* rules,
                 const _GAMEOBJECT_SET& objects) override {
        const int status = rules != nullptr ? rules->GetStatus() : -1;
        if (m_pending && status == GameLogicBase::EGameStatus::Moving) {
            m_moving = true;
            m_pending = false;
            Warp& last = warps.back();
            last.start = m_lastCell;
            const engine::Vec2 step = last.path.empty() ? engine::Vec2() : last.path.front() - last.start;
            // A lord that lengthens its laps runs the board's lap first, from the start cell.
            const bool lapFirst = last.laps != 0 || last.path.size() > m_lapCells;
            if (!lapFirst && std::abs(step.x) + std::abs(step.y) != 1.0f)
                faults.push_back("the warp of seat " + std::to_string(last.player) +
                                 " does not start next to its piece");
        }
        if (m_moving && status != GameLogicBase::EGameStatus::Moving) {
            m_moving = false;
            Warp& last = warps.back();
            last.landed = true;
            const engine::Vec2 cell = objects.Pieces().getCurCellTileCoord(last.player);
            const engine::Vec2 before = objects.Pieces().getPrevTileCoord(last.player);
            if (last.path.empty() || cell != last.path.back()) {
                faults.push_back("seat " + std::to_string(last.player) + " did not land on the warp's cell");
            } else if (before != (last.path.size() >= 2 ? last.path[last.path.size() - 2] : last.start)) {
                faults.push_back("seat " + std::to_string(last.player) + " does not face the way it came");
            }
        }
        if (rules != nullptr)
            m_lastCell = objects.Pieces().getCurCellTileCoord(match.GetCurrentPlayerIndex());
        if (m_next != nullptr) m_next->OnFrame(match, rules, objects);
    }
    void OnMatchEnded(const GamePlayingData& match) override {
        if (m_next != nullptr) m_next->OnMatchEnded(match);
    }
    void OnMatchAbandoned(int gameId) override {
        if (m_next != nullptr) m_next->OnMatchAbandoned(gameId);
    }

    int Count(EReply::Type kind) const {
        return static_cast<int>(std::count_if(warps.begin(), warps.end(),
                                              [kind](const Warp& warp) { return warp.kind == kind; }));
    }

    std::vector<Warp> warps;
    std::vector<std::string> faults;

private:
    IMatchObserver* m_next;
    bool m_pending = false;
    bool m_moving = false;
    engine::Vec2 m_lastCell;
    std::size_t m_lapCells = 0;
};

class WarpMatchTest : public OfflineMatchTest {
protected:
    // Plays the match with every warp watched; the watch's faults are the test's failures.
    std::unique_ptr<WarpWatch> PlayWatched(const OfflineMatchSetup& setup) {
        std::unique_ptr<WarpWatch> watch;
        std::ostringstream out;
        const OfflineMatchOutcome outcome = OfflineMatch::Play(setup, out, [&](std::uint64_t) {
            GameManager* session = GameManager::Instance();
            if (watch != nullptr || session->GetMatchObserver() == nullptr) return;
            watch = std::make_unique<WarpWatch>(session->GetMatchObserver());
            session->SetMatchObserver(watch.get());
        });
        const std::string where =
            "stage " + std::to_string(setup.gameId) + " seed " + std::to_string(setup.seed);
        EXPECT_EQ(outcome.result, OfflineMatchOutcome::Ended) << where << "\n" << out.str();
        EXPECT_NE(watch, nullptr) << where;
        if (watch == nullptr) return watch;
        for (const std::string& fault : watch->faults)
            ADD_FAILURE() << where << ": " << fault;
        for (const WarpWatch::Warp& warp : watch->warps)
            EXPECT_TRUE(warp.landed) << where << ": a warp of seat " << warp.player << " never walked";
        return watch;
    }
};

// Whole matches that hold warps, one match a case (each is a whole match, long under the sanitizers):
// warps by card drawn at the artifice shop, on the board with forks (stages 8 and 2, whose card warps
// pass a fork) and on one without (stage 9): each one is accepted and moves the piece to its cell;
// warps by the warp cell: the choice of a seat played by a policy (the stage's automatic local seat, a
// computer) is made on arrival, from the warp cell, and never names a warp cell, on the board with forks
// (where a lap's walk may pass the warp cell again) and the others. Each match holds at least the warps
// it is there for.
struct WarpCase {
    const char* name;
    int stage;
    long seed;
    const char* seats;
    EReply::Type kind;
    int atLeast;
};

class WarpCaseTest : public WarpMatchTest, public ::testing::WithParamInterface<WarpCase> {};

TEST_P(WarpCaseTest, EveryWarpLandsOnItsCellAndTheNextThrowGoesOn) {
    const WarpCase& c = GetParam();
    const std::unique_ptr<WarpWatch> watch = PlayWatched(Setup(c.stage, c.seed, c.seats));
    ASSERT_NE(watch, nullptr);
    EXPECT_GE(watch->Count(c.kind), c.atLeast) << "the match holds the warps it is there for";
}

INSTANTIATE_TEST_SUITE_P(
    Matches, WarpCaseTest,
    ::testing::Values(WarpCase{"card_stage8_seed4", 8, 4, "stage,stage,stage", EReply::Warp, 2},
                      WarpCase{"card_stage8_seed25", 8, 25, "stage,stage,stage", EReply::Warp, 2},
                      WarpCase{"card_stage2_seed8", 2, 8, "stage,stage", EReply::Warp, 1},
                      WarpCase{"card_stage9_seed7", 9, 7, "stage,stage,stage,stage", EReply::Warp, 2},
                      WarpCase{"cell_stage4_seed8", 4, 8, "stage,stage", EReply::MapWarp, 3},
                      WarpCase{"cell_stage5_seed41", 5, 41, "stage,stage,stage", EReply::MapWarp, 1},
                      WarpCase{"cell_stage12_seed9", 12, 9, "stage,stage,stage,stage", EReply::MapWarp, 4},
                      WarpCase{"cell_stage14_seed9", 14, 9, "stage,stage", EReply::MapWarp, 4},
                      WarpCase{"cell_stage11_seed2", 11, 2, "smart,stage,stage", EReply::MapWarp, 3}),
    [](const ::testing::TestParamInfo<WarpCase>& info) { return std::string(info.param.name); });

// A tutorial waits at its steps for taps on its overlay: automatic play never gives them, so a tutorial's
// local seat is the new player's hand unless told otherwise. Cut short, the runner says the step it
// stood at.
TEST_F(OfflineMatchTest, ATutorialIsPlayedByTheNewPlayersHandAndStallsOnAutomaticPlay) {
    OfflineMatchSetup setup;
    setup.gameId = 1001;
    setup.tutorial = true;
    setup.seed = 1001;
    setup.frameCap = OfflineMatchSetup::DefaultFrameCap(true);
    std::string transcript;
    const OfflineMatchOutcome byHand = Play(setup, &transcript);
    ASSERT_EQ(byHand.result, OfflineMatchOutcome::Ended) << transcript;
    EXPECT_GT(byHand.handTouches, 10);
    EXPECT_EQ(CountLines(transcript, R"(^seat red: .* local \(hand\))"), 1) << transcript;
    EXPECT_EQ(byHand.tutorialStep, 34) << "the first tutorial's last step";

    std::string error;
    ASSERT_TRUE(SeatPlan::Parse("auto", &setup.seats, &error)) << error;
    setup.frameCap = 2 * byHand.frames;
    const OfflineMatchOutcome automatic = Play(setup, &transcript);
    EXPECT_EQ(automatic.result, OfflineMatchOutcome::FrameLimit) << transcript;
    EXPECT_EQ(automatic.handTouches, 0);
    ASSERT_GE(automatic.tutorialStep, 0);
    EXPECT_LT(automatic.tutorialStep, 34);
    EXPECT_NE(transcript.find(", stalled at step " + std::to_string(automatic.tutorialStep) + "\n"),
              std::string::npos)
        << transcript;
    EXPECT_EQ(GameManager::Instance()->GetGameType(), GameManager::EGameType::None);
}

struct RefusedCase {
    const char* name;
    int gameId;
    bool tutorial;
    const char* seats;
    bool touches;
    const char* message;
};

class RefusedSetupTest : public match_test::MatchAppTest,
                         public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSetupTest, IsRefusedWithAMessage) {
    const RefusedCase& c = GetParam();
    OfflineMatchSetup setup;
    setup.gameId = c.gameId;
    setup.tutorial = c.tutorial;
    std::string error;
    ASSERT_TRUE(SeatPlan::Parse(c.seats, &setup.seats, &error)) << error;
    if (c.touches) {
        std::istringstream script("10 tap 400 240\n");
        ASSERT_TRUE(TouchScript::Read(script, &setup.touches, nullptr));
    }
    EXPECT_FALSE(OfflineMatch::Check(setup, &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSetupTest,
    ::testing::Values(RefusedCase{"missing_stage", 999, false, "stage", false, "there is no stage 999"},
                      RefusedCase{"online_board", 101, false, "stage", false, "online rooms"},
                      RefusedCase{"tutorial_as_stage", 1001, false, "stage", false, "is a tutorial"},
                      RefusedCase{"stage_as_tutorial", 3, true, "stage", false, "is not a tutorial"},
                      RefusedCase{"person_on_a_computer_seat", 3, false, "smart,auto", false,
                                  "seat 1 (blue) is a computer seat"},
                      RefusedCase{"hand_on_a_computer_seat", 1001, true, "stage,hand", false,
                                  "seat 1 (blue) is a computer seat"},
                      RefusedCase{"touches_without_a_touch_seat", 3, false, "auto", true,
                                  "needs the local seat to be \"touch\""}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(OfflineMatchTest, TheStagesOwnSetupsPass) {
    for (int stage = 1; stage <= 14; ++stage) {
        OfflineMatchSetup setup;
        setup.gameId = stage;
        std::string error;
        EXPECT_TRUE(OfflineMatch::Check(setup, &error)) << stage << ": " << error;
        EXPECT_EQ(OfflineMatch::LocalSeat(stage), 0);
    }
    EXPECT_EQ(OfflineMatch::StageSeats(3), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(OfflineMatch::StageSeats(1), (std::vector<int>{0, 1}));
    EXPECT_EQ(OfflineMatch::LocalSeat(999), -1);
}

}  // namespace
