/*
 * Lets the player fill five deck slots from a list of owned general cards and sends the result to
 * the lobby. InitializeUI reads the account and shows the saved deck at once, while the list waits
 * for LoadingStep, with the buttons off until then. Card presses then arrive through Callback, and
 * the button handlers sort, filter, recommend or save. Two pairs of shared state must stay in
 * step: m_owned with m_listCards, matched by index, and m_deck with the cards under the slot
 * holders. UpdateStep polls the lobby for the save reply and the tutorial for its release.
 */
#include "Common/Classes/Game/UI/Card/General/CardGeneralChange.h"

#include <algorithm>
#include <string>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneral.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneralLists.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Text.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/PopUpManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SortCompare.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

constexpr int kSoundButton = 1;
constexpr float kUpdateInterval = 1.0f / 30.0f;
constexpr float kAlertSeconds = 1.0f;
constexpr int kAlertZOrder = 5;
constexpr std::uint8_t kDimmed = 80;
constexpr std::uint8_t kLit = 255;

const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

// A label the layout did not bind stays null, so a missing one is skipped here instead of being
// tested at each call.
void Write(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

}  // namespace

// Each name has to match the layout's name for the node, since assignMember binds by that text
// alone. The numbered names start at 1 while the arrays start at 0, so "_nStaticGeneral_1" fills
// _nStaticGeneral[0].
CardGeneralChange::CardGeneralChange() {
    m_members.Add("_scrollGeneralList", _scrollGeneralList);
    m_members.Add("_nDynamicGradation", _nDynamicGradation);
    m_members.Add("_tCurrentCardCount", _tCurrentCardCount);
    m_members.Add("_tMaxCardCount", _tMaxCardCount);
    m_members.Add("_nStaticGradation", _nStaticGradation);
    m_members.Add("_tStaticGeneral", _tStaticGeneral);
    for (int n = 0; n < kSlots; ++n) {
        const std::string suffix = std::to_string(n + 1);
        m_members.Add("_sStaticGeneralCell_" + suffix, _sStaticGeneralCell[n]);
        m_members.Add("_nStaticPromoteNation_" + suffix, _nStaticPromoteNation[n]);
        m_members.Add("_sStaticPromoteNation_" + suffix, _sStaticPromoteNation[n]);
        m_members.Add("_nStaticGeneral_" + suffix, _nStaticGeneral[n]);
    }
    m_members.Add("_btnHP", _btnHP);
    m_members.Add("_btnStr", _btnStr);
    m_members.Add("_btnInt", _btnInt);
    m_members.Add("_tSort", _tSort);
    for (int n = 0; n < 4; ++n)
        m_members.Add("_sNationIcon_" + std::to_string(n + 1), _sNationIcon[n]);
    m_members.Add("_btnChangeNation", _btnChangeNation);
    m_members.Add("_btnRecommend", _btnRecommend);
    m_members.Add("_btnGoShop", _btnGoShop);
    m_members.Add("_btnSave", _btnSave);
    m_members.Add("_nFreeGeneralCard", _nFreeGeneralCard);
}

CardGeneralChange* CardGeneralChange::create() {
    // Nothing else holds the page before autorelease(), so a failed init() can delete it directly.
    // On success the caller has to add or retain the page to keep it alive.
    auto* page = new CardGeneralChange();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

CardGeneralChange* CardGeneralChange::Load(engine::Node* owner) {
    return CardGeneralLists::Read<CardGeneralChange>(kLoaderName, kLayoutFile, owner);
}

CardGeneralChange::~CardGeneralChange() {
    // The list cards carry the page's own retain from BuildList, so they are released here. The
    // deck cards are not, because PutInSlot leaves them to their slot holder.
    for (CardGeneral*& card : m_listCards)
        engine::safeRelease(card);
    engine::safeRelease(m_tutorial);
    m_members.ReleaseAll();
}

bool CardGeneralChange::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // Names offered for another target are turned down, so that only nodes meant for this page
    // land in its fields.
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler CardGeneralChange::resolveControlHandler(engine::Ref* target,
                                                                  const std::string& name) {
    // The strings must match the layout's handler names exactly; note that the shop one is
    // "onGoShop", without the Btn of the others. A name that matches none of them gets an empty
    // handler.
    LAYOUT_BIND_HANDLER(this, "onBtnHP", CardGeneralChange::onBtnHP);
    LAYOUT_BIND_HANDLER(this, "onBtnStr", CardGeneralChange::onBtnStr);
    LAYOUT_BIND_HANDLER(this, "onBtnInt", CardGeneralChange::onBtnInt);
    LAYOUT_BIND_HANDLER(this, "onBtnChangeNation", CardGeneralChange::onBtnChangeNation);
    LAYOUT_BIND_HANDLER(this, "onBtnRecommend", CardGeneralChange::onBtnRecommend);
    LAYOUT_BIND_HANDLER(this, "onGoShop", CardGeneralChange::onGoShop);
    LAYOUT_BIND_HANDLER(this, "onBtnSave", CardGeneralChange::onBtnSave);
    return {};
}

void CardGeneralChange::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager*) {
    if (node == this) setTouchEnabled(false);  // the buttons and the cards take the touches
}

engine::Node* CardGeneralChange::GetMember(const std::string& name) const {
    return CardGeneralLists::FindMember(m_members, name);
}

engine::ControlButton* CardGeneralChange::GetButton(const std::string& name) const {
    return dynamic_cast<engine::ControlButton*>(GetMember(name));
}

// The answer comes from the node tree, not from m_deck: the first CardGeneral child of the holder
// counts. PutInSlot and ClearSlot change both together, so a null here goes with -1 in m_deck.
CardGeneral* CardGeneralChange::GetSlotCard(int slot) const {
    if (slot < 0 || slot >= kSlots || _nStaticGeneral[slot] == nullptr) return nullptr;
    for (engine::Node* child : _nStaticGeneral[slot]->getChildren())
        if (auto* card = dynamic_cast<CardGeneral*>(child)) return card;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Entering

void CardGeneralChange::onEnter() {
    UIPageBase::onEnter();
    InitializeUI();
    schedule(&CardGeneralChange::UpdateStep, kUpdateInterval);
}

void CardGeneralChange::onExit() {
    unschedule(&CardGeneralChange::UpdateStep);
    unschedule(&CardGeneralChange::DelayStep);
    unschedule(&CardGeneralChange::LoadingStep);
    // Loading and a recommendation each start the indicator and leave it to a later step to stop
    // it. Those steps have just been unscheduled, so the indicator has to be stopped here or it
    // would outlive the page.
    if (m_loading || m_delayRunning) IndicatorManager::Instance()->Stop();
    m_loading = false;
    m_delayRunning = false;
    // The overlay goes with the page; the tutorial may go on on the next screen.
    RemoveTutorial(false);
    UIPageBase::onExit();
}

void CardGeneralChange::InitializeUI() {
    Write(_tStaticGeneral, Text("ui_general_change_battle"));
    SetControlButtonLabel(_btnRecommend, Text("card_general_recommend"));
    SetControlButtonLabel(_btnGoShop, Text("ui_shop_go_cardshop_button_title"));
    SetControlButtonLabel(_btnSave, Text("card_general_save"));

    // The lord's rage count and nation must be stored before BuildLists runs, because it picks out
    // the same-nation cards by m_lordNation.
    Account& account = LobbyServices::Get()->GetAccount();
    const CardGeneralLists::Lord lord = CardGeneralLists::EquippedLord(account);
    m_rageCount = lord.rageCount;
    m_lordNation = lord.nation;
    for (int n = 0; n < kSlots; ++n) {
        // The rage slots are the lowest ones: with a rage count of 2, slots 0 and 1 get the
        // promote look and the lord's nation icon, and slots 2 to 4 do not.
        const bool rage = n < m_rageCount;
        SetGeneralPromoteSlot(_sStaticGeneralCell[n], rage);
        if (_nStaticPromoteNation[n] != nullptr) _nStaticPromoteNation[n]->setVisible(rage);
        if (rage) SetCountryIcon(_sStaticPromoteNation[n], m_lordNation);
    }

    BuildLists();
    for (int n = 0; n < kSlots; ++n) {
        // onEnter can run again on the same page, so each slot is emptied first; otherwise the
        // earlier cards would stay under the holder beside the new ones.
        ClearSlot(n);
        const std::uint32_t uid = CardGeneralLists::DeckEntry(account, n);
        // A deck entry the account does not own stays empty.
        if (uid != 0 && account.GetGeneralCardInfo(static_cast<std::int32_t>(uid))) {
            PutInSlot(n, static_cast<int>(uid));
        }
    }
    // On a first entry no list cards exist yet, so this sets just the nation icons and the button
    // text. SortGeneralList repeats the call once the cards are there.
    SetGeneralNationSort(m_filter);
    Write(_tCurrentCardCount, std::to_string(m_owned.size()));
    Write(_tMaxCardCount, std::to_string(CardGeneralLists::CardCapacity(account)));
    if (!m_owned.empty()) {
        // The list is built in a later tick so that the page can come up with the indicator first.
        // The buttons stay off meanwhile, since their handlers would work on a list that is not
        // there. With no owned cards LoadingStep is not scheduled, so neither the list nor a
        // tutorial starts.
        m_loading = true;
        SetEnableButton(false);
        IndicatorManager::Instance()->Start(this);
        scheduleOnce(&CardGeneralChange::LoadingStep, 0.0f);
    }
    if (_nFreeGeneralCard != nullptr) _nFreeGeneralCard->setVisible(account.userInfo.freeGeneralCard);
}

// The order matters: all buttons go on first, then the save button is corrected for an incomplete
// deck, and the tutorial comes after both because it switches the buttons off again.
void CardGeneralChange::LoadingStep(float) {
    m_loading = false;
    SetEnableButton(true);
    SetEnableSaveButton(IsDeckFull());
    SortGeneralList(0);
    StartTutorialIfAsked();
    IndicatorManager::Instance()->Stop();
}

// m_sameNation holds copies of the owned cards that share the lord's nation, and Recommend draws
// the rage slots from it. A lord nation of 0 leaves it empty, so no slot is then filled by nation.
void CardGeneralChange::BuildLists() {
    Account& account = LobbyServices::Get()->GetAccount();
    m_owned = CardGeneralLists::OwnedCards(account);
    m_sameNation.clear();
    for (const _InvenGeneralCardInfo& card : m_owned)
        if (m_lordNation != 0 && NationOf(card.generalId) == m_lordNation) m_sameNation.push_back(card);
}

int CardGeneralChange::NationOf(int generalId) const {
    return CardGeneralLists::NationOf(generalId);
}

// ---------------------------------------------------------------------------------------------------
// The list

void CardGeneralChange::Sort(std::vector<_InvenGeneralCardInfo>& cards, int sort) const {
    CardGeneralLists::Sort(cards, sort);
}

// Sorting m_owned makes every card on screen point at a wrong index, so the list is rebuilt
// straight after. The new cards start without filter or deck marks, which is why both are applied
// again at the end.
void CardGeneralChange::SortGeneralList(int sort) {
    if (m_owned.empty()) return;
    Sort(m_owned, sort);
    static const char* const kSortText[] = {nullptr, "card_general_sort_hp", "card_general_sort_str",
                                            "card_general_sort_int"};
    // Sort 0 has no text key and blanks the label. A number outside 0 to 3 leaves the old text,
    // and the range check also keeps the array index in bounds.
    if (sort >= 0 && sort <= 3) Write(_tSort, kSortText[sort] != nullptr ? Text(kSortText[sort]) : "");
    BuildList();
    SetGeneralNationSort(m_filter);
    CheckBattleMark();
}

// Makes a fresh card for each entry of m_owned instead of reusing the old ones, whose retains are
// given back first. Without a scroll view the list simply stays empty.
void CardGeneralChange::BuildList() {
    for (CardGeneral*& card : m_listCards)
        engine::safeRelease(card);
    m_listCards.clear();
    if (_scrollGeneralList == nullptr) return;
    for (std::size_t n = 0; n < m_owned.size(); ++n) {
        CardGeneral* card = CardGeneral::Create(this);
        if (card == nullptr) continue;
        // The order given here is the index in m_owned, and Callback uses it to find what was
        // pressed. If m_owned were reordered without a rebuild, a press on the card with order 3
        // would pick whatever now stands at index 3.
        card->SetGeneralCard(static_cast<int>(n), m_owned[n].uid, CARDSTYLE_DECK_LIST);
        card->SetCallbackTarget(this);
        card->retain();
        m_listCards.push_back(card);
    }
    CardGeneralLists::PlaceSideways(_scrollGeneralList, m_listCards, kListScale);
    // Z-orders compare only between children of one parent, so the gradation is raised over the
    // list just when the two are siblings.
    if (_nDynamicGradation != nullptr && _nDynamicGradation->getParent() == _scrollGeneralList->getParent())
        _nDynamicGradation->setZOrder(_scrollGeneralList->getZOrder() + 1);
}

// Filters 0 to 3 stand for nations 1 to 4 and filter 4 for all of them, hence the + 1 in the text
// key and the comparison. With filter 1 the second icon is fully lit and the other three drop to
// opacity 80, the button reads "nationalbuff_national_2", and cards of a nation other than 2 get
// SetFrame(true).
void CardGeneralChange::SetGeneralNationSort(int filter) {
    m_filter = filter;
    for (int n = 0; n < 4; ++n)
        if (_sNationIcon[n] != nullptr)
            _sNationIcon[n]->setOpacity(filter == kAllNations || filter == n ? kLit : kDimmed);
    SetControlButtonLabel(_btnChangeNation,
                          Text(("nationalbuff_national_" + std::to_string(filter + 1)).c_str()));
    for (std::size_t n = 0; n < m_listCards.size() && n < m_owned.size(); ++n)
        m_listCards[n]->SetFrame(filter != kAllNations && NationOf(m_owned[n].generalId) != filter + 1);
}

// Compares general ids, not inventory ids, because the player may own several copies of one
// general. With copies 10 and 11 of the same general and 10 in the deck, the answer for 11 is also
// true.
bool CardGeneralChange::InDeck(int generalId) const {
    Account& account = LobbyServices::Get()->GetAccount();
    for (int uid : m_deck) {
        if (uid == -1) continue;
        const auto card = account.GetGeneralCardInfo(uid);
        if (card && card->generalId == generalId) return true;
    }
    return false;
}

// Goes from the inventory id to the general id, so each copy of a general in the deck gets the
// battle mark, not just the copy in the slot. A card the account no longer owns gives false.
bool CardGeneralChange::CheckBattleGeneral(int inventoryId) const {
    const auto card = LobbyServices::Get()->GetAccount().GetGeneralCardInfo(inventoryId);
    return card && InDeck(card->generalId);
}

void CardGeneralChange::CheckBattleMark() {
    for (CardGeneral* card : m_listCards)
        card->SetBattle(CheckBattleGeneral(card->GetInventoryId()));
}

// ---------------------------------------------------------------------------------------------------
// The deck

void CardGeneralChange::PutInSlot(int slot, int inventoryId) {
    // The slot has to be empty beforehand, as nothing here removes an earlier card. m_deck is
    // written last, after the card is under its holder, so a missing holder or a failed Create
    // leaves the entry unchanged.
    if (slot < 0 || slot >= kSlots || _nStaticGeneral[slot] == nullptr) return;
    CardGeneral* card = CardGeneral::Create(this);
    if (card == nullptr) return;
    card->SetGeneralCard(slot, inventoryId, CARDSTYLE_DECK);
    card->SetCallbackTarget(this);
    _nStaticGeneral[slot]->addChild(card);
    m_deck[static_cast<std::size_t>(slot)] = inventoryId;
}

// Removes what the holder shows and resets the entry to -1, the mark for an empty slot. Calling it
// on an empty slot changes nothing.
void CardGeneralChange::ClearSlot(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    if (_nStaticGeneral[slot] != nullptr) _nStaticGeneral[slot]->removeAllChildrenWithCleanup(true);
    m_deck[static_cast<std::size_t>(slot)] = -1;
}

bool CardGeneralChange::IsDeckFull() const {
    return std::none_of(m_deck.begin(), m_deck.end(), [](int uid) { return uid == -1; });
}

void CardGeneralChange::Callback(CallbackType code, engine::Ref* object) {
    auto* card = dynamic_cast<CardGeneral*>(object);
    // While the draw tutorial runs, card presses do nothing, which leaves the shop button as the
    // way on.
    if (card == nullptr || GachaTutorialRunning()) return;
    if (code == CALLBACK_GENERAL_DECK_CARD) {
        const int slot = card->GetOrder();
        if (slot < 0 || slot >= kSlots || GetSlotCard(slot) == nullptr) return;
        // The card may be destroyed by this call, so its order was read before and the pointer is
        // not used after it.
        ClearSlot(slot);  // the pressed card goes with its holder's children
        CheckBattleMark();
        // One slot has just become empty, so the deck cannot be full and no check is needed.
        SetEnableSaveButton(false);
    } else if (code == CALLBACK_GENERAL_LIST_CARD) {
        const int order = card->GetOrder();
        if (order < 0 || static_cast<std::size_t>(order) >= m_owned.size()) return;
        // Looks for the lowest empty slot and stops at the first hit. With slots 0, 1 and 3 taken,
        // the card goes to slot 2; with all five taken, the press is ignored.
        int slot = -1;
        for (int n = 0; n < kSlots && slot == -1; ++n)
            if (GetSlotCard(n) == nullptr) slot = n;
        if (slot == -1) return;
        const _InvenGeneralCardInfo& chosen = m_owned[static_cast<std::size_t>(order)];
        if (InDeck(chosen.generalId)) return;
        PutInSlot(slot, chosen.uid);
        CheckBattleMark();
        SetEnableSaveButton(IsDeckFull());
    }
}

// ---------------------------------------------------------------------------------------------------
// The buttons

void CardGeneralChange::SetEnableButton(bool on) {
    // This covers the save button too, whatever the deck holds. Callers that switch the buttons on
    // therefore follow with SetEnableSaveButton(IsDeckFull()).
    for (engine::ControlButton* button :
         {_btnHP, _btnStr, _btnInt, _btnChangeNation, _btnRecommend, _btnGoShop, _btnSave})
        if (button != nullptr) button->setEnabled(on);
}

void CardGeneralChange::SetEnableSaveButton(bool on) {
    if (_btnSave != nullptr) _btnSave->setEnabled(on);
}

void CardGeneralChange::onBtnHP(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    SortGeneralList(1);
}

void CardGeneralChange::onBtnStr(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    SortGeneralList(2);
}

void CardGeneralChange::onBtnInt(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    SortGeneralList(3);
}

void CardGeneralChange::onBtnChangeNation(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    // Steps through the five filters and wraps: from all nations (4) to 0, then 1, 2, 3 and back
    // to 4.
    SetGeneralNationSort((m_filter + 1) % 5);
}

void CardGeneralChange::onGoShop(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    SendToLobby_GotoShop(SCENEINDEX_SHOP_25);
}

void CardGeneralChange::onBtnRecommend(engine::Ref*, engine::ControlEvent) {
    // A second press during the delay would start the indicator again while DelayStep stops it
    // once, so it is dropped.
    if (m_delayRunning) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    // Start sets the tutorial type and Begin then runs it on the overlay already up. The type
    // check keeps a later press from starting the save tutorial over again.
    if (m_tutorial != nullptr && SystemTutorialUI::_tutorialType == kChangeGeneralTutorial) {
        SystemTutorialUI::Start(kSaveTutorial);
        m_tutorial->Begin();
    }
    IndicatorManager::Instance()->Start(this);
    m_delay = 0.0f;
    m_delaySecondPhase = false;
    m_delayRunning = true;
    schedule(&CardGeneralChange::DelayStep, kUpdateInterval);
}

// Runs in two waits of just over kRecommendStep: the deck changes after the first, and the
// indicator stops after the second. At an even 1/30 s per tick, 7 ticks give 0.233 and 8 give
// 0.267, so each wait ends on its eighth tick.
void CardGeneralChange::DelayStep(float dt) {
    m_delay += dt;
    if (m_delay <= kRecommendStep) return;
    m_delay = 0.0f;
    if (!m_delaySecondPhase) {
        m_delaySecondPhase = true;
        Recommend();
        return;
    }
    IndicatorManager::Instance()->Stop();
    m_delayRunning = false;
    unschedule(&CardGeneralChange::DelayStep);
}

// Fills the deck in three passes, each going on from the slot where the last one stopped:
// same-nation cards for the rage slots, then owned cards by sort 2, then owned cards by sort 3.
// With 2 rage slots and a recommend count of 4, slots 0 and 1 come from the first pass, 2 and 3
// from the second and 4 from the third, if enough different generals are owned.
void CardGeneralChange::Recommend() {
    const std::size_t rage =
        std::min(m_sameNation.size(), static_cast<std::size_t>(std::max(0, m_rageCount)));
    // The count starts at 3 and swaps between 4 and 3, so pressing again moves one slot between
    // the sort 2 and sort 3 passes and can offer another deck.
    m_recommendCount = m_recommendCount == 3 ? 4 : m_recommendCount - 1;
    // All slots are emptied before the first pass, since InDeck would otherwise skip the generals
    // of the old deck.
    for (int n = 0; n < kSlots; ++n)
        ClearSlot(n);
    int filled = 0;
    // upTo is the total number of filled slots to reach, not how many to add. A pass whose total
    // is already reached adds nothing, and one that runs out of cards leaves its slots to the next
    // pass.
    auto fill = [&](const std::vector<_InvenGeneralCardInfo>& cards, int upTo) {
        for (const _InvenGeneralCardInfo& card : cards) {
            if (filled >= upTo || filled >= kSlots) return;
            if (InDeck(card.generalId)) continue;
            PutInSlot(filled, card.uid);
            ++filled;
        }
    };
    // The sort works on a copy, so m_sameNation keeps its own order.
    std::vector<_InvenGeneralCardInfo> sameNation = m_sameNation;
    Sort(sameNation, 2);
    fill(sameNation, static_cast<int>(rage));
    Sort(m_owned, 2);
    fill(m_owned, m_recommendCount);
    Sort(m_owned, 3);
    fill(m_owned, kSlots);
    // The passes left m_owned in sort 3 order while the cards on screen still carry their old
    // indexes. This call sorts it once more and rebuilds the list to match.
    SortGeneralList(0);
    CheckBattleMark();
    SetEnableSaveButton(true);
}

void CardGeneralChange::onBtnSave(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    // Comes before the slot check, so the press ends the tutorial whether or not a deck is sent.
    RemoveTutorial(true);
    for (int n = 0; n < kSlots; ++n)
        if (GetSlotCard(n) == nullptr) return;
    // A save still waiting for its reply blocks another one, so the request is not sent twice.
    if (m_saveState == kSaveWaiting) return;
    Account& account = LobbyServices::Get()->GetAccount();
    // The ids go out in slot order. No -1 can be among them, because each slot was just found to
    // hold a card.
    std::vector<std::int32_t> ids(m_deck.begin(), m_deck.end());
    LobbyServices::Get()->GetLobby().ChangeMyGeneral(CardGeneralLists::EquippedLord(account).lordId, ids);
    m_saveState = kSaveWaiting;
    IndicatorManager::Instance()->Start(this);
}

// ---------------------------------------------------------------------------------------------------
// Each tick

void CardGeneralChange::UpdateStep(float) {
    CheckTutorialRelease();
    GameLobby& lobby = LobbyServices::Get()->GetLobby();
    if (m_saveState == kSaveWaiting && lobby.command == GameLobbyType::kDoneCommand) {
        // Going back to idle lets the player save again after either outcome. A status of 1 is
        // success and passes without a message; anything else shows the alert for one second.
        m_saveState = kSaveIdle;
        IndicatorManager::Instance()->Stop();
        if (lobby.status != 1) {
            auto* alert = dynamic_cast<AlertPopUp_Text*>(
                PopUpManager::Instance()->GetSpecificTypePopUp(POPUP_ALERT_TEXT, this));
            if (alert != nullptr) {
                alert->SetPopUp_AlertText(Text("card_general_fail"), kAlertSeconds);
                addChild(alert, kAlertZOrder);
            }
        }
    }
    // The story map is asked for once: the hub replaces the scene when it hears it.
    if (m_saveState == kSaveIdle && !m_storyMapAsked && StoryModeManager::Instance()->GetUpdateMessage()) {
        // The flag is set before the callback, so nothing the callback sets off can make the page
        // ask again.
        m_storyMapAsked = true;
        SendCallback(CALLBACK_OPEN_STORY_AREA_MAP);
    }
}

// ---------------------------------------------------------------------------------------------------
// The story challenges' tutorials

void CardGeneralChange::StartTutorialIfAsked() {
    StoryModeManager* story = StoryModeManager::Instance();
    // A stage of 0 means no challenge sent the player here. The number stays set until
    // ReleaseTutorial clears it, so leaving the page before that lets the tutorial start again on
    // the next visit.
    if (m_tutorial != nullptr || story->m_lobbyPageStage == 0) return;
    const auto* stages = DataManager::Instance()->GetTable<StoryAreaData>("conquest_new_stage");
    const _STORY_AREA_DATA* stage = stages != nullptr ? stages->GetData(story->m_lobbyPageStage) : nullptr;
    if (stage == nullptr) return;
    int type = 0;
    if (stage->missionType == kChangeGeneralMission) type = kChangeGeneralTutorial;
    if (stage->missionType == kGoGachaMission) type = kGoGachaTutorial;
    if (type == 0) return;
    SystemTutorialUI* overlay = SystemTutorialUI::Load(this, false);
    if (overlay == nullptr) return;
    addChild(overlay, kTutorialZOrder);
    // The page keeps its own reference beside the parent's, because the ticks go on reading
    // m_tutorial until RemoveTutorial drops it.
    engine::safeAssign(m_tutorial, overlay);
    m_tutorialReleased = false;
    SystemTutorialUI::Start(type);
    overlay->Begin();
    SetEnableButton(false);
    SendToLobby_Background_Disable();
    m_dimmed = true;
    if (type == kGoGachaTutorial) {
        // Undoes the general switch-off for the shop button alone, as that is where this tutorial
        // sends the player.
        if (_btnGoShop != nullptr) _btnGoShop->setEnabled(true);
        if (_scrollGeneralList != nullptr) _scrollGeneralList->setTouchEnabled(false);
    }
}

// Reads the type shared by all tutorial overlays, so the answer does not depend on whether this
// page holds one.
bool CardGeneralChange::GachaTutorialRunning() const {
    return SystemTutorialUI::_tutorialType == kGoGachaTutorial;
}

void CardGeneralChange::CheckTutorialRelease() {
    // m_tutorialReleased makes the release happen once. Without it each later tick would switch
    // the buttons on again, even during a reload or with a changed deck.
    if (m_tutorial == nullptr || m_tutorialReleased) return;
    const int type = SystemTutorialUI::_tutorialType;
    // The deck tutorial lets the player go on at its seventh step, or at its end (passed, or shorter);
    // the draw tutorial only when passed.
    const bool deck = type == kChangeGeneralTutorial &&
                      (SystemTutorialUI::_step >= kReleaseStep || SystemTutorialUI::_stepComplete);
    const bool gacha = type == kGoGachaTutorial && m_tutorial->IsPassed();
    if (deck || gacha) ReleaseTutorial();
}

void CardGeneralChange::ReleaseTutorial() {
    // Gives back what StartTutorialIfAsked took: the buttons, the list's touches and the lobby.
    // The overlay itself stays up, since the deck tutorial still has steps to show.
    m_tutorialReleased = true;
    SetEnableButton(true);
    SetEnableSaveButton(IsDeckFull());
    if (_scrollGeneralList != nullptr) _scrollGeneralList->setTouchEnabled(true);
    if (m_dimmed) {
        m_dimmed = false;
        SendToLobby_Background_Enable();
    }
    StoryModeManager::Instance()->m_lobbyPageStage = 0;
}

void CardGeneralChange::RemoveTutorial(bool finish) {
    if (m_tutorial != nullptr) {
        const int type = SystemTutorialUI::_tutorialType;
        // Finish acts on the shared tutorial state, so it is called just for the three types this
        // page runs. onExit passes false and leaves that state as it is.
        if (finish && (type == kChangeGeneralTutorial || type == kSaveTutorial || type == kGoGachaTutorial))
            SystemTutorialUI::Finish();
        m_tutorial->removeFromParentAndCleanup(true);
        engine::safeRelease(m_tutorial);
    }
    // A dimmed lobby is always undimmed.
    if (m_dimmed) {
        m_dimmed = false;
        SendToLobby_Background_Enable();
    }
}
