/*
 * Runs the page where a chosen general card gains experience from up to kMaxMaterials other cards,
 * paid in coin per material. onEnter reads the owned cards, LoadingStep makes the pooled widgets
 * for them, and SortGeneral fills the list through BuildList and SetNationFilter. Taps arrive in
 * Callback, which chooses the target or ticks a material and passes the expected experience to
 * SetGageRate, while GaugeStep moves the bar there over later frames. m_state guards the exchange:
 * onBtn_Compose may ask first, Send makes the request, and UpdateStep polls the answer, the
 * lobby's reply and the animations before the page is idle again.
 */
#include "Common/Classes/Game/UI/Card/General/CardGeneralCompose.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneral.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneralLists.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/ScrollLayer.h"
#include "Common/Classes/Manager/DataEyeManager.h"
#include "Common/Classes/Manager/IndicatorManager.h"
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
#include "Engine/Sprites/Sprite.h"

namespace {

constexpr float kUpdateInterval = 1.0f / 60.0f;
constexpr int kNoCoinNotice = 21;
constexpr int kRefusedNotice = 20;
// Opacity runs from 0 to 255, so a dimmed nation icon shows at about 31 percent (80 / 255).
constexpr std::uint8_t kDimmed = 80;
constexpr std::uint8_t kLit = 255;

const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

void Write(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

const GeneralTrainNewData* Trains() {
    return DataManager::Instance()->GetTable<GeneralTrainNewData>("general_train_new");
}

// Without the table the top level is 1, so the test level < TopLevel fails for a card of level 1
// or more and the compose button stays off.
int TopLevel(int generalClass) {
    const GeneralTrainNewData* trains = Trains();
    return trains != nullptr ? trains->GetMaxLevelFromGrade(generalClass) : 1;
}

}  // namespace

// Registers each member under the name the layout uses for it, so that assignMember can bind nodes
// by name. A member the layout doesn't supply stays null, which is why the methods below test
// these pointers before using them.
CardGeneralCompose::CardGeneralCompose() {
    m_members.Add("_scrollGeneralList", _scrollGeneralList);
    m_members.Add("_scrollStuffList", _scrollStuffList);
    m_members.Add("_btnInt", _btnInt);
    m_members.Add("_btnHp", _btnHp);
    m_members.Add("_btnStr", _btnStr);
    m_members.Add("_tsort", _tsort);
    m_members.Add("_btnNational", _btnNational);
    // Layout names count from 1 and the array from 0: "_sNational_1" is _sNational[0], which is
    // also the icon of filter 0.
    for (int n = 0; n < 4; ++n)
        m_members.Add("_sNational_" + std::to_string(n + 1), _sNational[n]);
    m_members.Add("_nStuffFrame", _nStuffFrame);
    m_members.Add("_nGradation", _nGradation);
    m_members.Add("_sGeneralFrame2", _sGeneralFrame2);
    m_members.Add("_tStaticCardEmpty", _tStaticCardEmpty);
    m_members.Add("_nGageExpectedLevel", _nGageExpectedLevel);
    m_members.Add("_tValueExpectedLevelRate", _tValueExpectedLevelRate);
    m_members.Add("_tTargetCardLevel", _tTargetCardLevel);
    m_members.Add("_tValueComposeCost", _tValueComposeCost);
    m_members.Add("_nComposeCost", _nComposeCost);
    m_members.Add("_btnCompose", _btnCompose);
    m_members.Add("_btnGoShop", _btnGoShop);
    m_members.Add("_nFreeGeneralCard", _nFreeGeneralCard);
    m_members.Add("_nSelectGeneral", _nSelectGeneral);
    m_members.Add("_tMaxCardCount", _tMaxCardCount);
    m_members.Add("_tCurrentCardCount", _tCurrentCardCount);
}

// Returns an autoreleased page, or null when init fails. The caller must add it to a parent or
// retain it to keep it.
CardGeneralCompose* CardGeneralCompose::create() {
    auto* page = new CardGeneralCompose();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

CardGeneralCompose* CardGeneralCompose::Load(engine::Node* owner) {
    return CardGeneralLists::Read<CardGeneralCompose>(kLoaderName, kLayoutFile, owner);
}

// The pools own one reference to each card, taken in LoadingStep, and m_target and m_warning own
// one each. m_listShown and m_materialShown borrow their pointers from the pools and so release
// nothing.
CardGeneralCompose::~CardGeneralCompose() {
    for (CardGeneral*& card : m_listPool)
        engine::safeRelease(card);
    for (CardGeneral*& card : m_materialPool)
        engine::safeRelease(card);
    engine::safeRelease(m_target);
    engine::safeRelease(m_warning);
    m_members.ReleaseAll();
}

// Refuses names addressed to another target, so the nodes of a nested layout object can't land in
// this page's members.
bool CardGeneralCompose::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler CardGeneralCompose::resolveControlHandler(engine::Ref* target,
                                                                   const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_HpButton", CardGeneralCompose::onBtn_HpButton);
    LAYOUT_BIND_HANDLER(this, "onBtn_StrButton", CardGeneralCompose::onBtn_StrButton);
    LAYOUT_BIND_HANDLER(this, "onBtn_IntButton", CardGeneralCompose::onBtn_IntButton);
    LAYOUT_BIND_HANDLER(this, "onBtn_National", CardGeneralCompose::onBtn_National);
    LAYOUT_BIND_HANDLER(this, "onBtn_Compose", CardGeneralCompose::onBtn_Compose);
    LAYOUT_BIND_HANDLER(this, "onBtn_GoShop", CardGeneralCompose::onBtn_GoShop);
    return {};
}

engine::Node* CardGeneralCompose::GetMember(const std::string& name) const {
    return CardGeneralLists::FindMember(m_members, name);
}

// Gives null both for an unknown name and for a member that isn't a button.
engine::ControlButton* CardGeneralCompose::GetButton(const std::string& name) const {
    return dynamic_cast<engine::ControlButton*>(GetMember(name));
}

// The target widget is made once and then hidden or shown, so a non-null pointer doesn't mean that
// a card is chosen. It must also be visible and have an id; ClearTarget takes both away.
bool CardGeneralCompose::HasTarget() const {
    return m_target != nullptr && m_target->isVisible() && m_targetId != 0;
}

// A material gives its class's base value plus 20 percent of it for each level above 1, cut down
// to a whole number. With a base of 150, level 1 gives 150 and level 6 gives 150 * (5 * 0.2 + 1) =
// 300. A class without a row gives 0.
int CardGeneralCompose::MaterialExp(int generalClass, int level) {
    const auto* table = DataManager::Instance()->GetTable<GeneralPromotionData>("general_promotion");
    const _GENERALPROMOTION_DATA* row = table != nullptr ? table->GetData(generalClass) : nullptr;
    const float base = static_cast<float>(row != nullptr ? row->values[4] : 0);
    const float exp = base * (static_cast<float>(level - 1) * 0.2f + 1.0f);
    return static_cast<int>(exp);
}

// ---------------------------------------------------------------------------------------------------
// Entering

void CardGeneralCompose::onEnter() {
    UIPageBase::onEnter();
    // Covers the time until the cards exist: LoadingStep stops the indicator, or onExit does if
    // the page leaves first.
    IndicatorManager::Instance()->Start(this);
    Account& account = LobbyServices::Get()->GetAccount();
    m_owned = CardGeneralLists::OwnedCards(account);
    Write(_tCurrentCardCount, std::to_string(m_owned.size()));
    Write(_tStaticCardEmpty, Text("ui_compose_target_card_select"));
    SetControlButtonLabel(_btnCompose, Text("scene_composelord_compose_button_label"));
    SetControlButtonLabel(_btnGoShop, Text("ui_shop_go_cardshop_button_title"));
    if (_tsort != nullptr) _tsort->setVisible(false);
    if (_nGageExpectedLevel != nullptr) _nGageExpectedLevel->setScaleX(0.0f);
    Write(_tMaxCardCount, std::to_string(CardGeneralLists::CardCapacity(account)));
    // With no target yet, the gauge shows class 1 with no experience, the same state that
    // ClearTarget returns to.
    SetGageRate(1, 0.0f);
    for (engine::Sprite* icon : _sNational)
        if (icon != nullptr) icon->setOpacity(kLit);
    SetControlButtonLabel(_btnNational,
                          Text(("nationalbuff_national_" + std::to_string(m_filter + 1)).c_str()));
    if (_nFreeGeneralCard != nullptr) _nFreeGeneralCard->setVisible(account.userInfo.freeGeneralCard);
    if (_btnCompose != nullptr) _btnCompose->setEnabled(false);
    // The widgets are made in a scheduled step and not here, so entering doesn't wait for them.
    // Until that step ends, m_loadingStage isn't 3 and Callback ignores taps.
    scheduleOnce(&CardGeneralCompose::LoadingStep, 0.0f);
    schedule(&CardGeneralCompose::UpdateStep, kUpdateInterval);
    schedule(&CardGeneralCompose::GaugeStep, 0.0f);
}

void CardGeneralCompose::onExit() {
    unschedule(&CardGeneralCompose::UpdateStep);
    unschedule(&CardGeneralCompose::GaugeStep);
    unschedule(&CardGeneralCompose::LoadingStep);
    // At stage 3 LoadingStep has already stopped the indicator that onEnter started; before that,
    // the stop has to be made here.
    if (m_loadingStage != 3) IndicatorManager::Instance()->Stop();
    UIPageBase::onExit();
}

void CardGeneralCompose::LoadingStep(float) {
    m_loadingStage = 2;
    for (std::size_t n = 0; n < m_owned.size(); ++n) {
        // Each owned card gets one widget in each pool, because the same card can stand in the
        // list and among the materials at once. Retaining keeps a widget alive while it has no
        // parent. A failed creation is skipped, so the pools can end up smaller than m_owned, and
        // BuildList and BuildMaterials limit their counts for that reason.
        for (std::vector<CardGeneral*>* pool : {&m_listPool, &m_materialPool}) {
            CardGeneral* card = CardGeneral::Create(this);
            if (card == nullptr) continue;
            card->retain();
            card->setVisible(false);
            pool->push_back(card);
        }
    }
    SortGeneral(m_sort);
    CardGeneral* target = CardGeneral::Create(this);
    // Without a widget or its parent node m_target stays null, and ChooseTarget then refuses each
    // choice.
    if (target != nullptr && _nSelectGeneral != nullptr) {
        engine::safeAssign(m_target, target);
        target->setVisible(false);
        target->SetCallbackTarget(this);
        _nSelectGeneral->addChild(target);
    }
    // Set last, since Callback takes this value to mean that the pools and the target are ready.
    m_loadingStage = 3;
    IndicatorManager::Instance()->Stop();
}

// ---------------------------------------------------------------------------------------------------
// The list

void CardGeneralCompose::SortGeneral(int sort) {
    // The order is remembered so that UpdateStep can sort the list the same way after a compose. A
    // value outside 0 to 3 leaves the remembered one as it was.
    if (sort >= 0 && sort <= 3) m_sort = sort;
    static const char* const kSortText[] = {nullptr, "card_general_sort_hp", "card_general_sort_str",
                                            "card_general_sort_int"};
    // Order 0 has no caption: its entry in kSortText is null and must not reach Text, so the label
    // is left alone.
    if (sort >= 1 && sort <= 3 && _tsort != nullptr) {
        _tsort->setString(Text(kSortText[sort]));
        _tsort->setVisible(true);
    }
    CardGeneralLists::Sort(m_owned, sort);
    // The list has to be rebuilt before the filter is applied, because SetNationFilter sets the
    // frames on the widgets in m_listShown, which BuildList has just assigned to new cards.
    BuildList();
    SetNationFilter(m_filter);
}

void CardGeneralCompose::BuildList() {
    // The old widgets are detached and hidden first, since the pool is reused from its start and a
    // shorter list would otherwise leave the surplus ones on screen. The pool's reference keeps
    // them alive.
    for (CardGeneral* card : m_listShown) {
        card->removeFromParentAndCleanup(false);
        card->setVisible(false);
    }
    m_listShown.clear();
    if (_scrollGeneralList == nullptr) return;
    Account& account = LobbyServices::Get()->GetAccount();
    // A list longer than the pools shows only what the pools hold.
    const std::size_t count = std::min(m_owned.size(), m_listPool.size());
    for (std::size_t i = 0; i < count; ++i) {
        CardGeneral* card = m_listPool[i];
        card->SetCallbackTarget(this);
        card->SetGeneralCard(static_cast<int>(i), m_owned[i].uid, CARDSTYLE_TARGET);
        // Deck cards are marked but stay in the list: they may be chosen as the target, while
        // BuildMaterials leaves them out.
        card->SetBattle(CardGeneralLists::IsDeckCard(account, m_owned[i].uid));
        card->setVisible(true);
        m_listShown.push_back(card);
    }
    CardGeneralLists::PlaceSideways(_scrollGeneralList, m_listShown, kListScale);
    // Keeps the gradation drawn over the list whatever z-order the layout gave the scroll view.
    if (_nGradation != nullptr) _nGradation->setZOrder(_scrollGeneralList->getZOrder() + 1);
}

void CardGeneralCompose::SetNationFilter(int filter) {
    m_filter = filter;
    // Filters 0 to 3 stand for nations 1 to 4, and kAllNations lights all four icons. Filter 2
    // lights _sNational[2], dims the other three and uses the text "nationalbuff_national_3".
    for (int n = 0; n < 4; ++n)
        if (_sNational[n] != nullptr)
            _sNational[n]->setOpacity(filter == kAllNations || filter == n ? kLit : kDimmed);
    SetControlButtonLabel(_btnNational,
                          Text(("nationalbuff_national_" + std::to_string(filter + 1)).c_str()));
    for (std::size_t i = 0; i < m_listShown.size(); ++i)
        m_listShown[i]->SetFrame(filter != kAllNations &&
                                 CardGeneralLists::NationOf(m_owned[i].generalId) != filter + 1);
}

// ---------------------------------------------------------------------------------------------------
// The target and the materials

void CardGeneralCompose::Callback(CallbackType code, engine::Ref* object) {
    // Taps count only while the page is idle and loaded. During a question, a request or the
    // animations the target and the ticks must stay as they were, because m_sent and m_cost were
    // worked out from them.
    auto* card = dynamic_cast<CardGeneral*>(object);
    if (card == nullptr || m_state != STATE_IDLE || m_loadingStage != 3) return;
    if (code == CALLBACK_GENERAL_TARGET_CARD) {
        ChooseTarget(card->GetInventoryId(), false);
    } else if (code == CALLBACK_GENERAL_MATERIAL_CARD) {
        const auto info = LobbyServices::Get()->GetAccount().GetGeneralCardInfo(card->GetInventoryId());
        if (!info) return;
        const int exp = MaterialExp(info->grade, info->level);
        // Ticking and unticking are exact opposites, so the sums always match the ticked cards.
        // For a target with 120 experience and a price of 300, ticking materials worth 150 and 300
        // gives 570 experience and a cost of 600; unticking the first gives 420 and 300. The limit
        // is tested on ticking alone, so a card can still be unticked when kMaxMaterials are
        // chosen.
        if (card->GetIsStuffCheckBox()) {
            card->SetStuffCheckBox(false);
            --m_materialCount;
            m_expectedExp -= static_cast<float>(exp);
            m_cost -= TargetCost();
        } else if (m_materialCount < kMaxMaterials) {
            card->SetStuffCheckBox(true);
            ++m_materialCount;
            m_expectedExp += static_cast<float>(exp);
            m_cost += TargetCost();
        } else {
            return;
        }
        const auto target = LobbyServices::Get()->GetAccount().GetGeneralCardInfo(m_targetId);
        // Comes after the change to m_cost, because SetGageRate also writes the cost label. The
        // class is the target's, not the material's.
        if (target) SetGageRate(target->grade, m_expectedExp);
    }
}

// The price of one material depends on the target's class and present level, not on the material
// or the expected level. It therefore stays the same while cards are ticked, and Callback can
// subtract exactly what it added. A missing card or row costs 0.
int CardGeneralCompose::TargetCost() const {
    const auto target = LobbyServices::Get()->GetAccount().GetGeneralCardInfo(m_targetId);
    const GeneralTrainNewData* trains = Trains();
    const _GENERALTRAIN_NEW_DATA* row =
        target && trains != nullptr ? trains->GetData(target->grade, target->level) : nullptr;
    return row != nullptr ? row->composeCoin : 0;
}

// again: the same target chosen anew after a compose, with its new level and experience.
void CardGeneralCompose::ChooseTarget(int inventoryId, bool again) {
    // Tapping the present target again returns here and so keeps the ticked materials. After a
    // compose the id is unchanged too, so UpdateStep passes again = true to get past this.
    if (!again && inventoryId == m_targetId && HasTarget()) return;
    Account& account = LobbyServices::Get()->GetAccount();
    const auto card = account.GetGeneralCardInfo(inventoryId);
    if (!card || m_target == nullptr) return;
    // The id and the visibility come before SetGageRate, which writes the level on the target
    // widget only when HasTarget is true.
    m_targetId = inventoryId;
    m_target->setVisible(true);
    m_target->SetGeneralCard(-1, inventoryId, CARDSTYLE_TARGET);
    m_target->SetBattle(CardGeneralLists::IsDeckCard(account, inventoryId));
    if (_tStaticCardEmpty != nullptr) _tStaticCardEmpty->setVisible(false);
    // The sums restart from the new target's own experience with nothing ticked; BuildMaterials
    // below clears the ticks and the count to match.
    m_expectedExp = static_cast<float>(card->exp);
    m_cost = 0;
    SetGageRate(card->grade, m_expectedExp);
    if (m_filter != kAllNations && _sNational[m_filter] != nullptr) _sNational[m_filter]->setOpacity(kDimmed);
    m_filter = kAllNations;
    SetControlButtonLabel(_btnNational, Text("nationalbuff_national_5"));
    // Enabled by level alone, even with no material ticked; onBtn_Compose itself returns when the
    // count is 0.
    if (_btnCompose != nullptr) _btnCompose->setEnabled(card->level < TopLevel(card->grade));
    // Uses the same frame flag as the nation filter: every listed card except the target gets it.
    for (CardGeneral* shown : m_listShown)
        shown->SetFrame(shown->GetInventoryId() != inventoryId);
    BuildMaterials();
}

void CardGeneralCompose::ClearTarget() {
    // Hiding the target first makes HasTarget false for the calls below, so SetGageRate leaves its
    // widget alone and BuildMaterials leaves the material list empty.
    if (m_target != nullptr) m_target->setVisible(false);
    m_targetId = 0;
    if (_tStaticCardEmpty != nullptr) _tStaticCardEmpty->setVisible(true);
    m_expectedExp = 0.0f;
    m_cost = 0;
    // SetGageRate compares the new level with this one. Starting from 1 keeps the level of the
    // dropped target from causing a wrap when the gauge goes back to level 1.
    m_shownLevel = 1;
    SetGageRate(1, 0.0f);
    if (_btnCompose != nullptr) _btnCompose->setEnabled(false);
    BuildMaterials();
}

void CardGeneralCompose::BuildMaterials() {
    for (CardGeneral* card : m_materialShown) {
        // The tick belongs to the pooled widget, which may show another card next time, so it has
        // to be cleared before the widget goes back.
        card->SetStuffCheckBox(false);
        card->removeFromParentAndCleanup(false);
        card->setVisible(false);
    }
    m_materialShown.clear();
    m_materialCount = 0;
    if (!HasTarget() || _scrollStuffList == nullptr) {
        // A fresh, empty layer replaces the old container, so nothing is left to scroll when no
        // target is chosen.
        if (_scrollStuffList != nullptr) _scrollStuffList->setContainer(ScrollLayer::create());
        return;
    }
    Account& account = LobbyServices::Get()->GetAccount();
    // The stable sort leaves cards that compare equal in the order they had before.
    std::stable_sort(m_owned.begin(), m_owned.end(), SortGeneralSellBClass);
    std::vector<int> ids;
    // The target can't be its own material, and cards in the deck are never offered.
    for (const _InvenGeneralCardInfo& card : m_owned)
        if (card.uid != m_targetId && !CardGeneralLists::IsDeckCard(account, card.uid))
            ids.push_back(card.uid);
    const std::size_t count = std::min(ids.size(), m_materialPool.size());
    for (std::size_t i = 0; i < count; ++i) {
        CardGeneral* card = m_materialPool[i];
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
// The expected level and its gauge

void CardGeneralCompose::SetGageRate(int generalClass, float exp) {
    // Works out the level and the fill that the given experience would reach in this class, and
    // hands the movement over to GaugeStep. Without the table the labels and the gauge keep their
    // last state.
    const GeneralTrainNewData* trains = Trains();
    if (trains == nullptr) return;
    const int whole = static_cast<int>(exp);
    const int top = trains->GetMaxLevelFromGrade(generalClass);
    const int level = trains->GetLevel(generalClass, whole);
    const _GENERALTRAIN_NEW_DATA* row = trains->GetData(generalClass, level);
    float x = 1.0f;
    // The fill is the share of the present level already earned, held between 0 and 1. With
    // expStart 200 and expGap 100, 250 experience gives (250 - 200) / 100 = 0.5, shown as 50
    // percent. A missing row or a gap of 0 gives a full bar and avoids dividing by zero.
    if (row != nullptr && row->expGap != 0)
        x = std::max(0.0f, std::min(1.0f, static_cast<float>(whole - row->expStart) /
                                              static_cast<float>(row->expGap)));
    // Read before m_shownLevel is overwritten below, since the choice of a wrap depends on the
    // level shown until now.
    const int previous = m_shownLevel;
    m_computedLevel = level;
    // The top level has no next one to fill towards, so the bar is full and the text replaces the
    // percentage. Coming from another level, the bar wraps upwards first.
    if (level == top) {
        if (m_target != nullptr && HasTarget()) m_target->SetTargetLevel(top);
        Write(_tValueExpectedLevelRate, Text("lordcard_gage_max"));
        x = 1.0f;
        if (previous != top) {
            m_wrap = true;
            m_wrapUp = true;
        }
    } else {
        Write(_tValueExpectedLevelRate, FloatToString(x * 100.0f, 2) + "%");
        if (level != previous) {
            if (m_target != nullptr && HasTarget()) m_target->SetTargetLevel(level);
            // From the top level back to the one below it: no wrap.
            if (!(previous == top && level == top - 1)) {
                // A change of level sends the bar through its end once, however many levels lie
                // between: from 2 to 5 it still wraps one time. It runs upwards for a higher level
                // and downwards for a lower one.
                m_wrap = true;
                m_wrapUp = level >= previous;
            }
        }
    }
    m_gaugeMoving = true;
    Write(_tTargetCardLevel, std::to_string(level));
    Write(_tValueComposeCost, IntToStringComma(m_cost));
    m_shownLevel = level;
    m_gaugeTarget = x;
}

void CardGeneralCompose::GaugeStep(float dt) {
    if (!m_gaugeMoving) return;
    // The bar moves two full lengths a second, whatever the frame rate. Going from 0.8 to 0.3 with
    // one upward wrap covers about 0.2 + 0.3 = 0.5 of its length, which takes about a quarter of a
    // second.
    const float step = 2.0f * dt;
    if (m_wrap) {
        // In a wrap the bar ignores m_gaugeTarget and runs out at one end, then starts again from
        // the other. With m_wrap cleared, the next frames move it to the target in the ordinary
        // way.
        if (m_wrapUp) {
            m_gaugeValue += step;
            if (m_gaugeValue > 1.0f) {
                m_gaugeValue = 0.0f;
                m_wrap = false;
            }
        } else {
            m_gaugeValue -= step;
            if (m_gaugeValue < 0.0f) {
                m_gaugeValue = 1.0f;
                m_wrap = false;
            }
        }
    } else if (m_gaugeValue < m_gaugeTarget) {
        // The step is cut off at the target, so the bar can't swing back and forth around it, and
        // the movement ends there.
        m_gaugeValue = std::min(m_gaugeTarget, m_gaugeValue + step);
        if (m_gaugeValue >= m_gaugeTarget) m_gaugeMoving = false;
    } else {
        m_gaugeValue = std::max(m_gaugeTarget, m_gaugeValue - step);
        if (m_gaugeValue <= m_gaugeTarget) m_gaugeMoving = false;
    }
    if (_nGageExpectedLevel != nullptr)
        _nGageExpectedLevel->setScaleX(std::max(0.0f, std::min(1.0f, m_gaugeValue)));
}

// ---------------------------------------------------------------------------------------------------
// The buttons

void CardGeneralCompose::SetEnableButton(bool on) {
    for (engine::ControlButton* button : {_btnCompose, _btnGoShop, _btnNational, _btnHp, _btnStr, _btnInt})
        if (button != nullptr) button->setEnabled(on);
    // The loop above has just enabled the compose button with the others, so it is set again here
    // by the target: off when there is none or when it is at its class's top level.
    if (on && _btnCompose != nullptr) {
        const auto target = LobbyServices::Get()->GetAccount().GetGeneralCardInfo(m_targetId);
        _btnCompose->setEnabled(HasTarget() && target && target->level < TopLevel(target->grade));
    }
    for (engine::ScrollView* view : {_scrollGeneralList, _scrollStuffList})
        if (view != nullptr) view->setTouchEnabled(on);
    // Reaches the widgets shown at this moment, not those resting in the pools.
    for (CardGeneral* card : m_materialShown)
        card->SetButtonEnable(on);
    for (CardGeneral* card : m_listShown)
        card->SetButtonEnable(on);
}

void CardGeneralCompose::onBtn_HpButton(engine::Ref*, engine::ControlEvent) {
    if (m_state == STATE_IDLE) SortGeneral(1);
}

void CardGeneralCompose::onBtn_StrButton(engine::Ref*, engine::ControlEvent) {
    if (m_state == STATE_IDLE) SortGeneral(2);
}

void CardGeneralCompose::onBtn_IntButton(engine::Ref*, engine::ControlEvent) {
    if (m_state == STATE_IDLE) SortGeneral(3);
}

void CardGeneralCompose::onBtn_National(engine::Ref*, engine::ControlEvent) {
    if (m_state != STATE_IDLE) return;
    // Steps through the four nations and then all of them: 4 (all), 0, 1, 2, 3, 4. The target and
    // its ticks are dropped with each step.
    SetNationFilter((m_filter + 1) % 5);
    ClearTarget();
}

void CardGeneralCompose::onBtn_GoShop(engine::Ref*, engine::ControlEvent) {
    SendToLobby_GotoShop(SCENEINDEX_SHOP_25);
}

void CardGeneralCompose::onBtn_Compose(engine::Ref*, engine::ControlEvent) {
    if (m_state != STATE_IDLE || m_materialCount == 0 || !HasTarget()) return;
    Account& account = LobbyServices::Get()->GetAccount();
    const auto target = account.GetGeneralCardInfo(m_targetId);
    if (!target) return;
    // The ids are gathered anew from the ticked widgets and checked against the account, so a card
    // that the account no longer has isn't sent.
    m_sent.clear();
    bool same = false;
    bool valuable = false;
    for (CardGeneral* card : m_materialShown) {
        if (!card->GetIsStuffCheckBox()) continue;
        const auto info = account.GetGeneralCardInfo(card->GetInventoryId());
        if (!info) continue;
        m_sent.push_back(info->uid);
        same = same || info->generalId == target->generalId;
        valuable = valuable || info->grade > 1;
    }
    if (m_sent.empty()) return;
    // The cost is never negative here, as each untick subtracts what its tick added, so the cast
    // to unsigned keeps its value. A cost equal to the coin held is accepted: 1500 passes with
    // 1500 coin and not with 1499. The page stays idle after the notice and keeps its ticks.
    if (static_cast<std::uint32_t>(m_cost) > account.userInfo.coin) {
        NoticePopUpUI::Load(kNoCoinNotice, false, this);
        return;
    }
    // Cards of another general and of class 1 go without a question. A copy of the target's
    // general or a material above class 1 has to be confirmed, and when both apply the text for
    // the same general is shown.
    if (!same && !valuable) {
        Send();
        return;
    }
    NoticePopUpUI* warning = NoticePopUpUI::Load(
        "ui_notice_common_title",
        same ? "ui_general_compose_warning_same" : "ui_general_compose_warning_class", true, this);
    if (warning == nullptr) return;
    warning->SetOwnerPolled(true);  // this question's own answer, not any dialog's
    // The reference taken here keeps the dialog readable for UpdateStep even after it has left the
    // screen; DropWarning gives it back.
    engine::safeAssign(m_warning, warning);
    m_state = STATE_ASKING;
}

void CardGeneralCompose::Send() {
    // From here on the button handlers and Callback ignore input, and UpdateStep looks for the
    // lobby's reply.
    m_state = STATE_WAIT_REPLY;
    SetEnableButton(false);
    SendToLobby_Background_Disable();
    LobbyServices::Get()->GetLobby().ComposeGeneralCard(m_targetId, m_sent);
    IndicatorManager::Instance()->Start(this);
}

void CardGeneralCompose::DropWarning() {
    if (m_warning == nullptr) return;
    // The dialog may already have been detached, so it is removed only if it still has a parent;
    // the page's own reference is released in either case.
    if (m_warning->getParent() != nullptr) m_warning->removeFromParentAndCleanup(true);
    engine::safeRelease(m_warning);
}

void CardGeneralCompose::UpdateStep(float) {
    if (m_state == STATE_ASKING) {
        // A missing dialog counts as a cancel, so the page can't stay in STATE_ASKING with nothing
        // to answer.
        const int answer = m_warning != nullptr ? m_warning->GetAnswer() : NoticePopUpUI::ANSWER_CANCEL;
        if (answer == NoticePopUpUI::ANSWER_NONE) return;
        DropWarning();
        if (answer == NoticePopUpUI::ANSWER_OK) {
            Send();
        } else {
            SendToLobby_Background_Enable();
            SetEnableButton(true);
            m_state = STATE_IDLE;
        }
        return;
    }
    GameLobby& lobby = LobbyServices::Get()->GetLobby();
    if (m_state == STATE_WAIT_REPLY && lobby.command == GameLobbyType::kDoneCommand) {
        if (lobby.status == 1) {
            // m_cost still holds the price of this request; ChooseTarget resets it once the
            // animations are over, so it has to be reported before then.
            DataEyeManager::Instance()->LostCoin("null", "coin", static_cast<std::int64_t>(m_cost),
                                                 LobbyServices::Get()->GetAccount().userInfo.coin);
            for (CardGeneral* card : m_materialShown)
                if (card->GetIsStuffCheckBox()) card->RunAnimation(CardGeneral::kComposeTimeline);
            if (m_target != nullptr) m_target->RunAnimation(CardGeneral::kComposeTimeline);
            m_state = STATE_ANIMATING;
        } else {
            // A refusal leaves the target, the ticks and the cost as they were, and the player can
            // try again at once.
            NoticePopUpUI::Load(kRefusedNotice, false, this);
            SendToLobby_Background_Enable();
            SetEnableButton(true);
            m_state = STATE_IDLE;
            IndicatorManager::Instance()->Stop();
        }
        return;
    }
    if (m_state == STATE_ANIMATING) {
        // Looks again on each update until no shown material and not the target is still playing.
        // The lists must not be rebuilt earlier, because that would take the animated widgets off
        // the page.
        for (CardGeneral* card : m_materialShown)
            if (card->IsAnimationRunning()) return;
        if (m_target != nullptr && m_target->IsAnimationRunning()) return;
        // Comes before the rebuild, while the shown lists still hold the very widgets that Send
        // disabled. Fewer may be shown afterwards, and SetEnableButton wouldn't reach the ones
        // left out.
        SetEnableButton(true);
        m_owned = CardGeneralLists::OwnedCards(LobbyServices::Get()->GetAccount());
        Write(_tCurrentCardCount, std::to_string(m_owned.size()));
        // The list is rebuilt from the new cards first, then the target is chosen again so that
        // its frame falls on the new widgets, and then the list is scrolled to it. The page
        // becomes idle last, so no tap is taken halfway through.
        SortGeneral(m_sort);
        ChooseTarget(m_targetId, true);  // the target's new level and experience
        CardGeneralLists::ScrollSidewaysTo(_scrollGeneralList, m_listShown, m_targetId);
        SendToLobby_Background_Enable();
        m_state = STATE_IDLE;
        IndicatorManager::Instance()->Stop();
    }
}
