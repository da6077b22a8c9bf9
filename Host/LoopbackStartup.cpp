/*
 * Runs a web server and a lobby server inside the process, points the game's settings at them and
 * plays a new player's login by watching the scene on every frame. Start brings the servers up and
 * installs the changed settings before the application is launched; Attach follows the launch and
 * hooks State::Frame and State::Done into the host loop. Frame looks at the running scene, taps or
 * types what the present screen asks for and records its progress in State, which Done reads to
 * end the run. Both servers work on one account book, so the web calls and the lobby know the same
 * accounts. Stop puts the settings back and ends the servers.
 */
#include "Host/LoopbackStartup.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

#include "Common/Classes/Game/Scene/GameScenes.h"
#include "Common/Classes/Game/Scene/LocalAccountProfile.h"
#include "Common/Classes/Game/UI/Lobby/Help/HtmlTopUI.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Lobby/LobbyUI.h"
#include "Common/Classes/Game/UI/Login/LoginPlatform.h"
#include "Common/Classes/Game/UI/Login/PlatformLoginState.h"
#include "Common/Classes/Game/UI/Login/TermsUI.h"
#include "Common/Classes/Game/UI/Login/ZeltoLoginUI.h"
#include "Common/Classes/Manager/PlatformManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/PacketCipher.h"
#include "Common/Classes/Network/Requests/LobbyRequests.h"
#include "Common/Classes/Platform/QXWebView.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/EditBox.h"
#include "Engine/Host/HostRunner.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/NodeSearch.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/TouchDispatcher.h"
#include "Support/LobbyServer.h"
#include "Support/TestAccounts.h"
#include "Support/Web/WebTestServer.h"

namespace {

// Real time given to the network after each frame: replies arrive on the servers' and the HTTP client's
// threads while the frames run at the fixed step.
constexpr auto kNetworkPause = std::chrono::milliseconds(2);
// Frames the lord panel is left to rise in before it is tapped, and the lobby to settle before the end.
constexpr int kPanelSettleFrames = 45;
// At the fixed step of 1/45 s this is 2 s, and the panel's 45 frames are 1 s. It is counted from
// the first frame the hub is found, not from the moment it falls idle.
constexpr int kLobbySettleFrames = 90;

// Flushes after each line, so that what was reached is already out if the run ends abruptly.
void Say(const std::string& line) {
    std::printf("start-up: %s\n", line.c_str());
    std::fflush(stdout);
}

// A node counts as shown only when it and all its ancestors are visible, so a button left visible
// inside a hidden panel is not tapped. A null node skips the loop and gives false.
bool Shown(const engine::Node* node) {
    for (const engine::Node* n = node; n != nullptr; n = n->getParent())
        if (!n->isVisible()) return false;
    return node != nullptr;
}

// A tap at the middle of the node, through touch dispatch as a finger gives it.
void Tap(const engine::Node* node, const std::string& name) {
    const engine::Size size = node->getContentSize();
    // The middle is taken in the node's own space, turned into world (design) coordinates and then
    // into the window coordinates that the touch dispatcher is given.
    const engine::Vec2 design =
        node->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
    const engine::Vec2 window = engine::Director::getInstance().convertToUI(design);
    engine::TouchDispatcher& touches = engine::TouchDispatcher::getInstance();
    const std::vector<engine::TouchPoint> points{engine::TouchPoint{0, window}};
    // Both phases carry the same touch id and the same point within one call, so the press is
    // released where it began, with no move between and no frame passing.
    touches.handleTouches(engine::TouchPhase::Began, points);
    touches.handleTouches(engine::TouchPhase::Ended, points);
    Say("tap " + name);
}

// The U8 SDK of this host: its login ends on the next frame with the token of a new player.
class HostPlatformLogin : public IPlatformLogin {
public:
    explicit HostPlatformLogin(IPlatformLogin* managers) : m_managers(managers) {}

    int GetLoginStatus() const override { return m_managers->GetLoginStatus(); }
    void SetLoginStatus(int status) override { m_managers->SetLoginStatus(status); }
    int GetPlatformType() const override { return m_managers->GetPlatformType(); }
    void SetPlatformType(int kind) override { m_managers->SetPlatformType(kind); }
    int GetLinkingType() const override { return m_managers->GetLinkingType(); }
    void SetLinkingType(int kind) override { m_managers->SetLinkingType(kind); }
    bool GetLinkingFlag() const override { return m_managers->GetLinkingFlag(); }
    void SetLinkingFlag(bool flag) override { m_managers->SetLinkingFlag(flag); }
    int GetLinkingChoice() const override { return m_managers->GetLinkingChoice(); }
    void SetLinkingChoice(int userId) override { m_managers->SetLinkingChoice(userId); }
    std::string GetNickname() const override { return m_managers->GetNickname(); }
    void SetNickname(const std::string& nickname) override { m_managers->SetNickname(nickname); }
    // Accepts only the U8 kind and merely marks the login as begun; the done status is set by
    // Tick, so the caller never sees the login end inside its own call. Any other kind is refused
    // and leaves nothing pending.
    bool Login(bool linking) override {
        if (Kind(linking) != EPlatformType::U8SDK) return false;
        m_loginPending = true;
        return true;
    }
    std::string GetAccessToken(bool linking) override {
        return Kind(linking) == EPlatformType::U8SDK ? LoopbackStartup::kPlatformToken : std::string();
    }
    std::string GetU8UserID() override { return "u8-host-player"; }
    std::string GetU8Channel() override { return "0"; }
    bool GetAccessUserInfomation() override { return false; }
    void SetGooglePlayServiceLogin() override {}
    bool IsGoogleSignedIn() override { return false; }

    // What the SDK's callback does, a frame after the login began.
    void Tick() {
        // The mark is cleared before the status is set, so one Login gives one done status however
        // many frames follow.
        if (!m_loginPending) return;
        m_loginPending = false;
        SetLoginStatus(IPlatformLogin::kDone);
    }

private:
    // Linking a further account and logging in keep separate platform kinds; the flag says which
    // of the two is asked about.
    int Kind(bool linking) const { return linking ? GetLinkingType() : GetPlatformType(); }

    IPlatformLogin* m_managers;
    bool m_loginPending = false;
};

// The web view of this host: what it was asked to show. A query (a server page's carries the session)
// is left out of the printed address.
class HostWebView : public IHostWebView {
public:
    void Show(const std::string& url, int x, int y, int width, int height, int frameWidth, int frameHeight,
              bool) override {
        lastUrl = url;
        shown = true;
        const std::size_t query = url.find('?');
        const std::string printed =
            query == std::string::npos ? url : url.substr(0, query) + " (query not shown)";
        char frame[96];
        std::snprintf(frame, sizeof frame, " at %d,%d %dx%d (frame %dx%d)", x, y, width, height, frameWidth,
                      frameHeight);
        Say("web view shows " + printed + frame);
    }
    void Update(const std::string& url) override { lastUrl = url; }
    void Remove() override {
        // Removing a view that is not shown prints nothing, so each closing line answers a shown
        // view.
        if (!shown) return;
        shown = false;
        Say("web view closed");
    }

    std::string lastUrl;
    bool shown = false;
};

}  // namespace

struct LoopbackStartup::State {
    // The settings as they were before Start; Stop installs them again.
    DeploymentConfig saved;
    std::unique_ptr<morvel::test::TestAuthority> authority;
    std::unique_ptr<morvel::test::WebTestServer> web;
    // Made together with the state, so Book() can be used before Start, and the accounts are still
    // there after Stop.
    std::shared_ptr<testsupport::TestAccountBook> book = std::make_shared<testsupport::TestAccountBook>();
    std::unique_ptr<testsupport::LobbyTestServer> lobby;
    std::unique_ptr<HostPlatformLogin> platform;
    HostWebView webView;
    std::function<bool()> pauseWanted;
    int patchVersion = 0;
    std::string patchPath;
    std::string patchText;
    IHostWebView* previousView = nullptr;
    bool attached = false;

    // The hand.
    std::vector<std::string> screens;
    // 0: tap the box, 1: type the name, 2: press OK, 3: finished. It never goes back, so the name
    // is entered once per run.
    int nicknameStep = 0;
    // 0: pick the lord, 1: press OK, 2: finished.
    int lordStep = 0;
    int lordFrames = 0;
    int lobbyFrames = 0;
    bool lobby_reached = false;
    bool hubIdle = false;

    // Keeps each screen once, in the order of first arrival. Coming back to an earlier screen
    // prints nothing and does not move it to the end, so the last entry is the newest screen
    // discovered, not necessarily the one now showing.
    void Reach(const std::string& screen) {
        for (const std::string& seen : screens)
            if (seen == screen) return;
        screens.push_back(screen);
        Say("screen " + screen);
    }
    void Frame();
    void SayWhenIdle(const LobbyUI& hub);
    // Counts by going through every request the lobby server has recorded, so it needs a lobby
    // server: call it between a successful Start and Stop.
    int Received(ServerProtocol::command_t id) const {
        int n = 0;
        for (const auto& request : lobby->Transport().Requests())
            if (ServerProtocol::GetCommand(request) == id) ++n;
        return n;
    }
    // All four must hold on the same frame. A web page that opens late therefore holds the run
    // open until it is closed, even when the hub has long been idle.
    bool Done() const {
        return lobby_reached && hubIdle && lobbyFrames >= kLobbySettleFrames && !webView.shown;
    }
};

void LoopbackStartup::State::Frame() {
    // With no predicate set, every frame pauses. The pause comes before the scene is looked at, so
    // replies that arrive meanwhile have a chance to be in.
    if (!pauseWanted || pauseWanted()) std::this_thread::sleep_for(kNetworkPause);
    // Done before any of the early returns below, so a pending login ends even on a frame without
    // a running scene.
    if (platform) platform->Tick();
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (scene == nullptr) return;

    // The cast is tried first, so only a lobby scene's nodes are searched for the hub.
    LobbyUI* hub = dynamic_cast<LobbyScene*>(scene) != nullptr ? engine::findBelow<LobbyUI>(scene) : nullptr;
    if (hub != nullptr) {
        Reach("lobby");
        lobby_reached = true;
        ++lobbyFrames;
        SayWhenIdle(*hub);
        // The page the lobby opens on entering (its notices) is closed as a person would close it.
        HtmlTopUI* page = engine::findBelow<HtmlTopUI>(scene);
        if (page != nullptr && page->GetExitButton() != nullptr && Shown(page->GetExitButton()) &&
            page->GetExitButton()->isEnabled())
            Tap(page->GetExitButton(), "the web page's close button");
        return;
    }
    // The login's screens are the login scene's: another scene (a match's, with its many nodes) is not
    // searched for them.
    if (dynamic_cast<LoginScene*>(scene) == nullptr) return;
    if (engine::findBelow<TermsUI>(scene) != nullptr) Reach("terms");
    ZeltoLoginUI* login = engine::findBelow<ZeltoLoginUI>(scene);
    if (login == nullptr) return;
    Reach("login");

    engine::EditBox* box = login->GetNicknameBox();
    if (Shown(login->GetNicknamePanel()) && box != nullptr && Shown(box)) {
        Reach("nickname");
        switch (nicknameStep) {
            case 0:
                Tap(box, "the nickname box");
                nicknameStep = 1;
                break;
            case 1:
                // The box may not take the focus on the frame of the tap; the step waits here,
                // trying again each frame, until it is being edited.
                if (!box->isEditing()) break;
                box->typeText(kNickname);
                box->pressReturn();
                Say(std::string("type ") + kNickname);
                nicknameStep = 2;
                break;
            case 2:
                // The name is sent only once the button is enabled; until then the step stays at 2
                // and looks again on the next frame.
                if (login->GetNicknameButton() != nullptr && login->GetNicknameButton()->isEnabled()) {
                    Tap(login->GetNicknameButton(), "OK");
                    nicknameStep = 3;
                }
                break;
            default:
                break;
        }
    }
    if (Shown(login->GetLordPanel())) {
        Reach("lord");
        // Counts only frames on which the panel is shown: the first 44 return here and the 45th is
        // the earliest that can tap.
        if (++lordFrames < kPanelSettleFrames) return;
        // One branch runs per frame, so OK is pressed at the earliest on the frame after the lord
        // was picked, and only once the choice has enabled the button.
        if (lordStep == 0 && login->GetLordNode(1) != nullptr) {
            Tap(login->GetLordNode(1), "the first lord");
            lordStep = 1;
        } else if (lordStep == 1 && login->GetSelectButton() != nullptr &&
                   login->GetSelectButton()->isEnabled()) {
            Tap(login->GetSelectButton(), "OK");
            lordStep = 2;
        }
    }
}

// Once, when the hub's start-up is over: the account it shows and the list requests of its start-up the
// lobby server received.
void LoopbackStartup::State::SayWhenIdle(const LobbyUI& hub) {
    // Three conditions are needed because the hub can exist while it is still starting or busy.
    // Setting hubIdle makes this a single report and also opens one of the gates of Done.
    if (hubIdle || hub.GetInitStep() != LOBBY_INIT_DONE || hub.GetLobbyState() != LOBBY_STATE_IDLE ||
        !hub.IsReady())
        return;
    hubIdle = true;
    const _UserInfoDetail& user = LobbyServices::Get()->GetAccount().userInfo;
    Say("lobby idle: " + user.nickname + ", user " + std::to_string(user.uid) +
        (LobbyServices::IsNetworkInstalled() ? ", network services" : ", offline services") +
        "; the lobby server received " + std::to_string(Received(Requests::GetMailList::kCommand)) +
        " mail list and " + std::to_string(Received(Requests::GetFriendList::kCommand)) +
        " friend list requests");
}

LoopbackStartup::LoopbackStartup() : m_state(std::make_unique<State>()) {}

LoopbackStartup::~LoopbackStartup() {
    Stop();
}

bool LoopbackStartup::Start(std::string* error) {
    State& s = *m_state;
    s.saved = DeploymentConfig::Current();
    // Checked before anything is created, so a refusal here leaves no server running and the
    // settings untouched.
    if (s.saved.webParameterKey.empty() || s.saved.packetKeyTable.empty()) {
        *error = "the deployment settings give no web parameter key or packet key table for the servers";
        return false;
    }
    s.authority = std::make_unique<morvel::test::TestAuthority>();
    s.web = std::make_unique<morvel::test::WebTestServer>(*s.authority, s.saved.webParameterKey);
    if (s.web->port() <= 0) {
        *error = "the loopback web server could not start";
        return false;
    }
    // The lobby server gets its keys from the same table the application's settings keep, so both
    // ends of the connection cipher packets alike.
    PacketKeyTable keys;
    keys.Fill(s.saved.packetKeyTable);
    // A new account starts as the sample tables' own profile does: its deck of general cards and its cup.
    const LocalAccountProfile profile;
    testsupport::StarterCards starter;
    // A general id of 0 marks an empty deck slot and is left out, so the starter list can be
    // shorter than the deck.
    for (const AccountGeneralCard& card : profile.GetDeck())
        if (card.generalId != 0) starter.generalIds.push_back(static_cast<std::uint16_t>(card.generalId));
    starter.cupId = static_cast<std::uint16_t>(profile.GetEquippedCupId());
    s.book->SetStarter(std::move(starter));
    s.lobby = std::make_unique<testsupport::LobbyTestServer>(s.book, keys);
    if (!s.lobby->Start()) {
        *error = "the loopback lobby server could not start";
        return false;
    }
    // The version page of this host's version: no newer application, and the resource patch offered, if
    // any.
    const std::string version = LoginPlatform::Get()->GetVersionName();
    // The page's name and its binary version both carry the host's own version, so no application
    // update is offered. With no patch the resource version is 0, equal to the application's own
    // resources, and the list address it names is not served.
    s.web->serveFile("/morvel/version/version_" + version + ".html",
                     R"({"binary":{"version":")" + version + R"(","chn_market":[]},"resource":{"version":)" +
                         std::to_string(s.patchVersion) + R"(,"url":")" +
                         s.web->url("/morvel/res/list.json") + R"("}})");
    if (s.patchVersion > 0) {
        const std::string name = "v" + std::to_string(s.patchVersion) + ".zip";
        // The checksum in the list is taken from this same archive string that is served, so the
        // two agree. For version 1 the file is v1.zip, and the list gives its folder and name
        // separately.
        const std::string archive = morvel::test::MakeZip({{s.patchPath, s.patchText}});
        s.web->serveFile("/morvel/res/p/" + name, archive);
        s.web->serveFile("/morvel/res/list.json",
                         R"([{"version":)" + std::to_string(s.patchVersion) + R"(,"url":")" +
                             s.web->url("/morvel/res/p/") + R"(","size":"0.1","list":[{"name":")" + name +
                             R"(","md5":")" + morvel::test::Md5Hex(archive) + R"("}]}])");
    }
    // Must follow the lobby server's Start: its port is chosen at run time and is known only then.
    s.web->serveLoadBalancer("127.0.0.1", s.lobby->Port());
    s.web->serveAccountCalls(s.book);

    // A copy of the saved settings with just the web address and the trusted certificate changed;
    // installed last, so a failed start never leaves the application pointed at half-started
    // servers.
    DeploymentConfig config = s.saved;
    config.webBaseUrl = s.web->address();
    config.webTrustedCertificates = s.authority->certificateFile();
    DeploymentConfig::Install(config);
    Say("the loopback web server is at " + s.web->address() +
        ", the lobby server at 127.0.0.1:" + std::to_string(s.lobby->Port()));
    return true;
}

// Wraps the platform login installed at that moment, which is why it comes after the launch. The
// callbacks hold a reference to this object's state, so the object must outlive the runner's
// frames.
void LoopbackStartup::Attach(engine::HostRunner& runner) {
    State& s = *m_state;
    s.platform = std::make_unique<HostPlatformLogin>(PlatformLoginState::Platform());
    PlatformLoginState::InstallPlatform(s.platform.get());
    s.previousView = QXWebView::SetHostView(&s.webView);
    s.attached = true;
    runner.setFrameObserver([&s](std::uint64_t) { s.Frame(); });
    runner.setStopCondition([&s] { return s.Done(); });
}

// The hand acts first and the other observer sees the frame after its taps. The returned function
// holds a plain pointer to the state and must not be called once this object is gone; an empty
// second observer is allowed.
std::function<void(std::uint64_t)> LoopbackStartup::FrameObserver(std::function<void(std::uint64_t)> also) {
    State* s = m_state.get();
    return [s, also](std::uint64_t frame) {
        s->Frame();
        if (also) also(frame);
    };
}

void LoopbackStartup::SetNetworkPauseWanted(std::function<bool()> wanted) {
    m_state->pauseWanted = std::move(wanted);
}

// Can be called again, as the destructor does after an explicit Stop: each part is guarded or
// already reset. It also clears up after a Start that failed half-way.
void LoopbackStartup::Stop() {
    State& s = *m_state;
    if (s.attached) {
        PlatformLoginState::InstallPlatform(nullptr);
        QXWebView::SetHostView(s.previousView);
        s.attached = false;
    }
    if (s.lobby) s.lobby->Stop();
    s.lobby.reset();
    s.web.reset();
    // The authority exists only once Start has passed its key check, so it also tells whether
    // there is anything to restore. The settings go back before it is destroyed, so they no longer
    // name its certificate file by then.
    if (s.authority) {
        DeploymentConfig::Install(s.saved);
        s.authority.reset();
    }
}

void LoopbackStartup::OfferResourcePatch(int version, const std::string& path, const std::string& text) {
    m_state->patchVersion = version;
    m_state->patchPath = path;
    m_state->patchText = text;
}

bool LoopbackStartup::LobbyIdle() const {
    return m_state->Done();
}

testsupport::LobbyTestServer* LoopbackStartup::LobbyServer() const {
    return m_state->lobby.get();
}

std::shared_ptr<testsupport::TestAccountBook> LoopbackStartup::Book() const {
    return m_state->book;
}

// True from the first frame with the hub and never cleared, so it can hold while LobbyIdle is
// still false.
bool LoopbackStartup::ReachedLobby() const {
    return m_state->lobby_reached;
}

std::string LoopbackStartup::LastScreen() const {
    return m_state->screens.empty() ? std::string("the start-up") : m_state->screens.back();
}
