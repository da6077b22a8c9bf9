// The unification campaign screen: the tall map of the regions (LobbyDadivedMap) in a vertical scroll
// view under a frame with the campaign's total and current progress, the day's resets, the reset, ranking,
// reward, help and back buttons. It runs in one of three modes, the tag of the unification layer that
// holds it:
//
//   Browse    the map with the frame; a tapped region opens its mission popup, the buttons their notices
//             and popups; back returns to the lobby.
//   Replay    no frame: the regions of the last game's progress entries are visited in order, each cell
//             animating from its value before the game to its value after it; a region that reached its
//             goal shows its completion popup first. After the last entry (and the all-unified popup when
//             the campaign was completed) the account takes the new values and the screen returns to the
//             lobby.
//   Tutorial  the unification system tutorial (four types) over the map, walking the player to the
//             region of the equipped lord and its mission, then into an ordinary quick match: the waiting
//             room when it succeeds, the lobby when the address or the room is refused (in both cases the
//             account's lobby-message hold flag is cleared).
//
// The reset asks through a notice the screen holds and polls: only the OK of its own reset question sends
// the reset. The help page and the popups are the screen's own; each is polled and removed when it closes.
//
// Built by the unification layer from "common/ccbi/LobbyDadivEdUI.ccbi" (loader "LobbyDadivEdUI").
// GL thread only.
#pragma once

#include <string>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Common/Classes/Util/AccountRecords.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

class HtmlTopUI;
class LobbyDadivedEventWin;
class LobbyDadivedMap;
class LobbyDadivedPopup;
class LobbyDadivedPopupAlert;
class LobbyDadivedPopupRank;
class NoticePopUpUI;
class SystemTutorialUI;
namespace engine {
class ControlButton;
class Label;
class ScrollView;
class Sprite;
}  // namespace engine

class LobbyDadivEdUI : public engine::Layer,
                       public engine::LayoutMemberAssigner,
                       public engine::LayoutSelectorResolver,
                       public engine::LayoutNodeListener,
                       public IBoundMemberList,
                       public CallbackInterface {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyDadivEdUI.ccbi";
    static constexpr const char* kLoaderName = "LobbyDadivEdUI";

    enum DadivedMode { MODE_BROWSE = 0, MODE_REPLAY = 1, MODE_TUTORIAL = 2 };
    enum DadivedState { STATE_IDLE = 0, STATE_WAIT_RESPONSE = 1, STATE_PRESENTATION = 2 };
    enum DadivedInterfaceStep {
        STEP_NONE = 0,
        STEP_MOVE = 2,
        STEP_WAIT_PROGRESS = 3,
        STEP_PROGRESS_DELAY = 4,
        STEP_WAIT_MISSION_COMPLETE_POPUP = 5,
        STEP_UNIFY_ALL = 6,
    };
    enum DadivedPendingRequest { PENDING_NONE = 0, PENDING_RESET = 1, PENDING_RANKING = 2 };
    enum DadivedQuickMatchStep {
        QUICK_MATCH_NONE = 0,
        QUICK_MATCH_WAIT_SERVER_ADDRESS = 1,
        QUICK_MATCH_WAIT_ROOM = 2
    };

    static constexpr float kMoveSeconds = 0.2f;
    static constexpr float kProgressDelaySeconds = 0.5f;
    static constexpr int kHelpPage = 15;
    static constexpr int kButtonTouchPriority = -130;
    static constexpr int kHookTouchPriority = -129;
    // The unification system tutorial's types, in order.
    static constexpr int kTutorialUnify = 75;
    static constexpr int kTutorialSelect = 76;
    static constexpr int kTutorialGuide = 77;
    static constexpr int kTutorialEnd = 78;
    // The quick match the tutorial ends in ("singlescenario" row of that id gives its players).
    static constexpr int kQuickMatchMap = 101;

    static LobbyDadivEdUI* create();
    // Registers the screen's maker with the container layers (the unification layer builds it).
    static void RegisterScreen();
    ~LobbyDadivEdUI() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The mode; without one set, the holding layer's tag is taken when the screen enters the stage.
    void SetMode(int mode) {
        m_mode = mode;
        m_modeSet = true;
    }
    int GetMode() const { return m_mode; }
    int GetState() const { return m_state; }
    int GetInterfaceStep() const { return m_step; }
    int GetPendingRequest() const { return m_pending; }
    int GetQuickMatchStep() const { return m_quickMatch; }
    int GetCurrentRegion() const { return m_region; }
    int GetProgressIndex() const { return m_progressIndex; }
    int GetTutorialRegion() const { return m_tutorialRegion; }
    const std::vector<_UnificationProgressInfo>& GetProgressEntries() const { return m_entries; }

    LobbyDadivedMap* GetMap() const { return m_map; }
    engine::ScrollView* GetScrollView() const { return m_scroll; }
    LobbyDadivedPopup* GetMissionPopup() const { return m_missionPopup; }
    LobbyDadivedPopupAlert* GetRewardAlert() const { return m_rewardAlert; }
    LobbyDadivedPopupRank* GetRankPopup() const { return m_rankPopup; }
    LobbyDadivedEventWin* GetEventWin() const { return m_eventWin; }
    NoticePopUpUI* GetNotice() const { return m_notice; }
    int GetNoticeTag() const { return m_noticeTag; }
    HtmlTopUI* GetHelp() const { return m_help; }
    SystemTutorialUI* GetTutorial() const { return m_tutorial; }
    engine::Node* GetNode(const std::string& name) const;

    // The account's campaign progress in percent (0..100).
    static float TotalProgressRate();
    // Whether every region's stored value has reached its goal.
    static bool IsAllClear();

    // A region cell tapped (1, the cell), or the help page closed (its close callback, the page).
    void Callback(CallbackType type, engine::Ref* object) override;
    void onBtn_Reset(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Rank(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Back(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Reward(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Help(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Hook(engine::Ref*, engine::ControlEvent) {}
    void keyBackClicked() override;

    void Update(float dt);

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) override {}
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    LobbyDadivEdUI();

    // ---- set-up
    void InitializeWorldMap();
    void InitDefault();
    void InitPresentation();
    void InitTutorial();
    void RefreshFrameInfo();
    void SetButtonEnable(bool on);

    // ---- placing a region in view
    void PlaceAt(float cellY);
    void FocusRecommend(int region);
    void TutorialCell();
    void FocusCenter();
    void FocusCell(int region);
    void UpdateMove(float dt);
    void MoveEnd();
    void Finish();
    void StartProgress();

    // ---- the frame's buttons
    // The mission popup of a region: plain (a tap) or in its completed form (the replay).
    void PopCellInfo(int region, int progress, bool tapCloseBlocked, bool completed);
    void PopRankInfo();
    void PopRewardInfo();
    void TryResetUnification();
    void ResetUnification();
    void PollNotice();
    void ReleaseNotice();
    void CloseHelp();

    // ---- the per-frame steps
    void UpdateIdle(float dt);
    void UpdateWaitInterface(float dt);
    void UpdateWaitResponse();
    void UpdatePresentation(float dt);
    void UpdateTutorial();
    void UpdateQuickMatch();

    // ---- the replay
    void Focus();
    void FindNext();
    void UnifyAll();
    void PresentationDone();

    void RequestQuickMatch();
    void RemovePopup(engine::Node*& popup);
    template <class T>
    void RemovePopupOf(T*& popup) {
        engine::Node* node = popup;
        RemovePopup(node);
        popup = nullptr;
    }

    MemberTable m_members;
    HtmlTopUI* m_help = nullptr;  // a child while shown
    engine::ScrollView *_scrollWithoutFrame = nullptr, *_scrollWithFrame = nullptr;
    engine::Node *_nFrame = nullptr, *_nPresentationFrame = nullptr;
    engine::ControlButton *_btnReset = nullptr, *_btnRank = nullptr, *_btnBack = nullptr,
                          *_btnReward = nullptr, *_btnForHook = nullptr, *_btnHelp = nullptr;
    engine::Label *_tStaticResetDesc = nullptr, *_tResetCount = nullptr, *_tTitle = nullptr,
                  *_tProgressDesc = nullptr;
    engine::Label* _tPresentationState[6] = {};
    engine::Sprite* _sHelpAlarm = nullptr;

    int m_mode = MODE_BROWSE;
    bool m_modeSet = false;
    int m_state = STATE_IDLE;
    int m_step = STEP_NONE;
    int m_pending = PENDING_NONE;
    int m_quickMatch = QUICK_MATCH_NONE;
    float m_elapsed = 0.0f;
    int m_region = 0;
    int m_progressIndex = 0;
    int m_tutorialRegion = 0;
    bool m_scrolled = false;
    engine::Vec2 m_lastPosition;
    engine::Vec2 m_moveStart;
    engine::Vec2 m_moveTarget;
    // The last game's progress entries, copied when the replay starts.
    std::vector<_UnificationProgressInfo> m_entries;

    engine::ScrollView* m_scroll = nullptr;           // the current scroll view (one of the two above)
    LobbyDadivedMap* m_map = nullptr;                 // in the scroll view's container
    LobbyDadivedPopup* m_missionPopup = nullptr;      // retained while held
    LobbyDadivedPopupAlert* m_rewardAlert = nullptr;  // retained while held
    LobbyDadivedPopupRank* m_rankPopup = nullptr;     // retained while held
    LobbyDadivedEventWin* m_eventWin = nullptr;       // retained while held
    SystemTutorialUI* m_tutorial = nullptr;           // a child while the tutorial runs
    NoticePopUpUI* m_notice = nullptr;                // retained while held
    int m_noticeTag = 0;
};
