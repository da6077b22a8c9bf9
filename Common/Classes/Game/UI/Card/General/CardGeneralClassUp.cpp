/*
 * Raises a general card to the next class by giving up other copies of it. A press on a list card
 * makes it the target, BuildMaterials then offers the matching copies, and with enough of them
 * ticked the class-up button opens a popup for the way to pay. The answer leads through Chosen to
 * Send; UpdateStep waits for the lobby's reply and opens the reveal, and RevealClosed reloads the
 * cards and clears the choice. m_state guards this path, moving from idle to waiting to reveal and
 * back, and most input counts only while idle. The cards on screen come from two pools filled once
 * in LoadingStep.
 */
#include "Common/Classes/Game/UI/Card/General/CardGeneralClassUp.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneral.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneralLists.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/CardChargePopUp.h"
#include "Common/Classes/Game/UI/PopUp/ScrollLayer.h"
#include "Common/Classes/Manager/DataEyeManager.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

constexpr float kUpdateInterval = 1.0f / 60.0f;
constexpr int kRefusedNotice = 20;
constexpr int kChargeZOrder = 10;
constexpr int kCoin = 0;  // ECostType
constexpr int kCash = 1;
constexpr std::uint8_t kDimmed = 80;
constexpr std::uint8_t kLit = 255;

// One opener is shared by all pages and is made on first use, so SetRevealOpener works however
// early it is called. It is empty until then, and UpdateStep copes with that.
CardGeneralClassUp::RevealOpener& Opener() {
    static CardGeneralClassUp::RevealOpener opener;
    return opener;
}

const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

void Write(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

// The highest level for a class comes from the training table; without the table the answer is 1.
int TopLevel(int generalClass) {
    const auto* trains = DataManager::Instance()->GetTable<GeneralTrainNewData>("general_train_new");
    return trains != nullptr ? trains->GetMaxLevelFromGrade(generalClass) : 1;
}

}  // namespace

void CardGeneralClassUp::SetRevealOpener(RevealOpener opener) {
    // Replaces the opener for every page; an empty one makes the page go on without a reveal.
    Opener() = std::move(opener);
}

CardGeneralClassUp::CardGeneralClassUp() {
    // The names must match the layout's text exactly, as binding goes by name. That includes odd
    // ones such as "_nGemeralCount" and the lower-case "_tsort". The nation icons count from 1 in
    // the layout and from 0 in the array.
    m_members.Add("_scrollGeneralList", _scrollGeneralList);
    m_members.Add("_scrollStuffList", _scrollStuffList);
    m_members.Add("_btnHp", _btnHp);
    m_members.Add("_btnStr", _btnStr);
    m_members.Add("_btnInt", _btnInt);
    m_members.Add("_tsort", _tsort);
    m_members.Add("_btnNational", _btnNational);
    for (int n = 0; n < 4; ++n)
        m_members.Add("_sNational_" + std::to_string(n + 1), _sNational[n]);
    m_members.Add("_nStuffFrame", _nStuffFrame);
    m_members.Add("_tCurrentCardCount", _tCurrentCardCount);
    m_members.Add("_tMaxCardCount", _tMaxCardCount);
    m_members.Add("_nGemeralCount", _nGemeralCount);
    m_members.Add("_nGradation", _nGradation);
    m_members.Add("_tStaticCardEmpty", _tStaticCardEmpty);
    m_members.Add("_btnClassUp", _btnClassUp);
    m_members.Add("_btnGoShop", _btnGoShop);
    m_members.Add("_nFreeGeneralCard", _nFreeGeneralCard);
    m_members.Add("_tExplain", _tExplain);
    m_members.Add("_nSelectGeneral", _nSelectGeneral);
    m_members.Add("_tGeneralCount", _tGeneralCount);
}

CardGeneralClassUp* CardGeneralClassUp::create() {
    auto* page = new CardGeneralClassUp();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

CardGeneralClassUp* CardGeneralClassUp::Load(engine::Node* owner) {
    return CardGeneralLists::Read<CardGeneralClassUp>(kLoaderName, kLayoutFile, owner);
}

CardGeneralClassUp::~CardGeneralClassUp() {
    // Both pools hold retained cards, including hidden ones with no parent, so these releases are
    // what frees them. m_listShown and m_materialShown point into the pools and own nothing.
    for (CardGeneral*& card : m_listPool)
        engine::safeRelease(card);
    for (CardGeneral*& card : m_materialPool)
        engine::safeRelease(card);
    engine::safeRelease(m_target);
    engine::safeRelease(m_charge);
    engine::safeRelease(m_reveal);
    m_members.ReleaseAll();
}

bool CardGeneralClassUp::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler CardGeneralClassUp::resolveControlHandler(engine::Ref* target,
                                                                   const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_HpButton", CardGeneralClassUp::onBtn_HpButton);
    LAYOUT_BIND_HANDLER(this, "onBtn_StrButton", CardGeneralClassUp::onBtn_StrButton);
    LAYOUT_BIND_HANDLER(this, "onBtn_IntButton", CardGeneralClassUp::onBtn_IntButton);
    LAYOUT_BIND_HANDLER(this, "onBtn_National", CardGeneralClassUp::onBtn_National);
    LAYOUT_BIND_HANDLER(this, "onBtn_ClassUp", CardGeneralClassUp::onBtn_ClassUp);
    LAYOUT_BIND_HANDLER(this, "onBtn_GoShop", CardGeneralClassUp::onBtn_GoShop);
    return {};
}

engine::Node* CardGeneralClassUp::GetMember(const std::string& name) const {
    return CardGeneralLists::FindMember(m_members, name);
}

engine::ControlButton* CardGeneralClassUp::GetButton(const std::string& name) const {
    return dynamic_cast<engine::ControlButton*>(GetMember(name));
}

bool CardGeneralClassUp::HasTarget() const {
    // Three things must agree: the target card was created, it is showing, and an id is set.
    // RevealClosed takes back the last two, so the card object itself can stay for the next
    // choice.
    return m_target != nullptr && m_target->isVisible() && m_targetId != 0;
}

// A card qualifies when it is below the top class and exactly at the highest level of its present
// class.
bool CardGeneralClassUp::CanClassUp(int generalClass, int level) {
    return generalClass < kTopClass && level == TopLevel(generalClass);
}

// ---------------------------------------------------------------------------------------------------
// Entering

void CardGeneralClassUp::onEnter() {
    UIPageBase::onEnter();
    // The indicator runs from here until the end of LoadingStep, which comes in a later tick so
    // that the page can appear first.
    IndicatorManager::Instance()->Start(this);
    Account& account = LobbyServices::Get()->GetAccount();
    m_owned = CardGeneralLists::OwnedCards(account);
    Write(_tCurrentCardCount, std::to_string(m_owned.size()));
    Write(_tStaticCardEmpty, Text("ui_promotioncard_stuff_desc"));
    SetControlButtonLabel(_btnClassUp, Text("ui_promotioncard_promotion"));
    SetControlButtonLabel(_btnGoShop, Text("ui_shop_go_cardshop_button_title"));
    Write(_tExplain, Text("ui_general_classup_explain"));
    // The sort label stays hidden until a stat sort is chosen, since the opening order has no text
    // of its own.
    if (_tsort != nullptr) _tsort->setVisible(false);
    ShowCount();
    Write(_tMaxCardCount, std::to_string(CardGeneralLists::CardCapacity(account)));
    for (engine::Sprite* icon : _sNational)
        if (icon != nullptr) icon->setOpacity(kLit);
    SetControlButtonLabel(_btnNational,
                          Text(("nationalbuff_national_" + std::to_string(m_filter + 1)).c_str()));
    if (_nFreeGeneralCard != nullptr) _nFreeGeneralCard->setVisible(account.userInfo.freeGeneralCard);
    scheduleOnce(&CardGeneralClassUp::LoadingStep, 0.0f);
    schedule(&CardGeneralClassUp::UpdateStep, kUpdateInterval);
}

void CardGeneralClassUp::onExit() {
    unschedule(&CardGeneralClassUp::UpdateStep);
    unschedule(&CardGeneralClassUp::LoadingStep);
    // Two waits can still be open here: loading that has not reached stage 3, and a request
    // without its reply. In both, the step that would stop the indicator has just been
    // unscheduled.
    if (m_loadingStage != 3 || m_state == STATE_WAIT_REPLY) IndicatorManager::Instance()->Stop();
    UIPageBase::onExit();
}

void CardGeneralClassUp::LoadingStep(float) {
    // The stage becomes 3 at the very end, and Callback ignores card presses until then, so no
    // press can meet half-filled pools or a missing target card.
    m_loadingStage = 2;
    for (std::size_t n = 0; n < m_owned.size(); ++n) {
        // Each owned card gets two nodes, one per pool, because a card can show in the list and
        // among the materials at once while a node has one parent. 40 owned cards therefore make
        // 80 nodes. The retain keeps them alive while they are off the screen.
        for (std::vector<CardGeneral*>* pool : {&m_listPool, &m_materialPool}) {
            CardGeneral* card = CardGeneral::Create(this);
            if (card == nullptr) continue;
            card->retain();
            card->setVisible(false);
            pool->push_back(card);
        }
    }
    SortGeneral(0);
    CardGeneral* target = CardGeneral::Create(this);
    // The target card is made once and hidden. ChooseTarget later changes what it shows, so the
    // page needs no new node per choice.
    if (target != nullptr && _nSelectGeneral != nullptr) {
        engine::safeAssign(m_target, target);
        target->setVisible(false);
        target->SetCallbackTarget(this);
        _nSelectGeneral->addChild(target);
    }
    m_loadingStage = 3;
    IndicatorManager::Instance()->Stop();
}

// ---------------------------------------------------------------------------------------------------
// The list

void CardGeneralClassUp::SortGeneral(int sort) {
    static const char* const kSortText[] = {nullptr, "card_general_sort_hp", "card_general_sort_str",
                                            "card_general_sort_int"};
    // Numbers outside 1 to 3 leave the label alone, so the rebuild after a class-up keeps the text
    // of the last stat sort.
    if (sort >= 1 && sort <= 3 && _tsort != nullptr) {
        _tsort->setString(Text(kSortText[sort]));
        _tsort->setVisible(true);
    }
    CardGeneralLists::Sort(m_owned, sort);  // 4 and others keep the order
    // The filter has to come after the build, because BuildList dims every card and
    // SetNationFilter then lights those that qualify.
    BuildList();
    SetNationFilter(m_filter);
}

// Shows m_owned through pooled cards: the ones on screen go back to the pool, then the first cards
// of the pool are set up again in the order of m_owned. Entry i of m_listShown thus belongs to
// entry i of m_owned, which SetNationFilter relies on.
void CardGeneralClassUp::BuildList() {
    for (CardGeneral* card : m_listShown) {
        // Passing false keeps the node's actions and schedules, as the card is going to be used
        // again. The pool's retain keeps it from being destroyed here.
        card->removeFromParentAndCleanup(false);
        card->setVisible(false);
    }
    m_listShown.clear();
    if (_scrollGeneralList == nullptr) return;
    Account& account = LobbyServices::Get()->GetAccount();
    // A list longer than the pools (cards gained since entering) shows only what the pools hold.
    const std::size_t count = std::min(m_owned.size(), m_listPool.size());
    for (std::size_t i = 0; i < count; ++i) {
        CardGeneral* card = m_listPool[i];
        card->SetCallbackTarget(this);
        card->SetGeneralCard(static_cast<int>(i), m_owned[i].uid, CARDSTYLE_TARGET);
        card->SetBattle(CardGeneralLists::IsDeckCard(account, m_owned[i].uid));
        // Starts each card dimmed, so a card that cannot be classed up needs no further handling
        // in the filter.
        card->SetFrame(true);
        card->setVisible(true);
        m_listShown.push_back(card);
    }
    CardGeneralLists::PlaceSideways(_scrollGeneralList, m_listShown, kListScale);
    if (_nGradation != nullptr) _nGradation->setZOrder(_scrollGeneralList->getZOrder() + 1);
}

void CardGeneralClassUp::SetNationFilter(int filter) {
    m_filter = filter;
    SetControlButtonLabel(_btnNational,
                          Text(("nationalbuff_national_" + std::to_string(filter + 1)).c_str()));
    // Only the cards that can be classed up are lit by the filter; the others stay dimmed.
    for (std::size_t i = 0; i < m_listShown.size(); ++i) {
        // Matching by index holds because m_listShown is never longer than m_owned and each change
        // to m_owned is followed by BuildList. Filter 2, for example, lights the cards of nation 3
        // that are ready for a class-up.
        const _InvenGeneralCardInfo& card = m_owned[i];
        if (!CanClassUp(card.grade, card.level)) continue;
        m_listShown[i]->SetFrame(filter != kAllNations &&
                                 CardGeneralLists::NationOf(card.generalId) != filter + 1);
    }
}

// ---------------------------------------------------------------------------------------------------
// The target and the materials

void CardGeneralClassUp::Callback(CallbackType code, engine::Ref* object) {
    const int value = static_cast<int>(code);
    // The popup's and the reveal's codes are handled before the cast, since their senders need not
    // be cards. The popup must be the one the page holds, and a reveal code counts only while a
    // reveal is open.
    if (code == CardChargePopUp::kChosen) {
        if (m_charge != nullptr && object == m_charge) Chosen(m_charge->GetChoice());
        return;
    }
    if (value == kRevealClosedCode) {
        if (m_state == STATE_REVEAL) RevealClosed();
        return;
    }
    auto* card = dynamic_cast<CardGeneral*>(object);
    // Card presses are ignored while loading, while the popup is up and from the request to the
    // end of the reveal. This keeps the target and the ticks fixed from the moment the player is
    // asked to pay.
    if (card == nullptr || m_state != STATE_IDLE || m_charge != nullptr || m_loadingStage != 3) return;
    if (code == CALLBACK_GENERAL_TARGET_CARD) {
        ChooseTarget(card->GetInventoryId());
    } else if (code == CALLBACK_GENERAL_MATERIAL_CARD) {
        // The tick and m_materialCount change together, so the count equals the ticked cards.
        // Taking a tick off is possible at any count, while adding one stops at kMaterials and a
        // further press leaves the box as it was.
        if (card->GetIsStuffCheckBox()) {
            card->SetStuffCheckBox(false);
            --m_materialCount;
        } else if (m_materialCount < kMaterials) {
            card->SetStuffCheckBox(true);
            ++m_materialCount;
        }
        ShowCount();
    }
}

void CardGeneralClassUp::ShowCount() {
    Write(_tGeneralCount, std::to_string(m_materialCount) + "/" + std::to_string(kMaterials));
}

// Checks the card before touching anything, so a refused one leaves the earlier target and its
// ticks in place. The top class is tested first, as such a card has no next class whatever its
// level.
void CardGeneralClassUp::ChooseTarget(int inventoryId) {
    Account& account = LobbyServices::Get()->GetAccount();
    const auto card = account.GetGeneralCardInfo(inventoryId);
    if (!card || m_target == nullptr) return;
    if (card->grade >= kTopClass) {
        NoticePopUpUI::Load("ui_notice_common_title", "ui_notice_compose_not_select_equiped", false, this);
        return;
    }
    if (card->level < TopLevel(card->grade)) {
        NoticePopUpUI::Load("ui_notice_common_title", "ui_general_classup_level_ warning", false, this);
        return;
    }
    // Pressing the present target again would otherwise clear the ticks already made.
    if (inventoryId == m_targetId && HasTarget()) return;
    m_targetId = inventoryId;
    m_target->setVisible(true);
    m_target->SetGeneralCard(-1, inventoryId, CARDSTYLE_TARGET);
    m_target->SetBattle(CardGeneralLists::IsDeckCard(account, inventoryId));
    m_filter = kAllNations;
    SetControlButtonLabel(_btnNational, Text("nationalbuff_national_5"));
    // Only the chosen card stays lit in the list; the others are dimmed until the filter or a sort
    // sets them again.
    for (CardGeneral* shown : m_listShown)
        shown->SetFrame(shown->GetInventoryId() != inventoryId);
    // The count goes back to 0 along with the ticks, which BuildMaterials takes off the old cards.
    // Doing one without the other would let the count drift from the boxes.
    m_materialCount = 0;
    ShowCount();
    BuildMaterials();
}

void CardGeneralClassUp::BuildMaterials() {
    for (CardGeneral* card : m_materialShown) {
        // The tick is cleared before the card returns to the pool, or it would come back already
        // ticked for another general.
        card->SetStuffCheckBox(false);
        card->removeFromParentAndCleanup(false);
        card->setVisible(false);
    }
    m_materialShown.clear();
    // The hint shows when no target is chosen. With a target that has no matching copies, the list
    // is empty and the hint stays hidden.
    if (_tStaticCardEmpty != nullptr) _tStaticCardEmpty->setVisible(!HasTarget());
    if (!HasTarget() || _scrollStuffList == nullptr) return;
    Account& account = LobbyServices::Get()->GetAccount();
    const auto target = account.GetGeneralCardInfo(m_targetId);
    if (!target) return;
    std::vector<int> ids;
    // A material must be the same general in the same class, must not be the target itself and
    // must not be in the deck; its level does not matter. For a target with uid 7, general 12,
    // grade 3, a card with uid 9, general 12, grade 3 qualifies, while one of grade 2 does not.
    for (const _InvenGeneralCardInfo& card : m_owned)
        if (card.generalId == target->generalId && card.grade == target->grade && card.uid != m_targetId &&
            !CardGeneralLists::IsDeckCard(account, card.uid))
            ids.push_back(card.uid);
    const std::size_t count = std::min(ids.size(), m_materialPool.size());
    for (std::size_t i = 0; i < count; ++i) {
        CardGeneral* card = m_materialPool[i];
        // The order is -1 because materials are found by inventory id, not by a place in m_owned.
        card->SetGeneralCard(-1, ids[i], CARDSTYLE_MATERIAL);
        card->SetCallbackTarget(this);
        card->setVisible(true);
        m_materialShown.push_back(card);
    }
    CardGeneralLists::PlaceGrid(_scrollStuffList, m_materialShown, kMaterialScaleX, kMaterialScaleY, kColumns,
                                kMaterialGap);
    if (_nStuffFrame != nullptr) _nStuffFrame->setZOrder(_scrollStuffList->getZOrder() + 1);
}

// ---------------------------------------------------------------------------------------------------
// The class-up

void CardGeneralClassUp::onBtn_ClassUp(engine::Ref*, engine::ControlEvent) {
    // The count must be exactly kMaterials, and an open popup blocks a second one.
    if (m_state != STATE_IDLE || m_charge != nullptr || !HasTarget() || m_materialCount != kMaterials) return;
    const auto target = LobbyServices::Get()->GetAccount().GetGeneralCardInfo(m_targetId);
    if (!target) return;
    CardChargePopUp* charge = CardChargePopUp::Load(this);
    if (charge == nullptr) return;
    charge->SetGeneralClassUp(target->grade);
    charge->SetCallbackTarget(this);
    engine::safeAssign(m_charge, charge);
    addChild(charge, kChargeZOrder);
    // The page and the lobby stay off from here through the payment choice, and through the reply
    // and the reveal if the player pays. Each way out has to switch both on again.
    SetEnableButton(false);
    SendToLobby_Background_Disable();
}

void CardGeneralClassUp::Chosen(int choice) {
    const _UserInfoDetail& user = LobbyServices::Get()->GetAccount().userInfo;
    // The choice came in by value, so the popup can be dropped before it is used.
    DropCharge();
    if (choice == CardChargePopUp::CHOICE_FIRST || choice == CardChargePopUp::CHOICE_SECOND) {
        m_costType = choice == CardChargePopUp::CHOICE_FIRST ? kCoin : kCash;
        // The balance is kept before the request goes out, because the account shows the new one
        // once the reply is in. UpdateStep takes the difference as the amount spent.
        m_balanceBefore = m_costType == kCoin ? user.coin : user.cash;
        Send();
        return;
    }
    // Any other choice ends the attempt: nothing is sent, and the target and ticks stay for
    // another try.
    SetEnableButton(true);
    SendToLobby_Background_Enable();
}

void CardGeneralClassUp::DropCharge() {
    if (m_charge == nullptr) return;
    // The callback target is cleared first, so the popup cannot call the page while it is being
    // removed.
    m_charge->SetCallbackTarget(nullptr);
    if (m_charge->getParent() != nullptr) m_charge->removeFromParentAndCleanup(true);
    engine::safeRelease(m_charge);
}

void CardGeneralClassUp::Send() {
    std::vector<std::int32_t> materials;
    // Collects the ticked cards from those on screen. There are exactly kMaterials of them, as
    // onBtn_ClassUp checked the count and the ticks could not change since.
    for (CardGeneral* card : m_materialShown)
        if (card->GetIsStuffCheckBox()) materials.push_back(card->GetInventoryId());
    m_state = STATE_WAIT_REPLY;
    SetEnableButton(false);
    SendToLobby_Background_Disable();
    LobbyServices::Get()->GetLobby().ClassUpGeneralCard(m_targetId, materials, m_costType);
    IndicatorManager::Instance()->Start(this);
}

void CardGeneralClassUp::UpdateStep(float) {
    // With a reveal open this waits for Callback to report its end. When none could be opened,
    // m_revealPending makes the next tick finish the class-up in its place.
    if (m_state == STATE_REVEAL) {
        if (m_revealPending) RevealClosed();
        return;
    }
    GameLobby& lobby = LobbyServices::Get()->GetLobby();
    if (m_state != STATE_WAIT_REPLY || lobby.command != GameLobbyType::kDoneCommand) return;
    IndicatorManager::Instance()->Stop();
    // On a refusal the target and the ticks are kept, so the player can try again without choosing
    // anew.
    if (lobby.status != 1) {
        NoticePopUpUI::Load(kRefusedNotice, false, this);
        SendToLobby_Background_Enable();
        SetEnableButton(true);
        m_state = STATE_IDLE;
        return;
    }
    const _UserInfoDetail& user = LobbyServices::Get()->GetAccount().userInfo;
    // The same currency as in Chosen has to be read, or the difference would be meaningless. With
    // 5000 coins before and 4200 now, 800 is reported as spent and 4200 as left.
    const std::int64_t balance = m_costType == kCoin ? user.coin : user.cash;
    DataEyeManager::Instance()->LostCoin("null", m_costType == kCoin ? "coin" : "gold",
                                         m_balanceBefore - balance, balance);
    m_state = STATE_REVEAL;
    // An unset opener and one that returns null are treated alike: the class-up has gone through,
    // so the page still has to refresh.
    engine::Node* reveal = Opener() ? Opener()(this) : nullptr;
    m_revealPending = reveal == nullptr;
    if (reveal != nullptr) engine::safeAssign(m_reveal, reveal);
}

void CardGeneralClassUp::RevealClosed() {
    m_revealPending = false;
    engine::safeRelease(m_reveal);
    const int oldTarget = m_targetId;
    // The owned cards have changed with the class-up, so they are read again before anything is
    // shown. Sort 4 keeps the order as read and rebuilds the list.
    m_owned = CardGeneralLists::OwnedCards(LobbyServices::Get()->GetAccount());
    Write(_tCurrentCardCount, std::to_string(m_owned.size()));
    SortGeneral(4);
    // Comes after the rebuild, since it searches the new cards, and uses the saved id so the list
    // moves to the card just raised.
    CardGeneralLists::ScrollSidewaysTo(_scrollGeneralList, m_listShown, oldTarget);
    if (m_target != nullptr) m_target->setVisible(false);
    // The target is cleared before BuildMaterials, which then finds none, empties the material
    // list and shows the hint again.
    m_targetId = 0;
    m_materialCount = 0;
    ShowCount();
    BuildMaterials();
    SendToLobby_Background_Enable();
    SetEnableButton(true);
    // Idle comes last, once the lists, the buttons and the lobby are all back.
    m_state = STATE_IDLE;
}

// ---------------------------------------------------------------------------------------------------
// The buttons

void CardGeneralClassUp::SetEnableButton(bool on) {
    // Besides the buttons this stops scrolling and the cards' own buttons, so nothing on the page
    // reacts behind the popup. The material cards are covered by the whole pool, the list cards by
    // those on screen.
    for (engine::ControlButton* button : {_btnClassUp, _btnGoShop, _btnNational, _btnHp, _btnStr, _btnInt})
        if (button != nullptr) button->setEnabled(on);
    for (engine::ScrollView* view : {_scrollGeneralList, _scrollStuffList})
        if (view != nullptr) view->setTouchEnabled(on);
    for (CardGeneral* card : m_materialPool)
        card->SetButtonEnable(on);
    for (CardGeneral* card : m_listShown)
        card->SetButtonEnable(on);
}

void CardGeneralClassUp::onBtn_HpButton(engine::Ref*, engine::ControlEvent) {
    if (m_state == STATE_IDLE) SortGeneral(1);
}

void CardGeneralClassUp::onBtn_StrButton(engine::Ref*, engine::ControlEvent) {
    if (m_state == STATE_IDLE) SortGeneral(2);
}

void CardGeneralClassUp::onBtn_IntButton(engine::Ref*, engine::ControlEvent) {
    if (m_state == STATE_IDLE) SortGeneral(3);
}

void CardGeneralClassUp::onBtn_National(engine::Ref*, engine::ControlEvent) {
    if (m_state != STATE_IDLE) return;
    // Cycles 0, 1, 2, 3, 4 and back to 0, where 4 lights all four icons and a lower number lights
    // its own alone.
    const int filter = (m_filter + 1) % 5;
    for (int n = 0; n < 4; ++n)
        if (_sNational[n] != nullptr)
            _sNational[n]->setOpacity(filter == kAllNations || filter == n ? kLit : kDimmed);
    SetNationFilter(filter);
}

void CardGeneralClassUp::onBtn_GoShop(engine::Ref*, engine::ControlEvent) {
    // Has no state check of its own; SetEnableButton keeps this button off while the popup, a
    // request or a reveal is open.
    SendToLobby_GotoShop(SCENEINDEX_SHOP_25);
}
