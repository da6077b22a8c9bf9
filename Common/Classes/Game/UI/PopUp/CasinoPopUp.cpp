/*
 * Runs the bowl game as a state machine over m_step. updatePopUp carries out the current step,
 * OnAnimationEnd moves on when an animation finishes, and the reply steps move on where the game
 * waits for a decision. The buttons never change the step; they leave a request in m_request. A
 * round runs 4, 5, 6, 7, or 4, 9, 5, 6, 7 with a bonus, and then either 1, 2, 3 and back to 4, or
 * 8 to close. The winning bowl must be set before a Bowl reply, the bonus bowl before the shuffle
 * ends.
 */
#include "Common/Classes/Game/UI/PopUp/CasinoPopUp.h"

#include "Common/Classes/Game/UI/PopUp/CountDownWidget.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

constexpr int kSoundPlayOn = 0;
constexpr int kSoundBowl = 1;
constexpr int kSoundStop = 2;

void SetOpacity(engine::Node* node, std::uint8_t opacity) {
    if (node != nullptr) node->setOpacity(opacity);
}

// True while the finger is down on the button or moves within it; any other event counts as
// released.
bool Pressing(engine::ControlEvent event) {
    return event == engine::control_event::kTouchDown || event == engine::control_event::kDragInside;
}

}  // namespace

CasinoPopUp* CasinoPopUp::create() {
    auto* popup = new CasinoPopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// The strings are the keys for the layout's nodes and handlers, so renaming a member must leave
// its string alone.
CasinoPopUp::CasinoPopUp() : MatchPopUpBase(kKind, kOpenCode) {
    Declare("_btnStart", _btnStart);
    Declare("_vBet", _vBet);
    Declare("_sIcon", _sIcon);
    Declare("_btnStop", _btnStop);
    Declare("_tStop", _tStop);
    Declare("_btnBowl1", _btnBowl1);
    Declare("_btnBowl2", _btnBowl2);
    Declare("_sFocus_1", _sFocus_1);
    Declare("_sFocus_2", _sFocus_2);
    Declare("_sBall", _sBall);
    Declare("_vReward_3", _vReward_3);
    Declare("_sRewardImage", _sRewardImage);
    Declare("_sBoard_3", _sBoard_3);
    Declare("_sBoardAni_3", _sBoardAni_3);
    Declare("_sDealer", _sDealer);
    Declare("_sEyeImage", _sEyeImage);
    Declare("_tStaticBonusEye", _tStaticBonusEye);
    Declare("_tStaticBonus", _tStaticBonus);
    Declare("_tStaticActiveBonus", _tStaticActiveBonus);
    Declare("_nodeBonusEffect", _nodeBonusEffect);
    Handle("onBtn_start", &CasinoPopUp::onBtn_start);
    Handle("onBtn_stop", &CasinoPopUp::onBtn_stop);
    Handle("onBtn_bowl1", &CasinoPopUp::onBtn_bowl1);
    Handle("onBtn_bowl2", &CasinoPopUp::onBtn_bowl2);
}

bool CasinoPopUp::init() {
    SetPayload(kOpenCode);
    if (!PopUpBase::init()) return false;
    // Registered only after the base init succeeded: create() deletes a failed popup directly,
    // without the onExit that removes the observer.
    engine::NotificationCenter::getInstance().addObserver(this, &CasinoPopUp::doNotificationInCasino,
                                                          kTimeOutNotification);
    return true;
}

void CasinoPopUp::onExit() {
    engine::NotificationCenter::getInstance().removeObserver(this, kTimeOutNotification);
    MatchPopUpBase::onExit();
}

// Resets the game to stage 1 with nothing won and starts the first shuffle at once. The winning
// and bonus bowls are not reset; they keep what their setters last stored.
void CasinoPopUp::setPopUp(bool interactive, const std::string& lordResourceName) {
    m_stage = 1;
    m_step = 3;
    m_chosenBowl = 0;
    m_winnings = 0;
    m_interactive = interactive;
    m_countDownShown = false;
    setText();
    SetEyeImage(_sEyeImage, lordResourceName);
    Start();
    SetLabel(_vReward_3, IntToStringComma(kStagePrize[1]));
}

void CasinoPopUp::Start() {
    m_request = kNoRequest;
    m_step = 4;
    SetAnswer(ANSWER_YES);
    updatePopUp();
}

// Leaves m_winnings alone: stopping in stage 2 closes with the 5000 won in stage 1, stopping
// before the first right pick closes with 0.
void CasinoPopUp::Stop() {
    m_request = kNoRequest;
    m_step = 8;
    SetAnswer(ANSWER_NO);
    updatePopUp();
}

void CasinoPopUp::Bowl(int bowl) {
    m_request = kNoRequest;
    m_chosenBowl = bowl;
    m_step = 6;
    updatePopUp();
}

void CasinoPopUp::setButtons(bool on) {
    for (engine::ControlButton* button : {_btnStart, _btnStop}) {
        SetButtonEnabled(button, on);
        SetShown(button, on);
    }
    SetShown(_tStop, on);
    SetShown(_vBet, on);
    SetShown(_sIcon, on);
}

void CasinoPopUp::bowlTouchEnable(bool on) {
    SetButtonEnabled(_btnBowl1, on);
    SetButtonEnabled(_btnBowl2, on);
    // Once a bonus has revealed a bowl, the other one stays closed to touches even when on is
    // true: with m_bonusBowl 1, _btnBowl2 is disabled again.
    if (m_bonusUsed) SetButtonEnabled(m_bonusBowl == 1 ? _btnBowl2 : _btnBowl1, false);
}

// Moves the ball to the x of the given bowl and keeps its y; any other number, 0 included, leaves
// it where it is.
void CasinoPopUp::casinoResult(int bowl) {
    if (_sBall == nullptr) return;
    float x = 0.0f;
    if (bowl == 1) {
        x = -60.0f;
    } else if (bowl == 2) {
        x = 60.0f;
    } else if (bowl == 3) {
        x = 421.0f;
    } else {
        return;
    }
    _sBall->setPosition(engine::Vec2(x, _sBall->getPosition().y));
}

void CasinoPopUp::setText() {
    SetLabel(_tStop, Text("ui_text_btnstop"));
    SetLabel(_tStaticActiveBonus, Text("popup_casino_active_bonus"));
    SetLabel(_tStaticBonus, Text("popup_casino_bonus"));
    SetLabel(_tStaticBonusEye, Text("casinopopup_bonuseye"));
}

// An interactive popup starts each update with everything enabled, and the step then switches off
// what it does not offer. A display-only popup skips that, so steps 3 and 5 switch off explicitly
// what the interactive one keeps.
void CasinoPopUp::updatePopUp() {
    if (m_interactive) {
        setButtons(true);
        bowlTouchEnable(true);
    }
    // Taken before step 7 clears m_chosenBowl; 0 means no pick and cannot win.
    const bool rightPick = m_chosenBowl != 0 && m_chosenBowl == m_winningBowl;
    switch (m_step) {
        case 1:
        case 2:
            RunAnimation(m_step == 1 ? "CasinoPopUp_changeIn" : "CasinoPopUp_changeOut");
            setButtons(false);
            bowlTouchEnable(false);
            break;
        // No animation is started here, so the popup stays in this step until Start or Stop is
        // called.
        case 3:
            bowlTouchEnable(false);
            if (m_interactive) {
                setCountDownUIInCasino(kCountDownSeconds);
            } else {
                setButtons(false);
            }
            break;
        case 4:
            RunAnimation("CasinoPopUp_ani");
            setButtons(false);
            bowlTouchEnable(false);
            break;
        case 5:
            setButtons(false);
            if (m_interactive) {
                RunAnimation("CasinoPopUp_Loop");
            } else {
                bowlTouchEnable(false);
            }
            break;
        case 6:
            setButtons(false);
            bowlTouchEnable(false);
            casinoResult(m_winningBowl);
            if (rightPick) {
                SetShown(_nodeBonusEffect, m_bonusUsed);
                // Makes the bowls opaque again after the bonus reveal faded them to 60.
                if (m_bonusUsed) {
                    SetOpacity(_btnBowl1, 255);
                    SetOpacity(_btnBowl2, 255);
                }
                RunAnimation("CasinoPopUp_aniEnd");
            } else {
                RunAnimation("CasinoPopUp_aniEndLose");
            }
            break;
        case 7:
            // A right pick in stage 1 sets the winnings to 5000 and goes on to stage 2 by way of
            // step 1; a right pick in stage 3 sets 20000 and ends the game.
            if (!rightPick) {
                m_winnings = 0;
                m_step = 8;
            } else if (m_stage >= 3) {
                m_winnings = kStagePrize[3];
                m_step = 8;
            } else {
                m_winnings = kStagePrize[m_stage];
                ++m_stage;
                m_step = 1;
            }
            m_chosenBowl = 0;
            // The nested call carries out the new step, label updates included, so this one
            // returns without repeating them.
            updatePopUp();
            return;
        case 8:
            HideCountDownUIInCasino();
            setButtons(false);
            bowlTouchEnable(false);
            // The close comes last and returns at once, so no member is touched after it.
            CloseWithCode();
            return;
        case 9:
            RunAnimation("CasinoPopUp_Effect");
            setButtons(false);
            bowlTouchEnable(false);
            break;
        default:
            break;
    }
    // The range check guards the index into kStagePrize. In stages 2 and 3 _vReward_3 is left
    // alone here: it keeps the old prize through step 1 and changes in OnAnimationEnd, between the
    // two animations.
    if (m_stage >= 1 && m_stage <= 3) {
        if (m_stage == 1) SetLabel(_vReward_3, IntToStringComma(kStagePrize[1]));
        SetLabel(_vBet, IntToStringComma(kStagePrize[m_stage]));
        SetOpacity(_vReward_3, 255);
        SetShown(_sBoard_3, true);
        SetShown(_sBoardAni_3, true);
    }
}

// Goes by m_step and ignores the animation's name. A step not listed, such as 5, stays as it is,
// but updatePopUp still runs again and replays the loop.
void CasinoPopUp::OnAnimationEnd(const std::string&) {
    switch (m_step) {
        case 1:
            if (m_stage == 2 || m_stage == 3) {
                SetLabel(_vReward_3, IntToStringComma(kStagePrize[m_stage]));
                // The anchor keeps the picture hanging from its top centre; it is set only when
                // ShowFrame reports success.
                if (ShowFrame(_sRewardImage, m_stage == 2 ? "UI_gamble_9000.png" : "UI_gamble_27000.png"))
                    _sRewardImage->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
            }
            m_step = 2;
            break;
        case 2:
            m_step = 3;
            break;
        case 4:
            // The bonus bowl is not cleared here, so it holds for later shuffles until
            // SetBonusBowl changes it. With bowl 1, the focus and the button of bowl 2 go off.
            if (m_bonusBowl != 0) {
                m_step = 9;
                m_bonusUsed = true;
                SetShown(m_bonusBowl == 1 ? _sFocus_2 : _sFocus_1, false);
                SetButtonEnabled(m_bonusBowl == 1 ? _btnBowl2 : _btnBowl1, false);
            } else {
                // Started here and not in updatePopUp's step 5, where a replay of the loop would
                // restart it.
                if (m_interactive) setCountDownUIInCasino(kCountDownSeconds);
                m_step = 5;
                m_bonusUsed = false;
                SetShown(_sFocus_1, true);
                SetShown(_sFocus_2, true);
            }
            break;
        case 6:
            m_step = 7;
            break;
        case 9:
            // Opacity 60 of 255 makes the bowls see-through for the reveal; the time to pick
            // starts only now.
            SetOpacity(_btnBowl1, 60);
            SetOpacity(_btnBowl2, 60);
            if (m_interactive) setCountDownUIInCasino(kCountDownSeconds);
            m_step = 5;
            casinoResult(m_bonusBowl);
            break;
        default:
            break;
    }
    updatePopUp();
}

// Replaces a running count-down. The flag follows GetCountDownUI, because without an installed
// maker no widget appears.
void CasinoPopUp::setCountDownUIInCasino(float seconds) {
    HideCountDownUIInCasino();
    setCountDownUI(seconds, kCountDownType, -1);
    m_countDownShown = GetCountDownUI() != nullptr;
}

void CasinoPopUp::HideCountDownUIInCasino() {
    if (!m_countDownShown) return;
    HideCountDownUI();
    m_countDownShown = false;
}

void CasinoPopUp::doNotificationInCasino(engine::Ref* payload) {
    // Only this popup's own count-down, while it is shown.
    const CountDownWidget* own = GetCountDownUI();
    if (!m_countDownShown || own == nullptr || payload == nullptr || own->GetExpiryPayload() != payload)
        return;
    // Cleared before the stop handler runs, so that it does not hide a widget that has already
    // expired. The handler's own checks still apply: with a request pending the expiry does
    // nothing.
    m_countDownShown = false;
    onBtn_stop(_btnStop, engine::control_event::kTouchUpInside);
}

void CasinoPopUp::onBtn_start(engine::Ref*, engine::ControlEvent event) {
    // Sliding off the button shows the bet and icon again. A touch-up inside leaves them hidden
    // until setButtons shows them.
    if (event != engine::control_event::kTouchUpInside) {
        const bool pressing = Pressing(event);
        SetShown(_vBet, !pressing);
        SetShown(_sIcon, !pressing);
        return;
    }
    if (m_request != kNoRequest || m_step != 3) return;
    if (m_interactive) HideCountDownUIInCasino();
    SoundManager::Instance()->PlayEffectSound(kSoundPlayOn);
    m_request = kPlayOn;
    SetShown(_btnStart, false);
}

void CasinoPopUp::onBtn_stop(engine::Ref*, engine::ControlEvent event) {
    if (event != engine::control_event::kTouchUpInside) {
        SetShown(_tStop, !Pressing(event));
        return;
    }
    // Steps 3 and 5 are the two waits with a count-down, and its expiry comes through this handler
    // too.
    if (m_request != kNoRequest || (m_step != 3 && m_step != 5)) return;
    if (m_interactive) HideCountDownUIInCasino();
    SoundManager::Instance()->PlayEffectSound(kSoundStop);
    m_request = kStopRequest;
    SetShown(_btnStop, false);
}

void CasinoPopUp::onBowl(int bowl) {
    // The pending request refuses a second touch even if updatePopUp has enabled the bowls again
    // in the meantime.
    if (m_request != kNoRequest || m_step != 5) return;
    if (m_interactive) HideCountDownUIInCasino();
    SoundManager::Instance()->PlayEffectSound(kSoundBowl);
    m_request = bowl == 1 ? kBowl1 : kBowl2;
    bowlTouchEnable(false);
}
