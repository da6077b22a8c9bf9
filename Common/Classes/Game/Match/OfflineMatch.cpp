/*
 * Plays one scenario stage or tutorial to its end in the shared session and, as a separate step,
 * tells whether a setup fits the loaded scenario table. Play does not repeat Check's tests, so a
 * setup has to pass Check first. For the length of a run Play lends the session a random source,
 * an observer and a rules factory, then lets the host runner drive the frames. PlayObserver passes
 * the session's events to the transcript, and the stop condition, the end-screen tapping and the
 * outcome all read the match's progress from there. The observer points at Play's locals, so it is
 * taken back before Play returns.
 */
#include "Common/Classes/Game/Match/OfflineMatch.h"

#include <memory>
#include <sstream>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Logic/GameLogicBase.h"
#include "Common/Classes/Game/Logic/Modes/TutorialGameLogic.h"
#include "Common/Classes/Game/Match/MatchTranscript.h"
#include "Common/Classes/Game/Match/NewPlayerHand.h"
#include "Common/Classes/Game/Match/ResultScreenTapper.h"
#include "Common/Classes/Game/Match/SeededMatchRandom.h"
#include "Common/Classes/Game/Match/StoredSettingsKept.h"
#include "Common/Classes/Game/Scene/GameLogicFactory.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/Scene/GameScenes.h"
#include "Common/Classes/Game/UI/InGame/DiceBoard.h"
#include "Engine/Host/HostRunner.h"
#include "Engine/Scene/Director.h"

namespace {

// Both ends are included: 1001 and 1004 pass Check, 1005 is refused.
constexpr int kFirstTutorial = 1001;
constexpr int kLastTutorial = 1004;
// Values of a scenario row's kind. Check accepts a row of any other kind as an offline stage.
constexpr int kKindMultiplayer = 0;
constexpr int kKindTutorial = 2;

// Finds the row by a linear scan, so the first of two rows with the same id wins. A table that is
// not loaded and an unknown id both give null. The row stays the table's property; callers only
// read it.
const _SINGLESCENARIO_DATA* StageRow(int gameId) {
    const auto* stages = DataManager::Instance()->GetTable<SingleScenarioData>("singlescenario");
    if (stages == nullptr) return nullptr;
    for (const auto& row : stages->GetContainer()) {
        if (row && row->id == gameId) return row.get();
    }
    return nullptr;
}

// The session's observer for one match: the transcript, and the local seat's automatic play switched on
// when the match starts (the HUD switches it off while an offline match loads).
class PlayObserver : public IMatchObserver {
public:
    // Keeps a reference to the transcript, which therefore has to outlive the observer; Play
    // declares them in that order.
    PlayObserver(MatchTranscript& transcript, bool localAuto)
        : m_transcript(transcript), m_localAuto(localAuto) {}
    void OnMatchStarted(const GamePlayingData& match, const MapLogic* board) override {
        // Only ever switches automatic play on. Without localAuto the setting stays as the session
        // has it.
        if (m_localAuto) GameManager::Instance()->SetAutoDice(true);
        m_transcript.OnMatchStarted(match, board);
    }
    void OnReply(EReply::Type kind, const IReplyData& data, const GamePlayingData& match) override {
        m_transcript.OnReply(kind, data, match);
    }
    void OnStateChanged(const MatchStateChange& change, const GamePlayingData& match) override {
        m_transcript.OnStateChanged(change, match);
    }
    void OnFrame(const GamePlayingData& match, const GameLogicBase* rules,
                 const _GAMEOBJECT_SET& objects) override {
        m_transcript.OnFrame(match, rules, objects);
    }
    void OnMatchEnded(const GamePlayingData& match) override { m_transcript.OnMatchEnded(match); }
    void OnMatchAbandoned(int gameId) override { m_transcript.OnMatchAbandoned(gameId); }

private:
    MatchTranscript& m_transcript;
    bool m_localAuto;
};

}  // namespace

// Returns the row's colour unchecked; whether a player sits there is tested in Check.
int OfflineMatch::LocalSeat(int gameId) {
    const _SINGLESCENARIO_DATA* row = StageRow(gameId);
    return row != nullptr ? row->userColor : -1;
}

std::vector<int> OfflineMatch::StageSeats(int gameId) {
    std::vector<int> seats;
    const _SINGLESCENARIO_DATA* row = StageRow(gameId);
    if (row == nullptr) return seats;
    // Collects the colours in ascending order, which decides who is kept when the list is cut
    // below.
    for (int s = 0; s < SeatPlan::kSeats; ++s) {
        if (row->seatLord[s] != 0) seats.push_back(s);
    }
    // Keeps the first playerNum seats: lords at 0, 2 and 3 with a playerNum of 2 give {0, 2}. A
    // negative or larger number leaves the list whole, and 0 empties it.
    if (row->playerNum >= 0 && static_cast<std::size_t>(row->playerNum) < seats.size())
        seats.resize(static_cast<std::size_t>(row->playerNum));
    return seats;
}

// The tests run in order and the first failure gives the message. Later ones lean on earlier ones:
// the row is read only once it is known to exist, and the local seat's kind only once that seat is
// known to be occupied.
bool OfflineMatch::Check(const OfflineMatchSetup& setup, std::string* error) {
    // Lets each refusal be a single return. A null error is allowed, and on success the caller's
    // string is left untouched.
    auto refuse = [error](const std::string& why) {
        if (error != nullptr) *error = why;
        return false;
    };
    const _SINGLESCENARIO_DATA* row = StageRow(setup.gameId);
    const std::string game = (setup.tutorial ? "tutorial " : "stage ") + std::to_string(setup.gameId);
    if (row == nullptr) return refuse("there is no " + game + " in the scenario table");
    // Both the id range and the row's kind must agree, since the tutorial flag later picks how the
    // match is started and who plays the local seat.
    if (setup.tutorial &&
        (setup.gameId < kFirstTutorial || setup.gameId > kLastTutorial || row->kind != kKindTutorial))
        return refuse(game + " is not a tutorial");
    if (!setup.tutorial && row->kind == kKindTutorial)
        return refuse(game + " is a tutorial; play it as a tutorial");
    if (row->kind == kKindMultiplayer)
        return refuse(game + " is a board of the online rooms, not an offline stage");
    const std::vector<int> seats = StageSeats(setup.gameId);
    // The count is taken after the cut to playerNum, so a row with three lords and a playerNum of
    // 1 is refused here.
    if (seats.size() < 2) return refuse(game + " seats fewer than two players");
    const int local = row->userColor;
    bool localSeated = false;
    // The cut can also drop the local player: with seats {0, 2} and a userColor of 3 the stage is
    // refused.
    for (int seat : seats)
        localSeated = localSeated || seat == local;
    if (!localSeated) return refuse(game + " has no local seat");
    // A seat list longer than the stage's seats names players the stage does not have.
    if (setup.seats.Named() > static_cast<int>(seats.size())) {
        std::string names;
        for (int seat : seats)
            names += std::string(names.empty() ? "" : ", ") + MatchTranscript::ColourName(seat);
        return refuse("the seat list names " + std::to_string(setup.seats.Named()) + " seats; " + game +
                      " has " + std::to_string(seats.size()) + " (" + names + ")");
    }
    const int misplaced = setup.seats.MisplacedPerson(local);
    if (misplaced >= 0) {
        return refuse("seat " + std::to_string(misplaced) + " (" + MatchTranscript::ColourName(misplaced) +
                      ") is a computer seat of " + game + "; only seat " + std::to_string(local) + " (" +
                      MatchTranscript::ColourName(local) + ") can be auto, touch or hand");
    }
    // Play hands the script to the runner whatever the local seat's kind is, so this test keeps
    // scripted touches from mixing with automatic play or the hand. A local seat left to the stage
    // is refused as well.
    if (!setup.touches.Touches().empty() && setup.seats.Get(local).type != SeatKind::Touch)
        return refuse("a touch script needs the local seat to be \"touch\"");
    return true;
}

OfflineMatchOutcome OfflineMatch::Play(const OfflineMatchSetup& setup, std::ostream& out,
                                       const FrameObserver& frameObserver) {
    // Declared first and so destroyed last, after the closing EndGame and all the other locals.
    const StoredSettingsKept keptSettings;
    OfflineMatchOutcome outcome;
    GameManager& session = *GameManager::Instance();
    SeededMatchRandom random(setup.seed);
    ScopedRandomSource scopedRandom(&random);
    // The throw gauge's swing direction is shared by every board; a match starts it afresh.
    DiceBoard::SetRising(true);

    // This is -1 for an unknown stage and is used as a seat index right after, which is why Check
    // has to have passed.
    const int local = LocalSeat(setup.gameId);
    // A copy, because the local seat's kind may be replaced while the setup is const.
    SeatPlan seats = setup.seats;
    if (seats.Get(local).type == SeatKind::Stage) {
        // A tutorial waits for taps on its overlay that automatic play never gives: a new player's hand
        // plays it.
        SeatKind person;
        person.type = setup.tutorial ? SeatKind::Hand : SeatKind::Auto;
        seats.Set(local, person);
    }
    // Read after the replacement above, so a tutorial whose local seat was left to the stage
    // counts as played by hand.
    const bool byHand = seats.Get(local).type == SeatKind::Hand;
    // The rules ask a person at the local seat before some cells (pay or fight) unless it plays
    // automatically; a computer policy there answers no such question, so it plays as on automatic play.
    const bool localAuto =
        seats.Get(local).type == SeatKind::Auto || seats.Get(local).type == SeatKind::Computer;

    MatchTranscript transcript(out);
    // Labels come from the resolved plan, so "the stage's" can appear only for seats other than
    // the local one.
    for (int seat : StageSeats(setup.gameId)) {
        const SeatKind& kind = seats.Get(seat);
        transcript.SetSeatLabel(seat,
                                kind.type == SeatKind::Stage ? std::string("the stage's") : kind.Name());
    }
    PlayObserver observer(transcript, localAuto);
    session.SetMatchObserver(&observer);
    // The plan is captured by value here and in the inner maker, so neither refers to Play's
    // locals when the session builds rules or the rules build their players. If no rules can be
    // made, null is passed on as it is.
    session.SetRulesFactory([seats](int type, _GAMEOBJECT_SET* objects) {
        std::shared_ptr<GameLogicBase> rules = MakeGameLogic(type, objects);
        if (rules) {
            rules->SetPlayerLogicMaker(
                [seats](const GamePlayerData& seat, _GAMEOBJECT_SET* set, ArtificeEvent& hand) {
                    // The controller's fight-or-not answer goes back to the session through this
                    // callback.
                    return seats.MakeController(seat, set, hand, [](bool fight) {
                        GameManager::Instance()->EndPreWaitBattleAction(fight);
                    });
                });
        }
        return rules;
    });
    // Sets the value in both directions, so a touch or hand seat does not inherit automatic play
    // from an earlier match. PlayObserver switches it on again at the match's start.
    session.SetAutoDice(localAuto);

    engine::HostRunner::Options options;
    options.maxFrames = setup.frameCap;

    NewPlayerHand hand;
    ResultScreenTapper tapper;
    tapper.SetReport([&transcript](int kind, const std::string& member,
                                   const std::vector<std::pair<std::string, std::string>>& labels) {
        transcript.Note(ResultScreenTapper::Line(kind, member, labels));
    });

    // The scene the application launched with runs first (a scene change asked for in the same frame
    // would replace it before it ever ran).
    engine::Director& director = engine::Director::getInstance();
    // This frame runs before the frame observer exists, so it neither advances the random source
    // nor reaches the caller's observer.
    if (director.getRunningScene() == nullptr) director.mainLoop(options.step);

    // The session seeds the match from its clock: the seed.
    MatchRandom::Srand48(static_cast<long>(MatchRandom::Time()));
    if (setup.started) {
        // Asked for by the screens.
    } else if (setup.tutorial) {
        session.StartTutorial(setup.gameId);
    } else {
        session.ReadyGame(GameManager::EGameType::Scenario, setup.gameId, -1);
        session.ChangeScene(NEXT_SCENE_PLAY, true);
    }

    engine::HostRunner runner(options);
    runner.setScript(setup.touches.Events());
    auto lobbyRuns = [&director]() {
        return dynamic_cast<LobbyScene*>(director.getRunningScene()) != nullptr;
    };
    // An abandoned match stops the run at once. A finished one must also have cleared the
    // session's game type and reached the lobby, so the next match starts from there.
    runner.setStopCondition([&]() {
        if (transcript.Abandoned()) return true;
        return transcript.Ended() && session.GetGameType() == GameManager::EGameType::None && lobbyRuns();
    });
    // The rules are asked what they are once, not every frame: again only when others (or none) run.
    std::weak_ptr<GameLogicBase> castRules;
    const GameLogicBase* castFor = nullptr;
    const TutorialGameLogic* tutorial = nullptr;
    runner.setFrameObserver([&](std::uint64_t frame) {
        // Comes first, so the tapper, the hand and the caller's observer all act after this
        // frame's advance.
        random.Advance(options.step);
        // Holding the rules for the whole callback keeps the cast tutorial pointer valid while it
        // is read.
        const std::shared_ptr<GameLogicBase> rules = session.GetRules();
        if (rules.get() != castFor || castRules.expired()) {
            castRules = rules;
            castFor = rules.get();
            tutorial = dynamic_cast<const TutorialGameLogic*>(castFor);
        }
        // Once the rules are gone the last step read stays in the outcome; a stage never sets it
        // and keeps -1.
        if (tutorial != nullptr) outcome.tutorialStep = tutorial->GetTutorialStatus();
        // The tapper presses any shown button whose name it knows, so it is held back until the
        // rules are finishing or already gone.
        const bool ending = transcript.Started() && !transcript.Ended() &&
                            (rules == nullptr || rules->GetStatus() == GameLogicBase::EGameStatus::End ||
                             rules->GetStatus() == GameLogicBase::EGameStatus::CheckGameFinish);
        if (ending && session.GetPlayLayer() != nullptr) tapper.Update(session.GetPlayLayer());
        // Runs before the caller's observer, which thus sees the frame with the hand's touch
        // already made.
        if (byHand) hand.Step(frame);
        if (frameObserver) frameObserver(frame);
    });
    outcome.frames = runner.run();

    // Tested first because an abandoned match also stops the runner through its condition and
    // would otherwise count as ended.
    if (transcript.Abandoned()) {
        outcome.result = OfflineMatchOutcome::Abandoned;
    } else if (runner.getStopReason() == engine::HostRunner::StopReason::Condition) {
        outcome.result = OfflineMatchOutcome::Ended;
    } else {
        outcome.result = OfflineMatchOutcome::FrameLimit;
        // The line is built from optional parts. A hand-played tutorial capped at 40500 frames,
        // with its rules gone, step 12 read last and nothing touched, prints "match: not ended
        // after 40500 frames, stalled at step 12 (the hand's last touch: none)".
        out << "match: not ended after " << outcome.frames << " frames";
        if (const std::shared_ptr<GameLogicBase> rules = session.GetRules()) {
            // Where it stands, to find what it waits for.
            out << " (rules in state " << rules->GetStatus() << ", player " << rules->GetCurrentPlayer();
            if (rules->GetHeldPopUp()) out << ", holding popup " << rules->GetHeldPopUp()->GetPopUpCode();
            out << ")";
        }
        if (outcome.tutorialStep >= 0) out << ", stalled at step " << outcome.tutorialStep;
        if (byHand)
            out << " (the hand's last touch: " << (hand.Touches() > 0 ? hand.LastAim() : "none") << ")";
        out << "\n";
    }
    // Copied before the session is cleaned up, so the outcome shows the match as it stood when the
    // loop stopped.
    outcome.rounds = transcript.Rounds();
    outcome.winningKind = transcript.WinningKind();
    outcome.ranking = transcript.Ranking();
    outcome.screenTaps = tapper.Taps();
    outcome.handTouches = hand.Touches();
    outcome.lines = transcript.Lines();
    outcome.localWon = transcript.LocalWon();
    outcome.purchases = transcript.Purchases();
    outcome.computerSeats = transcript.ComputerSeats();

    // Removed before EndGame, so ending a cut-off match sends nothing more to the transcript.
    session.SetMatchObserver(nullptr);
    session.SetRulesFactory(nullptr);
    // A match cut short by the frame limit is ended here, so that the session is ready for the next.
    if (session.GetGameType() != GameManager::EGameType::None) session.EndGame();
    return outcome;
}
