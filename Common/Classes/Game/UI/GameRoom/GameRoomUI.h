// The multiplayer waiting room: up to four seats with each player's lord, name, owner badge and ready
// mark; a member declares ready, the owner starts once the start rule holds (enough users for the room's
// map and everybody ready); the two leave count-downs (a member who is not ready within 20 s, an owner who
// does not start within 15 s of the rule holding, goes back to the lobby); the pre-game packs (a gold pack
// and a coin pack, charged at once, refunded on cancel or leave, remembered across rooms) and the random
// artifice bought from the server; the emoticon buttons (one every 2 s) and the seats' bubbles; the
// invitation cool-downs (10 s per friend). The game server's start-loading message hands over to the
// match.
//
// The screen reads everything about the room from the room service (WaitingRoomServices) on its 1/30 s
// tick and never keeps its own copy of the seats. A room change (a join, a leave, a ready reset, a new
// owner, the game server lost) cancels an owner's start the server has not answered yet.
//
// Leaving settles before the scene changes: the screen asks the room to leave, waits for the leave's
// answer on a later tick, and only then applies the held-back coin and goes to the lobby, once; a failed
// leave shows notice 42 and the screen stays idle.
//
// Layout "common/ccbi/GameRoomUI.ccbi", loader "GameRoomUI"; the room layer builds it
// (IContainerScreen::SetRoom). GL thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Game/Scene/ContainerLayers.h"
#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Common/Classes/Network/GameRoom.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class LayoutAnimationManager;
class ScrollView;
class Sprite;
}  // namespace engine

class GameRoomUIBubble;
class GameRoomUIItem;
class InviteFriendUI;
class ScrollLayer;

// A seat as the room shows it.
struct WaitingRoomSeat {
    int uid = 0;
    std::string name;
    int lordId = 0;
    bool owner = false;
    bool ready = false;
};

// What the waiting room asks of the room service and of the account.
class IWaitingRoomServices {
public:
    virtual ~IWaitingRoomServices() = default;
    virtual int LocalUid() const = 0;
    // Seats 0-3; false for a free seat.
    virtual bool GetSeat(int seat, WaitingRoomSeat* out) const = 0;
    // The map id of the room joined (the table's map id + 100; 0 without a room).
    virtual int GetRoomMapId() const = 0;
    virtual bool IsStoryRoom() const = 0;
    virtual void ClearStoryRoom() = 0;
    // The bought artifice (1-based; 0 none).
    virtual int GetBoughtArtifice() const = 0;
    virtual std::shared_ptr<GameRoomType::Message> PopMessage() = 0;
    // The room service's polled words (done: command 16, status 1 success).
    virtual int GetCommand() const = 0;
    virtual int GetStatus() const = 0;
    virtual void ReadyGame(const std::vector<int>& choice) = 0;
    virtual void UnreadyGame() = 0;
    virtual void StartLoading(const std::vector<int>& choice) = 0;
    virtual void BuyGameArtifice() = 0;
    virtual void Emoticon(int index) = 0;
    // Leaves the room; the answer comes as the room's done command on a later tick.
    virtual void LeaveGame() = 0;

    // ---- the account
    virtual bool HasEnergy() const = 0;
    virtual long long GetBalance(int costType) const = 0;
    // Charges (a negative amount refunds) at once on the device.
    virtual void UpdateCost(int costType, int amount) = 0;
    virtual void UpdateTemporaryCoin() = 0;

    // ---- the equipment: kind 6 the dice cup, 5 the fortune dice
    virtual int GetEquipped(int kind) const = 0;
    // A cup in the inventory; a fortune dice owned or rented.
    virtual bool OwnsEquipment(int kind, int id) const = 0;
    // Asks the lobby to equip it; the answer is the lobby's done command (81, status 1 success) on a
    // later tick, and then SetEquipped records it.
    virtual void ChangeEquipment(int kind, int id) = 0;
    virtual int GetLobbyCommand() const = 0;
    virtual int GetLobbyStatus() const = 0;
    virtual void SetEquipped(int kind, int id) = 0;

    // ---- the invitations (answered as the room's done command)
    virtual void RequestInviteList() = 0;
    // Answered at once; the room then queues its message 14 with the friend's uid.
    virtual void InviteGameFriend(int uid, int inviteValue) = 0;
    virtual std::vector<_InviteList> GetInviteList() const = 0;
};

namespace WaitingRoomServices {
// The installed services, or the ones over ServiceSystem's room and account.
IWaitingRoomServices* Get();
// nullptr restores the network ones; returns the previous one (null when it was the network one).
IWaitingRoomServices* Install(IWaitingRoomServices* services);
}  // namespace WaitingRoomServices

class GameRoomUI : public engine::Layer,
                   public engine::LayoutMemberAssigner,
                   public engine::LayoutSelectorResolver,
                   public engine::LayoutNodeListener,
                   public CallbackInterface,
                   public IContainerScreen,
                   public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/GameRoomUI.ccbi";
    static constexpr const char* kLoaderName = "GameRoomUI";
    static constexpr int kSeats = 4;
    static constexpr int kItems = 3;
    static constexpr int kChoiceSize = 6;
    static constexpr int kOwnerCountDown = 15;
    static constexpr int kMemberCountDown = 20;
    static constexpr int kReadyHintAt = 5;
    static constexpr float kEmoticonLock = 2.0f;
    static constexpr float kInviteCoolDown = 10.0f;
    static constexpr float kTick = 1.0f / 30.0f;
    static constexpr int kNoticeFailed = 42;
    static constexpr int kCupKind = 6;
    static constexpr int kDiceKind = 5;
    // The request under way beside the room: the invite list (the room's), a dice or cup change (the
    // lobby's), or none.
    enum SideRequest { SIDE_INVITE_LIST = 0, SIDE_DICE = 1, SIDE_CUP = 2, SIDE_NONE = 3 };

    enum State { STATE_BUILD = 5, STATE_IN_ROOM = 6, STATE_LEAVING = 7, STATE_BUYING = 8, STATE_IDLE = 9 };

    struct InviteFriendTime {
        int friendId = 0;
        float seconds = 0.0f;
    };

    static GameRoomUI* create();
    // Reads the layout with owner as the file's owner; null when it cannot be read.
    static GameRoomUI* Load(engine::Node* owner);
    ~GameRoomUI() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // ---- the container
    void SetRoom(int mapId, int value, int state) override;
    int GetScreenState() const override { return m_state; }

    void Callback(CallbackType code, engine::Ref* object) override;

    // ---- the buttons
    void onBtn_multigamestart(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_exit(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_rItem(engine::Ref* sender, engine::ControlEvent event);
    void onMessage(engine::Ref* sender, engine::ControlEvent event);
    // The owner's seat's invitation button: asks for the invite list and opens the invitation popup.
    void onBtn_invitefriend(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_ChangeCup(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_ChangeDice(engine::Ref* sender, engine::ControlEvent event);
    // A touch anywhere else closes an open chooser (the dice one first).
    void touchesBegan(const engine::TouchSet& touches) override;

    // ---- the rules the screen follows
    bool IsOwner() const;
    // Users at least the map row's minimum and everybody ready.
    bool StartRuleHolds() const;
    void BuyItem(int position);
    void CancelItem(int position, bool keepStored);
    void SetAutoItemSetting();
    void SetArtifice(int index);
    void SendEmoticon(int index);
    void ShowEmoticon(int uid, int index);
    void ExitRoom();
    // The equipped cup and dice: their names and pictures.
    void SetCupItem();
    void SetDiceItem();
    // Shows or hides the chooser of that kind (6 cup, 5 dice); the other room buttons are disabled while
    // one shows.
    void SetItemVisible(int kind, bool show);
    // Every room button (the items, invitations, start, exit, choosers and emoticons).
    void SetEnableButtonAll(bool on);
    // Opens the invitation popup over the room.
    void SetInviteFriendUI();
    // The popup's invite buttons from the cool-downs: a friend's is on once 10 s have passed.
    void RefreshInvitePopUpButton();
    // Adds dt to every cool-down (once a room tick): one past 10 s is removed and its friend's invite
    // button, while the popup is open, turned on.
    void AdvanceInviteTimes(float dt);
    InviteFriendUI* GetInvitePopUp() const { return m_invitePopUp; }

    // ---- what the tests read
    int GetMap() const { return m_map; }
    int GetSeatCount() const { return m_seats; }
    int GetMyCountDown() const { return m_myCountDown; }
    int GetOwnerBadgeCountDown() const { return m_ownerBadge; }
    bool IsReadyFlag() const { return m_ready; }
    bool IsStartPending() const { return m_startPending; }
    bool IsLoadingRequested() const { return m_loadingRequested; }
    bool HasLeft() const { return m_left; }
    bool IsEmoticonLocked() const { return m_emoticonLocked; }
    const std::vector<int>& GetChoice() const { return m_choice; }
    const std::vector<InviteFriendTime>& GetInviteTimes() const { return m_inviteTimes; }
    const std::string& GetTimelineName() const { return m_timeline; }
    // The invite button of that friend as the invitation list would set it: enabled once its cool-down
    // reached 10 s (or it has none).
    bool IsInviteEnabled(int friendId) const;
    // The room's lines: the seat table and the count-down, for a person reading a run.
    std::vector<std::string> DescribeSeats() const;
    engine::ControlButton* GetStartButton() const { return _btnMultGameStart; }
    engine::ControlButton* GetExitButton() const { return _btnExit; }
    engine::ControlButton* GetItemButton(int n) const {
        return n >= 1 && n <= kItems ? _btnRItem[n - 1] : nullptr;
    }
    engine::ControlButton* GetEmoticonButton(int n) const;
    engine::Node* GetMember(const std::string& name) const;
    // The chooser's entries in their order (built the first time it opens).
    const std::vector<GameRoomUIItem*>& GetChooserItems(int kind) const {
        return kind == kCupKind ? m_cupItems : m_diceItems;
    }
    bool IsChooserShown(int kind) const;
    engine::ControlButton* GetChangeButton(int kind) const {
        return kind == kCupKind ? _btnChangeCup : _btnChangeDice;
    }
    GameRoomUIBubble* GetBubble(int seat) const {
        return seat >= 0 && seat < kSeats ? m_bubbles[seat] : nullptr;
    }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override;

private:
    GameRoomUI() = default;
    void Tick(float dt);
    void CountDownTick(float dt);
    void Build();
    void HandleMessage(const GameRoomType::Message& message, bool* stop);
    void RunTimeline(const std::string& name);
    void OnTimelineEnded(const std::string& name);
    void CheckStarting();
    void InitCountDown();
    void SetOwnerCountDown(int seat);
    void HideOwnerBadges();
    void UpdateGameRoomUI();
    void SetPlayerListUI();
    void SetMultiGameStartButton();
    void SetItem();
    void SetItemButton();
    void SetEnableButton(bool on);
    void SetEnableEmoticonButton(bool on, int index);
    void WriteCountDown();
    void GoToLobby();
    int UserCount() const;
    bool AllReady() const;
    int OwnerSeat() const;
    int SeatOf(int uid) const;
    int MinimumPlayers() const;
    void BuildChooser(int kind);
    // Built the first time, its marks refreshed afterwards; then shown.
    void OpenChooser(int kind);
    void ChooseEquipment(int kind, GameRoomUIItem* item);
    void SideRequestTick();
    void InvitePopUpTick();

    IWaitingRoomServices& Room() const { return *WaitingRoomServices::Get(); }

    int m_state = STATE_IDLE;
    int m_map = 1;
    int m_seats = kSeats;
    int m_roomValue = 0;
    int m_myCountDown = kMemberCountDown;
    int m_ownerBadge = kOwnerCountDown;
    bool m_ready = false;
    bool m_startPending = false;
    bool m_loadingRequested = false;
    bool m_left = false;
    bool m_toLobby = false;
    bool m_roomSet = false;  // the room layer gave the map
    std::string m_timeline;
    std::vector<int> m_choice = std::vector<int>(kChoiceSize, 0);
    std::vector<InviteFriendTime> m_inviteTimes;
    bool m_emoticonLocked = false;
    float m_emoticonSeconds = 0.0f;
    float m_artificeTimer = 0.0f;
    int m_sideRequest = SIDE_NONE;
    int m_pendingEquip = 0;                    // the id the side request asks for
    std::vector<GameRoomUIItem*> m_cupItems;   // retained
    std::vector<GameRoomUIItem*> m_diceItems;  // retained
    InviteFriendUI* m_invitePopUp = nullptr;   // retained while open
    engine::LayoutAnimationManager* m_animations = nullptr;
    GameRoomUIBubble* m_bubbles[kSeats] = {};  // retained, children of the seats' bubble nodes

    // Per seat
    engine::Node* _nPlayerSlot[kSeats] = {};
    engine::Node* _nSlot[kSeats] = {};
    engine::ControlButton* _btnInviteFriend[kSeats] = {};
    engine::Node* _nPlayer[kSeats] = {};
    engine::Sprite* _sLordImage[kSeats] = {};
    engine::Label* _vPlayerName[kSeats] = {};
    engine::Node* _sOwner[kSeats] = {};
    engine::Node* _sReady[kSeats] = {};
    engine::Label* _tReady[kSeats] = {};
    engine::Node* _nodeBubbleCaption[kSeats] = {};
    engine::Node* _nodePlayerCount[kSeats] = {};
    engine::Label* _tPlayerCount[kSeats] = {};
    // The room
    engine::Node* _nReady = nullptr;
    engine::ControlButton* _btnMultGameStart = nullptr;
    engine::ControlButton* _btnExit = nullptr;
    engine::Label* _tCountDown = nullptr;
    engine::Node* _sGameLife = nullptr;
    engine::Node* _nGameRoom = nullptr;
    engine::Node* _nTextBubble = nullptr;
    engine::Node* _nDadivedPlay = nullptr;
    engine::Label* _tDadivedPlay = nullptr;
    // The pre-game items
    engine::ControlButton* _btnRItem[kItems] = {};
    engine::Label* _tRItem_Price[kItems] = {};
    engine::Label* _tTiltePackage = nullptr;
    engine::Node* _sCheckCoinPack = nullptr;
    engine::Node* _sCheckGoldPack = nullptr;
    engine::Node* _nBuyComplete = nullptr;
    engine::Label* _tBuyComplete = nullptr;
    engine::Node* _sEffectArtifice = nullptr;
    engine::Label* _tArtificeName = nullptr;
    engine::Label* _tArtificeDesc = nullptr;
    engine::Label* _tArtificeChange = nullptr;
    engine::Label* _tArtificeChange_s = nullptr;
    engine::Label* _tTitleArtifice = nullptr;
    engine::Label* _tStaticGinseng = nullptr;
    engine::Label* _tStaticPocket = nullptr;
    engine::Label* _tStaticCoupon = nullptr;
    // The equipment and its choosers
    engine::Sprite* _sCup = nullptr;
    engine::Label* _tCup = nullptr;
    engine::ControlButton* _btnChangeCup = nullptr;
    engine::Sprite* _sDice = nullptr;
    engine::Label* _tDice = nullptr;
    engine::ControlButton* _btnChangeDice = nullptr;
    engine::Node* _nCup = nullptr;
    engine::Node* _cupBackground = nullptr;
    engine::ScrollView* _scrollCup = nullptr;
    engine::Node* _nDice = nullptr;
    engine::Node* _diceBackground = nullptr;
    engine::ScrollView* _scrollDice = nullptr;
    // The emoticons
    std::vector<engine::ControlButton*> _btnMessage;
    std::vector<engine::Label*> _tEmoticonButtonDesc;
};
