/*
 * Shows users that the lobby service offers as friend candidates and lets the player search by
 * nickname. Requests are polled: onEnter or Search sends one and raises m_waiting, and the
 * scheduled Update waits for the lobby's done command, then has addFriend rebuild the rows or
 * opens a notice. A row that wants to send its own request must first claim m_pendingRow through
 * BeginRowRequest, and IsRequestOut joins both states into one gate. m_nicknameSearch tells a
 * search from the opening recommendation while the reply is awaited.
 */
#include "Common/Classes/Game/UI/Lobby/Friend/FindFriendUI.h"

#include <memory>

#include "Common/Classes/Game/UI/Lobby/Friend/FindFriendItem.h"
#include "Common/Classes/Game/UI/Lobby/Friend/SocialTexts.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Login/LoginForms.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/ScrollLayer.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Layout/LayoutBinding.h"

namespace {

constexpr int kOkSound = 0;
constexpr int kButtonSound = 1;
// Added to the scroll view's z-order in addFriend, so that _nGradation is drawn over the rows.
constexpr int kGradationAbove = 100;

}  // namespace

// The strings are the keys that assignMember and GetButton look members up by, so a renamed layout
// node needs the same change here.
FindFriendUI::FindFriendUI() {
    m_members.Add("_layerFindFriend_ID", _layerFindFriend_ID);
    m_members.Add("_btnOK", _btnOK);
    m_members.Add("_btnFind", _btnFind);
    m_members.Add("_scrollView", _scrollView);
    m_members.Add("_nFind", _nFind);
    m_members.Add("_nGradation", _nGradation);
}

FindFriendUI* FindFriendUI::create() {
    return CreateScreen(new FindFriendUI());
}

FindFriendUI* FindFriendUI::Load(engine::Node* parent) {
    return ReadScreen<FindFriendUI>(kLoaderName, kLayoutFile, parent);
}

FindFriendUI::~FindFriendUI() {
    // _nFind may still hold the box after the release below, so the delegate is cleared first and
    // the box cannot call into a destroyed page.
    if (m_box != nullptr) m_box->setDelegate(nullptr);
    engine::safeRelease(m_box);
    m_members.ReleaseAll();
}

bool FindFriendUI::init() {
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    return true;
}

void FindFriendUI::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager*) {
    if (node == this) setTouchEnabled(true);
}

void FindFriendUI::onEnter() {
    UIPageBase::onEnter();
    SetControlButtonLabel(_btnOK, SocialTexts::Text("ui_text_btnok").c_str());
    SetControlButtonLabel(_btnFind, SocialTexts::Text("ui_findfriend_find").c_str());
    SetEditBoxUI();
    engine::NotificationCenter& center = engine::NotificationCenter::getInstance();
    // Rows post this to have the list rebuilt; onExit removes both observers.
    center.addObserver(this, &FindFriendUI::ResetSearchFriendList, FindFriendItem::kResetNotification);
    center.addObserver(this, &FindFriendUI::doNotification, NoticePopUpUI::kNotification);
    schedule(&FindFriendUI::Update, kUpdateInterval);
    LobbyServices::Get()->GetLobby().RecommendFriend();
    // The page opens with a request already out, so onBtn_find is refused until Update has seen
    // the reply.
    m_waiting = true;
    IndicatorManager::Instance()->Start(this);
}

void FindFriendUI::onExit() {
    unschedule(&FindFriendUI::Update);
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    UIPageBase::onExit();
}

void FindFriendUI::SetEditBoxUI() {
    // onEnter can run more than once in the page's life, but the box is built and attached only
    // once.
    if (m_box != nullptr) return;
    LoginForms::EditBoxStyle style;
    style.fontSize = 24.0f;
    style.placeholderKey = "ui_findfriend_nickname";
    style.maxLength = kNicknameLength;
    m_box = LoginForms::MakeEditBox(_layerFindFriend_ID, style, this);
    if (m_box == nullptr) return;
    // Balanced by the release in the destructor; it keeps m_box valid even when _nFind is null and
    // no parent holds the box.
    m_box->retain();
    if (_nFind != nullptr) _nFind->addChild(m_box);
}

void FindFriendUI::SetEnableButton(bool on) {
    SocialTexts::SetEnabled(_btnOK, on);
    SocialTexts::SetEnabled(_btnFind, on);
}

void FindFriendUI::doNotification(engine::Ref* object) {
    // Only the text "1" turns the buttons back on, which undoes the disabling that goes with a
    // notice in Update and addFriend. An object of another type is ignored.
    auto* answer = dynamic_cast<engine::String*>(object);
    if (answer != nullptr && answer->getString() == "1") SetEnableButton(true);
}

void FindFriendUI::editBoxReturn(engine::EditBox* box) {
    if (box != nullptr) m_nickname = box->getText();
}

// ---------------------------------------------------------------------------------------------------
// Searching

void FindFriendUI::onBtn_find(engine::Ref*, engine::ControlEvent) {
    // The page and its rows share the lobby's one command and status, so a second request would
    // make it impossible to tell whose reply Update is reading.
    if (IsRequestOut()) return;
    SoundManager::Instance()->PlayEffectSound(kButtonSound);
    Search();
}

void FindFriendUI::Search() {
    LobbyServices::Get()->GetLobby().SearchFriend(m_nickname);
    m_waiting = true;
    // Read by addFriend when the reply comes: a search without results opens a notice, an empty
    // recommendation does not.
    m_nicknameSearch = true;
    IndicatorManager::Instance()->Start(this);
    SetEnableButton(false);
}

void FindFriendUI::Update(float) {
    if (!m_waiting) return;
    GameLobby& lobby = LobbyServices::Get()->GetLobby();
    if (lobby.command != GameLobbyType::kDoneCommand) return;
    // Cleared before the result is handled, so each reply is processed once.
    m_waiting = false;
    IndicatorManager::Instance()->Stop();
    if (lobby.status == GameLobby::kSucceeded) {
        // With no rows the buttons are not turned on here: after an empty search addFriend has
        // just disabled them beside its notice.
        if (addFriend()) SetEnableButton(true);
        m_nicknameSearch = false;
        return;
    }
    // A failed request leaves the present rows in place, because addFriend is not run. The buttons
    // then stay off until doNotification receives "1".
    NoticePopUpUI::Load(kNoticeFindFailed, false, this);
    m_nicknameSearch = false;
    SetEnableButton(false);
}

bool FindFriendUI::addFriend() {
    // These are plain pointers to rows of the container that is about to be replaced, so they are
    // dropped before the swap.
    m_rows.clear();
    m_pendingRow = nullptr;
    if (_scrollView == nullptr) return false;
    const std::vector<std::shared_ptr<_FriendInfo>>& candidates =
        LobbyServices::Get()->GetLobby().candidateList;
    if (candidates.empty()) {
        if (m_nicknameSearch) {
            NoticePopUpUI::Load("findfriendui_notipopup_title", "findfriendui_notipopup_content", false,
                                this);
            SetEnableButton(false);
        }
        _scrollView->setContainer(engine::Layer::create());
        return false;
    }
    ScrollLayer* layer = ScrollLayer::create();
    const std::size_t n = candidates.size();
    engine::Size rowSize;
    for (std::size_t i = 0; i < n; ++i) {
        if (candidates[i] == nullptr) continue;
        FindFriendItem* row = FindFriendItem::Load(this, *candidates[i]);
        if (row == nullptr) continue;
        rowSize = row->getItemSize();
        // The first candidate goes on top, as y grows upwards: with 3 candidates and a row height
        // of 100, the rows sit at 200, 100 and 0. A skipped candidate leaves its slot empty, since
        // n counts it too.
        row->setPosition(engine::Vec2(0.0f, rowSize.height * static_cast<float>(n - i - 1)));
        row->setTag(static_cast<int>(i));
        layer->addChild(row);
        m_rows.push_back(row);
    }
    layer->setContentSize(engine::Size(rowSize.width, rowSize.height * static_cast<float>(n)));
    _scrollView->setContainer(layer);
    const float viewHeight = _scrollView->getViewSize().height;
    // Lines the top of the list up with the top of the view: content of 300 in a view of 250 gives
    // an offset of -50, and content of 100 gives +150.
    _scrollView->setContentOffset(engine::Vec2(0.0f, -(layer->getContentSize().height - viewHeight)), false);
    layer->setScrollView(_scrollView);
    if (_nGradation != nullptr) _nGradation->setZOrder(_scrollView->getZOrder() + kGradationAbove);
    return true;
}

void FindFriendUI::ResetSearchFriendList(engine::Ref*) {
    if (m_nicknameSearch) {
        Search();
        return;
    }
    // Rebuilds from the candidates the lobby already holds, without a new request.
    addFriend();
}

bool FindFriendUI::BeginRowRequest(FindFriendItem* row) {
    // A row may send only after getting true here; its claim then lasts until EndRowRequest or the
    // next addFriend.
    if (IsRequestOut()) return false;
    m_pendingRow = row;
    return true;
}

void FindFriendUI::EndRowRequest(FindFriendItem* row) {
    // A row whose claim was already dropped by a rebuild must not free the claim of another row.
    if (m_pendingRow == row) m_pendingRow = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Closing

void FindFriendUI::onBtn_ok(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kOkSound);
    // OK works even while a request is out, so the indicator may still be running when the owner
    // is asked to close the page.
    IndicatorManager::Instance()->Stop();
    SendCallback(kCloseCallback);
}

void FindFriendUI::keyBackClicked() {
    if (NoticePopUpUI::isExistSystemMessage) return;
    // Back counts as a press of OK, so it does nothing while that button is disabled or unbound.
    if (_btnOK != nullptr && _btnOK->isEnabled()) onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
}

// ---------------------------------------------------------------------------------------------------
// Binding

engine::ControlButton* FindFriendUI::GetButton(const std::string& name) const {
    // Gives null for an unknown name, for a member not yet bound and for a node that is not a
    // button.
    for (const auto& member : m_members.Declared())
        if (member.first == name)
            return dynamic_cast<engine::ControlButton*>(const_cast<engine::Node*>(member.second));
    return nullptr;
}

bool FindFriendUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler FindFriendUI::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_ok", FindFriendUI::onBtn_ok);
    LAYOUT_BIND_HANDLER(this, "onBtn_find", FindFriendUI::onBtn_find);
    return {};
}
