// The coupon-code input dialog (opened as popup type 42; not a popup base: no dimming, no "PopUp"
// codes). Its owner polls the OK and cancel flags and shows the server's answer with SetText.
// Layout "common/ccbi/AlertPopUp_Input.ccbi", loader "AlertPopUp_Input". GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Engine/Controls/EditBox.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class LayoutAnimationManager;
}  // namespace engine

enum _CouponError : int { COUPON_SUCCESS = 0, COUPON_INVALID = 1, COUPON_LIMIT = 2, COUPON_USED = 3 };

class AlertPopUp_Input : public engine::Layer,
                         public engine::LayoutMemberAssigner,
                         public engine::LayoutSelectorResolver,
                         public engine::LayoutNodeListener,
                         public engine::EditBoxDelegate,
                         public IBoundMemberList {
public:
    static constexpr float DEFULT_POPUP_DISAPPEAR = 1.0f;
    static constexpr const char* kLayoutFile = "common/ccbi/AlertPopUp_Input.ccbi";
    static constexpr const char* kLoaderName = "AlertPopUp_Input";
    static constexpr const char* kEffectTimeline = "effect";
    static constexpr int kMaxLength = 16;

    static AlertPopUp_Input* create();
    // Reads the dialog for the parent (the caller adds it); null when the file cannot be read.
    static AlertPopUp_Input* Load(engine::Node* parent);
    ~AlertPopUp_Input() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void onBtn_OK(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Cancel(engine::Ref* sender, engine::ControlEvent event);
    void keyBackClicked() override;
    // Hides the input and both buttons and shows the result text of the code (other values: empty).
    void SetText(_CouponError result);

    bool IsOK() const { return m_ok; }
    bool IsCancel() const { return m_cancel; }
    engine::EditBox* GetEditBox() const { return m_editBox; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    void editBoxReturn(engine::EditBox*) override {}
    Members GetDeclaredMembers() const override;

private:
    AlertPopUp_Input() = default;
    void BuildEditBox();

    engine::ControlButton* _btnOK = nullptr;
    engine::ControlButton* _btnCancel = nullptr;
    engine::Label* _contentLabel = nullptr;
    engine::Node* _editBoxLayer = nullptr;
    engine::Label* _tResultText = nullptr;
    engine::Node* _nEditBox = nullptr;
    engine::EditBox* m_editBox = nullptr;  // retained
    engine::LayoutAnimationManager* m_animations = nullptr;
    bool m_ok = false;
    bool m_cancel = false;
};
