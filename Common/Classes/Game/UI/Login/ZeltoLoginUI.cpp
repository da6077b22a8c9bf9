/*
 * Takes the player from a saved session or a platform login to the lobby, by way of the terms, a
 * nickname and a starting lord where these are needed. Update is the centre: at each tick it looks
 * at m_state, the platform's login status and the done mark of the running request, then takes one
 * step. Buttons, the terms answer and ended timelines feed it by changing m_state or that status.
 * A request state waits for its done mark, falls back to STATE_REST and then picks what follows.
 * The notification observer and the network attachment last from onEnter to onExit.
 */
#include "Common/Classes/Game/UI/Login/ZeltoLoginUI.h"

#include <cstdlib>

#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Login/LoginForms.h"
#include "Common/Classes/Game/UI/Login/LoginSettings.h"
#include "Common/Classes/Game/UI/Login/NetworkAccount.h"
#include "Common/Classes/Game/UI/Login/PlatformLoginState.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Game/UI/Login/TermsUI.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/ScreenFlow.h"
#include "Common/Classes/Manager/CustomFunctionManager.h"
#include "Common/Classes/Manager/DataEyeManager.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Manager/PlatformManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Manager/U8SDKManager.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

using LoginForms::Show;

constexpr int kLobbyScene = 1;
constexpr int kIntroMusic = 4;
constexpr int kConfirmSound = 0;
constexpr const char* kGooglePlayServiceLoginKey = "GooglePlayServiceLogin";

// NOTICE_TYPE kinds.
constexpr int kNoticeInvalid = 2;
// Shown when the nickname box is empty; nothing is sent then.
constexpr int kNoticeEmptyNickname = 3;
constexpr int kNoticeLoginFailed = 28;
constexpr int kNoticeBlocked = 29;
// Used for EResult::ConnectedElsewhere, after a web login as well as after a join.
constexpr int kNoticeDisconnected = 30;
constexpr int kNoticeNameInvalid = 34;
constexpr int kNoticeNameTaken = 35;
// Shown when the lobby does not accept the starting lord.
constexpr int kNoticeLordRefused = 37;
constexpr int kNoticeServerText = 62;

Account& TheAccount() {
    return ServiceSystem::Instance()->GetAccount();
}

GameLobby& TheLobby() {
    return ServiceSystem::Instance()->GetLobby();
}

IPlatformLogin* Platform() {
    return PlatformLoginState::Platform();
}

}  // namespace

// Ties the layout's names to the fields. assignMember looks names up in this table, so a renamed
// node in the layout needs the same change here.
ZeltoLoginUI::ZeltoLoginUI() {
    m_members.Add("_zeltoLoginNode", _zeltoLoginNode);
    m_members.Add("_guestButton", _guestButton);
    m_members.Add("_facebookButton", _facebookButton);
    m_members.Add("_googleButton", _googleButton);
    m_members.Add("_gamecenterButton", _gamecenterButton);
    m_members.Add("_nickNameNode", _nickNameNode);
    m_members.Add("_nickNameLabel", _nickNameLabel);
    m_members.Add("_nickNameWarningLabel", _nickNameWarningLabel);
    m_members.Add("_nickNameEditBoxLayer", _nickNameEditBoxLayer);
    m_members.Add("_nickNameConfirmButton", _nickNameConfirmButton);
    m_members.Add("_nBG", _nBG);
    m_members.Add("_selectNode", _selectNode);
    // Names count from 1, arrays from 0: for n = 3, "_nLord_3" goes to _nLord[2].
    for (int n = 1; n <= kLords; ++n) {
        const std::string digit = std::to_string(n);
        m_members.Add("_nLord_" + digit, _nLord[n - 1]);
        m_members.Add("_sLordImage_" + digit, _sLordImage[n - 1]);
        m_members.Add("_vLordName_" + digit, _vLordName[n - 1]);
        m_members.Add("_sSelectFrame_" + digit, _sSelectFrame[n - 1]);
    }
    m_members.Add("_tSelectLord", _tSelectLord);
    m_members.Add("_selectConfirmButton", _selectConfirmButton);
    m_members.Add("_guestWarningNode", _guestWarningNode);
    m_members.Add("_guestWarningTitleLabel", _guestWarningTitleLabel);
    m_members.Add("_guestWarningLabel", _guestWarningLabel);
    m_members.Add("_guestWarningCancelButton", _guestWarningCancelButton);
    m_members.Add("_guestWarningConfirmButton", _guestWarningConfirmButton);
}

ZeltoLoginUI* ZeltoLoginUI::create() {
    return CreateScreen(new ZeltoLoginUI());
}

ZeltoLoginUI* ZeltoLoginUI::Load(engine::Node* owner) {
    return ReadScreen<ZeltoLoginUI>(kLoaderName, kLayoutFile, owner);
}

ZeltoLoginUI::~ZeltoLoginUI() {
    // The callback set by RunAnimation captures this, so it has to go before the object does.
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    // The box is also a child of the nickname node and may outlive this body; without the reset it
    // would keep a delegate that is gone.
    if (m_nickNameBox != nullptr) m_nickNameBox->setDelegate(nullptr);
    engine::safeRelease(m_nickNameBox);
    engine::safeRelease(m_retryNotice);
    m_members.ReleaseAll();
}

bool ZeltoLoginUI::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size window = engine::Director::getInstance().getWinSize();
    // A black layer over the whole window, one point larger each way; alpha 180 of 255 is about
    // 71% opaque.
    engine::LayerColor* shade =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 180), window.width + 1.0f, window.height + 1.0f);
    shade->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    shade->setPosition(engine::Vec2(0.0f, 0.0f));
    addChild(shade);
    schedule(&ZeltoLoginUI::Update, kUpdateInterval);
    return true;
}

void ZeltoLoginUI::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    // Only the manager reported for this root is kept, so RunAnimation plays the screen's own
    // timelines and not those of a nested node.
    if (node == this) m_animations = animations;
}

std::string ZeltoLoginUI::Language() {
    return TextManager::Instance()->GetLanguageCodeToString();
}

std::string ZeltoLoginUI::Country() {
    return CustomFunctionManager::Instance()->CMGetcountryCode();
}

// ---------------------------------------------------------------------------------------------------
// Entry and exit

void ZeltoLoginUI::onEnter() {
    engine::Layer::onEnter();
    // The terms popup keeps no result, so its answer arrives only through this observer; onExit
    // removes it again.
    engine::NotificationCenter::getInstance().addObserver(this, &ZeltoLoginUI::TermsNoti,
                                                          TermsUI::kNotification);
    // The flag pairs each Attach with one Detach, even if enter or exit is called twice in a row.
    if (!m_attached) {
        NetworkAccount::Attach();
        m_attached = true;
    }
    SetText();
    SetZeltoLoginUI();
    // All panels start hidden; the state machine or a button brings up the one that is needed.
    Show(_zeltoLoginNode, false);
    Show(_nickNameNode, false);
    Show(_nBG, false);
    Show(_selectNode, false);
    Show(_guestWarningNode, false);
    // There is no lord to confirm yet. The button is handed to ChooseStartingLord when a lord is
    // pressed.
    if (_selectConfirmButton != nullptr) _selectConfirmButton->setEnabled(false);

    // The stored kind picks the first state. Stored Facebook, for example, gives
    // STATE_SAVED_SESSION, and the first Update tries AutoLogin. The call also sets the platform's
    // type, which the cases below rely on.
    switch (GetAutoLoginStringForKey()) {
        case EPlatformType::Guest:
        case EPlatformType::Facebook:
            m_state = STATE_SAVED_SESSION;
            if (engine::UserDefault::getInstance().getBoolForKey(kGooglePlayServiceLoginKey, false))
                Platform()->SetGooglePlayServiceLogin();
            break;
        case EPlatformType::Google:
        case EPlatformType::GameCenter:
            m_state = STATE_SAVED_SESSION;
            // For these two kinds the platform's own login is started as well, next to the saved
            // session that Update will try.
            Platform()->Login(false);
            break;
        default:  // none or the U8 SDK
            m_state = STATE_START_PLATFORM_LOGIN;
            break;
    }
    U8SDKManager::Instance()->SetProductInfo();
    // Update does not look at the timeline, so the login goes on while the intro plays.
    RunAnimation("LoginIntro");
}

void ZeltoLoginUI::onExit() {
    // A timeline that is still running must not call back into a screen that has left the scene.
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    unschedule(&ZeltoLoginUI::Update);
    engine::NotificationCenter::getInstance().removeObserver(this, TermsUI::kNotification);
    if (m_attached) {
        NetworkAccount::Detach();
        m_attached = false;
    }
    engine::Layer::onExit();
}

// ---------------------------------------------------------------------------------------------------
// Stored login kind

int ZeltoLoginUI::GetAutoLoginStringForKey() {
    const int kind = LoginSettings::ReadLoginKind(false, true);
    // With no stored kind the platform keeps the type it has.
    if (kind != EPlatformType::None) Platform()->SetPlatformType(kind);
    return kind;
}

// Writes the current login kind and access token for the next start, where
// GetAutoLoginStringForKey reads the kind. It runs after a successful web login for a known user
// and after each successful lobby login.
void ZeltoLoginUI::SetAutoLoginStringForKey() {
    const int kind = Platform()->GetPlatformType();
    // Only kinds from Guest to U8SDK, except Kakao, are turned into a name. The token is stored
    // either way.
    const bool named =
        kind >= EPlatformType::Guest && kind <= EPlatformType::U8SDK && kind != EPlatformType::Kakao;
    LoginSettings::Store(named ? EPlatformType::ToLoginType(kind) : "", Platform()->GetAccessToken(false));
}

// ---------------------------------------------------------------------------------------------------
// Texts and the panels' contents

void ZeltoLoginUI::SetText() {
    using LoginForms::Text;
    // A label is null when the layout did not bind it, so each one is checked before use.
    if (_nickNameLabel != nullptr) _nickNameLabel->setString(Text("loginui_nicname_create"));
    if (_nickNameWarningLabel != nullptr) _nickNameWarningLabel->setString(Text("loginui_nickname_warning"));
    SetControlButtonLabel(_nickNameConfirmButton, Text("loginui_ok").c_str());
    SetControlButtonLabel(_selectConfirmButton, Text("loginui_ok").c_str());
    SetControlButtonLabel(_guestButton, Text("loginui_guest").c_str());
    SetControlButtonLabel(_facebookButton, Text("loginui_facebook").c_str());
    SetControlButtonLabel(_googleButton, Text("loginui_google").c_str());
    SetControlButtonLabel(_gamecenterButton, Text("loginui_gamecenter").c_str());
    if (_guestWarningTitleLabel != nullptr)
        _guestWarningTitleLabel->setString(Text("ui_notice_common_title"));
    if (_guestWarningLabel != nullptr) _guestWarningLabel->setString(Text("loginui_guest_warning"));
    SetControlButtonLabel(_guestWarningCancelButton, Text("loginui_guest_warning_cancel").c_str());
    SetControlButtonLabel(_guestWarningConfirmButton, Text("loginui_guest_warning_confirm").c_str());
}

void ZeltoLoginUI::SetZeltoLoginUI() {
    // The box is made once: onEnter calls this each time, and a second box would lie over the
    // first.
    if (m_nickNameBox == nullptr && _nickNameNode != nullptr) {
        LoginForms::EditBoxStyle style;
        style.placeholderKey = "loginui_nicname_content";
        style.scale = 0.9f;
        engine::EditBox* box = LoginForms::MakeEditBox(_nickNameEditBoxLayer, style, this);
        if (box != nullptr) {
            // The field holds its own reference, which the destructor releases; the node holds
            // another. As a child of _nickNameNode the box is hidden and shown with that panel.
            engine::safeAssign(m_nickNameBox, box);
            _nickNameNode->addChild(m_nickNameBox);
        }
    }
    // FillStartingLord takes the lord's number from 1, the arrays its index from 0. Frames and
    // names stay hidden until a lord is chosen.
    for (int n = 1; n <= kLords; ++n) {
        Show(_sSelectFrame[n - 1], false);
        LoginForms::FillStartingLord(n, _sLordImage[n - 1], _vLordName[n - 1]);
        Show(_vLordName[n - 1], false);
    }
    if (_tSelectLord != nullptr) {
        _tSelectLord->setString(LoginForms::Text("loginui_startlord"));
        _tSelectLord->setVisible(true);
    }
}

// ---------------------------------------------------------------------------------------------------
// Timelines

void ZeltoLoginUI::RunAnimation(const std::string& name) {
    // The name is stored before the start, because AnimationCallBack compares the ended timeline
    // with it.
    m_timeline = name;
    LoginForms::RunTimeline(m_animations, name,
                            [this](const std::string& ended) { AnimationCallBack(ended); });
}

// Continues when a timeline ends: "LoginOutro" opens the lord panel and leads to "Intro", then
// "Default"; a choice timeline sends the chosen lord.
void ZeltoLoginUI::AnimationCallBack(const std::string& ended) {
    // A late end of a timeline that has since been replaced is ignored.
    if (ended != m_timeline) return;
    // The branches have to stay one else-if chain: RunAnimation changes m_timeline, so a separate
    // test for "Intro" would match at once after "LoginOutro".
    if (m_timeline == "LoginOutro") {
        LoginForms::OpenLordPanel(
            {_zeltoLoginNode, _nickNameNode, _nickNameLabel, _nickNameEditBoxLayer, _nickNameConfirmButton},
            m_nickNameBox, _nBG, _selectNode);
        RunAnimation("Intro");
    } else if (m_timeline == "Intro") {
        RunAnimation("Default");
    } else if (LoginForms::IsChoiceTimeline(m_timeline)) {
        // From here Update waits for the lobby's answer, and onSelect refuses another press.
        m_state = STATE_STARTING_LORD;
        LoginForms::SendStartingLord(this, m_chosenLord);
    }
}

// ---------------------------------------------------------------------------------------------------
// Panels

void ZeltoLoginUI::ShowNickNameUI() {
    Show(_zeltoLoginNode, false);
    Show(_nickNameNode, true);
    Show(_selectNode, false);
    Show(_guestWarningNode, false);
}

void ZeltoLoginUI::ShowTerms() {
    Show(_zeltoLoginNode, false);
    Show(_nickNameNode, false);
    Show(_selectNode, false);
    Show(_guestWarningNode, false);
    // The popup comes back autoreleased, so addChild below must take hold of it in the same pass.
    TermsUI* terms = TermsUI::Load(this);
    if (terms == nullptr) return;
    terms->SetPopUp();
    // As a child of the parent the popup sits beside this screen, not inside it. A screen without
    // a parent takes the popup itself.
    engine::Node* parent = getParent() != nullptr ? getParent() : this;
    parent->addChild(terms);
}

void ZeltoLoginUI::ShowSelectLoginTypeUI() {
    Show(_zeltoLoginNode, false);
    // The U8 SDK's own login takes the place of the login-type buttons.
    Platform()->SetPlatformType(EPlatformType::U8SDK);
    // This overwrites the status the caller has just set. In STATE_START_PLATFORM_LOGIN the next
    // Update therefore moves on to the platform's login without a button press.
    Platform()->SetLoginStatus(IPlatformLogin::kDone);
}

// Only starts the music and the outro; the lord panel opens in AnimationCallBack when "LoginOutro"
// has ended.
void ZeltoLoginUI::ShowSelectLordUI() {
    SoundManager::Instance()->SetBGM(kIntroMusic, true);
    RunAnimation("LoginOutro");
}

// The index counts from 0, while m_chosenLord counts from 1. A result of 0 means nothing was
// chosen, and the earlier choice stays.
void ZeltoLoginUI::SetSelectLordUI(int index) {
    const int chosen =
        LoginForms::ChooseStartingLord(index, _selectConfirmButton, _sSelectFrame, &_vLordName);
    if (chosen != 0) m_chosenLord = chosen;
}

void ZeltoLoginUI::TermsNoti(engine::Ref* object) {
    auto* value = dynamic_cast<engine::String*>(object);
    // Anything that is not an engine::String counts as 0, the same as cancel.
    const int answer = value != nullptr ? std::atoi(value->getString().c_str()) : 0;
    if (answer == 1) {
        Platform()->SetLoginStatus(IPlatformLogin::kDone);
        // The state is not changed here: after agreement the screen waits for onNickName, which
        // sends the join.
        ShowNickNameUI();
    } else {
        // A refusal goes back to the platform's login. The idle status lasts only until
        // ShowSelectLoginTypeUI sets it to done, so the next Update passes straight to
        // STATE_PLATFORM_LOGIN.
        m_state = STATE_START_PLATFORM_LOGIN;
        Platform()->SetLoginStatus(IPlatformLogin::kIdle);
        ShowSelectLoginTypeUI();
    }
}

// ---------------------------------------------------------------------------------------------------
// Buttons

void ZeltoLoginUI::onGuest(engine::Ref*, engine::ControlEvent) {
    Show(_guestWarningNode, true);
    Show(_zeltoLoginNode, false);
}

void ZeltoLoginUI::onGuestCancel(engine::Ref*, engine::ControlEvent) {
    Show(_guestWarningNode, false);
    ShowSelectLoginTypeUI();
}

void ZeltoLoginUI::onGuestConfirm(engine::Ref*, engine::ControlEvent) {
    // Update rests while the terms and the nickname panel are open. A guest goes on through
    // TermsNoti and onNickName, without the SDK login of STATE_PLATFORM_LOGIN.
    m_state = STATE_REST;
    Platform()->SetPlatformType(EPlatformType::Guest);
    ShowTerms();
}

// Done means here that the kind is chosen, not that the login has finished: in
// STATE_START_PLATFORM_LOGIN, Update answers it by starting the login. The Google and Game Center
// buttons work the same way.
void ZeltoLoginUI::onFacebook(engine::Ref*, engine::ControlEvent) {
    Platform()->SetPlatformType(EPlatformType::Facebook);
    Platform()->SetLoginStatus(IPlatformLogin::kDone);
}

void ZeltoLoginUI::onGoogle(engine::Ref*, engine::ControlEvent) {
    Platform()->SetPlatformType(EPlatformType::Google);
    Platform()->SetLoginStatus(IPlatformLogin::kDone);
}

void ZeltoLoginUI::onGameCenter(engine::Ref*, engine::ControlEvent) {
    Platform()->SetPlatformType(EPlatformType::GameCenter);
    Platform()->SetLoginStatus(IPlatformLogin::kDone);
}

void ZeltoLoginUI::onNickName(engine::Ref*, engine::ControlEvent) {
    // One join at a time: a press while a request is out sends nothing.
    if (m_state == STATE_WEB_JOIN || m_state == STATE_LOBBY_LOGIN) return;
    // An empty name leaves the state as it was, so the player can type one and press again.
    const std::string nickname = LoginForms::Nickname(m_nickNameBox);
    if (nickname.empty()) {
        ShowNotice(kNoticeEmptyNickname);
        return;
    }
    // PlatformJoin takes no arguments, so the name is handed to the platform before the request.
    Platform()->SetNickname(nickname);
    m_state = STATE_WEB_JOIN;
    TheAccount().PlatformJoin();
    StartSpinner();
}

// The three lord buttons differ only in the index they pass, 0 to 2.
void ZeltoLoginUI::onSelectLord_1(engine::Ref*, engine::ControlEvent) {
    SetSelectLordUI(0);
}

void ZeltoLoginUI::onSelectLord_2(engine::Ref*, engine::ControlEvent) {
    SetSelectLordUI(1);
}

void ZeltoLoginUI::onSelectLord_3(engine::Ref*, engine::ControlEvent) {
    SetSelectLordUI(2);
}

void ZeltoLoginUI::onSelect(engine::Ref*, engine::ControlEvent) {
    // m_chosenLord is a number from 1 to kLords once a lord is chosen; outside that range there is
    // no timeline to play.
    if (m_chosenLord < 1 || m_chosenLord > kLords) return;
    // The choice is sent once: not again while its timeline runs or its request is out.
    if (m_state == STATE_STARTING_LORD) return;
    if (LoginForms::IsChoiceRunning(m_animations, m_timeline)) return;
    SoundManager::Instance()->PlayEffectSound(kConfirmSound);
    // Lord 2 plays "Select2". The request goes out in AnimationCallBack when that timeline ends,
    // not here.
    RunAnimation("Select" + std::to_string(m_chosenLord));
}

// ---------------------------------------------------------------------------------------------------
// Notices and the spinner

void ZeltoLoginUI::ShowNotice(int kind) {
    // No pointer to this notice is kept, so its answer does not steer the login. ShowRetryNotice
    // is the one for that.
    NoticePopUpUI::Load(kind, false, this, 0, 0, 0, 0, std::string(), 0);
}

// The notice is held in m_retryNotice, and TakeRetryAnswer asks it for an answer at each Update.
void ZeltoLoginUI::ShowRetryNotice(int kind) {
    LoginForms::OpenPolledNotice(kind, this, m_retryNotice);
}

void ZeltoLoginUI::TakeRetryAnswer() {
    // Without an answer to take, the state and the status stay untouched.
    if (!LoginForms::TakeAnswer(m_retryNotice)) return;
    // The login starts again from the platform's login.
    m_state = STATE_START_PLATFORM_LOGIN;
    Platform()->SetLoginStatus(IPlatformLogin::kIdle);
}

void ZeltoLoginUI::StartSpinner() {
    IndicatorManager::Instance()->Start(this);
}

void ZeltoLoginUI::StopSpinner() {
    IndicatorManager::Instance()->Stop();
}

void ZeltoLoginUI::SendDataEye() {
    // The amounts come from the account's user data, so this belongs after a successful lobby
    // login, as in both paths to EnterLobby.
    const _UserInfoDetail& user = TheAccount().userInfo;
    DataEyeManager* dataEye = DataEyeManager::Instance();
    dataEye->LoginDataEye(user.nickname);
    dataEye->SetCoinNum(static_cast<std::int64_t>(user.coin), "coin");
    // The cash amount is reported under the name "gold"; coin keeps its own name.
    dataEye->SetCoinNum(static_cast<std::int64_t>(user.cash), "gold");
    dataEye->SetCoinNum(static_cast<std::int64_t>(user.jade), "jade");
}

// The last step of the login. The lobby's network services are installed before the scene changes,
// and the callers do nothing more with the screen afterwards.
void ZeltoLoginUI::EnterLobby() {
    SendDataEye();
    LobbyServices::InstallNetwork();
    ScreenFlow::Get()->ChangeScene(kLobbyScene, false);
}

// ---------------------------------------------------------------------------------------------------
// The state machine

void ZeltoLoginUI::Update(float) {
    // Taken first, so that a retry answer already counts in this tick's state and status.
    TakeRetryAnswer();
    IPlatformLogin* platform = Platform();
    Account& account = TheAccount();
    // Read once per tick: a status set in a branch below is seen at the next tick. A fresh login
    // thus needs one tick to choose the kind, one to change state and one to start the SDK login.
    const int loginStatus = platform->GetLoginStatus();
    switch (m_state) {
        case STATE_START_PLATFORM_LOGIN:
            if (loginStatus == IPlatformLogin::kIdle) {
                // A new login begins without the old lobby connection.
                MessageManager::Instance()->DisconnectToLobbyServer();
                platform->SetLoginStatus(IPlatformLogin::kRunning);
                ShowSelectLoginTypeUI();
            } else if (loginStatus == IPlatformLogin::kDone) {
                m_state = STATE_PLATFORM_LOGIN;
                // The reset is needed: STATE_PLATFORM_LOGIN would take the leftover done for a
                // finished SDK login and send the web login without calling Login.
                platform->SetLoginStatus(IPlatformLogin::kIdle);
            }
            break;
        case STATE_PLATFORM_LOGIN:
            if (loginStatus == IPlatformLogin::kIdle) {
                StartSpinner();
                // Set before Login, so that a result Login reports at once is not overwritten with
                // running.
                platform->SetLoginStatus(IPlatformLogin::kRunning);
                // No login of the SDK can start on this device: the wait ends as a failed login.
                if (!platform->Login(false)) platform->SetLoginStatus(IPlatformLogin::kFailed);
            } else if (loginStatus == IPlatformLogin::kDone) {
                // The spinner stays on; STATE_WEB_LOGIN stops it when the server has answered.
                m_state = STATE_WEB_LOGIN;
                platform->SetLoginStatus(IPlatformLogin::kIdle);
                account.PlatformLogin();
            } else if (loginStatus == IPlatformLogin::kFailed) {
                // The machine rests until the player answers the retry notice, which
                // TakeRetryAnswer turns into a new start.
                m_state = STATE_REST;
                StopSpinner();
                platform->SetLoginStatus(IPlatformLogin::kIdle);
                ShowRetryNotice(kNoticeLoginFailed);
            }
            break;
        case STATE_SAVED_SESSION:
            // The state changes first, so the saved session is tried once and its answer is
            // awaited in STATE_LOBBY_LOGIN.
            m_state = STATE_LOBBY_LOGIN;
            StartSpinner();
            if (!account.AutoLogin(Language(), Country())) {
                // No usable saved session: nothing was sent, so the platform's login takes over.
                StopSpinner();
                m_state = STATE_START_PLATFORM_LOGIN;
                platform->SetLoginStatus(IPlatformLogin::kIdle);
            }
            break;
        case STATE_WEB_LOGIN:
            // The request is still out: the state and the spinner stay as they are until a later
            // tick.
            if (account.command != AccountType::kDoneCommand) break;
            // Resting is the default outcome; only the branches that go on set another state.
            m_state = STATE_REST;
            platform->SetLoginStatus(IPlatformLogin::kIdle);
            StopSpinner();
            if (account.status == Account::kSucceeded) {
                // A success with the user id "0" leads to the nickname panel and a join. Any other
                // id goes on to the lobby login.
                if (account.sessionUserId == "0") {
                    ShowNickNameUI();
                } else {
                    m_state = STATE_LOBBY_LOGIN;
                    SetAutoLoginStringForKey();
                    StartSpinner();
                    account.PlatformAutoLogin(Language(), Country());
                }
            } else if (account.result == Account::EResult::ConnectedElsewhere) {
                ShowNotice(kNoticeDisconnected);
            } else if (account.result == Account::EResult::LoginFailed) {
                ShowRetryNotice(kNoticeLoginFailed);
            } else {
                ShowRetryNotice(kNoticeInvalid);
            }
            break;
        case STATE_WEB_JOIN:
            if (account.command != AccountType::kDoneCommand) break;
            m_state = STATE_REST;
            platform->SetLoginStatus(IPlatformLogin::kIdle);
            // The new account logs in to the lobby right away, and STATE_LOBBY_LOGIN stores the
            // login kind once that succeeds.
            if (account.status == Account::kSucceeded) {
                m_state = STATE_LOBBY_LOGIN;
                StartSpinner();
                account.PlatformAutoLogin(Language(), Country());
                break;
            }
            StopSpinner();
            // After a failed join the state is at rest and the nickname panel still open, so the
            // player can change the name and press again.
            switch (account.result) {
                case Account::EResult::NicknameInUse:
                    ShowNotice(kNoticeNameTaken);
                    break;
                case Account::EResult::NicknameNotAllowed:
                    ShowNotice(kNoticeNameInvalid);
                    break;
                case Account::EResult::ConnectedElsewhere:
                    ShowNotice(kNoticeDisconnected);
                    break;
                case Account::EResult::LoginFailed:
                    ShowNotice(kNoticeLoginFailed);
                    break;
                case Account::EResult::ServerMessage:
                    ShowNotice(kNoticeServerText);
                    break;
                default:
                    ShowNotice(kNoticeInvalid);
                    break;
            }
            break;
        case STATE_LOBBY_LOGIN:
            if (account.command != AccountType::kDoneCommand) break;
            m_state = STATE_REST;
            StopSpinner();
            platform->SetLoginStatus(IPlatformLogin::kIdle);
            if (account.status == Account::kSucceeded) {
                SetAutoLoginStringForKey();
                // Lord 0 means that no starting lord is set: the player picks one before entering
                // the lobby.
                if (account.userInfo.deck.lord != 0) {
                    EnterLobby();
                } else {
                    ShowSelectLordUI();
                }
                break;
            }
            switch (account.result) {
                case Account::EResult::LoginFailed:
                    ShowNotice(kNoticeLoginFailed);
                    // The login starts over without waiting for the notice to be answered, unlike
                    // the default case, which waits for the retry answer.
                    m_state = STATE_START_PLATFORM_LOGIN;
                    platform->SetLoginStatus(IPlatformLogin::kIdle);
                    break;
                case Account::EResult::Blocked:
                    ShowNotice(kNoticeBlocked);
                    break;
                case Account::EResult::ServerMessage:
                    ShowNotice(kNoticeServerText);
                    break;
                case Account::EResult::NoGameAccount:
                    // With no game account the lobby connection is dropped and the terms open.
                    // Agreement leads to the nickname and a join, refusal back to the platform's
                    // login.
                    MessageManager::Instance()->DisconnectToLobbyServer();
                    ShowTerms();
                    break;
                default:
                    // No answer, a lost connection, a refusal without a reason: the login can be tried again.
                    ShowRetryNotice(kNoticeLoginFailed);
                    break;
            }
            break;
        case STATE_STARTING_LORD: {
            GameLobby& lobby = TheLobby();
            // Here the done mark is the lobby's, not the account's, since SendStartingLord is a
            // lobby request.
            if (lobby.command != GameLobbyType::kDoneCommand) break;
            m_state = STATE_REST;
            StopSpinner();
            platform->SetLoginStatus(IPlatformLogin::kIdle);
            if (lobby.status == GameLobby::kSucceeded) {
                EnterLobby();
            } else {
                // The state is at rest again, so onSelect no longer stops at STATE_STARTING_LORD
                // and the choice can be confirmed once more.
                ShowNotice(kNoticeLordRefused);
            }
            break;
        }
        // STATE_REST lands here: nothing happens until a button, the terms answer or a retry
        // answer changes the state.
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------------
// Binding

bool ZeltoLoginUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // A node meant for another target is refused without a look at the table.
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler ZeltoLoginUI::resolveControlHandler(engine::Ref* target, const std::string& name) {
    // The strings are the handler names used in the layout, so a method renamed here must keep its
    // string.
    LAYOUT_BIND_HANDLER(this, "onGuest", ZeltoLoginUI::onGuest);
    LAYOUT_BIND_HANDLER(this, "onFacebook", ZeltoLoginUI::onFacebook);
    LAYOUT_BIND_HANDLER(this, "onGoogle", ZeltoLoginUI::onGoogle);
    LAYOUT_BIND_HANDLER(this, "onGameCenter", ZeltoLoginUI::onGameCenter);
    LAYOUT_BIND_HANDLER(this, "onNickName", ZeltoLoginUI::onNickName);
    LAYOUT_BIND_HANDLER(this, "onSelect", ZeltoLoginUI::onSelect);
    LAYOUT_BIND_HANDLER(this, "onSelectLord_1", ZeltoLoginUI::onSelectLord_1);
    LAYOUT_BIND_HANDLER(this, "onSelectLord_2", ZeltoLoginUI::onSelectLord_2);
    LAYOUT_BIND_HANDLER(this, "onSelectLord_3", ZeltoLoginUI::onSelectLord_3);
    LAYOUT_BIND_HANDLER(this, "onGuestCancel", ZeltoLoginUI::onGuestCancel);
    LAYOUT_BIND_HANDLER(this, "onGuestConfirm", ZeltoLoginUI::onGuestConfirm);
    // A name that none of the lines above takes gets an empty handler.
    return {};
}
