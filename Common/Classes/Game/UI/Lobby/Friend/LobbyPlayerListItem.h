// One row of the friend page: a friend (or the player), with the rank, the ranking points, the lord's
// picture and grade, the emblem and the flag, and per friend a send-jade button and, in remove mode, a
// remove button; tapping the row opens the friend's information.
//
// A row sends at most one request (jade or removal) and takes its reply in its Update (every 1/30 s) only
// while the page says the request under way is this row's (LobbyUIFriend::BeginRowRequest), so that two
// rows never take each other's answers. The player's own row is the row whose uid is the account's.
//
// Layout "common/ccbi/LobbyPlayerListItem.ccbi", loader "LobbyPlayerListItem". GL thread only.
#pragma once

#include <cstdint>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Common/Classes/Util/LobbyRecords.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class LayoutAnimationManager;
class Sprite;
}  // namespace engine

class LobbyUIFriend;

class LobbyPlayerListItem : public engine::Layer,
                            public engine::LayoutMemberAssigner,
                            public engine::LayoutSelectorResolver,
                            public engine::LayoutNodeListener,
                            public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyPlayerListItem.ccbi";
    static constexpr const char* kLoaderName = "LobbyPlayerListItem";
    static constexpr float kUpdateInterval = 1.0f / 30.0f;
    static constexpr float kPictureWidth = 210.0f;
    enum Pending { PENDING_REMOVE = 0, PENDING_JADE = 1, PENDING_NONE = 4 };

    static LobbyPlayerListItem* create();
    // The row of that index for that record, its notices shown on the page.
    static LobbyPlayerListItem* Load(int index, const _FriendInfo& info, LobbyUIFriend* page);
    ~LobbyPlayerListItem() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool touchBegan(engine::Touch*) override { return true; }

    engine::Size getButtonSize() const;
    void SetTouchFriend(bool on);
    void SetEnableSendButton(bool on);
    void SetEnableButton(bool on);
    void SetEnableSendJadeButton(bool on);
    void VisibleRemoveFriendButton();
    void VisibleSendButton();
    void refreshSendButton();
    // The "+n" of received jade and its timeline.
    void Accept(int amount);
    void Update(float dt);

    void onBtn_sendjade(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_removefriend(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_FriendInfo(engine::Ref* sender, engine::ControlEvent event);

    bool IsOwnRow() const;
    int GetIndex() const { return m_index; }
    std::int32_t GetUid() const { return m_uid; }
    int GetPending() const { return m_pending; }
    bool IsSendEnabled() const { return m_sendEnabled; }
    const _FriendInfo& GetInfo() const { return m_info; }
    engine::Node* GetMember(const std::string& name) const;
    engine::ControlButton* GetButton(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    LobbyPlayerListItem();
    void Fill(int index, const _FriendInfo& info, LobbyUIFriend* page);
    void SetFrame(int index, std::int32_t points);

    MemberTable m_members;
    engine::Sprite* _sListItemBG = nullptr;
    engine::Sprite* _sLordImage = nullptr;
    engine::Sprite* _sGrade = nullptr;
    engine::Sprite* _sFlag = nullptr;
    engine::Sprite* _sSelectFrame = nullptr;
    engine::Sprite* _sEmblem = nullptr;
    engine::Sprite* _sTopThreeIcon = nullptr;
    engine::Sprite* _sCharacterUpgradeHat = nullptr;
    engine::Sprite* _sCharacterUpgradeCloth = nullptr;
    engine::Label* _tRank = nullptr;
    engine::Label* _tRankPoint = nullptr;
    engine::Label* _tAddedJadeCount = nullptr;
    engine::Label* _tUserName = nullptr;
    engine::ControlButton* _btnSendJade = nullptr;
    engine::ControlButton* _btnRemoveFriend = nullptr;
    engine::ControlButton* _btnFriendInfo = nullptr;
    engine::Node* _nCharacterUpgrade = nullptr;
    engine::Node* _nJadeControl = nullptr;
    engine::Node* _nSend = nullptr;
    engine::Node* _nDontSend = nullptr;

    engine::LayoutAnimationManager* m_animations = nullptr;  // the layout's (owned by the root node)
    int m_index = -1;
    std::int32_t m_uid = 0;
    int m_pending = PENDING_NONE;
    bool m_sendEnabled = false;
    LobbyUIFriend* m_page = nullptr;  // not retained: the page outlives its rows
    _FriendInfo m_info;
};
