/*
 * Shows the room service's invite list as scrolling rows and follows two requests, an invitation
 * and a list refresh, until they are answered. Row and popup work alike: the press sends the
 * request and clears m_idle, then a scheduled Update waits until the service's command reads done,
 * acts once and sets m_idle again. Both poll the same command of one shared service. The popup
 * builds its rows on entering the scene and again when a refresh ends with status 1, and keeps
 * plain pointers to them that hold only while the scroll container keeps the rows.
 */
#include "Common/Classes/Game/UI/GameRoom/InviteFriendUI.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/GameRoom/GameRoomUI.h"
#include "Common/Classes/Game/UI/PopUp/ScrollLayer.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

constexpr int kOkSound = 0;
constexpr int kInviteSound = 1;
constexpr float kFaceHeight = 195.0f;

IWaitingRoomServices& Room() {
    return *WaitingRoomServices::Get();
}

// Callers test their own m_idle before this, so a done state left from an earlier request is not
// taken for an answer when nothing was asked.
bool RoomDone() {
    return Room().GetCommand() == GameRoomType::kDoneCommand;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// A row

InviteFriendButton* InviteFriendButton::create() {
    return Autoreleased(new InviteFriendButton());
}

// Fills the row from the entry once its layout is read. Each node is tested on its own, so a
// layout that lacks one still gives a row with the rest filled.
InviteFriendButton* InviteFriendButton::Load(const _InviteList& entry, engine::Ref* parent) {
    InviteFriendButton* row = LoadAs<InviteFriendButton>(kLoaderName, kLayoutFile, parent);
    if (row == nullptr) return nullptr;
    row->m_inviteValue = entry.inviteValue;
    row->m_uid = entry.uid;
    if (row->_btnInviteFriend != nullptr) {
        row->_btnInviteFriend->setTag(entry.uid);
        row->_btnInviteFriend->setTitleForState(
            TextManager::Instance()->GetText("facebook_friend_invite_dummy6"), engine::ControlState::Normal);
    }
    if (row->_tUserName != nullptr) row->_tUserName->setString(entry.name);
    if (row->_sUserConnect != nullptr) row->_sUserConnect->setSpriteFrame("frame_util_user_on.png");
    const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
    // A missing table or an unknown lord id ends in the same branch: the picture and the grade
    // stay as the layout has them, and the upgrade node is hidden.
    const _LORD_DATA* lord = lords != nullptr ? lords->GetData(entry.lordId) : nullptr;
    if (lord != nullptr) {
        if (row->_sLordImage != nullptr) SetGeneralImage(row->_sLordImage, 2, lord->resourceName);
        if (row->_sGrade != nullptr) {
            // The grade is part of the frame name: grade 5 takes "lobby_playerbar_star_5.png". The
            // anchor at the middle of the left edge keeps that edge in place whatever the width of
            // the frame.
            row->_sGrade->setSpriteFrame("lobby_playerbar_star_" + std::to_string(lord->grade) + ".png");
            row->_sGrade->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        }
        SetCharacterUpgradeSet(row->_nCharacterUpgrade, row->_sCharacterUpgradeHat,
                               row->_sCharacterUpgradeCloth, entry.lordId, kFaceHeight);
    } else if (row->_nCharacterUpgrade != nullptr) {
        row->_nCharacterUpgrade->setVisible(false);
    }
    return row;
}

InviteFriendButton::~InviteFriendButton() {
    for (engine::Node** node : {&_sframe, &_nCharacterUpgrade})
        engine::safeRelease(*node);
    for (engine::Sprite** sprite :
         {&_sUserConnect, &_sLordImage, &_sGrade, &_sCharacterUpgradeHat, &_sCharacterUpgradeCloth})
        engine::safeRelease(*sprite);
    engine::safeRelease(_tUserName);
    engine::safeRelease(_btnInviteFriend);
}

void InviteFriendButton::onEnter() {
    LayoutModel::onEnter();
    // The tick is tied to the time in the scene; onExit takes it off again before the base class
    // leaves.
    schedule(&InviteFriendButton::Update);
}

void InviteFriendButton::onExit() {
    unschedule(&InviteFriendButton::Update);
    LayoutModel::onExit();
}

void InviteFriendButton::SetInviteButtonEnable(bool enable) {
    if (_btnInviteFriend != nullptr) _btnInviteFriend->setEnabled(enable);
}

engine::Size InviteFriendButton::getButtonSize() const {
    return _sframe != nullptr ? _sframe->getContentSize() : engine::Size();
}

void InviteFriendButton::onBtn_invitefriend(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kInviteSound);
    Room().InviteGameFriend(m_uid, m_inviteValue);
    // Arms Update, which turns the button off once the service reports done.
    m_idle = false;
}

// The invitation is answered at once; the button stays off until the room counts the friend's 10 s.
void InviteFriendButton::Update(float) {
    if (m_idle || !RoomDone()) return;
    SetInviteButtonEnable(false);
    // Makes the switch-off happen once per invitation. Without it the next tick would disable the
    // button again after SetInviteEnable had turned it back on.
    m_idle = true;
}

bool InviteFriendButton::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_sframe", _sframe);
    LAYOUT_BIND_MEMBER(this, "_sUserConnect", _sUserConnect);
    LAYOUT_BIND_MEMBER(this, "_sLordImage", _sLordImage);
    LAYOUT_BIND_MEMBER(this, "_sGrade", _sGrade);
    LAYOUT_BIND_MEMBER(this, "_sCharacterUpgradeHat", _sCharacterUpgradeHat);
    LAYOUT_BIND_MEMBER(this, "_sCharacterUpgradeCloth", _sCharacterUpgradeCloth);
    LAYOUT_BIND_MEMBER(this, "_tUserName", _tUserName);
    LAYOUT_BIND_MEMBER(this, "_btnInviteFriend", _btnInviteFriend);
    LAYOUT_BIND_MEMBER(this, "_nCharacterUpgrade", _nCharacterUpgrade);
    return false;
}

engine::Control::Handler InviteFriendButton::resolveControlHandler(engine::Ref* target,
                                                                   const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_invitefriend", InviteFriendButton::onBtn_invitefriend);
    return {};
}

// ---------------------------------------------------------------------------------------------------
// The popup

InviteFriendUI* InviteFriendUI::create() {
    return Autoreleased(new InviteFriendUI());
}

InviteFriendUI* InviteFriendUI::Load(engine::Ref* owner) {
    return LoadAs<InviteFriendUI>(kLoaderName, kLayoutFile, owner);
}

InviteFriendUI::~InviteFriendUI() {
    engine::safeRelease(_btnOK);
    engine::safeRelease(_btnRefresh);
    engine::safeRelease(_scrollView);
    engine::safeRelease(_nGradation);
}

bool InviteFriendUI::init() {
    if (!LayoutModel::init()) return false;
    // keyBackClicked is called only with the keypad on.
    setKeypadEnabled(true);
    return true;
}

// The rows are made here and not in Load, so they show what the service holds when the popup
// appears. m_closed is cleared as well, so a popup put back into the scene does not read as
// closed.
void InviteFriendUI::onEnter() {
    LayoutModel::onEnter();
    if (_btnOK != nullptr)
        _btnOK->setTitleForState(TextManager::Instance()->GetText("ui_text_btnok"),
                                 engine::ControlState::Normal);
    if (_btnRefresh != nullptr)
        _btnRefresh->setTitleForState(TextManager::Instance()->GetText("ui_text_btnrefresh"),
                                      engine::ControlState::Normal);
    SetScrollView();
    schedule(&InviteFriendUI::Update);
    m_closed = false;
}

void InviteFriendUI::onExit() {
    unschedule(&InviteFriendUI::Update);
    LayoutModel::onExit();
}

void InviteFriendUI::SetScrollView() {
    // The vector does not retain the rows, so it is emptied before the old container drops them;
    // pointers left in it would dangle.
    m_rows.clear();
    if (_scrollView == nullptr) return;
    if (engine::Node* old = _scrollView->getContainer()) old->removeAllChildren();
    const std::vector<_InviteList> list = Room().GetInviteList();
    // An empty list still replaces the container, with a bare layer, and leaves m_rows empty.
    if (list.empty()) {
        _scrollView->setContainer(engine::Layer::create());
        return;
    }
    ScrollLayer* layer = ScrollLayer::create();
    if (layer == nullptr) return;
    const int n = static_cast<int>(list.size());
    engine::Size size;
    for (int i = 0; i < n; ++i) {
        InviteFriendButton* row = InviteFriendButton::Load(list[static_cast<std::size_t>(i)], this);
        if (row == nullptr) continue;
        size = row->getButtonSize();
        // The y axis points up, so the first friend gets the highest place: with 4 rows of height
        // 100, row 0 sits at 300 and row 3 at 0. Places and total height count list entries, so a
        // row that could not be read leaves its slot empty.
        row->setPosition(engine::Vec2(0.0f, static_cast<float>(n - i - 1) * size.height));
        layer->addChild(row);
        m_rows.push_back(row);
    }
    layer->setContentSize(engine::Size(size.width, static_cast<float>(n) * size.height));
    _scrollView->setContainer(layer);
    // Moves the view to the top of the list: 4 rows of 100 in a view 250 high give hidden 150 and
    // the offset -150. A shorter list works too: 2 rows give hidden -50 and the offset 50, which
    // puts the first row at the upper edge.
    const float hidden = layer->getContentSize().height - _scrollView->getViewSize().height;
    _scrollView->setContentOffset(engine::Vec2(0.0f, -hidden), false);
    layer->setScrollView(_scrollView);
    // One step above the scroll view, so the node is drawn over the rows.
    if (_nGradation != nullptr) _nGradation->setZOrder(_scrollView->getZOrder() + 1);
}

void InviteFriendUI::SetInviteEnable(int uid, bool enable) {
    // The loop goes on after a match, as nothing here keeps a uid from occurring twice; a uid
    // without a row changes nothing.
    for (InviteFriendButton* row : m_rows)
        if (row->GetUid() == uid) row->SetInviteButtonEnable(enable);
}

void InviteFriendUI::onBtn_ok(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kOkSound);
    // Set before the removal, which may give up the last reference to the popup; no member is
    // touched after it.
    m_closed = true;
    removeFromParent();
}

void InviteFriendUI::keyBackClicked() {
    // The back key counts as OK only while that button is enabled and no refresh is waiting for
    // its answer.
    if (_btnOK != nullptr && _btnOK->isEnabled() && m_idle) onBtn_ok(nullptr, engine::ControlEvent());
}

void InviteFriendUI::onBtn_refresh(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kOkSound);
    Room().RequestInviteList();
    IndicatorManager::Instance()->Start(this);
    // From here Update waits for the answer and stops the indicator started above.
    m_idle = false;
}

void InviteFriendUI::Update(float) {
    if (m_idle || !RoomDone()) return;
    IndicatorManager::Instance()->Stop();
    // With a status other than 1 the rows stay as they were; the indicator stops and the wait ends
    // in both cases.
    if (Room().GetStatus() == 1) SetScrollView();
    m_idle = true;
    // Called after SetScrollView, because rebuilt rows do not carry over a disabled button from
    // the old ones. Under a parent that is not a GameRoomUI the call is skipped.
    if (auto* room = dynamic_cast<GameRoomUI*>(getParent())) room->RefreshInvitePopUpButton();
}

bool InviteFriendUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_btnOK", _btnOK);
    LAYOUT_BIND_MEMBER(this, "_btnRefresh", _btnRefresh);
    LAYOUT_BIND_MEMBER(this, "_scrollView", _scrollView);
    LAYOUT_BIND_MEMBER(this, "_nGradation", _nGradation);
    return false;
}

engine::Control::Handler InviteFriendUI::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_ok", InviteFriendUI::onBtn_ok);
    LAYOUT_BIND_HANDLER(this, "onBtn_refresh", InviteFriendUI::onBtn_refresh);
    return {};
}
