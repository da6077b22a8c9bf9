/*
 * Keeps the layers shown between matches alive: each container holds one screen read from a layout
 * file and ticks it through the shared Update. A tick pumps the online services first, then pops
 * lobby messages if the container's CanReadMessages allows it, then looks at a finished invitation
 * and updates the alarms. The lobby drains its queue, while the other containers stop after one
 * handled message. A container builds its screen in init or on entering the stage, and a missing
 * screen never blocks the tick. The intro layer at the end stands apart and has neither tick nor
 * messages.
 */
#include "Common/Classes/Game/Scene/ContainerLayers.h"

#include <map>

#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/OnlineServices.h"
#include "Common/Classes/Manager/AchievementAlarmManager.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutReader.h"

namespace {

// The map is created on the first call, so Register can run from the static initialisers of other
// source files, whatever their order.
std::map<std::string, ContainerScreens::Maker>& Makers() {
    static std::map<std::string, ContainerScreens::Maker> makers;
    return makers;
}

// Second half of every create here. A layer whose init fails is deleted on the spot and the caller
// gets null; a good one is handed to the autorelease pool, so the caller must add it to a parent
// or retain it to keep it.
template <typename T>
T* Finish(T* layer) {
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

const char* const kJoinFailTitle = "ui_popup_notice_title";
const char* const kJoinFailText = "notice_joinroom_fail";
constexpr int kDisconnectedAsk = 61;

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Screens

namespace ContainerScreens {

// Registering a class name again replaces its maker, which affects later builds and leaves screens
// already built as they are.
void Register(const std::string& className, Maker maker) {
    if (maker) {
        Makers()[className] = std::move(maker);
    } else {
        Makers().erase(className);
    }
}

// The class name serves twice, as the key of the maker and as the file name: "LobbyUI" is read
// from "common/ccbi/LobbyUI.ccbi". The node comes back without a parent, so the caller has to
// attach it.
engine::Node* Build(const std::string& className, engine::Node* owner) {
    auto found = Makers().find(className);
    if (found == Makers().end()) {
        engine::log("container: no screen %s is available; the container stays empty", className.c_str());
        return nullptr;
    }
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    // The loader library is created afresh for this read, so it must be given the maker before the
    // reader runs.
    library->registerLoader(className, found->second);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    engine::Node* screen = reader->readNodeGraphFromFile("common/ccbi/" + className + ".ccbi", owner);
    if (screen == nullptr) engine::logError("container: the screen %s could not be read", className.c_str());
    return screen;
}

}  // namespace ContainerScreens

// ---------------------------------------------------------------------------------------------------
// The container

ContainerLayer::~ContainerLayer() {
    // Gives up the reference this layer holds on the notice; the screen needs no release of its
    // own because it is a child and goes with the removal below.
    engine::safeRelease(m_invitation);
    removeAllChildrenWithCleanup(true);
}

void ContainerLayer::BuildScreen() {
    // onEnter can run more than once for the same layer, and without this test a second screen
    // would be stacked on the first. A build that failed leaves the pointer null, so the next
    // entry tries again.
    if (m_screen != nullptr) return;
    m_screen = ContainerScreens::Build(m_screenClass, this);
    if (m_screen != nullptr) addChild(m_screen);
}

// Null has two causes: no screen was built, or the built node does not implement the interface.
// Callers treat both alike.
IContainerScreen* ContainerLayer::Screen() const {
    return dynamic_cast<IContainerScreen*>(m_screen);
}

bool ContainerLayer::IsWebPageOpen() const {
    return OnlineServices::Lobby()->IsWebPageOpen();
}

void ContainerLayer::onEnter() {
    engine::Layer::onEnter();
    if (m_build == Build::OnEnter) BuildScreen();
    AchievementAlarmManager::Instance()->Enter(this);
}

// Stops the tick first, so a layer that has left the stage no longer pops messages meant for its
// successor.
void ContainerLayer::onExit() {
    unschedule(&ContainerLayer::Update);
    engine::Layer::onExit();
    AchievementAlarmManager::Instance()->Exit();
}

void ContainerLayer::Update(float dt) {
    OnlineServices::Update(dt);
    // Taken once per tick, before any message is handled. A popup opened by a message in this tick
    // therefore does not stop the invitation check or ContainerStep below.
    const bool reading = CanReadMessages();
    if (reading) {
        if (m_lobby) {
            ReadLobbyMessages();
        } else {
            ReadOneMessage();
        }
    }
    if (m_lobby) {
        IContainerScreen* screen = Screen();
        const bool idle = screen == nullptr || screen->GetScreenState() == IContainerScreen::kLobbyIdle;
        const bool ready = screen == nullptr || screen->IsReadyForReadMessage();
        // The flag is cleared when the screen reports that it really asked for the list; until
        // then the request stays pending and is tried again on later ticks. Without a screen it
        // stays pending as well.
        if (idle && ready && m_mailRefresh && screen != nullptr && screen->TryRefreshMailList()) {
            m_mailRefresh = false;
        }
        // The lobby checks its invitation even while reading is blocked, unlike the other
        // containers, which wait until they may read again.
        CheckInvitation();
    } else if (reading) {
        CheckInvitation();
    }
    if (reading) ContainerStep();
    AchievementAlarmManager::Instance()->Update(dt);
}

// Empties the queue in one tick, except that an invitation ends the loop and leaves the messages
// behind it for the next tick.
void ContainerLayer::ReadLobbyMessages() {
    ILobbyService* lobby = OnlineServices::Lobby();
    AchievementAlarmManager* alarms = AchievementAlarmManager::Instance();
    while (std::shared_ptr<LobbyMessage> message = lobby->PopMessage()) {
        switch (message->kind) {
            case LobbyMessage::Invitation:
                ShowInvitation(message->keyA, message->keyB, message->gameId, message->roomValue,
                               message->name, message->extraKey);
                NoticePopUpUI::isExistSystemMessage = true;
                return;  // one invitation per tick
            case LobbyMessage::Achievements:
                m_mailRefresh = true;
                for (int id : message->ids)
                    alarms->Push(id);
                break;
            case LobbyMessage::Collection:
                m_mailRefresh = true;
                // A collection message counts by its first id: ids 7 and 9 push 7 alone. The test
                // guards front() against an empty list.
                if (!message->ids.empty()) alarms->PushCollect(message->ids.front());
                break;
            case LobbyMessage::AlarmBlock:
                // Two records of the same block: the flag answers HasAlarmBlock, and the manager
                // is the one told to hold the alarms.
                m_alarmBlockReceived = true;
                alarms->SetBlocked(true);
                break;
            case LobbyMessage::PaymentComplete:
                OnlineServices::Platform()->SetPurchaseStatus(4);
                break;
            default:
                // The message has already been popped, so an unknown kind is gone after this line.
                engine::logWarning("container: lobby message of kind %d dropped", message->kind);
                break;
        }
    }
}

// Returns after the first invitation, achievement or collection message, but passes over payments
// and other kinds. With payment, achievements and invitation queued, one tick handles the first
// two and the invitation waits for the next tick. An alarm block popped here falls into the
// default case and is discarded.
void ContainerLayer::ReadOneMessage() {
    ILobbyService* lobby = OnlineServices::Lobby();
    AchievementAlarmManager* alarms = AchievementAlarmManager::Instance();
    while (std::shared_ptr<LobbyMessage> message = lobby->PopMessage()) {
        switch (message->kind) {
            case LobbyMessage::Invitation:
                // The energy test applies outside the lobby; ReadLobbyMessages shows the
                // invitation without it. A dropped invitation still uses up this tick's message.
                if (OnlineServices::Account()->HasEnergy()) {
                    ShowInvitation(message->keyA, message->keyB, message->gameId, message->roomValue,
                                   message->name, message->extraKey);
                } else {
                    engine::log("container: invitation dropped, no energy left");
                }
                return;
            case LobbyMessage::Achievements:
                // The stored list is cleared before the alarms are pushed, for the containers that
                // override ClearsMailOnAlarm.
                if (ClearsMailOnAlarm()) lobby->ClearMailList();
                for (int id : message->ids)
                    alarms->Push(id);
                return;
            case LobbyMessage::Collection:
                if (ClearsMailOnAlarm()) lobby->ClearMailList();
                if (!message->ids.empty()) alarms->PushCollect(message->ids.front());
                return;
            case LobbyMessage::PaymentComplete:
                // The payment SDK waits for it wherever the player is.
                OnlineServices::Platform()->SetPurchaseStatus(4);
                break;
            default:
                break;  // not for this screen
        }
    }
}

void ContainerLayer::ShowInvitation(int keyA, int keyB, int gameId, int roomValue, const std::string& name,
                                    int extraKey) {
    // An invitation arriving while the notice is still open overwrites its contents, so two
    // invitations never stack.
    if (m_invitation != nullptr && !m_invitation->IsClosed()) {
        m_invitation->SetInviteInfo(keyA, keyB, gameId, roomValue, name, extraKey);
        return;
    }
    engine::safeRelease(m_invitation);
    NoticePopUpUI* notice = NoticePopUpUI::Load_Invite(this, keyA, keyB, gameId, roomValue, name, extraKey);
    // Takes a reference of its own, because CheckInvitation reads the join result after the notice
    // has finished.
    if (notice != nullptr) engine::safeAssign(m_invitation, notice);
}

void ContainerLayer::CheckInvitation() {
    if (m_invitation == nullptr || !m_invitation->IsFinished()) return;
    // A join result above zero means the room could not be joined; zero and below pass silently.
    if (m_invitation->GetJoinResult() > 0) {
        if (m_lobby) {
            NoticePopUpUI::LoadForSystemMessage(kJoinFailTitle, kJoinFailText, false, this);
            NoticePopUpUI::isExistSystemMessage = true;
        } else {
            NoticePopUpUI::Load(kJoinFailTitle, kJoinFailText, false, this);
        }
    }
    // Dropping the notice here also keeps the failure message from being shown again on the next
    // tick.
    engine::safeRelease(m_invitation);
}

// ---------------------------------------------------------------------------------------------------
// The containers

LobbyLayer* LobbyLayer::create() {
    return Finish(new LobbyLayer());
}

bool LobbyLayer::init() {
    if (!engine::Layer::init()) return false;
    setTouchEnabled(true);
    schedule(&ContainerLayer::Update, kTickInterval);
    SoundManager::Instance()->SetBGM(SOUND_BGM_LOBBY, true);
    // Built here and not in onEnter, so the screen exists as soon as create returns.
    BuildScreen();
    return true;
}

// All three must hold: the screen is ready or absent, no web page covers the game, and the account
// is not marked for a tutorial.
bool LobbyLayer::CanReadMessages() const {
    const IContainerScreen* screen = Screen();
    return (screen == nullptr || screen->IsReadyForReadMessage()) && !IsWebPageOpen() &&
           !OnlineServices::Account()->IsTutorialMarked();
}

GameRoomLayer* GameRoomLayer::create() {
    return Finish(new GameRoomLayer());
}

bool GameRoomLayer::init() {
    if (!engine::Layer::init()) return false;
    // Interval 0 where the other containers pass kTickInterval.
    schedule(&ContainerLayer::Update, 0.0f);
    // The screen must exist before create returns, since GameManager::ShowGameRoomScene calls
    // JoinRoom right afterwards.
    BuildScreen();
    return true;
}

void GameRoomLayer::JoinRoom(int gameId, int value) {
    // Game ids lie 100 above map ids: game 103 builds map 3. Without a screen the call does
    // nothing.
    if (IContainerScreen* screen = Screen())
        screen->SetRoom(gameId - 100, value, IContainerScreen::kRoomBuild);
}

bool GameRoomLayer::CanReadMessages() const {
    const IContainerScreen* screen = Screen();
    // A missing screen counts as state 0, which is one of the two states that read messages.
    const int state = screen != nullptr ? screen->GetScreenState() : 0;
    return (state == 0 || state == 9) && !IsWebPageOpen();
}

// Asks about a lost lobby connection once in the life of this layer. It runs from Update when
// messages may be read, so a loss noticed in another room state is asked about later.
void GameRoomLayer::ContainerStep() {
    if (OnlineServices::Account()->IsLobbyConnected() || m_disconnectionAsked) return;
    m_disconnectionAsked = true;
    IndicatorManager::Instance()->Stop();
    NoticePopUpUI::LoadYesOrNo(kDisconnectedAsk, true, this);
}

LobbyDadivEdLayer* LobbyDadivEdLayer::create() {
    return Finish(new LobbyDadivEdLayer());
}

bool LobbyDadivEdLayer::init() {
    if (!engine::Layer::init()) return false;
    // No BuildScreen here: the container was constructed with Build::OnEnter, so the screen
    // appears with the first onEnter.
    schedule(&ContainerLayer::Update, kTickInterval);
    setTouchEnabled(true);
    return true;
}

bool LobbyDadivEdLayer::CanReadMessages() const {
    return !IsWebPageOpen() && !OnlineServices::Account()->IsTutorialMarked();
}

LobbyBookShelfLayer* LobbyBookShelfLayer::create() {
    return Finish(new LobbyBookShelfLayer());
}

bool LobbyBookShelfLayer::init() {
    if (!engine::Layer::init()) return false;
    schedule(&ContainerLayer::Update, kTickInterval);
    setTouchEnabled(true);
    return true;
}

StoryAreaMapLayer* StoryAreaMapLayer::create() {
    return Finish(new StoryAreaMapLayer());
}

bool StoryAreaMapLayer::init() {
    if (!engine::Layer::init()) return false;
    schedule(&ContainerLayer::Update, kTickInterval);
    setTouchEnabled(true);
    return true;
}

StoryWorldLayer* StoryWorldLayer::create() {
    return Finish(new StoryWorldLayer());
}

bool StoryWorldLayer::init() {
    if (!engine::Layer::init()) return false;
    schedule(&ContainerLayer::Update, kTickInterval);
    setTouchEnabled(true);
    return true;
}

IntroLayer* IntroLayer::create() {
    return Finish(new IntroLayer());
}

IntroLayer::~IntroLayer() {
    removeAllChildrenWithCleanup(true);
}

// May be called again with another scenario: the screen is built once and then merely told the new
// id. The id is kept even when no screen could be built.
void IntroLayer::InitIntro(int scenarioId) {
    m_scenarioId = scenarioId;
    if (m_screen == nullptr) {
        m_screen = ContainerScreens::Build("SelectScenarioIntro", this);
        if (m_screen != nullptr) addChild(m_screen);
    }
    if (auto* screen = dynamic_cast<IContainerScreen*>(m_screen)) screen->SetScenarioId(scenarioId);
}
