#include "Support/OnlineMatch.h"

#include "Support/OnlineClient.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include "Common/Classes/App/AppDelegate.h"
#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Logic/AIPlayerLogic.h"
#include "Common/Classes/Game/Logic/GameLogicBase.h"
#include "Common/Classes/Game/Logic/Modes/GameLogic.h"
#include "Common/Classes/Game/Match/MatchTranscript.h"
#include "Common/Classes/Game/Match/ResultScreenTapper.h"
#include "Common/Classes/Game/Match/SeededMatchRandom.h"
#include "Common/Classes/Game/Scene/ContainerLayers.h"
#include "Common/Classes/Game/Scene/GameLogicFactory.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/Scene/GameScenes.h"
#include "Common/Classes/Game/UI/GameRoom/GameRoomUI.h"
#include "Common/Classes/Game/UI/InGame/DiceBoard.h"
#include "Common/Classes/Game/UI/InGame/InGameUI.h"
#include "Common/Classes/Game/UI/InGame/InGameUiItem.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Lobby/LobbyUI.h"
#include "Common/Classes/Game/UI/ScreenFlow.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/OnlineServiceAdapters.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Common/Classes/Util/JSONParser.h"
#include "Engine/Base/Context.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Network/HttpClient.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/TouchDispatcher.h"
#include "Support/GameServer.h"
#include "Support/LobbyServer.h"
#include "Support/MatchReferee.h"
#include "Support/Web/WebTestServer.h"

namespace {

using testsupport::TestAccount;
using Clock = std::chrono::steady_clock;

constexpr float kStep = 1.0f / 45.0f;
constexpr std::uint32_t kFirstUid = 4101;
// A silent server: the game's own connection time-out when none is given (its longest), and how long
// after it the clients may take to give their notice and leave.
constexpr std::uint32_t kGameTimeoutMs = 20000;
constexpr std::uint32_t kSilenceMarginMs = 15000;

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The match

int OnlineMatchSetup::MapFor(int clients) {
    switch (clients) {
        case 3:
            return 103;
        case 4:
            return 101;
        default:
            return 102;
    }
}

bool OnlineMatchSetup::ThroughWaitingRoom() const {
    // The waiting room starts the board of its seat count, and the game server plays that board too.
    return waitingRoom || lobbyHub;
}

bool OnlineMatchOutcome::AllEndedProperly() const {
    return !clients.empty() && std::all_of(clients.begin(), clients.end(),
                                           [](const auto& client) { return client.endedProperly; });
}

bool OnlineMatch::Check(const OnlineMatchSetup& setup, std::string* error) {
    auto refuse = [error](const std::string& why) {
        if (error != nullptr) *error = why;
        return false;
    };
    if (setup.clients < OnlineMatchSetup::kMinClients || setup.clients > OnlineMatchSetup::kMaxClients)
        return refuse("an online match has 2 to 4 clients");
    if (setup.seats.size() > static_cast<std::size_t>(setup.clients))
        return refuse("more seat kinds than clients");
    for (const SeatKind& seat : setup.seats) {
        if (seat.type != SeatKind::Auto && seat.type != SeatKind::Computer)
            return refuse("a client's seat plays on automatic play (auto) or a computer policy");
    }
    if (setup.killClient < 0 || setup.killClient > setup.clients) return refuse("no such client to kill");
    if (setup.lobbyHub && setup.killClient > 0) return refuse("a match from the lobby hub kills no client");
    if (setup.resources.empty()) return refuse("no asset folder");
    return true;
}

std::vector<std::string> OnlineMatch::SharedLines(const std::string& transcript) {
    std::vector<std::string> lines;
    std::istringstream in(transcript);
    std::string line;
    while (std::getline(in, line)) {
        // A client's own result screens show its own rewards; its seat lines say which seat is its own.
        // The waiting room's lines say which seat is its own too, and its count-down is its own.
        if (line.find(": screen") != std::string::npos || line.rfind("seat ", 0) == 0 ||
            line.rfind("room: ", 0) == 0)
            continue;
        // A cell's step is its place in the client's own ring of the board, which each client walks with
        // draws of its own at the forks: the cell is the same, its step need not be.
        const std::size_t step = line.find(" step ");
        if (step != std::string::npos) {
            const std::size_t end = line.find(' ', step + 6);
            if (end != std::string::npos) line.erase(step + 1, end - step);
        }
        lines.push_back(line);
    }
    // Within one turn a client sees a remote walk end as the seat's next reply comes, or after it: the
    // lines of a turn (those with the same round and seat) are compared in a fixed order.
    auto turnOf = [](const std::string& text) {
        const std::size_t colon = text.find(": ");
        return text.rfind('r', 0) == 0 && colon != std::string::npos ? text.substr(0, colon) : std::string();
    };
    for (std::size_t begin = 0; begin < lines.size();) {
        const std::string turn = turnOf(lines[begin]);
        std::size_t end = begin + 1;
        while (!turn.empty() && end < lines.size() && turnOf(lines[end]) == turn)
            ++end;
        std::sort(lines.begin() + static_cast<long>(begin), lines.begin() + static_cast<long>(end));
        begin = end;
    }
    return lines;
}

namespace {

// The servers and the clients of one match.
class Harness {
public:
    explicit Harness(const OnlineMatchSetup& setup) : m_setup(setup) {}

    bool Start(std::string* error) {
        const DeploymentConfig saved = DeploymentConfig::Current();
        m_saved = saved;
        PacketKeyTable keys;
        if (!keys.Fill(saved.packetKeyTable)) {
            *error = "the deployment settings hold no packet key table";
            return false;
        }
        m_book = std::make_shared<testsupport::TestAccountBook>();
        for (int k = 0; k < m_setup.clients; ++k) {
            TestAccount account = testsupport::MakeSampleAccount(kFirstUid + static_cast<std::uint32_t>(k),
                                                                 "Player" + std::to_string(k + 1));
            // Far enough in the story that the hub locks no menu (its multiplayer button among them).
            if (m_setup.lobbyHub) account.user.storyStage = LobbyUI::kLastLockingStage + 1;
            m_book->Add(account);
            m_accounts.push_back(account);
        }
        m_authority = std::make_unique<morvel::test::TestAuthority>();
        m_web = std::make_unique<morvel::test::WebTestServer>(*m_authority, saved.webParameterKey);
        m_lobby = std::make_unique<testsupport::LobbyTestServer>(m_book, keys);
        m_game = std::make_unique<testsupport::GameTestServer>(m_book, keys);
        if (!m_lobby->Start() || !m_game->Start()) {
            *error = "the loopback servers could not start";
            return false;
        }
        m_web->serveLoadBalancer("127.0.0.1", m_lobby->Port());
        m_lobby->SetGameServer({"127.0.0.1", m_game->Port()});
        m_web->serveAccountCalls(m_book);
        DeploymentConfig config = saved;
        config.webBaseUrl = m_web->address() + "/";
        config.webTrustedCertificates = m_authority->certificateFile();
        DeploymentConfig::Install(config);
        m_installed = true;
        if (m_setup.addedDelayMs > 0) {
            m_lobby->Transport().SetAddedDelay(m_setup.addedDelayMs);
            m_game->Transport().SetAddedDelay(m_setup.addedDelayMs);
        }
        testsupport::RefereeOptions options;
        options.resources = m_setup.resources;
        options.writable = m_setup.writable + "/server";
        options.seed = m_setup.seed;
        m_game->SetRefereeMaker(
            [this, options](const testsupport::MatchStart& start, testsupport::IMatchOutput& out) {
                auto referee = std::make_unique<testsupport::MatchReferee>(start, out, options);
                m_referee = referee.get();
                return std::unique_ptr<testsupport::IMatchReferee>(std::move(referee));
            });
        for (int k = 1; k <= m_setup.clients; ++k)
            m_clients.push_back(MakeClient(k, 0));
        m_seated.assign(m_clients.size(), false);
        return true;
    }

    ~Harness() {
        m_clients.clear();
        m_retired.clear();
        m_game.reset();
        m_lobby.reset();
        m_web.reset();
        m_authority.reset();
        if (m_installed) DeploymentConfig::Install(m_saved);
    }

    std::unique_ptr<OnlineClient> MakeClient(int index, int generation) {
        OnlineClientOptions options;
        options.index = index;
        options.account = m_accounts[static_cast<std::size_t>(index - 1)];
        if (static_cast<std::size_t>(index - 1) < m_setup.seats.size()) {
            options.seat = m_setup.seats[static_cast<std::size_t>(index - 1)];
        } else {
            options.seat.type = SeatKind::Auto;
        }
        options.seed = m_setup.seed * 7919 + index * 31 + generation;
        options.matchSeed = m_setup.seed;
        options.resources = m_setup.resources;
        options.writable = m_setup.writable + "/client" + std::to_string(index) +
                           (generation > 0 ? "-" + std::to_string(generation) : std::string());
        options.gamePort = m_game->Port();
        options.mapId = OnlineMatchSetup::MapFor(m_setup.clients);
        options.players = m_setup.clients;
        options.connectionTimeoutMs = m_setup.connectionTimeoutMs;
        options.waitingRoom = m_setup.ThroughWaitingRoom();
        options.lobbyHub = m_setup.lobbyHub;
        for (int k = 0; k < m_setup.clients; ++k) {
            SeatKind seat;
            seat.type = SeatKind::Auto;
            if (static_cast<std::size_t>(k) < m_setup.seats.size())
                seat = m_setup.seats[static_cast<std::size_t>(k)];
            options.labels[static_cast<int>(m_accounts[static_cast<std::size_t>(k)].uid)] =
                "client " + std::to_string(k + 1) + " (" + seat.Name() + ")";
        }
        return std::make_unique<OnlineClient>(options);
    }

    OnlineMatchOutcome Run(const OnlineMatch::FrameObserver& observer) {
        OnlineMatchOutcome outcome;
        std::uint64_t frame = 0;
        bool silenced = false;
        Clock::time_point silenceDeadline;
        // Once the server is silent the clients wait on the wall clock (their connections' time-outs):
        // the frames go on past the cap until every client is out or the time-out and a margin are over.
        auto goOn = [&] {
            if (frame < m_setup.frameCap) return true;
            return silenced && Clock::now() < silenceDeadline;
        };
        while (goOn()) {
            bool allDone = true;
            for (std::size_t k = 0; k < m_clients.size(); ++k) {
                OnlineClient& client = *m_clients[k];
                client.AllowMatching(k == 0 || m_seated[k - 1]);
                client.StepFrame();
                m_seated[k] = m_seated[k] || client.Seated();
                allDone = allDone && client.IsDone();
            }
            if (m_referee != nullptr && !m_referee->IsOver()) m_referee->StepFrame(kStep);
            ++frame;
            if (observer) observer(frame);
            if (m_setup.killClient > 0 && frame == m_setup.killFrame) Kill(m_setup.killClient);
            if (m_setup.silenceFrame > 0 && frame == m_setup.silenceFrame && !silenced) {
                silenced = true;
                m_game->Transport().SetSilent(true);
                const Clock::time_point now = Clock::now();
                const std::uint32_t timeout =
                    m_setup.connectionTimeoutMs > 0 ? m_setup.connectionTimeoutMs : kGameTimeoutMs;
                silenceDeadline = now + std::chrono::milliseconds(timeout + kSilenceMarginMs);
                for (auto& client : m_clients)
                    client->MarkSilence(now);
            }
            Settle(silenced);
            if (allDone) break;
            // A silent server answers nothing: a frame need not run faster than the clients' clocks.
            if (silenced) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        outcome.frames = frame;
        for (std::size_t k = 0; k < m_clients.size(); ++k) {
            OnlineClientOutcome client = m_clients[k]->Outcome();
            if (!m_clients[k]->IsDone()) {
                client.transcript = m_clients[k]->TranscriptText();
                client.failure = "the match did not end within " + std::to_string(frame) + " frames";
            }
            outcome.clients.push_back(client);
        }
        if (m_referee != nullptr) outcome.refereeTranscript = m_referee->Transcript();
        Compare(outcome);
        return outcome;
    }

private:
    // Everything sent in this frame has arrived and been answered, or the wait ran out.
    void Settle(bool silenced) {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(m_setup.settleTimeoutMs);
        int rounds = 0;
        while (true) {
            m_game->Pump();
            if (Quiet(silenced)) return;
            if (Clock::now() >= deadline) {
                if (!m_warnedSettle)
                    engine::logWarning("online match: a frame went on before the network settled");
                m_warnedSettle = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(rounds++ < 20 ? 20 : 200));
        }
    }

    bool Quiet(bool silenced) {
        std::vector<testsupport::ApplicationTraffic> applications;
        for (auto& client : m_clients)
            applications.push_back(testsupport::TrafficOf(client->Context()));
        return testsupport::NetworkQuiet(applications, m_lobby->Transport(), false, *m_game, silenced);
    }

    void Kill(int index) {
        auto& slot = m_clients[static_cast<std::size_t>(index - 1)];
        if (slot == nullptr) return;
        // Its application ends at once; a new one logs the same account in.
        m_retired.push_back(std::move(slot));
        m_retired.back().reset();
        slot = MakeClient(index, ++m_generations);
    }

    void Compare(OnlineMatchOutcome& outcome) const {
        outcome.agree = false;
        if (outcome.clients.empty()) return;
        const std::vector<std::string> first = OnlineMatch::SharedLines(outcome.clients.front().transcript);
        int rounds = 0;
        for (const std::string& line : first) {
            if (line.rfind("end: after ", 0) == 0) rounds = std::atoi(line.c_str() + 11);
        }
        outcome.rounds = rounds;
        for (std::size_t k = 1; k < outcome.clients.size(); ++k) {
            std::vector<std::string> other = OnlineMatch::SharedLines(outcome.clients[k].transcript);
            // A client that rejoined saw the match from its return: its own opening and the turn it came
            // back in (which it saw only in part) are left out, and the rest is the end of the others'.
            std::size_t offset = 0;
            if (outcome.clients[k].rejoined) {
                AlignRejoined(first, &other, &offset);
                if (other.empty()) {
                    outcome.agreement = "online: the clients disagree: client " + std::to_string(k + 1) +
                                        " saw no whole turn after its return as client 1 saw it";
                    return;
                }
            }
            const std::size_t count = std::max(first.size() - std::min(offset, first.size()), other.size());
            for (std::size_t line = 0; line < count; ++line) {
                const std::string* a = offset + line < first.size() ? &first[offset + line] : nullptr;
                const std::string* b = line < other.size() ? &other[line] : nullptr;
                if (a != nullptr && b != nullptr && *a == *b) continue;
                std::ostringstream text;
                text << "online: the clients disagree: client " << k + 1
                     << " differs from client 1 at its line " << line + 1 << ": \""
                     << (b != nullptr ? *b : std::string("(no line)")) << "\" against \""
                     << (a != nullptr ? *a : std::string("(no line)")) << "\"";
                const_cast<OnlineMatchOutcome&>(outcome).agreement = text.str();
                return;
            }
        }
        std::ostringstream text;
        text << "online: " << outcome.clients.size() << " clients, every client saw the same " << first.size()
             << " lines of " << rounds << " rounds and the same final standings";
        outcome.agreement = text.str();
        outcome.agree = true;
    }

    // The round and seat of a turn's line ("r05 red"); empty for a line outside the turns.
    static std::string TurnOf(const std::string& text) {
        const std::size_t colon = text.find(": ");
        return text.rfind('r', 0) == 0 && colon != std::string::npos ? text.substr(0, colon) : std::string();
    }
    // The lines of one turn from begin: up to the first line of another turn.
    static std::size_t TurnEnd(const std::vector<std::string>& lines, std::size_t begin) {
        const std::string turn = TurnOf(lines[begin]);
        std::size_t end = begin + 1;
        while (end < lines.size() && !turn.empty() && TurnOf(lines[end]) == turn)
            ++end;
        return end;
    }
    // A rejoined client saw the match from its return: the turns around its return it saw only in part.
    // Its lines are cut to begin with its first turn that the first client saw the same, and *offset is
    // where that turn begins in the first client's lines (their end when there is none).
    static void AlignRejoined(const std::vector<std::string>& first, std::vector<std::string>* other,
                              std::size_t* offset) {
        for (std::size_t begin = 0; begin < other->size(); begin = TurnEnd(*other, begin)) {
            const std::string turn = TurnOf((*other)[begin]);
            if (turn.empty()) continue;
            const std::size_t end = TurnEnd(*other, begin);
            for (std::size_t at = 0; at < first.size(); ++at) {
                if (TurnOf(first[at]) != turn) continue;
                const std::size_t atEnd = TurnEnd(first, at);
                if (atEnd - at == end - begin && std::equal(first.begin() + static_cast<long>(at),
                                                            first.begin() + static_cast<long>(atEnd),
                                                            other->begin() + static_cast<long>(begin))) {
                    other->erase(other->begin(), other->begin() + static_cast<long>(begin));
                    *offset = at;
                    return;
                }
                break;
            }
        }
        other->clear();
        *offset = first.size();
    }

    OnlineMatchSetup m_setup;
    DeploymentConfig m_saved;
    bool m_installed = false;
    bool m_warnedSettle = false;
    int m_generations = 0;
    std::shared_ptr<testsupport::TestAccountBook> m_book;
    std::vector<TestAccount> m_accounts;
    std::unique_ptr<morvel::test::TestAuthority> m_authority;
    std::unique_ptr<morvel::test::WebTestServer> m_web;
    std::unique_ptr<testsupport::LobbyTestServer> m_lobby;
    std::unique_ptr<testsupport::GameTestServer> m_game;
    testsupport::MatchReferee* m_referee = nullptr;
    std::vector<std::unique_ptr<OnlineClient>> m_clients;
    std::vector<bool> m_seated;  // each client has had its seat (a client made again keeps it)
    std::vector<std::unique_ptr<OnlineClient>> m_retired;
};

}  // namespace

OnlineMatchOutcome OnlineMatch::Play(const OnlineMatchSetup& setup, const FrameObserver& observer) {
    // The waiting room is the room scene's screen for every client of this match.
    struct RoomScreen {
        explicit RoomScreen(bool on) : on(on) {
            if (on)
                ContainerScreens::Register(GameRoomUI::kLoaderName,
                                           [] { return static_cast<engine::Node*>(GameRoomUI::create()); });
        }
        ~RoomScreen() {
            if (on) ContainerScreens::Register(GameRoomUI::kLoaderName, nullptr);
        }
        bool on;
    } roomScreen(setup.ThroughWaitingRoom());
    // The hub's way: the lobby scene's screen is the hub, over the services of each client's own context.
    struct HubScreen {
        explicit HubScreen(bool on) : on(on) {
            if (!on) return;
            ContainerScreens::Register(LobbyUI::kLoaderName,
                                       [] { return static_cast<engine::Node*>(LobbyUI::create()); });
            previous = LobbyServices::Install(&services);
        }
        ~HubScreen() {
            if (!on) return;
            LobbyServices::Install(previous);
            ContainerScreens::Register(LobbyUI::kLoaderName, nullptr);
        }
        bool on;
        NetworkLobbyServices services;
        ILobbyServices* previous = nullptr;
    } hubScreen(setup.lobbyHub);
    Harness harness(setup);
    std::string error;
    if (!harness.Start(&error)) {
        OnlineMatchOutcome outcome;
        outcome.agreement = "online: " + error;
        return outcome;
    }
    return harness.Run(observer);
}

void OnlineMatch::Print(const OnlineMatchOutcome& outcome, std::ostream& out) {
    for (std::size_t k = 0; k < outcome.clients.size(); ++k) {
        std::istringstream in(outcome.clients[k].transcript);
        std::string line;
        while (std::getline(in, line))
            out << "c" << k + 1 << " " << line << "\n";
        if (!outcome.clients[k].failure.empty())
            out << "c" << k + 1 << " client: " << outcome.clients[k].failure << "\n";
    }
    out << outcome.agreement << "\n";
}
