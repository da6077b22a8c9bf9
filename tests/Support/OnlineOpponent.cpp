/*
 * Sets up, steps and takes down a two-player match between the running application and a second
 * client in the same process. Start builds a game server, hooks the host's random source, screen
 * flow and match observer, then launches the client. Each Frame call moves the host's clock, the
 * client and the referee on by one frame, then pumps the server until the traffic settles. Stop
 * puts the hooks back, and Agree compares the two transcripts afterwards. Start must succeed
 * before Frame does any work.
 */
#include "Support/OnlineOpponent.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "Common/Classes/Game/Match/SeededMatchRandom.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Common/Classes/Game/UI/Lobby/LobbyUI.h"
#include "Common/Classes/Game/UI/ScreenFlow.h"
#include "Common/Classes/Network/GameRoom.h"
#include "Common/Classes/Network/PacketCipher.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Support/GameServer.h"
#include "Support/LobbyServer.h"
#include "Support/MatchReferee.h"
#include "Support/OnlineClient.h"
#include "Support/OnlineMatch.h"

namespace {

// One frame is a 45th of a second; the host's random clock and the referee both advance by it, so
// their match times stay equal.
constexpr float kStep = 1.0f / 45.0f;
// Also spreads the client's seed: for match seed 1 the host draws from 7919 and the client from
// 7919 + 2 * 31 = 7981.
constexpr int kClientIndex = 2;

}  // namespace

OnlineOpponent::OnlineOpponent(std::shared_ptr<testsupport::TestAccountBook> book,
                               testsupport::LobbyTestServer& lobby)
    : m_book(std::move(book)), m_lobby(lobby), m_hostMatch(m_hostOut) {}

// Stop acts on the current context's GameManager, flow and random source, so the host's context is
// entered first. After an earlier Stop the call returns at once.
OnlineOpponent::~OnlineOpponent() {
    engine::context::Scope scope(m_host);
    Stop();
}

bool OnlineOpponent::Start(const OnlineOpponentSetup& setup, std::uint32_t hostUid, std::string* error) {
    // A second call while running succeeds without looking at the new setup.
    if (m_started) return true;
    m_setup = setup;
    // Kept for the destructor and for Frame, which reads the host's traffic through it.
    m_host = engine::context::current();
    if (!GameManager::HasInstance()) {
        *error = "the host's application has no game session";
        return false;
    }
    // The game server frames its packets with the keys of the deployment the applications run on.
    PacketKeyTable keys;
    if (!keys.Fill(DeploymentConfig::Current().packetKeyTable)) {
        *error = "the deployment settings hold no packet key table";
        return false;
    }
    // The server shares the account book, so the account added below is visible to it.
    m_game = std::make_unique<testsupport::GameTestServer>(m_book, keys);
    testsupport::RefereeOptions options;
    options.resources = setup.resources;
    options.writable = setup.writable + "/server";
    options.seed = setup.seed;
    // The options are captured by value because the maker outlives this function's locals.
    m_game->SetRefereeMaker(
        [this, options](const testsupport::MatchStart& start, testsupport::IMatchOutput& out) {
            auto referee = std::make_unique<testsupport::MatchReferee>(start, out, options);
            // The server owns the referee; this plain pointer only lets Frame step it and
            // RefereeTranscript read it. It stays null until a match has made one.
            m_referee = referee.get();
            return std::unique_ptr<testsupport::IMatchReferee>(std::move(referee));
        });
    if (!m_game->Start()) {
        *error = "the loopback game server could not start";
        m_game.reset();
        return false;
    }
    // The port is read only once the server has started; the client gets the same one below.
    m_lobby.SetGameServer({"127.0.0.1", m_game->Port()});

    testsupport::TestAccount account = testsupport::MakeSampleAccount(setup.uid, setup.nickname);
    // Far enough in the story that the hub locks no menu (its multiplayer button among them).
    account.user.storyStage = LobbyUI::kLastLockingStage + 1;
    // Adds a copy, so the same account can still be handed to the client. An account already
    // holding this uid is replaced.
    m_book->Add(account);
    std::map<int, std::string> labels;
    labels[static_cast<int>(hostUid)] = setup.hostLabel + " (auto)";
    labels[static_cast<int>(setup.uid)] = "the second client (" + setup.seat.Name() + ")";

    // The host's application: the match's draws, the board's seed before the room readies the match, the
    // clock of the match's own frames, and a quick match of two.
    m_hostRandom = std::make_unique<SeededMatchRandom>(setup.seed * 7919);
    m_hostRandom->SeedBattlesFromProgress(setup.seed);
    MatchRandom::SetSource(m_hostRandom.get());
    m_hostFlow = std::make_unique<testsupport::SeedingFlow>();
    // Install hands back the flow that was active, which the seeding flow wraps and Stop
    // reinstalls. With none active, the GameManager itself is wrapped.
    m_hostFlow->inner = ScreenFlow::Install(m_hostFlow.get());
    if (m_hostFlow->inner == nullptr) m_hostFlow->inner = GameManager::Instance();
    const long seed = setup.seed;
    // The room number is read when the hook runs, since the player has joined no room for this
    // match yet.
    m_hostFlow->beforeReady = [seed] {
        MatchRandom::Srand48(
            testsupport::MatchBoardSeed(seed, ServiceSystem::Instance()->GetRoom().roomInfo.roomNumber));
    };
    // The host's match: its clock starts again with the match, and the match goes to its transcript.
    m_hostWatch = std::make_unique<testsupport::TranscriptWatch>(m_hostMatch, labels);
    m_hostWatch->onStart = [random = m_hostRandom.get()] { random->RestartClock(); };
    GameManager::Instance()->SetMatchObserver(m_hostWatch.get());
    // Sets the player count and returns the former one for Stop to restore; 0 means there was no
    // row to change.
    m_hostQuickMatch = testsupport::QuickMatchPlayers(2);
    // Set before the failure checks below, because Stop does nothing unless started and they rely
    // on it to undo the hooks.
    m_started = true;
    if (m_hostQuickMatch == 0) {
        *error = "the data has no quick match row";
        Stop();
        return false;
    }

    OnlineClientOptions client;
    client.index = kClientIndex;
    client.account = account;
    client.seat = setup.seat;
    client.seed = setup.seed * 7919 + kClientIndex * 31;
    // The plain match seed, as the referee and the host's battles use, while the seed above is the
    // client's own.
    client.matchSeed = setup.seed;
    client.resources = setup.resources;
    client.writable = setup.writable + "/client";
    client.gamePort = m_game->Port();
    client.players = 2;
    client.waitingRoom = true;
    client.lobbyHub = true;
    client.labels = labels;
    m_client = std::make_unique<OnlineClient>(client);
    // Holds the client back from matching until the test calls AllowMatching(true).
    m_client->AllowMatching(false);
    // A client that is done right after its construction has failed to launch.
    if (m_client->IsDone()) {
        *error = "the second client: " + m_client->Outcome().failure;
        Stop();
        return false;
    }
    return true;
}

// Has no effect before Start or after Stop, when there is no client.
void OnlineOpponent::AllowMatching(bool allowed) {
    if (m_client) m_client->AllowMatching(allowed);
}

bool OnlineOpponent::Frame() {
    if (!m_started || !m_client) return true;
    m_hostRandom->Advance(kStep);
    m_client->StepFrame();
    if (m_referee != nullptr && !m_referee->IsOver()) m_referee->StepFrame(kStep);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(m_setup.settleTimeoutMs);
    // Pumps and checks at least once, even with a time-out of 0, because the deadline is tested
    // after the quiet check.
    for (int rounds = 0;; ++rounds) {
        m_game->Pump();
        const std::vector<testsupport::ApplicationTraffic> applications{
            testsupport::TrafficOf(m_host), testsupport::TrafficOf(m_client->Context())};
        if (testsupport::NetworkQuiet(applications, m_lobby.Transport(), m_lobbySilent, *m_game, false))
            return true;
        if (Clock::now() >= deadline) return false;
        // The first 20 rounds sleep 20 microseconds each for quick replies; later ones sleep 200
        // to spare the processor.
        std::this_thread::sleep_for(std::chrono::microseconds(rounds < 20 ? 20 : 200));
    }
}

void OnlineOpponent::Stop() {
    if (!m_started) return;
    m_started = false;
    if (m_client) {
        // The transcript must be taken before the client is destroyed; ClientTranscript returns
        // this copy afterwards.
        m_clientTranscript = m_client->TranscriptText();
        m_client.reset();
    }
    if (GameManager::HasInstance() && m_hostWatch) GameManager::Instance()->SetMatchObserver(nullptr);
    // Restored only if the seeding flow is still the installed one, so a flow set later by others
    // is kept. The random source below follows the same rule.
    if (m_hostFlow && ScreenFlow::Get() == m_hostFlow.get()) ScreenFlow::Install(m_hostFlow->inner);
    if (MatchRandom::Source() == m_hostRandom.get()) MatchRandom::SetSource(nullptr);
    if (m_hostQuickMatch > 0) testsupport::QuickMatchPlayers(m_hostQuickMatch);
    if (m_game) m_game->Stop();
}

std::string OnlineOpponent::RefereeTranscript() const {
    return m_referee != nullptr ? m_referee->Transcript() : std::string();
}

std::string OnlineOpponent::ClientTranscript() const {
    return m_client ? m_client->TranscriptText() : m_clientTranscript;
}

bool OnlineOpponent::Agree(std::string* sentence) const {
    const std::vector<std::string> host = OnlineMatch::SharedLines(m_hostOut.str());
    const std::vector<std::string> client = OnlineMatch::SharedLines(ClientTranscript());
    for (std::size_t line = 0; line < std::max(host.size(), client.size()); ++line) {
        const std::string* a = line < host.size() ? &host[line] : nullptr;
        const std::string* b = line < client.size() ? &client[line] : nullptr;
        if (a != nullptr && b != nullptr && *a == *b) continue;
        *sentence = "the second client differs from the host's player at the match's line " +
                    std::to_string(line + 1) + ": \"" + (b != nullptr ? *b : std::string("(no line)")) +
                    "\" against \"" + (a != nullptr ? *a : std::string("(no line)")) + "\"";
        return false;
    }
    // Past the loop both lists have equal length, so an empty host list means both are empty,
    // which is not taken as agreement.
    if (host.empty()) {
        *sentence = "neither the host's player nor the second client saw a match";
        return false;
    }
    *sentence = "the host's player and the second client saw the same " + std::to_string(host.size()) +
                " lines of the match";
    return true;
}
