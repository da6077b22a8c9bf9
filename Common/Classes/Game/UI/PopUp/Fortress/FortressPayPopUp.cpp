/*
 * Offers the choice between paying and fighting at a fortress and reports one answer. The
 * constructor registers the layout members and handlers by name, init subscribes to the time-out
 * notification, and SetPopUp then fills the popup from the match data and starts the count-down.
 * Both buttons, the back key and the time-out end in Close, where m_closed lets only the first of
 * them answer. m_exhausted, set in SetPopUp, decides whether the siege button works and what a
 * time-out answers.
 */
#include "Common/Classes/Game/UI/PopUp/Fortress/FortressPayPopUp.h"

#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/UI/PopUp/CountDownWidget.h"
#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpContext.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// True while the finger rests on the button. The handlers hide the button's label for these events
// and show it again for the others except the release inside, so a drag off the button restores
// the text.
bool Pressing(engine::ControlEvent event) {
    return event == engine::control_event::kTouchDown || event == engine::control_event::kDragInside;
}

}  // namespace

FortressPayPopUp* FortressPayPopUp::create() {
    auto* popup = new FortressPayPopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

FortressPayPopUp::FortressPayPopUp() : MatchPopUpBase(kKind, kOpenCode) {
    Declare("_rootNode", _rootNode);
    Declare("_fortressNameLabel", _fortressNameLabel);
    Declare("_fortressSizeSprite", _fortressSizeSprite);
    Declare("_fortressImgSprite", _fortressImgSprite);
    Declare("_fortressMilitaryLabel", _fortressMilitaryLabel);
    Declare("_cancelLabel", _cancelLabel);
    Declare("_siegeLabel", _siegeLabel);
    Declare("_cancelButton", _cancelButton);
    Declare("_siegeButton", _siegeButton);
    Declare("_exhaustionNode", _exhaustionNode);
    Handle("onCancel", &FortressPayPopUp::onCancel);
    Handle("onSiege", &FortressPayPopUp::onSiege);
}

bool FortressPayPopUp::init() {
    SetPayload(kOpenCode);
    if (!PopUpBase::init()) return false;
    setKeypadEnabled(true);
    // Subscribes once, after the base init has succeeded; onExit takes the subscription back.
    engine::NotificationCenter::getInstance().addObserver(this, &FortressPayPopUp::doNotification,
                                                          kTimeOutNotification);
    return true;
}

void FortressPayPopUp::onExit() {
    engine::NotificationCenter::getInstance().removeObserver(this, kTimeOutNotification);
    MatchPopUpBase::onExit();
}

void FortressPayPopUp::SetPopUp(int fortressId, int player, int) {
    m_fortressId = fortressId;
    m_player = player;
    const GamePlayingData* match = Match();
    const GameFortressData* fortress = match != nullptr ? match->GetFortressData(fortressId) : nullptr;
    // A non-null fortress implies a non-null match, so match needs no second check here.
    const GamePlayerData* owner =
        fortress != nullptr ? match->GetPlayerData(fortress->GetOwnerPlayerIndex()) : nullptr;
    const _FORTRESS_DATA* row = FortressRow(fortressId);
    // Without fortress data the popup still opens, with size 4, colour 4 and a military value of
    // 0.
    const int size = fortress != nullptr ? fortress->GetSize() : 4;
    SetCastleType(_fortressSizeSprite, size);
    SetCastle(_fortressImgSprite, size, owner != nullptr ? owner->GetColor() : 4);
    // The anchor is the middle of the bottom edge, so castle pictures of different heights stand
    // on the same spot.
    if (_fortressImgSprite != nullptr) _fortressImgSprite->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    SetLabel(_fortressNameLabel, row != nullptr ? row->name : std::string());
    SetLabel(_fortressMilitaryLabel, IntToManString(fortress != nullptr ? fortress->GetMilitary() : 0));
    SetText();
    RunAnimation("FortressPayPopUp_Start");
    // A tutorial game starts no count-down and skips the exhaustion check, so m_exhausted keeps
    // its initial true there. Code that reads it must consider the tutorial first, as onSiege
    // does.
    if (!IsTutorialGame()) {
        setCountDownUI(kCountDownSeconds, kCountDownType, player);
        m_exhausted = match != nullptr && match->CheckExhaustion(player);
        if (m_exhausted) {
            SetButtonEnabled(_siegeButton, false);
            if (_siegeButton != nullptr) _siegeButton->setOpacity(180);
            SetShown(_exhaustionNode, true);
            SetShown(_siegeLabel, false);
        } else {
            SetShown(_exhaustionNode, false);
        }
    } else {
        if (_cancelLabel != nullptr) _cancelLabel->setColor(engine::Color3B(166, 166, 166));
        SetButtonEnabled(_cancelButton, false);
        if (_cancelButton != nullptr) _cancelButton->setOpacity(100);
        SetShown(_exhaustionNode, false);
    }
}

void FortressPayPopUp::SetText() {
    SetLabel(_cancelLabel, Text("popup_fortresspay_cancel"));
    SetLabel(_siegeLabel, Text("popup_fortresspay_siege"));
}

// m_closed is set before the other calls, so a second press or a late time-out cannot replace the
// answer already given.
void FortressPayPopUp::Close(int answer) {
    if (m_closed) return;
    m_closed = true;
    SetAnswer(answer);
    HideCountDownUI();
    CloseWithCode();
}

void FortressPayPopUp::onSiege(engine::Ref*, engine::ControlEvent event) {
    // The siege lock stops only the button; a time-out calls Close directly and can still answer
    // with the fight.
    if (m_siegeLock || m_closed) return;
    if (event != engine::control_event::kTouchUpInside) {
        SetShown(_siegeLabel, !Pressing(event));
        return;
    }
    if (!MatchPopUpContext::Get().IsPopUpInputAllowed()) {
        // The touch-down hid the label, so a refused release has to bring it back.
        SetShown(_siegeLabel, true);
        return;
    }
    const bool tutorial = IsTutorialGame();
    if (!tutorial && m_exhausted) return;  // nobody to fight with
    Close(kFight);
    // Posted after Close, using the flag read before it, so no member is needed once the popup has
    // closed.
    if (tutorial) engine::NotificationCenter::getInstance().postNotification(kTutorialSiegeNotification);
}

void FortressPayPopUp::onCancel(engine::Ref*, engine::ControlEvent event) {
    if (m_closed) return;
    if (event != engine::control_event::kTouchUpInside) {
        SetShown(_cancelLabel, !Pressing(event));
        return;
    }
    if (!MatchPopUpContext::Get().IsPopUpInputAllowed()) {
        SetShown(_cancelLabel, true);
        return;
    }
    Close(kPay);
}

void FortressPayPopUp::keyBackClicked() {
    // Passed on as a release inside the cancel button, so the input check in onCancel applies to
    // the key as well.
    if (!IsTutorialGame()) onCancel(_cancelButton, engine::control_event::kTouchUpInside);
}

void FortressPayPopUp::doNotification(engine::Ref* payload) {
    const CountDownWidget* own = GetCountDownUI();
    // Compares payload pointers, because the notification name alone does not tell whose
    // count-down ran out.
    if (m_closed || own == nullptr || payload == nullptr || own->GetExpiryPayload() != payload) return;
    Close(m_exhausted ? kPay : kFight);
}
