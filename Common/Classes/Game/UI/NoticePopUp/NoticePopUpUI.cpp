/*
 * Builds a message dialog from a layout and carries out what its answer means. The kind number
 * given at loading selects the texts and, on OK or cancel, the action: a notification, a scene
 * change, the end of the application, or a request to a service. A request is marked as pending,
 * and Update polls the service until it is done or has timed out; then the dialog closes, starts
 * the next request or lays a follow-up notice over itself. A dialog whose owner polls it only
 * records the press. Closing is final: m_closed turns away later answers and polls.
 */
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"

#include <algorithm>
#include <climits>

#include "Common/Classes/Game/UI/OnlineServices.h"
#include "Common/Classes/Game/UI/ScreenFlow.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/TouchDispatcher.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// Shared by the kinds without a description key of their own; also what TextKeyOf answers for a
// number outside the table.
const char* const kCommonDescription = "ui_notice_common_description";

// The text key of each kind 0-105; null where the kind builds its text another way.
const char* const kTextKeys[NoticePopUpUI::kLastKind + 1] = {
    "ui_notice_empty_id_description",            // 0
    "ui_notice_empty_pw_description",            // 1
    "ui_notice_invalid_id_description",          // 2
    "ui_notice_empty_nicname_description",       // 3
    "ui_notice_invalid_pw_description",          // 4
    "ui_notice_compare_pw_description",          // 5
    "ui_notice_check_term_description",          // 6
    "ui_notice_purchase_confirm_description",    // 7
    "ui_notice_purchase_fail_description",       // 8
    "ui_notice_purchase_success_description",    // 9
    "ui_notice_purchase_success_wait",           // 10
    "ui_notice_not_enough_gamecoin",             // 11
    "ui_selectcup_not_enough_glaze",             // 12
    "ui_notice_not_enough_cash",                 // 13
    "ui_notice_not_enough_level",                // 14
    "ui_notice_already_have_inventory",          // 15
    "ui_notice_shop_inventory_full",             // 16
    "ui_notice_not_enough_vip",                  // 17
    "ui_notice_already_daily_finish",            // 18
    "ui_notice_compose_not_enough_card",         // 19
    "ui_notice_compose_fail",                    // 20
    "ui_notice_compose_not_enough_coin",         // 21
    "ui_notice_compose_not_select_equiped",      // 22
    "ui_notice_compose_over_selected_limit",     // 23
    "ui_notice_compose_warning_maxlevel_stuff",  // 24
    "ui_notice_changelord_not_equiped",          // 25
    "ui_notice_changedice_not_equiped",          // 26
    "ui_notice_changedice_not_equiped",          // 27
    "ui_notice_login_fail",                      // 28
    "ui_notice_login_fail_blocked",              // 29 (format)
    "ui_notice_login_fail_disconnect",           // 30
    "ui_notice_login_fail_auth",                 // 31
    "ui_notice_googlelogin_fail",                // 32
    "ui_notice_join_fail",                       // 33
    "ui_notice_join_fail_name_invalid",          // 34
    "ui_notice_join_fail_name_duplicated",       // 35
    "ui_notice_join_fail_email_duplicated",      // 36
    "ui_notice_selectlord_fail",                 // 37
    kCommonDescription,                          // 38
    "notice_joinroom_fail",                      // 39
    kCommonDescription,                          // 40
    "ui_notice_gameroom_quickmatch",             // 41
    "ui_notice_gameroom_leavegameroom",          // 42
    "ui_notice_attendancereward_fail",           // 43
    "ui_notice_friend_find_fail",                // 44
    "ui_notice_friend_add_fail",                 // 45
    "ui_notice_invite_friend_impossible",        // 46
    "ui_notice_nomore_other",                    // 47
    "ui_notice_gift_accept_fail",                // 48
    "ui_notice_frined_accept_fail",              // 49
    "ui_notice_friend_cancel_fail",              // 50
    "ui_notice_friend_list_fail",                // 51
    "ui_notice_rejoin_room_fail",                // 52
    "ui_notice_mail_list_fail",                  // 53
    "ui_notice_scenario_select_fail",            // 54
    "ui_notice_invite_friend_success",           // 55
    "ui_notice_invite_friend_fail",              // 56
    "ui_invite_friend_invite_description",       // 57 (format)
    kCommonDescription,                          // 58
    "ui_notice_invite_friend_impossible",        // 59
    "ui_notice_maxinventory",                    // 60
    "ui_notice_disconnect_server_ask",           // 61
    nullptr,                                     // 62 (the server's text)
    "ui_notice_sell_general_fail",               // 63
    "ui_notice_logout_description",              // 64
    "ui_notice_leave_description",               // 65
    "ui_notice_hsp_leave_description",           // 66
    "ui_notice_mapping_google_description",      // 67
    "ui_notice_mapping_facebook_description",    // 68
    "ui_notice_mapping_gamecenter_description",  // 69
    "ui_notice_leave_cancel_description",        // 70 (format)
    "ui_notice_leave_complete",                  // 71
    "ui_notice_hsp_leave_complete",              // 72
    "ui_notice_leave_cancel_complete",           // 73
    "ui_notice_leave_fail",                      // 74
    "ui_notice_leave_remain_time",               // 75 (format)
    "ui_notice_combine_lordcard_msg",            // 76
    "ui_notice_promotion_lordcard_msg",          // 77
    nullptr,                                     // 78 (the tutorial node)
    "ui_notice_tutorial_option_description",     // 79
    "ui_notice_server_connect_failed",           // 80
    "ui_notice_versioninfo_connect_retry",       // 81
    "ui_notice_scenario_reward_maxcount",        // 82
    "ui_notice_scenario_reward_restriction",     // 83
    "ui_notice_version_failed",                  // 84
    "ui_notice_findpassword_success",            // 85
    "ui_notice_findpassword_failed",             // 86
    "cube_not_enough_jade",                      // 87
    kCommonDescription,                          // 88
    kCommonDescription,                          // 89
    kCommonDescription,                          // 90
    kCommonDescription,                          // 91
    kCommonDescription,                          // 92
    kCommonDescription,                          // 93
    kCommonDescription,                          // 94
    kCommonDescription,                          // 95
    "notice_promotechange_change",               // 96
    "notice_promotechange_none_change",          // 97
    "notice_promotechange_complete",             // 98
    "ui_cup_upgrade_check",                      // 99
    "quit_game_msg",                             // 100
    "lobbyui_googleplayservice_warning",         // 101
    "ui_friend_invite_facebook",                 // 102
    "rank_reward_popup_desc",                    // 103
    "coupon_msg_limit",                          // 104
    "ui_notice_ask_logout_kakao",                // 105
};

const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

std::string Text(const std::string& key) {
    return Text(key.c_str());
}

// Brings a service's 64-bit seconds into the int range the time helpers are called with, instead
// of letting the cast wrap. A time already past, such as -5, becomes 0, and 3,000,000,000 becomes
// 2,147,483,647.
int ClampSeconds(long long seconds) {
    return static_cast<int>(std::clamp<long long>(seconds, 0, INT_MAX));
}

// Accepts null, so a layout that lacks one of the nodes loses only that node's display.
void Show(engine::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

bool IsShown(const engine::Node* node) {
    return node != nullptr && node->isVisible();
}

// Looks at the enabled flag alone. keyBackClicked tests visibility separately, because a button
// that is shown but disabled must still stop the back key from reaching another button.
bool IsUsable(const engine::ControlButton* button) {
    return button != nullptr && button->isEnabled();
}

// Keeps the dialog alive for the rest of a handler that may close it.
class HoldDialog {
public:
    // Takes one reference for the lifetime of the scope. Close removes the dialog from its parent,
    // which may drop the last other reference, so a handler that reads members after Close would
    // otherwise touch a deleted object.
    explicit HoldDialog(engine::Ref* dialog) : m_dialog(dialog) { m_dialog->retain(); }
    ~HoldDialog() { m_dialog->release(); }
    // A copy would release the same reference a second time.
    HoldDialog(const HoldDialog&) = delete;
    HoldDialog& operator=(const HoldDialog&) = delete;

private:
    engine::Ref* m_dialog;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Making

NoticePopUpUI* NoticePopUpUI::create() {
    // A failed init deletes the object directly, as nobody else holds it yet. A good one goes to
    // the autorelease pool, so a caller that adds it to no parent has to retain it to keep it.
    auto* dialog = new NoticePopUpUI();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

// Common first step of the load functions: registers this class under kLoaderName so that the
// reader can make it as the root of the layout, then clears the values. It does not add the dialog
// to parent; the load functions do that once the dialog is filled in.
NoticePopUpUI* NoticePopUpUI::Read(engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<NoticePopUpUI>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    // The cast gives null both when the file yields no node and when its root is of another class,
    // so one check covers both failures.
    auto* dialog = dynamic_cast<NoticePopUpUI*>(reader->readNodeGraphFromFile(kLayoutFile, parent));
    if (dialog == nullptr) {
        engine::logError("NoticePopUpUI: %s could not be read", kLayoutFile);
        return nullptr;
    }
    dialog->ResetValues();
    return dialog;
}

// Clears what belongs to one question: the invitation's keys, the name, the value and the pending
// request. The kind, the recorded answer and the system message flag are left alone, so callers
// that reuse the dialog set the kind themselves.
void NoticePopUpUI::ResetValues() {
    m_keyA = m_keyB = m_extraKey = m_gameId = m_roomValue = 0;
    m_name.clear();
    m_value = 0;
    m_pending = PENDING_NONE;
}

// Variant for free texts: title and text are text keys, and SetText is not run. The kind therefore
// has no influence on what is displayed, but it still decides what OK and cancel do.
NoticePopUpUI* NoticePopUpUI::Load(const std::string& title, const std::string& text, bool twoButtons,
                                   engine::Node* parent, NOTICE_TYPE kind, bool systemMessage) {
    NoticePopUpUI* dialog = Read(parent);
    if (dialog == nullptr) return nullptr;
    dialog->m_kind = kind;
    // Has to be set before addChild: if the parent is already running, adding enters the dialog at
    // once, and onEnter reads this flag to decide whether to post "0".
    dialog->m_systemMessage = systemMessage;
    if (dialog->_tTitle != nullptr) dialog->_tTitle->setString(Text(title));
    if (dialog->_tDescription != nullptr) dialog->_tDescription->setString(Text(text));
    dialog->refreshButton(twoButtons);
    dialog->SetLabels(Text("ui_text_btnok"), Text("ui_text_btncancel"));
    if (parent != nullptr) parent->addChild(dialog, kZOrder);
    return dialog;
}

NoticePopUpUI* NoticePopUpUI::LoadForSystemMessage(const std::string& title, const std::string& text,
                                                   bool twoButtons, engine::Node* parent, NOTICE_TYPE kind) {
    return Load(title, text, twoButtons, parent, kind, true);
}

// Variant in which the kind supplies the texts. The keys, ids, name and value are stored for the
// answer handlers, for example value for the intro scene of kinds 82 and 83.
NoticePopUpUI* NoticePopUpUI::Load(NOTICE_TYPE kind, bool twoButtons, engine::Node* parent, int keyA,
                                   int keyB, int gameId, int roomValue, const std::string& name, int value) {
    NoticePopUpUI* dialog = Read(parent);
    if (dialog == nullptr) return nullptr;
    dialog->m_keyA = keyA;
    dialog->m_keyB = keyB;
    dialog->m_gameId = gameId;
    dialog->m_roomValue = roomValue;
    // Stored ahead of SetText, because kind 57 formats the name into its description.
    dialog->m_name = name;
    dialog->m_value = value;
    dialog->SetText(kind, NOTICE_BUTTON_OKCANCEL);
    dialog->refreshButton(twoButtons);
    if (parent != nullptr) parent->addChild(dialog, kZOrder);
    return dialog;
}

// Same as loading by kind, but with yes and no as labels and its own z-order. The stored keys,
// name and value stay at what Read reset them to, so kinds whose answer needs them do not fit
// here.
NoticePopUpUI* NoticePopUpUI::LoadYesOrNo(NOTICE_TYPE kind, bool twoButtons, engine::Node* parent) {
    NoticePopUpUI* dialog = Read(parent);
    if (dialog == nullptr) return nullptr;
    dialog->SetText(kind, NOTICE_BUTTON_YESNO);
    dialog->refreshButton(twoButtons);
    if (parent != nullptr) parent->addChild(dialog, kYesOrNoZOrder);
    return dialog;
}

// Loads the invitation (kind 57) with two buttons. As a system message it posts nothing under
// kNotification; the result is read from m_finished and m_joinResult instead.
NoticePopUpUI* NoticePopUpUI::Load_Invite(engine::Node* parent, int keyA, int keyB, int gameId, int roomValue,
                                          const std::string& name, int extraKey) {
    NoticePopUpUI* dialog = Read(parent);
    if (dialog == nullptr) return nullptr;
    dialog->SetInviteInfo(keyA, keyB, gameId, roomValue, name, extraKey);
    dialog->refreshButton(true);
    dialog->m_systemMessage = true;
    if (parent != nullptr) parent->addChild(dialog, kZOrder);
    return dialog;
}

// The dialog holds a reference to each node bound in assignMember. A new bound member needs a
// release here as well as an entry in GetDeclaredMembers.
NoticePopUpUI::~NoticePopUpUI() {
    engine::safeRelease(_tTitle);
    engine::safeRelease(_tDescription);
    engine::safeRelease(_btnOK);
    engine::safeRelease(_btnCenter);
    engine::safeRelease(_btnCancel);
    engine::safeRelease(_btnCenterOK);
    engine::safeRelease(_tutorialNode);
    engine::safeRelease(_tutorialContent);
    engine::safeRelease(_tutorialWarning);
    engine::safeRelease(_checkbox);
    engine::safeRelease(_selectButton);
}

bool NoticePopUpUI::init() {
    if (!engine::Layer::init()) return false;
    // Lets the back key reach keyBackClicked.
    setKeypadEnabled(true);
    return true;
}

void NoticePopUpUI::onEnter() {
    engine::Layer::onEnter();
    // The notification's code tells the listeners what happened: "0" for opened, here, "1" for OK
    // and "2" for cancel. A system message stays silent so that listeners do not take its answer
    // for the answer to a dialog of their own.
    if (!m_systemMessage) Post(kNotification, "0");
    // Modal: the dialog claims every touch at priority 0; its buttons come first.
    engine::TouchDispatcher::getInstance().addTargetedDelegate(this, 0, true);
    for (engine::ControlButton* button : {_btnOK, _btnCenter, _btnCancel, _btnCenterOK, _selectButton}) {
        if (button != nullptr) button->setTouchPriority(kButtonTouchPriority);
    }
    // The poll runs for as long as the dialog is on screen; Update returns at once while no
    // request is pending.
    schedule(&NoticePopUpUI::Update, kPollInterval);
}

void NoticePopUpUI::onExit() {
    // While this flag is set, keyBackClicked ignores the back key on dialogs that are not system
    // messages. Clearing it on exit gives the key back to them, however this dialog left the
    // screen.
    if (m_systemMessage) isExistSystemMessage = false;
    // Close has already unscheduled the poll, but the dialog can also leave without Close, when
    // its screen is replaced or when kind 73 removes the node that holds it.
    unschedule(&NoticePopUpUI::Update);
    engine::Layer::onExit();
    engine::TouchDispatcher::getInstance().removeDelegate(this);
}

// ---------------------------------------------------------------------------------------------------
// Texts and buttons

const char* NoticePopUpUI::TextKeyOf(NOTICE_TYPE kind) {
    if (kind < 0 || kind > kLastKind) return kCommonDescription;
    return kTextKeys[kind];
}

// Fills in an invitation and shows it in one step. The name has to be in place before SetText(57)
// runs, and that call also makes 57 the kind the buttons act on.
void NoticePopUpUI::SetInviteInfo(int keyA, int keyB, int gameId, int roomValue, const std::string& name,
                                  int extraKey) {
    m_keyA = keyA;
    m_keyB = keyB;
    m_gameId = gameId;
    m_roomValue = roomValue;
    m_name = name;
    m_extraKey = extraKey;
    m_pending = PENDING_NONE;
    SetText(57, NOTICE_BUTTON_OKCANCEL);
}

// Builds the text of kind 29 from the reason and the remaining time in a single unit, the largest
// one that fits.
std::string NoticePopUpUI::BlockedText() const {
    IAccountService* account = OnlineServices::Account();
    const std::string reason = Text(account->GetBlockReasonKey());
    const int seconds = ClampSeconds(account->GetBlockSeconds());
    std::string time;
    // Years count from 1, but days and hours only from 2, so a remainder that would read as one
    // day is given in hours, and one hour in minutes. With secondToYear 0 and secondToDay 1, for
    // instance, the day branch is passed over and the hours are tried. The last branch takes what
    // is left, including a time clamped to 0.
    if (secondToYear(seconds) >= 1) {
        time = IntToString(secondToYear(seconds)) + Text("common_string_year");
    } else if (secondToDay(seconds) >= 2) {
        time = IntToString(secondToDay(seconds)) + Text("common_string_day");
    } else if (secondToHour(seconds) >= 2) {
        time = IntToString(secondToHour(seconds)) + Text("common_string_hour");
    } else {
        time = IntToString(secondToMinute(seconds)) + Text("common_string_minute");
    }
    return FormatString(Text("ui_notice_login_fail_blocked"), reason, time);
}

// Starts from the common title, the kind's table text and the labels of the button type, then lets
// the switch override what differs for the kind. It also stores the kind, so the texts and the
// later action of the buttons stay in step. Nothing is written to the labels until the switch is
// done.
void NoticePopUpUI::SetText(NOTICE_TYPE kind, NOTICE_BUTTONTYPE buttons) {
    m_kind = kind;
    std::string title = Text("ui_notice_common_title");
    std::string text;
    std::string ok = Text(buttons == NOTICE_BUTTON_YESNO ? "ui_text_btn_yes" : "ui_text_btnok");
    std::string cancel = Text(buttons == NOTICE_BUTTON_YESNO ? "ui_text_btn_no" : "ui_text_btncancel");
    const char* key = TextKeyOf(kind);
    if (key != nullptr) text = Text(key);

    IAccountService* account = OnlineServices::Account();
    // Used by kinds 70 and 75 alone, which put the number of days into their text.
    const int daysLeft = secondToDay(ClampSeconds(account->GetDeleteSecondsLeft()));
    switch (kind) {
        case 9:
        case 10:
            title = Text("ui_popup_notice_title");
            break;
        case 29:
            text = BlockedText();
            break;
        case 55:
        case 56:
            title = Text("ui_invite_friend_invite");
            break;
        case 57:
            title = Text("ui_invite_friend_invite");
            text = FormatString(Text("ui_invite_friend_invite_description"), m_name);
            break;
        case 62:
            // The table has no key for this kind, so text is still empty here and the account's
            // message fills it.
            text = account->GetServerMessage();
            break;
        case 64:
        case 105:
            title = Text("ui_notice_logout_title");
            break;
        case 65:
        case 66:
        case 71:
        case 72:
            title = Text("ui_notice_leave_title");
            break;
        case 67:
        case 68:
        case 69: {
            static const char* const kTitles[] = {"ui_notice_mapping_google", "ui_notice_mapping_facebook",
                                                  "ui_notice_mapping_gamecenter"};
            // The titles are in the order of the kinds, so 67 takes entry 0 and 68 entry 1; a kind
            // added to this case needs an entry at the matching place.
            title = Text(kTitles[kind - 67]);
            ok = Text("ui_text_btn_yes");
            Show(_btnCenter, true);
            if (_btnCenter != nullptr) SetControlButtonLabel(_btnCenter, Text("ui_text_btn_no"));
            Show(_btnCancel, false);
            Show(_btnCenterOK, false);
            break;
        }
        case 70:
            title = Text("ui_notice_leave_cancel_title");
            text = FormatString(Text("ui_notice_leave_cancel_description"), daysLeft);
            break;
        case 73:
            title = Text("ui_notice_leave_cancel_title");
            break;
        case 75:
            text = FormatString(Text("ui_notice_leave_remain_time"), daysLeft);
            break;
        case 78:
            title = Text("ui_notice_tutorial_title");
            break;
        case 79:
            title = Text("ui_notice_tutorial_option_title");
            break;
        default:
            break;
    }

    if (_tTitle != nullptr) _tTitle->setString(title);
    // The tutorial has a node with two texts of its own, which replaces the description. The other
    // branch sets both visibilities back, so the result does not depend on how the layout or an
    // earlier text left them.
    if (kind == 78) {
        Show(_tutorialNode, true);
        Show(_tDescription, false);
        if (_tutorialContent != nullptr) _tutorialContent->setString(Text("ui_notice_tutorial"));
        if (_tutorialWarning != nullptr) _tutorialWarning->setString(Text("ui_notice_tutorial_warning"));
    } else {
        Show(_tutorialNode, false);
        Show(_tDescription, true);
        if (_tDescription != nullptr) _tDescription->setString(text);
    }
    SetLabels(ok, cancel);
}

// Both OK buttons get the same label because refreshButton shows just one of them. _btnCenter is
// not touched here; SetText labels it for the kinds that use it.
void NoticePopUpUI::SetLabels(const std::string& ok, const std::string& cancel) {
    if (_btnOK != nullptr) SetControlButtonLabel(_btnOK, ok.c_str());
    if (_btnCenterOK != nullptr) SetControlButtonLabel(_btnCenterOK, ok.c_str());
    if (_btnCancel != nullptr) SetControlButtonLabel(_btnCancel, cancel.c_str());
}

// Turns an open dialog into a plain message without reloading the layout. The stored values and
// the pending request are dropped, so the old question cannot be carried on afterwards.
void NoticePopUpUI::ChangeText(const std::string& title, const std::string& text, bool twoButtons) {
    ResetValues();
    // A caller that wants a certain action on OK must set the kind after this call, as the
    // invitation without energy does with 58.
    m_kind = kCustomKind;
    if (_tTitle != nullptr) _tTitle->setString(Text(title));
    Show(_tutorialNode, false);
    Show(_tDescription, true);
    if (_tDescription != nullptr) _tDescription->setString(Text(text));
    refreshButton(twoButtons);
    SetLabels(Text("ui_text_btnok"), Text("ui_text_btncancel"));
}

// Two buttons means OK beside cancel, one means the centred OK alone. keyBackClicked relies on
// this: a visible centred OK tells it that there is no cancel to press.
void NoticePopUpUI::refreshButton(bool twoButtons) {
    m_twoButtons = twoButtons;
    Show(_btnOK, twoButtons);
    Show(_btnCenterOK, !twoButtons);
    Show(_btnCancel, twoButtons);
}

// The button stays visible. With two buttons the back key stands for cancel and checks the enabled
// flag, so disabling it blocks that way out too.
void NoticePopUpUI::SetCancleButtonDisable() {
    if (_btnCancel != nullptr) _btnCancel->setEnabled(false);
}

// ---------------------------------------------------------------------------------------------------
// Answers

void NoticePopUpUI::Post(const char* name, const char* code) {
    engine::NotificationCenter::getInstance().postNotification(name, engine::String::create(code));
}

// Safe to reach twice, since the second call returns at the flag. The flag is set before the
// removal, so anything the removal sets off already finds the dialog closed. Callers that use the
// dialog afterwards need a HoldDialog.
void NoticePopUpUI::Close() {
    if (m_closed) return;
    m_closed = true;
    m_pending = PENDING_NONE;
    unschedule(&NoticePopUpUI::Update);
    removeFromParentAndCleanup(true);
}

void NoticePopUpUI::EndApplication() {
    engine::Director::getInstance().end();
}

void NoticePopUpUI::StartIndicator() {
    IndicatorManager::Instance()->Start(this);
}

void NoticePopUpUI::StopIndicator() {
    IndicatorManager::Instance()->Stop();
}

// Restarts the clock, so in a chain each request has the full kPollTimeout: the join does not pay
// for the time the lookup took.
void NoticePopUpUI::BeginPending(int pending) {
    m_pending = pending;
    m_pendingTime = 0.0f;
}

// The notice becomes a child of this dialog, which stays open beneath it. Closing this dialog
// takes the notice away as well, and kind 73 depends on this nesting to find the screen to close.
void NoticePopUpUI::ShowFollowUpNotice(NOTICE_TYPE kind) {
    Load(kind, false, this);
}

// Works in two passes over the kind: the first tells the listeners, the second acts. Kinds that
// start a request leave the dialog open and let Update finish the job.
void NoticePopUpUI::onBtn_ok(engine::Ref*, engine::ControlEvent) {
    if (m_closed) return;
    HoldDialog hold(this);
    SoundManager::Instance()->PlayEffectSound(0);
    m_answer = ANSWER_OK;
    // For an owner that polls, the press is only recorded: nothing is posted, no action runs and
    // the dialog stays until the owner closes it.
    if (m_ownerPolled) {
        m_pressed = PRESSED_OK;
        return;
    }
    // Kinds 88, 89 and 105 answer under their own names in place of kNotification, and do so even
    // for a system message.
    switch (m_kind) {
        case 88:
            Post(kSkipTutorialNotification, "1");
            break;
        case 89:
            Post(kAskTutorialCompleteNotification, "1");
            break;
        case 105:
            Post(kAskLogoutNotification, "1");
            break;
        default:
            if (!m_systemMessage) Post(kNotification, "1");
            break;
    }
    IScreenFlow* flow = ScreenFlow::Get();
    IAccountService* account = OnlineServices::Account();
    switch (m_kind) {
        case 29:
        case 71:
        case 72:
        case 80:
            Close();
            EndApplication();
            break;
        case 62:
        case 100:
            EndApplication();
            break;
        case 30:
            flow->ShowLoginScene();
            break;
        case 57:
            if (account->HasEnergy()) {
                ILobbyService* lobby = OnlineServices::Lobby();
                // Update sees only the service's command and status and cannot tell an old result
                // from a new one, so the status is reset before the request is sent. The account
                // requests below follow the same rule.
                lobby->ResetStatus();
                BeginPending(PENDING_INVITE_LOOKUP);
                StartIndicator();
                lobby->GetInvitedRoomInfo(m_keyA, m_keyB, m_extraKey);
            } else {
                // Without energy the same dialog becomes a one-button warning. As kind 58, its
                // next OK sets m_finished and closes, so the invitation still ends in a state the
                // owner can read.
                ChangeText("ui_notice_common_title", "invite_energy_warning", false);
                m_kind = 58;
            }
            break;
        case 58:
            m_finished = true;
            Close();
            break;
        case 61:
            Close();
            flow->ChangeScene(1, true);
            break;
        case 64:
            StartIndicator();
            account->ResetStatus();
            BeginPending(PENDING_LOGOUT);
            account->Logout();
            break;
        case 65:
            account->ResetStatus();
            BeginPending(PENDING_LEAVE);
            account->Leave();
            StartIndicator();
            break;
        case 66: {
            // First half of a two-step leave: Update waits for the platform's status and then
            // sends the account's own leave request.
            BeginPending(PENDING_HSP_WITHDRAW);
            StartIndicator();
            OnlineServices::Platform()->WithDrawHSP();
            break;
        }
        case 67:
        case 68:
        case 69:
            StartIndicator();
            BeginPending(PENDING_ACCOUNT_LINK);
            break;
        case 70:
            account->ResetStatus();
            BeginPending(PENDING_LEAVE_CANCEL);
            account->LeaveCancel();
            StartIndicator();
            break;
        case 73: {
            // Shown on the dialog that asked (kind 70): closes the screen holding both.
            engine::Node* parent = getParent();
            engine::Node* holder = parent != nullptr ? parent->getParent() : nullptr;
            if (holder != nullptr) {
                // Set by hand because Close is not called on this path; removing the holder takes
                // this notice and the dialog under it along. If either parent is absent, only the
                // notice itself closes.
                m_closed = true;
                holder->removeFromParentAndCleanup(true);
            } else {
                Close();
            }
            break;
        }
        case 78:
        case 79:
            flow->ReadyGame(0, 1000, -1);
            flow->ChangeScene(2, true);
            break;
        case 82:
        case 83:
            flow->ShowIntroScene(m_value);
            Close();
            break;
        case 101:
            Close();
            break;
        case 102:
            Post(kFacebookInviteNotification, "1");
            Close();
            break;
        default:
            Close();
            break;
    }
}

// Mirrors onBtn_ok with code "2". Apart from the two early exits, it closes the dialog whatever
// the kind.
void NoticePopUpUI::onBtn_cancel(engine::Ref*, engine::ControlEvent) {
    if (m_closed) return;
    HoldDialog hold(this);
    SoundManager::Instance()->PlayEffectSound(2);
    m_answer = ANSWER_CANCEL;
    if (m_ownerPolled) {
        m_pressed = PRESSED_CANCEL;
        return;
    }
    // Kind 61 asks whether to go on after a lost connection, so refusing ends the application; no
    // notification is posted for it.
    if (m_kind == 61) {
        EndApplication();
        return;
    }
    // Declining also concludes the invitation; m_answer tells it apart from a join that failed.
    if (m_kind == 57) m_finished = true;
    switch (m_kind) {
        case 88:
            Post(kSkipTutorialNotification, "2");
            break;
        case 89:
            Post(kAskTutorialCompleteNotification, "2");
            break;
        case 105:
            Post(kAskLogoutNotification, "2");
            break;
        default:
            if (!m_systemMessage) Post(kNotification, "2");
            if (m_kind == 102) Post(kFacebookInviteNotification, "2");
            break;
    }
    Close();
}

void NoticePopUpUI::onBtn_center(engine::Ref*, engine::ControlEvent) {
    if (m_closed) return;
    if (m_kind < 67 || m_kind > 69) return;
    StartIndicator();
    BeginPending(PENDING_ACCOUNT_LINK);
}

void NoticePopUpUI::onSelect(engine::Ref*, engine::ControlEvent) {
    m_tick = !m_tick;
    Show(_checkbox, m_tick);
}

// Maps the back key to the button that fits the layout: the centred OK, then the centre button,
// then cancel. A dialog with one button is therefore confirmed by the key: on kind 29 it ends the
// application just as OK does. If the button found is disabled, the key does nothing.
void NoticePopUpUI::keyBackClicked() {
    if (m_closed) return;
    // While a system message is up, the key belongs to it, and ordinary dialogs leave it alone.
    if (isExistSystemMessage && !m_systemMessage) return;
    if (IsShown(_btnCenterOK)) {
        if (IsUsable(_btnCenterOK)) onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
    } else if (IsShown(_btnCenter)) {
        if (IsUsable(_btnCenter)) onBtn_center(nullptr, engine::control_event::kTouchUpInside);
    } else if (IsUsable(_btnCancel)) {
        onBtn_cancel(nullptr, engine::control_event::kTouchUpInside);
    }
}

// ---------------------------------------------------------------------------------------------------
// Polls

void NoticePopUpUI::FailPending() {
    engine::logWarning("NoticePopUpUI: no reply to request %d within %.0f s", m_pending, kPollTimeout);
    StopIndicator();
    switch (m_pending) {
        case PENDING_INVITE_LOOKUP:
        case PENDING_JOIN_ROOM:
            // A time-out reads as a finished invitation with result 1, the same as a failed
            // lookup.
            m_finished = true;
            m_joinResult = 1;
            Close();
            break;
        case PENDING_LOGOUT:
            Close();
            break;
        case PENDING_LEAVE:
        case PENDING_LEAVE_CANCEL:
        case PENDING_HSP_WITHDRAW:
            // Cleared before the notice opens: this dialog stays under it and keeps being polled,
            // and would otherwise time out again on the next tick.
            m_pending = PENDING_NONE;
            OnlineServices::Platform()->SetHSPProcessStatus(0);
            ShowFollowUpNotice(74);
            break;
        default:
            m_pending = PENDING_NONE;
            break;
    }
}

// In the switch, break means still waiting and leads to the time-out check at the end, while
// return means the reply was handled. A reply that arrives on the very tick the time runs out is
// therefore still accepted.
void NoticePopUpUI::Update(float dt) {
    if (m_closed || m_pending == PENDING_NONE || m_pending == PENDING_ACCOUNT_LINK) return;
    // Several branches close the dialog and then go on using it.
    HoldDialog hold(this);
    m_pendingTime += dt;
    IAccountService* account = OnlineServices::Account();
    ILobbyService* lobby = OnlineServices::Lobby();
    IRoomService* room = OnlineServices::Room();
    IPlatformServices* platform = OnlineServices::Platform();
    switch (m_pending) {
        case PENDING_INVITE_LOOKUP:
            if (lobby->GetCommand() != ILobbyService::kCommandDone) break;
            StopIndicator();
            if (lobby->GetStatus() == EServiceStatus::Succeeded) {
                room->ResetStatus();
                // The lookup passes straight into the join, with a fresh clock and the same dialog
                // still open.
                BeginPending(PENDING_JOIN_ROOM);
                StartIndicator();
                room->InvitedJoinRoom();
            } else {
                m_finished = true;
                m_joinResult = 1;
                Close();
            }
            return;
        case PENDING_JOIN_ROOM:
            if (room->GetCommand() != IRoomService::kCommandDone) break;
            StopIndicator();
            m_finished = true;
            if (room->GetStatus() == EServiceStatus::Succeeded) {
                room->SetLastMapInfo(m_gameId, m_roomValue);
                // The ids are read again after this Close to open the room, which works because
                // the hold keeps the dialog alive and Close leaves the values untouched.
                Close();
                room->SetInvited(false);
                ScreenFlow::Get()->ShowGameRoomScene(m_gameId, m_roomValue);
            } else {
                // A failure always reads as one, whatever code the room reports.
                m_joinResult = room->GetResultCode() > 0 ? room->GetResultCode() : 1;
                Close();
            }
            return;
        case PENDING_LOGOUT:
            if (account->GetCommand() != IAccountService::kCommandDone) break;
            m_pending = PENDING_NONE;
            StopIndicator();
            // A failed logout only closes the dialog; the account, the lists and the lobby
            // connection stay as they are.
            if (account->GetStatus() != EServiceStatus::Succeeded) {
                Close();
                return;
            }
            platform->SetLobbyInitialized(false);
            Close();
            platform->DisconnectToLobbyServer();
            account->Clear();
            lobby->ClearFriendList();
            lobby->ClearMailList();
            // Comes last, so the login screen starts with the lobby disconnected and the account,
            // friend list and mail list already cleared.
            ScreenFlow::Get()->ShowLoginScene();
            return;
        case PENDING_LEAVE:
        case PENDING_LEAVE_CANCEL: {
            if (account->GetCommand() != IAccountService::kCommandDone) break;
            const bool succeeded = account->GetStatus() == EServiceStatus::Succeeded;
            // Must be worked out before m_pending is cleared on the next line. A leave that
            // followed the platform's withdrawal is pending as PENDING_LEAVE too, so it also ends
            // in notice 71, whose OK ends the application. After notice 74 the user is back at the
            // question.
            const NOTICE_TYPE done = m_pending == PENDING_LEAVE ? 71 : 73;
            m_pending = PENDING_NONE;
            StopIndicator();
            ShowFollowUpNotice(succeeded ? done : 74);
            return;
        }
        case PENDING_HSP_WITHDRAW: {
            const int status = platform->GetHSPProcessStatus();
            // Status 2 leads on to the account's leave request and 3 to the failure notice; any
            // other value means waiting. Both are set back to 0 once read, so that a later
            // withdrawal does not meet the old result. The spinner is not stopped for 2, as it
            // covers the second request as well.
            if (status == 2) {
                platform->SetHSPProcessStatus(0);
                account->ResetStatus();
                BeginPending(PENDING_LEAVE);
                account->HSPLeave(platform->GetHSPMemberNumber());
                return;
            }
            if (status == 3) {
                m_pending = PENDING_NONE;
                platform->SetHSPProcessStatus(0);
                StopIndicator();
                ShowFollowUpNotice(74);
                return;
            }
            break;
        }
        default:
            return;
    }
    if (m_pendingTime > kPollTimeout) FailPending();
}

// ---------------------------------------------------------------------------------------------------
// Layout

bool NoticePopUpUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_tTitle", _tTitle);
    LAYOUT_BIND_MEMBER(this, "_tDescription", _tDescription);
    LAYOUT_BIND_MEMBER(this, "_btnOK", _btnOK);
    LAYOUT_BIND_MEMBER(this, "_btnCenter", _btnCenter);
    LAYOUT_BIND_MEMBER(this, "_btnCancel", _btnCancel);
    LAYOUT_BIND_MEMBER(this, "_btnCenterOK", _btnCenterOK);
    LAYOUT_BIND_MEMBER(this, "_tutorialNode", _tutorialNode);
    LAYOUT_BIND_MEMBER(this, "_tutorialContent", _tutorialContent);
    LAYOUT_BIND_MEMBER(this, "_tutorialWarning", _tutorialWarning);
    LAYOUT_BIND_MEMBER(this, "_checkbox", _checkbox);
    LAYOUT_BIND_MEMBER(this, "_selectButton", _selectButton);
    return false;
}

// Connects the layout's handler names to the methods; a name not listed gets an empty handler.
engine::Control::Handler NoticePopUpUI::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_ok", NoticePopUpUI::onBtn_ok);
    LAYOUT_BIND_HANDLER(this, "onBtn_center", NoticePopUpUI::onBtn_center);
    LAYOUT_BIND_HANDLER(this, "onBtn_cancel", NoticePopUpUI::onBtn_cancel);
    LAYOUT_BIND_HANDLER(this, "onSelect", NoticePopUpUI::onSelect);
    return {};
}

// Nothing to prepare here: the load functions set the texts and buttons once the whole layout has
// been read.
void NoticePopUpUI::onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) {}

// Pairs each layout name with what was bound to it, so a null pointer in the list reveals a node
// the layout did not supply.
IBoundMemberList::Members NoticePopUpUI::GetDeclaredMembers() const {
    return {{"_tTitle", _tTitle},
            {"_tDescription", _tDescription},
            {"_btnOK", _btnOK},
            {"_btnCenter", _btnCenter},
            {"_btnCancel", _btnCancel},
            {"_btnCenterOK", _btnCenterOK},
            {"_tutorialNode", _tutorialNode},
            {"_tutorialContent", _tutorialContent},
            {"_tutorialWarning", _tutorialWarning},
            {"_checkbox", _checkbox},
            {"_selectButton", _selectButton}};
}
