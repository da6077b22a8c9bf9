/*
 * Runs an options popup with sound switches, the national flag, coupon entry, the member number,
 * the version and a help page. The constructor registers the widget pointers by name, assignMember
 * fills them from the layout, and onEnter writes their texts and states. Flag and coupon requests
 * share m_pending: the handler sets it and turns the buttons off, and the scheduled Update polls
 * the lobby until its command reads done, then ends the request. The help page is a child that
 * reports its closing through Callback. OK saves the sound settings and leaves the closing to the
 * owner.
 */
#include "Common/Classes/Game/UI/Lobby/OptionUIU8.h"

#include "Common/Classes/Game/UI/Lobby/Help/HtmlTopUI.h"
#include "Common/Classes/Game/UI/Lobby/OptionRows.h"
#include "Common/Classes/Game/UI/Login/LoginForms.h"
#include "Common/Classes/Game/UI/Login/LoginPlatform.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"

namespace {

constexpr int kButtonSound = 1;
constexpr int kCloseSound = 2;
constexpr std::int64_t kMemberFactor = 7;
constexpr std::int64_t kMemberOffset = 1356200;

Account& TheAccount() {
    return ServiceSystem::Instance()->GetAccount();
}

GameLobby& TheLobby() {
    return ServiceSystem::Instance()->GetLobby();
}

// Labels the layout did not bind stay null and are skipped, so the text setters need no checks of
// their own.
void SetLabel(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

}  // namespace

// assignMember, GetButton and GetLabel all look widgets up by these strings, so each must match
// the name used in the layout exactly.
OptionUIU8::OptionUIU8() {
    m_members.Add("_tEffect", _tEffect);
    m_members.Add("_tBGM", _tBGM);
    m_members.Add("_tFlag", _tFlag);
    m_members.Add("_btnEffect", _btnEffect);
    m_members.Add("_btnBgm", _btnBgm);
    m_members.Add("_btnFlag", _btnFlag);
    m_members.Add("_contentLabel", _contentLabel);
    m_members.Add("_editBoxLayer", _editBoxLayer);
    m_members.Add("_nEditBox", _nEditBox);
    m_members.Add("_tResultText", _tResultText);
    m_members.Add("_btnCouponOK", _btnCouponOK);
    m_members.Add("_tHelp_Tip", _tHelp_Tip);
    m_members.Add("_btnHelp", _btnHelp);
    m_members.Add("_tMemberTitle", _tMemberTitle);
    m_members.Add("_tMemberNumber", _tMemberNumber);
    m_members.Add("_tVersion", _tVersion);
    m_members.Add("_btnOk", _btnOk);
}

OptionUIU8* OptionUIU8::create() {
    return CreateScreen(new OptionUIU8());
}

OptionUIU8* OptionUIU8::Load(engine::Node* owner) {
    return ReadScreen<OptionUIU8>(kLoaderName, kLayoutFile, owner);
}

// The delegate is cleared first because another holder may keep the edit box alive past this
// popup, and it would then call into a destroyed object.
OptionUIU8::~OptionUIU8() {
    if (m_couponBox != nullptr) m_couponBox->setDelegate(nullptr);
    engine::safeRelease(m_couponBox);
    engine::safeRelease(m_help);
    m_members.ReleaseAll();
}

bool OptionUIU8::init() {
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    return true;
}

void OptionUIU8::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager*) {
    if (node == this) setTouchEnabled(true);
}

void OptionUIU8::onEnter() {
    SetText();
    SetButtonText();
    SetSoundBGM();
    SetSoundEffect();
    SetCoupon();
    SetButtonEnable(true);
    if (_btnFlag != nullptr) _btnFlag->setHighlighted(TheAccount().userInfo.showNationalFlag);
    schedule(&OptionUIU8::Update, kUpdateInterval);
    engine::Layer::onEnter();
}

void OptionUIU8::onExit() {
    unschedule(&OptionUIU8::Update);
    engine::Layer::onExit();
}

// The shown number is uid * 7 + 1356200, so uid 1 gives 1356207. The uid is widened before
// multiplying: uid 400000000 gives 2801356200, which would overflow 32 bits.
long long OptionUIU8::MemberNumber(std::int32_t uid) {
    return static_cast<std::int64_t>(uid) * kMemberFactor + kMemberOffset;
}

void OptionUIU8::SetText() {
    using LoginForms::Text;
    SetLabel(_tEffect, Text("ui_option_effect"));
    SetLabel(_tBGM, Text("ui_option_bgm"));
    SetLabel(_tFlag, Text("optionui_flag"));
    SetLabel(_contentLabel, Text("alertpopup_input_coupon"));
    SetLabel(_tHelp_Tip, Text("ui_option_help_tip"));
    SetLabel(_tMemberTitle, Text("optionui_membernum"));
    SetLabel(_tMemberNumber, std::to_string(MemberNumber(TheAccount().userInfo.uid)));
    SetLabel(_tVersion, FormatString("Ver. %s", LoginPlatform::Get()->GetVersionName().c_str()));
}

void OptionUIU8::SetButtonText() {
    using LoginForms::Text;
    SetControlButtonLabel(_btnCouponOK, Text("ui_text_btnok").c_str());
    SetControlButtonLabel(_btnHelp, Text("ui_option_help").c_str());
    SetControlButtonLabel(_btnOk, Text("ui_text_btnok").c_str());
}

// The three toggles only have their touch switched, while the other three buttons are enabled or
// disabled outright. keyBackClicked relies on this, reading _btnOk's enabled state to decide
// whether the popup may close.
void OptionUIU8::SetButtonEnable(bool on) {
    for (engine::ControlButton* toggle : {_btnEffect, _btnBgm, _btnFlag})
        if (toggle != nullptr) toggle->setTouchEnabled(on);
    for (engine::ControlButton* button : {_btnCouponOK, _btnHelp, _btnOk})
        if (button != nullptr) button->setEnabled(on);
}

// ---------------------------------------------------------------------------------------------------
// Sounds

void OptionUIU8::SetSoundEffect() {
    OptionRows::ShowEffect(_btnEffect);
}

void OptionUIU8::SetSoundBGM() {
    OptionRows::ShowBgm(_btnBgm);
}

void OptionUIU8::onBtn_effect(engine::Ref*, engine::ControlEvent) {
    OptionRows::ToggleEffect(_btnEffect);
}

void OptionUIU8::onBtn_bgm(engine::Ref*, engine::ControlEvent) {
    OptionRows::ToggleBgm(_btnBgm);
}

// ---------------------------------------------------------------------------------------------------
// The national flag and the coupon

void OptionUIU8::onBtn_flag(engine::Ref*, engine::ControlEvent) {
    // One request at a time: flag and coupon wait on the same lobby command, and m_pending is the
    // only record of which of them the answer belongs to.
    if (m_pending != PENDING_NONE) return;
    m_pending = PENDING_FLAG;
    SetButtonEnable(false);
    OptionRows::AskFlag(this, _btnFlag);
}

void OptionUIU8::SetCoupon() {
    OptionRows::ResetCoupon(_nEditBox, _editBoxLayer, kCouponLength, this, m_couponBox, _tResultText);
}

void OptionUIU8::onBtn_CouponOK(engine::Ref*, engine::ControlEvent) {
    if (m_pending != PENDING_NONE) return;
    m_pending = PENDING_COUPON;
    SetButtonEnable(false);
    OptionRows::SendCoupon(this, m_couponBox);
}

void OptionUIU8::SetCouponText(int code) {
    OptionRows::ShowCouponLine(m_couponBox, _tResultText, code);
}

// Hides the result line of the previous coupon as soon as the player starts on a new one.
void OptionUIU8::editBoxEditingDidBegin(engine::EditBox*) {
    if (_tResultText != nullptr) _tResultText->setVisible(false);
}

void OptionUIU8::EndRequest() {
    m_pending = PENDING_NONE;
    IndicatorManager::Instance()->Stop();
    // Under an open help page the buttons stay off; Callback gives them back when the page closes.
    // It makes the matching check on m_pending, so whichever ends last enables them.
    if (m_help == nullptr) SetButtonEnable(true);
}

void OptionUIU8::Update(float) {
    if (m_pending == PENDING_NONE) return;
    GameLobby& lobby = TheLobby();
    if (lobby.command != GameLobbyType::kDoneCommand) return;
    // Copied before EndRequest resets m_pending, since the branch below still needs to know which
    // request was answered.
    const int pending = m_pending;
    EndRequest();
    if (pending == PENDING_FLAG) {
        // Takes the state from the account rather than assuming the switch succeeded, so the
        // button shows whatever value is now stored.
        if (_btnFlag != nullptr) _btnFlag->setHighlighted(TheAccount().userInfo.showNationalFlag);
        return;
    }
    // A negative line number means there is nothing to show for this status and result; zero is a
    // valid line.
    if (OptionRows::CouponLine(lobby.status, lobby.result) >= 0)
        SetCouponText(OptionRows::CouponLine(lobby.status, lobby.result));
}

// ---------------------------------------------------------------------------------------------------
// Help and closing

void OptionUIU8::onBtn_help(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kButtonSound);
    if (m_help == nullptr) {
        HtmlTopUI* page = HtmlTopUI::Load(this);
        // Leaves before the buttons are turned off, so a page that fails to load does not lock the
        // popup.
        if (page == nullptr) return;
        engine::safeAssign(m_help, page);
        addChild(m_help, HtmlTopUI::kZOrder);
    }
    m_help->SetOwner(this);
    m_help->Set(EHelpScene::OptionHelp);
    SetButtonEnable(false);
}

// Any other callback type, or a close with no page open, is ignored. The page is detached while
// m_help still holds its reference, and that reference is dropped afterwards.
void OptionUIU8::Callback(CallbackType type, engine::Ref*) {
    if (type != kHelpClosedCallback || m_help == nullptr) return;
    m_help->removeFromParentAndCleanup(true);
    engine::safeRelease(m_help);
    if (m_pending == PENDING_NONE) SetButtonEnable(true);
}

void OptionUIU8::onBtn_ok(engine::Ref*, engine::ControlEvent) {
    SoundManager* sound = SoundManager::Instance();
    sound->PlayEffectSound(kCloseSound);
    sound->SaveSoundInfo();
    // Kept last because the owner may destroy this popup inside the call; no member may be touched
    // after it. Without an owner the settings are saved but the popup stays open.
    if (m_owner != nullptr) m_owner->Callback(kClosedCallback, this);
}

// The back key acts as OK, but does nothing while the help page or a system message is up, or
// while a request has _btnOk disabled.
void OptionUIU8::keyBackClicked() {
    if (m_help != nullptr || NoticePopUpUI::isExistSystemMessage) return;
    if (_btnOk != nullptr && _btnOk->isEnabled()) onBtn_ok(_btnOk, engine::control_event::kTouchUpInside);
}

// ---------------------------------------------------------------------------------------------------
// Binding

engine::ControlButton* OptionUIU8::GetButton(const std::string& member) const {
    // The table lists its nodes as const, hence the const_cast. The dynamic_cast yields null for a
    // member of another type, the same result as for an unbound or unknown name.
    for (const auto& entry : m_members.Declared())
        if (entry.first == member)
            return dynamic_cast<engine::ControlButton*>(const_cast<engine::Node*>(entry.second));
    return nullptr;
}

engine::Label* OptionUIU8::GetLabel(const std::string& member) const {
    for (const auto& entry : m_members.Declared())
        if (entry.first == member)
            return dynamic_cast<engine::Label*>(const_cast<engine::Node*>(entry.second));
    return nullptr;
}

// A node addressed to another target is turned down before the table is searched.
bool OptionUIU8::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler OptionUIU8::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_effect", OptionUIU8::onBtn_effect);
    LAYOUT_BIND_HANDLER(this, "onBtn_bgm", OptionUIU8::onBtn_bgm);
    LAYOUT_BIND_HANDLER(this, "onBtn_flag", OptionUIU8::onBtn_flag);
    LAYOUT_BIND_HANDLER(this, "onBtn_CouponOK", OptionUIU8::onBtn_CouponOK);
    LAYOUT_BIND_HANDLER(this, "onBtn_help", OptionUIU8::onBtn_help);
    LAYOUT_BIND_HANDLER(this, "onBtn_ok", OptionUIU8::onBtn_ok);
    // A name that matches none of the handlers above gets an empty handler.
    return {};
}
