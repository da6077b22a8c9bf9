/*
 * Runs the login screen as a state machine that Update steps every frame. It is driven by the
 * process status of the platform login and by the command and status fields that Account and
 * GameLobby show after a server request. Buttons start a request or set a state or status, and
 * Update picks up the result later. The usual path leads from the terms over the automatic login
 * and the game login to the lobby, with detours for choosing a login type, a nickname and a
 * starting lord. Handled done and failed statuses go back to idle, on which the next state starts
 * its own call.
 */
#include "Common/Classes/Game/UI/Login/HSPLoginUI.h"

#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Login/LoginForms.h"
#include "Common/Classes/Game/UI/Login/NetworkAccount.h"
#include "Common/Classes/Game/UI/Login/PlatformLoginState.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/ScreenFlow.h"
#include "Common/Classes/Manager/ADXManager.h"
#include "Common/Classes/Manager/CustomFunctionManager.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Manager/NEAFlatManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

using LoginForms::Show;

constexpr int kLobbyScene = 1;
constexpr int kConfirmSound = 0;
constexpr const char* kCheckTermsKey = "CheckTerms";
// _HSP_TYPE kinds of the buttons.
constexpr int kGuest = 1;
constexpr int kGameCenter = 2;
constexpr int kGoogle = 3;
constexpr int kFacebook = 4;

Account& TheAccount() {
    return ServiceSystem::Instance()->GetAccount();
}

IHSPLogin* HSP() {
    return PlatformLoginState::HSP();
}

}  // namespace

HSPLoginUI::HSPLoginUI() {
    m_members.Add("_loginTypeNode", _loginTypeNode);
    m_members.Add("_guestButton", _guestButton);
    m_members.Add("_facebookButton", _facebookButton);
    m_members.Add("_googleButton", _googleButton);
    m_members.Add("_gamecenterButton", _gamecenterButton);
    m_members.Add("_guestWarningNode", _guestWarningNode);
    m_members.Add("_guestWarningLabel", _guestWarningLabel);
    m_members.Add("_guestWarningCancelButton", _guestWarningCancelButton);
    m_members.Add("_guestWarningConfirmButton", _guestWarningConfirmButton);
    m_members.Add("_nickNameNode", _nickNameNode);
    m_members.Add("_nickNameLabel", _nickNameLabel);
    m_members.Add("_nickNameWarningLabel", _nickNameWarningLabel);
    m_members.Add("_nickNameEditBoxLayer", _nickNameEditBoxLayer);
    m_members.Add("_nickNameConfirmButton", _nickNameConfirmButton);
    m_members.Add("_selectNode", _selectNode);
    m_members.Add("_tSelectLord", _tSelectLord);
    m_members.Add("_selectConfirmButton", _selectConfirmButton);
    // The layout names count from 1 and the arrays from 0, so _sLordImage_1 is bound to
    // _sLordImage[0].
    for (int n = 1; n <= kLords; ++n) {
        const std::string digit = std::to_string(n);
        m_members.Add("_sLordImage_" + digit, _sLordImage[n - 1]);
        m_members.Add("_tLordName_" + digit, _tLordName[n - 1]);
        m_members.Add("_tLordLevel_" + digit, _tLordLevel[n - 1]);
        m_members.Add("_sLordBg_" + digit, _sLordBg[n - 1]);
        m_members.Add("_sLordCard_" + digit, _sLordCard[n - 1]);
        m_members.Add("_sSelectFrame_" + digit, _sSelectFrame[n - 1]);
    }
    for (int k = 1; k <= kDeckSlots; ++k) {
        m_members.Add("_sDeckImage_" + std::to_string(k), _sDeckImage[k - 1]);
        m_members.Add("_tDeckName_" + std::to_string(k), _tDeckName[k - 1]);
    }
}

HSPLoginUI* HSPLoginUI::create() {
    return CreateScreen(new HSPLoginUI());
}

HSPLoginUI* HSPLoginUI::Load(engine::Node* owner) {
    return ReadScreen<HSPLoginUI>(kLoaderName, kLayoutFile, owner);
}

HSPLoginUI::~HSPLoginUI() {
    // The edit box was given this screen when it was made. Others may still hold a reference to
    // the box, so its delegate is cleared before ours is released.
    if (m_nickNameBox != nullptr) m_nickNameBox->setDelegate(nullptr);
    engine::safeRelease(m_nickNameBox);
    engine::safeRelease(m_retryNotice);
    m_members.ReleaseAll();
}

bool HSPLoginUI::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size window = engine::Director::getInstance().getWinSize();
    // Black at alpha 180 of 255, about 71 percent opaque, so what lies behind the login stays
    // faintly visible.
    engine::LayerColor* shade =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 180), window.width + 1.0f, window.height + 1.0f);
    shade->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    shade->setPosition(engine::Vec2(0.0f, 0.0f));
    addChild(shade);
    schedule(&HSPLoginUI::Update);
    return true;
}

void HSPLoginUI::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager*) {
    if (node == this) setTouchEnabled(true);
}

void HSPLoginUI::onEnter() {
    engine::Layer::onEnter();
    NetworkAccount::Attach();
    SetText();
    SetHSPLoginUI();
    // Every panel starts hidden; a later state or button shows the one it needs.
    Show(_loginTypeNode, false);
    Show(_nickNameNode, false);
    Show(_selectNode, false);
    Show(_guestWarningNode, false);
    // No lord is picked yet, so there is nothing to confirm. SetSelectLordUI hands this button to
    // ChooseStartingLord on each pick.
    if (_selectConfirmButton != nullptr) _selectConfirmButton->setEnabled(false);
    // A missing key reads as false, so the first start begins with the terms; once the flag is
    // stored, the screen goes straight to the automatic login.
    m_state = engine::UserDefault::getInstance().getBoolForKey(kCheckTermsKey, false) ? STATE_AUTO_LOGIN
                                                                                      : STATE_TERMS;
}

void HSPLoginUI::onExit() {
    // Update stops before the network account is detached, so no further step runs without it. The
    // detach comes before the base call, mirroring the order in onEnter.
    unschedule(&HSPLoginUI::Update);
    NetworkAccount::Detach();
    engine::Layer::onExit();
}

void HSPLoginUI::SetText() {
    using LoginForms::Text;
    if (_nickNameLabel != nullptr) _nickNameLabel->setString(Text("loginui_nicname_create"));
    if (_nickNameWarningLabel != nullptr) _nickNameWarningLabel->setString(Text("loginui_nickname_warning"));
    SetControlButtonLabel(_nickNameConfirmButton, Text("loginui_ok").c_str());
    SetControlButtonLabel(_selectConfirmButton, Text("loginui_ok").c_str());
    SetControlButtonLabel(_guestButton, Text("loginui_guest").c_str());
    SetControlButtonLabel(_facebookButton, Text("loginui_facebook").c_str());
    SetControlButtonLabel(_googleButton, Text("loginui_google").c_str());
    SetControlButtonLabel(_gamecenterButton, Text("loginui_gamecenter").c_str());
    if (_guestWarningLabel != nullptr) _guestWarningLabel->setString(Text("loginui_guest_warning"));
    SetControlButtonLabel(_guestWarningCancelButton, Text("loginui_guest_warning_cancel").c_str());
    SetControlButtonLabel(_guestWarningConfirmButton, Text("loginui_guest_warning_confirm").c_str());
    if (_tSelectLord != nullptr) _tSelectLord->setString(Text("loginui_startlord"));
}

void HSPLoginUI::SetHSPLoginUI() {
    // Built only once, so another call does not put a second edit box on top of the first.
    if (m_nickNameBox == nullptr && _nickNameNode != nullptr) {
        LoginForms::EditBoxStyle style;
        style.frame = "idle_login_text_bg.png";
        style.backgroundOpacity = 255;
        style.font = "NanumGothicBold";
        style.placeholderKey = "loginui_nicname_content";
        style.scale = 0.9f;
        // This chooses the keyboard, not what counts as a valid name: onNickName checks for an
        // empty one, and the answer to the join tells whether the rest was accepted.
        style.inputMode = engine::EditBoxInputMode::EmailAddress;
        engine::EditBox* box = LoginForms::MakeEditBox(_nickNameEditBoxLayer, style, this);
        if (box != nullptr) {
            // Takes a reference of our own besides the one the parent node holds; the destructor
            // gives it back.
            engine::safeAssign(m_nickNameBox, box);
            _nickNameNode->addChild(m_nickNameBox);
        }
    }
    for (int n = 1; n <= kLords; ++n) {
        LoginForms::FillStartingLordCard(n, _sLordImage[n - 1], _tLordName[n - 1], _sLordBg[n - 1],
                                         _sLordCard[n - 1]);
        // The level is a fixed text here and is not read from the card data.
        if (_tLordLevel[n - 1] != nullptr)
            SetShadowLabel(_tLordLevel[n - 1], "1", engine::Size(1.0f, -1.0f), 1.0f, 0.0f);
        Show(_sSelectFrame[n - 1], false);
    }
    // The deck slots stay hidden until a lord is picked, because their content depends on the
    // lord.
    for (int k = 1; k <= kDeckSlots; ++k) {
        Show(_sDeckImage[k - 1], false);
        Show(_tDeckName[k - 1], false);
    }
}

// ---------------------------------------------------------------------------------------------------
// Panels

void HSPLoginUI::ShowSelectLoginTypeUI() {
    // Also the way back from the guest warning, so it restores the whole panel. It leaves the
    // warning node alone, which onGuestCancel hides before calling this.
    Show(_loginTypeNode, true);
    Show(_guestButton, true);
    Show(_facebookButton, true);
    Show(_googleButton, true);
    Show(_gamecenterButton, false);
    Show(_nickNameNode, false);
    Show(_selectNode, false);
}

void HSPLoginUI::ShowNickNameUI() {
    Show(_loginTypeNode, false);
    Show(_nickNameNode, true);
    Show(_selectNode, false);
    Show(_guestWarningNode, false);
}

void HSPLoginUI::ShowSelectLordUI() {
    Show(_loginTypeNode, false);
    Show(_nickNameNode, false);
    Show(_selectNode, true);
}

void HSPLoginUI::SetSelectLordUI(int index) {
    // The buttons pass an index from 0, while the returned lord counts from 1. A result of 0 means
    // nothing was picked, and the earlier choice and its deck stay as they are.
    const int chosen = LoginForms::ChooseStartingLord(index, _selectConfirmButton, _sSelectFrame);
    if (chosen == 0) return;
    m_chosenLord = chosen;
    for (int k = 1; k <= kDeckSlots; ++k) {
        // Slots are counted from 0 in this call. A slot that could not be filled is hidden, so no
        // general of the lord picked before remains on screen.
        const bool filled =
            LoginForms::FillDeckGeneral(m_chosenLord, k - 1, _sDeckImage[k - 1], _tDeckName[k - 1]);
        Show(_sDeckImage[k - 1], filled);
        Show(_tDeckName[k - 1], filled);
    }
}

// ---------------------------------------------------------------------------------------------------
// Buttons

void HSPLoginUI::onGuest(engine::Ref*, engine::ControlEvent) {
    // Starts no login yet: the player first has to confirm the warning, and onGuestConfirm then
    // makes the choice.
    Show(_guestWarningNode, true);
    Show(_loginTypeNode, false);
}

void HSPLoginUI::onGuestCancel(engine::Ref*, engine::ControlEvent) {
    Show(_guestWarningNode, false);
    ShowSelectLoginTypeUI();
}

void HSPLoginUI::Choose(int kind) {
    // While the buttons are up the status is running, and setting it to done is what lets Update
    // leave STATE_CHOOSE_LOGIN. For Google, kind 3 is stored, Update resets the status to idle and
    // enters STATE_CHOSEN_LOGIN, and the step after that calls SelectLoginHSP(3).
    m_chosenKind = kind;
    HSP()->SetProcessStatus(IHSPLogin::kDone);
}

void HSPLoginUI::onGuestConfirm(engine::Ref*, engine::ControlEvent) {
    Show(_guestWarningNode, false);
    Choose(kGuest);
}

void HSPLoginUI::onGameCenter(engine::Ref*, engine::ControlEvent) {
    Choose(kGameCenter);
}

void HSPLoginUI::onGoogle(engine::Ref*, engine::ControlEvent) {
    Choose(kGoogle);
}

void HSPLoginUI::onFacebook(engine::Ref*, engine::ControlEvent) {
    Choose(kFacebook);
}

void HSPLoginUI::onNickName(engine::Ref*, engine::ControlEvent) {
    // A further tap while the join or the nickname report is under way would send the join twice.
    if (m_state == STATE_JOIN || m_state == STATE_REPORT_NICKNAME) return;
    const std::string nickname = LoginForms::Nickname(m_nickNameBox);
    if (nickname.empty()) {
        ShowNotice(3);
        return;
    }
    // Kept because the name is needed again after the join, when STATE_REPORT_NICKNAME passes it
    // to ChangeNickNameHSP.
    m_nickname = nickname;
    m_state = STATE_JOIN;
    IHSPLogin* hsp = HSP();
    TheAccount().HSPJoin(hsp->GetMemberNumber(), hsp->GetHSPID(), nickname);
    IndicatorManager::Instance()->Start(this);
}

void HSPLoginUI::onSelectLord_1(engine::Ref*, engine::ControlEvent) {
    SetSelectLordUI(0);
}

void HSPLoginUI::onSelectLord_2(engine::Ref*, engine::ControlEvent) {
    SetSelectLordUI(1);
}

void HSPLoginUI::onSelectLord_3(engine::Ref*, engine::ControlEvent) {
    SetSelectLordUI(2);
}

void HSPLoginUI::onSelect(engine::Ref*, engine::ControlEvent) {
    // Needs a picked lord and drops repeated taps while a request is waiting. After a failure
    // Update returns to STATE_IDLE, so the player can confirm again.
    if (m_chosenLord < 1 || m_chosenLord > kLords || m_state == STATE_STARTING_LORD) return;
    SoundManager::Instance()->PlayEffectSound(kConfirmSound);
    m_state = STATE_STARTING_LORD;
    IndicatorManager::Instance()->Start(this);
    ServiceSystem::Instance()->GetLobby().SelectNewUserCard(m_chosenLord);
}

// ---------------------------------------------------------------------------------------------------
// Notices and the way on

void HSPLoginUI::ShowNotice(int kind) {
    NoticePopUpUI::Load(kind, false, this);
}

void HSPLoginUI::ShowRetryNotice(int kind, int retryState) {
    // The state is parked only when a notice really opened, since the player's answer to it is
    // what brings the state back.
    if (LoginForms::OpenPolledNotice(kind, this, m_retryNotice) == nullptr) return;
    m_retryState = retryState;
    m_state = STATE_IDLE;
}

bool HSPLoginUI::TakeRetryAnswer() {
    // Returns true while an open notice waits for its answer, which makes Update skip the step.
    // Without a notice, or once it is answered, it returns false and Update goes on in the same
    // call.
    if (m_retryNotice == nullptr) return false;
    if (!LoginForms::TakeAnswer(m_retryNotice)) return true;
    m_state = m_retryState;
    // Idle makes the restored state start its call afresh. After failed terms, for example, the
    // answer restores STATE_TERMS and the same Update calls TermsInitHSP again.
    HSP()->SetProcessStatus(IHSPLogin::kIdle);
    return false;
}

void HSPLoginUI::StartGameLogin() {
    // Used after the platform login and again after a reported nickname; in both cases
    // STATE_GAME_LOGIN waits for the answer.
    m_state = STATE_GAME_LOGIN;
    IHSPLogin* hsp = HSP();
    TheAccount().HSPLogin(hsp->GetMemberNumber(), hsp->GetHSPID(),
                          TextManager::Instance()->GetLanguageCodeToString(), kCountry);
}

void HSPLoginUI::EnterLobby() {
    // Done before the scene change, so that the lobby's network services are in place when its
    // scene starts.
    LobbyServices::InstallNetwork();
    NEAFlatManager::Instance()->SetLoggingUserID(std::to_string(TheAccount().userInfo.uid));
    ScreenFlow::Get()->ChangeScene(kLobbyScene, true);
}

void HSPLoginUI::Update(float) {
    if (TakeRetryAnswer()) return;
    IHSPLogin* hsp = HSP();
    Account& account = TheAccount();
    // Read once per step: a status set inside the switch is acted on in the next step, not in this
    // one.
    const int process = hsp->GetProcessStatus();
    switch (m_state) {
        case STATE_TERMS:
            if (process == IHSPLogin::kIdle) {
                // A call that does not start is turned into a failed status, so the branch below
                // handles it like a later failure. A call that starts has to move the status off
                // idle itself, or it would be made again on the next step.
                if (!hsp->TermsInitHSP()) hsp->SetProcessStatus(IHSPLogin::kFailed);
            } else if (process == IHSPLogin::kDone) {
                // Without this reset STATE_AUTO_LOGIN would take the done status of the terms for
                // a finished login.
                hsp->SetProcessStatus(IHSPLogin::kIdle);
                m_state = STATE_AUTO_LOGIN;
            } else if (process == IHSPLogin::kFailed) {
                // The terms are asked again when the player says so, not on every frame.
                hsp->SetProcessStatus(IHSPLogin::kIdle);
                ShowRetryNotice(28, STATE_TERMS);
            }
            break;
        case STATE_AUTO_LOGIN:
        case STATE_CHOSEN_LOGIN:
            if (process == IHSPLogin::kIdle) {
                IndicatorManager::Instance()->Start(this);
                // The two login states differ only in this call; their success and failure are
                // handled alike.
                const bool started =
                    m_state == STATE_AUTO_LOGIN ? hsp->AutoLoginHSP() : hsp->SelectLoginHSP(m_chosenKind);
                if (!started) hsp->SetProcessStatus(IHSPLogin::kFailed);
            } else if (process == IHSPLogin::kDone) {
                hsp->SetProcessStatus(IHSPLogin::kIdle);
                // Only asked for here: the login goes on at once without waiting for the product
                // information.
                hsp->RequestProductInfoHSP();
                StartGameLogin();
            } else if (process == IHSPLogin::kFailed) {
                hsp->SetProcessStatus(IHSPLogin::kIdle);
                // A failed login, automatic or chosen, leads to the login buttons without a
                // notice.
                m_state = STATE_CHOOSE_LOGIN;
                IndicatorManager::Instance()->Stop();
            }
            break;
        case STATE_CHOOSE_LOGIN:
            if (process == IHSPLogin::kIdle) {
                MessageManager::Instance()->DisconnectToLobbyServer();
                // Running marks that the buttons are up, so this branch is not entered again on
                // the next step. Choose ends the wait by setting the status to done.
                hsp->SetProcessStatus(IHSPLogin::kRunning);
                ShowSelectLoginTypeUI();
            } else if (process == IHSPLogin::kDone) {
                hsp->SetProcessStatus(IHSPLogin::kIdle);
                m_state = STATE_CHOSEN_LOGIN;
            }
            break;
        case STATE_GAME_LOGIN:
            if (account.command != AccountType::kDoneCommand) break;
            // Left before the answer is examined, so it is handled only once. The branches below
            // set a new state where something has to follow; otherwise the screen waits for a
            // button.
            m_state = STATE_IDLE;
            IndicatorManager::Instance()->Stop();
            if (account.status == Account::kSucceeded) {
                ADXManager* adx = ADXManager::Instance();
                adx->SendEventADX("login_level", std::to_string(account.userInfo.level));
                adx->SendEventADX("login_country", kCountry);
                adx->SendEventADX("login_language", CustomFunctionManager::Instance()->CMGetLanguage());
                // A deck without a lord belongs to an account that has not picked its starting
                // lord, so that choice comes before the lobby.
                if (account.userInfo.deck.lord == 0) {
                    ShowSelectLordUI();
                } else {
                    EnterLobby();
                }
                break;
            }
            switch (account.result) {
                case Account::EResult::Blocked:
                    ShowNotice(29);
                    break;
                case Account::EResult::ServerMessage:
                    ShowNotice(62);
                    break;
                // Not treated as an error: the platform login worked but there is no game account
                // yet, so the player enters a nickname and onNickName sends the join.
                case Account::EResult::NoGameAccount:
                    MessageManager::Instance()->DisconnectToLobbyServer();
                    ShowNickNameUI();
                    break;
                default:
                    // After any other failure the player's answer leads back to the choice of
                    // login type, not to a repeat of the same request.
                    ShowRetryNotice(28, STATE_CHOOSE_LOGIN);
                    break;
            }
            break;
        case STATE_JOIN:
            if (account.command != AccountType::kDoneCommand) break;
            m_state = STATE_IDLE;
            // Sent for every answered join, including a refused one, because it comes before the
            // status check.
            ADXManager::Instance()->SendEventADX("join", std::string());
            if (account.status == Account::kSucceeded) {
                // The indicator keeps running on this path, since the nickname report follows
                // without any input from the player.
                m_state = STATE_REPORT_NICKNAME;
                break;
            }
            IndicatorManager::Instance()->Stop();
            // The nickname panel is still up and the state is idle, so after the notice the player
            // can change the name and confirm again.
            switch (account.result) {
                case Account::EResult::EMailInUse:
                    ShowNotice(36);
                    break;
                case Account::EResult::NicknameInUse:
                    ShowNotice(35);
                    break;
                case Account::EResult::NicknameNotAllowed:
                    ShowNotice(34);
                    break;
                default:
                    ShowNotice(33);
                    break;
            }
            break;
        case STATE_REPORT_NICKNAME:
            if (process == IHSPLogin::kIdle) {
                if (!hsp->ChangeNickNameHSP(m_nickname)) hsp->SetProcessStatus(IHSPLogin::kFailed);
            } else if (process == IHSPLogin::kDone) {
                hsp->SetProcessStatus(IHSPLogin::kIdle);
                IndicatorManager::Instance()->Start(this);
                // The join alone does not open the lobby: the game login runs once more, and an
                // account still without a lord goes on to the lord choice from there.
                StartGameLogin();
            } else if (process == IHSPLogin::kFailed) {
                // A nickname HSP did not take does not pass: it is reported again on the player's OK.
                hsp->SetProcessStatus(IHSPLogin::kIdle);
                IndicatorManager::Instance()->Stop();
                ShowRetryNotice(33, STATE_REPORT_NICKNAME);
            }
            break;
        case STATE_STARTING_LORD: {
            GameLobby& lobby = ServiceSystem::Instance()->GetLobby();
            // The answer to SelectNewUserCard shows up on the lobby object, not on the account as
            // in the states above.
            if (lobby.command != GameLobbyType::kDoneCommand) break;
            m_state = STATE_IDLE;
            IndicatorManager::Instance()->Stop();
            if (lobby.status == GameLobby::kSucceeded) {
                EnterLobby();
            } else {
                // The lord panel and m_chosenLord stay as they were, so confirming again sends the
                // same choice.
                ShowNotice(37);
            }
            break;
        }
        // Covers STATE_IDLE, in which nothing moves until a button is pressed or a retry notice is
        // answered.
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------------
// Binding

bool HSPLoginUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler HSPLoginUI::resolveControlHandler(engine::Ref* target, const std::string& name) {
    // These strings have to match the handler names in the layout; a name that matches none of
    // them ends in an empty handler.
    LAYOUT_BIND_HANDLER(this, "onGuest", HSPLoginUI::onGuest);
    LAYOUT_BIND_HANDLER(this, "onGuestCancel", HSPLoginUI::onGuestCancel);
    LAYOUT_BIND_HANDLER(this, "onGuestConfirm", HSPLoginUI::onGuestConfirm);
    LAYOUT_BIND_HANDLER(this, "onGameCenter", HSPLoginUI::onGameCenter);
    LAYOUT_BIND_HANDLER(this, "onGoogle", HSPLoginUI::onGoogle);
    LAYOUT_BIND_HANDLER(this, "onFacebook", HSPLoginUI::onFacebook);
    LAYOUT_BIND_HANDLER(this, "onNickName", HSPLoginUI::onNickName);
    LAYOUT_BIND_HANDLER(this, "onSelect", HSPLoginUI::onSelect);
    LAYOUT_BIND_HANDLER(this, "onSelectLord_1", HSPLoginUI::onSelectLord_1);
    LAYOUT_BIND_HANDLER(this, "onSelectLord_2", HSPLoginUI::onSelectLord_2);
    LAYOUT_BIND_HANDLER(this, "onSelectLord_3", HSPLoginUI::onSelectLord_3);
    return {};
}
