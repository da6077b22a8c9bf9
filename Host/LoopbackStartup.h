// The start-up run against the loopback web and lobby servers, started inside the host (--startup
// --loopback): the application goes on from the start-up through the login screen to the lobby, as a new
// player's does, and each screen it reaches is printed.
//
// The servers (tests/Support/) run on 127.0.0.1 with ephemeral ports and share one account book, empty at the
// start: the web server serves the version page of this host's version (no resource patch), the
// load-balancer page and the web account calls over TLS, under a certificate authority made for the run;
// the lobby server answers the logins and the lobby's requests. The deployment settings the application
// reads (the web server's address and the authority it trusts) are pointed at them for the run; the keys
// stay those of the deployment settings.
//
// This host stands in for the platform's SDKs: the U8 login answers on the next frame with the token of a
// player the servers do not know yet, and the web view records what it is asked to show (the address,
// with any query left out of what is printed, and the frame). A new player's hand then does what a person
// would, by taps through touch dispatch: it types a nickname into the nickname panel and confirms it, picks
// the first starting lord and confirms it, and closes the web page the lobby opens.
//
// Lines (standard output): "start-up: screen NAME" when a screen is reached (login, nickname, lord,
// lobby), "start-up: web view shows ADDRESS at X,Y WxH (frame FWxFH)", "start-up: web view closed", and
// "start-up: tap NAME" for each tap, and once the lobby's start-up is over, "start-up: lobby idle: NICKNAME,
// user UID, network services; the lobby server received M mail list and F friend list requests" (the
// account the lobby shows, the services it runs on, and what the server saw). The run ends once the lobby
// is idle and its web page closed. GL thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class HostRunner;
}
namespace testsupport {
class LobbyTestServer;
class TestAccountBook;
}  // namespace testsupport

class LoopbackStartup {
public:
    static constexpr const char* kNickname = "Newcomer";
    static constexpr const char* kPlatformToken = "u8-token-of-a-newcomer";

    LoopbackStartup();
    ~LoopbackStartup();
    LoopbackStartup(const LoopbackStartup&) = delete;
    LoopbackStartup& operator=(const LoopbackStartup&) = delete;

    // Before Start: the version page offers a resource patch of that version (above the application's
    // own resources, version 0): one archive with the file at path holding text, which the start-up
    // installs under the writable folder.
    void OfferResourcePatch(int version, const std::string& path, const std::string& text);

    // Starts the servers and points the deployment settings at them; false with the reason.
    bool Start(std::string* error);
    // After the application's launch: the SDK stand-ins, and the hand on the runner's frames.
    void Attach(engine::HostRunner& runner);
    // The hand's frame observer followed by another one (Attach installs the hand's alone).
    std::function<void(std::uint64_t)> FrameObserver(std::function<void(std::uint64_t)> also);
    // Whether a frame gives the network its pause (every frame when not set): a run whose frames need no
    // reply (an offline match on the device) skips it.
    void SetNetworkPauseWanted(std::function<bool()> wanted);
    // Takes the stand-ins away and stops the servers.
    void Stop();

    bool ReachedLobby() const;
    // The lobby's start-up is over, its account shown and its web page closed (where the run ends).
    bool LobbyIdle() const;
    // The lobby server (null before Start and after Stop).
    testsupport::LobbyTestServer* LobbyServer() const;
    // The accounts the web and lobby servers share.
    std::shared_ptr<testsupport::TestAccountBook> Book() const;
    // Where the run stood when it stopped (the last screen reached).
    std::string LastScreen() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};
