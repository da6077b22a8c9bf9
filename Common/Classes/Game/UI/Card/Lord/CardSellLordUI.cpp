/*
 * Lets the player tick lords and sell them, using one pool of card nodes that is dealt out again
 * at each redraw. buildList copies the sellable lords from the account into m_list, loadStep makes
 * a card for each, and sortLordList orders the list and lays the cards into the scroll view. Ticks
 * live in the record copy inside each shown card, and the cost and sell button follow from them. A
 * sale passes through m_confirm, m_pending and m_animating in turn, with update polling each
 * stage; while one is active, card touches and both buttons' actions are refused.
 */
#include "Common/Classes/Game/UI/Card/Lord/CardSellLordUI.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/Card/Lord/CardLord.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Manager/DataEyeManager.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SortCompare.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Sprites/Label.h"

namespace {

constexpr int kNoticeSaleFailed = 20;
constexpr float kUpdateInterval = 1.0f / 30.0f;

// An unknown lord has grade 0, which raises no grade warning in NeedsWarning.
int GradeOf(int lordId) {
    const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
    const _LORD_DATA* lord = lords != nullptr ? lords->GetData(lordId) : nullptr;
    return lord != nullptr ? lord->grade : 0;
}

}  // namespace

CardSellLordUI* CardSellLordUI::create() {
    auto* page = new CardSellLordUI();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

CardSellLordUI* CardSellLordUI::Load(engine::Node* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<CardSellLordUI>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* page = dynamic_cast<CardSellLordUI*>(reader->readNodeGraphFromFile(kLayoutFile, owner));
    if (page == nullptr) engine::logError("lord sale: %s could not be read", kLayoutFile);
    return page;
}

// Each pooled card carries the reference taken in loadStep, which is returned here whether or not
// the card is in the scroll view.
CardSellLordUI::~CardSellLordUI() {
    for (CardLord*& card : m_pool)
        engine::safeRelease(card);
    engine::safeRelease(m_confirm);
    engine::safeRelease(_scrollLordList);
    engine::safeRelease(_btnSort);
    engine::safeRelease(_btnSell);
    engine::safeRelease(_vSellCost);
    engine::safeRelease(_tCurrentCardCount);
    engine::safeRelease(_tMaxCardCount);
    engine::safeRelease(_nGradation);
}

// Price is level times the grade's price per level: a level-5 card at 100 and a level-1 card at
// 300 make 800. Cards whose grade has no cost row add nothing.
int CardSellLordUI::SaleTotal(const std::vector<_InvenLordCardInfo>& ticked) {
    const auto* costs = DataManager::Instance()->GetTable<ComposeCostData>("composecost");
    int total = 0;
    for (const _InvenLordCardInfo& card : ticked) {
        const _COMPOSE_COST_DATA* cost = costs != nullptr ? costs->GetData(GradeOf(card.lordId)) : nullptr;
        if (cost != nullptr) total += card.level * cost->salePricePerLevel;
    }
    return total;
}

// One card is enough: level 1 at grade 2 passes quietly, while level 2 at any grade or grade 3 at
// level 1 asks for the stronger warning.
bool CardSellLordUI::NeedsWarning(const std::vector<_InvenLordCardInfo>& ticked) {
    return std::any_of(ticked.begin(), ticked.end(), [](const _InvenLordCardInfo& card) {
        return card.level > 1 || GradeOf(card.lordId) > 2;
    });
}

void CardSellLordUI::onEnter() {
    UIPageBase::onEnter();
    engine::NotificationCenter::getInstance().addObserver(this, &CardSellLordUI::onTouchLordCard,
                                                          CardLord::kTouchNotification);
    schedule(&CardSellLordUI::update, kUpdateInterval);
    // Drops the pool of an earlier visit, since loadStep appends to it. m_shown holds bare
    // pointers to the same cards and has to be emptied along with it.
    for (CardLord*& card : m_pool)
        engine::safeRelease(card);
    m_pool.clear();
    m_shown.clear();

    TextManager* texts = TextManager::Instance();
    SetControlButtonLabel(_btnSort, texts->GetText("ui_sort_grade"));
    SetControlButtonLabel(_btnSell, texts->GetText("sell_general_sell"));
    if (_tMaxCardCount != nullptr) _tMaxCardCount->setString("200");
    if (_vSellCost != nullptr) _vSellCost->setString("0");
    Account& account = LobbyServices::Get()->GetAccount();
    // Counts the whole inventory, including the equipped lord that the list leaves out: with 12
    // lords, one of them equipped, the label says 12 and the list holds 11.
    if (_tCurrentCardCount != nullptr)
        _tCurrentCardCount->setString(std::to_string(account.lordCards.size()));

    buildList();
    if (_btnSell != nullptr) _btnSell->setEnabled(false);
    if (!m_list.empty()) {
        setButtons(false);
        IndicatorManager::Instance()->Start(this);
        m_loading = 1;
        // Making the cards is put off to a scheduled step, so onEnter can return with the
        // indicator started and the buttons off.
        scheduleOnce(&CardSellLordUI::loadStep, 0.0f);
    }
}

void CardSellLordUI::onExit() {
    engine::NotificationCenter::getInstance().removeObserver(this, CardLord::kTouchNotification);
    unschedule(&CardSellLordUI::update);
    // The page may be left before the delayed step has run; it must not fill the pool afterwards.
    unschedule(&CardSellLordUI::loadStep);
    UIPageBase::onExit();
}

void CardSellLordUI::buildList() {
    m_list.clear();
    Account& account = LobbyServices::Get()->GetAccount();
    const std::int32_t equipped = static_cast<std::int32_t>(account.userInfo.deck.lord);
    for (const auto& entry : account.lordCards) {  // ascending inventory id
        // The map key is the inventory id, so it can be compared directly with the deck's lord.
        // The equipped lord is never offered for sale.
        if (entry.second == nullptr || entry.first == equipped) continue;
        // Copies just what the card and the sale need. The account's own records are not touched
        // by ticking.
        _InvenLordCardInfo reduced;
        reduced.uid = entry.second->uid;
        reduced.lordId = entry.second->lordId;
        reduced.level = entry.second->level;
        m_list.push_back(reduced);
    }
}

// Makes one hidden card per list entry up front; later sorts reuse these nodes and do not read the
// layout again.
void CardSellLordUI::loadStep(float) {
    for (std::size_t i = 0; i < m_list.size(); ++i) {
        CardLord* card = CardLord::CreateCard(this);
        // A failed read ends the loop with a shorter pool, and refreshLordScroll then shows just
        // as many lords as there are cards.
        if (card == nullptr) break;
        card->setVisible(false);
        // CreateCard returns an autoreleased card, and the card is also detached between redraws,
        // so the pool needs a reference of its own.
        card->retain();
        m_pool.push_back(card);
    }
    // Opens the sort button's action, which is refused in any other loading state.
    m_loading = 3;
    sortLordList(SortType::Grade);
    setButtons(true);
    // setButtons switches both buttons on, but nothing is ticked yet, so the sell button goes off
    // again.
    if (_btnSell != nullptr) _btnSell->setEnabled(false);
    IndicatorManager::Instance()->Stop();
}

// Sorts are stable, so entries that compare equal keep their previous order, which after buildList
// is ascending inventory id. Redrawing clears the ticks, which is why check marks and cost are
// refreshed last.
void CardSellLordUI::sortLordList(int type) {
    m_sortType = type;
    const char* title = "ui_sort_grade";
    switch (type) {
        case SortType::Level:
            std::stable_sort(m_list.begin(), m_list.end(), SortLordLevelCompare);
            title = "ui_sort_level";
            break;
        case SortType::InventoryId:
            std::stable_sort(m_list.begin(), m_list.end(), SortLordInventoryIDCompare);
            title = "ui_sort_invenid";
            break;
        default:
            std::stable_sort(m_list.begin(), m_list.end(), SortLordGradeSell);
            break;
    }
    SetControlButtonLabel(_btnSort, TextManager::Instance()->GetText(title));
    refreshLordScroll();
    refreshCheckMarks();
    refreshCost();
}

void CardSellLordUI::refreshLordScroll() {
    if (_scrollLordList == nullptr) return;
    engine::Layer* layer = engine::Layer::create();
    layer->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    m_shown.clear();
    // Detached without cleanup, because the same nodes go into the new layer a few lines below;
    // the pool's reference keeps them alive meanwhile.
    for (CardLord* card : m_pool)
        card->removeFromParentAndCleanup(false);
    // Only as many cards as the pool holds (the list may have grown since the pool was made).
    const std::size_t count = std::min(m_list.size(), m_pool.size());
    engine::Size size;
    for (std::size_t i = 0; i < count; ++i) {
        CardLord* card = m_pool[i];
        card->Set(m_list[i]);
        // Ticks belong to a position in the old order, so each redraw starts with none.
        card->Record().lordCardFlag = false;
        // Must come before getContentSize, which includes the card's scale, and the size must be
        // read after Set, which picks the frame.
        card->setScale(kCardScale);
        card->setVisible(true);
        size = card->getContentSize();
        const int column = static_cast<int>(i) % kColumns;
        const int row = static_cast<int>(i) / kColumns;
        // The card's origin is its centre, hence the half sizes. Rows run downwards from row 0
        // here and are lifted into the layer below.
        card->setPosition(
            engine::Vec2(size.width / 2.0f + column * size.width, size.height / 2.0f - row * size.height));
        layer->addChild(card);
        m_shown.push_back(card);
    }
    // Rounds up: with 4 columns, 9 cards give (9 + 3) / 4 = 3 rows. The cards then rise by 2
    // heights, which puts the centre of row 0 at 2.5 heights and that of row 2 at 0.5. The size is
    // the last card's, so the grid counts on frames of one size.
    const int rows = (static_cast<int>(count) + kColumns - 1) / kColumns;
    for (CardLord* card : m_shown)
        card->setPosition(card->getPosition() + engine::Vec2(0.0f, (rows - 1) * size.height));
    layer->setContentSize(engine::Size(kColumns * size.width, rows * size.height));
    layer->setZOrder(1);
    _scrollLordList->setContainer(layer);
    m_layer = layer;
    const float viewHeight = _scrollLordList->getViewSize().height;
    // Starts the view at the top row. Content 900 high in a 600 view gives -300; content of 400
    // gives +200, which keeps a short list at the top as well.
    _scrollLordList->setContentOffset(
        engine::Vec2(0.0f, -(layer->engine::Node::getContentSize().height - viewHeight)));
    Account& account = LobbyServices::Get()->GetAccount();
    if (_tCurrentCardCount != nullptr)
        _tCurrentCardCount->setString(std::to_string(account.lordCards.size()));
    // Lifts the card count's parent and _nGradation above the scroll view so the cards do not
    // cover them.
    const int z = _scrollLordList->getZOrder() + 1;
    if (_tMaxCardCount != nullptr && _tMaxCardCount->getParent() != nullptr)
        _tMaxCardCount->getParent()->setZOrder(z);
    if (_nGradation != nullptr) _nGradation->setZOrder(z);
}

// Has to run after the cards are in the scroll view, because a card hides its check mark when it
// enters the stage.
void CardSellLordUI::refreshCheckMarks() {
    for (CardLord* card : m_shown)
        card->SetCheckBoxVisible(card->GetRecord().lordCardFlag);
}

// Returns copies in display order, so the result stays valid when the cards are dealt out again.
std::vector<_InvenLordCardInfo> CardSellLordUI::GetTicked() const {
    std::vector<_InvenLordCardInfo> ticked;
    for (const CardLord* card : m_shown)
        if (card->GetRecord().lordCardFlag) ticked.push_back(card->GetRecord());
    return ticked;
}

void CardSellLordUI::refreshCost() {
    // Kept as a field because playSale reports this amount once the sale has gone through.
    m_total = SaleTotal(GetTicked());
    if (_vSellCost != nullptr) _vSellCost->setString(IntToStringComma(m_total));
}

void CardSellLordUI::onTouchLordCard(engine::Ref* object) {
    // The selection is frozen from the question to the end of the sale, so the total and the ids
    // sent belong to the same cards.
    if (m_pending || m_animating || m_confirm != nullptr) return;
    auto* touched = dynamic_cast<CardLord*>(object);
    // Cards of other pages post the same notification, so just those on show here are accepted.
    if (touched == nullptr || std::find(m_shown.begin(), m_shown.end(), touched) == m_shown.end()) return;
    // A card scrolled out of the view is not there to be touched.
    if (_scrollLordList != nullptr) {
        // Tests the card's centre in the scroll view's space: a card whose centre lies outside is
        // ignored even if its edge is still visible.
        const engine::Vec2 at =
            _scrollLordList->convertToNodeSpace(touched->convertToWorldSpace(engine::Vec2()));
        const engine::Size view = _scrollLordList->getViewSize();
        if (at.x < 0.0f || at.y < 0.0f || at.x > view.width || at.y > view.height) return;
    }
    const std::size_t ticked = GetTicked().size();
    bool& flag = touched->Record().lordCardFlag;
    // A ticked card can always be unticked. At kMaxTicks an unticked card stays as it is, and the
    // refreshes below simply repeat the current state.
    if (flag) {
        flag = false;
    } else if (ticked < static_cast<std::size_t>(kMaxTicks)) {
        flag = true;
    }
    refreshCheckMarks();
    if (_btnSell != nullptr) _btnSell->setEnabled(!GetTicked().empty());
    refreshCost();
}

void CardSellLordUI::onBtn_Sort(engine::Ref*, engine::ControlEvent) {
    if (m_pending || m_animating || m_confirm != nullptr || m_loading != 3) return;
    // Reads the account again before sorting, so the list may have changed since the pool was
    // made. The redraw clears the ticks, which is why the sell button goes off.
    buildList();
    sortLordList((m_sortType + 1) % 3);
    if (_btnSell != nullptr) _btnSell->setEnabled(false);
}

void CardSellLordUI::onBtn_Sell(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(1);
    if (m_animating || m_pending || m_confirm != nullptr) return;
    const std::vector<_InvenLordCardInfo> ticked = GetTicked();
    // Guards the question and the request behind it against an empty selection, whatever state the
    // button is in.
    if (ticked.empty()) return;
    const bool warning = NeedsWarning(ticked);
    NoticePopUpUI* notice =
        NoticePopUpUI::Load(warning ? "ui_notice_common_title" : "ui_popup_notice_title",
                            warning ? "ui_sell_lord_warning" : "ui_sell_lord_cardsell", true, this);
    if (notice == nullptr) return;
    // The page reads the pressed button itself in update, which then removes the notice.
    notice->SetOwnerPolled(true);
    engine::safeAssign(m_confirm, notice);
    // Stays in force through the question, the request and the animation; cancelling, a failed
    // sale and the end of the animation each switch the background on again.
    SendToLobby_Background_Disable();
}

void CardSellLordUI::update(float) {
    if (m_confirm != nullptr) {
        const int pressed = m_confirm->GetPressedButton();
        if (pressed == NoticePopUpUI::PRESSED_OK || pressed == NoticePopUpUI::PRESSED_CANCEL) {
            // Removed from its parent while the page still holds a reference, so the notice is
            // alive throughout the removal.
            m_confirm->removeFromParentAndCleanup(true);
            engine::safeRelease(m_confirm);
            if (pressed == NoticePopUpUI::PRESSED_OK) {
                sendSale();
            } else {
                SendToLobby_Background_Enable();
            }
        }
    }
    // Checked before the lobby's answer, so an animation started further down is first looked at
    // on the next tick. If no card found its timeline, the sale is wrapped up on that tick.
    if (m_animating) {
        const bool running =
            std::any_of(m_shown.begin(), m_shown.end(), [](CardLord* c) { return c->animating; });
        if (!running) {
            SendToLobby_Background_Enable();
            m_animating = false;
            // Reads what the account holds now and deals the pool out again in the same sort
            // order, so the nodes of sold cards show other lords.
            buildList();
            sortLordList(m_sortType);
            setButtons(true);
            if (_btnSell != nullptr) _btnSell->setEnabled(false);
        }
    }
    GameLobby& lobby = LobbyServices::Get()->GetLobby();
    // m_pending ties the answer to a sale sent by this page; a finished command is ignored while
    // none is waiting.
    if (m_pending && lobby.command == GameLobbyType::kDoneCommand) {
        m_pending = false;
        IndicatorManager::Instance()->Stop();
        if (lobby.status == GameLobby::kSucceeded) {
            playSale();
        } else {
            // The lobby dimmed for the question is lit again: the failure notice dims it on its own.
            SendToLobby_Background_Enable();
            NoticePopUpUI::Load(kNoticeSaleFailed, false, this);
            setButtons(true);
            // The ticks survive a failed sale, so the player can try again with the same
            // selection.
            if (_btnSell != nullptr) _btnSell->setEnabled(!GetTicked().empty());
        }
    }
}

// Sends inventory ids, not lord ids, because a player can own several cards of the same lord.
void CardSellLordUI::sendSale() {
    std::vector<std::int32_t> ids;
    for (const _InvenLordCardInfo& card : GetTicked())
        ids.push_back(card.uid);
    m_pending = true;
    setButtons(false);
    LobbyServices::Get()->GetLobby().SellLordCard(ids);
    IndicatorManager::Instance()->Start(this);
}

void CardSellLordUI::playSale() {
    m_animating = true;
    for (CardLord* card : m_shown) {
        // Chooses by the visible check mark, then hides it before the timeline runs. The flags in
        // the records stay set until the redraw at the end.
        if (!card->GetCheckBoxVisible()) continue;
        card->SetCheckBoxVisible(false);
        card->RunAnimation("CardLordSell");
    }
    Account& account = LobbyServices::Get()->GetAccount();
    // m_total still covers the sold cards, because no refreshCost has run since they were ticked.
    DataEyeManager::Instance()->GainCoin("null", "coin", m_total, account.userInfo.coin);
}

// Does not look at the ticks, so callers that switch both buttons on set the sell button again
// afterwards.
void CardSellLordUI::setButtons(bool on) {
    if (_btnSort != nullptr) _btnSort->setEnabled(on);
    if (_btnSell != nullptr) _btnSell->setEnabled(on);
}

// A member added here also needs its release in the destructor and its entry in
// GetDeclaredMembers.
bool CardSellLordUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_scrollLordList", _scrollLordList);
    LAYOUT_BIND_MEMBER(this, "_btnSort", _btnSort);
    LAYOUT_BIND_MEMBER(this, "_btnSell", _btnSell);
    LAYOUT_BIND_MEMBER(this, "_vSellCost", _vSellCost);
    LAYOUT_BIND_MEMBER(this, "_tCurrentCardCount", _tCurrentCardCount);
    LAYOUT_BIND_MEMBER(this, "_tMaxCardCount", _tMaxCardCount);
    LAYOUT_BIND_MEMBER(this, "_nGradation", _nGradation);
    return false;
}

engine::Control::Handler CardSellLordUI::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_Sort", CardSellLordUI::onBtn_Sort);
    LAYOUT_BIND_HANDLER(this, "onBtn_Sell", CardSellLordUI::onBtn_Sell);
    return {};
}

// Gives null for an unknown name as well as for a member that is not bound.
engine::Node* CardSellLordUI::GetMember(const std::string& name) const {
    for (const auto& member : GetDeclaredMembers())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

IBoundMemberList::Members CardSellLordUI::GetDeclaredMembers() const {
    return {{"_scrollLordList", _scrollLordList},
            {"_btnSort", _btnSort},
            {"_btnSell", _btnSell},
            {"_vSellCost", _vSellCost},
            {"_tCurrentCardCount", _tCurrentCardCount},
            {"_tMaxCardCount", _tMaxCardCount},
            {"_nGradation", _nGradation}};
}
