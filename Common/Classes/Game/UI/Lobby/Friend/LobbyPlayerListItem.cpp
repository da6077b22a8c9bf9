/*
 * Shows one friend as a row of the friend page and sends the requests made from it, a gift of jade
 * or the removal of the friend. Load reads the layout, then Fill copies the record and sets looks
 * and buttons. A request button first claims the page's single request slot with BeginRowRequest,
 * then sends and notes the operation in m_pending; the scheduled Update polls the lobby, frees the
 * slot and applies the result. m_sendEnabled holds whether jade may be sent, and refreshSendButton
 * derives the jade controls from it. On the player's own row these actions do nothing.
 */
#include "Common/Classes/Game/UI/Lobby/Friend/LobbyPlayerListItem.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Lobby/Friend/LobbyUIFriend.h"
#include "Common/Classes/Game/UI/Lobby/Friend/SocialTexts.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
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
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

constexpr int kButtonSound = 1;

struct RankLook {
    const char* icon;
    engine::Color3B colour;
};
// The first three rows: a medal and tinted points.
constexpr RankLook kTopThree[3] = {
    {"icon_label_1st.png", {255, 234, 53}},
    {"icon_label_2nd.png", {210, 210, 210}},
    {"icon_label_3rd.png", {236, 167, 118}},
};
// The same tint as third place; only the lower opacity sets these rows apart.
constexpr engine::Color3B kOtherRankColour = {236, 167, 118};
constexpr int kOtherRankOpacity = 200;

}  // namespace

// These strings are the lookup keys for assignMember and GetMember and have to match the node
// names in the layout.
LobbyPlayerListItem::LobbyPlayerListItem() {
    m_members.Add("_sListItemBG", _sListItemBG);
    m_members.Add("_sLordImage", _sLordImage);
    m_members.Add("_sGrade", _sGrade);
    m_members.Add("_sFlag", _sFlag);
    m_members.Add("_sSelectFrame", _sSelectFrame);
    m_members.Add("_sEmblem", _sEmblem);
    m_members.Add("_sTopThreeIcon", _sTopThreeIcon);
    m_members.Add("_sCharacterUpgradeHat", _sCharacterUpgradeHat);
    m_members.Add("_sCharacterUpgradeCloth", _sCharacterUpgradeCloth);
    m_members.Add("_tRank", _tRank);
    m_members.Add("_tRankPoint", _tRankPoint);
    m_members.Add("_tAddedJadeCount", _tAddedJadeCount);
    m_members.Add("_tUserName", _tUserName);
    m_members.Add("_btnSendJade", _btnSendJade);
    m_members.Add("_btnRemoveFriend", _btnRemoveFriend);
    m_members.Add("_btnFriendInfo", _btnFriendInfo);
    m_members.Add("_nCharacterUpgrade", _nCharacterUpgrade);
    m_members.Add("_nJadeControl", _nJadeControl);
    m_members.Add("_nSend", _nSend);
    m_members.Add("_nDontSend", _nDontSend);
}

LobbyPlayerListItem* LobbyPlayerListItem::create() {
    return CreateScreen(new LobbyPlayerListItem());
}

LobbyPlayerListItem::~LobbyPlayerListItem() {
    m_members.ReleaseAll();
}

bool LobbyPlayerListItem::init() {
    if (!engine::Layer::init()) return false;
    // Claims every touch that begins on the page below the other handlers, passing it on.
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(0);
    setSwallowsTouches(false);
    return true;
}

LobbyPlayerListItem* LobbyPlayerListItem::Load(int index, const _FriendInfo& info, LobbyUIFriend* page) {
    LobbyPlayerListItem* row = ReadScreen<LobbyPlayerListItem>(kLoaderName, kLayoutFile, page);
    // Fill needs the bound nodes, so it runs after the layout has been read. A null return means
    // there is no row to add.
    if (row != nullptr) row->Fill(index, info, page);
    return row;
}

void LobbyPlayerListItem::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    // Calls for nodes other than the row itself are ignored, so m_animations is the manager that
    // came with the row's own layout.
    if (node != this) return;
    m_animations = animations;
    // The row starts in its jade look; VisibleRemoveFriendButton brings this button up.
    SocialTexts::SetVisible(_btnRemoveFriend, false);
}

void LobbyPlayerListItem::onEnter() {
    engine::Layer::onEnter();
    setTouchEnabled(true);
    // Replies are polled only between onEnter and onExit, so a pending request is not completed
    // while the row is off the scene.
    schedule(&LobbyPlayerListItem::Update, kUpdateInterval);
}

void LobbyPlayerListItem::onExit() {
    setTouchEnabled(false);
    unschedule(&LobbyPlayerListItem::Update);
    engine::Layer::onExit();
}

engine::Size LobbyPlayerListItem::getButtonSize() const {
    // Falls back to the layer's own size when the layout bound no background.
    return _sListItemBG != nullptr ? _sListItemBG->getContentSize() : getContentSize();
}

bool LobbyPlayerListItem::IsOwnRow() const {
    // Meaningful only once Fill has stored m_uid.
    return m_uid == LobbyServices::Get()->GetAccount().userInfo.uid;
}

// ---------------------------------------------------------------------------------------------------
// Filling

void LobbyPlayerListItem::Fill(int index, const _FriendInfo& info, LobbyUIFriend* page) {
    m_index = index;
    m_page = page;
    // Has to be set before the IsOwnRow tests below and the one inside VisibleSendButton, which
    // compare this uid with the account's.
    m_uid = info.uid;
    m_info = info;
    SetFrame(index, info.points);
    if (_btnSendJade != nullptr) _btnSendJade->setTag(index);
    if (_btnRemoveFriend != nullptr) _btnRemoveFriend->setTag(index);
    SocialTexts::SetLabel(_tUserName, info.name);
    SocialTexts::SetLordPicture(_sLordImage, _sGrade, info.lordId, kPictureWidth);
    if (!IsOwnRow()) {
        // Stores the jade state first, because the two calls after it redraw the jade controls
        // from m_sendEnabled.
        SetEnableSendButton(info.jadeDisabled == 0);
        SetEnableButton(true);
        VisibleSendButton();
    } else {
        SetEnableSendButton(false);
        // Passing false skips the refresh in SetEnableButton, so all three buttons stay disabled
        // on the player's own row.
        SetEnableButton(false);
    }
    SocialTexts::SetVisible(_sSelectFrame, IsOwnRow());
    SetCharacterUpgradeSet(_nCharacterUpgrade, _sCharacterUpgradeHat, _sCharacterUpgradeCloth, info.lordId,
                           kPictureWidth);
    SetEmblemImage(_sEmblem, info.emblem, false);
    SocialTexts::SetFlag(_sFlag, info.countryCode);
    SetControlButtonLabel(_btnRemoveFriend, SocialTexts::Text("ui_friend_remove_friend").c_str());
}

void LobbyPlayerListItem::SetFrame(int index, std::int32_t points) {
    // Index 0 to 2 takes a medal in place of the number; index 3 shows "4". Each branch sets
    // everything the other one changes, so a row can move between the two looks when it is filled
    // again.
    if (index >= 0 && index < 3) {
        SocialTexts::SetVisible(_tRank, false);
        SocialTexts::SetFrame(_sTopThreeIcon, kTopThree[index].icon);
        SocialTexts::SetVisible(_sTopThreeIcon, true);
        if (_tRankPoint != nullptr) {
            _tRankPoint->setColor(kTopThree[index].colour);
            _tRankPoint->setOpacity(255);
        }
    } else {
        SocialTexts::SetVisible(_tRank, true);
        SocialTexts::SetLabel(_tRank, IntToString(index + 1));
        SocialTexts::SetVisible(_sTopThreeIcon, false);
        if (_tRankPoint != nullptr) {
            _tRankPoint->setColor(kOtherRankColour);
            _tRankPoint->setOpacity(kOtherRankOpacity);
        }
    }
    SocialTexts::SetLabel(_tRankPoint, IntToStringComma(points));
}

// ---------------------------------------------------------------------------------------------------
// Buttons and looks

void LobbyPlayerListItem::refreshSendButton() {
    SocialTexts::SetVisible(_nJadeControl, true);
    // Both states are hidden first, then exactly one is shown, so they can never appear together.
    // The jade button follows the same flag. _nJadeControl is shown too, which reverses what
    // VisibleRemoveFriendButton did to it.
    SocialTexts::SetVisible(_nSend, false);
    SocialTexts::SetVisible(_nDontSend, false);
    SocialTexts::SetVisible(_btnSendJade, m_sendEnabled);
    SocialTexts::SetEnabled(_btnSendJade, m_sendEnabled);
    SocialTexts::SetVisible(m_sendEnabled ? _nSend : _nDontSend, true);
}

void LobbyPlayerListItem::SetTouchFriend(bool on) {
    SocialTexts::SetEnabled(_btnFriendInfo, on);
}

void LobbyPlayerListItem::SetEnableSendButton(bool on) {
    // The lasting switch: the flag survives later calls of SetEnableButton, whereas
    // SetEnableSendJadeButton changes only the control.
    m_sendEnabled = on;
    refreshSendButton();
}

void LobbyPlayerListItem::SetEnableButton(bool on) {
    SocialTexts::SetEnabled(_btnRemoveFriend, on);
    SocialTexts::SetEnabled(_btnSendJade, on);
    SocialTexts::SetEnabled(_btnFriendInfo, on);
    // The line for _btnSendJade above turns it on regardless of the jade state; the refresh puts
    // it back to what m_sendEnabled allows.
    if (on) refreshSendButton();
}

void LobbyPlayerListItem::VisibleRemoveFriendButton() {
    // The player cannot be removed from their own list, so their row keeps its look when the
    // others switch to removal.
    if (IsOwnRow()) return;
    SocialTexts::SetVisible(_nJadeControl, false);
    SocialTexts::SetVisible(_btnRemoveFriend, true);
    SocialTexts::SetEnabled(_btnRemoveFriend, true);
    SocialTexts::SetVisible(_btnSendJade, false);
    SocialTexts::SetEnabled(_btnFriendInfo, true);
}

void LobbyPlayerListItem::VisibleSendButton() {
    // The counterpart of VisibleRemoveFriendButton; the final refresh restores the jade button
    // according to m_sendEnabled.
    if (IsOwnRow()) return;
    SocialTexts::SetVisible(_nJadeControl, true);
    SocialTexts::SetVisible(_btnRemoveFriend, false);
    SocialTexts::SetEnabled(_btnFriendInfo, true);
    refreshSendButton();
}

void LobbyPlayerListItem::SetEnableSendJadeButton(bool on) {
    if (IsOwnRow()) return;
    // m_sendEnabled is left alone, so a refresh can still bring the button back after a failed
    // request.
    SocialTexts::SetEnabled(_btnSendJade, on);
}

// ---------------------------------------------------------------------------------------------------
// Requests

void LobbyPlayerListItem::onBtn_sendjade(engine::Ref*, engine::ControlEvent) {
    // The claim comes last in the test, so the slot is taken only when the request will really be
    // sent. A claim made before an early return would never be freed.
    if (IsOwnRow() || m_page == nullptr || !m_page->BeginRowRequest(this)) return;
    SoundManager::Instance()->PlayEffectSound(kButtonSound);
    IndicatorManager::Instance()->Start(m_page);
    LobbyServices::Get()->GetLobby().SendJade(m_uid);
    m_pending = PENDING_JADE;
    // Blocks a second press until the reply. Update then either makes this lasting or takes it
    // back.
    SetEnableSendJadeButton(false);
}

void LobbyPlayerListItem::onBtn_removefriend(engine::Ref*, engine::ControlEvent) {
    if (IsOwnRow() || m_page == nullptr || !m_page->BeginRowRequest(this)) return;
    LobbyServices::Get()->GetLobby().CancelFriend(m_uid);
    // Tells Update how to treat the reply, since the lobby's status alone does not say which
    // operation it belongs to.
    m_pending = PENDING_REMOVE;
    IndicatorManager::Instance()->Start(m_page);
    SoundManager::Instance()->PlayEffectSound(kButtonSound);
}

void LobbyPlayerListItem::Update(float) {
    if (m_pending == PENDING_NONE) return;
    GameLobby& lobby = LobbyServices::Get()->GetLobby();
    // The lobby still works on the request; look again at the next tick.
    if (lobby.command != GameLobbyType::kDoneCommand) return;
    const int operation = m_pending;
    const bool succeeded = lobby.status == GameLobby::kSucceeded;
    // Cleared, with the operation and outcome saved above, before anything is done with them, so a
    // reply is handled once even if a call below leads back into this row.
    m_pending = PENDING_NONE;
    IndicatorManager::Instance()->Stop();
    // The slot is freed before the notification or notice, so the page can accept a new request
    // while it reacts to this one.
    if (m_page != nullptr) m_page->EndRowRequest(this);
    if (operation == PENDING_REMOVE) {
        if (succeeded) {
            // The page rebuilds its list, and this row leaves it: it stays alive until this call is over.
            retain();
            engine::NotificationCenter::getInstance().postNotification(LobbyUIFriend::kRemoveNotification,
                                                                       engine::String::create("0"));
            // The row may be destroyed here, so the method returns at once and touches no member
            // afterwards.
            release();
            return;
        }
        // The friend stays in the list. No button needs turning back on, because
        // onBtn_removefriend disabled none.
        NoticePopUpUI::Load("ui_notice_common_title", "ui_lobbyplayer_no_cancel", false, m_page);
        return;
    }
    if (succeeded) {
        // Jade has now been sent, so the flag goes off and the row changes to _nDontSend.
        SetEnableSendButton(false);
        Accept(lobby.GetAcceptJadeCount());
    } else {
        // Takes back the disabling done at the press; m_sendEnabled was not changed then, so the
        // refresh shows the row as it was.
        SetEnableSendJadeButton(true);
        refreshSendButton();
    }
}

void LobbyPlayerListItem::Accept(int amount) {
    // An amount of 5 is shown as "+5".
    SocialTexts::SetLabel(_tAddedJadeCount, IntToString("+%d", amount));
    if (m_animations != nullptr) m_animations->runSequence("acquireAni");
    // The balance is reported as the account holds it at this moment; this method does not add the
    // amount to it.
    DataEyeManager::Instance()->GainCoin("null", "jade", amount,
                                         LobbyServices::Get()->GetAccount().userInfo.jade);
}

void LobbyPlayerListItem::onBtn_FriendInfo(engine::Ref*, engine::ControlEvent) {
    if (IsOwnRow()) return;
    // The row is identified to the page by its list index sent as text, so index 2 goes out as
    // "2". It therefore has to be the index given to Fill.
    engine::NotificationCenter::getInstance().postNotification(LobbyUIFriend::kFriendInfoNotification,
                                                               engine::String::create(IntToString(m_index)));
}

// ---------------------------------------------------------------------------------------------------
// Binding

engine::Node* LobbyPlayerListItem::GetMember(const std::string& name) const {
    for (const auto& member : m_members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

engine::ControlButton* LobbyPlayerListItem::GetButton(const std::string& name) const {
    // Null also when the named member exists but is not a button.
    return dynamic_cast<engine::ControlButton*>(GetMember(name));
}

bool LobbyPlayerListItem::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // Only names addressed to this row reach the table; the result tells the reader whether the
    // node was taken.
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler LobbyPlayerListItem::resolveControlHandler(engine::Ref* target,
                                                                    const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_sendjade", LobbyPlayerListItem::onBtn_sendjade);
    LAYOUT_BIND_HANDLER(this, "onBtn_removefriend", LobbyPlayerListItem::onBtn_removefriend);
    LAYOUT_BIND_HANDLER(this, "onBtn_FriendInfo", LobbyPlayerListItem::onBtn_FriendInfo);
    // A name that matches none of the handlers above gets an empty handler.
    return {};
}
