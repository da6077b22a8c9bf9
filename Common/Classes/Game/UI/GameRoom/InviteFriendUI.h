// The waiting room's invitation list: one row per friend of the room service's invite list, each with an
// invite button that sends the invitation and is then disabled until the room says the friend's 10 s are
// over; a refresh button asks for the list again, OK closes the popup (the room drops it on its next
// tick and enables its buttons again).
//
// Layouts "common/ccbi/InviteFriendUI.ccbi" (loader "InviteFriendUI") and, per row,
// "common/ccbi/InviteFriendButton.ccbi" (loader "InviteFriendButton"). GL thread only.
#pragma once

#include <string>
#include <vector>

#include "Common/Classes/Game/Models/LayoutModel.h"
#include "Common/Classes/Network/RoomRecords.h"

namespace engine {
class ControlButton;
class Label;
class ScrollView;
class Sprite;
}  // namespace engine

class ScrollLayer;

class InviteFriendButton : public LayoutModel {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/InviteFriendButton.ccbi";
    static constexpr const char* kLoaderName = "InviteFriendButton";

    static InviteFriendButton* create();
    // One row for that friend, read with the popup as its owner; null when it cannot be read.
    static InviteFriendButton* Load(const _InviteList& entry, engine::Ref* parent);
    ~InviteFriendButton() override;
    void onEnter() override;
    void onExit() override;

    void SetInviteButtonEnable(bool enable);
    engine::Size getButtonSize() const;
    int GetUid() const { return m_uid; }
    engine::ControlButton* GetInviteButton() const { return _btnInviteFriend; }
    engine::Label* GetName() const { return _tUserName; }
    void onBtn_invitefriend(engine::Ref* sender, engine::ControlEvent event);

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;

private:
    InviteFriendButton() = default;
    void Update(float dt);

    int m_uid = -1;
    int m_inviteValue = 0;
    bool m_idle = true;
    engine::Node* _sframe = nullptr;
    engine::Sprite* _sUserConnect = nullptr;
    engine::Sprite* _sLordImage = nullptr;
    engine::Sprite* _sGrade = nullptr;
    engine::Sprite* _sCharacterUpgradeHat = nullptr;
    engine::Sprite* _sCharacterUpgradeCloth = nullptr;
    engine::Label* _tUserName = nullptr;
    engine::ControlButton* _btnInviteFriend = nullptr;
    engine::Node* _nCharacterUpgrade = nullptr;
};

class InviteFriendUI : public LayoutModel {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/InviteFriendUI.ccbi";
    static constexpr const char* kLoaderName = "InviteFriendUI";

    static InviteFriendUI* create();
    // Read with owner as the file's owner; null when it cannot be read.
    static InviteFriendUI* Load(engine::Ref* owner);
    ~InviteFriendUI() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;

    // Enables or disables the invite button of every row of that friend.
    void SetInviteEnable(int uid, bool enable);
    bool IsClosed() const { return m_closed; }
    const std::vector<InviteFriendButton*>& GetRows() const { return m_rows; }
    engine::ControlButton* GetOkButton() const { return _btnOK; }
    engine::ControlButton* GetRefreshButton() const { return _btnRefresh; }

    void onBtn_ok(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_refresh(engine::Ref* sender, engine::ControlEvent event);

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;

private:
    InviteFriendUI() = default;
    void SetScrollView();
    void Update(float dt);

    bool m_idle = true;
    bool m_closed = false;
    std::vector<InviteFriendButton*> m_rows;  // owned by the list
    engine::ControlButton* _btnOK = nullptr;
    engine::ControlButton* _btnRefresh = nullptr;
    engine::ScrollView* _scrollView = nullptr;
    engine::Node* _nGradation = nullptr;
};
