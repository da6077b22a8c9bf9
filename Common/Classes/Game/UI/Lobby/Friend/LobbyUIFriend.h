// The friend page (lobby page 17): the player's friends and the player's own row, ranked by ranking
// points, with per friend a jade gift, the friend's information and, in remove mode, the removal; for the
// page, jade to every friend at once, adding a friend (the search page) and the platform's invitation.
//
// The hub asks the lobby service for the friend list before it opens the page; the page reads that list
// and never asks for it. Every operation goes through the lobby service and is polled every 1/30 s. One
// request is out at a time for the whole page: a row's jade or removal, or the page's jade to all, or
// the invitation's reward. While one is out the others are refused, so that no one takes another's
// answer. The player's own row (found by the account's uid) has no buttons.
//
// Children: the search page, or the friend's information page (made by the maker the information page's
// area installs, SetFriendInfoMaker), one at a time; each closes the page's child by callback 19.
//
// Layout "common/ccbi/LobbyUIFriend.ccbi", loader "LobbyUIFriend". GL thread only.
#pragma once

#include <functional>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Common/Classes/Game/UI/PopUp/UISceneBase.h"
#include "Common/Classes/Util/LobbyRecords.h"

namespace engine {
class ControlButton;
class Label;
class ScrollView;
}  // namespace engine

class LobbyPlayerListItem;
class ScrollLayer;

class LobbyUIFriend : public UISceneBase, public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyUIFriend.ccbi";
    static constexpr const char* kLoaderName = "LobbyUIFriend";
    static constexpr const char* kRemoveNotification = "RemoveFriendList";
    static constexpr const char* kFriendInfoNotification = "FriendInfo";
    static constexpr float kUpdateInterval = 1.0f / 30.0f;
    static constexpr CallbackType kCloseChildCallback = static_cast<CallbackType>(19);
    static constexpr std::size_t kMaxFriends = 50;
    static constexpr float kRowGap = 1.0f;
    // A removal rebuilds the list at the top below this many rows, else where it was scrolled.
    static constexpr std::size_t kKeepScrollRows = 6;
    static constexpr float kRemovedRowHeight = 83.0f;  // a row of 82 points and its gap
    enum InviteState { INVITE_PLATFORM = 0, INVITE_REWARD = 1, INVITE_SEND_ALL = 2, INVITE_IDLE = 3 };
    // Notice kinds.
    static constexpr int kNoticeListFull = 59;
    static constexpr int kNoticeInviteQuestion = 102;
    static constexpr int kNoticeInviteReward = 103;
    static constexpr int kNoticeInviteRefused = 104;

    // Makes the friend's information page over the friend page (its callback target is set by the page).
    using FriendInfoMaker = std::function<UIPageBase*(engine::Node* page, const _FriendInfo& info)>;
    static void SetFriendInfoMaker(FriendInfoMaker maker);

    static LobbyUIFriend* create();
    static LobbyUIFriend* Load(engine::Node* parent);
    ~LobbyUIFriend() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void Callback(CallbackType type, engine::Ref* object) override;
    void SetButtonEnable(bool on);
    void SetJadaAllButtonEnable(bool on);
    void refreshStaticText();
    void initScrollList(bool keep, float y);
    void Update(float dt);

    // A row asks to send its request: false while another request of the page is out.
    bool BeginRowRequest(LobbyPlayerListItem* row);
    void EndRowRequest(LobbyPlayerListItem* row);
    bool IsRequestOut() const { return m_pendingRow != nullptr || m_inviteState != INVITE_IDLE; }

    // Notifications.
    void doNoticeNotification(engine::Ref* object);
    void RemoveFriendList(engine::Ref* object);
    void PopFriendInfo(engine::Ref* object);
    void NoticeFacebookInvite(engine::Ref* object);
    void closePage();

    void onBtn_addfriend(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_removefriend(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_invitefriend(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_sendAll(engine::Ref* sender, engine::ControlEvent event);

    const std::vector<LobbyPlayerListItem*>& GetRows() const { return m_rows; }
    engine::ScrollView* GetScrollView() const { return _scrollView; }
    engine::Node* GetContainer() const;
    UIPageBase* GetChildPage() const { return m_child; }
    bool IsRemoveMode() const { return m_removeMode; }
    int GetInviteState() const { return m_inviteState; }
    engine::Node* GetMember(const std::string& name) const;
    engine::ControlButton* GetButton(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    LobbyUIFriend();
    void OpenChild(UIPageBase* child);
    void ShowRowButtons();
    void StartFacebookInvite();

    MemberTable m_members;
    engine::ScrollView* _scrollView = nullptr;
    engine::Node* _nInviteFriend = nullptr;
    engine::ControlButton* _btnAddFriend = nullptr;
    engine::ControlButton* _btnRemoveFriend = nullptr;
    engine::ControlButton* _btnInviteFriend = nullptr;
    engine::ControlButton* _btnSendAll = nullptr;
    engine::Label* _tAddFriend = nullptr;
    engine::Label* _tRemoveFriend = nullptr;
    engine::Label* _tInviteFriend = nullptr;
    engine::Label* _tSendAll = nullptr;
    engine::Node* _nSend = nullptr;
    engine::Node* _nDontSend = nullptr;

    int m_inviteState = INVITE_IDLE;
    bool m_removeMode = false;
    bool m_noticeWait = false;
    std::vector<LobbyPlayerListItem*> m_rows;     // owned by the scroll container
    LobbyPlayerListItem* m_pendingRow = nullptr;  // the row whose request is out (a row of m_rows)
    UIPageBase* m_child = nullptr;                // retained
};
