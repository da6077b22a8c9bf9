// One whole offline match played by the running application, headless, at the fixed 1/45 s step: the
// session readies a scenario stage (or starts a tutorial), changes to the play scene, loads the match
// and plays it with the seats of the setup, until the rules have ended it and the lobby scene runs, or
// the frame limit is reached. The match is printed as it goes (MatchTranscript); the person at the end
// screens is ResultScreenTapper; every draw comes from the setup's seed (SeededMatchRandom).
//
// The application must have started (the application delegate's launch: the managers, the session and
// the match's parts); the game data must be loaded. GL thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "Common/Classes/Game/Match/SeatPlan.h"
#include "Common/Classes/Game/Match/TouchScript.h"

struct OfflineMatchSetup {
    // 30 rounds of four seats at about 25 s of game time a turn, with the loading and the end screens.
    static constexpr std::uint64_t kDefaultFrameCap = 30ULL * 4 * 25 * 45 + 45 * 120;
    // A tutorial takes a few minutes of game time (under three on the sample data): after 15 it waits at
    // a step it cannot leave.
    static constexpr std::uint64_t kTutorialFrameCap = 45ULL * 60 * 15;
    static constexpr int kDefaultStage = 3;
    static constexpr long kDefaultSeed = 1;

    int gameId = kDefaultStage;  // a scenario stage, or a tutorial 1001-1004
    bool tutorial = false;
    long seed = kDefaultSeed;
    SeatPlan seats;       // the local seat's "stage" kind plays automatically, a tutorial's by hand
    TouchScript touches;  // given to a "touch" local seat
    std::uint64_t frameCap = kDefaultFrameCap;
    // The match was readied and its scene change asked for already (by a screen's taps, as the scenario
    // intro's start does), on the frame before Play: Play starts nothing itself.
    bool started = false;

    // The frame limit of a game when none is given.
    static std::uint64_t DefaultFrameCap(bool tutorial) {
        return tutorial ? kTutorialFrameCap : kDefaultFrameCap;
    }
};

struct OfflineMatchOutcome {
    enum Result {
        Ended = 0,       // the rules ended the match, its result was shown and the lobby runs
        FrameLimit = 1,  // the frame limit came first
        Abandoned = 2,   // the board could not be loaded
    };
    Result result = FrameLimit;
    std::uint64_t frames = 0;  // frames run
    int rounds = 0;
    int winningKind = -1;
    std::vector<int> ranking;
    int screenTaps = 0;              // taps on the end screens
    int handTouches = 0;             // touches of the new player's hand (a "hand" local seat)
    int tutorialStep = -1;           // the tutorial's step when the match stopped; -1 for a stage
    int lines = 0;                   // transcript lines
    bool localWon = false;           // the rules ranked the local seat first
    std::map<int, int> purchases;    // fortresses bought, by seat colour
    std::vector<int> computerSeats;  // the colours of the computer seats
};

class OfflineMatch {
public:
    using FrameObserver = std::function<void(std::uint64_t frame)>;

    // Checks the setup against the loaded tables: the stage (or tutorial) exists, the seat list names no
    // more seats than it has, and only its local seat is given to a person. False with a message.
    static bool Check(const OfflineMatchSetup& setup, std::string* error);
    // The seat (colour) of the stage's local player; -1 when the stage does not exist.
    static int LocalSeat(int gameId);
    // The stage's seats (colours) that have a player.
    static std::vector<int> StageSeats(int gameId);

    // Plays the match, printing it to transcript. The observer, if given, is called after every frame
    // (1 = the first) with the frames run so far.
    static OfflineMatchOutcome Play(const OfflineMatchSetup& setup, std::ostream& transcript,
                                    const FrameObserver& observer = FrameObserver());
};
