// One whole online match of two to four clients played in one process: the loopback web, lobby and game
// servers on 127.0.0.1 with ephemeral ports, and one application per client, each in a context of its own
// (Engine/Base/Context.h), that does what a player does at its screens: it logs in its account (the web
// login, then the lobby), asks for a quick match, gets ready (the room's owner starts the match once
// everyone is), plays the match with its local seat on automatic play or a computer policy, passes the
// result screens by taps and is back in the lobby. The game server's side of the match is played by the
// project's own rules (tests/Support/MatchReferee.h).
//
// Fast-forwarded and in step: every frame, each client and the game server's rules side run one frame of
// 1/45 s in turn, and the next frame begins only once everything sent in that frame has arrived and been
// answered (the servers' and the clients' traffic counts agree; the web requests are done). So a client
// steps its frames as fast as the replies arrive, its clock never runs while it waits for the network,
// and the same seed plays the same match, whatever the delays.
//
// Faults a run can be given: a client killed in the middle of the match (its application ends at once;
// a new one logs the same account in, is told of the running match and rejoins it); a delay added to
// every packet; a game server that stops answering (the clients' connections time out: each gives its
// notice and goes back).
//
// GL thread only (the host's main thread).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Game/Match/SeatPlan.h"

struct OnlineMatchSetup {
    static constexpr int kMinClients = 2;
    static constexpr int kMaxClients = 4;
    // A 30-round match of four seats with loading, the opening and the end screens, and room to spare.
    static constexpr std::uint64_t kDefaultFrameCap = 30ULL * 4 * 30 * 45 + 45 * 240;

    int clients = 2;
    long seed = 1;
    // Each client's local seat, in client order: automatic play ("auto", the default) or a computer
    // policy.
    std::vector<SeatKind> seats;
    std::uint64_t frameCap = kDefaultFrameCap;
    std::string resources;  // the shipped assets
    std::string writable;   // a folder under which each client and the server have their own
    // Each client waits for the others in the waiting room (the room scene and its screen): its seat
    // table and count-down go to its transcript, a member taps ready and the owner start, and the room
    // readies the match. Otherwise the client asks the room service itself. Either way the match is
    // played on the board of the players seated (GameRoomType::MatchMapId): three clients meet in the
    // three-seat room of their quick match and play on the four-seat board.
    bool waitingRoom = false;
    // Each client goes the player's way from the lobby hub (and so through the waiting room): once its
    // hub has started up it taps the multiplayer button; the hub asks the lobby server for the game
    // server and the room service for the quick match of the hub's map, and changes to the waiting room;
    // after the match's result the client is back in the hub. The sample data's quick match is for four
    // players: each client's table asks for as many as there are clients. Not with a killed client.
    bool lobbyHub = false;

    // Faults.
    int killClient = 0;              // 1-based; 0: none
    std::uint64_t killFrame = 0;     // the frame after which it is killed
    std::uint32_t addedDelayMs = 0;  // on every packet of the lobby and game servers, both ways
    std::uint64_t silenceFrame = 0;  // the frame after which the game server stops answering; 0: never
    // How long a client's game-server connection waits for a silent server (ENet's peer time-outs).
    std::uint32_t connectionTimeoutMs = 0;  // 0: the game's own
    // How long a frame waits for the network before it goes on without it.
    std::uint32_t settleTimeoutMs = 5000;

    // The quick match's map for that many players (the sample data's battlefields).
    static int MapFor(int clients);
    // Whether the clients go through the waiting room (asked for).
    bool ThroughWaitingRoom() const;
};

struct OnlineClientOutcome {
    bool endedProperly = false;  // the rules finished the match, its result was passed, the lobby runs
    bool backFromMatch = false;  // it left the match (properly or after a notice) and is out of it
    bool rejoined = false;       // it came back to a running match
    bool sawNotice = false;      // a system message sent it back
    bool backInHub = false;      // the lobby it came back to shows the hub
    std::uint64_t frames = 0;
    double secondsToLeave = 0.0;  // wall time from the game server's silence to being out of the match
    std::string transcript;
    std::string failure;
};

struct OnlineMatchOutcome {
    std::vector<OnlineClientOutcome> clients;
    std::uint64_t frames = 0;
    bool agree = false;     // every client saw the same turns and the same final standings
    std::string agreement;  // the last line: what agreed, or where they differ
    int rounds = 0;
    std::string refereeTranscript;
    bool AllEndedProperly() const;
};

class OnlineMatch {
public:
    using FrameObserver = std::function<void(std::uint64_t frame)>;

    // False with a message for a setup that cannot be played.
    static bool Check(const OnlineMatchSetup& setup, std::string* error);
    // Plays the match. The host must have loaded its data (the deployment settings, the data-file key).
    static OnlineMatchOutcome Play(const OnlineMatchSetup& setup,
                                   const FrameObserver& observer = FrameObserver());
    // The transcripts one client after the other, each line marked with its client ("c1 "), then the last
    // line.
    static void Print(const OnlineMatchOutcome& outcome, std::ostream& out);
    // The lines two clients must share: their transcripts without the lines of their own screens.
    static std::vector<std::string> SharedLines(const std::string& transcript);
};
