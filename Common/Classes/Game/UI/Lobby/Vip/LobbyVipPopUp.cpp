/*
 * Shows the VIP popup, filled from the signed-in account and from two data tables. Load reads the
 * layout, during which assignMember binds the member pointers, and only then writes texts and
 * figures through them. SetVipInformation chooses the first page from the player's rank; after
 * that the arrow handlers change m_page and call RefreshScroll, which collects the row ids of the
 * page before it builds the rows from them. Closing and going to the shop are reported to the
 * callback target, and the popup does not remove itself.
 */
#include "Common/Classes/Game/UI/Lobby/Vip/LobbyVipPopUp.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/Lobby/Vip/LobbyVipPopUpItem.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/ScrollLayer.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

constexpr int kSoundButton = 1;
// From this rank on there is no next rank to work out a missing sum for. It has the same value as
// kLastPage, so a new rank means changing both.
constexpr int kTopRank = 4;

const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

void SetLabel(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

}  // namespace

LobbyVipPopUp::LobbyVipPopUp() {
    // Each pointer is registered under the name that assignMember receives. GetButton and GetText
    // look members up by the same names, so a renamed entry affects their callers too.
    m_members.Add("_scrollView", _scrollView);
    m_members.Add("_tTitle", _tTitle);
    m_members.Add("_tTitle_b", _tTitle_b);
    m_members.Add("_sVipMark", _sVipMark);
    m_members.Add("_tVipRank", _tVipRank);
    m_members.Add("_tVipRank_b", _tVipRank_b);
    m_members.Add("_tTotalCash", _tTotalCash);
    m_members.Add("_tNextVipRank", _tNextVipRank);
    m_members.Add("_tRequestVip", _tRequestVip);
    m_members.Add("_tVipTip", _tVipTip);
    m_members.Add("_btnLeft", _btnLeft);
    m_members.Add("_btnRight", _btnRight);
    m_members.Add("_btnGoShop", _btnGoShop);
    m_members.Add("_btnOK", _btnOK);
}

LobbyVipPopUp::~LobbyVipPopUp() = default;

LobbyVipPopUp* LobbyVipPopUp::create() {
    auto* popup = new LobbyVipPopUp();
    // A popup whose init failed has not been handed to the autorelease pool yet, so it is deleted
    // directly.
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool LobbyVipPopUp::init() {
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    return true;
}

LobbyVipPopUp* LobbyVipPopUp::Load(engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<LobbyVipPopUp>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    // The cast gives null both when the layout cannot be read and when its root is of another
    // class, so one check covers the two cases.
    auto* popup = dynamic_cast<LobbyVipPopUp*>(reader->readNodeGraphFromFile(kLayoutFile, parent));
    if (popup == nullptr) {
        engine::logError("vip: %s could not be read", kLayoutFile);
        return nullptr;
    }
    popup->SetText();
    popup->SetButtonText();
    popup->SetVipInformation();
    return popup;
}

bool LobbyVipPopUp::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler LobbyVipPopUp::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_Left", LobbyVipPopUp::onBtn_Left);
    LAYOUT_BIND_HANDLER(this, "onBtn_Right", LobbyVipPopUp::onBtn_Right);
    LAYOUT_BIND_HANDLER(this, "onBtn_GoShop", LobbyVipPopUp::onBtn_GoShop);
    LAYOUT_BIND_HANDLER(this, "onBtn_OK", LobbyVipPopUp::onBtn_OK);
    return {};
}

void LobbyVipPopUp::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager*) {
    if (node == this) setTouchEnabled(true);
}

engine::Node* LobbyVipPopUp::GetMember(const std::string& name) const {
    // An unknown name gives null, and the casts in GetButton and GetText pass that on, so a
    // missing member and one of another type look the same to their callers.
    for (const auto& member : m_members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

engine::ControlButton* LobbyVipPopUp::GetButton(const std::string& member) const {
    return dynamic_cast<engine::ControlButton*>(GetMember(member));
}

std::string LobbyVipPopUp::GetText(const std::string& member) const {
    auto* label = dynamic_cast<engine::Label*>(GetMember(member));
    return label != nullptr ? label->getString() : std::string();
}

int LobbyVipPopUp::CashForRank(int rank) {
    const auto* table = DataManager::Instance()->GetTable<VipData>("vip");
    const _VIP_DATA* row = table != nullptr ? table->GetData(rank) : nullptr;
    // A missing table or row counts as a sum of 0, which SetVipInformation then shows as nothing
    // missing.
    return row != nullptr ? row->values[0] : 0;
}

void LobbyVipPopUp::SetText() {
    SetLabel(_tTitle, Text("ui_vip_title"));
    SetLabel(_tTitle_b, Text("ui_vip_title"));
    SetLabel(_tVipTip, Text("ui_vip_tip"));
}

void LobbyVipPopUp::SetButtonText() {
    SetControlButtonLabel(_btnOK, Text("ui_text_btnok"));
    SetControlButtonLabel(_btnGoShop, Text("cardchargepopup_charge"));
}

void LobbyVipPopUp::SetVipInformation() {
    const _UserInfoDetail& user = ServiceSystem::Instance()->GetAccount().userInfo;
    const int rank = user.vipLevel;
    SetVipMark(_sVipMark, IntToString(rank));
    // Rank 0 has a text of its own that takes no number.
    const std::string rankText =
        rank > 0 ? FormatString(Text("ui_vip_current_rank"), rank) : Text("ui_vip_zero_rank");
    SetLabel(_tVipRank, rankText);
    SetLabel(_tVipRank_b, rankText);
    const long long bought = user.vipPoint;
    SetLabel(_tTotalCash, FormatString(Text("ui_vip_total_cash"), bought));
    if (rank >= kTopRank) {
        SetLabel(_tNextVipRank, Text("ui_vip_next_fouth_rank"));
    } else {
        // What is still missing; a purchase beyond the next rank's sum (before the rank is raised) is
        // nothing missing rather than a negative amount.
        const long long missing = std::max(0LL, static_cast<long long>(CashForRank(rank + 1)) - bought);
        // With 1000 needed for the next rank and 300 bought this shows 700; with 1200 bought it
        // shows 0.
        SetLabel(_tNextVipRank, FormatString(Text("ui_vip_next_rank"), missing));
    }
    // Rank 0 has no page of its own and opens page 1, rank 3 opens page 3, and a rank above 4 is
    // held at page 4.
    m_page = rank > 0 ? std::min(rank, kLastPage) : kFirstPage;
    RefreshScroll();
}

void LobbyVipPopUp::RefreshScroll() {
    InitScrollData();
    SetScrollView();
}

void LobbyVipPopUp::InitScrollData() {
    SetLabel(_tRequestVip, FormatString(Text("ui_lobby_vip_requset_title"), m_page, CashForRank(m_page)));
    // Cleared before the table check, so without the table the page is empty instead of keeping
    // the rows of the page before.
    m_ids.clear();
    const auto* table = DataManager::Instance()->GetTable<VipListData>("vip_list");
    if (table == nullptr) return;
    const auto& rows = table->GetContainer();
    // The id is the position counted from 1: the entry at index 6 gets id 7, which
    // LobbyVipPopUpItem::Set later passes to GetData.
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (rows[k]->rank == m_page) m_ids.push_back(static_cast<int>(k) + 1);
}

void LobbyVipPopUp::SetScrollView() {
    // These pointers belong to rows of the old container, so they are dropped before setContainer
    // replaces it.
    m_rows.clear();
    if (_scrollView == nullptr) return;
    ScrollLayer* container = ScrollLayer::create();
    _scrollView->setContainer(container);
    const int count = static_cast<int>(m_ids.size());
    for (int i = 0; i < count; ++i) {
        LobbyVipPopUpItem* row = LobbyVipPopUpItem::Load(this);
        if (row == nullptr) break;
        row->Set(m_ids[static_cast<std::size_t>(i)]);
        const float height = row->GetRowSize().height;
        // The y axis points up, so the first row gets the highest place: three rows of height 100
        // stand at 200, 100 and 0.
        row->setPosition(engine::Vec2(0.0f, static_cast<float>(count - i - 1) * height));
        container->addChild(row);
        m_rows.push_back(row);
    }
    if (!m_rows.empty()) {
        // The first row's size stands for all of them, so the rows need backgrounds of equal size.
        const engine::Size size = m_rows.front()->GetRowSize();
        const float height = size.height * static_cast<float>(m_rows.size());
        container->setContentSize(engine::Size(size.width, height));
        // Puts the top of the list at the top of the view. A list 500 high in a view of 300 gets
        // the offset -200; one only 200 high gets +100.
        _scrollView->setContentOffset(engine::Vec2(0.0f, -(height - _scrollView->getViewSize().height)),
                                      false);
    }
    container->setScrollView(_scrollView);
}

void LobbyVipPopUp::Report(CallbackType code) {
    // Reporting is the last step of the handlers that call it, so no member is used after the
    // target has reacted. Keep it last, as the target may remove the popup.
    if (m_target != nullptr) m_target->Callback(code, this);
}

void LobbyVipPopUp::onBtn_Right(engine::Ref*, engine::ControlEvent) {
    // Comparing with >= here and <= in onBtn_Left keeps m_page between 1 and 4, the ranks that
    // have a page.
    m_page = m_page >= kLastPage ? kFirstPage : m_page + 1;
    RefreshScroll();
}

void LobbyVipPopUp::onBtn_Left(engine::Ref*, engine::ControlEvent) {
    m_page = m_page <= kFirstPage ? kLastPage : m_page - 1;
    RefreshScroll();
}

void LobbyVipPopUp::onBtn_OK(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    Report(CALLBACK_VIP_CLOSED);
}

void LobbyVipPopUp::onBtn_GoShop(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    Report(CALLBACK_VIP_TO_SHOP);
}

void LobbyVipPopUp::keyBackClicked() {
    if (NoticePopUpUI::isExistSystemMessage) return;
    // The back key counts as a press of OK, sound included, so it is ignored while that button is
    // disabled or was not bound.
    if (_btnOK == nullptr || !_btnOK->isEnabled()) return;
    onBtn_OK(_btnOK, engine::control_event::kTouchUpInside);
}
