/*
 * Builds and runs the friend page. Entering it fills the scroll view with rows made from the
 * lobby's friend list plus the player's own record, then registers the observers and starts the
 * timer. A press records its request in m_inviteState or m_pendingRow, and new requests are
 * refused while either is set. Update polls for the end of the page's own requests, while a row
 * hands its slot back through EndRowRequest. Notice answers, removals and taps on a row arrive as
 * notifications, and a child page closes through Callback.
 */
#include "Common/Classes/Game/UI/Lobby/Friend/LobbyUIFriend.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "Common/Classes/Game/UI/Lobby/Friend/FindFriendUI.h"
#include "Common/Classes/Game/UI/Lobby/Friend/LobbyPlayerListItem.h"
#include "Common/Classes/Game/UI/Lobby/Friend/SocialTexts.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/ScrollLayer.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/PlatformManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"

namespace {

constexpr int kButtonSound = 1;
constexpr int kCloseSound = 2;

// The maker sits in a function-local static, so it exists from the first use and is shared by
// every page. Until one is installed it is empty, which PopFriendInfo tests before calling it.
LobbyUIFriend::FriendInfoMaker& InfoMaker() {
    static LobbyUIFriend::FriendInfoMaker maker;
    return maker;
}

// The player's own row, made from the account.
_FriendInfo OwnRow(const Account& account) {
    const _UserInfoDetail& user = account.userInfo;
    _FriendInfo own;
    own.uid = user.uid;
    own.name = user.nickname;
    // The cap keeps the cast from going negative: 3000000000 points become 2147483647 instead of a
    // negative number that would sort the player below friends with 0 points.
    own.points = static_cast<std::int32_t>(std::min<std::uint32_t>(user.rankingPoint, 0x7fffffff));
    if (const auto card = account.GetLordCardInfo(static_cast<std::int32_t>(user.deck.lord)))
        own.lordId = card->lordId;
    own.loggedIn = user.loggedIn;
    own.emblem = static_cast<std::uint8_t>(user.emblem);
    own.countryCode = user.showNationalFlag ? user.countryCode : std::string();
    return own;
}

// Larger points first.
bool FriendListScoreSort(const std::shared_ptr<_FriendInfo>& a, const std::shared_ptr<_FriendInfo>& b) {
    // The comparison must stay strict, since std::sort requires that equal elements compare false
    // both ways. Friends with equal points come out in no fixed order.
    return a->points > b->points;
}

}  // namespace

void LobbyUIFriend::SetFriendInfoMaker(FriendInfoMaker maker) {
    InfoMaker() = std::move(maker);
}

// Ties each layout name to the field it fills, before the layout is read: assignMember binds by
// these names and GetMember searches by them, so they must match the layout's spelling.
LobbyUIFriend::LobbyUIFriend() {
    m_members.Add("_scrollView", _scrollView);
    m_members.Add("_nInviteFriend", _nInviteFriend);
    m_members.Add("_btnAddFriend", _btnAddFriend);
    m_members.Add("_btnRemoveFriend", _btnRemoveFriend);
    m_members.Add("_btnInviteFriend", _btnInviteFriend);
    m_members.Add("_btnSendAll", _btnSendAll);
    m_members.Add("_tAddFriend", _tAddFriend);
    m_members.Add("_tRemoveFriend", _tRemoveFriend);
    m_members.Add("_tInviteFriend", _tInviteFriend);
    m_members.Add("_tSendAll", _tSendAll);
    m_members.Add("_nSend", _nSend);
    m_members.Add("_nDontSend", _nDontSend);
}

LobbyUIFriend* LobbyUIFriend::create() {
    return CreateScreen(new LobbyUIFriend());
}

LobbyUIFriend* LobbyUIFriend::Load(engine::Node* parent) {
    return ReadScreen<LobbyUIFriend>(kLoaderName, kLayoutFile, parent);
}

// Gives up the reference OpenChild took on a child still open, then those of the bound members.
// The rows are not released here because the scroll container owns them.
LobbyUIFriend::~LobbyUIFriend() {
    engine::safeRelease(m_child);
    m_members.ReleaseAll();
}

bool LobbyUIFriend::init() {
    return engine::Layer::init();
}

void LobbyUIFriend::onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) {}

// The list is rebuilt from the top on each entry. m_inviteState is not reset, so Update goes on
// with a request that was out when the page was left.
void LobbyUIFriend::onEnter() {
    UISceneBase::onEnter();
    refreshStaticText();
    initScrollList(false, 0.0f);
    SocialTexts::SetVisible(_nInviteFriend, false);
    engine::NotificationCenter& center = engine::NotificationCenter::getInstance();
    center.addObserver(this, &LobbyUIFriend::doNoticeNotification, NoticePopUpUI::kNotification);
    center.addObserver(this, &LobbyUIFriend::RemoveFriendList, kRemoveNotification);
    center.addObserver(this, &LobbyUIFriend::PopFriendInfo, kFriendInfoNotification);
    center.addObserver(this, &LobbyUIFriend::NoticeFacebookInvite,
                       NoticePopUpUI::kFacebookInviteNotification);
    schedule(&LobbyUIFriend::Update, kUpdateInterval);
}

void LobbyUIFriend::onExit() {
    UISceneBase::onExit();
    unschedule(&LobbyUIFriend::Update);
    // Drops all four observers of onEnter in one call, so that entering again does not register
    // them twice.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

// The close callback of a child is handled here and goes no further; other types are passed on to
// the page's own target, if it has one.
void LobbyUIFriend::Callback(CallbackType type, engine::Ref* object) {
    if (type == kCloseChildCallback) {
        closePage();
        return;
    }
    if (CallbackInterface* target = GetCallbackTarget()) target->Callback(type, object);
}

void LobbyUIFriend::refreshStaticText() {
    SocialTexts::SetLabel(_tAddFriend, SocialTexts::Text("ui_friend_add_friend"));
    SocialTexts::SetLabel(_tRemoveFriend, SocialTexts::Text("ui_friend_remove_friend"));
    SocialTexts::SetLabel(_tInviteFriend, SocialTexts::Text("ui_friend_invite_friend"));
    SocialTexts::SetLabel(_tSendAll, SocialTexts::Text("ui_friend_sendjade_all"));
}

// Leaves out the send-all button, whose state depends on whether any jade can still be sent and is
// set through SetJadaAllButtonEnable.
void LobbyUIFriend::SetButtonEnable(bool on) {
    SocialTexts::SetEnabled(_btnAddFriend, on);
    SocialTexts::SetEnabled(_btnRemoveFriend, on);
    SocialTexts::SetEnabled(_btnInviteFriend, on);
    if (_scrollView != nullptr) _scrollView->setTouchEnabled(on);
    for (LobbyPlayerListItem* row : m_rows)
        row->SetEnableButton(on);
}

void LobbyUIFriend::SetJadaAllButtonEnable(bool on) {
    SocialTexts::SetVisible(_nSend, on);
    SocialTexts::SetVisible(_nDontSend, !on);
    SocialTexts::SetEnabled(_btnSendAll, on);
}

engine::Node* LobbyUIFriend::GetContainer() const {
    return _scrollView != nullptr ? _scrollView->getContainer() : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// The list

void LobbyUIFriend::initScrollList(bool keep, float y) {
    // The row pointers are dropped before the old container is replaced, as they would dangle
    // afterwards. Clearing m_pendingRow with them also ends the claim of a row that is about to
    // go.
    m_rows.clear();
    m_pendingRow = nullptr;
    if (_scrollView == nullptr) return;
    ScrollLayer* container = ScrollLayer::create();
    container->setIgnoreAnchorPointForPosition(false);
    ILobbyServices* services = LobbyServices::Get();
    const Account& account = services->GetAccount();
    // This is a copy of the list, so adding the own row and sorting leave the lobby's list and its
    // order untouched.
    std::vector<std::shared_ptr<_FriendInfo>> entries = services->GetLobby().friendList;
    entries.push_back(std::make_shared<_FriendInfo>(OwnRow(account)));
    std::sort(entries.begin(), entries.end(), FriendListScoreSort);

    const std::size_t n = entries.size();
    bool anyToSend = false;
    engine::Size rowSize;
    for (std::size_t i = 0; i < n; ++i) {
        const _FriendInfo& entry = *entries[i];
        LobbyPlayerListItem* row = LobbyPlayerListItem::Load(static_cast<int>(i), entry, this);
        if (row == nullptr) continue;
        rowSize = row->getButtonSize();
        // The y axis points up, so the best rank gets the largest y. With 3 rows of height 82 and
        // a gap of 1 they stand at 166, 83 and 0.
        row->setPosition(engine::Vec2(0.0f, static_cast<float>(n - i - 1) * (rowSize.height + kRowGap)));
        container->addChild(row);
        m_rows.push_back(row);
        // One friend who can still receive jade is enough to enable the send-all button; the own
        // row never counts.
        if (entry.uid != account.userInfo.uid && entry.jadeDisabled == 0) anyToSend = true;
    }
    SetJadaAllButtonEnable(anyToSend);
    // New rows know nothing of the page's mode, so it is applied again here. A list rebuilt after
    // a removal thus stays in remove mode.
    ShowRowButtons();
    container->setContentSize(
        engine::Size(rowSize.width, static_cast<float>(n) * (rowSize.height + kRowGap)));
    _scrollView->setContainer(container);
    const float viewHeight = _scrollView->getViewSize().height;
    // Lines up the top of the list with the top of the view. A content height of 830 in a view of
    // 400 gives an offset of -430; a short list of 249 gives +151 and still starts at the top.
    _scrollView->setContentOffset(engine::Vec2(0.0f, -(container->getContentSize().height - viewHeight)),
                                  false);
    if (keep) {
        // Where it was, within the list's range (a shorter list cannot scroll as far).
        const float lowest = _scrollView->minContainerOffset().y;
        const float highest = _scrollView->maxContainerOffset().y;
        // The outer max is applied last, so the lowest offset wins if the range is ever inverted.
        container->setPositionY(std::max(lowest, std::min(highest, y)));
    }
    container->setScrollView(_scrollView);
}

void LobbyUIFriend::ShowRowButtons() {
    for (LobbyPlayerListItem* row : m_rows) {
        if (m_removeMode) {
            row->VisibleRemoveFriendButton();
        } else {
            row->VisibleSendButton();
        }
    }
}

// Rebuilds the list while keeping the visible rows in place. The position is read first because
// initScrollList replaces the container, and m_rows still counts the removed row and the own row.
void LobbyUIFriend::RemoveFriendList(engine::Ref*) {
    engine::Node* container = GetContainer();
    const float y = container != nullptr ? container->getPositionY() : 0.0f;
    if (m_rows.size() < kKeepScrollRows) {
        // With five rows or fewer before the rebuild, the list simply returns to its top.
        initScrollList(false, 0.0f);
    } else if (y + kRowGap > 0.0f) {
        // The list was at or within a point of its bottom end, so it is nudged by the gap only and
        // initScrollList limits the result.
        initScrollList(true, y + kRowGap);
    } else {
        // The container is placed by its bottom edge and the list gets 83 shorter, so moving it up
        // by 83 keeps the top edge where it was: -200 becomes -117.
        initScrollList(true, y + kRemovedRowHeight);
    }
}

// ---------------------------------------------------------------------------------------------------
// Requests: one at a time for the page

bool LobbyUIFriend::BeginRowRequest(LobbyPlayerListItem* row) {
    // A row that gets true must call EndRowRequest when its reply is in; until then, or until the
    // list is rebuilt, the page refuses all further requests.
    if (IsRequestOut()) return false;
    m_pendingRow = row;
    return true;
}

void LobbyUIFriend::EndRowRequest(LobbyPlayerListItem* row) {
    // Only the row holding the slot can free it, so a late call from another row changes nothing.
    if (m_pendingRow == row) m_pendingRow = nullptr;
}

void LobbyUIFriend::onBtn_sendAll(engine::Ref*, engine::ControlEvent) {
    if (IsRequestOut()) return;
    SoundManager::Instance()->PlayEffectSound(kButtonSound);
    // The state is set before the request goes out and blocks the others from here on. Update
    // stops the indicator once the lobby is done.
    m_inviteState = INVITE_SEND_ALL;
    IndicatorManager::Instance()->Start(this);
    LobbyServices::Get()->GetLobby().SendJadeAll();
}

void LobbyUIFriend::Update(float) {
    GameLobby& lobby = LobbyServices::Get()->GetLobby();
    switch (m_inviteState) {
        // Waits for the platform's result while its status is neither sent nor failed. A first
        // invitation goes from INVITE_PLATFORM through INVITE_REWARD to INVITE_IDLE; once
        // inviteDone is set, the reward step is left out.
        case INVITE_PLATFORM: {
            PlatformManager* platform = PlatformManager::Instance();
            const int status = platform->GetInviteStatus();
            if (status == PlatformManager::kInviteSent) {
                m_inviteState = INVITE_IDLE;
                // The status is put back to idle as soon as it is read, otherwise the next
                // invitation would take this old result for its own.
                platform->SetInviteStatus(PlatformManager::kInviteIdle);
                if (!LobbyServices::Get()->GetAccount().userInfo.inviteDone) {
                    m_inviteState = INVITE_REWARD;
                    IndicatorManager::Instance()->Start(this);
                    lobby.RequestFacebookInvite();
                }
            } else if (status == PlatformManager::kInviteFailed) {
                m_inviteState = INVITE_IDLE;
                platform->SetInviteStatus(PlatformManager::kInviteIdle);
            }
            break;
        }
        case INVITE_REWARD:
            // Not done yet, so the next tick looks again. The command can be read as this
            // request's because the page has only one out at a time.
            if (lobby.command != GameLobbyType::kDoneCommand) break;
            m_inviteState = INVITE_IDLE;
            IndicatorManager::Instance()->Stop();
            NoticePopUpUI::Load(
                lobby.status == GameLobby::kSucceeded ? kNoticeInviteReward : kNoticeInviteRefused, false,
                this);
            break;
        case INVITE_SEND_ALL:
            if (lobby.command != GameLobbyType::kDoneCommand) break;
            m_inviteState = INVITE_IDLE;
            IndicatorManager::Instance()->Stop();
            // After a failure the buttons stay as they were, so the player can try again.
            if (lobby.status == GameLobby::kSucceeded) {
                SetJadaAllButtonEnable(false);
                for (LobbyPlayerListItem* row : m_rows)
                    row->SetEnableSendButton(false);
            }
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------------
// Buttons of the page

void LobbyUIFriend::onBtn_removefriend(engine::Ref*, engine::ControlEvent) {
    m_removeMode = !m_removeMode;
    if (!m_removeMode) {
        SoundManager::Instance()->PlayEffectSound(kCloseSound);
        SetButtonEnable(true);
    } else {
        SoundManager::Instance()->PlayEffectSound(kButtonSound);
        // This also switches off the remove button and the scrolling, so both are turned back on
        // after it: the player must be able to scroll to a friend and to leave the mode.
        SetButtonEnable(false);
        SocialTexts::SetEnabled(_btnRemoveFriend, true);
        if (_scrollView != nullptr) _scrollView->setTouchEnabled(true);
    }
    if (_btnRemoveFriend != nullptr) _btnRemoveFriend->setHighlighted(m_removeMode);
    ShowRowButtons();
}

void LobbyUIFriend::onBtn_addfriend(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kButtonSound);
    // friendList does not hold the own row, so the limit counts friends alone: with 49 the search
    // page opens, with 50 the notice appears.
    if (LobbyServices::Get()->GetLobby().friendList.size() >= kMaxFriends) {
        SetButtonEnable(false);
        NoticePopUpUI::Load(kNoticeListFull, false, this);
        // Lets doNoticeNotification accept the answer to this notice.
        m_noticeWait = true;
        SendToLobby_Background_Disable();
        return;
    }
    if (m_child != nullptr) return;
    OpenChild(FindFriendUI::Load(this));
}

void LobbyUIFriend::OpenChild(UIPageBase* child) {
    if (child == nullptr) return;
    addChild(child);
    // The page keeps its own reference besides the parent's, so m_child stays valid until
    // closePage or the destructor releases it.
    engine::safeAssign(m_child, child);
    // Makes the child's close callback reach Callback above, which ends in closePage.
    child->SetCallbackTarget(this);
    SetButtonEnable(false);
    SendToLobby_Background_Disable();
}

void LobbyUIFriend::doNoticeNotification(engine::Ref* object) {
    // Only the full-list notice sets the flag, so answers to the page's other notices are ignored
    // here.
    if (!m_noticeWait) return;
    auto* answer = dynamic_cast<engine::String*>(object);
    if (answer != nullptr && answer->getString() == "1") SetButtonEnable(true);
    m_noticeWait = false;
    SendToLobby_Background_Enable();
}

// The notification carries the row's index as text. An index outside m_rows, a missing maker or a
// child already open ends the call without opening anything.
void LobbyUIFriend::PopFriendInfo(engine::Ref* object) {
    if (m_child != nullptr) return;
    auto* text = dynamic_cast<engine::String*>(object);
    if (text == nullptr) return;
    const int index = std::atoi(text->getString().c_str());
    if (index < 0 || static_cast<std::size_t>(index) >= m_rows.size()) return;
    // The copy lives only until this method returns. The maker receives a reference to it, so a
    // page that needs the record later must store its own copy.
    const _FriendInfo copy = m_rows[static_cast<std::size_t>(index)]->GetInfo();
    if (!InfoMaker()) return;
    UIPageBase* page = InfoMaker()(this, copy);
    if (page == nullptr) return;
    OpenChild(page);
    for (LobbyPlayerListItem* row : m_rows)
        row->SetTouchFriend(true);
}

void LobbyUIFriend::closePage() {
    if (m_child != nullptr) {
        // The child is detached while the page still holds its reference, and only then released.
        m_child->removeFromParentAndCleanup(true);
        engine::safeRelease(m_child);
    }
    SetButtonEnable(true);
    SendToLobby_Background_Enable();
    ShowRowButtons();
}

void LobbyUIFriend::onBtn_invitefriend(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kButtonSound);
    if (LobbyServices::Get()->GetAccount().userInfo.inviteDone) {
        StartFacebookInvite();
        return;
    }
    // The first invitation is confirmed by a question, whose answer comes back to
    // NoticeFacebookInvite; later ones start at once.
    NoticePopUpUI::Load(kNoticeInviteQuestion, true, this);
}

void LobbyUIFriend::NoticeFacebookInvite(engine::Ref* object) {
    auto* answer = dynamic_cast<engine::String*>(object);
    if (answer != nullptr && answer->getString() == "1") StartFacebookInvite();
}

void LobbyUIFriend::StartFacebookInvite() {
    // Tested here and not in the button handler, because another request may have started while
    // the question was open.
    if (IsRequestOut()) return;
    m_inviteState = INVITE_PLATFORM;
    PlatformManager::Instance()->FacebookInviteFriend();
}

// ---------------------------------------------------------------------------------------------------
// Binding

engine::Node* LobbyUIFriend::GetMember(const std::string& name) const {
    // Declared() hands out const nodes, hence the cast. A name that was not added in the
    // constructor gives null.
    for (const auto& member : m_members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

engine::ControlButton* LobbyUIFriend::GetButton(const std::string& name) const {
    return dynamic_cast<engine::ControlButton*>(GetMember(name));
}

bool LobbyUIFriend::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // Bindings meant for another target are refused, so that only this page's own names reach the
    // table.
    return target == this && m_members.Bind(name, node);
}

// The strings must match the selector names in the layout; a name not listed gets an empty
// handler.
engine::Control::Handler LobbyUIFriend::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_addfriend", LobbyUIFriend::onBtn_addfriend);
    LAYOUT_BIND_HANDLER(this, "onBtn_removefriend", LobbyUIFriend::onBtn_removefriend);
    LAYOUT_BIND_HANDLER(this, "onBtn_invitefriend", LobbyUIFriend::onBtn_invitefriend);
    LAYOUT_BIND_HANDLER(this, "onBtn_sendAll", LobbyUIFriend::onBtn_sendAll);
    return {};
}
