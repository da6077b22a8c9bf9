// The rules side of a match of the loopback game server: the project's own application, in a context of
// its own (Engine/Base/Context.h), playing the match as a spectator with every seat remote, while the
// on-device rules server (LocalListener, with its battle rules) answers the players' requests.
//
// What it does:
//   - at the start, the players' summaries (37) from their accounts and the sample tables; once its board
//     is loaded, the board's libraries (123, rolled as an offline match rolls them), the treasure chests
//     (142) and the first player (16, drawn);
//   - every in-match request of a player (its acting player is the player's own seat) is answered by the
//     rules server as it stands in the spectator's match; each reply goes to every live player, put into
//     the wire layout (MatchReplyEncoder.h), and the spectator applies the very reply it sent, decoded as a
//     client decodes it (ServerListener), so that its match stays the players' match;
//   - a throw is answered once the spectator's rules ask for it (its match has come to that throw);
//   - the turn hand-over (103) goes out when every live player and the spectator have asked for it;
//   - the end of the match: each live player's rewards (129), then the finish (106) to everyone;
//   - a player whose connection ends is played by a computer policy (smart) from then on; when it comes
//     back (a join with key 0) it is sent, at the next hand-over, the match as it stands (108, 109, the
//     board's libraries and chests) and follows it; when it asks for its seat back (107), the seat is its
//     own again from the hand-over after, and it is told so (107).
//
// The host steps it with its clients, one frame each in turn (StepFrame). GL thread only; it enters its
// own context for every call.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Base/Context.h"
#include "Support/GameServer.h"

class AppDelegate;
class GameRoom;
class LocalAccountProfile;
class LocalListener;
class NetworkRoomService;
class SeededMatchRandom;
class ServerListener;
class GameCommunicator;
class GamePlayingData;
class MatchTranscript;

namespace testsupport {

// Releases what the calling context's engine still holds once its application has ended: the director's
// scenes, the notification centre's observers, the context's texture, frame and animation caches and its
// autorelease pool (the font caches are the process's and stay).
void ReleaseContextObjects();

// The seed every application of a match seeds its draws with just before it readies the match, so that
// what they draw while they load it (the ring a board's forks are walked into) is the same everywhere.
inline long MatchBoardSeed(long seed, int room) {
    return seed * 1009 + room;
}

struct RefereeOptions {
    std::string resources;  // the shipped assets
    std::string writable;   // a folder of its own
    long seed = 1;
    int startingSoldiers = 100000;
    int language = 3;  // English
};

class MatchReferee : public IMatchReferee {
public:
    MatchReferee(const MatchStart& start, IMatchOutput& output, const RefereeOptions& options);
    ~MatchReferee() override;
    MatchReferee(const MatchReferee&) = delete;
    MatchReferee& operator=(const MatchReferee&) = delete;

    // False when its application could not start (the reason is logged).
    bool IsRunning() const { return m_running; }
    // One frame of its application.
    void StepFrame(float dt);
    // The finish has been sent.
    bool IsOver() const { return m_over; }
    engine::context::Id Context() const { return m_context; }
    // The spectator's view of the match as text (the offline line format).
    std::string Transcript() const { return m_transcript.str(); }
    // The players the rules play for now (their connections ended).
    const std::set<int>& DroppedPlayers() const { return m_dropped; }

    // IMatchReferee
    void OnRequest(int uid, const Payload& request) override;
    void OnPlayerDropped(int uid) override;
    void OnPlayerRejoining(int uid) override;
    bool HasWork() const override;

    // From the spectator's own rules (its listener).
    void OnRulesAskDice(int player);
    void OnRulesSync();
    void OnRulesFinish();
    // A request of a seat the rules play (a dropped player's), made by its computer controller.
    void OnComputerRequest(int player, const std::function<void(LocalListener&)>& call, int command);
    bool IsPlayedByRules(int player) const { return m_dropped.count(player) != 0; }

private:
    class Listener;
    class Collector;
    struct Pending {
        int uid = 0;
        Payload request{};
        int age = 0;  // the frames it has waited
    };

    bool Launch();
    void SendStart();
    void ReadyMatch();
    void SendBoardRecords();
    void Process();
    // Runs one request; false when it must wait (a throw the rules have not asked for yet).
    bool Handle(int uid, const Payload& request, int age);
    bool AwaitsChoiceOf(int uid) const;
    // Sends the replies the rules server queued for the call just made, and applies them.
    void Flush(int player, int request);
    void Send(const Payload& payload, int only = 0);
    void HandOver();
    void SendResume(int uid);
    std::vector<Payload> BoardRecords() const;
    void ReplaceController(int player, bool computer);
    GamePlayingData* Match() const;

    IMatchOutput& m_output;
    MatchStart m_start;
    RefereeOptions m_options;
    engine::context::Id m_context;
    bool m_running = false;
    bool m_over = false;
    bool m_boardSent = false;
    int m_firstPlayer = 0;

    std::unique_ptr<SeededMatchRandom> m_random;
    std::unique_ptr<AppDelegate> m_app;
    std::unique_ptr<LocalAccountProfile> m_profile;
    std::unique_ptr<GameRoom> m_room;
    std::unique_ptr<NetworkRoomService> m_roomService;
    std::unique_ptr<GameCommunicator> m_scratch;
    std::unique_ptr<Collector> m_collector;
    std::unique_ptr<LocalListener> m_rules;
    std::unique_ptr<ServerListener> m_decoder;
    std::unique_ptr<MatchTranscript> m_transcriptObserver;
    std::ostringstream m_transcript;
    std::vector<Payload> m_libraries;  // the board records, for players who rejoin

    std::vector<Pending> m_pending;
    std::set<int> m_diceAsked;
    std::set<int> m_synced;
    bool m_rulesSynced = false;
    std::set<int> m_dropped;
    std::set<int> m_rejoining;  // sent the match at the next hand-over
    std::set<int> m_resumed;    // sent it at the last hand-over: they make that hand-over themselves
    std::set<int> m_replaying;  // their seat is their own again at the next hand-over
};

}  // namespace testsupport
