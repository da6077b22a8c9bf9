// The yes/no question with a 10-second count-down (popup kind 7, opened as popup type 19; "PopUp" 36
// open). Its close is announced on "PopUp_TwoButton" with the popup itself as the object (observers
// read its answer), never on "PopUp". A count-down time-out answers no. It can show an artifice, or an
// artifice offered in exchange for the one held.
// Layout "common/ccbi/TwoButtonPopUp.ccbi", loader "TwoButtonPopUp". GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

class TwoButtonPopUp : public PopUpBase {
public:
    static constexpr int kKind = 7;
    static constexpr int kOpenCode = 36;
    static constexpr const char* kCloseNotification = "PopUp_TwoButton";
    static constexpr float kCountDownSeconds = 10.0f;

    static TwoButtonPopUp* create();
    ~TwoButtonPopUp() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // mode 1 hides the cancel button and both card pictures (a one-button notice). The count-down runs on
    // the HUD's default holder, or on the player's.
    void SetPopUp(int mode, const std::string& text);
    void SetPopUp(int mode, const std::string& text, int player);
    // The pictures of the held artifice and, when offered is not 0, of the one offered instead.
    void SetArtifice(int current, int offered);

    void onBtn_ok(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_cancel(engine::Ref* sender, engine::ControlEvent event);
    void keyBackClicked() override;
    const char* GetCloseNotification() const override { return kCloseNotification; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    Members GetDeclaredMembers() const override;

protected:
    void PostClose() override;

private:
    TwoButtonPopUp() : PopUpBase(kKind, kOpenCode) {}
    void Answer(int answer, int sound);

    engine::Sprite* _oldCardSprite = nullptr;
    engine::Sprite* _newCardSprite = nullptr;
    engine::Sprite* _contentSprite = nullptr;
    engine::Label* _contentLabel = nullptr;
    engine::ControlButton* _btnCancel = nullptr;
    engine::ControlButton* _btnOK = nullptr;
    engine::Label* _tImageAlertTitle = nullptr;
    engine::Node* _changeNode = nullptr;
    bool m_countDownStarted = false;
};
