/*
 * Lets the player pick a target lord card, tick other lords as materials, preview the level they
 * would give, and then compose or, at the top level, promote. buildList copies the account's lords
 * to m_list, loadStep creates two pools of cards for them, and the refresh methods place pool
 * cards in the lord row and the material grid. A touched card arrives as a notification and leads
 * to setTargetCard or to a tick, and refreshComposeInfo recomputes cost, level and buttons from
 * those ticks. Requests go to the lobby, while update polls dialogs, replies and animations
 * through m_state and m_busy. endCompleteAnimation reloads everything from the account afterwards.
 */
#include "Common/Classes/Game/UI/Card/Lord/CardComposeUI.h"

#include <algorithm>
#include <cmath>

#include "Common/Classes/Data/DataCalculator.h"
#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Card/Lord/CardLord.h"
#include "Common/Classes/Game/UI/Card/Lord/CardLordAnimation.h"
#include "Common/Classes/Game/UI/Card/Lord/ChangeLordUI.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/CardChargePopUp.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Manager/DataEyeManager.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SortCompare.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Sprites/Label.h"

namespace {

constexpr float kUpdateInterval = 1.0f / 60.0f;
constexpr int kNoticeNoCard = 19;
constexpr int kNoticeFailed = 20;
constexpr int kNoticeNoCoin = 21;
constexpr int kNoticeTooMany = 23;
constexpr int kNoticeWarning = 24;
constexpr int kRevealZOrder = 10000;
constexpr int kChargeZOrder = 10;
constexpr std::size_t kCheckBoxLimit = 50;  // more lords than this: the box starts off
// These suffixes complete the layout names, as in "_tValueSoldier". The index is shared with
// kStatKeys and with the stat number given to ChangeLordUI::getLordStat, so the orders must stay
// the same.
const char* const kStatNames[5] = {"Soldier", "Building", "Life", "Fortress", "DiceControl"};
const char* const kStatKeys[5] = {"lord_stat_text_soldier", "lord_stat_text_building", "lord_stat_text_life",
                                  "lord_stat_text_fortress", "lord_stat_text_dicecontrol"};
const char* const kCheckOn = "UI_popup_check.png";
const char* const kCheckOff = "UI_popup_check_box.png";

// Null when the table is not there; callers also treat a null row as an unknown lord.
const _LORD_DATA* LordRow(int lordId) {
    const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
    return lords != nullptr ? lords->GetData(lordId) : nullptr;
}

const _COMPOSE_COST_DATA* CostRow(int grade) {
    const auto* costs = DataManager::Instance()->GetTable<ComposeCostData>("composecost");
    return costs != nullptr ? costs->GetData(grade) : nullptr;
}

const ExpLordData* ExpTable() {
    return DataManager::Instance()->GetTable<ExpLordData>("exp_lord");
}

// Gives 0 when the experience table is not there, a value callers have to tell from a real top
// level.
int MaxLevel(int grade) {
    const ExpLordData* exp = ExpTable();
    return exp != nullptr ? exp->GetMaxLevelFromGrade(grade) : 0;
}

void Show(engine::Node* node, bool on) {
    if (node != nullptr) node->setVisible(on);
}

void Write(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

Account& TheAccount() {
    return LobbyServices::Get()->GetAccount();
}

// Cast to the signed type that card uids have, so the two can be compared directly.
std::int32_t EquippedId() {
    return static_cast<std::int32_t>(TheAccount().userInfo.deck.lord);
}

}  // namespace

CardComposeUI* CardComposeUI::create() {
    auto* page = new CardComposeUI();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    // A hidden node that parks material cards while the grid does not show them. The extra
    // reference is released in the destructor.
    page->m_holder = engine::Node::create();
    page->m_holder->retain();
    page->m_holder->setVisible(false);
    page->addChild(page->m_holder);
    page->autorelease();
    return page;
}

// Reads the page from its layout file with a loader registered for this class. If the file yields
// no such page, it is logged and null is returned.
CardComposeUI* CardComposeUI::Load(engine::Node* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<CardComposeUI>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* page = dynamic_cast<CardComposeUI*>(reader->readNodeGraphFromFile(kLayoutFile, owner));
    if (page == nullptr) engine::logError("lord compose: %s could not be read", kLayoutFile);
    return page;
}

// Releases the pools, the helper nodes and dialogs, and the bound layout members. m_placed and
// m_shownStuff need nothing here, as they point to pool cards without holding references. A member
// added to assignMember needs its release here too.
CardComposeUI::~CardComposeUI() {
    for (CardLord*& card : m_rowPool)
        engine::safeRelease(card);
    for (CardLord*& card : m_stuffPool)
        engine::safeRelease(card);
    engine::safeRelease(m_holder);
    engine::safeRelease(m_targetCard);
    engine::safeRelease(m_tutorial);
    engine::safeRelease(m_notice);
    engine::safeRelease(m_charge);
    engine::safeRelease(m_reveal);
    for (int k = 0; k < 5; ++k) {
        engine::safeRelease(_tValue[k]);
        engine::safeRelease(_tStatic[k]);
        engine::safeRelease(_nGage[k]);
    }
    engine::safeRelease(_scrollLordList);
    engine::safeRelease(_scrollStuffList);
    engine::safeRelease(_btnSort);
    engine::safeRelease(_tStaticCardEmpty);
    engine::safeRelease(_nGageExpectedLevel);
    engine::safeRelease(_tTargetCardLevel);
    engine::safeRelease(_tValueExpectedLevelRate);
    engine::safeRelease(_nodeTargetCard);
    engine::safeRelease(_tCurrentCardCount);
    engine::safeRelease(_tMaxCardCount);
    engine::safeRelease(_btnCompose);
    engine::safeRelease(_tValueComposeCost);
    engine::safeRelease(_btnGoShop);
    engine::safeRelease(_nFreeGeneralCard);
    engine::safeRelease(_tAllLordCard);
    engine::safeRelease(_btnAllLordCard);
    engine::safeRelease(_nGradation);
    engine::safeRelease(_nStuffFrame);
    engine::safeRelease(_btnHelp);
    engine::safeRelease(_nComposeCost);
    engine::safeRelease(_btnPromotion);
}

// ---------------------------------------------------------------------------------------------------
// The arithmetic

std::vector<_InvenLordCardInfo> CardComposeUI::Materials(const std::vector<_InvenLordCardInfo>& lords,
                                                         const _InvenLordCardInfo& target,
                                                         std::int32_t equipped, bool all) {
    // Chooses what the grid offers, in three groups: lords with the target's uniqueId,
    // material-only lords, and the rest, which are included when all is set. With lords 1 to 5,
    // target 1, equipped 2, 3 the same as the target, 4 material-only and 5 unrelated, the result
    // is 3, 4, and with all set 3, 4, 5.
    const _LORD_DATA* targetRow = LordRow(target.lordId);
    std::vector<_InvenLordCardInfo> same, materialOnly, others;
    for (const _InvenLordCardInfo& lord : lords) {
        // Neither the equipped lord nor the target itself can be used up as a material.
        if (lord.uid == equipped || lord.uid == target.uid) continue;
        const _LORD_DATA* row = LordRow(lord.lordId);
        if (row == nullptr) continue;
        // Tested before the uniqueId, so a material-only lord goes to that group even if it shares
        // the target's id.
        if (row->materialOnly) {
            materialOnly.push_back(lord);
        } else if (targetRow != nullptr && row->uniqueId == targetRow->uniqueId) {
            same.push_back(lord);
        } else {
            others.push_back(lord);
        }
    }
    std::vector<_InvenLordCardInfo> shown;
    for (std::vector<_InvenLordCardInfo>* group : {&same, &materialOnly, &others}) {
        if (group == &others && !all) continue;
        // Each group is sorted by itself, which keeps the groups one after the other.
        std::stable_sort(group->begin(), group->end(), SortLordStuffCompare);
        shown.insert(shown.end(), group->begin(), group->end());
    }
    return shown;
}

// Adds level times the grade's coin per level. A level 4 material at 50 and a level 1 material at
// 200 cost 200 + 200 = 400. A lord or grade without a table row adds nothing.
int CardComposeUI::StuffCost(const std::vector<_InvenLordCardInfo>& materials) {
    int cost = 0;
    for (const _InvenLordCardInfo& material : materials) {
        const _LORD_DATA* row = LordRow(material.lordId);
        const _COMPOSE_COST_DATA* costRow = row != nullptr ? CostRow(row->grade) : nullptr;
        if (costRow != nullptr) cost += material.level * costRow->composeCoinPerLevel;
    }
    return cost;
}

// Works out the experience the materials give, with the bonus of the user's level. It shares the
// rule for what counts as the same lord with Materials: the same uniqueId, or material-only.
int CardComposeUI::StuffExp(const _InvenLordCardInfo& target,
                            const std::vector<_InvenLordCardInfo>& materials, int userLevel) {
    const _LORD_DATA* targetRow = LordRow(target.lordId);
    float sum = 0.0f;
    for (const _InvenLordCardInfo& material : materials) {
        const _LORD_DATA* row = LordRow(material.lordId);
        const _COMPOSE_COST_DATA* costRow = row != nullptr ? CostRow(row->grade) : nullptr;
        if (costRow == nullptr) continue;
        const bool same = row->materialOnly || (targetRow != nullptr && row->uniqueId == targetRow->uniqueId);
        const int base = same ? costRow->sameMaterialExp : costRow->otherMaterialExp;
        // Each level above the first adds a fifth of the base: base 100 at level 6 gives 100 * (5
        // * 0.2 + 1) = 200.
        sum += static_cast<float>(base) * (static_cast<float>(material.level - 1) * 0.2f + 1.0f);
    }
    const auto* users = DataManager::Instance()->GetTable<ExpUserData>("exp_user");
    const _EXP_USER_DATA* user = users != nullptr ? users->GetData(userLevel) : nullptr;
    const int bonus = user != nullptr ? user->values[7] : 0;
    DataCalc calc;
    // The sum is cut to a whole number once, after the last material: two of 3.6 make 7, not 3 +
    // 3. The percentage is 100 plus the bonus, so a missing user row leaves it at 100.
    return calc.GetValueFromPercent(static_cast<int>(sum), bonus + 100);
}

// ---------------------------------------------------------------------------------------------------
// Entering and the lists

void CardComposeUI::onEnter() {
    UIPageBase::onEnter();
    engine::NotificationCenter& center = engine::NotificationCenter::getInstance();
    // Cards report touches through the notification center, not by a direct call; onExit removes
    // both observers again.
    center.addObserver(this, &CardComposeUI::onTouchLordCard, CardLord::kTouchNotification);
    center.addObserver(this, &CardComposeUI::onShopTouchEnable, CardLordAnimation::kShopTouchNotification);
    schedule(&CardComposeUI::update, kUpdateInterval);
    schedule(&CardComposeUI::gaugeStep, 0.0f);
    // Read once and handed to each CreateCard call, so the layout is not read again for every
    // card.
    if (m_cardLayout.empty()) m_cardLayout = CardLord::ReadLayoutData();

    Account& account = TheAccount();
    // On the account's first visit the box follows the collection's size: on with 50 lords, off
    // with 51. Later visits take the setting that onExit stored.
    if (account.composeFlag) {
        m_checkBox = engine::UserDefault::getInstance().getBoolForKey(kCheckBoxSetting, false);
    } else {
        m_checkBox = account.lordCards.size() <= kCheckBoxLimit;
    }
    account.composeFlag = true;
    showCheckBox();

    TextManager* texts = TextManager::Instance();
    for (int k = 0; k < 5; ++k)
        Write(_tStatic[k], texts->GetText(kStatKeys[k]));
    Write(_tStaticCardEmpty, texts->GetText("ui_compose_target_card_select"));
    SetControlButtonLabel(_btnGoShop, texts->GetText("ui_shop_go_cardshop_button_title"));
    SetControlButtonLabel(_btnCompose, texts->GetText("scene_composelord_compose_button_label"));
    SetControlButtonLabel(_btnSort, texts->GetText("ui_sort_grade"));
    SetControlButtonLabel(_btnPromotion, texts->GetText("ui_promotioncard_promotion"));
    Write(_tAllLordCard, texts->GetText("composeui_allcard"));

    // Made once and kept; it stays hidden until setTargetCard gives it a record.
    if (m_targetCard == nullptr && _nodeTargetCard != nullptr) {
        m_targetCard = CardLord::CreateCard(this, m_cardLayout);
        if (m_targetCard != nullptr) {
            m_targetCard->retain();
            m_targetCard->setVisible(false);
            _nodeTargetCard->addChild(m_targetCard);
        }
    }
    buildList();
    // The pools are filled in a later scheduler step, with the buttons off and the indicator
    // started until loadStep ends.
    if (!m_list.empty()) {
        m_loading = 1;
        SetEnableButton(false);
        IndicatorManager::Instance()->Start(this);
        scheduleOnce(&CardComposeUI::loadStep, 0.0f);
    }
    refreshTargetCardStats(0);
    refreshComposeInfo();
    Show(_nFreeGeneralCard, account.userInfo.freeLordCard);
    // With no lords loadStep is not scheduled, so the tutorial check has to be made here.
    if (m_list.empty()) runTutorialIfAsked();
}

// Undoes what onEnter set up and stores the check box for the next visit. Removing the tutorial
// here also undims the lobby if the page is left in the middle of it.
void CardComposeUI::onExit() {
    engine::NotificationCenter::getInstance().removeObserver(this, CardLord::kTouchNotification);
    engine::NotificationCenter::getInstance().removeObserver(this, CardLordAnimation::kShopTouchNotification);
    unschedule(&CardComposeUI::update);
    unschedule(&CardComposeUI::gaugeStep);
    unschedule(&CardComposeUI::loadStep);
    engine::UserDefault::getInstance().setBoolForKey(kCheckBoxSetting, m_checkBox);
    removeTutorial();
    UIPageBase::onExit();
}

// Copies four fields per lord, in the account's order. The promotion slots are left out, so code
// that needs them must fetch the account's record, as onTouchLordCard does for the target. Callers
// sort afterwards.
void CardComposeUI::buildList() {
    m_list.clear();
    for (const auto& entry : TheAccount().lordCards) {
        if (entry.second == nullptr) continue;
        _InvenLordCardInfo reduced;
        reduced.uid = entry.second->uid;
        reduced.lordId = entry.second->lordId;
        reduced.level = entry.second->level;
        reduced.exp = entry.second->exp;
        m_list.push_back(reduced);
    }
}

// Creates two cards per lord, because the same lord can be in the row and in the grid at once and
// a node has just one parent.
void CardComposeUI::loadStep(float) {
    for (std::size_t i = 0; i < m_list.size(); ++i) {
        CardLord* row = CardLord::CreateCard(this, m_cardLayout);
        CardLord* stuff = CardLord::CreateCard(this, m_cardLayout);
        // Stopping before either card is stored keeps the two pools equally long. The lists show
        // no more cards than the pools hold.
        if (row == nullptr || stuff == nullptr) break;
        row->setVisible(false);
        row->retain();
        m_rowPool.push_back(row);
        stuff->setVisible(false);
        stuff->retain();
        m_stuffPool.push_back(stuff);
        if (m_holder != nullptr) m_holder->addChild(stuff);
    }
    sortLordList(SortType::Grade);
    SetEnableButton(true);
    refreshComposeInfo();
    // onSort does nothing until this is 3, so the row is not sorted before its cards exist.
    m_loading = 3;
    IndicatorManager::Instance()->Stop();
    // Comes last because the tutorial turns the buttons off; the SetEnableButton(true) above would
    // turn them back on.
    runTutorialIfAsked();
}

// ---------------------------------------------------------------------------------------------------
// The story challenge's tutorial

void CardComposeUI::runTutorialIfAsked() {
    // Starts the overlay when the story mode has named a stage and that stage's mission is the
    // compose one. A stage of 0 means nothing was asked, and an overlay already present is not
    // started twice.
    StoryModeManager* story = StoryModeManager::Instance();
    if (m_tutorial != nullptr || story->m_lobbyPageStage == 0) return;
    const auto* stages = DataManager::Instance()->GetTable<StoryAreaData>("conquest_new_stage");
    const _STORY_AREA_DATA* stage = stages != nullptr ? stages->GetData(story->m_lobbyPageStage) : nullptr;
    if (stage == nullptr || stage->missionType != kComposeMission) return;
    SystemTutorialUI* overlay = SystemTutorialUI::Load(this, false);
    if (overlay == nullptr) return;
    addChild(overlay, SystemTutorialUI::kTopZOrder);
    engine::safeAssign(m_tutorial, overlay);
    SendToLobby_Background_Disable();
    // Remembers that this page dimmed the lobby for the tutorial, so removeTutorial undims it
    // once.
    m_tutorialDimmed = true;
    SetEnableButton(false);
    SystemTutorialUI::Start(kComposeTutorial);
    overlay->Begin();
}

// Polled by update. The tutorial's type and progress are static, so the type is checked to react
// to the compose tutorial and no other.
void CardComposeUI::endTutorialIfDone() {
    if (m_tutorial == nullptr || SystemTutorialUI::_tutorialType != kComposeTutorial ||
        !SystemTutorialUI::_stepComplete)
        return;
    SystemTutorialUI::Finish();
    removeTutorial();
    SetEnableButton(true);
    // Cleared on completion, so the next visit does not start the tutorial again. Leaving the page
    // early does not clear it here.
    StoryModeManager::Instance()->m_lobbyPageStage = 0;
}

// Can be called with no tutorial running: the overlay and the dimming are each checked for
// themselves.
void CardComposeUI::removeTutorial() {
    if (m_tutorial != nullptr) {
        m_tutorial->removeFromParentAndCleanup(true);
        engine::safeRelease(m_tutorial);
    }
    // A dimmed lobby is always undimmed.
    if (m_tutorialDimmed) {
        m_tutorialDimmed = false;
        SendToLobby_Background_Enable();
    }
}

// Sorts m_list in place and shows the result in the row. The sort is stable, so lords that compare
// equal keep the order buildList gave them.
void CardComposeUI::sortLordList(int type) {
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
        // Takes the grade order and any value that is not one of the two above.
        default:
            std::stable_sort(m_list.begin(), m_list.end(), SortLordGradeCompare);
            break;
    }
    SetControlButtonLabel(_btnSort, TextManager::Instance()->GetText(title));
    refreshLordScroll();
    refreshLordState();
}

// Puts the sorted lords side by side in a new container. Card i of the pool simply takes on record
// i, so a pool card is not tied to one lord and is set again at each refresh.
void CardComposeUI::refreshLordScroll() {
    if (_scrollLordList == nullptr) return;
    engine::Layer* layer = engine::Layer::create();
    layer->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    // The cards must leave the old container before they can be added to the new one; passing
    // false keeps their actions and schedules.
    for (CardLord* card : m_rowPool)
        card->removeFromParentAndCleanup(false);
    m_placed.clear();
    const std::int32_t equipped = EquippedId();
    engine::Size size;
    // Slot 0 is kept for the equipped lord, so the others start at 1. Four lords with the equipped
    // one third in the list get slots 1, 2, 0, 3, and k ends at 4, the width of the row in cards.
    int k = 1;
    const std::size_t count = std::min(m_list.size(), m_rowPool.size());
    for (std::size_t i = 0; i < count; ++i) {
        CardLord* card = m_rowPool[i];
        card->Set(m_list[i]);
        card->setScale(kRowScale);
        card->setVisible(true);
        size = card->getContentSize();
        if (m_list[i].uid == equipped) {
            card->setPosition(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
        } else {
            card->setPosition(
                engine::Vec2(size.width / 2.0f + static_cast<float>(k) * size.width, size.height / 2.0f));
            ++k;
        }
        layer->addChild(card);
        m_placed.push_back(card);
    }
    layer->setContentSize(engine::Size(static_cast<float>(k) * size.width, size.height));
    _scrollLordList->setContainer(layer);
    Write(_tMaxCardCount, "200");
    Write(_tCurrentCardCount, std::to_string(m_placed.size()));
    // The gradation and the counter's parent node are lifted just above the list, so the cards do
    // not cover them.
    const int z = _scrollLordList->getZOrder() + 1;
    if (_tMaxCardCount != nullptr && _tMaxCardCount->getParent() != nullptr)
        _tMaxCardCount->getParent()->setZOrder(z);
    if (_nGradation != nullptr) _nGradation->setZOrder(z);
}

// Sets label and light of the cards in the row after a change of target or order. Being the target
// wins over being equipped, so an equipped target is shown as selected.
void CardComposeUI::refreshLordState() {
    const std::int32_t equipped = EquippedId();
    const _LORD_DATA* targetRow = m_hasTarget ? LordRow(m_target.lordId) : nullptr;
    for (CardLord* card : m_placed) {
        const std::int32_t uid = card->GetRecord().uid;
        if (m_hasTarget) {
            card->SetState(uid == m_target.uid ? LORDCARD_LABEL_SELECTED
                           : uid == equipped   ? LORDCARD_LABEL_EQUIPED
                                               : LORDCARD_LABEL_NONE);
            const _LORD_DATA* row = LordRow(card->GetRecord().lordId);
            // The light goes down on lords whose name differs from the target's. The comparison
            // uses the name, whereas Materials compares uniqueId.
            card->SetDownLight(row == nullptr || targetRow == nullptr || row->name != targetRow->name);
        } else {
            card->SetState(uid == equipped ? LORDCARD_LABEL_EQUIPED : LORDCARD_LABEL_NONE);
            card->SetDownLight(false);
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Target and materials

void CardComposeUI::onTouchLordCard(engine::Ref* object) {
    // Both lists send the same notification, and the card's parent tells which one it came from.
    // The row picks the target, the grid ticks a material, and any other parent, such as that of
    // the large target card, is ignored. Nothing is accepted during a request, a question or an
    // animation.
    if (m_state != STATE_IDLE || m_busy) return;
    auto* card = dynamic_cast<CardLord*>(object);
    if (card == nullptr) return;
    engine::Node* parent = card->getParent();
    if (_scrollLordList != nullptr && parent != nullptr && parent == _scrollLordList->getContainer()) {
        // The account's record, with every field (the promotion slots among them).
        const std::shared_ptr<_InvenLordCardInfo> record =
            TheAccount().GetLordCardInfo(card->GetRecord().uid);
        if (record != nullptr) setTargetCard(*record);
        return;
    }
    if (_scrollStuffList == nullptr || parent == nullptr || parent != _scrollStuffList->getContainer())
        return;
    // refreshComposeInfo hides the cost node when the target is at its top level, so materials
    // cannot be ticked then.
    if (_nComposeCost == nullptr || !_nComposeCost->isVisible()) return;
    // A card scrolled out of the grid's view is not there to be touched.
    const engine::Vec2 at = _scrollStuffList->convertToNodeSpace(card->convertToWorldSpace(engine::Vec2()));
    const engine::Size view = _scrollStuffList->getViewSize();
    if (at.x < 0.0f || at.y < 0.0f || at.x > view.width || at.y > view.height) return;
    // A reference into the card's own record: changing it is what selects the material, as
    // GetSelectedMaterials reads these flags.
    bool& flag = card->Record().lordCardFlag;
    // Unticking is always possible, while a new tick needs the present selection to be below
    // kMaxMaterials.
    if (flag) {
        flag = false;
    } else if (GetSelectedMaterials().size() < static_cast<std::size_t>(kMaxMaterials)) {
        flag = true;
    }
    refreshCheckMarks();
    refreshComposeInfo();
}

// Makes a full account record the target and refreshes what depends on it. refreshComposeInfo
// comes last because it counts the ticks that refreshStuffs has just cleared.
void CardComposeUI::setTargetCard(const _InvenLordCardInfo& record) {
    m_target = record;
    m_hasTarget = true;
    // Starts the preview at the card's own level, so refreshComposeInfo does not take the change
    // of target for a level gained or lost.
    m_previewLevel = record.level;
    if (m_targetCard != nullptr) {
        m_targetCard->Set(record);
        m_targetCard->setVisible(true);
        m_targetCard->SetButtonEnable(false);
    }
    Show(_tStaticCardEmpty, false);
    refreshTargetCardStats(record.level);
    refreshLordState();
    refreshStuffs();
    refreshComposeInfo();
}

// There is no separate selection list; the ticked cards of the grid are the selection, copied in
// the order shown.
std::vector<_InvenLordCardInfo> CardComposeUI::GetSelectedMaterials() const {
    std::vector<_InvenLordCardInfo> selected;
    for (const CardLord* card : m_shownStuff)
        if (card->GetRecord().lordCardFlag) selected.push_back(card->GetRecord());
    return selected;
}

// Rebuilds the material grid for the present target and check box. All pool cards are first parked
// in the hidden holder, then as many as are needed move to the new container. Ticks do not survive
// this, so the callers refresh the compose information next.
void CardComposeUI::refreshStuffs() {
    m_shownStuff.clear();
    if (_scrollStuffList == nullptr) return;
    engine::Layer* layer = engine::Layer::create();
    layer->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    for (CardLord* card : m_stuffPool) {
        card->removeFromParentAndCleanup(false);
        card->setVisible(false);
        if (m_holder != nullptr) m_holder->addChild(card);
    }
    if (!m_hasTarget) {
        // Without a target the grid gets an empty container.
        _scrollStuffList->setContainer(layer);
        return;
    }
    // The box decides whether unrelated lords are offered too.
    const std::vector<_InvenLordCardInfo> materials = Materials(m_list, m_target, EquippedId(), m_checkBox);
    engine::Size size;
    const std::size_t count = std::min(materials.size(), m_stuffPool.size());
    for (std::size_t i = 0; i < count; ++i) {
        CardLord* card = m_stuffPool[i];
        card->removeFromParentAndCleanup(false);
        card->setScale(kMaterialScale);
        card->Set(materials[i]);
        card->Record().lordCardFlag = false;
        card->SetState(LORDCARD_LABEL_NONE);
        card->SetDownLight(false);
        card->setVisible(true);
        size = card->getContentSize();
        const int column = static_cast<int>(i) % kColumns;
        const int row = static_cast<int>(i) / kColumns;
        card->setPosition(engine::Vec2(size.width / 2.0f + static_cast<float>(column) * size.width,
                                       size.height / 2.0f - static_cast<float>(row) * size.height));
        layer->addChild(card);
        m_shownStuff.push_back(card);
    }
    // Rounded up, so a single card beyond full rows gets a row of its own.
    const int rows = (static_cast<int>(count) + kColumns - 1) / kColumns;
    // The rows were laid downwards from the first; this lifts them until the last one rests at the
    // bottom. Three rows of height 100 go from 50, -50, -150 to 250, 150, 50.
    for (CardLord* card : m_shownStuff)
        card->setPosition(card->getPosition() +
                          engine::Vec2(0.0f, static_cast<float>(rows - 1) * size.height));
    layer->setContentSize(engine::Size(kColumns * size.width, static_cast<float>(rows) * size.height));
    _scrollStuffList->setContainer(layer);
    // Scrolls to the first row, which is at the top of the content. A content height of 300 in a
    // view of 180 gives an offset of -120; content of 100 gives +80, which still puts the row at
    // the view's top edge.
    _scrollStuffList->setContentOffset(engine::Vec2(
        0.0f, -(layer->engine::Node::getContentSize().height - _scrollStuffList->getViewSize().height)));
    if (_nStuffFrame != nullptr) _nStuffFrame->setZOrder(_scrollStuffList->getZOrder() + 1);
    refreshCheckMarks();
}

void CardComposeUI::refreshCheckMarks() {
    for (CardLord* card : m_shownStuff)
        card->SetCheckBoxVisible(card->GetRecord().lordCardFlag);
}

// ---------------------------------------------------------------------------------------------------
// The preview

void CardComposeUI::refreshTargetCardStats(int level) {
    // Shows the target's five stats at the given level, where 0 stands for the level the card has.
    // Without a target, or with an unknown lord, the values, bars and level are hidden.
    const _LORD_DATA* row = m_hasTarget ? LordRow(m_target.lordId) : nullptr;
    for (int k = 0; k < 5; ++k) {
        Show(_tValue[k], row != nullptr);
        Show(_nGage[k], row != nullptr);
    }
    Show(_tTargetCardLevel, row != nullptr);
    if (row == nullptr) return;
    const int shown = level == 0 ? m_target.level : level;
    for (int k = 0; k < 5; ++k) {
        const int stat = ChangeLordUI::getLordStat(*row, shown, k);
        Write(_tValue[k], std::to_string(stat));
        // A stat of 45 fills 0.45 of the bar, and 100 or more fills it completely.
        if (_nGage[k] != nullptr)
            _nGage[k]->setScaleX(std::min(1.0f, std::max(0.0f, static_cast<float>(stat) * 0.01f)));
    }
    // Writes the card's own level; refreshComposeInfo puts the previewed level over it when it is
    // done.
    Write(_tTargetCardLevel, std::to_string(m_target.level));
}

// The percentage is written at once, while the bar itself moves there over the next frames in
// gaugeStep.
void CardComposeUI::setGaugeGoal(float goal) {
    m_gaugeGoal = goal;
    Write(_tValueExpectedLevelRate, FloatToString(goal * 100.0f, 2) + "%");
    m_gaugeAnimating = true;
}

// Recomputes cost, buttons, previewed level and gauge from the target and the ticked materials. It
// is called after anything that changes one of these, and SetEnableButton(true) relies on it to
// set the right button states.
void CardComposeUI::refreshComposeInfo() {
    const std::vector<_InvenLordCardInfo> selected = GetSelectedMaterials();
    const int cost = StuffCost(selected);
    const _LORD_DATA* row = m_hasTarget ? LordRow(m_target.lordId) : nullptr;
    const int maxLevel = row != nullptr ? MaxLevel(row->grade) : 0;
    // At the top level the page switches from composing to promotion. The test for a level above 0
    // keeps a missing experience table from making every card look finished.
    if (row != nullptr && m_target.level >= maxLevel && maxLevel > 0) {
        Show(_nComposeCost, false);
        Show(_btnCompose, false);
        Show(_btnPromotion, true);
        const _COMPOSE_COST_DATA* costRow = CostRow(row->grade);
        if (_btnPromotion != nullptr)
            _btnPromotion->setEnabled(costRow != nullptr && costRow->promotable != 0 && !row->materialOnly);
    } else {
        Show(_nComposeCost, true);
        Show(_btnCompose, true);
        Show(_btnPromotion, false);
        // No ticked material means a cost of 0, which leaves the button off.
        if (_btnCompose != nullptr) _btnCompose->setEnabled(cost > 0);
    }
    Write(_tValueComposeCost, IntToStringComma(cost));
    // Without a target the gauge is put to empty directly, with no movement and no level
    // remembered.
    if (row == nullptr) {
        Write(_tTargetCardLevel, "0");
        if (_nGageExpectedLevel != nullptr) _nGageExpectedLevel->setScaleX(0.0f);
        m_gaugeValue = 0.0f;
        m_gaugeGoal = 0.0f;
        Write(_tValueExpectedLevelRate, FloatToString(0.0f, 2) + "%");
        m_previewLevel = 0;
        m_gaugeAnimating = false;
        return;
    }
    const ExpLordData* exp = ExpTable();
    // Experience is a running total over the levels, which is why the level's own starting amount
    // is subtracted further down.
    const int total = m_target.exp + StuffExp(m_target, selected, TheAccount().userInfo.level);
    // Experience never takes a card below the level it has.
    int level = exp != nullptr ? exp->GetLevelFromNeed(row->grade, total) : m_target.level;
    // Kept between the card's present level and its top level: a level 5 card with top level 20
    // whose total would reach 23 shows 20. If the top level is unknown and so 0, the present level
    // stays.
    level = std::max(static_cast<int>(m_target.level), std::min(level, maxLevel));
    const _EXP_LORD_DATA* span = exp != nullptr ? exp->GetData(row->grade, level) : nullptr;
    // The part of the level already filled: a total of 350 in a level that starts at 300 and spans
    // 200 gives 0.25.
    const float fraction = span != nullptr && span->span > 0
                               ? static_cast<float>(total - span->expNeeded) / static_cast<float>(span->span)
                               : 0.0f;
    if (level == maxLevel) {
        refreshTargetCardStats(maxLevel);
        setGaugeGoal(1.0f);
        if (m_targetCard != nullptr) m_targetCard->SetTargetLevelUp(maxLevel);
        // Must follow setGaugeGoal, which has just written a percentage into the same label.
        Write(_tValueExpectedLevelRate, TextManager::Instance()->GetText("lordcard_gage_max"));
    } else if (level == m_previewLevel) {
        // The same level as before: the bar moves straight to its new fraction.
        m_wrap = false;
        setGaugeGoal(fraction);
    } else if (m_previewLevel == maxLevel && level == maxLevel - 1) {
        // One step down from the top level, where the bar stands full. It can sink directly, from
        // 1.0 to 0.4 for example, without running through empty first.
        m_wrap = false;
        setGaugeGoal(fraction);
        refreshTargetCardStats(level);
        if (m_targetCard != nullptr) m_targetCard->SetTargetLevelUp(level);
    } else {
        // Any other change of level lets the bar run off one end and come back in at the other.
        // From level 5 at 0.3 to level 6 at 0.6 it rises past 1, restarts at 0 and climbs to 0.6.
        // A jump over several levels wraps once as well.
        m_wrap = true;
        m_wrapUp = level >= m_previewLevel;
        refreshTargetCardStats(level);
        if (m_targetCard != nullptr) m_targetCard->SetTargetLevelUp(level);
        setGaugeGoal(fraction);
    }
    Write(_tTargetCardLevel, std::to_string(level));
    // Kept for the next call, which compares against it to choose the bar's movement, so it must
    // be set after the branches above.
    m_previewLevel = level;
}

// Moves the bar towards its goal by two full lengths per second, so an empty bar fills in half a
// second. While m_wrap is set the goal is ignored and the bar runs to the end in the direction of
// m_wrapUp.
void CardComposeUI::gaugeStep(float dt) {
    if (!m_gaugeAnimating) return;
    const float step = 2.0f * dt;
    if (m_wrap) {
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
    } else if (m_gaugeValue < m_gaugeGoal) {
        // Clamped to the goal, here and in the falling case, so the bar lands on it exactly and
        // the equality test below can end the movement.
        m_gaugeValue = std::min(m_gaugeGoal, m_gaugeValue + step);
    } else {
        m_gaugeValue = std::max(m_gaugeGoal, m_gaugeValue - step);
    }
    if (!m_wrap && m_gaugeValue == m_gaugeGoal) m_gaugeAnimating = false;
    if (_nGageExpectedLevel != nullptr)
        _nGageExpectedLevel->setScaleX(std::min(1.0f, std::max(0.0f, m_gaugeValue)));
}

// ---------------------------------------------------------------------------------------------------
// Composing

void CardComposeUI::showNotice(int kind, bool twoButtons) {
    // Shows a dialog that update polls for its button. The lobby is dimmed while it is open, and
    // the update that reads the answer decides whether to undim it.
    NoticePopUpUI* notice = NoticePopUpUI::Load(kind, twoButtons, this);
    if (notice == nullptr) return;
    notice->SetOwnerPolled(true);
    engine::safeAssign(m_notice, notice);
    SendToLobby_Background_Disable();
}

// Checks the selection and either shows a notice, asks, or composes at once. An empty selection
// costs 0, so it passes the coin test and gets its own notice.
void CardComposeUI::onCompose(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(1);
    if (m_busy || m_state != STATE_IDLE || !m_hasTarget || m_notice != nullptr) return;
    const std::vector<_InvenLordCardInfo> selected = GetSelectedMaterials();
    const bool warning =
        std::any_of(selected.begin(), selected.end(), [](const _InvenLordCardInfo& material) {
            // One material at its top level or above grade 2 brings up the question: a grade 3
            // lord at level 1 does, a grade 2 lord below its top level does not.
            const _LORD_DATA* row = LordRow(material.lordId);
            return row != nullptr && (material.level >= MaxLevel(row->grade) || row->grade > 2);
        });
    if (TheAccount().userInfo.coin < static_cast<std::uint32_t>(StuffCost(selected))) {
        showNotice(kNoticeNoCoin, false);
    } else if (selected.size() > static_cast<std::size_t>(kMaxMaterials)) {
        showNotice(kNoticeTooMany, false);
    } else if (selected.empty()) {
        showNotice(kNoticeNoCard, false);
    } else if (warning) {
        showNotice(kNoticeWarning, true);
        m_state = STATE_COMPOSE_ASK;
    } else {
        compose();
    }
}

// Sends the target and the ticked uids, then waits for update to see the reply. The balance is
// noted first, so that the coin spent can be worked out afterwards.
void CardComposeUI::compose() {
    std::vector<std::int32_t> ids;
    for (const _InvenLordCardInfo& material : GetSelectedMaterials())
        ids.push_back(material.uid);
    m_keptCoin = TheAccount().userInfo.coin;
    m_payCash = false;
    m_state = STATE_COMPOSE_WAIT;
    LobbyServices::Get()->GetLobby().ComposeLordCard(m_target.uid, ids);
    IndicatorManager::Instance()->Start(this);
}

// Drives the page at each scheduled step: dialog answers first, then the end of an animation, then
// the replies from the lobby. m_state says which answer or reply is awaited, and m_busy covers the
// compose animation, during which the state is already idle.
void CardComposeUI::update(float) {
    endTutorialIfDone();
    if (m_notice != nullptr) {
        const int pressed = m_notice->GetPressedButton();
        if (pressed != NoticePopUpUI::PRESSED_NONE) {
            m_notice->removeFromParentAndCleanup(true);
            // m_notice must be empty again before other buttons work, as onCompose and onPromotion
            // refuse while it is set.
            engine::safeRelease(m_notice);
            if (pressed == NoticePopUpUI::PRESSED_OK && m_state == STATE_COMPOSE_ASK) {
                compose();  // the lobby stays dimmed until the compose is over
            } else if (pressed == NoticePopUpUI::PRESSED_OK && m_state == STATE_PROMOTE_ASK) {
                promote();
            } else {
                // Reached by a refusal and by closing a plain notice alike: the page goes back to
                // idle and the lobby is undimmed.
                m_state = STATE_IDLE;
                SetEnableButton(true);
                refreshComposeInfo();
                SendToLobby_Background_Enable();
            }
        }
    }
    // The target card's animation sets the length of the whole show; the materials' animations are
    // not waited for.
    if (m_busy && m_targetCard != nullptr && !m_targetCard->animating) endCompleteAnimation();
    if (m_state == STATE_PROMOTE_CHOOSE) readPromotionChoice();
    GameLobby& lobby = LobbyServices::Get()->GetLobby();
    if (m_state == STATE_COMPOSE_WAIT && lobby.command == GameLobbyType::kDoneCommand) {
        m_state = STATE_IDLE;
        IndicatorManager::Instance()->Stop();
        if (lobby.status == GameLobby::kSucceeded) {
            const std::uint32_t coin = TheAccount().userInfo.coin;
            // Reports the difference of balances, 5000 before and 4600 after giving 400. It is
            // computed in signed 64 bits, so a balance that rose meanwhile gives a negative number
            // instead of wrapping round.
            DataEyeManager::Instance()->LostCoin("null", "coin", static_cast<std::int64_t>(m_keptCoin) - coin,
                                                 coin);
            // From here m_busy, not m_state, blocks touches and buttons, until
            // endCompleteAnimation clears it.
            m_busy = true;
            if (m_targetCard != nullptr) m_targetCard->RunAnimation("CardLordCompose");
            for (CardLord* card : m_shownStuff)
                if (card->GetCheckBoxVisible()) card->RunAnimation("CardLordCompose");
            SendToLobby_Background_Disable();
            SetEnableButton(false);
        } else {
            showNotice(kNoticeFailed, false);
        }
    }
    if (m_state == STATE_PROMOTE_WAIT && lobby.command == GameLobbyType::kDoneCommand) {
        m_state = STATE_IDLE;
        IndicatorManager::Instance()->Stop();
        if (lobby.status == GameLobby::kSucceeded) {
            const _UserInfoDetail& user = TheAccount().userInfo;
            // The same currency that promote noted before sending, otherwise the difference would
            // mix two balances.
            const std::uint32_t balance = m_payCash ? user.cash : user.coin;
            DataEyeManager::Instance()->LostCoin("null", m_payCash ? "gold" : "coin",
                                                 static_cast<std::int64_t>(m_keptCoin) - balance, balance);
            // The reveal goes onto m_revealHost if one is set, else onto this page.
            engine::Node* host = m_revealHost != nullptr ? m_revealHost : this;
            CardLordAnimation* reveal = CardLordAnimation::Load(host);
            if (reveal != nullptr) {
                engine::safeAssign(m_reveal, reveal);
                host->addChild(reveal, kRevealZOrder);
                reveal->InitCardAni({lobby.promotedLordId}, 0);
                // The page stays disabled until the reveal's notification reaches
                // onShopTouchEnable, which finishes the promotion.
                SetEnableButton(false);
            } else {
                // With no reveal to wait for, the page is finished and refreshed right away.
                endCompleteAnimation();
            }
        } else {
            // Undimmed before the notice, which dims the lobby again for as long as it is open.
            SendToLobby_Background_Enable();
            showNotice(kNoticeFailed, false);
            SetEnableButton(true);
        }
    }
    StoryModeManager* story = StoryModeManager::Instance();
    // Asks for the story map once per pending message, and not before the page is at rest. The
    // flag is cleared when the message is gone, so the next one is passed on again.
    if (m_state == STATE_IDLE && !m_busy && story->GetUpdateMessage()) {
        if (!m_storyMapAsked) SendCallback(CALLBACK_OPEN_STORY_AREA_MAP);
        m_storyMapAsked = true;
    } else if (!story->GetUpdateMessage()) {
        m_storyMapAsked = false;
    }
}

// Common end of a compose and a promotion: unlocks the page, rebuilds the row from the account,
// selects the target again and scrolls to it. The list may now be shorter than the pools, and the
// cards left over simply stay unplaced.
void CardComposeUI::endCompleteAnimation() {
    SendToLobby_Background_Enable();
    m_busy = false;
    SetEnableButton(true);
    const std::int32_t target = m_target.uid;
    buildList();
    sortLordList(m_sortType);
    // The target again, read from the account: its new level and experience.
    const std::shared_ptr<_InvenLordCardInfo> record = TheAccount().GetLordCardInfo(target);
    if (record != nullptr) setTargetCard(*record);
    // The target's card at the left edge of the row, as far as the row reaches.
    if (_scrollLordList == nullptr) return;
    engine::Node* container = _scrollLordList->getContainer();
    for (CardLord* card : m_placed) {
        if (card->GetRecord().uid != target || container == nullptr) continue;
        const float w = card->getContentSize().width;
        // The qualified call takes the size from the base Node, whatever an overriding version
        // would return.
        const float content = container->engine::Node::getContentSize().width;
        const float view = _scrollLordList->getViewSize().width;
        // With cards 100 wide, the one in slot 3 is centred at 350 and needs an offset of -300.
        float x = w / 2.0f - card->getPosition().x;
        // Stops at the row's end. For content 1000 and view 500, an offset of -800 would leave 200
        // of the row in view, so it becomes -500. A row narrower than the view stays at 0.
        if (x + content < view) x = content > view ? -(content - view) : 0.0f;
        _scrollLordList->setContentOffset(engine::Vec2(x, 0.0f));
    }
}

// ---------------------------------------------------------------------------------------------------
// The other buttons

// The promotion: the coin-or-cash choice first, then the question, then the request.
void CardComposeUI::onPromotion(engine::Ref*, engine::ControlEvent) {
    // Also refuses while a notice or an earlier choice is still open.
    if (m_state != STATE_IDLE || m_busy || !m_hasTarget || m_notice != nullptr || m_charge != nullptr) return;
    const _LORD_DATA* row = LordRow(m_target.lordId);
    if (row == nullptr) return;
    CardChargePopUp* charge = CardChargePopUp::Load(this);
    if (charge == nullptr) return;
    charge->SetPromotion(row->grade);
    engine::safeAssign(m_charge, charge);
    addChild(charge, kChargeZOrder);
    m_state = STATE_PROMOTE_CHOOSE;
    SetEnableButton(false);
    // The lobby stays dimmed from here through the choice, the question and the request; each way
    // out undims it.
    SendToLobby_Background_Disable();
}

// Polled by update until the pop-up has a choice. A missing pop-up counts as cancelled, so the
// page cannot wait for it for ever.
void CardComposeUI::readPromotionChoice() {
    const int choice = m_charge != nullptr ? m_charge->GetChoice() : CardChargePopUp::CHOICE_CANCEL;
    if (choice == CardChargePopUp::CHOICE_NONE) return;
    closeChargePopUp();
    // Anything but the two payments is a cancel and returns the page to idle.
    if (choice != CardChargePopUp::CHOICE_FIRST && choice != CardChargePopUp::CHOICE_SECOND) {
        m_state = STATE_IDLE;
        SetEnableButton(true);
        refreshComposeInfo();
        SendToLobby_Background_Enable();
        return;
    }
    m_payCash = choice == CardChargePopUp::CHOICE_SECOND;
    // Paid with coin, a card whose promotion slots are taken asks whether to reset them.
    const bool reset =
        !m_payCash && (m_target.promote[0] != 0 || m_target.promote[1] != 0 || m_target.promote[2] != 0);
    // The reset case changes the question's text alone; promote sends the same request for both.
    NoticePopUpUI* notice = NoticePopUpUI::Load(
        "ui_notice_common_title", reset ? "promotion_init_question" : "promotion_question", true, this);
    // Without the question nothing is sent, and the page is unlocked as after a cancel.
    if (notice == nullptr) {
        m_state = STATE_IDLE;
        SetEnableButton(true);
        SendToLobby_Background_Enable();
        return;
    }
    notice->SetOwnerPolled(true);
    engine::safeAssign(m_notice, notice);
    m_state = STATE_PROMOTE_ASK;
}

void CardComposeUI::closeChargePopUp() {
    if (m_charge == nullptr) return;
    // The pop-up may have left the page already; then just the reference is dropped.
    if (m_charge->getParent() != nullptr) m_charge->removeFromParentAndCleanup(true);
    engine::safeRelease(m_charge);
}

// Notes the balance of the chosen currency, then sends the request with 1 for cash or 0 for coin.
// The reply is handled in update.
void CardComposeUI::promote() {
    const _UserInfoDetail& user = TheAccount().userInfo;
    m_keptCoin = m_payCash ? user.cash : user.coin;
    m_state = STATE_PROMOTE_WAIT;
    LobbyServices::Get()->GetLobby().PromoteLordCard(m_target.uid, m_payCash ? 1 : 0);
    IndicatorManager::Instance()->Start(this);
}

// Ends a promotion when the card animation reports "1". Without a reveal of this page the
// notification is ignored, and releasing m_reveal first means a second one does nothing.
void CardComposeUI::onShopTouchEnable(engine::Ref* value) {
    auto* text = dynamic_cast<engine::String*>(value);
    if (text == nullptr || text->getString() != "1" || m_reveal == nullptr) return;
    engine::safeRelease(m_reveal);
    endCompleteAnimation();
}

void CardComposeUI::onGoShop(engine::Ref*, engine::ControlEvent) {
    if (m_state != STATE_IDLE || m_busy) return;
    SendToLobby_GotoShop(SCENEINDEX_SHOP_LORD_CARD);
}

// Steps to the next of three orders. The list is read again first, so ties follow the account's
// order and not the previous sort. The material grid is left alone, so its ticks stay.
void CardComposeUI::onSort(engine::Ref*, engine::ControlEvent) {
    if (m_state != STATE_IDLE || m_busy || m_loading != 3) return;
    buildList();
    sortLordList((m_sortType + 1) % 3);
}

// Switches between related materials and all of them. Rebuilding the grid drops the ticks, so cost
// and preview have to be refreshed as well.
void CardComposeUI::onBtn_AllLordCard(engine::Ref*, engine::ControlEvent) {
    if (m_state != STATE_IDLE || m_busy) return;
    m_checkBox = !m_checkBox;
    showCheckBox();
    refreshStuffs();
    refreshComposeInfo();
}

void CardComposeUI::onBtn_Help(engine::Ref*, engine::ControlEvent) {
    SendCallback(CALLBACK_HELP);
}

// The same picture is set for three button states, so the box still shows its value when pressed
// or disabled.
void CardComposeUI::showCheckBox() {
    if (_btnAllLordCard == nullptr) return;
    const char* frame = m_checkBox ? kCheckOn : kCheckOff;
    for (engine::ControlState state :
         {engine::ControlState::Normal, engine::ControlState::Highlighted, engine::ControlState::Disabled})
        _btnAllLordCard->setBackgroundSpriteFrameForState(frame, state);
}

// Locks or unlocks the buttons, both lists and the cards in them. The help button is not among
// them and keeps its state.
void CardComposeUI::SetEnableButton(bool on) {
    for (engine::ControlButton* button : {_btnAllLordCard, _btnCompose, _btnGoShop, _btnSort, _btnPromotion})
        if (button != nullptr) button->setEnabled(on);
    if (_scrollLordList != nullptr) _scrollLordList->setTouchEnabled(on);
    if (_scrollStuffList != nullptr) _scrollStuffList->setTouchEnabled(on);
    for (CardLord* card : m_placed)
        card->SetButtonEnable(on);
    for (CardLord* card : m_shownStuff)
        card->SetButtonEnable(on);
    // The loop has enabled compose and promotion unconditionally; this sets them back to what the
    // target and the selection allow.
    if (on) refreshComposeInfo();
}

// Null means either an unknown name or a member the layout has not bound.
engine::Node* CardComposeUI::GetMember(const std::string& name) const {
    for (const auto& member : GetDeclaredMembers())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

// Stores a layout node in the member of the same name; each macro line returns when its name
// matches, so false means the name is unknown here. A new member belongs here, in
// GetDeclaredMembers and in the destructor.
bool CardComposeUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    if (target == this) {
        for (int k = 0; k < 5; ++k) {
            const std::string stat = kStatNames[k];
            LAYOUT_BIND_MEMBER(this, "_tValue" + stat, _tValue[k]);
            LAYOUT_BIND_MEMBER(this, "_tStatic" + stat, _tStatic[k]);
            LAYOUT_BIND_MEMBER(this, "_nGage" + stat, _nGage[k]);
        }
    }
    LAYOUT_BIND_MEMBER(this, "_scrollLordList", _scrollLordList);
    LAYOUT_BIND_MEMBER(this, "_scrollStuffList", _scrollStuffList);
    LAYOUT_BIND_MEMBER(this, "_btnSort", _btnSort);
    LAYOUT_BIND_MEMBER(this, "_tStaticCardEmpty", _tStaticCardEmpty);
    LAYOUT_BIND_MEMBER(this, "_nGageExpectedLevel", _nGageExpectedLevel);
    LAYOUT_BIND_MEMBER(this, "_tTargetCardLevel", _tTargetCardLevel);
    LAYOUT_BIND_MEMBER(this, "_tValueExpectedLevelRate", _tValueExpectedLevelRate);
    LAYOUT_BIND_MEMBER(this, "_nodeTargetCard", _nodeTargetCard);
    LAYOUT_BIND_MEMBER(this, "_tCurrentCardCount", _tCurrentCardCount);
    LAYOUT_BIND_MEMBER(this, "_tMaxCardCount", _tMaxCardCount);
    LAYOUT_BIND_MEMBER(this, "_btnCompose", _btnCompose);
    LAYOUT_BIND_MEMBER(this, "_tValueComposeCost", _tValueComposeCost);
    LAYOUT_BIND_MEMBER(this, "_btnGoShop", _btnGoShop);
    LAYOUT_BIND_MEMBER(this, "_nFreeGeneralCard", _nFreeGeneralCard);
    LAYOUT_BIND_MEMBER(this, "_tAllLordCard", _tAllLordCard);
    LAYOUT_BIND_MEMBER(this, "_btnAllLordCard", _btnAllLordCard);
    LAYOUT_BIND_MEMBER(this, "_nGradation", _nGradation);
    LAYOUT_BIND_MEMBER(this, "_nStuffFrame", _nStuffFrame);
    LAYOUT_BIND_MEMBER(this, "_btnHelp", _btnHelp);
    LAYOUT_BIND_MEMBER(this, "_nComposeCost", _nComposeCost);
    LAYOUT_BIND_MEMBER(this, "_btnPromotion", _btnPromotion);
    return false;
}

// Maps the handler names used in the layout to methods; an unknown name gives an empty handler.
engine::Control::Handler CardComposeUI::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onCompose", CardComposeUI::onCompose);
    LAYOUT_BIND_HANDLER(this, "onPromotion", CardComposeUI::onPromotion);
    LAYOUT_BIND_HANDLER(this, "onGoShop", CardComposeUI::onGoShop);
    LAYOUT_BIND_HANDLER(this, "onSort", CardComposeUI::onSort);
    LAYOUT_BIND_HANDLER(this, "onBtn_AllLordCard", CardComposeUI::onBtn_AllLordCard);
    LAYOUT_BIND_HANDLER(this, "onBtn_Help", CardComposeUI::onBtn_Help);
    return {};
}

// Lists the names assignMember accepts with their present nodes, including null for those not
// bound. GetMember searches this list.
IBoundMemberList::Members CardComposeUI::GetDeclaredMembers() const {
    Members members = {{"_scrollLordList", _scrollLordList},
                       {"_scrollStuffList", _scrollStuffList},
                       {"_btnSort", _btnSort},
                       {"_tStaticCardEmpty", _tStaticCardEmpty},
                       {"_nGageExpectedLevel", _nGageExpectedLevel},
                       {"_tTargetCardLevel", _tTargetCardLevel},
                       {"_tValueExpectedLevelRate", _tValueExpectedLevelRate},
                       {"_nodeTargetCard", _nodeTargetCard},
                       {"_tCurrentCardCount", _tCurrentCardCount},
                       {"_tMaxCardCount", _tMaxCardCount},
                       {"_btnCompose", _btnCompose},
                       {"_tValueComposeCost", _tValueComposeCost},
                       {"_btnGoShop", _btnGoShop},
                       {"_nFreeGeneralCard", _nFreeGeneralCard},
                       {"_tAllLordCard", _tAllLordCard},
                       {"_btnAllLordCard", _btnAllLordCard},
                       {"_nGradation", _nGradation},
                       {"_nStuffFrame", _nStuffFrame},
                       {"_btnHelp", _btnHelp},
                       {"_nComposeCost", _nComposeCost},
                       {"_btnPromotion", _btnPromotion}};
    for (int k = 0; k < 5; ++k) {
        const std::string stat = kStatNames[k];
        members.emplace_back("_tValue" + stat, _tValue[k]);
        members.emplace_back("_tStatic" + stat, _tStatic[k]);
        members.emplace_back("_nGage" + stat, _nGage[k]);
    }
    return members;
}
