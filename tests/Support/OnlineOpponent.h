// An online match against a host's own application: the loopback game server, whose side of the match is
// played by the project's own rules (MatchReferee.h), and a second client (OnlineClient.h, the player's
// way from the lobby hub) that logs in an account of its own, taps the hub's multiplayer button once it
// is let to, meets the host's player in the waiting room, gets ready, plays the match on automatic play
// (or a computer policy), passes its result screens and is back in its hub.
//
// The host runs its application in its own context (the main one) against the lobby and web servers it
// started; the opponent joins them: its account goes into their book, and the lobby server answers a
// quick match with this game server. The host's application is made to play the match as the client
// and the rules side do: its draws come from the match's seed (its battles' from the match's progress,
// its board's from the seed and the room, drawn just before the waiting room readies the match), its
// clock counts the match's own frames, and its quick match asks for the two players there are. Its match
// goes to a transcript of its own, to be compared with the client's.
//
// In step: after each frame of the host's application, Frame runs the client's frame and the rules
// side's, then waits until everything sent by either application has arrived and been answered. So the
// same seed plays the same match on every run, whatever the delays. A frame whose traffic does not settle
// within the time-out says so (a lost reply); nothing waits for ever.
//
// GL thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "Common/Classes/Game/Match/MatchTranscript.h"
#include "Common/Classes/Game/Match/SeatPlan.h"
#include "Engine/Base/Context.h"
#include "Support/TestAccounts.h"

class OnlineClient;
class SeededMatchRandom;
namespace testsupport {
class GameTestServer;
class LobbyTestServer;
class MatchReferee;
class SeedingFlow;
class TranscriptWatch;
}  // namespace testsupport

struct OnlineOpponentSetup {
    static SeatKind AutoSeat() {
        SeatKind seat;
        seat.type = SeatKind::Auto;
        return seat;
    }

    std::string resources;       // the shipped assets
    std::string writable;        // the folder under which the client and the rules side have their own
    long seed = 1;               // the match's
    SeatKind seat = AutoSeat();  // the client's local seat: automatic play or a computer policy
    std::uint32_t uid = 4201;
    std::string nickname = "Rival";
    std::string hostLabel = "the host's player";  // what plays the host's seat, in the transcripts
    // How long a frame waits for the network.
    std::uint32_t settleTimeoutMs = 5000;
};

class OnlineOpponent {
public:
    OnlineOpponent(std::shared_ptr<testsupport::TestAccountBook> book, testsupport::LobbyTestServer& lobby);
    ~OnlineOpponent();
    OnlineOpponent(const OnlineOpponent&) = delete;
    OnlineOpponent& operator=(const OnlineOpponent&) = delete;

    // In the host's context, once its player has logged in as hostUid: starts the game server, points
    // the lobby server at it, makes the host's application play the match by the match's seed, and
    // launches the client. False with the reason.
    bool Start(const OnlineOpponentSetup& setup, std::uint32_t hostUid, std::string* error);
    // In the host's context, after each frame of its application: its clock goes on, the client's frame
    // and the rules side's frame run, and the network is waited for. False when it did not settle within
    // the time-out (a reply lost).
    bool Frame();
    // The lobby server stopped answering (a fault of the run): its side is no longer waited for.
    void SetLobbySilent(bool silent) { m_lobbySilent = silent; }
    // Whether the client may tap the multiplayer button yet.
    void AllowMatching(bool allowed);
    // The host's application back as it was (its draws, its scene flow, its quick match), the client
    // ended and the game server stopped. In the host's context.
    void Stop();

    bool Started() const { return m_started; }
    // The players the data's quick match asked for before Start.
    int DataQuickMatchPlayers() const { return m_hostQuickMatch; }
    // The client, while started (null after Stop); its transcript, kept after Stop.
    const OnlineClient* Client() const { return m_client.get(); }
    std::string ClientTranscript() const;
    // The host's match as it saw it, and the lines it must share with the client's.
    std::string HostTranscript() const { return m_hostOut.str(); }
    const MatchTranscript& HostMatch() const { return m_hostMatch; }
    std::string RefereeTranscript() const;
    // Whether the host's and the client's transcripts share the same lines; a sentence saying so.
    bool Agree(std::string* sentence) const;

private:
    std::shared_ptr<testsupport::TestAccountBook> m_book;
    testsupport::LobbyTestServer& m_lobby;
    OnlineOpponentSetup m_setup;
    bool m_started = false;
    bool m_lobbySilent = false;
    engine::context::Id m_host = engine::context::kMain;
    std::unique_ptr<testsupport::GameTestServer> m_game;
    testsupport::MatchReferee* m_referee = nullptr;
    std::unique_ptr<OnlineClient> m_client;
    std::string m_clientTranscript;
    std::unique_ptr<SeededMatchRandom> m_hostRandom;
    std::unique_ptr<testsupport::SeedingFlow> m_hostFlow;
    std::unique_ptr<testsupport::TranscriptWatch> m_hostWatch;
    std::ostringstream m_hostOut;
    MatchTranscript m_hostMatch;
    int m_hostQuickMatch = 0;  // the data's quick match players before Start
};
