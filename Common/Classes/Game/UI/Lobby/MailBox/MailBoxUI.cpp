/*
 * Shows the player's mails as a scrolling list and opens panels over it for an accepted gift and
 * for a mail being read. onEnter builds the rows from the lobby's mailList; m_rows, m_receivable
 * and m_pendingRow then describe that list and change together with it. A row claims its turn
 * through BeginRequest and gives it back through EndRequest, and a notification carrying the row
 * drops its mail. Delete and receive all are the mailbox's own requests, marked in m_pending and
 * finished in Update. SetButtonEnable locks the list while a panel is open, and other methods read
 * that lock back from the enabled state of _btnOK.
 */
#include "Common/Classes/Game/UI/Lobby/MailBox/MailBoxUI.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/TableRows.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/Lobby/Friend/SocialTexts.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Lobby/MailBox/MailBoxItemUI.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/ScrollLayer.h"
#include "Common/Classes/Manager/DataEyeManager.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

constexpr int kCloseSound = 2;
constexpr int kNoticeListFailed = 53;
constexpr float kPopUpPictureWidth = 150.0f;
// Both markers are negative because a colour of 0 or more is handed to SetItemBMFontColor.
// kUnchanged leaves the amount label in the colour it already has; kWhite sets plain white.
constexpr int kUnchanged = -1;
constexpr int kWhite = -2;

// The gift popup by gift kind: its title, icon and scale, the amount's colour, what analytics hears.
struct PopUpLook {
    const char* title;  // null: the cube row's name
    const char* frame;  // null: the cube row's image; "" no popup (cards, unknown kinds)
    float scale;
    int colour;
    const char* item;      // GetItem id, or null
    const char* currency;  // GainCoin currency, or null
};
// Indexed directly by giftType, so the order of the entries is part of the data and a new kind
// goes at the end. Type 4 with amount 10, for instance, shows the energy title and the mandu icon
// at scale 0.8, colours the amount with 2 and reports 10 of "energy". Types 9 to 11 have neither
// item nor currency and so report nothing.
const PopUpLook kPopUpLooks[13] = {
    {"ui_lobby_mailbox_lord", "", 1.0f, kUnchanged, "lordcard", nullptr},
    {"ui_lobby_mailbox_general", "", 1.0f, kUnchanged, "generalcard", nullptr},
    {"ui_lobby_mailbox_coin", "icon_reward_coin.png", 0.8f, 1, nullptr, "coin"},
    {"ui_lobby_mailbox_cash", "icon_reward_cash.png", 0.8f, 0, nullptr, "gold"},
    {"ui_lobby_mailbox_energy", "icon_reward_mandu.png", 0.8f, 2, "energy", nullptr},
    {"ui_lobby_mailbox_jade", "icon_reward_jade.png", 0.8f, 3, nullptr, "jade"},
    {nullptr, nullptr, 0.7f, kWhite, "cube", nullptr},
    {"ui_lobby_mailbox_lord", "", 1.0f, kUnchanged, "lordcard", nullptr},
    {"ui_lobby_mailbox_expboost", "icon_reward_exp.png", 0.7f, 6, "expboost", nullptr},
    {"materialname_type02", "icon_reward_peach.png", 0.8f, 4, nullptr, nullptr},
    {"materialname_type01", "icon_reward_pill.png", 0.8f, 5, nullptr, nullptr},
    {"materialname_type03", "icon_reward_flag.png", 0.5f, kUnchanged, nullptr, nullptr},
    {"materialname_type04", "icon_reward_glaze.png", 0.75f, kUnchanged, "glaze", nullptr},
};

using TableRows::Table;

}  // namespace

// Decides whether a mail counts towards the receive-all button. Cards (0, 1, 7), the cube (6) and
// the materials 9 to 11 do not count, so a list holding just a cube mail leaves that button off.
bool MailBoxUI::IsReceivable(int giftType) {
    switch (giftType) {
        case 2:
        case 3:
        case 4:
        case 5:
        case 8:
        case 12:
            return true;
        default:
            return false;
    }
}

// The names must match those the layout passes to assignMember, since Bind looks them up in this
// table. GetMember searches the same entries.
MailBoxUI::MailBoxUI() {
    m_members.Add("_tTitle", _tTitle);
    m_members.Add("_btnOK", _btnOK);
    m_members.Add("_svMailList", _svMailList);
    m_members.Add("_nGradation", _nGradation);
    m_members.Add("_btnAllRead", _btnAllRead);
    m_members.Add("_nMailBox_PopUp", _nMailBox_PopUp);
    m_members.Add("_tMailTitle_PopUp", _tMailTitle_PopUp);
    m_members.Add("_vUserName_PopUp", _vUserName_PopUp);
    m_members.Add("_vGift_PopUp", _vGift_PopUp);
    m_members.Add("_sGiftIcon_PopUp", _sGiftIcon_PopUp);
    m_members.Add("_sLordFrame_PopUp", _sLordFrame_PopUp);
    m_members.Add("_sLordImage_PopUp", _sLordImage_PopUp);
    m_members.Add("_sAdmin", _sAdmin);
    m_members.Add("_lLordBg_PopUp", _lLordBg_PopUp);
    m_members.Add("_btnOK_PopUp", _btnOK_PopUp);
    m_members.Add("_cardNode", _cardNode);
    m_members.Add("_nReadMail", _nReadMail);
    m_members.Add("_sLordImage_Read", _sLordImage_Read);
    m_members.Add("_sAdmin_Read", _sAdmin_Read);
    m_members.Add("_sLordFrame_Read", _sLordFrame_Read);
    m_members.Add("_tMailTitle_Read", _tMailTitle_Read);
    m_members.Add("_vUserName_Read", _vUserName_Read);
    m_members.Add("_tReadMail", _tReadMail);
    m_members.Add("_scrollReadMail", _scrollReadMail);
    m_members.Add("_btnOK_Read", _btnOK_Read);
    m_members.Add("_btnDel_Read", _btnDel_Read);
    m_members.Add("_nAllReadMail", _nAllReadMail);
    m_members.Add("_nAllReadGradation", _nAllReadGradation);
    m_members.Add("_scrollMailList", _scrollMailList);
    m_members.Add("_btnOK_AllRead", _btnOK_AllRead);
}

MailBoxUI* MailBoxUI::create() {
    return CreateScreen(new MailBoxUI());
}

MailBoxUI* MailBoxUI::Load(engine::Node* owner) {
    return ReadScreen<MailBoxUI>(kLoaderName, kLayoutFile, owner);
}

MailBoxUI::~MailBoxUI() {
    // Undoes the registrations made in init; otherwise the centre would still hold callbacks into
    // a destroyed mailbox.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    m_members.ReleaseAll();
}

bool MailBoxUI::init() {
    if (!engine::Layer::init()) return false;
    engine::NotificationCenter& center = engine::NotificationCenter::getInstance();
    // Two messages reach the mailbox: one carries the row whose mail is finished, the other a
    // string that locks or unlocks the buttons.
    center.addObserver(this, &MailBoxUI::doNotification, kUpdateNotification);
    center.addObserver(this, &MailBoxUI::doTouchEnable, kTouchNotification);
    setKeypadEnabled(true);
    return true;
}

void MailBoxUI::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    // The root node alone completes the setup; calls for other nodes of the layout are ignored, so
    // their animation manager does not replace the one SetAnimation uses.
    if (node != this) return;
    m_animations = animations;
    setTouchEnabled(true);
    SocialTexts::SetVisible(_nMailBox_PopUp, false);
}

// Each entry starts with the panels hidden and the list rebuilt from the lobby. Update runs just
// between onEnter and onExit, so a reply that arrives while the mailbox is off the scene is taken
// after the next entry.
void MailBoxUI::onEnter() {
    engine::Layer::onEnter();
    schedule(&MailBoxUI::Update, kUpdateInterval);
    SocialTexts::SetVisible(_nReadMail, false);
    SocialTexts::SetVisible(_nMailBox_PopUp, false);
    HideAllReadPanel();
    SetMailBoxUI();
    SetAnimation("MailPopup_open");
}

void MailBoxUI::onExit() {
    unschedule(&MailBoxUI::Update);
    engine::Layer::onExit();
}

void MailBoxUI::SetAnimation(const std::string& name) {
    // A missing manager or sequence is passed over, so a panel still appears when the layout has
    // no animation for it.
    if (m_animations != nullptr && m_animations->hasSequence(name)) m_animations->runSequence(name);
}

void MailBoxUI::SetText() {
    SocialTexts::SetLabel(_tTitle, SocialTexts::Text("ui_mailbox_title"));
    const std::string ok = SocialTexts::Text("ui_text_btnok");
    for (engine::ControlButton* button : {_btnOK, _btnOK_PopUp, _btnOK_Read, _btnOK_AllRead})
        SetControlButtonLabel(button, ok.c_str());
    SetControlButtonLabel(_btnDel_Read, SocialTexts::Text("ui_mailbox_del").c_str());
    SetControlButtonLabel(_btnAllRead, SocialTexts::Text("ui_mailbox_all_receive").c_str());
}

void MailBoxUI::SetMailBoxUI() {
    SetText();
    SetMailList();
}

// ---------------------------------------------------------------------------------------------------
// The list

void MailBoxUI::SetMailList() {
    // The old rows are forgotten before their container is replaced, so neither m_rows nor
    // m_pendingRow can point at a row that goes away with it.
    m_rows.clear();
    m_pendingRow = nullptr;
    m_receivable = false;
    if (_svMailList == nullptr) return;
    const auto& mails = LobbyServices::Get()->GetLobby().mailList;
    if (mails.empty()) {
        // A blank layer takes the place of the old rows. With m_receivable false, the
        // SetButtonEnable(true) below still leaves receive all off.
        _svMailList->setContainer(engine::Layer::create());
        SocialTexts::SetEnabled(_btnOK, true);
        SetButtonEnable(true);
        return;
    }
    ScrollLayer* layer = ScrollLayer::create();
    engine::Size rowSize;
    for (std::size_t i = 0; i < mails.size(); ++i) {
        MailBoxItemUI* row = MailBoxItemUI::Load(this, static_cast<int>(i));
        // A row that fails to load is skipped, so m_rows can be shorter than mailList and a
        // position in one is not a position in the other. This is why mails are later matched by
        // id.
        if (row == nullptr) continue;
        rowSize = row->getItemSize();
        layer->addChild(row);
        m_rows.push_back(row);
        if (mails[i] != nullptr && IsReceivable(mails[i]->giftType)) m_receivable = true;
    }
    _svMailList->setContainer(layer);
    // Runs after setContainer because PlaceRows sizes and fills whatever container the scroll view
    // holds at that moment.
    PlaceRows();
    layer->setScrollView(_svMailList);
    // Stacks the gradation over the list and the panels over the gradation: with the list at 0
    // they get 1 and 2.
    const int base = _svMailList->getZOrder();
    if (_nGradation != nullptr) _nGradation->setZOrder(base + 1);
    for (engine::Node* node :
         {_nReadMail, _nAllReadMail, static_cast<engine::Node*>(_scrollMailList), _nAllReadGradation})
        if (node != nullptr) node->setZOrder(base + 2);
    SetButtonEnable(true);
}

// Row i of n at (0, h (n - i - 1)), tagged with its index; the top of the list shown.
void MailBoxUI::PlaceRows() {
    engine::Node* container = _svMailList != nullptr ? _svMailList->getContainer() : nullptr;
    if (container == nullptr) return;
    // New positions must not undo a lock: if _btnOK is disabled, the rows are laid out disabled as
    // well. Without an OK button they count as enabled.
    const bool touch = _btnOK == nullptr || _btnOK->isEnabled();
    const std::size_t n = m_rows.size();
    engine::Size rowSize;
    for (std::size_t i = 0; i < n; ++i) {
        MailBoxItemUI* row = m_rows[i];
        rowSize = row->getItemSize();
        row->setTag(static_cast<int>(i));
        row->setPosition(engine::Vec2(0.0f, rowSize.height * static_cast<float>(n - i - 1)));
        row->SetButtonTouchEnable(touch);
    }
    // The height comes from the last row times the count, so the layout relies on rows of equal
    // height. Three rows of 100 sit at 200, 100 and 0 in a content of 300.
    container->setContentSize(engine::Size(rowSize.width, rowSize.height * static_cast<float>(n)));
    const float viewHeight = _svMailList->getViewSize().height;
    // The origin is at the bottom, so the top is reached by shifting the content down by what does
    // not fit: content 300 in a view of 250 gives -50. A single row of 100 gives +150, which puts
    // it at the top of the view.
    _svMailList->setContentOffset(engine::Vec2(0.0f, -(container->getContentSize().height - viewHeight)),
                                  false);
}

// Locks or unlocks the list as a whole. The panels' own buttons are left alone, so an open panel
// can still be closed while the list is locked. Receive all also depends on m_receivable, which
// must therefore be up to date before this call.
void MailBoxUI::SetButtonEnable(bool on) {
    SocialTexts::SetEnabled(_btnOK, on);
    if (_svMailList != nullptr) _svMailList->setTouchEnabled(on);
    SocialTexts::SetEnabled(_btnAllRead, on && m_receivable);
    for (MailBoxItemUI* row : m_rows)
        row->SetButtonTouchEnable(on);
}

void MailBoxUI::doTouchEnable(engine::Ref* object) {
    auto* text = dynamic_cast<engine::String*>(object);
    // Just the string "0" locks; a null object, another type or any other text unlocks.
    SetButtonEnable(text == nullptr || text->getString() != "0");
}

void MailBoxUI::doNotification(engine::Ref* object) {
    auto* row = dynamic_cast<MailBoxItemUI*>(object);
    // The row is looked up by pointer among the current rows, so a notification from a row of an
    // earlier list, or a second one for a row already removed, changes nothing.
    if (row == nullptr || std::find(m_rows.begin(), m_rows.end(), row) == m_rows.end()) return;
    // The mail leaves the list by its id: the rows' indices may have moved since the row was made.
    GameLobby& lobby = LobbyServices::Get()->GetLobby();
    for (std::size_t i = 0; i < lobby.mailList.size(); ++i) {
        if (lobby.mailList[i] != nullptr && lobby.mailList[i]->mailId == row->GetMailId()) {
            // The loop ends here because the removal shifts the indices after i. The mail has to
            // go before RemoveMail runs, as that works out m_receivable from the mails still in
            // the lobby.
            lobby.RemoveMailInfo(i);
            break;
        }
    }
    RemoveMail(row);
    // The gift popup does not lock the list itself; the lock is set here, once the accepted mail
    // is gone, and onBtn_ok_popup lifts it.
    if (_nMailBox_PopUp != nullptr && _nMailBox_PopUp->isVisible()) SetButtonEnable(false);
}

void MailBoxUI::RemoveMail(MailBoxItemUI* row) {
    SetText();
    m_rows.erase(std::remove(m_rows.begin(), m_rows.end(), row), m_rows.end());
    // Both references are dropped before the row leaves its parent, since that may destroy it.
    if (m_pendingRow == row) m_pendingRow = nullptr;
    row->removeFromParentAndCleanup(true);
    // Counted anew from the remaining mails: with a coin mail and a cube mail, removing the coin
    // mail turns receive all off.
    m_receivable = false;
    for (const auto& mail : LobbyServices::Get()->GetLobby().mailList)
        if (mail != nullptr && IsReceivable(mail->giftType)) m_receivable = true;
    if (m_rows.empty()) {
        if (_svMailList != nullptr) _svMailList->setContainer(engine::Layer::create());
        SocialTexts::SetEnabled(_btnAllRead, false);
        return;
    }
    // Closes the gap left by the row and also scrolls the list back to its top.
    PlaceRows();
    SocialTexts::SetEnabled(_btnAllRead, m_receivable && _btnOK != nullptr && _btnOK->isEnabled());
    // _svMailList needs no null check here: SetMailList makes no rows without it, and an empty
    // m_rows has already returned above.
    if (auto* layer = dynamic_cast<ScrollLayer*>(_svMailList->getContainer())) layer->RefreshButtonList();
}

// ---------------------------------------------------------------------------------------------------
// The gift popup and the read mail

void MailBoxUI::ShowMailPopUp(std::int32_t mailId) {
    ILobbyServices* services = LobbyServices::Get();
    GameLobby& lobby = services->GetLobby();
    const std::shared_ptr<_MailInfo> found = lobby.GetMailInfo(mailId);
    if (found == nullptr || found->amount == 0 || _nMailBox_PopUp == nullptr) return;
    const _MailInfo& mail = *found;
    SocialTexts::SetLabel(_vUserName_PopUp, mail.senderName);
    SocialTexts::SetLabel(_vGift_PopUp, FormatString(SocialTexts::Text("ui_lobby_mailbox_count"),
                                                     IntToStringComma(mail.amount)));
    SocialTexts::SetLabel(_tMailTitle_PopUp, "");
    // A sender uid of 0 means the mail is not from a player: the admin picture replaces the
    // lord's, while the frame stays in both cases. For a player, the portrait comes from the
    // friend list entry with the same uid.
    const bool fromPlayer = mail.senderUid != 0;
    SocialTexts::SetVisible(_lLordBg_PopUp, fromPlayer);
    SocialTexts::SetVisible(_sLordImage_PopUp, fromPlayer);
    SocialTexts::SetVisible(_sLordFrame_PopUp, true);
    SocialTexts::SetVisible(_sAdmin, !fromPlayer);
    if (fromPlayer) {
        for (const auto& f : lobby.friendList) {
            if (f == nullptr || f->uid != mail.senderUid) continue;
            SocialTexts::SetLordPicture(_sLordImage_PopUp, nullptr, f->lordId, kPopUpPictureWidth);
        }
    }
    // One sprite serves all kinds, so the scale of the previous gift is cleared here; the kind's
    // own, such as 0.5 for type 11, is set once the frame is chosen.
    if (_sGiftIcon_PopUp != nullptr) _sGiftIcon_PopUp->setScale(1.0f);
    // Guards the table access below: types 0 to 12 have an entry, and 13 or more stops here
    // without a popup.
    if (mail.giftType >= sizeof(kPopUpLooks) / sizeof(kPopUpLooks[0])) return;
    const PopUpLook& look = kPopUpLooks[mail.giftType];
    // The null test has to come first, because a null frame is valid (type 6 takes the cube's
    // image) and its first character must not be read.
    if (look.frame != nullptr && look.frame[0] == '\0') {
        // Cards: their reveal shows them, not this popup.
        if (look.item != nullptr) DataEyeManager::Instance()->GetItem(look.item, "null", mail.amount, "mail");
        return;
    }
    const auto* cubes = Table<CubeData>("cube");
    // Needed for type 6, whose title and image come from the row of giftItemId. Without such a row
    // the title is empty and the icon keeps its frame.
    const _CUBE_DATA* cube = cubes != nullptr ? cubes->GetData(mail.giftItemId) : nullptr;
    SocialTexts::SetLabel(_tMailTitle_PopUp, look.title != nullptr ? SocialTexts::Text(look.title)
                                                                   : (cube != nullptr ? cube->name : ""));
    if (look.frame != nullptr) {
        SocialTexts::SetFrame(_sGiftIcon_PopUp, look.frame);
    } else if (cube != nullptr) {
        SocialTexts::SetFrame(_sGiftIcon_PopUp, cube->image);
    }
    if (_sGiftIcon_PopUp != nullptr) _sGiftIcon_PopUp->setScale(look.scale);
    if (look.colour == kWhite && _vGift_PopUp != nullptr)
        _vGift_PopUp->setColor(engine::Color3B{255, 255, 255});
    if (look.colour >= 0) SetItemBMFontColor(_vGift_PopUp, look.colour);
    const _UserInfoDetail& user = services->GetAccount().userInfo;
    if (look.item != nullptr) DataEyeManager::Instance()->GetItem(look.item, "null", mail.amount, "mail");
    if (look.currency != nullptr) {
        // Made a string so that the comparisons below go by content; comparing the table's char
        // pointers would compare addresses.
        const std::string currency = look.currency;
        // The cash gift is reported under the name "gold", so that name is paired with user.cash.
        // Jade can be the fallback because the table names no currency besides coin, gold and
        // jade.
        const std::int64_t balance = currency == "coin"   ? user.coin
                                     : currency == "gold" ? user.cash
                                                          : user.jade;
        DataEyeManager::Instance()->GainCoin("null", currency, mail.amount, balance);
    }
    _nMailBox_PopUp->setVisible(true);
    SetAnimation("MailPopup_list_open");
}

// Shows the text in lobby.readMailText, which belongs to the lobby and not to the mail, so it must
// already hold the text of this mail when the method is called. If the mail or the panel is
// missing, it returns before locking anything.
void MailBoxUI::ShowReadMail(std::int32_t mailId) {
    GameLobby& lobby = LobbyServices::Get()->GetLobby();
    const std::shared_ptr<_MailInfo> mail = lobby.GetMailInfo(mailId);
    if (mail == nullptr || _nReadMail == nullptr) return;
    SetButtonEnable(false);
    // Kept for onBtn_ReadMail_Del, which has no other way to know which mail is open.
    m_readMailId = mailId;
    SocialTexts::SetLabel(_vUserName_Read,
                          mail->senderUid != 0 ? mail->senderName : SocialTexts::Text("mailitem_game_name"));
    SocialTexts::SetVisible(_vUserName_Read, true);
    SocialTexts::SetLabel(_tMailTitle_Read, SocialTexts::TextOrKey(mail->title));
    // The layout's label stays hidden and acts as a template: the body made below copies its font,
    // size and colour, with fallbacks if it is absent.
    SocialTexts::SetVisible(_tReadMail, false);
    if (_scrollReadMail != nullptr) {
        const std::string font =
            _tReadMail != nullptr ? _tReadMail->getFontName() : std::string("Helvetica-Bold");
        const float size = _tReadMail != nullptr ? _tReadMail->getFontSize() : 16.0f;
        engine::Label* body = engine::Label::createWithSystemFont(lobby.readMailText, font, size);
        if (_tReadMail != nullptr) body->setColor(_tReadMail->getColor());
        // The fixed width wraps the text and height 0 lets it grow, so the content size read
        // further down is that of the whole text.
        body->setDimensions(engine::Size(kReadMailWidth, 0.0f));
        body->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        body->setPosition(engine::Vec2(0.0f, 0.0f));
        ScrollLayer* layer = ScrollLayer::create();
        layer->addChild(body);
        layer->setContentSize(body->getContentSize());
        _scrollReadMail->setContainer(layer);
        const float viewHeight = _scrollReadMail->getViewSize().height;
        // Shows the beginning of the text, by the same rule as the list: a body of 500 in a view
        // of 300 is shifted by -200.
        _scrollReadMail->setContentOffset(engine::Vec2(0.0f, -(layer->getContentSize().height - viewHeight)),
                                          false);
        layer->setScrollView(_scrollReadMail);
    }
    _nReadMail->setVisible(true);
    SetAnimation("MailPopup_text_open");
}

void MailBoxUI::onBtn_ok_popup(engine::Ref*, engine::ControlEvent) {
    SetButtonEnable(true);
    SocialTexts::SetVisible(_nMailBox_PopUp, false);
}

void MailBoxUI::onBtn_ReadMail_OK(engine::Ref*, engine::ControlEvent) {
    SetButtonEnable(true);
    SocialTexts::SetVisible(_nReadMail, false);
}

// The list, locked since ShowReadMail, stays locked while the deletion is out. Update unlocks it,
// by rebuilding the list on success or directly on failure.
void MailBoxUI::onBtn_ReadMail_Del(engine::Ref*, engine::ControlEvent) {
    if (IsRequestOut()) return;
    SocialTexts::SetVisible(_nReadMail, false);
    m_pending = PENDING_DELETE_READ;
    LobbyServices::Get()->GetLobby().RemoveReadMail(m_readMailId);
    IndicatorManager::Instance()->Start(this);
}

// ---------------------------------------------------------------------------------------------------
// Receive all, the mailbox's replies

void MailBoxUI::onBtn_AllReadMail(engine::Ref*, engine::ControlEvent) {
    if (IsRequestOut()) return;
    m_pending = PENDING_RECEIVE_ALL;
    ILobbyServices* services = LobbyServices::Get();
    services->GetLobby().RequestAllMaill(services->GetAccount().userInfo.uid);
    IndicatorManager::Instance()->Start(this);
}

void MailBoxUI::HideAllReadPanel() {
    SocialTexts::SetVisible(_scrollMailList, false);
    SocialTexts::SetVisible(_nAllReadGradation, false);
    SocialTexts::SetVisible(_nAllReadMail, false);
}

void MailBoxUI::onBtn_AllReadMail_OK(engine::Ref*, engine::ControlEvent) {
    HideAllReadPanel();
    // Repeated by SetButtonEnable below, which also brings back the rows, the OK button and, if
    // something is receivable, receive all.
    if (_svMailList != nullptr) _svMailList->setTouchEnabled(true);
    SetButtonEnable(true);
}

// Takes the reply to the mailbox's own requests. A row's request leaves m_pending at PENDING_NONE,
// so its reply is not consumed here.
void MailBoxUI::Update(float) {
    if (m_pending == PENDING_NONE) return;
    GameLobby& lobby = LobbyServices::Get()->GetLobby();
    if (lobby.command != GameLobbyType::kDoneCommand) return;
    const int operation = m_pending;
    // Cleared before the reply is handled, so it is handled once and the code below already runs
    // with no request of the mailbox marked as out.
    m_pending = PENDING_NONE;
    IndicatorManager::Instance()->Stop();
    if (lobby.status == GameLobby::kSucceeded) {
        // The lobby's list may have changed, so all rows are built again; this also unlocks the
        // buttons. A failure keeps the present rows, shows a notice and unlocks.
        SetMailBoxUI();
        if (operation == PENDING_RECEIVE_ALL)
            onBtn_AllReadMail_OK(nullptr, engine::control_event::kTouchUpInside);
        return;
    }
    NoticePopUpUI::Load(kNoticeListFailed, false, this);
    SetButtonEnable(true);
}

// Gives a row the right to send its request. The lobby has a single command and status, so two
// requests at once could not tell their replies apart; a row that gets false must not send.
bool MailBoxUI::BeginRequest(MailBoxItemUI* row) {
    if (IsRequestOut()) return false;
    m_pendingRow = row;
    return true;
}

void MailBoxUI::EndRequest(MailBoxItemUI* row) {
    // Compared first, so a row that no longer holds the claim cannot release that of another.
    if (m_pendingRow == row) m_pendingRow = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Closing

void MailBoxUI::onBtn_ok(engine::Ref*, engine::ControlEvent) {
    // The mailbox does not remove itself; it reports to m_target, which decides what follows.
    // Without a target the press just plays the sound.
    SoundManager::Instance()->PlayEffectSound(kCloseSound);
    if (m_target != nullptr) m_target->Callback(kClosedCallback, this);
}

// Goes from the topmost window down. A system message swallows the key, and an open gift popup
// takes it even if its own OK is disabled. While a mail is being read _btnOK is disabled, so the
// key does nothing.
void MailBoxUI::keyBackClicked() {
    if (NoticePopUpUI::isExistSystemMessage) return;
    if (_nMailBox_PopUp != nullptr && _nMailBox_PopUp->isVisible()) {
        if (_btnOK_PopUp != nullptr && _btnOK_PopUp->isEnabled())
            onBtn_ok_popup(nullptr, engine::control_event::kTouchUpInside);
        return;
    }
    if (_btnOK != nullptr && _btnOK->isEnabled()) onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
}

// ---------------------------------------------------------------------------------------------------
// Binding

engine::Node* MailBoxUI::GetMember(const std::string& name) const {
    for (const auto& member : m_members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

engine::ControlButton* MailBoxUI::GetButton(const std::string& name) const {
    return dynamic_cast<engine::ControlButton*>(GetMember(name));
}

bool MailBoxUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // False for another target or a name missing from the table tells the reader that the node was
    // not taken.
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler MailBoxUI::resolveControlHandler(engine::Ref* target, const std::string& name) {
    // The strings are the handler names written in the layout and must stay equal to them; a name
    // not listed gets an empty handler.
    LAYOUT_BIND_HANDLER(this, "onBtn_ok", MailBoxUI::onBtn_ok);
    LAYOUT_BIND_HANDLER(this, "onBtn_AllReadMail", MailBoxUI::onBtn_AllReadMail);
    LAYOUT_BIND_HANDLER(this, "onBtn_ok_popup", MailBoxUI::onBtn_ok_popup);
    LAYOUT_BIND_HANDLER(this, "onBtn_ReadMail_OK", MailBoxUI::onBtn_ReadMail_OK);
    LAYOUT_BIND_HANDLER(this, "onBtn_ReadMail_Del", MailBoxUI::onBtn_ReadMail_Del);
    LAYOUT_BIND_HANDLER(this, "onBtn_AllReadMail_OK", MailBoxUI::onBtn_AllReadMail_OK);
    return {};
}
