// The lobby hub: the screen a player reaches after login and comes back to after every match, page and
// popup. It shows the player's lord and deck with a menu button for every function, owns the top bar
// (UserInfoUI) and opens every lobby function as a page (by SCENEINDEX) or a popup; the pages, popups and
// the top bar report back through Callback(code, object).
//
// Its work runs in its per-frame update, in this order: the network tick, the session check (a lost
// login asks to reconnect, notice 61), a server message (notice 62), the system tutorial, the start-up
// sequence, then the replies to the hub's own requests:
//
//   - The start-up runs after every entry into the lobby (once the account is logged in and no running
//     game is being rejoined): up to thirteen steps (LobbyInitStep), one after the other and several in
//     one frame when they have nothing to wait for: the mail and friend lists, the story-mode hand-over,
//     the web notice, the account-deletion notice, the attendance popups, the ranking reward, the
//     level-up, the market review, the quick match a match's result asked for, the first system
//     tutorial, the page a match's result asked for and the page of a first reward. The hub takes no
//     input until it ends (the buttons are off, the spinner turns).
//   - Every request outside the start-up goes through one state word (LobbyState): a button or a
//     notice answer sends a request, starts the spinner and sets the state; the update polls the
//     service's done command (lobby 81, account 20, room 16) and acts on its status. 27 is idle.
//   - The hub's buttons stay off while a request is outstanding or a page is open: SetEnableButton(true)
//     does nothing then. Every request and every start-up wait for a server ends after the request
//     time-out (SetRequestTimeout) as if the server had refused it; a start-up that timed out asks to
//     reconnect (notice 61).
//
// The screens it opens that other areas build come from LobbyScreens (stand-ins until they are built).
// The services come from LobbyServices.
//
// Layout "common/ccbi/LobbyUI.ccbi", loader "LobbyUI"; timelines "UIOut" (a page, popup or the room
// takes over) and "UIIn" (the hub comes back). GL thread only.
#pragma once

#include <memory>
#include <string>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Game/Scene/ContainerLayers.h"
#include "Common/Classes/Game/UI/Lobby/LobbyScreens.h"
#include "Common/Classes/Game/UI/Lobby/Shop/PendingPurchases.h"
#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class LayoutAnimationManager;
class Sprite;
}  // namespace engine
class Account;
class ILobbyServices;
struct _STORY_AREA_DATA;
class SystemTutorialUI;
class UISceneBase;
class UserInfoUI;

// The hub's request state.
enum LobbyState : int {
    LOBBY_STATE_QUICK_LOGIN = 0,
    LOBBY_STATE_MAIL_REFRESH = 1,
    LOBBY_STATE_REJOIN = 3,
    LOBBY_STATE_SESSION_LOST = 4,
    LOBBY_STATE_SERVER_MESSAGE = 5,
    LOBBY_STATE_RANKING = 6,
    LOBBY_STATE_REVIEW_ASKED = 10,
    LOBBY_STATE_REVIEW_REPLY = 11,
    LOBBY_STATE_QUICK_MATCH_INFO = 12,
    LOBBY_STATE_QUICK_MATCH = 13,
    LOBBY_STATE_ACHIEVEMENT = 14,
    LOBBY_STATE_DAILY_MISSION = 15,
    LOBBY_STATE_MAILBOX = 16,
    LOBBY_STATE_VIP = 22,
    LOBBY_STATE_EXIT_ASKED = 23,
    LOBBY_STATE_PLATFORM_ACHIEVEMENT = 24,
    LOBBY_STATE_BOOK_SHELF = 25,
    LOBBY_STATE_IDLE = 27,
};

// The start-up steps; 14 is done.
enum LobbyInitStep : int {
    LOBBY_INIT_NONE = 0,
    LOBBY_INIT_MAIL_LIST = 1,
    LOBBY_INIT_FRIEND_LIST = 2,
    LOBBY_INIT_STORY_MODE = 3,
    LOBBY_INIT_WEB_NOTICE = 4,
    LOBBY_INIT_DELETION_NOTICE = 5,
    LOBBY_INIT_ATTENDANCE = 6,
    LOBBY_INIT_RANKING_REWARD = 7,
    LOBBY_INIT_LEVEL_UP = 8,
    LOBBY_INIT_REVIEW = 9,
    LOBBY_INIT_ROOM = 10,
    LOBBY_INIT_FIRST_TUTORIAL = 11,
    LOBBY_INIT_SHOP = 12,
    LOBBY_INIT_REWARD_PAGE = 13,
    LOBBY_INIT_DONE = 14,
};

class LobbyUI : public engine::Layer,
                public engine::LayoutMemberAssigner,
                public engine::LayoutSelectorResolver,
                public engine::LayoutNodeListener,
                public CallbackInterface,
                public IContainerScreen,
                public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyUI.ccbi";
    static constexpr const char* kLoaderName = "LobbyUI";
    static constexpr const char* kLoadingPicture = "common/image/ingame_loading_01.png";
    static constexpr float kPageDelayInterval = 1.0f / 30.0f;
    static constexpr float kPageDelay = 0.25f;
    static constexpr float kDefaultRequestTimeout = 30.0f;
    static constexpr int kDeckSlots = 5;
    static constexpr int kNameLayers = 5;
    static constexpr int kTopBarZOrder = 3;
    static constexpr int kQuickMatchMap = 101;
    // The last story stage that can still lock a menu.
    static constexpr int kLastLockingStage = 61;

    // The popup up over the hub.
    struct LobbyPopup {
        enum Type {
            MailBox = 0,
            FullOptions = 1,
            Options = 2,
            SystemTutorial = 3,
            DailyAttendance = 4,
            MonthlyAttendance = 5,
            RankingReward = 6,
            NoticeWeb = 7,
            HelpWeb = 8,
            UnificationMission = 11,
            LordInfo = 12,
            Notice = 13,
            Vip = 14,
            NationalBuff = 15,
            None = 16,
        };
    };

    static LobbyUI* create();
    ~LobbyUI() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Seconds a request or a start-up step waits for its reply (every hub made afterwards).
    static void SetRequestTimeout(float seconds);
    static float GetRequestTimeout();

    // ---- the container's view
    bool GetIsReadyForReadMessage() const;
    bool IsReadyForReadMessage() const override { return GetIsReadyForReadMessage(); }
    int GetScreenState() const override { return m_state; }
    bool tryRefreshMailList();
    bool TryRefreshMailList() override { return tryRefreshMailList(); }

    // ---- the start-up
    void StartInitialize();
    void NextInitializeStep();
    void FinishCurrentInitializeStep();
    void FinishInitializeStep() { NextInitializeStep(); }
    void EndInitialize();
    void UpdateInitialize();
    void InitLobby();
    void SetLobby(bool start);
    void SetUserUI();
    void SetStrengthBG();
    void RemoveStrengthBG();
    void runAnimation(const std::string& name);
    void Update(float dt);

    // ---- requests (LobbyUIStates.cpp)
    void RequestQuickMatch();
    bool ReviewState();
    void tryPopMailBoxUI();
    void onBtn_Rank(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Achievement(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Mission(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_BookShelf(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Vip(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Googleplay(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_gamemultistart(engine::Ref* sender, engine::ControlEvent event);
    void keyBackClicked() override;
    bool isEnableExit() const;
    void doNoticeNotification(engine::Ref* object);
    void CheckGooglePlayService();

    // ---- pages (LobbyUIPages.cpp)
    void addPopupScene(int index);
    void UpdateForDelay(float dt);
    void addPopupSceneAfter();
    void removePopupScene();
    void Callback(CallbackType code, engine::Ref* object) override;
    void onBtn_gamesinglestart(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_generalmenu(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_lordmenu(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Itemmenu(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Itemfriend(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_shop(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_MonthlyGoldDay(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_GachaCard(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Unification(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_lord(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_NationalBuff(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_notice(engine::Ref* sender, engine::ControlEvent event);
    void onWebExit(engine::Ref* sender, engine::ControlEvent event);
    static int getSceneIndexFromShopType(int shopType);

    // ---- popups (LobbyUIPopups.cpp)
    void addPopup(int kind);
    void removePopup() { m_popup = LobbyPopup::None; }
    void SetMailBoxUI();
    void SetOptionUI();
    void SetOptionUIU8();
    void SetSystemTutorial();
    void RemoveSystemTutorial();
    void ShowAttendancePopUp(int day);
    void HideAttendancePopUp();
    void ShowAttendancePopUpMonth(int value);
    void HideAttendancePopUpMonth();
    void ShowRankingRewardUI(int kind, int value1, int value2, int value3);
    void HideRankingRewardUI();
    void SetNotice();
    void ShowNoticeView();
    void CloseNoticeView();
    bool SetHelpPopup();
    void SetLordInfoPopup();
    void SetVipPopUp();
    void RemoveVipPopUp();
    void SetChargeEnergyPopUp();
    void RemoveChargeEnergyPopUp();
    void SetNationalBuffPopUp();
    void RemoveNationalBuffPopUp();
    void SetRecommendUnificationMission(int mission);
    // Lets the recommended mission go once it has closed (polled each frame).
    void UpdateUnificationMission();
    void SetTutorialMultiPlay();
    void HideGeneralCard();
    void SetLevelUp();
    void doNotification(engine::Ref* object);
    void doNotificationFromAttendancePopUp(engine::Ref* object);
    void doNotificationFromSelectEquipment(engine::Ref* object);
    void doNotificationFromLevelUpPopUp(engine::Ref* object);
    void doNotificationFromUseGeneral(engine::Ref* object);
    void Callback_CloseHelp(engine::Ref* object);
    void UpdateTutorialUI();
    void refreshTutorialStatus();
    void touchesEnded(const engine::TouchSet& touches) override;

    // ---- the main screen (LobbyUIMain.cpp)
    void RefreshLobbyUI();
    void SetText();
    void SetEnableButton(bool enable);
    void refreshLanguage();
    void refreshLordCount();
    void SetLord();
    void SetGeneral();
    void SetCubeState(int state);
    void SetDaily();
    void SetDailyIcon();
    void SetNationalBuff();
    void SetVip();
    void SetEmptyEnergy();
    void SetRemainDay();
    void SetFreeCard();
    void SetRightIcon();
    void SetLockButton();
    // The lock notice of a menu (mission type 0 lord, 1 general, 2 item, 3 multiplayer).
    void ShowLockNotice(int missionType);
    // The language the full options popup chose (refreshLanguage).
    void SetChosenLanguage(int language) { m_chosenLanguage = language; }

    // ---- what tests and the container read
    int GetLobbyState() const { return m_state; }
    void SetLobbyState(int state) { m_state = state; }
    int GetPopupKind() const { return m_popup; }
    int GetInitStep() const { return m_step; }
    int GetStepPhase() const { return m_phase; }
    bool IsReady() const { return m_ready; }
    bool IsPageOpen() const { return m_pageOpen; }
    bool IsPagePending() const { return m_pagePending; }
    int GetPageToOpen() const { return m_pageToOpen; }
    int GetPageAfterClose() const { return m_pageAfterClose; }
    UISceneBase* GetCurrentPage() const { return m_page; }
    UserInfoUI* GetTopBar() const { return m_topBar; }
    bool IsRoomScenePending() const { return m_roomScenePending; }
    int GetPendingDailyAttendance() const { return m_pendingDaily; }
    bool IsAttendanceRewardValid() const { return m_attendanceRewardValid; }
    const std::string& GetTimelineName() const { return m_timeline; }
    engine::Node* GetHeldPopUp(int kind) const;
    engine::Node* GetEnergyPopUp() const { return m_energy; }
    engine::Node* GetLoadingPicture() const { return m_loadingPicture; }
    engine::Node* GetMember(const std::string& name) const;
    // The data tables a language change replaced, kept until the hub leaves.
    std::size_t GetRetiredTableCount() const { return m_retiredTables.size(); }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    bool assignCustomProperty(engine::Ref* target, const std::string& name,
                              const engine::LayoutValue& value) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    LobbyUI();
    // The start-up's parts.
    void StartInitializeStep();
    void UpdateInitializeResponse();
    void UpdateInitializeInterface();
    void StartStoryModeStep();
    void StartWebNoticeStep();
    void StartAttendanceStep();
    bool ChangeGameRoomScene();
    int ChangeShopScene();
    static int GetSceneIndexAboutStoryMode(int missionType);
    static int GetSceneIndexAboutRewardType(int rewardType);
    void SystemTutorialAboutStoryMode(int stageKey);
    void StartInitializeTimeOut();
    // The requests' parts (LobbyUIStates.cpp).
    // False when the hub leaves for another scene (the update ends for the frame).
    bool UpdateLobbyReply();
    void UpdateRequestStates();
    void BeginRequest(int state);
    bool RequestTimedOut() const;
    // A hand-over that opened nothing: the loading picture goes and the main screen and its top bar show.
    void LeaveHandOver();
    void UpdateQuickLogin();
    void UpdateRejoin();
    void UpdateReviewReply();
    void UpdateQuickMatchInfo();
    void UpdateQuickMatch();
    void ShowSessionLost();
    void FinishReview();
    void animationCallBack(const std::string& name);
    bool ButtonPhase(engine::Ref* sender, engine::ControlEvent event);
    void ApplyButtons(bool enable, engine::ControlButton* held);
    // Popups' parts.
    void addLobbyObserver();
    void removeLobbyObserver();
    void AddChild(engine::Node* node, int zOrder);
    void Release(engine::Node*& held);
    void CloseByHub(engine::Node*& held);
    LobbyScreens::StandIn StandInCode(CallbackType code);
    LobbyScreens::StandIn StandInPost(const char* name, const char* payload);
    // Main screen parts.
    const _STORY_AREA_DATA* StageRow(int stage) const;
    Account& TheAccount() const;
    ILobbyServices& Services() const;

    MemberTable m_members;
    engine::LayoutAnimationManager* m_animations = nullptr;

    UserInfoUI* m_topBar = nullptr;  // a child (the engine's parent link holds it)
    engine::Node* m_mailBox = nullptr;
    engine::Node* m_fullOptions = nullptr;
    engine::Node* m_options = nullptr;
    engine::Node* m_dailyAttendance = nullptr;
    engine::Node* m_monthlyAttendance = nullptr;
    engine::Node* m_rankingReward = nullptr;
    SystemTutorialUI* m_tutorial = nullptr;
    engine::Node* m_tutorialSummary = nullptr;
    engine::Node* m_lordInfo = nullptr;
    engine::Node* m_unificationMission = nullptr;
    engine::Node* m_webPage = nullptr;
    engine::Node* m_nationalBuff = nullptr;
    engine::Node* m_energy = nullptr;
    engine::Node* m_vip = nullptr;
    UISceneBase* m_page = nullptr;
    engine::Node* m_loadingPicture = nullptr;  // a child while shown

    int m_state = LOBBY_STATE_IDLE;
    int m_popup = LobbyPopup::None;
    int m_pageToOpen = SCENEINDEX_NONE;
    int m_pageAfterClose = SCENEINDEX_NONE;
    int m_step = LOBBY_INIT_NONE;
    int m_phase = 0;
    bool m_ready = false;
    bool m_pageOpen = false;
    bool m_pagePending = false;
    bool m_observers = false;
    bool m_roomScenePending = false;
    bool m_sessionCheck = false;
    bool m_attendanceRewardValid = true;
    int m_pendingDaily = 0;
    int m_lastLordCount = 0;
    std::string m_timeline;
    float m_pageDelay = 0.0f;
    float m_requestSeconds = 0.0f;        // in the current request state or start-up wait
    PendingPurchases m_pendingPurchases;  // asked for before the start-up's first step
    bool m_quickMatchFailShown = false;
    int m_chosenLanguage = -1;
    DataManager::TableMap m_retiredTables;

    // Bound nodes.
    engine::ControlButton* _btnGeneralMenu = nullptr;
    engine::ControlButton* _btnNotice = nullptr;
    engine::ControlButton* _btnShop = nullptr;
    engine::ControlButton* _btnGameSingleStart = nullptr;
    engine::ControlButton* _btnLord = nullptr;
    engine::ControlButton* _btnLordMenu = nullptr;
    engine::ControlButton* _btnGameMultiStart = nullptr;
    engine::ControlButton* _btnRank = nullptr;
    engine::ControlButton* _btnItemMenu = nullptr;
    engine::ControlButton* _btnVip = nullptr;
    engine::ControlButton* _webExitButton = nullptr;
    engine::ControlButton* _btnAchievement = nullptr;
    engine::ControlButton* _btnUnification = nullptr;
    engine::ControlButton* _btnItemFriend = nullptr;
    engine::ControlButton* _btnBookShelf = nullptr;
    engine::ControlButton* _btnMission = nullptr;
    engine::ControlButton* _btnNationalBuff = nullptr;
    engine::ControlButton* _btnGachaCard = nullptr;
    engine::ControlButton* _btnGoogleplay = nullptr;
    engine::ControlButton* _btnMonthlyGoldDay = nullptr;
    engine::Label* _tDeck = nullptr;
    engine::Label* _tNotice = nullptr;
    engine::Label* _tShop = nullptr;
    engine::Label* _tGameSingleStart = nullptr;
    engine::Label* _tLordChange = nullptr;
    engine::Label* _tGameMultiStart = nullptr;
    engine::Label* _tStaticRankButtonLabel = nullptr;
    engine::Label* _tItem = nullptr;
    engine::Label* _vLordName = nullptr;
    engine::Label* _vLordLevel = nullptr;
    engine::Label* _vLordCardCount = nullptr;
    engine::Label* _tBoxState = nullptr;
    engine::Label* _tVip = nullptr;
    engine::Label* _tStaticAchievement = nullptr;
    engine::Label* _tStaticBookShelf = nullptr;
    engine::Label* _tUnification = nullptr;
    engine::Label* _tDaily = nullptr;
    engine::Label* _tFriend = nullptr;
    engine::Label* _tStaticMission = nullptr;
    engine::Label* _tNationalBuff = nullptr;
    engine::Label* _tBuffPercent = nullptr;
    engine::Label* _tGachaCard = nullptr;
    engine::Label* _tMonthlyGoldDay = nullptr;
    engine::Label* _tRemainDay = nullptr;
    engine::Sprite* _sLordImage = nullptr;
    engine::Sprite* _sLordImage2 = nullptr;
    engine::Sprite* _sCharacterUpgradeHat = nullptr;
    engine::Sprite* _sCharacterUpgradeCloth = nullptr;
    engine::Sprite* _sLordInfoFlag = nullptr;
    engine::Sprite* _sBoxState = nullptr;
    engine::Sprite* _sVipMark = nullptr;
    engine::Sprite* _sUnificationAlarm = nullptr;
    engine::Sprite* _sDailyIcon = nullptr;
    engine::Sprite* _sNationalIcon = nullptr;
    engine::Sprite* _sBuffPercent = nullptr;
    engine::Sprite* _sIconGeneral = nullptr;
    engine::Sprite* _sIconItem = nullptr;
    engine::Sprite* _sLockLord = nullptr;
    engine::Sprite* _sLockGeneral = nullptr;
    engine::Sprite* _sLockItem = nullptr;
    engine::Sprite* _sLockMulty = nullptr;
    engine::Node* _loadNode = nullptr;
    engine::Node* _flagNode = nullptr;
    engine::Node* _nCharacterUpgrade = nullptr;
    engine::Node* _nGenerals = nullptr;
    engine::Node* _nodeDaily = nullptr;
    engine::Node* _achievementNode = nullptr;
    engine::Node* _nBookShelf = nullptr;
    engine::Node* _nodeNational = nullptr;
    engine::Node* _nGachaCard = nullptr;
    engine::Node* _nFreeCard = nullptr;
    engine::Node* _nHotCard = nullptr;
    engine::Node* _nDailyAchievement = nullptr;
    engine::Node* _googlePlayNode = nullptr;
    engine::Node* _nEmptyEnergy = nullptr;
    engine::Node* _nMonthlyGoldDay = nullptr;
    engine::Node* _nRemainDay = nullptr;
    engine::Node* _nIconLord = nullptr;
    engine::Node* _generalNode[kDeckSlots] = {};
    engine::Sprite* _sGeneralImage[kDeckSlots] = {};
    engine::Label* _tGeneralName[kDeckSlots][kNameLayers] = {};
    engine::Sprite* _sGeneralPromoteIcon[kDeckSlots] = {};
};
