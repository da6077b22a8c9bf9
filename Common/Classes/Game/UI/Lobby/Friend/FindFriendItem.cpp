/*
 * Shows one found user and carries a friend request from the button press to its reply. The press
 * claims the page's single request slot through BeginRowRequest, sends the request and marks the
 * row pending; the scheduled Update then polls the shared lobby object until the command is done.
 * Success removes the user from the candidate list and posts a notification that makes the page
 * rebuild; a refusal enables the button again and shows a notice. Each claimed slot has to be
 * given back with EndRowRequest.
 */
#include "Common/Classes/Game/UI/Lobby/Friend/FindFriendItem.h"

#include "Common/Classes/Game/UI/Lobby/Friend/FindFriendUI.h"
#include "Common/Classes/Game/UI/Lobby/Friend/LobbyUIFriend.h"
#include "Common/Classes/Game/UI/Lobby/Friend/SocialTexts.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

constexpr int kButtonSound = 1;
constexpr int kNoticeListFull = 59;

}  // namespace

// Codes other than 11 and 12 fall through to 45, so an unknown refusal still gives the player a
// notice.
int FindFriendItem::RefusalNotice(int result) {
    switch (result) {
        case 11:
            return 46;
        case 12:
            return 47;
        default:
            return 45;
    }
}

FindFriendItem::FindFriendItem() {
    // The names are the keys assignMember binds by, so they must match the layout's.
    m_members.Add("_sLordImage", _sLordImage);
    m_members.Add("_sCharacterUpgradeHat", _sCharacterUpgradeHat);
    m_members.Add("_sCharacterUpgradeCloth", _sCharacterUpgradeCloth);
    m_members.Add("_sFlag", _sFlag);
    m_members.Add("_sGrade", _sGrade);
    m_members.Add("_friendBar", _friendBar);
    m_members.Add("_nCharacterUpgrade", _nCharacterUpgrade);
    m_members.Add("_tUserName", _tUserName);
    m_members.Add("_tAccessTime", _tAccessTime);
    m_members.Add("_btnAddFriend", _btnAddFriend);
}

FindFriendItem* FindFriendItem::create() {
    return CreateScreen(new FindFriendItem());
}

FindFriendItem* FindFriendItem::Load(FindFriendUI* page, const _FriendInfo& info) {
    FindFriendItem* row = ReadScreen<FindFriendItem>(kLoaderName, kLayoutFile, page);
    if (row == nullptr) return nullptr;
    // Set here because create() leaves it null, and without a page a press sends nothing.
    row->m_page = page;
    row->SetFindFriendItem(info);
    return row;
}

FindFriendItem::~FindFriendItem() {
    m_members.ReleaseAll();
}

bool FindFriendItem::init() {
    return engine::Layer::init();
}

void FindFriendItem::onEnter() {
    engine::Layer::onEnter();
    // Paired with the unschedule in onExit: a row outside the scene does not poll, so a reply that
    // is due waits until the row is entered again.
    schedule(&FindFriendItem::Update, kUpdateInterval);
}

void FindFriendItem::onExit() {
    unschedule(&FindFriendItem::Update);
    engine::Layer::onExit();
}

engine::Size FindFriendItem::getItemSize() const {
    // Falls back to the layer's own size when the layout bound no bar.
    return _friendBar != nullptr ? _friendBar->getContentSize() : getContentSize();
}

void FindFriendItem::SetFindFriendItem(const _FriendInfo& info) {
    // The row keeps its own copy, whose uid later addresses the request and finds the user in the
    // candidate list.
    m_info = info;
    SocialTexts::SetLabel(_tUserName, info.name);
    SetControlButtonLabel(_btnAddFriend, SocialTexts::Text("ui_friend_add_friend").c_str());
    SocialTexts::SetLordPicture(_sLordImage, _sGrade, info.lordId, kPictureWidth);
    SocialTexts::SetFlag(_sFlag, info.countryCode);
    SetCharacterUpgradeSet(_nCharacterUpgrade, _sCharacterUpgradeHat, _sCharacterUpgradeCloth, info.lordId,
                           kPictureWidth);
    // Whole days, rounded down: 200000 seconds give 2 days, while 86399 give 0 and take the other
    // branch, which shows the one-day text with a fixed 1.
    const int days = info.accessSeconds / kSecondsPerDay;
    if (days >= 1) {
        SocialTexts::SetLabel(_tAccessTime,
                              FormatString(SocialTexts::Text("lobbyfriendinfo_day_access"), days));
    } else {
        SocialTexts::SetLabel(_tAccessTime,
                              FormatString(SocialTexts::Text("lobbyfriendinfo_oneday_access"), 1));
    }
}

void FindFriendItem::onBtn_addfriend(engine::Ref*, engine::ControlEvent) {
    GameLobby& lobby = LobbyServices::Get()->GetLobby();
    // Checked before the page's slot is claimed, so a full list leaves nothing to undo.
    if (lobby.friendList.size() >= LobbyUIFriend::kMaxFriends) {
        // On the page: a notice inside the clipped list would be cut by its edges.
        if (m_page != nullptr) NoticePopUpUI::Load(kNoticeListFull, false, m_page);
        return;
    }
    // The order matters: BeginRowRequest comes last, so the slot is claimed only by a row that
    // will go on to send. If the page refuses, the press is dropped silently.
    if (m_pending || m_page == nullptr || !m_page->BeginRowRequest(this)) return;
    SoundManager::Instance()->PlayEffectSound(kButtonSound);
    lobby.RequestFriend(m_info.uid);
    m_pending = true;
    // Off until the answer is in, so that the same user is never asked twice.
    SocialTexts::SetEnabled(_btnAddFriend, false);
    IndicatorManager::Instance()->Start(m_page);
}

void FindFriendItem::Update(float) {
    // Only the row that sent the request may read the reply, as the lobby's command and status are
    // shared.
    if (!m_pending) return;
    GameLobby& lobby = LobbyServices::Get()->GetLobby();
    if (lobby.command != GameLobbyType::kDoneCommand) return;
    // The pending mark, the indicator and the page's slot are all cleared before the outcome is
    // looked at, so success and refusal both leave the page free for another request.
    m_pending = false;
    IndicatorManager::Instance()->Stop();
    if (m_page != nullptr) m_page->EndRowRequest(this);
    if (lobby.status == GameLobby::kSucceeded) {
        // The user leaves the candidates (found by uid); the page rebuilds its rows, this one among them:
        // it stays alive until this call is over.
        for (std::size_t i = 0; i < lobby.candidateList.size(); ++i) {
            if (lobby.candidateList[i] != nullptr && lobby.candidateList[i]->uid == m_info.uid) {
                // The loop ends at once because the removal changes the list being walked.
                lobby.RemoveFriendList(i);
                break;
            }
        }
        // The extra reference keeps the row alive while the page drops it during the notification;
        // after release() no member may be touched, hence the immediate return.
        retain();
        engine::NotificationCenter::getInstance().postNotification(kResetNotification);
        release();
        return;
    }
    // A refused user stays in the list and can be asked again.
    SocialTexts::SetEnabled(_btnAddFriend, true);
    if (m_page != nullptr) NoticePopUpUI::Load(RefusalNotice(lobby.result), false, m_page);
}

engine::Node* FindFriendItem::GetMember(const std::string& name) const {
    for (const auto& member : m_members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

engine::ControlButton* FindFriendItem::GetButton(const std::string& name) const {
    // Null for an unknown name and also for a member that is not a button.
    return dynamic_cast<engine::ControlButton*>(GetMember(name));
}

bool FindFriendItem::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler FindFriendItem::resolveControlHandler(engine::Ref* target, const std::string& name) {
    // Must equal the selector name in the layout, or the add button gets no handler.
    LAYOUT_BIND_HANDLER(this, "onBtn_addfriend", FindFriendItem::onBtn_addfriend);
    return {};
}
