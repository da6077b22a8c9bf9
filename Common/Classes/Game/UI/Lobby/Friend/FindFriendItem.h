// One result row of the friend search: the user's name, lord picture, grade and flag, the time since the
// last access, and an add-friend button that sends a friend request. On success the search page drops
// the row (the lobby service's candidate list loses that user) and rebuilds the list.
//
// The row's request is out from the press until the reply is taken in its Update (every 1/30 s); while
// it is out its button stays disabled, and it takes the reply only while the search page says the
// request under way is its own (FindFriendUI::BeginRowRequest).
//
// Layout "common/ccbi/FindFriendItem.ccbi", loader "FindFriendItem". GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Common/Classes/Util/LobbyRecords.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

class FindFriendUI;

class FindFriendItem : public engine::Layer,
                       public engine::LayoutMemberAssigner,
                       public engine::LayoutSelectorResolver,
                       public engine::LayoutNodeListener,
                       public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/FindFriendItem.ccbi";
    static constexpr const char* kLoaderName = "FindFriendItem";
    static constexpr const char* kResetNotification = "ResetSearchFriend";
    static constexpr float kUpdateInterval = 1.0f / 30.0f;
    static constexpr float kPictureWidth = 154.0f;
    static constexpr int kSecondsPerDay = 86400;
    // Notices of a refused request by the lobby's result code: 11 -> 46, 12 -> 47, other -> 45.
    static int RefusalNotice(int result);

    static FindFriendItem* create();
    static FindFriendItem* Load(FindFriendUI* page, const _FriendInfo& info);
    ~FindFriendItem() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void SetFindFriendItem(const _FriendInfo& info);
    engine::Size getItemSize() const;
    void Update(float dt);
    void onBtn_addfriend(engine::Ref* sender, engine::ControlEvent event);

    bool IsPending() const { return m_pending; }
    const _FriendInfo& GetInfo() const { return m_info; }
    engine::Node* GetMember(const std::string& name) const;
    engine::ControlButton* GetButton(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) override {}
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    FindFriendItem();

    MemberTable m_members;
    engine::Sprite* _sLordImage = nullptr;
    engine::Sprite* _sCharacterUpgradeHat = nullptr;
    engine::Sprite* _sCharacterUpgradeCloth = nullptr;
    engine::Sprite* _sFlag = nullptr;
    engine::Sprite* _sGrade = nullptr;
    engine::Sprite* _friendBar = nullptr;
    engine::Node* _nCharacterUpgrade = nullptr;
    engine::Label* _tUserName = nullptr;
    engine::Label* _tAccessTime = nullptr;
    engine::ControlButton* _btnAddFriend = nullptr;

    FindFriendUI* m_page = nullptr;  // not retained: the page outlives its rows
    _FriendInfo m_info;
    bool m_pending = false;
};
