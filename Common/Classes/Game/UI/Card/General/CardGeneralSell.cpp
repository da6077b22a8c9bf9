/*
 * Fills a grid with the account's general cards that are not in the deck and takes the player from
 * ticking them to a finished sale. InitializeUI copies the account into m_list, LoadingStep sorts
 * it, and BuildList makes one card per entry, so a card's order number is its index in m_list.
 * Ticks live on the cards themselves, with m_ticks as their running count. The sell button either
 * asks first or sends at once; from there UpdateStep polls m_state through asking, waiting for the
 * reply and animating, then starts again from InitializeUI.
 */
#include "Common/Classes/Game/UI/Card/General/CardGeneralSell.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneral.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneralLists.h"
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
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"

namespace {

constexpr int kSoundButton = 1;
constexpr float kUpdateInterval = 1.0f / 30.0f;
constexpr int kRefusedNotice = 63;

const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

// Labels come from the layout, so one that was not bound is passed over.
void Write(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

}  // namespace

CardGeneralSell::CardGeneralSell() {
    // The names registered here are the ones assignMember can bind and GetMember can find, and
    // ReleaseAll in the destructor works on the same table. A new layout member needs its line
    // here.
    m_members.Add("_scrollGeneralList", _scrollGeneralList);
    m_members.Add("_nGradation", _nGradation);
    m_members.Add("_tCurrentCardCount", _tCurrentCardCount);
    m_members.Add("_tMaxCardCount", _tMaxCardCount);
    m_members.Add("_vSellCost", _vSellCost);
    m_members.Add("_btnSort", _btnSort);
    m_members.Add("_btnSell", _btnSell);
}

CardGeneralSell* CardGeneralSell::create() {
    auto* page = new CardGeneralSell();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

CardGeneralSell* CardGeneralSell::Load(engine::Node* owner) {
    return CardGeneralLists::Read<CardGeneralSell>(kLoaderName, kLayoutFile, owner);
}

// Drops the reference BuildList took on each card, then the warning and the bound layout members.
CardGeneralSell::~CardGeneralSell() {
    for (CardGeneral*& card : m_cards)
        engine::safeRelease(card);
    engine::safeRelease(m_warning);
    m_members.ReleaseAll();
}

bool CardGeneralSell::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler CardGeneralSell::resolveControlHandler(engine::Ref* target,
                                                                const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_Sort", CardGeneralSell::onBtn_Sort);
    LAYOUT_BIND_HANDLER(this, "onBtn_Sell", CardGeneralSell::onBtn_Sell);
    return {};
}

engine::Node* CardGeneralSell::GetMember(const std::string& name) const {
    return CardGeneralLists::FindMember(m_members, name);
}

engine::ControlButton* CardGeneralSell::GetButton(const std::string& name) const {
    return dynamic_cast<engine::ControlButton*>(GetMember(name));
}

void CardGeneralSell::onEnter() {
    UIPageBase::onEnter();
    InitializeUI();
    schedule(&CardGeneralSell::UpdateStep, kUpdateInterval);
}

// Stops both steps before the page goes. The indicator is stopped here when LoadingStep was still
// due, since that step would otherwise have stopped it.
void CardGeneralSell::onExit() {
    unschedule(&CardGeneralSell::UpdateStep);
    unschedule(&CardGeneralSell::LoadingStep);
    if (m_loading) IndicatorManager::Instance()->Stop();
    m_loading = false;
    UIPageBase::onExit();
}

// Runs on entering and again after each completed sale, so it resets the tick count and the price
// and reads the account afresh.
void CardGeneralSell::InitializeUI() {
    m_ticks = 0;
    Write(_vSellCost, "0");
    SetControlButtonLabel(_btnSort, Text("ui_sort_grade"));
    SetControlButtonLabel(_btnSell, Text("sell_general_sell"));
    Account& account = LobbyServices::Get()->GetAccount();
    m_list.clear();
    for (const _InvenGeneralCardInfo& card : CardGeneralLists::OwnedCards(account))
        if (!CardGeneralLists::IsDeckCard(account, card.uid)) m_list.push_back(card);
    Write(_tMaxCardCount, std::to_string(CardGeneralLists::CardCapacity(account)));
    // The owned count, deck cards included, whatever the deck holds.
    Write(_tCurrentCardCount, std::to_string(account.generalCards.size()));
    // Making the cards is left to a later scheduler step: this call returns with the indicator
    // started and both buttons off, and LoadingStep undoes both. An empty list goes straight to
    // BuildList, which still clears the cards of a previous sale.
    if (!m_list.empty()) {
        m_loading = true;
        SetEnableButtons(false);
        IndicatorManager::Instance()->Start(this);
        scheduleOnce(&CardGeneralSell::LoadingStep, 0.0f);
    } else {
        BuildList();
    }
}

void CardGeneralSell::LoadingStep(float) {
    m_loading = false;
    // Must come before the sort, which turns the sell button off again because nothing is ticked
    // yet.
    SetEnableButtons(true);
    SortGeneralList(m_sort);
    IndicatorManager::Instance()->Stop();
}

// Sorts m_list in place, so cards that compare equal keep the order of the previous sort. The
// cards are then rebuilt, because their order numbers must follow the new list.
void CardGeneralSell::SortGeneralList(int sort) {
    m_sort = sort;
    if (m_list.empty()) return;
    static const char* const kTitles[] = {"ui_sort_grade", "ui_sort_level", "ui_sort_invenid"};
    switch (sort) {
        case 1:
            std::stable_sort(m_list.begin(), m_list.end(), SortGeneralSellLevel);
            break;
        case 2:
            std::stable_sort(m_list.begin(), m_list.end(), SortGeneralSellGet);
            break;
        default:
            // Any other value falls back to the class order, which also keeps the index into
            // kTitles within its three entries.
            m_sort = 0;
            std::stable_sort(m_list.begin(), m_list.end(), SortGeneralSellBClass);
            break;
    }
    SetControlButtonLabel(_btnSort, Text(kTitles[m_sort]));
    BuildList();
    // The rebuilt cards carry no ticks, so count, price and sell button go back to their empty
    // state.
    m_ticks = 0;
    Write(_vSellCost, "0");
    if (_btnSell != nullptr) _btnSell->setEnabled(false);
}

void CardGeneralSell::BuildList() {
    for (CardGeneral*& card : m_cards)
        engine::safeRelease(card);
    m_cards.clear();
    if (_scrollGeneralList == nullptr) return;
    for (std::size_t a = 0; a < m_list.size(); ++a) {
        CardGeneral* card = CardGeneral::Create(this);
        if (card == nullptr) continue;
        // The index is stored as the card's order number; Callback uses it to find the card again.
        card->SetGeneralCard(static_cast<int>(a), m_list[a].uid, CARDSTYLE_SELL);
        card->SetCallbackTarget(this);
        card->retain();
        m_cards.push_back(card);
    }
    CardGeneralLists::PlaceGrid(_scrollGeneralList, m_cards, kCardScale, kCardScale, kColumns, 0.0f);
    if (_nGradation != nullptr) _nGradation->setZOrder(_scrollGeneralList->getZOrder() + 1);
}

// Ticks or unticks the pressed card while the page is idle. A tick beyond kMaxTicks is ignored:
// with 20 ticked, pressing a 21st changes nothing, while unticking still works.
void CardGeneralSell::Callback(CallbackType code, engine::Ref* object) {
    if (code != CALLBACK_GENERAL_SELL_CARD || m_state != STATE_IDLE) return;
    auto* pressed = dynamic_cast<CardGeneral*>(object);
    if (pressed == nullptr) return;
    const int order = pressed->GetOrder();
    if (order < 0 || static_cast<std::size_t>(order) >= m_cards.size()) return;
    CardGeneral* card = m_cards[static_cast<std::size_t>(order)];
    if (card->GetIsStuffCheckBox()) {
        card->SetStuffCheckBox(false);
        --m_ticks;
    } else if (m_ticks < kMaxTicks) {
        card->SetStuffCheckBox(true);
        ++m_ticks;
    }
    UpdatePrice();
}

// Adds level times the class's price per level for the ticked cards. Two cards of levels 10 and 5
// at 30 per level give 300 + 150 = 450. A class without a table row adds 0, and a sum of 0 leaves
// the sell button off.
void CardGeneralSell::UpdatePrice() {
    const auto* prices = DataManager::Instance()->GetTable<GeneralPromotionData>("general_promotion");
    long long sum = 0;
    for (std::size_t a = 0; a < m_cards.size() && a < m_list.size(); ++a) {
        if (!m_cards[a]->GetIsStuffCheckBox()) continue;
        const _GENERALPROMOTION_DATA* row = prices != nullptr ? prices->GetData(m_list[a].grade) : nullptr;
        sum += static_cast<long long>(m_list[a].level) * (row != nullptr ? row->values[5] : 0);
    }
    // The sum is kept in 64 bits and capped at the largest int before it is formatted.
    const int shown = static_cast<int>(std::min<long long>(sum, 2147483647LL));
    Write(_vSellCost, IntToStringComma(shown));
    if (_btnSell != nullptr) _btnSell->setEnabled(sum != 0);
}

void CardGeneralSell::SetEnableButtons(bool on) {
    if (_btnSort != nullptr) _btnSort->setEnabled(on);
    if (_btnSell != nullptr) _btnSell->setEnabled(on);
}

void CardGeneralSell::onBtn_Sort(engine::Ref*, engine::ControlEvent) {
    if (m_state != STATE_IDLE) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    SortGeneralList((m_sort + 1) % 3);
}

void CardGeneralSell::onBtn_Sell(engine::Ref*, engine::ControlEvent) {
    if (m_state != STATE_IDLE || m_ticks == 0) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    // The ids are collected now, and Send uses this same list after the question is answered.
    m_sent.clear();
    bool valuable = false;
    for (std::size_t a = 0; a < m_cards.size() && a < m_list.size(); ++a) {
        if (!m_cards[a]->GetIsStuffCheckBox()) continue;
        m_sent.push_back(m_list[a].uid);
        // One ticked card above grade 1 is enough to ask first; grades 1, 1 and 3 ask, 1 and 1 do
        // not.
        valuable = valuable || m_list[a].grade > 1;
    }
    if (m_sent.empty()) return;
    if (!valuable) {
        Send();
        return;
    }
    // The page waits for this question's own answer, not for any dialog's.
    NoticePopUpUI* warning =
        NoticePopUpUI::Load("ui_notice_common_title", "ui_general_compose_warning_class", true, this);
    if (warning == nullptr) return;
    warning->SetOwnerPolled(true);
    engine::safeAssign(m_warning, warning);
    m_state = STATE_ASKING;
}

void CardGeneralSell::Send() {
    // Taken before the request, so UpdateStep can work out the gain from the balance after the
    // reply.
    m_coinBefore = LobbyServices::Get()->GetAccount().userInfo.coin;
    m_state = STATE_WAIT_REPLY;
    SetEnableButtons(false);
    SendToLobby_Background_Disable();
    LobbyServices::Get()->GetLobby().SellGeneralCard(m_sent);
    IndicatorManager::Instance()->Start(this);
}

void CardGeneralSell::DropWarning() {
    if (m_warning == nullptr) return;
    // A dialog that has already closed or left its parent needs just its reference dropped.
    if (m_warning->getParent() != nullptr && !m_warning->IsClosed())
        m_warning->removeFromParentAndCleanup(true);
    engine::safeRelease(m_warning);
}

// Handles one state per call. The asking branch returns early, so a reply is looked at in a later
// call than the one that sent the request.
void CardGeneralSell::UpdateStep(float) {
    if (m_state == STATE_ASKING) {
        // Without a dialog the question counts as cancelled, so the page cannot stay in
        // STATE_ASKING.
        const int answer = m_warning != nullptr ? m_warning->GetAnswer() : NoticePopUpUI::ANSWER_CANCEL;
        if (answer == NoticePopUpUI::ANSWER_NONE) return;
        DropWarning();
        if (answer == NoticePopUpUI::ANSWER_OK) {
            Send();
        } else {
            m_state = STATE_IDLE;
            SetEnableButtons(true);
            // SetEnableButtons turns the sell button on whatever is ticked; the price update sets
            // it by the sum again.
            UpdatePrice();
        }
        return;
    }
    GameLobby& lobby = LobbyServices::Get()->GetLobby();
    if (m_state == STATE_WAIT_REPLY && lobby.command == GameLobbyType::kDoneCommand) {
        if (lobby.status == 1) {
            const std::int64_t balance = LobbyServices::Get()->GetAccount().userInfo.coin;
            // The gain is the difference of balances: 1200 before and 1650 after reports 450.
            DataEyeManager::Instance()->GainCoin("null", "coin", balance - m_coinBefore, balance);
            m_state = STATE_ANIMATING;
            for (CardGeneral* card : m_cards)
                if (card->GetIsStuffCheckBox()) card->RunAnimation(CardGeneral::kSellTimeline);
        } else {
            m_state = STATE_IDLE;
            IndicatorManager::Instance()->Stop();
            SetEnableButtons(true);
            UpdatePrice();
            SendToLobby_Background_Enable();
            NoticePopUpUI::Load(kRefusedNotice, false, this);
        }
        return;
    }
    if (m_state == STATE_ANIMATING) {
        // One card still moving holds the page in this state; the rebuild would release the cards
        // in mid-animation.
        for (CardGeneral* card : m_cards)
            if (card->IsAnimationRunning()) return;
        m_state = STATE_IDLE;
        IndicatorManager::Instance()->Stop();
        InitializeUI();
        SendToLobby_Background_Enable();
    }
}
