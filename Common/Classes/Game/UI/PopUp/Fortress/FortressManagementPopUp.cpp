/*
 * Prices, shows and answers the offers for one fortress. setPopUp takes a snapshot of the player's
 * soldiers, the garrison and the size, derives the two corrections an upgrade price needs, then
 * fills the labels and switches the buttons. Labels and buttons both go through OfferPrice, so
 * what is shown and what is allowed agree. SetFortressInfo shows either _m_Node, with the single
 * offer m_m, or _s_Node, with the pair m_s1 and m_s2. The button handlers end in Confirm or
 * Cancel, which store the answer before closing, and m_closed lets only the first of them through.
 */
#include "Common/Classes/Game/UI/PopUp/Fortress/FortressManagementPopUp.h"

#include "Common/Classes/Data/DataCalculator.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpContext.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

constexpr int kSoundConfirm = 0;
constexpr int kSoundCancel = 2;
constexpr int kManifestoPercent = 40;
const engine::Color3B kUnaffordable(120, 190, 190);
const engine::Color3B kTutorialGrey(166, 166, 166);

void Disable(engine::ControlButton* button, engine::Label* label, const engine::Color3B& colour) {
    if (button != nullptr) {
        button->setEnabled(false);
        button->setOpacity(63);
    }
    if (label != nullptr) label->setColor(colour);
}

void Enable(engine::ControlButton* button) {
    if (button == nullptr) return;
    button->setEnabled(true);
    button->setOpacity(255);
}

// The two events during which the finger rests on the button; Confirm and Cancel hide the button's
// label for these and show it again for the other unfinished ones.
bool Pressing(engine::ControlEvent event) {
    return event == engine::control_event::kTouchDown || event == engine::control_event::kDragInside;
}

}  // namespace

// One value shared by all popups of this class. setPopUp reads it, so it has to be set before that
// call, and onExit puts it back to false for the next popup.
bool FortressManagementPopUp::bCancelEnableForTuturial = false;

FortressManagementPopUp* FortressManagementPopUp::create() {
    auto* popup = new FortressManagementPopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

FortressManagementPopUp::FortressManagementPopUp() : MatchPopUpBase(kKind, kOpenCode) {
    Declare("_m_Node", _m_Node);
    Declare("_s_Node", _s_Node);
    Declare("_m_vFortressName", m_m.name);
    Declare("_m_sFortressSize", m_m.sizeIcon);
    Declare("_m_sFortress", m_m.castle);
    Declare("_m_vMilitary", m_m.military);
    Declare("_m_sLabelBack", m_m.labelBack);
    Declare("_m_tDiscountValue", m_m.discount);
    Declare("_m_tStaticTextOff", m_m.discountText);
    Declare("_m_btnOK", m_m.ok);
    Declare("_m_btnCancel", _m_btnCancel);
    Declare("_m_tBtnOk", m_m.okText);
    Declare("_m_tBtnCancel", _m_tBtnCancel);
    Declare("_s1_vFortressName", m_s1.name);
    Declare("_s1_sFortressSize", m_s1.sizeIcon);
    Declare("_s1_sFortress", m_s1.castle);
    Declare("_s1_vMilitary", m_s1.military);
    Declare("_s1_sLabelBack", m_s1.labelBack);
    Declare("_s1_tDiscountValue", m_s1.discount);
    Declare("_s1_tStaticTextOff", m_s1.discountText);
    Declare("_s1_btnOK", m_s1.ok);
    Declare("_s1_tBtnOk", m_s1.okText);
    // The second offer declares no name and no size picture, so those two pointers stay null and
    // SetFortressInfo fills neither.
    Declare("_s2_sFortress", m_s2.castle);
    Declare("_s2_vMilitary", m_s2.military);
    Declare("_s2_sLabelBack", m_s2.labelBack);
    Declare("_s2_tDiscountValue", m_s2.discount);
    Declare("_s2_tStaticTextOff", m_s2.discountText);
    Declare("_s2_btnOK", m_s2.ok);
    Declare("_s2_tBtnOk", m_s2.okText);
    Declare("_s_btnCancel", _s_btnCancel);
    Declare("_s_tBtnCancel", _s_tBtnCancel);
    Declare("_tGuideDesc", _tGuideDesc);
    Handle("on_mBtn_ok", &FortressManagementPopUp::on_mBtn_ok);
    Handle("on_mBtn_cancel", &FortressManagementPopUp::on_mBtn_cancel);
    Handle("on_s1Btn_ok", &FortressManagementPopUp::on_s1Btn_ok);
    Handle("on_s2Btn_ok", &FortressManagementPopUp::on_s2Btn_ok);
    Handle("on_sBtn_cancel", &FortressManagementPopUp::on_sBtn_cancel);
}

bool FortressManagementPopUp::init() {
    SetPayload(kOpenCode);
    if (!PopUpBase::init()) return false;
    // Key events reach keyBackClicked only while the keypad is enabled.
    setKeypadEnabled(true);
    return true;
}

void FortressManagementPopUp::onExit() {
    MatchPopUpBase::onExit();
    bCancelEnableForTuturial = false;
}

bool FortressManagementPopUp::IsOwn() const {
    const GamePlayingData* match = Match();
    const GameFortressData* fortress = match != nullptr ? match->GetFortressData(m_fortressId) : nullptr;
    return fortress != nullptr && fortress->GetOwnerPlayerIndex() == m_player;
}

int FortressManagementPopUp::CurrentSize() const {
    const GamePlayingData* match = Match();
    const GameFortressData* fortress = match != nullptr ? match->GetFortressData(m_fortressId) : nullptr;
    return fortress != nullptr ? fortress->GetSize() : kUnsetSize;
}

// The argument has two meanings: for an own fortress it is the size now held and the price is for
// the next one, while for another's it is the size to buy. So 1 asks for the step from 1 to 2 in
// the first case and for a fortress of size 1 in the second. The result is also -1 without a table
// row or a player record.
int FortressManagementPopUp::OfferPrice(int size) const {
    const _FORTRESS_DATA* row = FortressRow(m_fortressId);
    const GamePlayerData* record = Player(m_player);
    if (row == nullptr || record == nullptr) return -1;
    const GameLordData& lord = record->GetLordData();
    if (IsOwn()) {
        // The next size of an own fortress; an unset size counts as the smallest.
        const int from = size == kUnsetSize ? 0 : size;
        if (from < 0 || from >= kTopSize) return -1;
        // m_shortfall is the current size's need less the garrison, and m_reducedCurrent is that
        // need as the lord pays it. Suppose the needs are 100 now and 200 next, the lord pays 90
        // and 180 for them, and the garrison is 80: the shortfall is 20 and the price 180 + 20 -
        // 90 = 110. A garrison above its need makes the shortfall negative and lowers the price.
        return lord.GetReqToFortressSize(row->soldiersNeeded[from + 1]) + m_shortfall - m_reducedCurrent;
    }
    if (size < 0 || size > kTopSize) return -1;
    int price = lord.GetReqToFortressSize(row->soldiersNeeded[size]);
    // The manifesto counts for buying only, as the upgrade branch has already returned. A price of
    // 200 falls by 80 to 120.
    if (record->HasManifesto()) price -= DataCalculator::Data.GetValueFromPercent(price, kManifestoPercent);
    return price;
}

bool FortressManagementPopUp::IsLimitFortressSize(int size) const {
    const int price = OfferPrice(size);
    // The comparison is strict: at a price of 110, 110 soldiers are not enough and 111 are, so the
    // player keeps at least one.
    return price >= 0 && price < m_playerSoldiers;
}

void FortressManagementPopUp::setPopUp(int player, int fortressId, bool) {
    // IsOwn and OfferPrice work from these two members, so they are set before either is called.
    m_player = player;
    m_fortressId = fortressId;
    const GamePlayingData* match = Match();
    const GameFortressData* fortress = match != nullptr ? match->GetFortressData(fortressId) : nullptr;
    const GamePlayerData* record = Player(player);
    const _FORTRESS_DATA* row = FortressRow(fortressId);
    m_playerSoldiers = record != nullptr ? record->GetMilitary() : 0;
    m_fortressSoldiers = fortress != nullptr ? fortress->GetMilitary() : 0;
    m_chosenSize = fortress != nullptr ? fortress->GetSize() : kUnsetSize;
    m_storedSize = m_chosenSize;
    m_shortfall = 0;
    m_reducedCurrent = 0;
    // Only an upgrade needs the corrections; for a purchase both stay 0. They must be ready before
    // SetFortressInfo and SetButtons ask for prices. An unset size reads entry 0, the same rule
    // OfferPrice follows, so the index stays within 0 to 3.
    if (IsOwn() && row != nullptr && record != nullptr && m_storedSize >= 0 && m_storedSize <= kUnsetSize) {
        const int req = row->soldiersNeeded[m_storedSize == kUnsetSize ? 0 : m_storedSize];
        m_shortfall = req - m_fortressSoldiers;
        m_reducedCurrent = record->GetLordData().GetReqToFortressSize(req);
    }
    SetText();
    SetFortressInfo();
    SetButtons();
    // This has to follow SetButtons, which could otherwise switch the current-size offer back on.
    if (IsTutorialGame() && !bCancelEnableForTuturial) SetTutorialButtons();
    setCountDownUI(kCountDownSeconds);
}

void FortressManagementPopUp::SetText() {
    SetLabel(_m_tBtnCancel, Text("ui_text_btncancel"));
    SetLabel(_s_tBtnCancel, Text("ui_text_btncancel"));
}

void FortressManagementPopUp::SetFortressInfo() {
    const GamePlayingData* match = Match();
    const GameFortressData* fortress = match != nullptr ? match->GetFortressData(m_fortressId) : nullptr;
    const GamePlayerData* record = Player(m_player);
    const _FORTRESS_DATA* row = FortressRow(m_fortressId);
    const bool still = fortress != nullptr && fortress->IsStill();
    const int s = fortress != nullptr ? fortress->GetSize() : kUnsetSize;
    const int c = record != nullptr ? record->GetColor() : 4;

    SetShown(_m_Node, !still);
    SetShown(_s_Node, still);
    const std::string name = row != nullptr ? row->name : std::string();
    SetLabel(m_m.name, name);
    SetLabel(m_s1.name, name);

    std::string guide;
    // The -1 of an offer that does not exist is shown as 0.
    auto price = [this](int size) { return IntToManString(std::max(OfferPrice(size), 0)); };
    if (IsOwn()) {
        SetCastle(m_m.castle, s + 1, c);
        if (OfferPrice(s) >= 0) SetLabel(m_m.military, price(s));
        SetLabel(m_m.okText, Text("popup_fortressmanagement_upgrade"));
        SetCastleType(m_m.sizeIcon, s + 1);
        // From size 2 the upgrade leads to kTopSize, and that last step has a guide text of its
        // own.
        guide = Text(s == 2 ? "ingame_guide_msg_fortress_upgrade_impregnable"
                            : "ingame_guide_msg_fortress_upgrade");
    } else if (still) {
        SetCastle(m_s1.castle, s, c);
        SetCastle(m_s2.castle, s + 1, c);
        SetLabel(m_s1.military, price(s));
        SetLabel(m_s2.military, price(s + 1));
        SetLabel(m_s1.okText, Text("popup_fortressmanagement_buy"));
        SetLabel(m_s2.okText, Text("popup_fortressmanagement_super_buy"));
        SetCastleType(m_s1.sizeIcon, s);
        guide = Text("ingame_guide_msg_fortress_buy");
    } else {
        SetCastle(m_m.castle, s, c);
        SetLabel(m_m.military, price(s));
        SetLabel(m_m.okText, Text("popup_fortressmanagement_buy"));
        SetCastleType(m_m.sizeIcon, s);
        guide = Text("ingame_guide_msg_fortress_buy");
    }
    if (m_m.castle != nullptr) m_m.castle->setAnchorPoint(engine::Vec2(0.5f, 0.0f));

    const double bonus = record != nullptr ? record->GetLordData().GetForessReqMilitaryBonus() : 0.0;
    for (Offer* offer : {&m_m, &m_s1, &m_s2}) {
        SetShown(offer->labelBack, bonus > 0);
        SetShown(offer->discountText, bonus > 0);
        SetShown(offer->discount, bonus > 0);
        if (bonus <= 0) continue;
        SetLabel(offer->discountText, Text("popup_fortressmanagement_discount_desc"));
        // The bonus is a fraction, so 0.15 is shown as 15 percent.
        SetLabel(offer->discount, FloatToString(static_cast<float>(bonus * 100.0), 1) + "%");
    }
    SetLabel(_tGuideDesc, guide);
    RunAnimation("FortressManagementPopUp_Start");
}

void FortressManagementPopUp::SetButtons() {
    const int size = CurrentSize();
    if (IsLimitFortressSize(size)) {
        Enable(m_m.ok);
        Enable(m_s1.ok);
    } else {
        Disable(m_m.ok, m_m.okText, kUnaffordable);
        Disable(m_s1.ok, m_s1.okText, kUnaffordable);
    }
    // An own fortress is ruled out first, because OfferPrice would take size + 1 as the size held
    // and price one step too far. For another's fortress at size 3 the sum is 4, above kTopSize,
    // so the larger offer is off.
    if (!IsOwn() && IsLimitFortressSize(size + 1)) {
        Enable(m_s2.ok);
    } else {
        Disable(m_s2.ok, m_s2.okText, kUnaffordable);
    }
}

void FortressManagementPopUp::SetTutorialButtons() {
    Disable(_m_btnCancel, _m_tBtnCancel, kTutorialGrey);
    Disable(_s_btnCancel, _s_tBtnCancel, kTutorialGrey);
    Disable(m_s1.ok, m_s1.okText, kTutorialGrey);
}

void FortressManagementPopUp::SetButtonEnable(bool enabled) {
    for (engine::ControlButton* button : {m_m.ok, _m_btnCancel, m_s1.ok, m_s2.ok})
        SetButtonEnabled(button, enabled);
}

void FortressManagementPopUp::SetOkButtonEnable(bool enabled) {
    SetButtonEnabled(m_m.ok, enabled);
}

void FortressManagementPopUp::SetS2OkButtonEnable(bool enabled) {
    SetButtonEnabled(m_s2.ok, enabled);
}

void FortressManagementPopUp::Confirm(engine::ControlEvent event, engine::Label* label, int size) {
    // The lock holds back confirming only; Cancel does not look at it.
    if (m_confirmLock || m_closed) return;
    if (event != engine::control_event::kTouchUpInside) {
        SetShown(label, !Pressing(event));
        return;
    }
    if (!MatchPopUpContext::Get().IsPopUpInputAllowed()) {
        // The touch-down hid the label, so a release that is refused has to bring it back.
        SetShown(label, true);
        return;
    }
    // An offer that does not exist never answers with its size.
    if (OfferPrice(IsOwn() ? m_storedSize : size) < 0) return;
    m_closed = true;
    // The size is stored before the close because the owner reads it through GetChoice; after a
    // cancel it is still the size setPopUp found.
    m_chosenSize = size;
    SetAnswer(ANSWER_YES);
    SoundManager::Instance()->PlayEffectSound(kSoundConfirm);
    HideCountDownUI();
    CloseWithCode();
}

void FortressManagementPopUp::Cancel(engine::ControlEvent event, engine::Label* label) {
    if (m_closed) return;
    if (event != engine::control_event::kTouchUpInside) {
        SetShown(label, !Pressing(event));
        return;
    }
    if (!MatchPopUpContext::Get().IsPopUpInputAllowed()) return;
    m_closed = true;
    SetAnswer(ANSWER_NO);
    SoundManager::Instance()->PlayEffectSound(kSoundCancel);
    HideCountDownUI();
    CloseWithCode();
}

void FortressManagementPopUp::on_mBtn_ok(engine::Ref*, engine::ControlEvent event) {
    // An upgrade passes its target size, which becomes the answer, while Confirm checks the price
    // with m_storedSize because OfferPrice wants the size held. From size 1 this passes 2 and
    // checks OfferPrice(1).
    Confirm(event, m_m.okText, IsOwn() ? m_storedSize + 1 : CurrentSize());
}

void FortressManagementPopUp::on_s1Btn_ok(engine::Ref*, engine::ControlEvent event) {
    Confirm(event, m_s1.okText, CurrentSize());
}

void FortressManagementPopUp::on_s2Btn_ok(engine::Ref*, engine::ControlEvent event) {
    Confirm(event, m_s2.okText, CurrentSize() + 1);
}

void FortressManagementPopUp::on_mBtn_cancel(engine::Ref*, engine::ControlEvent event) {
    Cancel(event, _m_tBtnCancel);
}

void FortressManagementPopUp::on_sBtn_cancel(engine::Ref*, engine::ControlEvent event) {
    Cancel(event, _s_tBtnCancel);
}

void FortressManagementPopUp::keyBackClicked() {
    // In a tutorial game the back key does nothing, even while bCancelEnableForTuturial is true.
    if (IsTutorialGame()) return;
    if (_s_Node != nullptr && _s_Node->isVisible()) {
        on_sBtn_cancel(_s_btnCancel, engine::control_event::kTouchUpInside);
    } else {
        // The key is passed on as a finished tap, so it runs through the same checks, sound and
        // answer as the button.
        on_mBtn_cancel(_m_btnCancel, engine::control_event::kTouchUpInside);
    }
}
