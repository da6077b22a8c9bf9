/*
 * Functions without state of their own that act on whatever widgets the caller passes, reading the
 * mute state from SoundManager and the account and lobby from ServiceSystem. The coupon runs in
 * steps: ResetCoupon makes or empties the box, SendCoupon posts its text, and once the lobby's
 * command is done the caller turns status and result into a line number with CouponLine for
 * ShowCouponLine.
 */
#include "Common/Classes/Game/UI/Lobby/OptionRows.h"

#include <string>

#include "Common/Classes/Game/UI/Login/LoginForms.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/EditBox.h"
#include "Engine/Sprites/Label.h"

namespace {

constexpr int kButtonSound = 1;
constexpr int kLobbyMusic = 2;

// The lobby's coupon results.
constexpr int kCouponInvalid = 8;
constexpr int kCouponUsed = 9;
constexpr int kCouponLimit = 10;

}  // namespace

namespace OptionRows {

void ShowEffect(engine::ControlButton* toggle) {
    if (toggle != nullptr) toggle->setHighlighted(!SoundManager::Instance()->IsEffectMute());
}

void ShowBgm(engine::ControlButton* toggle) {
    if (toggle != nullptr) toggle->setHighlighted(!SoundManager::Instance()->m_bgmMute);
}

void ToggleEffect(engine::ControlButton* toggle) {
    SoundManager* sound = SoundManager::Instance();
    // The click goes out under the old mute state, before the next line flips it.
    sound->PlayEffectSound(kButtonSound);
    sound->SetEffectMute(!sound->IsEffectMute());
    ShowEffect(toggle);
}

void ToggleBgm(engine::ControlButton* toggle) {
    SoundManager* sound = SoundManager::Instance();
    sound->PlayEffectSound(kButtonSound);
    sound->m_bgmMute = !sound->m_bgmMute;
    // Tests the state just flipped: muted stops the music, unmuted starts it again from SetBGM.
    if (sound->m_bgmMute) {
        sound->StopBGM();
    } else {
        sound->SetBGM(kLobbyMusic, true);
    }
    ShowBgm(toggle);
}

void AskFlag(engine::Node* owner, engine::ControlButton* toggle) {
    const bool show = !ServiceSystem::Instance()->GetAccount().userInfo.showNationalFlag;
    IndicatorManager::Instance()->Start(owner);
    ServiceSystem::Instance()->GetLobby().NationalFlagOnOff(show);
    // Lit ahead of the answer, while the account keeps its old value; the caller sets the light
    // from the account once the lobby is done.
    if (toggle != nullptr) toggle->setHighlighted(show);
}

void ResetCoupon(engine::Node* holder, const engine::Node* layer, int maxLength,
                 engine::EditBoxDelegate* delegate, engine::EditBox*& box, engine::Label* result) {
    if (box == nullptr && holder != nullptr) {
        LoginForms::EditBoxStyle style;
        style.fontSize = 24.0f;
        style.maxLength = maxLength;
        engine::EditBox* made = LoginForms::MakeEditBox(layer, style, delegate);
        if (made != nullptr) {
            // Two references are taken, this one for the caller's pointer and one by holder; the
            // caller has to release its own.
            engine::safeAssign(box, made);
            holder->addChild(box);
        }
    }
    if (box != nullptr) box->setText(std::string());
    LoginForms::Show(result, false);
}

void SendCoupon(engine::Node* owner, const engine::EditBox* box) {
    ServiceSystem::Instance()->GetLobby().CouponInput(box != nullptr ? box->getText() : std::string());
    IndicatorManager::Instance()->Start(owner);
}

int CouponLine(int status, int result) {
    if (status == GameLobby::kSucceeded) return 3;
    if (result == kCouponInvalid) return 0;
    if (result == kCouponLimit) return 1;
    if (result == kCouponUsed) return 2;
    return -1;
}

void ShowCouponLine(engine::EditBox* box, engine::Label* result, int line) {
    // Emptied before the label is checked, so a missing label does not keep the old text in the
    // box.
    if (box != nullptr) box->setText(std::string());
    if (result == nullptr) return;
    result->setVisible(true);
    static const char* const kTexts[] = {"coupon_msg_invalid", "coupon_msg_limit", "coupon_msg_used",
                                         "coupon_msg_success"};
    if (line >= 0 && line <= 3) result->setString(LoginForms::Text(kTexts[line]));
}

}  // namespace OptionRows
