/*
 * Runs the login screen: three panels for login, joining and the choice of a starting lord, of
 * which ShowUI shows one at a time. Button handlers check the typed text, set m_state and send a
 * request; Update then polls the shared account or lobby object until its command is done and acts
 * on the result. m_state ties the two halves together: login, join and lord requests start only
 * from the idle state, and the state tells Update whose answer to expect. A successful join goes
 * on to a login by itself, then to the lord panel, and from there to the lobby.
 */
#include "Common/Classes/Game/UI/Login/LoginUI.h"

#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Login/LoginForms.h"
#include "Common/Classes/Game/UI/Login/NetworkAccount.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/ScreenFlow.h"
#include "Common/Classes/Manager/CustomFunctionManager.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

constexpr int kConfirmSound = 0;
constexpr int kButtonSound = 1;
constexpr int kBackSound = 2;
// Both limits are inclusive and count characters, not bytes.
constexpr std::size_t kMinPassword = 4;
constexpr std::size_t kMaxPassword = 12;

// The order must follow the field indexes, because the constructor pairs each name with _nField at
// the same index and MakeFields picks the placeholder text and the input style by that index.
const char* const kFieldNames[LoginUI::kFields] = {"_nLoginEMail",   "_nLoginPassword", "_nJoinEMail",
                                                   "_nJoinNickname", "_nJoinPassword",  "_nJoinConfirmation"};

Account& TheAccount() {
    return ServiceSystem::Instance()->GetAccount();
}

std::string Language() {
    return TextManager::Instance()->GetLanguageCodeToString();
}

std::string Country() {
    return CustomFunctionManager::Instance()->CMGetcountryCode();
}

using LoginForms::Show;

// The notice of a refused login (after a join, result 5 shows none: 0).
int LoginNotice(int result, bool afterJoin) {
    switch (result) {
        case Account::EResult::LoginFailed:
            return afterJoin ? 0 : 31;
        case Account::EResult::Blocked:
            return 29;
        case Account::EResult::ServerMessage:
            return 62;
        case Account::EResult::NotFound:
            return 28;
        case Account::EResult::NoLobby:
            return 30;
        default:
            return 28;
    }
}

}  // namespace

// Ties each node name used in the layout to the member that receives the node. assignMember looks
// names up in this table, so a name missing here is not bound.
LoginUI::LoginUI() {
    m_members.Add("_loginNode", _loginNode);
    m_members.Add("_joinNode", _joinNode);
    m_members.Add("_selectNode", _selectNode);
    m_members.Add("_btnJoin", _btnJoin);
    m_members.Add("_btnLogin", _btnLogin);
    m_members.Add("_btnBack", _btnBack);
    m_members.Add("_btnJoinConfirm", _btnJoinConfirm);
    m_members.Add("_tSelectLord", _tSelectLord);
    m_members.Add("_btnSelectConfirm", _btnSelectConfirm);
    for (int f = 0; f < kFields; ++f)
        m_members.Add(kFieldNames[f], _nField[f]);
    // Layout names count from 1 and the arrays from 0: "_sLordImage_1" fills _sLordImage[0].
    for (int n = 1; n <= kLords; ++n) {
        const std::string digit = std::to_string(n);
        m_members.Add("_sLordImage_" + digit, _sLordImage[n - 1]);
        m_members.Add("_tLordName_" + digit, _tLordName[n - 1]);
        m_members.Add("_tLordLevel_" + digit, _tLordLevel[n - 1]);
        m_members.Add("_sLordBg_" + digit, _sLordBg[n - 1]);
        m_members.Add("_sLordCard_" + digit, _sLordCard[n - 1]);
        m_members.Add("_sLordFrame_" + digit, _sLordFrame[n - 1]);
    }
    for (int k = 1; k <= kDeckSlots; ++k) {
        m_members.Add("_sDeckImage_" + std::to_string(k), _sDeckImage[k - 1]);
        m_members.Add("_tDeckName_" + std::to_string(k), _tDeckName[k - 1]);
    }
}

LoginUI* LoginUI::create() {
    return CreateScreen(new LoginUI());
}

LoginUI* LoginUI::Load(engine::Node* owner) {
    return ReadScreen<LoginUI>(kLoaderName, kLayoutFile, owner);
}

LoginUI::~LoginUI() {
    for (engine::EditBox*& field : m_fields) {
        // The delegate is cleared before the release, because another holder, such as the parent
        // node, may keep the box alive after this screen is gone and the box would then call a
        // dead object.
        if (field != nullptr) field->setDelegate(nullptr);
        engine::safeRelease(field);
    }
    m_members.ReleaseAll();
}

bool LoginUI::init() {
    const engine::Size window = engine::Director::getInstance().getWinSize();
    if (!engine::LayerColor::initWithColor(engine::Color4B(120, 120, 120, 200), window.width, window.height))
        return false;
    schedule(&LoginUI::Update, kUpdateInterval);
    return true;
}

// The members must be bound by now, since the texts, the edit boxes and the lord cards are all put
// on nodes from the layout. The last step marks the lord held in m_chosenLord, so the frames and
// the deck agree with the choice from the start.
void LoginUI::onEnter() {
    engine::LayerColor::onEnter();
    NetworkAccount::Attach();
    SetText();
    MakeFields();
    ShowUI(PANEL_LOGIN);
    for (int n = 1; n <= kLords; ++n) {
        LoginForms::FillStartingLordCard(n, _sLordImage[n - 1], _tLordName[n - 1], _sLordBg[n - 1],
                                         _sLordCard[n - 1]);
        if (_tLordLevel[n - 1] != nullptr) _tLordLevel[n - 1]->setString("1");
    }
    SelectLord(m_chosenLord);
}

// Undoes the Attach of onEnter and stops the polling, so no answer is handled after the screen has
// left.
void LoginUI::onExit() {
    unschedule(&LoginUI::Update);
    NetworkAccount::Detach();
    engine::LayerColor::onExit();
}

engine::Node* LoginUI::GetPanel(int panel) const {
    switch (panel) {
        case PANEL_LOGIN:
            return _loginNode;
        case PANEL_JOIN:
            return _joinNode;
        case PANEL_LORD:
            return _selectNode;
        default:
            return nullptr;
    }
}

void LoginUI::SetText() {
    using LoginForms::Text;
    SetControlButtonLabel(_btnJoin, Text("ui_btn_join").c_str());
    SetControlButtonLabel(_btnLogin, Text("ui_btn_login").c_str());
    SetControlButtonLabel(_btnBack, Text("ui_btn_back").c_str());
    SetControlButtonLabel(_btnJoinConfirm, Text("ui_btn_joinInjoin").c_str());
    if (_tSelectLord != nullptr) _tSelectLord->setString(Text("loginui_startlord"));
    SetControlButtonLabel(_btnSelectConfirm, Text("ui_text_btnok").c_str());
}

void LoginUI::MakeFields() {
    static const char* const kPlaceholders[kFields] = {"ui_login_id", "ui_login_pw",
                                                       "ui_login_id", "ui_login_nickname",
                                                       "ui_login_pw", "ui_login_pw_confirm"};
    for (int f = 0; f < kFields; ++f) {
        // A field that already exists is kept, so entering the screen again does not add a second
        // box. A placeholder node that is unbound or has no parent gets no box, and its entry in
        // m_fields stays null.
        if (m_fields[f] != nullptr || _nField[f] == nullptr || _nField[f]->getParent() == nullptr) continue;
        LoginForms::EditBoxStyle style;
        style.frame = "idle_login_text_bg.png";
        style.backgroundOpacity = 255;
        style.font = "NanumGothicBold";
        style.fontSize = 20.0f;
        style.placeholderKey = kPlaceholders[f];
        // The e-mail fields differ in length limit and keyboard, the three password fields in
        // hidden input; the nickname is a plain single line.
        const bool email = f == LOGIN_EMAIL || f == JOIN_EMAIL;
        const bool hidden = f == LOGIN_PASSWORD || f == JOIN_PASSWORD || f == JOIN_CONFIRMATION;
        style.maxLength = email ? kEMailLength : kFieldLength;
        style.inputMode =
            email ? engine::EditBoxInputMode::EmailAddress : engine::EditBoxInputMode::SingleLine;
        style.inputFlag = hidden ? engine::EditBoxInputFlag::Password : engine::EditBoxInputFlag::Sensitive;
        engine::EditBox* box = LoginForms::MakeEditBox(_nField[f], style, this);
        if (box == nullptr) continue;
        // The screen holds its own reference to the box, which the destructor gives back. The box
        // is added beside the placeholder node, not under it.
        engine::safeAssign(m_fields[f], box);
        _nField[f]->getParent()->addChild(m_fields[f]);
    }
}

// Changing the panel also sets the state to idle, which lets the buttons send requests again. A
// caller that needs another state has to set it after this call.
void LoginUI::ShowUI(int panel) {
    m_state = STATE_IDLE;
    for (int p = PANEL_LOGIN; p <= PANEL_LORD; ++p)
        Show(GetPanel(p), p == panel);
}

void LoginUI::ShowSelectLord() {
    SelectLord(m_chosenLord);
    ShowUI(PANEL_LORD);
}

// A number outside 1 to kLords is ignored and the earlier choice stays, so m_chosenLord can go
// straight into the request. Lords are numbered from 1, while the deck slot passed on counts from
// 0.
void LoginUI::SelectLord(int n) {
    if (n < 1 || n > kLords) return;
    m_chosenLord = n;
    for (int k = 1; k <= kLords; ++k)
        Show(_sLordFrame[k - 1], k == n);
    for (int k = 1; k <= kDeckSlots; ++k) {
        // The return value tells whether the slot has a general for this lord. An empty slot hides
        // its picture and name, which would otherwise still show the previous lord's.
        const bool filled = LoginForms::FillDeckGeneral(n, k - 1, _sDeckImage[k - 1], _tDeckName[k - 1]);
        Show(_sDeckImage[k - 1], filled);
        Show(_tDeckName[k - 1], filled);
    }
}

// ---------------------------------------------------------------------------------------------------
// Validation

bool LoginUI::IsEMail(const std::string& text) {
    // Only the presence of both characters counts, not their order: "a.b@c" passes and "ab@c" does
    // not.
    return text.find('@') != std::string::npos && text.find('.') != std::string::npos;
}

// Returns the notice to show, or -1 when the input may be sent. Notice 0 is a real one, so callers
// must test for zero or more. The first failing check wins: with both texts empty the answer is 0.
int LoginUI::ValidateLogin(const std::string& email, const std::string& password) {
    if (email.empty()) return 0;
    if (password.empty()) return 1;
    if (!IsEMail(email)) return 2;
    return -1;
}

// Follows the same convention as ValidateLogin. The checks run in a fixed order, so a password
// that is too short gives 4 even when the confirmation differs as well.
int LoginUI::ValidateJoin(const std::string& email, const std::string& nickname, const std::string& password,
                          const std::string& confirmation) {
    if (email.empty()) return 0;
    if (nickname.empty()) return 3;
    if (!IsEMail(email)) return 2;
    if (password.empty() || confirmation.empty()) return 1;
    // Counts characters: four characters of three bytes each count as 4, not 12. Three characters
    // give notice 4, while twelve still pass.
    const std::size_t length = engine::utf8Length(password);
    if (length < kMinPassword || length > kMaxPassword) return 4;
    if (password != confirmation) return 5;
    return -1;
}

// The box is recognised by its pointer. The login and join panels share m_email and m_password, so
// the last edit in either one counts, and the login that follows a join can reuse the values just
// typed.
void LoginUI::editBoxTextChanged(engine::EditBox* box, const std::string& text) {
    if (box == m_fields[LOGIN_EMAIL] || box == m_fields[JOIN_EMAIL]) {
        m_email = text;
    } else if (box == m_fields[JOIN_NICKNAME]) {
        m_nickname = text;
    } else if (box == m_fields[LOGIN_PASSWORD] || box == m_fields[JOIN_PASSWORD]) {
        m_password = text;
    } else if (box == m_fields[JOIN_CONFIRMATION]) {
        m_confirmation = text;
    }
}

// ---------------------------------------------------------------------------------------------------
// Buttons

void LoginUI::onJoin_Login(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kButtonSound);
    ShowUI(PANEL_JOIN);
}

void LoginUI::onCancel_Join(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kBackSound);
    ShowUI(PANEL_LOGIN);
}

void LoginUI::onLogin_Login(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kButtonSound);
    // While a request is pending the state is not idle, so a second press plays its sound and
    // sends nothing.
    if (m_state != STATE_IDLE) return;
    const int notice = ValidateLogin(m_email, m_password);
    if (notice >= 0) {
        ShowNotice(notice);
        return;
    }
    m_state = STATE_LOGIN;
    TheAccount().Login(m_email, m_password, Language(), Country());
    IndicatorManager::Instance()->Start(this);
}

// Sends the join request once the four texts pass ValidateJoin. The login that must follow is not
// sent here but by Update, when the join has succeeded.
void LoginUI::onConfirm_Join(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kButtonSound);
    if (m_state != STATE_IDLE) return;
    const int notice = ValidateJoin(m_email, m_nickname, m_password, m_confirmation);
    if (notice >= 0) {
        ShowNotice(notice);
        return;
    }
    m_state = STATE_JOIN;
    TheAccount().Join(m_email, m_password, m_nickname, Language(), Country());
    IndicatorManager::Instance()->Start(this);
}

void LoginUI::onLord_1_Select(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kConfirmSound);
    SelectLord(1);
}

void LoginUI::onLord_2_Select(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kConfirmSound);
    SelectLord(2);
}

void LoginUI::onLord_3_Select(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kConfirmSound);
    SelectLord(3);
}

void LoginUI::onConfirm_Select(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kConfirmSound);
    if (m_state != STATE_IDLE) return;
    // This state makes Update watch the lobby object, not the account, because the lobby carries
    // this request.
    m_state = STATE_STARTING_LORD;
    ServiceSystem::Instance()->GetLobby().SelectNewUserCard(m_chosenLord);
    IndicatorManager::Instance()->Start(this);
}

void LoginUI::ShowNotice(int kind) {
    NoticePopUpUI::Load(kind, false, this);
}

// The state goes back to idle first. Otherwise a further Update would find the same finished
// answer and change the scene a second time.
void LoginUI::EnterLobby() {
    m_state = STATE_IDLE;
    LobbyServices::InstallNetwork();
    ScreenFlow::Get()->ChangeScene(1, false);
}

// ---------------------------------------------------------------------------------------------------
// The answers

void LoginUI::Update(float) {
    Account& account = TheAccount();
    // Runs before the switch and overrides whatever state was pending, so a message from the
    // server goes ahead of an unfinished answer. The state test keeps the notice from opening
    // again at every tick. The switch has no case for this state, so polling rests until the state
    // changes.
    if (account.hasServerMessage && m_state != STATE_SERVER_MESSAGE) {
        m_state = STATE_SERVER_MESSAGE;
        ShowNotice(62);
    }
    const bool accountDone = account.command == AccountType::kDoneCommand;
    // Taken before the switch, so the value still holds after account.Clear in the cases below.
    const bool succeeded = account.status == Account::kSucceeded;
    switch (m_state) {
        case STATE_LOGIN:
        case STATE_LOGIN_AFTER_JOIN: {
            if (!accountDone) break;
            IndicatorManager::Instance()->Stop();
            // Read before m_state is changed, since the failure branch sets it to idle and the
            // difference between the two logins would be lost.
            const bool afterJoin = m_state == STATE_LOGIN_AFTER_JOIN;
            if (!succeeded) {
                m_state = STATE_IDLE;
                const int notice = LoginNotice(account.result, afterJoin);
                // Zero means no notice. That happens when the login after a join fails with
                // LoginFailed; the screen then just becomes idle again.
                if (notice != 0) ShowNotice(notice);
            } else if (!afterJoin && account.userInfo.deck.lord != 0) {
                EnterLobby();
            } else {
                // Reached after every login that follows a join, and after a normal login whose
                // deck has lord 0. ShowSelectLord ends in the idle state, which the confirm button
                // needs.
                ShowSelectLord();
            }
            break;
        }
        case STATE_PASSWORD_MAIL:
            if (!accountDone) break;
            IndicatorManager::Instance()->Stop();
            ShowUI(PANEL_LOGIN);
            ShowNotice(succeeded ? 85 : 86);
            MessageManager::Instance()->DisconnectToLobbyServer();
            // Cleared last, after the outcome has chosen notice 85 or 86, so the finished answer
            // does not stay in the shared account.
            account.Clear();
            break;
        case STATE_JOIN:
            if (!accountDone) break;
            IndicatorManager::Instance()->Stop();
            if (succeeded) {
                // The new state is set before the login is sent, so the next answer is treated as
                // a login and not as a second join. The indicator starts again because it was
                // stopped for the join's answer. The break leaves the whole switch, past the
                // failure notices below.
                m_state = STATE_LOGIN_AFTER_JOIN;
                IndicatorManager::Instance()->Start(this);
                account.Login(m_email, m_password, Language(), Country());
                break;
            }
            // Idle again, so the player can correct the texts and press the button once more.
            // Results without their own case show notice 33.
            m_state = STATE_IDLE;
            switch (account.result) {
                case Account::EResult::NicknameInUse:
                    ShowNotice(35);
                    break;
                case Account::EResult::NicknameNotAllowed:
                    ShowNotice(34);
                    break;
                case Account::EResult::EMailInUse:
                    ShowNotice(36);
                    break;
                default:
                    ShowNotice(33);
                    break;
            }
            break;
        case STATE_STARTING_LORD: {
            GameLobby& lobby = ServiceSystem::Instance()->GetLobby();
            if (lobby.command != GameLobbyType::kDoneCommand) break;
            IndicatorManager::Instance()->Stop();
            if (lobby.status == GameLobby::kSucceeded) {
                EnterLobby();
            } else {
                // The lord panel stays open and m_chosenLord is kept, so the player can confirm
                // again after notice 37.
                m_state = STATE_IDLE;
                ShowNotice(37);
            }
            break;
        }
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------------
// Binding

bool LoginUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // Takes only nodes meant for this screen; for another target the table is not searched and the
    // result is false.
    return target == this && m_members.Bind(name, node);
}

// The texts must match the handler names in the layout exactly, and a name not listed gets an
// empty handler.
engine::Control::Handler LoginUI::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onJoin_Login", LoginUI::onJoin_Login);
    LAYOUT_BIND_HANDLER(this, "onCancel_Join", LoginUI::onCancel_Join);
    LAYOUT_BIND_HANDLER(this, "onLogin_Login", LoginUI::onLogin_Login);
    LAYOUT_BIND_HANDLER(this, "onConfirm_Join", LoginUI::onConfirm_Join);
    LAYOUT_BIND_HANDLER(this, "onLord_1_Select", LoginUI::onLord_1_Select);
    LAYOUT_BIND_HANDLER(this, "onLord_2_Select", LoginUI::onLord_2_Select);
    LAYOUT_BIND_HANDLER(this, "onLord_3_Select", LoginUI::onLord_3_Select);
    LAYOUT_BIND_HANDLER(this, "onConfirm_Select", LoginUI::onConfirm_Select);
    return {};
}
