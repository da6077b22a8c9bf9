// The options popup of the lobby's top bar: sound switches for effects and music, the switch that shows
// or hides the player's national flag, coupon entry, the member number and the application's version, a
// help button for the options help page, and OK, which saves the sound settings and asks the owner to
// close the popup (CallbackType 9).
//
// The flag and the coupon go to the lobby service and are polled every 1/30 s; while one of them is out
// every button of the popup is off, so that a second request cannot take the first one's answer. The
// member number is the account's uid × 7 + 1356200, in 64 bits (never negative for a valid uid).
//
// Layout "common/ccbi/OptionUIU8.ccbi", loader "OptionUIU8" (members and handlers in the .cpp).
// GL thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Controls/EditBox.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
}  // namespace engine

class HtmlTopUI;

class OptionUIU8 : public engine::Layer,
                   public engine::LayoutMemberAssigner,
                   public engine::LayoutSelectorResolver,
                   public engine::LayoutNodeListener,
                   public engine::EditBoxDelegate,
                   public CallbackInterface,
                   public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/OptionUIU8.ccbi";
    static constexpr const char* kLoaderName = "OptionUIU8";
    static constexpr float kUpdateInterval = 1.0f / 30.0f;
    static constexpr CallbackType kClosedCallback = static_cast<CallbackType>(9);
    static constexpr CallbackType kHelpClosedCallback = static_cast<CallbackType>(14);
    static constexpr int kCouponLength = 16;
    enum Pending { PENDING_FLAG = 0, PENDING_COUPON = 1, PENDING_NONE = 2 };

    static OptionUIU8* create();
    static OptionUIU8* Load(engine::Node* owner);
    ~OptionUIU8() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;

    void SetOwner(CallbackInterface* owner) { m_owner = owner; }
    void Callback(CallbackType type, engine::Ref* object) override;
    void Update(float dt);

    // uid × 7 + 1356200.
    static long long MemberNumber(std::int32_t uid);
    // The result text of a coupon answer: 0 invalid, 1 over the limit, 2 used, 3 accepted.
    void SetCouponText(int code);
    void SetButtonEnable(bool on);

    void onBtn_effect(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_bgm(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_flag(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_CouponOK(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_help(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_ok(engine::Ref* sender, engine::ControlEvent event);

    void editBoxEditingDidBegin(engine::EditBox* box) override;
    void editBoxReturn(engine::EditBox*) override {}

    int GetPending() const { return m_pending; }
    HtmlTopUI* GetHelpPage() const { return m_help; }
    engine::EditBox* GetCouponBox() const { return m_couponBox; }
    engine::ControlButton* GetButton(const std::string& member) const;
    engine::Label* GetLabel(const std::string& member) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    OptionUIU8();
    void SetText();
    void SetButtonText();
    void SetSoundBGM();
    void SetSoundEffect();
    void SetCoupon();
    void EndRequest();

    CallbackInterface* m_owner = nullptr;
    int m_pending = PENDING_NONE;
    MemberTable m_members;
    engine::Label* _tEffect = nullptr;
    engine::Label* _tBGM = nullptr;
    engine::Label* _tFlag = nullptr;
    engine::ControlButton* _btnEffect = nullptr;
    engine::ControlButton* _btnBgm = nullptr;
    engine::ControlButton* _btnFlag = nullptr;
    engine::Label* _contentLabel = nullptr;
    engine::Node* _editBoxLayer = nullptr;
    engine::Node* _nEditBox = nullptr;
    engine::EditBox* m_couponBox = nullptr;  // retained
    engine::Label* _tResultText = nullptr;
    engine::ControlButton* _btnCouponOK = nullptr;
    HtmlTopUI* m_help = nullptr;  // retained while open
    engine::Label* _tHelp_Tip = nullptr;
    engine::ControlButton* _btnHelp = nullptr;
    engine::Label* _tMemberTitle = nullptr;
    engine::Label* _tMemberNumber = nullptr;
    engine::Label* _tVersion = nullptr;
    engine::ControlButton* _btnOk = nullptr;
};
