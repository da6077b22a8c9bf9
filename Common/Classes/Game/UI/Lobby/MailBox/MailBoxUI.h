// The mailbox, a popup of the lobby hub: the mails of the lobby service's list, one row each (friend
// requests, gifts, text mails), the popup of a received gift, the read-mail panel with its delete, and
// receive-all for the gifts it can take (coin, cash, energy, jade, experience boosts and glaze). OK
// reports CallbackType 13 to the callback target (the hub), which removes it.
//
// One request is out at a time for the mailbox and its rows. A handled mail leaves the list by its id
// ("UpdateMailBox" with the row), the rows below it move up. Card gifts show no popup here (their reveal
// belongs to the card screens).
//
// Layout "common/ccbi/MailBoxUI.ccbi", loader "MailBoxUI". GL thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class LayerColor;
class LayoutAnimationManager;
class ScrollView;
class Sprite;
}  // namespace engine

class MailBoxItemUI;

class MailBoxUI : public engine::Layer,
                  public engine::LayoutMemberAssigner,
                  public engine::LayoutSelectorResolver,
                  public engine::LayoutNodeListener,
                  public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/MailBoxUI.ccbi";
    static constexpr const char* kLoaderName = "MailBoxUI";
    static constexpr const char* kUpdateNotification = "UpdateMailBox";
    static constexpr const char* kTouchNotification = "ShopTouchEnable";
    static constexpr float kUpdateInterval = 1.0f / 30.0f;
    static constexpr CallbackType kClosedCallback = static_cast<CallbackType>(13);
    static constexpr float kReadMailWidth = 360.0f;
    enum Pending { PENDING_DELETE_READ = 0, PENDING_RECEIVE_ALL = 1, PENDING_NONE = 2 };
    // Whether receive-all takes gifts of that kind (GIFTTYPE).
    static bool IsReceivable(int giftType);

    static MailBoxUI* create();
    static MailBoxUI* Load(engine::Node* owner);
    ~MailBoxUI() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;

    void SetCallbackTarget(CallbackInterface* target) { m_target = target; }
    void SetMailBoxUI();
    void SetMailList();
    void SetButtonEnable(bool on);
    void SetAnimation(const std::string& name);
    void ShowMailPopUp(std::int32_t mailId);
    void ShowReadMail(std::int32_t mailId);
    void RemoveMail(MailBoxItemUI* row);
    void Update(float dt);

    bool BeginRequest(MailBoxItemUI* row);
    void EndRequest(MailBoxItemUI* row);
    bool IsRequestOut() const { return m_pending != PENDING_NONE || m_pendingRow != nullptr; }

    void doNotification(engine::Ref* object);
    void doTouchEnable(engine::Ref* object);

    void onBtn_ok(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_AllReadMail(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_ok_popup(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_ReadMail_OK(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_ReadMail_Del(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_AllReadMail_OK(engine::Ref* sender, engine::ControlEvent event);

    const std::vector<MailBoxItemUI*>& GetRows() const { return m_rows; }
    bool IsReceivableShown() const { return m_receivable; }
    int GetPending() const { return m_pending; }
    engine::Node* GetMember(const std::string& name) const;
    engine::ControlButton* GetButton(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    MailBoxUI();
    void SetText();
    void PlaceRows();
    void HideAllReadPanel();

    MemberTable m_members;
    engine::Label* _tTitle = nullptr;
    engine::ControlButton* _btnOK = nullptr;
    engine::ScrollView* _svMailList = nullptr;
    engine::Node* _nGradation = nullptr;
    engine::ControlButton* _btnAllRead = nullptr;
    engine::Node* _nMailBox_PopUp = nullptr;
    engine::Label* _tMailTitle_PopUp = nullptr;
    engine::Label* _vUserName_PopUp = nullptr;
    engine::Label* _vGift_PopUp = nullptr;
    engine::Sprite* _sGiftIcon_PopUp = nullptr;
    engine::Sprite* _sLordFrame_PopUp = nullptr;
    engine::Sprite* _sLordImage_PopUp = nullptr;
    engine::Sprite* _sAdmin = nullptr;
    engine::LayerColor* _lLordBg_PopUp = nullptr;
    engine::ControlButton* _btnOK_PopUp = nullptr;
    engine::Node* _cardNode = nullptr;
    engine::Node* _nReadMail = nullptr;
    engine::Sprite* _sLordImage_Read = nullptr;
    engine::Sprite* _sAdmin_Read = nullptr;
    engine::Sprite* _sLordFrame_Read = nullptr;
    engine::Label* _tMailTitle_Read = nullptr;
    engine::Label* _vUserName_Read = nullptr;
    engine::Label* _tReadMail = nullptr;
    engine::ScrollView* _scrollReadMail = nullptr;
    engine::ControlButton* _btnOK_Read = nullptr;
    engine::ControlButton* _btnDel_Read = nullptr;
    engine::Node* _nAllReadMail = nullptr;
    engine::Node* _nAllReadGradation = nullptr;
    engine::ScrollView* _scrollMailList = nullptr;
    engine::ControlButton* _btnOK_AllRead = nullptr;

    engine::LayoutAnimationManager* m_animations = nullptr;
    CallbackInterface* m_target = nullptr;
    std::vector<MailBoxItemUI*> m_rows;  // owned by the scroll container
    MailBoxItemUI* m_pendingRow = nullptr;
    bool m_receivable = false;
    int m_pending = PENDING_NONE;
    std::int32_t m_readMailId = 0;
};
