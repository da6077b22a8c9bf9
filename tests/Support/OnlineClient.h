// One client of an online match played in one process: an application in a context of its own
// (Engine/Base/Context.h) that does what a player does at its screens. It logs in its account (the web
// login, then the lobby), asks for a quick match (itself, through the waiting room, or the player's way
// from the lobby hub's multiplayer button), gets ready (the room's owner starts the match once everyone
// is), plays the match with its local seat on automatic play or a computer policy, passes the result
// screens by taps and is back in the lobby. Its transcript records the match as it saw it.
//
// The client is stepped one frame of 1/45 s at a time (StepFrame) by whoever runs the match: the whole
// online match (OnlineMatch.h), or a host that runs an application of its own beside it
// (OnlineOpponent.h). What it and the others sent in a frame is waited for with NetworkQuiet before the
// next frame begins.
//
// Also here, for an application that plays an online match beside the clients: the scene flow that seeds
// the match's draws just before the waiting room readies it, the match observer that writes its
// transcript, the traffic of an application's connections, and the quick match's player count in the
// loaded data.
//
// GL thread only (the host's main thread).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Game/Match/SeatPlan.h"
#include "Common/Classes/Game/Scene/MatchSeams.h"
#include "Common/Classes/Game/UI/ScreenFlow.h"
#include "Common/Classes/Network/NetworkManager.h"
#include "Engine/Base/Context.h"
#include "Support/OnlineMatch.h"
#include "Support/TestAccounts.h"

struct OnlineClientOptions {
    int index = 1;  // 1-based
    testsupport::TestAccount account;
    SeatKind seat;
    long seed = 1;
    long matchSeed = 1;  // the match's seed, shared by every application of the match
    std::string resources;
    std::string writable;
    std::string gameHost = "127.0.0.1";
    int gamePort = 0;
    int mapId = 0;
    int players = 2;
    bool waitingRoom = false;
    bool lobbyHub = false;
    std::uint32_t connectionTimeoutMs = 0;
    std::map<int, std::string> labels;  // uid -> what plays that seat
};

class OnlineClient {
public:
    using Clock = std::chrono::steady_clock;

    // Launches its application in a new context; a client whose application did not start is done with
    // that failure.
    explicit OnlineClient(const OnlineClientOptions& options);
    ~OnlineClient();
    OnlineClient(const OnlineClient&) = delete;
    OnlineClient& operator=(const OnlineClient&) = delete;

    engine::context::Id Context() const;
    bool IsDone() const;
    const OnlineClientOutcome& Outcome() const;
    std::string TranscriptText() const;
    bool InMatch() const;
    // It has had its seat in the room (a quick match answered), now or before.
    bool Seated() const;
    // Whether it may ask for a quick match yet: the clients take their seats one after another, in the
    // order of their numbers, so that the seats (and with them the turn order) do not hang on which
    // login happened to end first.
    void AllowMatching(bool allowed);
    // One frame of its application, then what its player does at the screen.
    void StepFrame();
    // The game server went silent at that time (its time to leave is measured from it).
    void MarkSilence(Clock::time_point when);

    class Application;

private:
    std::unique_ptr<Application> m_app;
};

class MatchTranscript;

namespace testsupport {

class LoopbackServer;
class GameTestServer;

// The session's scene flow, with the match's board seed drawn just before the waiting room readies the
// match (as the harness does itself when it readies it).
class SeedingFlow : public IScreenFlow {
public:
    IScreenFlow* inner = nullptr;
    std::function<void()> beforeReady;
    int GetGameType() const override { return inner->GetGameType(); }
    void ReadyGame(int type, int gameId, int option) override {
        if (beforeReady) beforeReady();
        inner->ReadyGame(type, gameId, option);
    }
    void ChangeScene(int next, bool withTip) override { inner->ChangeScene(next, withTip); }
    void ShowLoginScene() override { inner->ShowLoginScene(); }
    void ShowIntroScene(int scenarioId) override { inner->ShowIntroScene(scenarioId); }
    void ShowGameRoomScene(int gameId, int roomValue) override {
        inner->ShowGameRoomScene(gameId, roomValue);
    }
    engine::Node* GetCountDownNode(int player) override { return inner->GetCountDownNode(player); }
};

// The match as an application saw it, into its transcript: the seats named by their players' labels (by
// uid) when the match starts. Whoever runs the application hears the start and each reply first.
class TranscriptWatch : public IMatchObserver {
public:
    TranscriptWatch(MatchTranscript& transcript, std::map<int, std::string> labels)
        : m_transcript(transcript), m_labels(std::move(labels)) {}
    std::function<void()> onStart;
    std::function<void(EReply::Type)> onReply;

    void OnMatchStarted(const GamePlayingData& match, const MapLogic* board) override;
    void OnReply(EReply::Type kind, const IReplyData& data, const GamePlayingData& match) override;
    void OnFrame(const GamePlayingData& match, const GameLogicBase* rules,
                 const _GAMEOBJECT_SET& objects) override;
    // The changes the application's rules make themselves (a toll, a tribute, a lap's salary) have lines
    // of their own, as offline.
    void OnStateChanged(const MatchStateChange& change, const GamePlayingData& match) override;
    void OnMatchEnded(const GamePlayingData& match) override;
    void OnMatchAbandoned(int gameId) override;

private:
    MatchTranscript& m_transcript;
    std::map<int, std::string> m_labels;
};

// What an application has on the wire, read in its context: its lobby and game-server connections and
// whether its web requests are all answered.
struct ApplicationTraffic {
    NetworkManager::Traffic lobby;
    NetworkManager::Traffic game;
    bool webSettled = true;
};
ApplicationTraffic TrafficOf(engine::context::Id context);

// Everything the applications sent has arrived and been answered: no connection of theirs is still
// connecting or closing, their web requests are done, and each server has received what their live
// connections sent and sent what they received, with nothing waiting. A silent server answers nothing:
// its side is not compared. The game server's requests are handled by its Pump on this thread, before.
bool NetworkQuiet(const std::vector<ApplicationTraffic>& applications, LoopbackServer& lobby,
                  bool lobbySilent, GameTestServer& game, bool gameSilent);

// The quick match of the lobby hub's map in the data loaded in the calling context: the players it asks
// for (the sample data's is for four). Sets it when players > 0; returns what it was (0: no such row).
int QuickMatchPlayers(int players = 0);

}  // namespace testsupport
