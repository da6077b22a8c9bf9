/*
 * Runs the Kakao login from terms or saved session to the lobby, as a state machine that Update
 * polls. A fresh login goes through states 1, 2, 3, 4 and 7, a saved Kakao login through 5 and 6,
 * and both meet in 9, where the game account's answer opens the lobby or the lord choice. State 8
 * waits for a new player's join and 10 for the starting lord. Buttons, the terms notification and
 * timeline ends only start a request or set a state or status; Update acts on the results. The
 * platform's login status is shared by the steps, so each resets it to kIdle before the next.
 */
#include "Common/Classes/Game/UI/Login/KakaoLoginUI.h"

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
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Manager/PlatformManager.h"
#include "Common/Classes/Manager/PurchaseManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

using LoginForms::Show;

constexpr int kLobbyScene = 1;
constexpr int kIntroMusic = 4;
constexpr int kConfirmSound = 0;

Account& TheAccount() {
    return ServiceSystem::Instance()->GetAccount();
}

IPlatformLogin* Platform() {
    return PlatformLoginState::Platform();
}

}  // namespace

// Ties each layout name to the field that assignMember fills through Bind, so a name here must
// match the layout's exactly. Layout names count lords from 1 and the arrays from 0: n = 2
// registers "_sLordImage_2" for _sLordImage[1].
KakaoLoginUI::KakaoLoginUI() {
    m_members.Add("_kakaoLoginNode", _kakaoLoginNode);
    m_members.Add("_kakaoLoginButton", _kakaoLoginButton);
    m_members.Add("_nickNameNode", _nickNameNode);
    m_members.Add("_nickNameLabel", _nickNameLabel);
    m_members.Add("_nickNameWarningLabel", _nickNameWarningLabel);
    m_members.Add("_nickNameEditBoxLayer", _nickNameEditBoxLayer);
    m_members.Add("_nickNameConfirmButton", _nickNameConfirmButton);
    m_members.Add("_nBG", _nBG);
    m_members.Add("_selectNode", _selectNode);
    for (int n = 1; n <= kLords; ++n) {
        const std::string digit = std::to_string(n);
        m_members.Add("_sLordImage_" + digit, _sLordImage[n - 1]);
        m_members.Add("_vLordName_" + digit, _vLordName[n - 1]);
        m_members.Add("_sSelectFrame_" + digit, _sSelectFrame[n - 1]);
    }
    m_members.Add("_tSelectLord", _tSelectLord);
    m_members.Add("_selectConfirmButton", _selectConfirmButton);
}

KakaoLoginUI* KakaoLoginUI::create() {
    return CreateScreen(new KakaoLoginUI());
}

KakaoLoginUI* KakaoLoginUI::Load(engine::Node* owner) {
    return ReadScreen<KakaoLoginUI>(kLoaderName, kLayoutFile, owner);
}

KakaoLoginUI::~KakaoLoginUI() {
    // The completion callback captures this, so it has to go before the screen does; a timeline
    // ending later would otherwise call into a deleted object. The edit box's delegate is cleared
    // for the same reason, since another owner may keep the box alive after the release here.
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    if (m_nickNameBox != nullptr) m_nickNameBox->setDelegate(nullptr);
    engine::safeRelease(m_nickNameBox);
    engine::safeRelease(m_retryNotice);
    m_members.ReleaseAll();
}

bool KakaoLoginUI::init() {
    if (!engine::Layer::init()) return false;
    schedule(&KakaoLoginUI::Update, kUpdateInterval);
    return true;
}

// Reacts only to the screen's own node, so a nested node in the layout can't replace the animation
// manager. This must have run before onEnter, which starts "LoginIntro" on that manager.
void KakaoLoginUI::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    if (node != this) return;
    m_animations = animations;
    setTouchEnabled(true);
}

std::string KakaoLoginUI::Language() {
    return TextManager::Instance()->GetLanguageCodeToString();
}

// Fills the texts, hides every panel and then picks the entry point: no saved kind opens the
// terms, while a saved Kakao login starts at state 5 and skips both terms and login panel. The
// observer is added before ShowTerms, so the answer to the terms can't be missed.
void KakaoLoginUI::onEnter() {
    engine::Layer::onEnter();
    engine::NotificationCenter::getInstance().addObserver(this, &KakaoLoginUI::TermsNoti,
                                                          TermsUI::kNotification);
    NetworkAccount::Attach();
    using LoginForms::Text;
    if (_nickNameLabel != nullptr) _nickNameLabel->setString(Text("loginui_nicname_create"));
    if (_nickNameWarningLabel != nullptr) _nickNameWarningLabel->setString(Text("loginui_nickname_warning"));
    SetControlButtonLabel(_nickNameConfirmButton, Text("loginui_ok").c_str());
    SetControlButtonLabel(_selectConfirmButton, Text("loginui_ok").c_str());
    SetControlButtonLabel(_kakaoLoginButton, Text("loginui_kakao").c_str());
    if (_tSelectLord != nullptr) _tSelectLord->setString(Text("loginui_startlord"));
    SetKakaoLoginUI();
    Show(_kakaoLoginNode, false);
    Show(_nickNameNode, false);
    Show(_nBG, false);
    Show(_selectNode, false);
    // Confirm stays disabled until a lord is chosen; the button is passed to ChooseStartingLord
    // for that purpose.
    if (_selectConfirmButton != nullptr) _selectConfirmButton->setEnabled(false);
    const int kind = GetAutoLoginStringForKey();
    if (kind == EPlatformType::None) {
        ShowTerms();
    } else if (kind == EPlatformType::Kakao) {
        m_state = 5;
    }
    PurchaseManager::Instance()->RequestPurchaseInfo();
    RunAnimation("LoginIntro");
}

// Undoes what onEnter and init set up: polling stops and the terms observer and account connection
// are removed, so no late result changes the state of a screen that is off stage.
void KakaoLoginUI::onExit() {
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    unschedule(&KakaoLoginUI::Update);
    engine::NotificationCenter::getInstance().removeObserver(this, TermsUI::kNotification);
    NetworkAccount::Detach();
    engine::Layer::onExit();
}

void KakaoLoginUI::SetKakaoLoginUI() {
    // The null test keeps a second onEnter from adding another edit box. safeAssign takes the
    // screen's own reference, which the destructor gives back, apart from the one addChild takes.
    if (m_nickNameBox == nullptr && _nickNameNode != nullptr) {
        LoginForms::EditBoxStyle style;
        style.placeholderKey = "loginui_nicname_content";
        style.scale = 0.9f;
        engine::EditBox* box = LoginForms::MakeEditBox(_nickNameEditBoxLayer, style, this);
        if (box != nullptr) {
            engine::safeAssign(m_nickNameBox, box);
            _nickNameNode->addChild(m_nickNameBox);
        }
    }
    // FillStartingLord takes the lord's number from 1, the arrays an index from 0. Frames and
    // names start hidden and are handed to ChooseStartingLord when the player picks.
    for (int n = 1; n <= kLords; ++n) {
        Show(_sSelectFrame[n - 1], false);
        LoginForms::FillStartingLord(n, _sLordImage[n - 1], _vLordName[n - 1]);
        Show(_vLordName[n - 1], false);
    }
}

// Not a pure read: the saved kind also becomes the platform's current type, which
// SetAutoLoginStringForKey later writes back.
int KakaoLoginUI::GetAutoLoginStringForKey() {
    const int kind = LoginSettings::ReadLoginKind(true, true);
    // Every text names a kind here; any other text is kind 6.
    Platform()->SetPlatformType(kind);
    return kind;
}

// Stores the current kind and access token for the next start. A kind outside the range Guest to
// Kakao is stored as an empty text instead of being passed to ToLoginType.
void KakaoLoginUI::SetAutoLoginStringForKey() {
    const int kind = Platform()->GetPlatformType();
    const bool named = kind >= EPlatformType::Guest && kind <= EPlatformType::Kakao;
    LoginSettings::Store(named ? EPlatformType::ToLoginType(kind) : "", Platform()->GetAccessToken(false));
}

// ---------------------------------------------------------------------------------------------------
// Panels and timelines

void KakaoLoginUI::TermsNoti(engine::Ref* object) {
    auto* value = dynamic_cast<engine::String*>(object);
    if (value == nullptr || std::atoi(value->getString().c_str()) != 1) {
        engine::Director::getInstance().end();
        return;
    }
    // State 1 waits for kIdle, so the status is reset together with the state; a leftover kDone or
    // kFailed would hold the screen there.
    m_state = 1;
    Platform()->SetLoginStatus(IPlatformLogin::kIdle);
}

// Leaves m_state alone: the answer comes back through TermsNoti, which moves to state 1. The terms
// are added to the parent when there is one, so they become a sibling of this screen and not its
// child.
void KakaoLoginUI::ShowTerms() {
    Show(_kakaoLoginNode, false);
    Show(_nickNameNode, false);
    Show(_selectNode, false);
    TermsUI* terms = TermsUI::Load(this);
    if (terms == nullptr) return;
    terms->SetPopUp();
    engine::Node* parent = getParent() != nullptr ? getParent() : this;
    parent->addChild(terms);
}

void KakaoLoginUI::ShowSelectLoginTypeUI() {
    Show(_kakaoLoginNode, true);
    Show(_nickNameNode, false);
    Show(_selectNode, false);
}

void KakaoLoginUI::ShowNickNameUI() {
    Show(_kakaoLoginNode, false);
    Show(_nickNameNode, true);
    Show(_selectNode, false);
}

// Starts a chain that AnimationCallBack carries on: "LoginOutro" ends and the lord panel opens,
// then "Intro" plays, then "Default". The panel is therefore not there yet when this returns.
void KakaoLoginUI::ShowSelectLordUI() {
    SoundManager::Instance()->SetBGM(kIntroMusic, true);
    RunAnimation("LoginOutro");
}

// index counts from 0, while m_chosenLord is checked as 1 to kLords, with 0 meaning no choice. A 0
// from ChooseStartingLord keeps the earlier choice.
void KakaoLoginUI::SetSelectLordUI(int index) {
    const int chosen =
        LoginForms::ChooseStartingLord(index, _selectConfirmButton, _sSelectFrame, &_vLordName);
    if (chosen != 0) m_chosenLord = chosen;
}

void KakaoLoginUI::RunAnimation(const std::string& name) {
    // The name is stored before the timeline starts, so even a timeline that ends at once matches
    // in AnimationCallBack.
    m_timeline = name;
    LoginForms::RunTimeline(m_animations, name,
                            [this](const std::string& ended) { AnimationCallBack(ended); });
}

void KakaoLoginUI::AnimationCallBack(const std::string& ended) {
    // Ignores the end of a timeline that another has replaced, so one late callback can't advance
    // the chain twice.
    if (ended != m_timeline) return;
    if (m_timeline == "LoginOutro") {
        LoginForms::OpenLordPanel({_kakaoLoginNode, _nickNameNode, _nickNameLabel, _nickNameConfirmButton},
                                  m_nickNameBox, _nBG, _selectNode);
        RunAnimation("Intro");
    } else if (m_timeline == "Intro") {
        RunAnimation("Default");
    } else if (LoginForms::IsChoiceTimeline(m_timeline)) {
        // The lord is sent only once its choice timeline has ended. State 10 makes Update wait for
        // the lobby's answer and makes onSelect refuse further presses.
        m_state = 10;
        LoginForms::SendStartingLord(this, m_chosenLord);
    }
}

// ---------------------------------------------------------------------------------------------------
// Buttons

void KakaoLoginUI::onKakaoLogin(engine::Ref*, engine::ControlEvent) {
    // Only a platform with a login on this device answers; otherwise the wait ends as a failure.
    if (!Platform()->Login(false)) Platform()->SetLoginStatus(IPlatformLogin::kFailed);
}

void KakaoLoginUI::onNickName(engine::Ref*, engine::ControlEvent) {
    // A join (8) or game login (9) is already under way, so a second press must not send another
    // request.
    if (m_state == 8 || m_state == 9) return;
    const std::string nickname = LoginForms::Nickname(m_nickNameBox);
    if (nickname.empty()) {
        ShowNotice(3);
        return;
    }
    // PlatformJoin takes no arguments, so the nickname is put on the platform before the call.
    Platform()->SetNickname(nickname);
    m_state = 8;
    TheAccount().PlatformJoin();
    IndicatorManager::Instance()->Start(this);
}

void KakaoLoginUI::onSelectLord_1(engine::Ref*, engine::ControlEvent) {
    SetSelectLordUI(0);
}

void KakaoLoginUI::onSelectLord_2(engine::Ref*, engine::ControlEvent) {
    SetSelectLordUI(1);
}

void KakaoLoginUI::onSelectLord_3(engine::Ref*, engine::ControlEvent) {
    SetSelectLordUI(2);
}

void KakaoLoginUI::onSelect(engine::Ref*, engine::ControlEvent) {
    // Needs a chosen lord and no request in progress. With lord 2 chosen the timeline below is
    // "Select2", whose end sends the choice.
    if (m_chosenLord < 1 || m_chosenLord > kLords || m_state == 10) return;
    // State 10 begins only when the choice timeline ends, so this test covers the time while it
    // plays and stops a second press from restarting it.
    if (LoginForms::IsChoiceRunning(m_animations, m_timeline)) return;
    SoundManager::Instance()->PlayEffectSound(kConfirmSound);
    RunAnimation("Select" + std::to_string(m_chosenLord));
}

// ---------------------------------------------------------------------------------------------------
// Notices

void KakaoLoginUI::ShowNotice(int kind) {
    NoticePopUpUI::Load(kind, false, this);
}

// The notice is kept in m_retryNotice and TakeRetryAnswer asks it for an answer on each Update.
// Callers reset the login status to kIdle first, because OK leads to state 1, which needs it.
void KakaoLoginUI::ShowRetryNotice(int kind) {
    LoginForms::OpenPolledNotice(kind, this, m_retryNotice);
}

void KakaoLoginUI::TakeRetryAnswer() {
    bool ok = false;
    // An answer other than OK leaves the state as it is, so the login does not restart.
    if (LoginForms::TakeAnswer(m_retryNotice, &ok) && ok) m_state = 1;
}

void KakaoLoginUI::EnterLobby() {
    LobbyServices::InstallNetwork();
    ScreenFlow::Get()->ChangeScene(kLobbyScene, false);
}

// ---------------------------------------------------------------------------------------------------
// The state machine

void KakaoLoginUI::Update(float) {
    // Comes before the switch, so an OK shows the login panel in this same pass.
    TakeRetryAnswer();
    IPlatformLogin* platform = Platform();
    Account& account = TheAccount();
    // Read once per pass. A status set inside the switch is acted on in the next pass, which is
    // why state 3 can set kDone or kFailed and handle it a frame later.
    const int status = platform->GetLoginStatus();
    switch (m_state) {
        case 1:
            // Entry to a fresh login: drops the lobby connection, shows the Kakao button and fixes
            // the platform type before state 2 waits for onKakaoLogin.
            if (status != IPlatformLogin::kIdle) break;
            MessageManager::Instance()->DisconnectToLobbyServer();
            ShowSelectLoginTypeUI();
            platform->SetPlatformType(EPlatformType::Kakao);
            m_state = 2;
            platform->SetLoginStatus(IPlatformLogin::kIdle);
            break;
        case 2:
            if (status == IPlatformLogin::kDone) {
                m_state = 3;
                platform->SetLoginStatus(IPlatformLogin::kIdle);
            } else if (status == IPlatformLogin::kFailed) {
                // Parks the machine while the notice is open; OK brings it back to state 1. The
                // status is cleared so this branch doesn't leave a failure behind for that state.
                m_state = kIdle;
                IndicatorManager::Instance()->Stop();
                platform->SetLoginStatus(IPlatformLogin::kIdle);
                ShowRetryNotice(28);
            }
            break;
        case 3:
            if (status == IPlatformLogin::kIdle) {
                platform->SetLoginStatus(IPlatformLogin::kRunning);
                // The token comes back at once; without one the step has failed.
                platform->SetLoginStatus(platform->GetAccessToken(false).empty() ? IPlatformLogin::kFailed
                                                                                 : IPlatformLogin::kDone);
            } else if (status == IPlatformLogin::kDone) {
                m_state = 4;
                platform->SetLoginStatus(IPlatformLogin::kIdle);
            } else if (status == IPlatformLogin::kFailed) {
                m_state = 1;
                IndicatorManager::Instance()->Stop();
                platform->SetLoginStatus(IPlatformLogin::kIdle);
            }
            break;
        // Both states fetch the platform's user information first and differ in what follows: 4
        // logs in with the platform account and waits in 7, 6 tries the saved game session and
        // waits in 9. A failure in either goes back to the login panel.
        case 4:
        case 6:
            if (status == IPlatformLogin::kIdle) {
                platform->SetLoginStatus(IPlatformLogin::kRunning);
                if (!platform->GetAccessUserInfomation()) platform->SetLoginStatus(IPlatformLogin::kFailed);
            } else if (status == IPlatformLogin::kDone) {
                platform->SetLoginStatus(IPlatformLogin::kIdle);
                if (m_state == 4) {
                    m_state = 7;
                    account.PlatformLogin();
                } else {
                    m_state = 9;
                    IndicatorManager::Instance()->Start(this);
                    if (!account.AutoLogin(Language(), kCountry)) {
                        // No usable saved session: the platform's login takes over.
                        IndicatorManager::Instance()->Stop();
                        m_state = 1;
                    }
                }
            } else if (status == IPlatformLogin::kFailed) {
                m_state = 1;
                IndicatorManager::Instance()->Stop();
                platform->SetLoginStatus(IPlatformLogin::kIdle);
            }
            break;
        // Lasts one pass and clears the status, so that state 6 finds kIdle and starts its
        // request.
        case 5:
            m_state = 6;
            platform->SetLoginStatus(IPlatformLogin::kIdle);
            break;
        case 7:
            // A command other than kDoneCommand means the request is still running. Once it is
            // done, the state goes to kIdle first, so the branches that only show a notice or
            // panel leave nothing being polled.
            if (account.command != AccountType::kDoneCommand) break;
            m_state = kIdle;
            platform->SetLoginStatus(IPlatformLogin::kIdle);
            IndicatorManager::Instance()->Stop();
            if (account.status == Account::kSucceeded) {
                // A session user id of "0" opens the nickname panel, and onNickName then continues
                // with the join. With any other id the game login follows at once in state 9.
                if (account.sessionUserId == "0") {
                    ShowNickNameUI();
                } else {
                    m_state = 9;
                    SetAutoLoginStringForKey();
                    IndicatorManager::Instance()->Start(this);
                    account.PlatformAutoLogin(Language(), kCountry);
                }
            } else if (account.result == Account::EResult::ConnectedElsewhere) {
                ShowNotice(30);
            } else if (account.result == Account::EResult::LoginFailed) {
                ShowRetryNotice(28);
            } else {
                ShowRetryNotice(2);
            }
            break;
        default:
            break;
    }
    // States 8 to 10 are tested after the switch and in order, so a step that moves on to 9
    // reaches that block in the same pass. The request just made must therefore have taken command
    // off kDoneCommand by then, or the previous request's result would be read as its answer.
    if (m_state == 8) {
        if (account.command == AccountType::kDoneCommand) {
            m_state = kIdle;
            platform->SetLoginStatus(IPlatformLogin::kIdle);
            if (account.status == Account::kSucceeded) {
                m_state = 9;
                IndicatorManager::Instance()->Start(this);
                // The join alone doesn't enter the game; the login still follows. The login kind
                // and token are saved only when state 9 succeeds.
                account.PlatformAutoLogin(Language(), kCountry);
            } else {
                IndicatorManager::Instance()->Stop();
                // The state is kIdle by now and the nickname panel is still up, so after a notice
                // such as 35 for a name in use the player can enter another one.
                switch (account.result) {
                    case Account::EResult::NicknameInUse:
                        ShowNotice(35);
                        break;
                    case Account::EResult::NicknameNotAllowed:
                        ShowNotice(34);
                        break;
                    case Account::EResult::ConnectedElsewhere:
                        ShowNotice(30);
                        break;
                    case Account::EResult::LoginFailed:
                        ShowNotice(28);
                        break;
                    case Account::EResult::ServerMessage:
                        ShowNotice(62);
                        break;
                    default:
                        ShowNotice(2);
                        break;
                }
            }
        }
    }
    if (m_state == 9) {
        if (account.command != AccountType::kDoneCommand) return;
        m_state = kIdle;
        IndicatorManager::Instance()->Stop();
        platform->SetLoginStatus(IPlatformLogin::kIdle);
        if (account.status == Account::kSucceeded) {
            SetAutoLoginStringForKey();
            // A deck without a lord (0) means the starting lord is still to be chosen, so the lord
            // panel comes before the lobby.
            if (account.userInfo.deck.lord != 0) {
                EnterLobby();
            } else {
                ShowSelectLordUI();
            }
            return;
        }
        switch (account.result) {
            case Account::EResult::LoginFailed:
                ShowNotice(28);
                // Shows the login panel again on the next pass without waiting for the notice to
                // be answered, whereas the default case goes back only after OK.
                m_state = 1;
                platform->SetLoginStatus(IPlatformLogin::kIdle);
                break;
            case Account::EResult::Blocked:
                ShowNotice(29);
                break;
            case Account::EResult::ServerMessage:
                ShowNotice(62);
                break;
            // Starts over from the terms; agreement reaches state 1 through TermsNoti.
            case Account::EResult::NoGameAccount:
                MessageManager::Instance()->DisconnectToLobbyServer();
                ShowTerms();
                break;
            default:
                ShowRetryNotice(28);
                break;
        }
        return;
    }
    if (m_state == 10) {
        GameLobby& lobby = ServiceSystem::Instance()->GetLobby();
        if (lobby.command != GameLobbyType::kDoneCommand) return;
        // After a failure this also lets onSelect past its state test, so the chosen lord can be
        // sent again once notice 37 has been shown.
        m_state = kIdle;
        IndicatorManager::Instance()->Stop();
        platform->SetLoginStatus(IPlatformLogin::kIdle);
        if (lobby.status == GameLobby::kSucceeded) {
            EnterLobby();
        } else {
            ShowNotice(37);
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Binding

bool KakaoLoginUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

// Names must match the layout's handler names; a name not listed here gets an empty handler.
engine::Control::Handler KakaoLoginUI::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onKakaoLogin", KakaoLoginUI::onKakaoLogin);
    LAYOUT_BIND_HANDLER(this, "onNickName", KakaoLoginUI::onNickName);
    LAYOUT_BIND_HANDLER(this, "onSelect", KakaoLoginUI::onSelect);
    LAYOUT_BIND_HANDLER(this, "onSelectLord_1", KakaoLoginUI::onSelectLord_1);
    LAYOUT_BIND_HANDLER(this, "onSelectLord_2", KakaoLoginUI::onSelectLord_2);
    LAYOUT_BIND_HANDLER(this, "onSelectLord_3", KakaoLoginUI::onSelectLord_3);
    return {};
}
