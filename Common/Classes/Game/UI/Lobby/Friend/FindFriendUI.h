// The friend search page, over the friend page: on entry the users the server recommends, and a search
// by nickname (the text as it was at the keyboard's last return). Each result row sends a friend request;
// an accepted request drops the row. OK (or the back key) asks the friend page to close it (callback 19).
//
// One request is out at a time for the page and its rows: the recommendation or search, or one row's
// friend request. A row's request is refused while another is out.
//
// Layout "common/ccbi/FindFriendUI.ccbi", loader "FindFriendUI". GL thread only.
#pragma once

#include <string>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Common/Classes/Game/UI/PopUp/UIPageBase.h"
#include "Engine/Controls/EditBox.h"

namespace engine {
class ControlButton;
class ScrollView;
}  // namespace engine

class FindFriendItem;

class FindFriendUI : public UIPageBase, public engine::EditBoxDelegate, public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/FindFriendUI.ccbi";
    static constexpr const char* kLoaderName = "FindFriendUI";
    static constexpr float kUpdateInterval = 1.0f / 30.0f;
    static constexpr CallbackType kCloseCallback = static_cast<CallbackType>(19);
    static constexpr int kNoticeFindFailed = 44;
    static constexpr int kNicknameLength = 50;

    static FindFriendUI* create();
    static FindFriendUI* Load(engine::Node* parent);
    ~FindFriendUI() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;

    void SetEnableButton(bool on);
    void Update(float dt);
    // Builds the rows from the lobby service's candidates; false when there are none.
    bool addFriend();
    void ResetSearchFriendList(engine::Ref* object);
    void doNotification(engine::Ref* object);

    bool BeginRowRequest(FindFriendItem* row);
    void EndRowRequest(FindFriendItem* row);
    bool IsRequestOut() const { return m_waiting || m_pendingRow != nullptr; }

    void onBtn_ok(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_find(engine::Ref* sender, engine::ControlEvent event);

    void editBoxReturn(engine::EditBox* box) override;

    const std::vector<FindFriendItem*>& GetRows() const { return m_rows; }
    engine::EditBox* GetNicknameBox() const { return m_box; }
    const std::string& GetNickname() const { return m_nickname; }
    bool IsWaiting() const { return m_waiting; }
    engine::ScrollView* GetScrollView() const { return _scrollView; }
    engine::ControlButton* GetButton(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    FindFriendUI();
    void SetEditBoxUI();
    void Search();

    MemberTable m_members;
    engine::Node* _layerFindFriend_ID = nullptr;
    engine::ControlButton* _btnOK = nullptr;
    engine::ControlButton* _btnFind = nullptr;
    engine::ScrollView* _scrollView = nullptr;
    engine::Node* _nFind = nullptr;
    engine::Node* _nGradation = nullptr;

    engine::EditBox* m_box = nullptr;  // retained
    std::string m_nickname;
    bool m_waiting = false;
    bool m_nicknameSearch = false;
    std::vector<FindFriendItem*> m_rows;  // owned by the scroll container
    FindFriendItem* m_pendingRow = nullptr;
};
