// The container layers of the scenes outside a match. Each holds one screen built from a layout file
// and runs the main loop for it: the network pump, the lobby service's pushed messages (room
// invitations, achievements, collections, the alarm block and payment completion) and the achievement
// alarms.
//
// The screens (the lobby hub, the waiting room, the unification map, the collection book, the story
// maps, the scenario intro) belong to their own areas: they register their makers with
// ContainerScreens::Register under their class names and implement IContainerScreen. A container whose
// screen has no maker, or whose layout file is missing, holds no screen and reads the lobby messages as
// if its screen were ready and idle.
// GL thread only.
#pragma once

#include <functional>
#include <string>

#include "Engine/Scene/Layer.h"

class NoticePopUpUI;

// What a container reads of its screen.
class IContainerScreen {
public:
    static constexpr int kLobbyIdle = 27;
    static constexpr int kRoomBuild = 5;
    virtual ~IContainerScreen() = default;
    // The lobby hub: initialisation over, no request outstanding, mailbox closed.
    virtual bool IsReadyForReadMessage() const { return true; }
    // The screen's state (lobby 27 idle; room 0 and 9 read messages).
    virtual int GetScreenState() const { return 0; }
    // The lobby hub asks for the mail list again; true when it did.
    virtual bool TryRefreshMailList() { return false; }
    // The waiting room builds the room of a map with a second value (state 5).
    virtual void SetRoom(int mapId, int value, int state) {}
    // The scenario intro shows a scenario.
    virtual void SetScenarioId(int scenarioId) {}
};

namespace ContainerScreens {

using Maker = std::function<engine::Node*()>;
// The maker of a screen class (an empty maker removes it).
void Register(const std::string& className, Maker maker);
// Reads "common/ccbi/<className>.ccbi" with the class's maker registered, with the owner as the file's
// owner; null without a maker or when the file cannot be read.
engine::Node* Build(const std::string& className, engine::Node* owner);

}  // namespace ContainerScreens

class ContainerLayer : public engine::Layer {
public:
    static constexpr float kTickInterval = 1.0f / 30.0f;

    ~ContainerLayer() override;
    void onEnter() override;
    void onExit() override;
    void touchesBegan(const engine::TouchSet&) override {}
    void touchesMoved(const engine::TouchSet&) override {}
    void touchesEnded(const engine::TouchSet&) override {}

    void Update(float dt);

    engine::Node* GetScreen() const { return m_screen; }
    NoticePopUpUI* GetInvitationNotice() const { return m_invitation; }

protected:
    enum class Build { InInit, OnEnter, Never };
    ContainerLayer(std::string screenClass, Build build, bool lobby)
        : m_screenClass(std::move(screenClass)), m_build(build), m_lobby(lobby) {}

    // The table's condition for reading lobby messages.
    virtual bool CanReadMessages() const = 0;
    // The kinds 1 and 2 mark the mail list stale first.
    virtual bool ClearsMailOnAlarm() const { return false; }
    // The waiting room's own step.
    virtual void ContainerStep() {}

    void BuildScreen();
    IContainerScreen* Screen() const;
    bool IsWebPageOpen() const;

    bool m_mailRefresh = false;
    bool m_alarmBlockReceived = false;

private:
    void ReadLobbyMessages();
    void ReadOneMessage();
    void ShowInvitation(int keyA, int keyB, int gameId, int roomValue, const std::string& name, int extraKey);
    void CheckInvitation();

    std::string m_screenClass;
    Build m_build;
    bool m_lobby;
    engine::Node* m_screen = nullptr;       // a child
    NoticePopUpUI* m_invitation = nullptr;  // retained while held
};

class LobbyLayer : public ContainerLayer {
public:
    static LobbyLayer* create();
    bool init() override;
    bool IsMailRefreshPending() const { return m_mailRefresh; }
    bool HasAlarmBlock() const { return m_alarmBlockReceived; }

protected:
    bool CanReadMessages() const override;

private:
    LobbyLayer() : ContainerLayer("LobbyUI", Build::InInit, true) {}
};

class GameRoomLayer : public ContainerLayer {
public:
    static GameRoomLayer* create();
    bool init() override;
    // The room screen builds the room of map gameId - 100 with the value.
    void JoinRoom(int gameId, int value);
    bool HasAskedDisconnection() const { return m_disconnectionAsked; }

protected:
    bool CanReadMessages() const override;
    void ContainerStep() override;

private:
    GameRoomLayer() : ContainerLayer("GameRoomUI", Build::InInit, false) {}
    bool m_disconnectionAsked = false;
};

class LobbyDadivEdLayer : public ContainerLayer {
public:
    static LobbyDadivEdLayer* create();
    bool init() override;

protected:
    bool CanReadMessages() const override;
    bool ClearsMailOnAlarm() const override { return true; }

private:
    LobbyDadivEdLayer() : ContainerLayer("LobbyDadivEdUI", Build::OnEnter, false) {}
};

class LobbyBookShelfLayer : public ContainerLayer {
public:
    static LobbyBookShelfLayer* create();
    bool init() override;

protected:
    bool CanReadMessages() const override { return !IsWebPageOpen(); }
    bool ClearsMailOnAlarm() const override { return true; }

private:
    LobbyBookShelfLayer() : ContainerLayer("LobbyBookShelf", Build::OnEnter, false) {}
};

class StoryAreaMapLayer : public ContainerLayer {
public:
    static StoryAreaMapLayer* create();
    bool init() override;

protected:
    bool CanReadMessages() const override { return !IsWebPageOpen(); }
    bool ClearsMailOnAlarm() const override { return true; }

private:
    StoryAreaMapLayer() : ContainerLayer("StoryAreaMap", Build::OnEnter, false) {}
};

class StoryWorldLayer : public ContainerLayer {
public:
    static StoryWorldLayer* create();
    bool init() override;

protected:
    bool CanReadMessages() const override { return !IsWebPageOpen(); }
    bool ClearsMailOnAlarm() const override { return true; }

private:
    StoryWorldLayer() : ContainerLayer("StoryWorldUI", Build::OnEnter, false) {}
};

// The scenario intro: no update, no messages.
class IntroLayer : public engine::Layer {
public:
    static IntroLayer* create();
    ~IntroLayer() override;
    void InitIntro(int scenarioId);
    int GetScenarioId() const { return m_scenarioId; }
    engine::Node* GetScreen() const { return m_screen; }

private:
    IntroLayer() = default;
    engine::Node* m_screen = nullptr;  // a child
    int m_scenarioId = 0;
};
