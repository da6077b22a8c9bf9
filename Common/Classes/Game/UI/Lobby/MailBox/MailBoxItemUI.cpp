/*
 * Shows one mail as a row of the mailbox and carries the row's requests to the lobby service. The
 * row keeps only the mail's id and looks the mail up again at each use, so it notices when the
 * mail has left the list. A button handler reserves the mailbox through Begin and then sends its
 * lobby call; Update polls for the reply, frees the mailbox and either passes the result on or
 * shows a notice. m_pending names the request under way, and while it is set the handlers ignore
 * further presses.
 */
#include "Common/Classes/Game/UI/Lobby/MailBox/MailBoxItemUI.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/Lobby/Friend/LobbyUIFriend.h"
#include "Common/Classes/Game/UI/Lobby/Friend/SocialTexts.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Lobby/MailBox/MailBoxUI.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

constexpr int kAcceptFriendSound = 0;
constexpr int kAcceptSound = 1;
constexpr int kRejectSound = 2;
constexpr int kSecondsPerDay = 86400;
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;
// Has to be negative, because 0 is a real colour index: the cash row of the table uses it.
constexpr int kNoColour = -1;
// Used both for the label of gift kind 7 and for the card limit check in onBtn_acceptgift, so the
// number shown and the number counted agree.
constexpr int kTenLordCards = 10;

// The icon of a gift kind on a row, its scale (0: the layout's) and the amount's colour.
struct GiftLook {
    const char* frame;  // null: the kind's own (the cube's picture)
    float scale;
    int colour;
};
// Indexed directly by the mail's giftType, so the order of the rows is fixed and a new kind goes
// at the end. A null frame makes SetGiftLook take the picture from the cube table.
const GiftLook kGiftLooks[13] = {
    {"lobby_shop_card_load.png", 0.25f, kNoColour},     // 0 lord card
    {"lobby_shop_card_general.png", 0.25f, kNoColour},  // 1 general card
    {"icon_reward_coin.png", 0.4f, 1},                  // 2 coin
    {"icon_reward_cash.png", 0.4f, 0},                  // 3 cash
    {"icon_reward_mandu.png", 0.4f, 2},                 // 4 energy
    {"icon_reward_jade.png", 0.4f, 3},                  // 5 jade
    {nullptr, 0.4f, kNoColour},                         // 6 reward cube
    {"lobby_shop_card_load10.png", 0.25f, kNoColour},   // 7 ten lord cards
    {"icon_navi_booster.png", 1.2f, 6},                 // 8 experience boost
    {"icon_reward_peach.png", 0.0f, 4},                 // 9 peach
    {"icon_reward_pill.png", 0.0f, 5},                  // 10 elixir
    {"icon_reward_flag.png", 0.25f, 26},                // 11 flag
    {"icon_reward_glaze.png", 0.4f, 18},                // 12 glaze
};

// Null when the data manager does not exist yet, the table is not loaded or the id is unknown; the
// gift icon is then hidden.
const _CUBE_DATA* CubeRow(int id) {
    if (!DataManager::HasInstance()) return nullptr;
    const auto* cubes = DataManager::Instance()->GetTable<CubeData>("cube");
    return cubes != nullptr ? cubes->GetData(id) : nullptr;
}

}  // namespace

// The sender's last access takes precedence over the mail's own remaining time. Each amount is cut
// down to its largest whole unit: 200000 seconds since the access give 2 days, and 7199 seconds
// left give 1 hour.
std::string MailBoxItemUI::TimerText(const _MailInfo& mail) {
    if (mail.senderAccessSeconds != 0) {
        const int days = mail.senderAccessSeconds / kSecondsPerDay;
        if (days >= 1) return FormatString(SocialTexts::Text("lobbyfriendinfo_day_access"), days);
        // Anything under a full day reads as one day.
        return FormatString(SocialTexts::Text("lobbyfriendinfo_oneday_access"), 1);
    }
    const int left = mail.remainSeconds;
    if (left >= kSecondsPerDay)
        return FormatString(SocialTexts::Text("ui_mailbox_time_day"), left / kSecondsPerDay);
    if (left >= kSecondsPerHour)
        return FormatString(SocialTexts::Text("ui_mailbox_time_hour"), left / kSecondsPerHour);
    if (left >= kSecondsPerMinute)
        return FormatString(SocialTexts::Text("ui_mailbox_time_minute"), left / kSecondsPerMinute);
    if (left >= 1) return FormatString(SocialTexts::Text("ui_mailbox_time_second"), left);
    // Zero or less does not mean that the mail has run out: it is shown as a mail that does not
    // expire.
    return SocialTexts::Text("ui_mailbox_time_notexpire");
}

// The table ties each name in the layout file to a field. assignMember fills the fields through it
// and GetMember searches it, so a new layout node needs a line here with exactly the layout's
// name.
MailBoxItemUI::MailBoxItemUI() {
    m_members.Add("_sMailBox_Item", _sMailBox_Item);
    m_members.Add("_lLordBg", _lLordBg);
    m_members.Add("_sLordFrame", _sLordFrame);
    m_members.Add("_sLordImage", _sLordImage);
    m_members.Add("_sGiftIcon", _sGiftIcon);
    m_members.Add("_sAdmin", _sAdmin);
    m_members.Add("_sCharacterUpgradeHat", _sCharacterUpgradeHat);
    m_members.Add("_sCharacterUpgradeCloth", _sCharacterUpgradeCloth);
    m_members.Add("_vUserName", _vUserName);
    m_members.Add("_vDescription", _vDescription);
    m_members.Add("_tGiftTimer", _tGiftTimer);
    m_members.Add("_tAcceptGift", _tAcceptGift);
    m_members.Add("_tAcceptCoinGift", _tAcceptCoinGift);
    m_members.Add("_btnAcceptFriend", _btnAcceptFriend);
    m_members.Add("_btnCancelFriend", _btnCancelFriend);
    m_members.Add("_btnAcceptGift", _btnAcceptGift);
    m_members.Add("_btnRead", _btnRead);
    m_members.Add("_nCharacterUpgrade", _nCharacterUpgrade);
    m_members.Add("_nItem", _nItem);
}

MailBoxItemUI* MailBoxItemUI::create() {
    return CreateScreen(new MailBoxItemUI());
}

MailBoxItemUI* MailBoxItemUI::Load(MailBoxUI* mailbox, int index) {
    MailBoxItemUI* row = ReadScreen<MailBoxItemUI>(kLoaderName, kLayoutFile, mailbox);
    if (row == nullptr) return nullptr;
    row->setTag(index);
    row->m_mailbox = mailbox;
    const auto& mails = LobbyServices::Get()->GetLobby().mailList;
    // A negative index, one past the end or an empty slot leaves m_mailId at its initial value
    // instead of reading outside the list.
    if (index >= 0 && static_cast<std::size_t>(index) < mails.size() &&
        mails[static_cast<std::size_t>(index)])
        row->m_mailId = mails[static_cast<std::size_t>(index)]->mailId;
    // Comes last, because filling looks the mail up through m_mailId.
    row->SetMailboxItem();
    return row;
}

MailBoxItemUI::~MailBoxItemUI() {
    m_members.ReleaseAll();
}

bool MailBoxItemUI::init() {
    return engine::Layer::init();
}

void MailBoxItemUI::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager*) {
    // Only the loading of the row itself counts, not that of a nested node. The size of the
    // background becomes the size of the row, which getItemSize reports.
    if (node == this && _sMailBox_Item != nullptr) setContentSize(_sMailBox_Item->getContentSize());
}

void MailBoxItemUI::onEnter() {
    engine::Layer::onEnter();
    // Replies are polled only while the row is in the running scene; onExit stops it again, so
    // both must stay paired.
    schedule(&MailBoxItemUI::Update, kUpdateInterval);
}

void MailBoxItemUI::onExit() {
    unschedule(&MailBoxItemUI::Update);
    engine::Layer::onExit();
}

engine::Size MailBoxItemUI::getItemSize() const {
    return getContentSize();
}

// The shared pointer keeps the mail alive for the caller even if the list lets go of it meanwhile.
// Null means that no mail with this id is in the list, and callers check for it.
std::shared_ptr<_MailInfo> MailBoxItemUI::Mail() const {
    return LobbyServices::Get()->GetLobby().GetMailInfo(m_mailId);
}

// ---------------------------------------------------------------------------------------------------
// Filling

void MailBoxItemUI::SetMailboxItem() {
    const std::shared_ptr<_MailInfo> found = Mail();
    if (found == nullptr) return;
    const _MailInfo& mail = *found;
    SocialTexts::SetLabel(_vUserName, mail.senderName);
    SocialTexts::SetLabel(_vDescription, SocialTexts::TextOrKey(mail.title));
    // A sender id of 0 marks a mail from the game itself: it gets the admin picture and the game's
    // name in place of a lord and a player's name.
    if (mail.senderUid != 0) {
        int lordId = mail.senderLordId;
        // A friend's entry in the friend list overrides the lord id stored in the mail, so the
        // picture follows the friend's entry. For a sender who is not in the list the mail's own
        // id is used.
        for (const auto& f : LobbyServices::Get()->GetLobby().friendList)
            if (f != nullptr && f->uid == mail.senderUid) lordId = f->lordId;
        SocialTexts::SetVisible(_lLordBg, true);
        SocialTexts::SetVisible(_sLordFrame, true);
        SocialTexts::SetVisible(_sLordImage, true);
        SocialTexts::SetVisible(_sAdmin, false);
        SocialTexts::SetLordPicture(_sLordImage, nullptr, lordId, kPictureWidth);
        SetCharacterUpgradeSet(_nCharacterUpgrade, _sCharacterUpgradeHat, _sCharacterUpgradeCloth, lordId,
                               kPictureWidth);
    } else {
        SocialTexts::SetVisible(_lLordBg, false);
        SocialTexts::SetVisible(_sLordImage, false);
        SocialTexts::SetVisible(_sLordFrame, true);
        SocialTexts::SetVisible(_sAdmin, true);
        SocialTexts::SetLabel(_vUserName, SocialTexts::Text("mailitem_game_name"));
        SocialTexts::SetVisible(_nCharacterUpgrade, false);
    }
    switch (mail.mailKind) {
        case _MailInfo::Gift:
            SetFriendVisible(false);
            SetGiftVisible(true);
            SocialTexts::SetVisible(_btnRead, false);
            SetControlButtonLabel(_btnAcceptGift, SocialTexts::Text("ui_mailbox_accept_gift").c_str());
            SocialTexts::SetLabel(_tAcceptGift, "x" + std::to_string(mail.amount));
            SocialTexts::SetLabel(_tAcceptCoinGift, "x" + std::to_string(mail.amount));
            // Both labels carry the same text and exactly one is shown: the second takes over from
            // kCoinLabelFrom upwards. This follows SetGiftVisible, which has just turned the first
            // one on regardless of the amount.
            SocialTexts::SetVisible(_tAcceptGift, mail.amount < kCoinLabelFrom);
            SocialTexts::SetVisible(_tAcceptCoinGift, mail.amount >= kCoinLabelFrom);
            // After the labels are set, because gift kind 7 replaces their text and visibility.
            SetGiftLook(mail);
            break;
        case _MailInfo::FriendRequest:
            SetGiftVisible(false);
            SetFriendVisible(true);
            SocialTexts::SetVisible(_vDescription, false);
            SocialTexts::SetVisible(_btnRead, false);
            // SetGiftVisible(false) has hidden the timer along with the gift, yet a friend request
            // still shows it.
            SocialTexts::SetVisible(_tGiftTimer, true);
            break;
        default:
            SetGiftVisible(false);
            SetFriendVisible(false);
            SocialTexts::SetVisible(_tGiftTimer, true);
            SetControlButtonLabel(_btnRead, SocialTexts::Text("ui_mailbox_read").c_str());
            SetControlButtonLabel(_btnAcceptGift, SocialTexts::Text("ui_mailbox_reading").c_str());
            // An ordinary mail borrows the gift button as its read button: it shows while the mail
            // is unread, and _btnRead takes its place once the mail has been read.
            SocialTexts::SetVisible(_btnAcceptGift, !mail.isRead);
            SocialTexts::SetVisible(_btnRead, mail.isRead);
            break;
    }
    SetControlButtonLabel(_btnCancelFriend, SocialTexts::Text("ui_mailbox_cancel_friend").c_str());
    SetControlButtonLabel(_btnAcceptFriend, SocialTexts::Text("ui_mailbox_accept_friend").c_str());
    SocialTexts::SetVisible(_nItem, mail.amount != 0);
    SocialTexts::SetLabel(_tGiftTimer, TimerText(mail));
}

void MailBoxItemUI::SetGiftLook(const _MailInfo& mail) {
    // A kind beyond the table, 13 or higher, keeps the icon and the colours that the layout gave
    // the row.
    if (mail.giftType >= sizeof(kGiftLooks) / sizeof(kGiftLooks[0])) return;
    const GiftLook& look = kGiftLooks[mail.giftType];
    // Only a kind without a frame of its own, the reward cube, needs the lookup; giftItemId says
    // which cube.
    const _CUBE_DATA* cube = look.frame == nullptr ? CubeRow(mail.giftItemId) : nullptr;
    const bool shown = look.frame != nullptr
                           ? SocialTexts::SetFrame(_sGiftIcon, look.frame)
                           : cube != nullptr && SocialTexts::SetFrame(_sGiftIcon, cube->image);
    // Without its picture the icon would show another gift's.
    if (!shown) SocialTexts::SetVisible(_sGiftIcon, false);
    // A scale of 0 in the table, as for the peach and the elixir, keeps the layout's own scale;
    // applying it would shrink the icon to nothing.
    if (_sGiftIcon != nullptr && look.scale > 0.0f) _sGiftIcon->setScale(look.scale);
    if (look.colour != kNoColour) {
        SetItemBMFontColor(_tAcceptGift, look.colour);
        SetItemBMFontColor(_tAcceptCoinGift, look.colour);
    }
    // One gift of kind 7 stands for ten cards, so the label says "x10" whatever the mail's amount
    // is. The coin label is turned off because the amount may have chosen it before.
    if (mail.giftType == 7) {
        if (_sGiftIcon != nullptr) _sGiftIcon->setRotation(30.0f);
        SocialTexts::SetVisible(_tAcceptCoinGift, false);
        SocialTexts::SetVisible(_tAcceptGift, true);
        SocialTexts::SetLabel(_tAcceptGift, "x" + std::to_string(kTenLordCards));
    }
}

void MailBoxItemUI::SetFriendVisible(bool on) {
    SocialTexts::SetVisible(_btnAcceptFriend, on);
    SocialTexts::SetVisible(_btnCancelFriend, on);
}

void MailBoxItemUI::SetGiftVisible(bool on) {
    SocialTexts::SetVisible(_tGiftTimer, on);
    SocialTexts::SetVisible(_btnAcceptGift, on);
    SocialTexts::SetVisible(_sGiftIcon, on);
    SocialTexts::SetVisible(_tAcceptGift, on);
}

void MailBoxItemUI::SetButtonTouchEnable(bool on) {
    // Kept besides the disabled buttons, because the handlers test m_touch themselves before they
    // do anything.
    m_touch = on;
    for (engine::ControlButton* button : {_btnAcceptGift, _btnAcceptFriend, _btnCancelFriend, _btnRead})
        SocialTexts::SetEnabled(button, on);
}

// ---------------------------------------------------------------------------------------------------
// Requests

bool MailBoxItemUI::Begin(int operation) {
    if (m_mailbox == nullptr || !m_mailbox->BeginRequest(this)) return false;
    m_pending = operation;
    IndicatorManager::Instance()->Start(m_mailbox);
    return true;
}

void MailBoxItemUI::onBtn_acceptfriend(engine::Ref*, engine::ControlEvent) {
    if (!m_touch || m_pending != PENDING_NONE || Mail() == nullptr) return;
    GameLobby& lobby = LobbyServices::Get()->GetLobby();
    // Checked before Begin, so that a full list only brings up the notice and neither reserves the
    // mailbox nor starts the spinner.
    if (lobby.friendList.size() >= LobbyUIFriend::kMaxFriends) {
        NoticePopUpUI::Load(LobbyUIFriend::kNoticeListFull, false, m_mailbox);
        return;
    }
    if (!Begin(PENDING_ACCEPT_FRIEND)) return;
    lobby.AcceptFriend(m_mailId);
    SoundManager::Instance()->PlayEffectSound(kAcceptFriendSound);
}

void MailBoxItemUI::onBtn_cancelfriend(engine::Ref*, engine::ControlEvent) {
    if (!m_touch || m_pending != PENDING_NONE || Mail() == nullptr) return;
    if (!Begin(PENDING_REJECT_FRIEND)) return;
    LobbyServices::Get()->GetLobby().RejectFriend(m_mailId);
    SoundManager::Instance()->PlayEffectSound(kRejectSound);
}

void MailBoxItemUI::onBtn_acceptgift(engine::Ref*, engine::ControlEvent) {
    if (!m_touch || m_pending != PENDING_NONE) return;
    const std::shared_ptr<_MailInfo> mail = Mail();
    if (mail == nullptr) return;
    GameLobby& lobby = LobbyServices::Get()->GetLobby();
    // The same button serves two kinds of mail: a text mail is read, any other is accepted as a
    // gift. That is why the card limit is looked at only in the second branch.
    if (mail->mailKind == _MailInfo::Text) {
        if (!Begin(PENDING_READ)) return;
        lobby.ReadMail(m_mailId);
    } else {
        const std::size_t owned = LobbyServices::Get()->GetAccount().lordCards.size();
        // Counts the lord cards that the gift would add: ten for kind 7, the amount for kind 0,
        // with a negative amount taken as none, and 0 for all other kinds, which skip the limit.
        const std::size_t coming = mail->giftType == 7   ? static_cast<std::size_t>(kTenLordCards)
                                   : mail->giftType == 0 ? static_cast<std::size_t>(std::max(0, mail->amount))
                                                         : 0;
        // Reaching the limit exactly is allowed. With ten cards coming, a player who owns
        // kMaxLordCards minus 10 still gets them, and one who owns a single card more sees the
        // notice.
        if (coming != 0 && owned + coming > kMaxLordCards) {
            NoticePopUpUI::Load(60, false, m_mailbox);
            return;
        }
        if (!Begin(PENDING_GIFT)) return;
        lobby.AcceptMail(m_mailId);
    }
    SoundManager::Instance()->PlayEffectSound(kAcceptSound);
}

void MailBoxItemUI::Update(float) {
    if (m_pending == PENDING_NONE) return;
    GameLobby& lobby = LobbyServices::Get()->GetLobby();
    // The reply is not there yet; the next scheduled call looks again.
    if (lobby.command != GameLobbyType::kDoneCommand) return;
    const int operation = m_pending;
    // The pending mark, the spinner and the mailbox's reservation are cleared before the result is
    // handled, so whatever opens next finds the row and the mailbox free. The operation is kept in
    // a local for the branches below.
    m_pending = PENDING_NONE;
    IndicatorManager::Instance()->Stop();
    if (m_mailbox != nullptr) m_mailbox->EndRequest(this);
    if (lobby.status == GameLobby::kSucceeded) {
        // A read mail stays in the mailbox, so the row only swaps its buttons and has the mailbox
        // show the text. No update is posted, unlike for the other operations.
        if (operation == PENDING_READ) {
            SocialTexts::SetVisible(_btnAcceptGift, false);
            SocialTexts::SetVisible(_btnRead, true);
            if (m_mailbox != nullptr) m_mailbox->ShowReadMail(m_mailId);
            return;
        }
        // The popup is given the mail's id before the update is posted, because the update takes
        // the row out of the mailbox.
        if (operation == PENDING_GIFT && m_mailbox != nullptr) m_mailbox->ShowMailPopUp(m_mailId);
        // The list held by the lobby does not have the new friend yet; emptying it keeps the old
        // one from being taken for current.
        if (operation == PENDING_ACCEPT_FRIEND) lobby.ClearFriendList();
        // The mailbox drops this row: it stays alive until this call is over.
        retain();
        engine::NotificationCenter::getInstance().postNotification(MailBoxUI::kUpdateNotification, this);
        release();
        // Nothing of the row may be used after release, as that can have destroyed it.
        return;
    }
    if (m_mailbox == nullptr) return;
    switch (operation) {
        case PENDING_GIFT:
            // Result 16 brings up notice 60, the same one as the card limit check in
            // onBtn_acceptgift; any other failure shows 48.
            NoticePopUpUI::Load(lobby.result == 16 ? 60 : 48, false, m_mailbox);
            break;
        case PENDING_REJECT_FRIEND:
            NoticePopUpUI::Load(50, false, m_mailbox);
            break;
        case PENDING_ACCEPT_FRIEND:
            // Results 11 and 12 have notices of their own, 46 and 47, and every other failure
            // shows 49.
            NoticePopUpUI::Load(lobby.result == 11 ? 46 : lobby.result == 12 ? 47 : 49, false, m_mailbox);
            break;
        // A failed read ends without a notice; the row keeps its buttons and the mail can be
        // opened again.
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------------
// Binding

engine::Node* MailBoxItemUI::GetMember(const std::string& name) const {
    // A linear search over the names registered in the constructor. An unknown name gives null,
    // and so does a known one whose node the layout has not bound.
    for (const auto& member : m_members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

engine::ControlButton* MailBoxItemUI::GetButton(const std::string& name) const {
    // The cast gives null when the name is unknown or belongs to a node that is not a button.
    return dynamic_cast<engine::ControlButton*>(GetMember(name));
}

bool MailBoxItemUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // The target is compared first, so names meant for another object are refused and do not end
    // up in this row's fields.
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler MailBoxItemUI::resolveControlHandler(engine::Ref* target, const std::string& name) {
    // The strings are the handler names written in the layout file. Renaming a method leaves them
    // as they are, and a name that is not listed gets the empty handler at the end.
    LAYOUT_BIND_HANDLER(this, "onBtn_acceptfriend", MailBoxItemUI::onBtn_acceptfriend);
    LAYOUT_BIND_HANDLER(this, "onBtn_cancelfriend", MailBoxItemUI::onBtn_cancelfriend);
    LAYOUT_BIND_HANDLER(this, "onBtn_acceptgift", MailBoxItemUI::onBtn_acceptgift);
    return {};
}
