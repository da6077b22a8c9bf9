/*
 * Runs the options popup: sounds, flag, coupon, language, account linking and credits. One
 * operation is out at a time, held in m_operation: a button handler sets it, locks the buttons and
 * sends the request, then Update polls the platform's login status or the account's or lobby's
 * command until the answer is in, and EndOperation unlocks. Linking takes up to three steps: the
 * platform login, the mapping request and, when the platform account belongs to another game
 * account, the player's choice. Closing and language changes are only reported to m_owner, which
 * acts on them.
 */
#include "Common/Classes/Game/UI/Lobby/OptionUI.h"

#include "Common/Classes/Game/UI/Lobby/Help/HtmlTopUI.h"
#include "Common/Classes/Game/UI/Lobby/OptionRows.h"
#include "Common/Classes/Game/UI/Lobby/OptionUIU8.h"
#include "Common/Classes/Game/UI/Login/LoginForms.h"
#include "Common/Classes/Game/UI/Login/LoginPlatform.h"
#include "Common/Classes/Game/UI/Login/LoginSettings.h"
#include "Common/Classes/Game/UI/Login/PlatformLoginState.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/ScreenFlow.h"
#include "Common/Classes/Manager/HSPManager.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Manager/PlatformManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

constexpr int kButtonSound = 1;
constexpr int kCloseSound = 2;
constexpr int kNoticeInvalid = 2;
constexpr int kNoticeLoginFailed = 28;
constexpr int kNoticeDisconnected = 30;
constexpr int kNoticeLeave = 65;
constexpr int kNoticeLeaveCancel = 70;
constexpr int kNoticeKakaoLogout = 105;

Account& TheAccount() {
    return ServiceSystem::Instance()->GetAccount();
}

GameLobby& TheLobby() {
    return ServiceSystem::Instance()->GetLobby();
}

IPlatformLogin* Platform() {
    return PlatformLoginState::Platform();
}

// This helper and the two below skip a null widget, so a member the layout did not bind drops out
// without a check at each call.
void SetLabel(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

void Show(engine::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

void Enable(engine::ControlButton* button, bool on) {
    if (button != nullptr) button->setEnabled(on);
}

// The text key is a prefix plus the path TextManager gives for the code, so a further language
// needs a text under its own key.
std::string LanguageName(int code) {
    const std::string key =
        std::string("languagecode_") + TextManager::GetNationalPath(static_cast<NOTIONALCODE>(code));
    return LoginForms::Text(key.c_str());
}

}  // namespace

// Ties each name used in the layout to the field it fills. assignMember binds through this table,
// GetMember searches it and the destructor releases through it, so a new widget has to be added
// here to take part in all three.
OptionUI::OptionUI() {
    m_members.Add("_btnSetting", _btnSetting);
    m_members.Add("_btnInfo", _btnInfo);
    m_members.Add("_nSettingTab", _nSettingTab);
    m_members.Add("_nInfoTab", _nInfoTab);
    m_members.Add("_tEffect", _tEffect);
    m_members.Add("_tBGM", _tBGM);
    m_members.Add("_btnEffect", _btnEffect);
    m_members.Add("_btnBgm", _btnBgm);
    m_members.Add("_tFlag", _tFlag);
    m_members.Add("_btnFlag", _btnFlag);
    m_members.Add("_contentLabel", _contentLabel);
    m_members.Add("_editBoxLayer", _editBoxLayer);
    m_members.Add("_nEditBox", _nEditBox);
    m_members.Add("_tResultText", _tResultText);
    m_members.Add("_btnCouponOK", _btnCouponOK);
    m_members.Add("_btnCouponCancel", _btnCouponCancel);
    m_members.Add("_tHelp_Tip", _tHelp_Tip);
    m_members.Add("_btnHelp", _btnHelp);
    m_members.Add("_tMemberTitle", _tMemberTitle);
    m_members.Add("_tMemberNumber", _tMemberNumber);
    m_members.Add("_tVersion", _tVersion);
    m_members.Add("_tContact", _tContact);
    m_members.Add("_btnOk", _btnOk);
    m_members.Add("_nAccountPanel", _nAccountPanel);
    m_members.Add("_tAccountSetting", _tAccountSetting);
    m_members.Add("_tConnectAccount", _tConnectAccount);
    m_members.Add("_sConnectIcon", _sConnectIcon);
    m_members.Add("_tConnectState", _tConnectState);
    m_members.Add("_btnFacebook", _btnFacebook);
    m_members.Add("_btnGoogle", _btnGoogle);
    m_members.Add("_btnGameCenter", _btnGameCenter);
    m_members.Add("_tFacebookTip", _tFacebookTip);
    m_members.Add("_tGoogleTip", _tGoogleTip);
    m_members.Add("_nKakaoPanel", _nKakaoPanel);
    m_members.Add("_tKakaoAccount", _tKakaoAccount);
    m_members.Add("_tKakaoMember", _tKakaoMember);
    m_members.Add("_btnLogoutKakao", _btnLogoutKakao);
    m_members.Add("_btnLeave", _btnLeave);
    m_members.Add("_tLeaveTip", _tLeaveTip);
    m_members.Add("_tChangeLanguage", _tChangeLanguage);
    m_members.Add("_tLanguageTip", _tLanguageTip);
    m_members.Add("_btnSelectLanguage", _btnSelectLanguage);
    m_members.Add("_tCurrentLanguage", _tCurrentLanguage);
    m_members.Add("_sLanguageArrow", _sLanguageArrow);
    m_members.Add("_nLanguageList", _nLanguageList);
    // Layout names count from 1, the array and the language codes from 0: "_btnLanguage_1" fills
    // _btnLanguage[0], the button of code 0.
    for (int d = 1; d <= kLanguages; ++d)
        m_members.Add("_btnLanguage_" + std::to_string(d), _btnLanguage[d - 1]);
    m_members.Add("_btnCredit", _btnCredit);
    m_members.Add("_nCreditPanel", _nCreditPanel);
    m_members.Add("_nMappingPanel", _nMappingPanel);
    m_members.Add("_tMappingTitle", _tMappingTitle);
    m_members.Add("_tPrevDescription", _tPrevDescription);
    m_members.Add("_tCurrentDescription", _tCurrentDescription);
    m_members.Add("_btnPrevMapping", _btnPrevMapping);
    m_members.Add("_btnCurrentMapping", _btnCurrentMapping);
}

OptionUI* OptionUI::create() {
    return CreateScreen(new OptionUI());
}

OptionUI* OptionUI::Load(engine::Node* owner) {
    return ReadScreen<OptionUI>(kLoaderName, kLayoutFile, owner);
}

OptionUI::~OptionUI() {
    // The box points back to this popup as its delegate. If the node tree still holds the box
    // after the release below, it must not call into a destroyed popup.
    if (m_couponBox != nullptr) m_couponBox->setDelegate(nullptr);
    engine::safeRelease(m_couponBox);
    engine::safeRelease(m_help);
    engine::safeRelease(m_auxiliary);
    engine::safeRelease(m_question);
    m_members.ReleaseAll();
}

bool OptionUI::init() {
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    setTouchMode(engine::TouchMode::OneByOne);
    return true;
}

void OptionUI::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager*) {
    // Touch goes on only when the loaded node is the popup itself; touchBegan needs it to close
    // the credits.
    if (node == this) setTouchEnabled(true);
}

void OptionUI::onEnter() {
    engine::Layer::onEnter();
    // Read before SetLangauge below, which lights a language button and names the current language
    // from m_language.
    m_language = TextManager::Instance()->GetLocationCode();
    SetText();
    SetSoundBGM();
    SetSoundEffect();
    SetCoupon();
    SetButtonEnable(true);
    Show(_nInfoTab, false);
    Show(_nSettingTab, true);
    Show(_nCreditPanel, false);
    Show(_nMappingPanel, false);
    Show(_nLanguageList, false);
    // Has to follow SetButtonEnable, which may switch a tab button on. The settings tab is the one
    // shown, so its own button is off and the other one on.
    Enable(_btnSetting, false);
    Enable(_btnInfo, true);
    SetLangauge();
    SetZeltoMappingButtons();
    if (_btnFlag != nullptr) _btnFlag->setHighlighted(TheAccount().userInfo.showNationalFlag);
    // Answers are taken only while the popup is on stage, as onExit unschedules this again.
    schedule(&OptionUI::Update, kUpdateInterval);
}

void OptionUI::onExit() {
    engine::Layer::onExit();
    unschedule(&OptionUI::Update);
}

// Walks the declared members by name and gives null for a name that is not in the table or a
// member not bound. The table hands out const nodes, hence the cast.
engine::Node* OptionUI::GetMember(const std::string& member) const {
    for (const auto& entry : m_members.Declared())
        if (entry.first == member) return const_cast<engine::Node*>(entry.second);
    return nullptr;
}

bool OptionUI::IsCreditShown() const {
    return _nCreditPanel != nullptr && _nCreditPanel->isVisible();
}

// The panel's visibility is itself the state. EndOperation and keyBackClicked depend on it, so the
// panel should be shown and hidden through ShowChoice.
bool OptionUI::IsChoiceShown() const {
    return _nMappingPanel != nullptr && _nMappingPanel->isVisible();
}

// ---------------------------------------------------------------------------------------------------
// Texts

void OptionUI::SetText() {
    using LoginForms::Text;
    Account& account = TheAccount();
    SetControlButtonLabel(_btnHelp, Text("ui_option_help").c_str());
    SetLabel(_tHelp_Tip, Text("ui_option_help_tip"));
    SetLabel(_tEffect, Text("ui_option_effect"));
    SetLabel(_tBGM, Text("ui_option_bgm"));
    SetControlButtonLabel(_btnInfo, Text("optionui_info").c_str());
    SetControlButtonLabel(_btnSetting, Text("ui_lobby_option").c_str());
    SetControlButtonLabel(_btnOk, Text("ui_text_btnok").c_str());
    SetControlButtonLabel(_btnCouponOK, Text("ui_text_btnok").c_str());
    SetControlButtonLabel(_btnCouponCancel, Text("ui_text_btncancel").c_str());
    // The caption follows leaveRequested, the same mark by which onBtn_leave picks its notice.
    SetControlButtonLabel(_btnLeave,
                          Text(account.leaveRequested ? "optionui_remain" : "optionui_leave").c_str());
    SetLabel(_tLeaveTip, Text("optionui_leavetip"));
    SetLabel(_tAccountSetting, Text("optionui_accountsetting"));
    SetLabel(_tConnectAccount, Text("optionui_connectaccount"));
    SetLabel(_tMemberTitle, Text("optionui_membernum"));
    SetLabel(_tMemberNumber, std::to_string(OptionUIU8::MemberNumber(account.userInfo.uid)));
    SetLabel(_tVersion, FormatString("Ver. %s", LoginPlatform::Get()->GetVersionName().c_str()));
    SetLabel(_tKakaoAccount, Text("ui_option_account_kakao"));
    SetLabel(_tKakaoMember, Text("ui_option_member_number_kakao"));
    SetLabel(_tFacebookTip, Text("optionui_facebook_tip"));
    SetLabel(_tChangeLanguage, Text("optionui_changelanguage"));
    SetLabel(_tLanguageTip, Text("optionui_languagetip"));
    for (int d = 1; d <= kLanguages; ++d)
        SetControlButtonLabel(_btnLanguage[d - 1], LanguageName(d - 1).c_str());
    SetControlButtonLabel(_btnFacebook, Text("optionui_facebook_login").c_str());
    SetControlButtonLabel(_btnGameCenter, Text("optionui_gamecenter_login").c_str());
    SetControlButtonLabel(_btnGoogle, Text("optionui_google_login").c_str());
    SetControlButtonLabel(_btnCredit, Text("option_credit").c_str());
    SetLabel(_tFlag, Text("optionui_flag"));
    SetLabel(_tGoogleTip, Text("optionui_google_tip"));
    SetLabel(_contentLabel, Text("alertpopup_input_coupon"));
    SetLabel(_tContact, Text("option_contact"));
    // Visibility is set here along with the texts: Game Center's button and the Kakao panel start
    // hidden, Google's button shown.
    Show(_btnGameCenter, false);
    Show(_btnGoogle, true);
    Show(_nKakaoPanel, false);
}

// Locks or frees the popup as a whole. The three toggles lose only their touch, not their enabled
// state, since their look is what tells on from off. The two buttons of the choice panel are not
// covered; Choose and Update switch those.
void OptionUI::SetButtonEnable(bool on) {
    for (engine::ControlButton* toggle : {_btnEffect, _btnBgm, _btnFlag})
        if (toggle != nullptr) toggle->setTouchEnabled(on);
    for (engine::ControlButton* button :
         {_btnOk, _btnHelp, _btnLeave, _btnSelectLanguage, _btnCredit, _btnCouponOK, _btnCouponCancel,
          _btnLogoutKakao, _btnFacebook, _btnGoogle, _btnGameCenter})
        Enable(button, on);
    // Only the button of the tab not shown is switched: with m_infoTab true that is _btnSetting.
    // The open tab's button stays off, which the flip in onBtn_Info and onBtn_Setting relies on.
    Enable(m_infoTab ? _btnSetting : _btnInfo, on);
    // The loop above has just enabled all the platform buttons, so the one already linked must be
    // switched off again. When locking, they are all off anyway.
    if (on) SetZeltoMappingButtons();
}

// ---------------------------------------------------------------------------------------------------
// The linked platform

void OptionUI::ShowMapping(const char* icon, const char* textKey, bool connected) {
    // The frame changes only for a linked account; otherwise the icon is hidden and keeps the
    // frame it had.
    if (_sConnectIcon != nullptr) {
        _sConnectIcon->setVisible(connected);
        if (connected) _sConnectIcon->setSpriteFrame(icon);
    }
    if (_tConnectState != nullptr) {
        _tConnectState->setString(LoginForms::Text(textKey));
        // The text shares its x in both cases, while its y is 20 less when the icon is shown (-42
        // against -22).
        _tConnectState->setPosition(connected ? engine::Vec2(-135.0f, -42.0f)
                                              : engine::Vec2(-135.0f, -22.0f));
    }
}

// Shows which platform is linked and disables its button. It enables nothing, so after a change of
// platform the buttons must first be freed by SetButtonEnable(true), which ends by calling this.
void OptionUI::SetZeltoMappingButtons() {
    switch (Platform()->GetPlatformType()) {
        case EPlatformType::Facebook:
            ShowMapping("setting_icon_facebook.png", "optionui_facebook_connection", true);
            Enable(_btnFacebook, false);
            break;
        case EPlatformType::Google:
            ShowMapping("setting_icon_googleplus.png", "optionui_google_connection", true);
            Enable(_btnGoogle, false);
            break;
        case EPlatformType::GameCenter:
            ShowMapping("setting_icon_gamecenter.png", "optionui_gamecenter_connection", true);
            Enable(_btnGameCenter, false);
            break;
        // Leaves the icon and the state text as they were.
        case EPlatformType::Kakao:
            break;
        default:
            // Any other type, Guest among them, counts as not linked and keeps all three buttons
            // as SetButtonEnable left them.
            ShowMapping("", "optionui_non_connection", false);
            break;
    }
}

// Twin of SetZeltoMappingButtons that goes by HSP's login type instead of the platform's. Icons
// and text keys are the same, so a change to one belongs in both.
void OptionUI::SetHSPMappingButtons() {
    switch (PlatformLoginState::HSP()->GetHSPLoginType()) {
        case _HSP_TYPE::Facebook:
            ShowMapping("setting_icon_facebook.png", "optionui_facebook_connection", true);
            Enable(_btnFacebook, false);
            break;
        case _HSP_TYPE::Google:
            ShowMapping("setting_icon_googleplus.png", "optionui_google_connection", true);
            Enable(_btnGoogle, false);
            break;
        case _HSP_TYPE::GameCenter:
            ShowMapping("setting_icon_gamecenter.png", "optionui_gamecenter_connection", true);
            Enable(_btnGameCenter, false);
            break;
        default:
            ShowMapping("", "optionui_non_connection", false);
            break;
    }
}

void OptionUI::SetHSPMappingPopup() {
    Account& account = TheAccount();
    SetLabel(_tMappingTitle, LoginForms::Text("optionui_mapping_title"));
    // The text is a format taking two strings, the name and then the level, so each translation
    // has to keep both in that order; level 12 goes in as "Lv.12". The previous account comes from
    // prevSession, the current one below from userInfo.
    SetLabel(_tPrevDescription, FormatString(LoginForms::Text("optionui_mapping_prevdescription").c_str(),
                                             account.prevSession.oldName.c_str(),
                                             ("Lv." + std::to_string(account.prevSession.oldLevel)).c_str()));
    SetLabel(_tCurrentDescription,
             FormatString(LoginForms::Text("optionui_mapping_currentdescription").c_str(),
                          account.userInfo.nickname.c_str(),
                          ("Lv." + std::to_string(account.userInfo.level)).c_str()));
    SetControlButtonLabel(_btnPrevMapping, LoginForms::Text("optionui_mapping_prevBtn").c_str());
    SetControlButtonLabel(_btnCurrentMapping, LoginForms::Text("optionui_mapping_currentBtn").c_str());
}

void OptionUI::ShowChoice(bool shown) {
    // Filled at each opening, since the names and levels shown come from the account as the last
    // linking answer left it.
    if (shown) SetHSPMappingPopup();
    Show(_nMappingPanel, shown);
}

void OptionUI::StartLinking(int kind) {
    // A press while another request is out is dropped, not queued.
    if (m_operation != OP_NONE) return;
    IPlatformLogin* platform = Platform();
    // A platform login under way is not interrupted.
    if (platform->GetLoginStatus() == IPlatformLogin::kRunning) return;
    // Kept for later steps: StoreLinkedLogin saves the login under this kind, and Update looks at
    // it when the platform login fails.
    m_linkingKind = kind;
    platform->SetLinkingType(kind);
    if (kind == EPlatformType::Facebook) platform->SetLinkingFlag(true);
    IndicatorManager::Instance()->Start(this);
    SetButtonEnable(false);
    // Google may already be signed in. The platform login is then skipped and the mapping request
    // goes out at once, so Update starts at OP_LINK_REQUEST.
    if (kind == EPlatformType::Google && platform->IsGoogleSignedIn()) {
        m_operation = OP_LINK_REQUEST;
        platform->SetLoginStatus(IPlatformLogin::kIdle);
        TheAccount().PlatformMapping();
        return;
    }
    m_operation = OP_LINK_LOGIN;
    // Set before Login is called, so a result that Login reports during the call is not
    // overwritten by kRunning.
    platform->SetLoginStatus(IPlatformLogin::kRunning);
    // A login that could not start is marked failed rather than handled here; the next Update then
    // ends the operation on the same path as a login that fails later.
    if (!platform->Login(true)) platform->SetLoginStatus(IPlatformLogin::kFailed);
}

void OptionUI::onBtn_Facebook(engine::Ref*, engine::ControlEvent) {
    StartLinking(EPlatformType::Facebook);
}

void OptionUI::onBtn_Google(engine::Ref*, engine::ControlEvent) {
    StartLinking(EPlatformType::Google);
}

void OptionUI::onBtn_GameCenter(engine::Ref*, engine::ControlEvent) {
    StartLinking(EPlatformType::GameCenter);
}

// Called once the server has accepted the link, either directly or after the player's choice. It
// saves the login kind with the access token and makes the linked kind the platform's type, which
// SetZeltoMappingButtons reads.
void OptionUI::StoreLinkedLogin() {
    IPlatformLogin* platform = Platform();
    const int kind = m_linkingKind;
    // ToLoginType is asked only for kinds from Guest to U8SDK; a kind outside that range is stored
    // without a name.
    const bool named = kind >= EPlatformType::Guest && kind <= EPlatformType::U8SDK;
    LoginSettings::Store(named ? EPlatformType::ToLoginType(kind) : "", platform->GetAccessToken(true));
    platform->SetPlatformType(kind);
    platform->SetLoginStatus(IPlatformLogin::kIdle);
    platform->SetLinkingFlag(false);
}

void OptionUI::Choose(std::int32_t userId) {
    // Only an account the last linking answer offered, once.
    if (!m_choiceOffered || m_operation != OP_NONE) return;
    if (userId != m_offeredPrevious && userId != m_offeredCurrent) return;
    // The offer is spent before the request goes out, so a second press returns above. After a
    // failed choice the player has to link again to get a new offer.
    m_choiceOffered = false;
    m_operation = OP_LINK_CHOICE;
    IndicatorManager::Instance()->Start(this);
    // SetButtonEnable does not reach these two, so they are locked by hand; Update enables them
    // again with the next offer.
    Enable(_btnPrevMapping, false);
    Enable(_btnCurrentMapping, false);
    // PlatformMappingSelect takes no argument, so the chosen id is put down with the platform
    // login before the call.
    Platform()->SetLinkingChoice(userId);
    TheAccount().PlatformMappingSelect();
}

void OptionUI::onBtn_PrevMapping(engine::Ref*, engine::ControlEvent) {
    Choose(m_offeredPrevious);
}

void OptionUI::onBtn_CurrentMapping(engine::Ref*, engine::ControlEvent) {
    Choose(m_offeredCurrent);
}

// ---------------------------------------------------------------------------------------------------
// Sounds, the flag and the coupon

void OptionUI::SetSoundEffect() {
    OptionRows::ShowEffect(_btnEffect);
}

void OptionUI::SetSoundBGM() {
    OptionRows::ShowBgm(_btnBgm);
}

void OptionUI::onBtn_effect(engine::Ref*, engine::ControlEvent) {
    OptionRows::ToggleEffect(_btnEffect);
}

void OptionUI::onBtn_bgm(engine::Ref*, engine::ControlEvent) {
    OptionRows::ToggleBgm(_btnBgm);
}

void OptionUI::onBtn_flag(engine::Ref*, engine::ControlEvent) {
    if (m_operation != OP_NONE) return;
    // Claimed before the request is sent; further presses return at the check above until Update
    // finds the lobby done.
    m_operation = OP_FLAG;
    SetButtonEnable(false);
    OptionRows::AskFlag(this, _btnFlag);
}

void OptionUI::SetCoupon() {
    // The length limit is that of OptionUIU8, so both popups accept the same coupons. This runs at
    // each onEnter, but the box is made only once and emptied afterwards.
    OptionRows::ResetCoupon(_nEditBox, _editBoxLayer, OptionUIU8::kCouponLength, this, m_couponBox,
                            _tResultText);
}

void OptionUI::SetCouponText(int code) {
    OptionRows::ShowCouponLine(m_couponBox, _tResultText, code);
}

void OptionUI::onBtn_CouponOK(engine::Ref*, engine::ControlEvent) {
    if (m_operation != OP_NONE) return;
    m_operation = OP_COUPON;
    SetButtonEnable(false);
    // The typed text stays in the box while the request is out; SetCouponText empties it when the
    // answer has a line to show.
    OptionRows::SendCoupon(this, m_couponBox);
}

// Purely local: no request is sent or withdrawn. While a coupon request is out SetButtonEnable
// keeps this button off.
void OptionUI::onBtn_CouponCancel(engine::Ref*, engine::ControlEvent) {
    if (m_couponBox != nullptr) m_couponBox->setText(std::string());
    Show(_tResultText, false);
}

// The last answer no longer applies once the player edits the box again.
void OptionUI::editBoxEditingDidBegin(engine::EditBox*) {
    Show(_tResultText, false);
}

void OptionUI::RequestPrevAccountInfo(long long memberNumber) {
    if (m_operation != OP_NONE) return;
    IndicatorManager::Instance()->Start(this);
    m_operation = OP_ACCOUNT_INFO;
    SetButtonEnable(false);
    // The player's own uid goes along with the number asked for. Update only ends the operation
    // when the lobby is done and reads nothing from the answer.
    TheLobby().RequestAccountInfoBySno(memberNumber, TheAccount().userInfo.uid);
}

// ---------------------------------------------------------------------------------------------------
// Language, deletion, credits, tabs, Kakao

void OptionUI::onBtn_SelectLanguage(engine::Ref*, engine::ControlEvent) {
    m_languageListOpen = !m_languageListOpen;
    Show(_nLanguageList, m_languageListOpen);
    if (_sLanguageArrow != nullptr) _sLanguageArrow->setRotation(m_languageListOpen ? 180.0f : 0.0f);
    // While the list is open only its buttons and its head are live.
    SetButtonEnable(!m_languageListOpen);
    // When the list opens, SetButtonEnable(false) has just switched this button off with the rest;
    // without this line the list could not be folded by its own button.
    Enable(_btnSelectLanguage, true);
}

// Folds the list and shows m_language as the current one: code 2 lights _btnLanguage[2], the
// layout's "_btnLanguage_3". It does not free the buttons that the open list has locked;
// onBtn_Language does that itself.
void OptionUI::SetLangauge() {
    m_languageListOpen = false;
    Show(_nLanguageList, false);
    if (_sLanguageArrow != nullptr) _sLanguageArrow->setRotation(0.0f);
    for (int d = 1; d <= kLanguages; ++d)
        if (_btnLanguage[d - 1] != nullptr) _btnLanguage[d - 1]->setHighlighted(d - 1 == m_language);
    SetLabel(_tCurrentLanguage, LanguageName(m_language));
}

void OptionUI::onBtn_Language(engine::Ref* sender, engine::ControlEvent) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr) return;
    // The tag is the language code, so each button in the layout must carry one from 0 to
    // kLanguages - 1; a tag outside that range is ignored.
    const int language = button->getTag();
    if (language < 0 || language >= kLanguages) return;
    // Compared before m_language is overwritten, so picking the current language only folds the
    // list and is not reported.
    const bool changed = language != m_language;
    m_language = language;
    SetLangauge();
    // Frees the buttons the open list had locked, unless a request or the help page still holds
    // them.
    SetButtonEnable(m_operation == OP_NONE && m_help == nullptr);
    // Nothing here changes the language in TextManager; applying it is left to the owner.
    if (changed && m_owner != nullptr) m_owner->Callback(kLanguageCallback, this);
}

void OptionUI::onBtn_leave(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kButtonSound);
    // The mark stays until the server has taken the cancellation (the account clears it then).
    NoticePopUpUI::Load(TheAccount().leaveRequested ? kNoticeLeaveCancel : kNoticeLeave, true, this);
}

void OptionUI::onBtn_credit(engine::Ref*, engine::ControlEvent) {
    // The other buttons stay locked under the credits; a touch or the back key frees them through
    // HideCredit.
    SetButtonEnable(false);
    Show(_nCreditPanel, true);
}

void OptionUI::HideCredit() {
    Show(_nCreditPanel, false);
    SetButtonEnable(true);
}

// While the credits are shown, a touch closes them and is claimed. Otherwise it is refused, so
// that the popup does not swallow touches meant for others.
bool OptionUI::touchBegan(engine::Touch*) {
    if (!IsCreditShown()) return false;
    HideCredit();
    return true;
}

void OptionUI::onBtn_Info(engine::Ref*, engine::ControlEvent) {
    // The flip holds because the open tab's button is disabled, so this handler and onBtn_Setting
    // can only alternate. SetButtonEnable goes by the flag, which therefore has to match the tab
    // shown.
    m_infoTab = !m_infoTab;
    Show(_nInfoTab, true);
    Show(_nAccountPanel, true);
    Show(_nSettingTab, false);
    Show(_nKakaoPanel, false);
    Enable(_btnInfo, false);
    Enable(_btnSetting, true);
}

void OptionUI::onBtn_Setting(engine::Ref*, engine::ControlEvent) {
    m_infoTab = !m_infoTab;
    Show(_nSettingTab, true);
    Show(_nInfoTab, false);
    Enable(_btnSetting, false);
    Enable(_btnInfo, true);
}

void OptionUI::onBtn_LogoutKakao(engine::Ref*, engine::ControlEvent) {
    if (m_operation != OP_NONE) return;
    m_operation = OP_KAKAO_LOGOUT;
    SetButtonEnable(false);
    NoticePopUpUI* question = NoticePopUpUI::Load(kNoticeKakaoLogout, true, this);
    // Without a question there is no answer to wait for, so the operation ends at once; otherwise
    // the buttons would stay locked.
    if (question == nullptr) {
        EndOperation();
        return;
    }
    // The popup looks for the answer itself: TakeQuestionAnswer, run by each Update, reads the
    // pressed button and removes the question.
    question->SetOwnerPolled(true);
    // The reference held here keeps the question readable even after it has left the scene.
    engine::safeAssign(m_question, question);
}

void OptionUI::TakeQuestionAnswer() {
    if (m_question == nullptr) return;
    // Waits while no button is pressed and the question is still in the tree. A question that was
    // removed some other way counts as finished, so the operation cannot hang on it.
    if (m_question->GetPressedButton() == NoticePopUpUI::PRESSED_NONE && m_question->getParent() != nullptr)
        return;
    m_question->removeFromParentAndCleanup(true);
    engine::safeRelease(m_question);
    EndOperation();
}

// ---------------------------------------------------------------------------------------------------
// Help, closing, answers

void OptionUI::onBtn_help(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kButtonSound);
    if (m_help == nullptr) {
        HtmlTopUI* page = HtmlTopUI::Load(this);
        // Returns before the buttons are locked, so a page that fails to load leaves the popup
        // usable.
        if (page == nullptr) return;
        engine::safeAssign(m_help, page);
        addChild(m_help, HtmlTopUI::kZOrder);
    }
    m_help->SetOwner(this);
    m_help->Set(EHelpScene::OptionHelp);
    // The lock lasts until the page reports itself closed to Callback; meanwhile a set m_help also
    // keeps EndOperation from freeing the buttons and the back key from closing the popup.
    SetButtonEnable(false);
}

// Drops the child that reports itself closed. A type that matches no child held returns early, so
// it cannot unlock the buttons.
void OptionUI::Callback(CallbackType type, engine::Ref*) {
    if (type == kHelpClosedCallback && m_help != nullptr) {
        m_help->removeFromParentAndCleanup(true);
        engine::safeRelease(m_help);
    } else if (type == kPopupClosedCallback && m_auxiliary != nullptr) {
        m_auxiliary->removeFromParentAndCleanup(true);
        engine::safeRelease(m_auxiliary);
    } else {
        return;
    }
    // With a request still out the lock stays, and EndOperation lifts it later.
    if (m_operation == OP_NONE) SetButtonEnable(true);
}

void OptionUI::onBtn_ok(engine::Ref*, engine::ControlEvent) {
    SoundManager* sound = SoundManager::Instance();
    sound->PlayEffectSound(kCloseSound);
    // Called once on closing, not at each press of a toggle.
    sound->SaveSoundInfo();
    // The popup does not remove itself; that is up to the owner. The call comes last because the
    // owner may drop the popup in it.
    if (m_owner != nullptr) m_owner->Callback(kClosedCallback, this);
}

// Goes from the topmost layer down: a system message or the help page keeps the key from the
// popup, the credits are folded, and the choice of accounts cannot be dismissed. Only then does it
// act as OK, and only if that button is enabled, so not while a request has it locked.
void OptionUI::keyBackClicked() {
    if (NoticePopUpUI::isExistSystemMessage || m_help != nullptr) return;
    if (IsCreditShown()) {
        HideCredit();
        return;
    }
    if (IsChoiceShown()) return;
    if (_btnOk != nullptr && _btnOk->isEnabled()) onBtn_ok(_btnOk, engine::control_event::kTouchUpInside);
}

void OptionUI::EndOperation() {
    m_operation = OP_NONE;
    IndicatorManager::Instance()->Stop();
    // Under the help page or the account choice the buttons stay locked. A caller that closes the
    // choice has to hide it before calling this.
    if (m_help == nullptr && !IsChoiceShown()) SetButtonEnable(true);
}

// Moves the operation under way by one step at most. The done flags are read only in the step that
// waits for them, so a command finished for another screen while m_operation is OP_NONE changes
// nothing here.
void OptionUI::Update(float) {
    TakeQuestionAnswer();
    IPlatformLogin* platform = Platform();
    Account& account = TheAccount();
    GameLobby& lobby = TheLobby();
    const bool accountDone = account.command == AccountType::kDoneCommand;
    const bool lobbyDone = lobby.command == GameLobbyType::kDoneCommand;
    switch (m_operation) {
        case OP_LINK_LOGIN: {
            // Any status but done or failed, kRunning included, keeps waiting; this step has no
            // time limit of its own.
            const int status = platform->GetLoginStatus();
            if (status == IPlatformLogin::kDone) {
                // The flag accountDone was read before this request goes out, so the answer is
                // looked for from the next tick on, with a fresh value.
                m_operation = OP_LINK_REQUEST;
                platform->SetLoginStatus(IPlatformLogin::kIdle);
                account.PlatformMapping();
            } else if (status == IPlatformLogin::kFailed) {
                platform->SetLoginStatus(IPlatformLogin::kIdle);
                EndOperation();
                // Has to follow EndOperation, which has just switched the button on. It then stays
                // off until the buttons are next freed.
                if (m_linkingKind == EPlatformType::GameCenter) Enable(_btnGameCenter, false);
            }
            break;
        }
        case OP_LINK_REQUEST:
            if (!accountDone) break;
            if (account.status != Account::kSucceeded) {
                EndOperation();
                // Two results have their own notice, ConnectedElsewhere 30 and LoginFailed 28; any
                // other failure shows notice 2.
                const int result = account.result;
                NoticePopUpUI::Load(result == Account::EResult::ConnectedElsewhere ? kNoticeDisconnected
                                    : result == Account::EResult::LoginFailed      ? kNoticeLoginFailed
                                                                                   : kNoticeInvalid,
                                    false, this);
            } else if (account.prevSession.complete != 0) {
                // Stored before EndOperation, which redraws the link from the platform's type:
                // after linking Google, its icon shows and _btnGoogle stays off.
                StoreLinkedLogin();
                EndOperation();
            } else {
                // The platform account belongs to another game account: the player chooses one of the two.
                m_offeredPrevious = account.prevSession.oldID;
                // Both ids are copied, and Choose accepts no others.
                m_offeredCurrent = account.userInfo.uid;
                m_choiceOffered = true;
                // Set by hand instead of through EndOperation: Choose needs OP_NONE, but the
                // popup's buttons must stay locked beneath the panel.
                m_operation = OP_NONE;
                IndicatorManager::Instance()->Stop();
                ShowChoice(true);
                // An earlier choice may have left both disabled.
                Enable(_btnPrevMapping, true);
                Enable(_btnCurrentMapping, true);
            }
            break;
        case OP_LINK_CHOICE:
            if (!accountDone) break;
            m_operation = OP_NONE;
            IndicatorManager::Instance()->Stop();
            platform->SetLoginStatus(IPlatformLogin::kIdle);
            if (account.status == Account::kSucceeded) {
                StoreLinkedLogin();
                // The login was saved just before, so the login scene can start afresh with it;
                // the buttons are left locked, as this screen is being left.
                MessageManager::Instance()->DisconnectToLobbyServer();
                ScreenFlow::Get()->ShowLoginScene();
            } else {
                // Hidden first, because EndOperation does not free the buttons while the panel is
                // visible.
                ShowChoice(false);
                EndOperation();
                NoticePopUpUI::Load(kNoticeInvalid, false, this);
            }
            break;
        case OP_FLAG:
            if (!lobbyDone) break;
            EndOperation();
            // Runs after a failure too, and puts right the light that AskFlag set in advance:
            // asked to show while the account still says hidden, the toggle goes dark again.
            if (_btnFlag != nullptr) _btnFlag->setHighlighted(account.userInfo.showNationalFlag);
            break;
        case OP_ACCOUNT_INFO:
            if (!lobbyDone) break;
            EndOperation();
            break;
        case OP_COUPON:
            if (!lobbyDone) break;
            EndOperation();
            // An answer without a line (-1) leaves the typed coupon and the result label as they
            // are.
            if (OptionRows::CouponLine(lobby.status, lobby.result) >= 0)
                SetCouponText(OptionRows::CouponLine(lobby.status, lobby.result));
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------------
// Binding

bool OptionUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // Nodes meant for another target are refused, as are names the table cannot bind.
    return target == this && m_members.Bind(name, node);
}

// Pairs the layout's handler names with the methods; the strings have to match the layout exactly.
// A name not listed falls through to the empty handler at the end.
engine::Control::Handler OptionUI::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_ok", OptionUI::onBtn_ok);
    LAYOUT_BIND_HANDLER(this, "onBtn_effect", OptionUI::onBtn_effect);
    LAYOUT_BIND_HANDLER(this, "onBtn_bgm", OptionUI::onBtn_bgm);
    LAYOUT_BIND_HANDLER(this, "onBtn_help", OptionUI::onBtn_help);
    LAYOUT_BIND_HANDLER(this, "onBtn_leave", OptionUI::onBtn_leave);
    LAYOUT_BIND_HANDLER(this, "onBtn_Facebook", OptionUI::onBtn_Facebook);
    LAYOUT_BIND_HANDLER(this, "onBtn_Google", OptionUI::onBtn_Google);
    LAYOUT_BIND_HANDLER(this, "onBtn_GameCenter", OptionUI::onBtn_GameCenter);
    LAYOUT_BIND_HANDLER(this, "onBtn_Language", OptionUI::onBtn_Language);
    LAYOUT_BIND_HANDLER(this, "onBtn_SelectLanguage", OptionUI::onBtn_SelectLanguage);
    LAYOUT_BIND_HANDLER(this, "onBtn_PrevMapping", OptionUI::onBtn_PrevMapping);
    LAYOUT_BIND_HANDLER(this, "onBtn_CurrentMapping", OptionUI::onBtn_CurrentMapping);
    LAYOUT_BIND_HANDLER(this, "onBtn_credit", OptionUI::onBtn_credit);
    LAYOUT_BIND_HANDLER(this, "onBtn_flag", OptionUI::onBtn_flag);
    LAYOUT_BIND_HANDLER(this, "onBtn_CouponOK", OptionUI::onBtn_CouponOK);
    LAYOUT_BIND_HANDLER(this, "onBtn_CouponCancel", OptionUI::onBtn_CouponCancel);
    LAYOUT_BIND_HANDLER(this, "onBtn_Setting", OptionUI::onBtn_Setting);
    LAYOUT_BIND_HANDLER(this, "onBtn_Info", OptionUI::onBtn_Info);
    LAYOUT_BIND_HANDLER(this, "onBtn_LogoutKakao", OptionUI::onBtn_LogoutKakao);
    return {};
}
