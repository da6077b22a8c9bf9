// One mail of the mailbox: a friend request (accept or reject), a gift (accept) or a text mail (read),
// with the sender, the description, the gift's icon and amount and a timer (the sender's last access,
// the time left before the mail expires, or none).
//
// The row acts on its mail found by the mail's id (the list may have lost other mails since the row was
// built); its request is out from the press until the reply is taken in its Update (every 1/30 s), and
// it takes the reply only while the mailbox says the request under way is its own.
//
// Layout "common/ccbi/MailBoxItemUI.ccbi", loader "MailBoxItemUI". GL thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Common/Classes/Util/LobbyRecords.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class LayerColor;
class Sprite;
}  // namespace engine

class MailBoxUI;

class MailBoxItemUI : public engine::Layer,
                      public engine::LayoutMemberAssigner,
                      public engine::LayoutSelectorResolver,
                      public engine::LayoutNodeListener,
                      public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/MailBoxItemUI.ccbi";
    static constexpr const char* kLoaderName = "MailBoxItemUI";
    static constexpr float kUpdateInterval = 1.0f / 30.0f;
    static constexpr float kPictureWidth = 170.0f;
    static constexpr int kCoinLabelFrom = 1000;  // amounts from here show on the wider label
    static constexpr std::size_t kMaxLordCards = 200;
    enum Pending {
        PENDING_ACCEPT_FRIEND = 0,
        PENDING_REJECT_FRIEND = 1,
        PENDING_GIFT = 2,
        PENDING_READ = 3,
        PENDING_NONE = 4
    };

    // The timer text of a mail (the sender's last access, else the time left, else none).
    static std::string TimerText(const _MailInfo& mail);

    static MailBoxItemUI* create();
    static MailBoxItemUI* Load(MailBoxUI* mailbox, int index);
    ~MailBoxItemUI() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void SetMailboxItem();
    void SetFriendVisible(bool on);
    void SetGiftVisible(bool on);
    void SetButtonTouchEnable(bool on);
    engine::Size getItemSize() const;
    void Update(float dt);

    void onBtn_acceptfriend(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_cancelfriend(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_acceptgift(engine::Ref* sender, engine::ControlEvent event);

    std::int32_t GetMailId() const { return m_mailId; }
    int GetPending() const { return m_pending; }
    engine::Node* GetMember(const std::string& name) const;
    engine::ControlButton* GetButton(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    MailBoxItemUI();
    std::shared_ptr<_MailInfo> Mail() const;
    bool Begin(int operation);
    void SetGiftLook(const _MailInfo& mail);

    MemberTable m_members;
    engine::Sprite* _sMailBox_Item = nullptr;
    engine::LayerColor* _lLordBg = nullptr;
    engine::Sprite* _sLordFrame = nullptr;
    engine::Sprite* _sLordImage = nullptr;
    engine::Sprite* _sGiftIcon = nullptr;
    engine::Sprite* _sAdmin = nullptr;
    engine::Sprite* _sCharacterUpgradeHat = nullptr;
    engine::Sprite* _sCharacterUpgradeCloth = nullptr;
    engine::Label* _vUserName = nullptr;
    engine::Label* _vDescription = nullptr;
    engine::Label* _tGiftTimer = nullptr;
    engine::Label* _tAcceptGift = nullptr;
    engine::Label* _tAcceptCoinGift = nullptr;
    engine::ControlButton* _btnAcceptFriend = nullptr;
    engine::ControlButton* _btnCancelFriend = nullptr;
    engine::ControlButton* _btnAcceptGift = nullptr;
    engine::ControlButton* _btnRead = nullptr;
    engine::Node* _nCharacterUpgrade = nullptr;
    engine::Node* _nItem = nullptr;

    MailBoxUI* m_mailbox = nullptr;  // not retained: the mailbox outlives its rows
    std::int32_t m_mailId = 0;
    int m_pending = PENDING_NONE;
    bool m_touch = true;
};
