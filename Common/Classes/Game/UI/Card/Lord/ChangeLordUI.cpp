/*
 * Shows the owned lord cards in a one-row strip beside two detail boxes, one for the equipped lord
 * and one for the touched lord, and asks the lobby service to swap them. Account records are
 * reduced into m_list, a pool of card nodes is built one tick after entering, and sorting pairs
 * list entry i with pool card i before laying out the strip. Touches arrive as notifications and
 * end in selectLord, while the answer to an equip request is polled in update. The equipped stats
 * have to be refreshed before the selected ones, which are drawn as a difference from them.
 * SetEnableButton also switches the equip button, so code that unlocks the page has to work out
 * that button's state again afterwards.
 */
#include "Common/Classes/Game/UI/Card/Lord/ChangeLordUI.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Card/Lord/CardLord.h"
#include "Common/Classes/Game/UI/Card/Lord/LordSkillPopUp.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SortCompare.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// The answer to an equip request, the tutorial's progress and the notice are all polled, so this
// is also the longest usual delay before the page reacts to them.
constexpr float kUpdateInterval = 1.0f / 30.0f;
constexpr int kPopUpZOrder = 10;
// These are the middle parts of layout member names, so the spelling has to match the layout file.
// The order is shared with kStatKeys, baseStat and statUpKey, which are all read with the same
// index.
const char* const kStatNames[ChangeLordUI::StatType::Count] = {"Soldier", "Building", "Life", "Fortress",
                                                               "DiceControl"};
const char* const kStatKeys[ChangeLordUI::StatType::Count] = {
    "lord_stat_text_soldier", "lord_stat_text_building", "lord_stat_text_life", "lord_stat_text_fortress",
    "lord_stat_text_dicecontrol"};

// The result is null when the table is absent, and callers treat a null row as having no lord
// data.
const _LORD_DATA* LordRow(int lordId) {
    const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
    return lords != nullptr ? lords->GetData(lordId) : nullptr;
}

// Layout members stay null when the file does not supply them, so this and Write let the refresh
// methods run without a check at each use.
void Show(engine::Node* node, bool on) {
    if (node != nullptr) node->setVisible(on);
}

void Write(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

Account& TheAccount() {
    return LobbyServices::Get()->GetAccount();
}

// Read from the account on each call, unlike m_equipped, which keeps the id last put into the
// equipped box. The cast brings it to the width of the card uids it is compared with.
std::int32_t EquippedId() {
    return static_cast<std::int32_t>(TheAccount().userInfo.deck.lord);
}

}  // namespace

// The caller gets an autoreleased page and has to retain it or add it to a parent to keep it. When
// init fails the page is not yet in the autorelease pool, so it is deleted directly.
ChangeLordUI* ChangeLordUI::create() {
    auto* page = new ChangeLordUI();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

// The class is registered under the loader name first, so that the reader can build this type for
// the file's root. A file that fails to load and a root of another type both end as null here.
ChangeLordUI* ChangeLordUI::Load(engine::Node* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<ChangeLordUI>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* page = dynamic_cast<ChangeLordUI*>(reader->readNodeGraphFromFile(kLayoutFile, owner));
    if (page == nullptr) engine::logError("change lord: %s could not be read", kLayoutFile);
    return page;
}

// Gives back the references held on cards, overlays and bound layout members. The skill pop-up is
// not among them, because the page holds it only as a child.
ChangeLordUI::~ChangeLordUI() {
    for (CardLord*& card : m_pool)
        engine::safeRelease(card);
    engine::safeRelease(m_equippedCard);
    engine::safeRelease(m_selectedCard);
    engine::safeRelease(m_tutorial);
    engine::safeRelease(m_notice);
    for (engine::Node** slot : std::initializer_list<engine::Node**>{
             &_nGradation, &_nLordCount, &_nFreeLordCard, &_link_equiped_lord, &_link_selected_lord,
             &_nEquipedPassive, &_nSelectedPassive})
        engine::safeRelease(*slot);
    for (int k = 0; k < StatType::Count; ++k) {
        engine::safeRelease(_tValueEquiped[k]);
        engine::safeRelease(_tStaticEquiped[k]);
        engine::safeRelease(_tStaticSelected[k]);
        engine::safeRelease(_sGageEquiped[k]);
        engine::safeRelease(_tValueSelected[k]);
        engine::safeRelease(_sGageSelected[k]);
        engine::safeRelease(_sGageDeltaSelected[k]);
    }
    engine::safeRelease(_scrollLordList);
    engine::safeRelease(_btnSortButton);
    engine::safeRelease(_btnDoEquipButton);
    engine::safeRelease(_btnGoShopButton);
    engine::safeRelease(_tCurrentCardCount);
    engine::safeRelease(_tMaxCardCount);
    engine::safeRelease(_sEquipedPassiveSkill);
    engine::safeRelease(_sSelectedPassiveSkill);
    engine::safeRelease(_tEquipedPassiveLevel);
    engine::safeRelease(_tSelectedPassiveLevel);
    engine::safeRelease(_btnEquipedPassiveSkill);
    engine::safeRelease(_btnSelectedPassiveSkill);
    engine::safeRelease(_tEquipedLv);
    engine::safeRelease(_tSelectedLv);
    engine::safeRelease(_tEquipedPassiveSkillName);
    engine::safeRelease(_tSelectedPassiveSkillName);
    engine::safeRelease(_sArrow);
    engine::safeRelease(_btnEquipedHelp);
    engine::safeRelease(_btnSelectedHelp);
    engine::safeRelease(_sEquipedPromoteNation);
    engine::safeRelease(_sSelectedPromoteNation);
    engine::safeRelease(_tEquipedPromoteNation);
    engine::safeRelease(_tSelectedPromoteNation);
}

// The increase comes from the single row for this level and is not summed over the lower levels. A
// base of 40 with an increase of 12 at level 3 gives 52. The row's key and level are compared with
// the request, so a missing or different row leaves the base value, and a stat index out of range
// gives 0.
int ChangeLordUI::getLordStat(const _LORD_DATA& lord, int level, int statType) {
    if (statType < 0 || statType >= StatType::Count) return 0;
    int value = lord.baseStat[statType];
    const auto* ups = DataManager::Instance()->GetTable<LordStatUpData>("lord_stat_up");
    const _LORD_STATUP_DATA* up = ups != nullptr ? ups->GetData(lord.statUpKey[statType], level) : nullptr;
    if (up != nullptr && up->key == lord.statUpKey[statType] && up->level == level) value += up->increase;
    return value;
}

// A stat of 100 fills the gauge: 50 gives half of kGaugeLength, 130 is held at the full length and
// a negative value gives 0.
float ChangeLordUI::GaugeScale(int value) {
    return std::min(1.0f, std::max(0.0f, static_cast<float>(value) * 0.01f)) * kGaugeLength;
}

void ChangeLordUI::onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) {
    setTouchEnabled(true);  // its own touches do nothing
}

// Can run again when the page is shown again, so the large cards and the skill pop-up are made
// only when still null, while the list, the equipped id and the selection are reset each time.
void ChangeLordUI::onEnter() {
    UIPageBase::onEnter();
    engine::NotificationCenter& center = engine::NotificationCenter::getInstance();
    // Both observers and both schedules are taken back in onExit, so this pairing has to be kept
    // when one is added.
    center.addObserver(this, &ChangeLordUI::onTouchLordCard, CardLord::kTouchNotification);
    center.addObserver(this, &ChangeLordUI::onPassivePopUp, LordSkillPopUp::kNotification);
    schedule(&ChangeLordUI::update, kUpdateInterval);
    // Read once and then handed to each card made by this page, which spares reading the layout
    // again per card.
    if (m_cardLayout.empty()) m_cardLayout = CardLord::ReadLayoutData();

    TextManager* texts = TextManager::Instance();
    for (int k = 0; k < StatType::Count; ++k) {
        Write(_tStaticEquiped[k], texts->GetText(kStatKeys[k]));
        Write(_tStaticSelected[k], texts->GetText(kStatKeys[k]));
    }
    Write(_tEquipedLv, texts->GetText("lordpassive_level"));
    Write(_tSelectedLv, texts->GetText("lordpassive_level"));
    SetControlButtonLabel(_btnGoShopButton, texts->GetText("ui_shop_go_cardshop_button_title"));
    SetControlButtonLabel(_btnDoEquipButton, texts->GetText("scene_changelord_do_equip"));
    SetControlButtonLabel(_btnSortButton, texts->GetText("ui_sort_grade"));

    buildList();
    // The large cards are retained apart from their link node, so they stay valid even when the
    // layout has no such node.
    if (m_equippedCard == nullptr) {
        m_equippedCard = CardLord::CreateCard(this, m_cardLayout);
        if (m_equippedCard != nullptr) {
            m_equippedCard->retain();
            if (_link_equiped_lord != nullptr) _link_equiped_lord->addChild(m_equippedCard);
        }
    }
    if (m_selectedCard == nullptr) {
        m_selectedCard = CardLord::CreateCard(this, m_cardLayout);
        if (m_selectedCard != nullptr) {
            m_selectedCard->retain();
            if (_link_selected_lord != nullptr) _link_selected_lord->addChild(m_selectedCard);
        }
    }
    // Building the pool is left to the next tick so that this call stays short and the indicator
    // is started first. The controls are locked until loadStep unlocks them. With an empty list
    // nothing is scheduled.
    if (!m_list.empty()) {
        m_loading = true;
        SetEnableButton(false);
        IndicatorManager::Instance()->Start(this);
        scheduleOnce(&ChangeLordUI::loadStep, 0.0f);
    }
    // The equipped side goes first because refreshSelectedLordStat reads m_equippedStats, which
    // refreshEquipedLordStat fills. Selection 0 means no card, so the selected box and its gauges
    // start hidden.
    m_equipped = EquippedId();
    m_selected = 0;
    refreshEquipedLord();
    refreshEquipedLordStat();
    refreshSelectedLord();
    refreshSelectedLordStat();
    if (_btnDoEquipButton != nullptr) _btnDoEquipButton->setEnabled(false);
    // Made once and kept hidden. Opening and closing it later only changes its visibility and the
    // lord it shows.
    if (m_skillPopUp == nullptr) {
        m_skillPopUp = LordSkillPopUp::Create(this);
        if (m_skillPopUp != nullptr) {
            m_skillPopUp->setVisible(false);
            addChild(m_skillPopUp, kPopUpZOrder);
        }
    }
    Show(_nFreeLordCard, TheAccount().userInfo.freeLordCard);
    // While cards are loading, loadStep makes this check instead, because its unlocking of the
    // buttons would undo the lock a tutorial sets here.
    if (!m_loading) guidedMissionCheck(false);
}

// Undoes what onEnter registered and ends the tutorials that belong to this page.
void ChangeLordUI::onExit() {
    engine::NotificationCenter& center = engine::NotificationCenter::getInstance();
    center.removeObserver(this, CardLord::kTouchNotification);
    center.removeObserver(this, LordSkillPopUp::kNotification);
    unschedule(&ChangeLordUI::update);
    unschedule(&ChangeLordUI::loadStep);
    // The draw tutorial is left running here because it continues in the shop. The change and
    // choose tutorials have no meaning off this page, so they are finished and the stage is
    // cleared to keep them from starting again.
    const int type = SystemTutorialUI::_tutorialType;
    if (type == kChangeTutorial || type == kChooseTutorial) {
        SystemTutorialUI::Finish();
        StoryModeManager::Instance()->m_lobbyPageStage = 0;
    }
    // Runs for any tutorial type, as it also lights the lobby again if the draw mission had dimmed
    // it.
    removeTutorial();
    UIPageBase::onExit();
}

// Takes a snapshot of the account, so it has to run again before a sort whenever the cards may
// have changed. Only uid, lord id and level are copied, and the other fields keep their defaults.
void ChangeLordUI::buildList() {
    m_list.clear();
    for (const auto& entry : TheAccount().lordCards) {  // ascending inventory id
        if (entry.second == nullptr) continue;
        const _LORD_DATA* lord = LordRow(entry.second->lordId);
        // Cards whose lord is material only cannot be picked here. A card whose lord has no table
        // row stays in the list.
        if (lord != nullptr && lord->materialOnly) continue;
        _InvenLordCardInfo reduced;
        reduced.uid = entry.second->uid;
        reduced.lordId = entry.second->lordId;
        reduced.level = entry.second->level;
        m_list.push_back(reduced);
    }
}

// Replaces the whole pool with one hidden, retained card per list entry, then unlocks the page and
// lays out the strip. On a second entry the pool of the first is released here.
void ChangeLordUI::loadStep(float) {
    for (CardLord*& card : m_pool)
        engine::safeRelease(card);
    m_pool.clear();
    for (std::size_t i = 0; i < m_list.size(); ++i) {
        CardLord* card = CardLord::CreateCard(this, m_cardLayout);
        // A failed card ends the loop and leaves the pool shorter than the list. refreshLordScroll
        // allows for that by using the smaller of the two sizes.
        if (card == nullptr) break;
        card->setVisible(false);
        card->retain();
        m_pool.push_back(card);
    }
    // The order matters: this also enables the equip button, which is turned off again below as
    // nothing is selected, and the mission check comes last so that its lock stays in force.
    SetEnableButton(true);
    sortLordList(SortType::Grade);
    if (_btnDoEquipButton != nullptr) _btnDoEquipButton->setEnabled(false);
    m_loading = false;
    guidedMissionCheck(true);
    IndicatorManager::Instance()->Stop();
}

// ---------------------------------------------------------------------------------------------------
// The story challenges' tutorials

void ChangeLordUI::guidedMissionCheck(bool afterLoading) {
    // An overlay already up or a stage of 0 ends the check, so clearing m_lobbyPageStage is how
    // the other methods keep a tutorial from starting again.
    StoryModeManager* story = StoryModeManager::Instance();
    if (m_tutorial != nullptr || story->m_lobbyPageStage == 0) return;
    const auto* stages = DataManager::Instance()->GetTable<StoryAreaData>("conquest_new_stage");
    const _STORY_AREA_DATA* stage = stages != nullptr ? stages->GetData(story->m_lobbyPageStage) : nullptr;
    if (stage == nullptr) return;
    int type = 0;
    if (stage->missionType == kChangeMission) type = kChangeTutorial;
    if (stage->missionType == kGoGachaMission) type = kGoGachaTutorial;
    // The stage's mission has no tutorial on this page.
    if (type == 0) return;
    SystemTutorialUI* overlay = SystemTutorialUI::Load(this, false);
    if (overlay == nullptr) return;
    addChild(overlay, kTutorialZOrder);
    // The page keeps its own reference besides the parent's, and removeTutorial gives both back.
    engine::safeAssign(m_tutorial, overlay);
    m_tutorialReleased = false;
    SystemTutorialUI::Start(type);
    overlay->Begin();
    // This mission does not lock the page's buttons. It stays unreleased until update sees its
    // text read, and then releaseTutorial runs once.
    if (type == kChangeTutorial) {
        if (afterLoading) SendToLobby_Background_Enable();
        return;
    }
    // The draw mission leads to the shop, so everything is locked and then the shop button alone
    // is turned back on. m_dimmed records that the lobby was dimmed, so removeTutorial knows to
    // light it.
    SetEnableButton(false);
    SendToLobby_Background_Disable();
    m_dimmed = true;
    if (_btnGoShopButton != nullptr) _btnGoShopButton->setEnabled(true);
    if (afterLoading && _scrollLordList != nullptr) _scrollLordList->setTouchEnabled(false);
}

// Hands the page back while the overlay itself stays up. m_tutorialReleased keeps update from
// calling this again on the following ticks.
void ChangeLordUI::releaseTutorial() {
    m_tutorialReleased = true;
    m_dimmed = false;
    SendToLobby_Background_Enable();
    SetEnableButton(true);
    // SetEnableButton has just turned this on, so it is set again from the selection: a card has
    // to be selected and must not be the equipped one.
    if (_btnDoEquipButton != nullptr)
        _btnDoEquipButton->setEnabled(m_selected != 0 && m_selected != EquippedId());
    StoryModeManager::Instance()->m_lobbyPageStage = 0;
}

// Can be called with no tutorial running, in which case it changes nothing. The overlay is taken
// from its parent before the page's own reference is released, and the buttons are not unlocked
// here.
void ChangeLordUI::removeTutorial() {
    if (m_tutorial != nullptr) {
        m_tutorial->removeFromParentAndCleanup(true);
        engine::safeRelease(m_tutorial);
    }
    // A dimmed lobby is always undimmed.
    if (m_dimmed) {
        m_dimmed = false;
        SendToLobby_Background_Enable();
    }
}

// Sorts the snapshot, renames the sort button and lays out the strip again. The sort is stable, so
// cards that compare equal keep the order buildList gave them, ascending inventory id. An empty
// list returns before the sort type, title or strip is touched.
void ChangeLordUI::sortLordList(int type) {
    if (m_list.empty()) return;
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
        // The grade sort also serves any type value without a case of its own.
        default:
            std::stable_sort(m_list.begin(), m_list.end(), SortLordGradeCompare);
            break;
    }
    SetControlButtonLabel(_btnSortButton, TextManager::Instance()->GetText(title));
    refreshLordScroll();
    refreshTags();
}

// Builds a new container and moves the pooled cards into it. The first slot is kept for the
// equipped card and the others follow in sorted order from the second slot on.
void ChangeLordUI::refreshLordScroll() {
    if (_scrollLordList == nullptr) return;
    engine::Layer* layer = engine::Layer::create();
    layer->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    // A node can have one parent only, so the cards leave the old container before they join the
    // new one. The pool's references keep them alive in between, and passing false leaves their
    // actions and schedules running.
    for (CardLord* card : m_pool)
        card->removeFromParentAndCleanup(false);
    m_placed.clear();
    const std::int32_t equipped = EquippedId();
    engine::Size size;
    // k is the next free slot, with slot 0 reserved. For three cards 100 wide with the second
    // equipped, the first goes to x 150, the equipped one to 50 and the third to 250. k ends at 3,
    // so the container is 300 wide. If the equipped card is not in the list, slot 0 stays empty.
    int k = 1;
    // List and pool can differ in length, for instance when the list has shrunk since loading, and
    // the smaller size keeps both within range.
    const std::size_t count = std::min(m_list.size(), m_pool.size());
    for (std::size_t i = 0; i < count; ++i) {
        CardLord* card = m_pool[i];
        card->Set(m_list[i]);
        card->setScale(kCardScale);
        card->setVisible(true);
        size = card->getContentSize();
        if (m_list[i].uid == equipped) {
            card->setPosition(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
            card->SetState(LORDCARD_LABEL_EQUIPED);
        } else {
            card->setPosition(
                engine::Vec2(size.width / 2.0f + static_cast<float>(k) * size.width, size.height / 2.0f));
            ++k;
        }
        layer->addChild(card);
        m_placed.push_back(card);
    }
    // Surplus cards have already lost their parent. They are hidden too, and stay in the pool for
    // a later layout.
    for (std::size_t i = count; i < m_pool.size(); ++i)
        m_pool[i]->setVisible(false);
    layer->setContentSize(engine::Size(static_cast<float>(k) * size.width, size.height));
    _scrollLordList->setContainer(layer);
    Write(_tMaxCardCount, "200");
    // Counts everything in the account, including the material-only cards that buildList leaves
    // out, so it can be higher than the number of cards in the strip.
    Write(_tCurrentCardCount, std::to_string(TheAccount().lordCards.size()));
    if (_nLordCount != nullptr) _nLordCount->setZOrder(10);
    // One above the scroll view, so that it is drawn over the cards.
    if (_nGradation != nullptr) _nGradation->setZOrder(_scrollLordList->getZOrder() + 1);
}

// Being equipped outranks being selected, so a card that is both shows the equipped label. Only
// cards placed by the last layout are marked.
void ChangeLordUI::refreshTags() {
    const std::int32_t equipped = EquippedId();
    for (CardLord* card : m_placed) {
        const std::int32_t uid = card->GetRecord().uid;
        card->SetState(uid == equipped     ? LORDCARD_LABEL_EQUIPED
                       : uid == m_selected ? LORDCARD_LABEL_SELECTED
                                           : LORDCARD_LABEL_NONE);
    }
}

// Handles the touch notification for any lord card, then narrows it to cards in the strip.
void ChangeLordUI::onTouchLordCard(engine::Ref* object) {
    auto* card = dynamic_cast<CardLord*>(object);
    if (card == nullptr || _scrollLordList == nullptr) return;
    // Touching a card is what moves the change tutorial on to its choosing part. The overlay stays
    // and begins again with the new type.
    if (m_tutorial != nullptr && SystemTutorialUI::_tutorialType == kChangeTutorial) {
        SystemTutorialUI::Start(kChooseTutorial);
        m_tutorial->Begin();
    }
    // The two large cards are of the same class but sit under the link nodes, so a touch on them
    // selects nothing. The null check comes first so that a card without a parent is not matched
    // with an empty container.
    if (card->getParent() == nullptr || card->getParent() != _scrollLordList->getContainer()) return;
    selectLord(card->GetRecord().uid);
}

// The one place where a selection takes effect: box, gauges, labels and equip button all follow
// m_selected, so it is set first. Passing the equipped id is allowed and leaves the equip button
// off.
void ChangeLordUI::selectLord(std::int32_t id) {
    m_selected = id;
    refreshSelectedLord();
    refreshSelectedLordStat();
    refreshTags();
    if (_btnDoEquipButton != nullptr)
        _btnDoEquipButton->setEnabled(m_selected != 0 && m_selected != EquippedId());
}

// Fills either box through one path by picking the matching set of members first. The id leads to
// the account record and the record to the table row; if any of these is missing, the box is
// hidden. The gauges are left to the two stat methods.
void ChangeLordUI::showLordBox(bool equipped, std::int32_t id) {
    CardLord* big = equipped ? m_equippedCard : m_selectedCard;
    engine::Node* box = equipped ? _nEquipedPassive : _nSelectedPassive;
    engine::Sprite* icon = equipped ? _sEquipedPassiveSkill : _sSelectedPassiveSkill;
    engine::Label* level = equipped ? _tEquipedPassiveLevel : _tSelectedPassiveLevel;
    engine::Label* name = equipped ? _tEquipedPassiveSkillName : _tSelectedPassiveSkillName;
    engine::Sprite* nation = equipped ? _sEquipedPromoteNation : _sSelectedPromoteNation;
    engine::Label* count = equipped ? _tEquipedPromoteNation : _tSelectedPromoteNation;
    const std::shared_ptr<_InvenLordCardInfo> record = id != 0 ? TheAccount().GetLordCardInfo(id) : nullptr;
    const _LORD_DATA* lord = record != nullptr ? LordRow(record->lordId) : nullptr;
    if (lord == nullptr) {
        Show(big, false);
        Show(box, false);
        Show(nation, false);
        Write(count, "");
        return;
    }
    if (big != nullptr) {
        big->Set(*record);
        big->setVisible(true);
    }
    Show(box, true);
    // The number shown is the row's lapBonusKind, not the level of the card.
    Write(level, std::to_string(lord->lapBonusKind));
    SetPassiveSkill(icon, lord->resourceName);
    Write(name, LordSkillPopUp::SkillName(*lord));
    Show(nation, true);
    SetCountryIcon(nation, lord->nation);
    // The count depends on the lord's grade alone and is left blank when that grade has no row.
    const auto* costs = DataManager::Instance()->GetTable<ComposeCostData>("composecost");
    const _COMPOSE_COST_DATA* cost = costs != nullptr ? costs->GetData(lord->grade) : nullptr;
    Write(count, cost != nullptr ? std::to_string(cost->rageSlotCount) : "");
    refreshTags();
}

void ChangeLordUI::refreshEquipedLord() {
    showLordBox(true, m_equipped);
}

void ChangeLordUI::refreshSelectedLord() {
    showLordBox(false, m_selected);
}

// Besides drawing, it stores the values in m_equippedStats, the base for the comparison in
// refreshSelectedLordStat. Without a lord all of them become 0.
void ChangeLordUI::refreshEquipedLordStat() {
    const std::shared_ptr<_InvenLordCardInfo> record = TheAccount().GetLordCardInfo(m_equipped);
    const _LORD_DATA* lord = record != nullptr ? LordRow(record->lordId) : nullptr;
    for (int k = 0; k < StatType::Count; ++k) {
        const int value = lord != nullptr ? getLordStat(*lord, record->level, k) : 0;
        m_equippedStats[k] = value;
        // Pads to at least three digits: 7 is written as 007, while 1000 keeps its four digits.
        Write(_tValueEquiped[k], FormatPrintf("%.3d", value));
        if (_sGageEquiped[k] != nullptr) _sGageEquiped[k]->setScaleX(GaugeScale(value));
    }
}

// Compares the selected lord with m_equippedStats stat by stat. With no lord found, the bars and
// values are hidden rather than set to zero.
void ChangeLordUI::refreshSelectedLordStat() {
    const std::shared_ptr<_InvenLordCardInfo> record =
        m_selected != 0 ? TheAccount().GetLordCardInfo(m_selected) : nullptr;
    const _LORD_DATA* lord = record != nullptr ? LordRow(record->lordId) : nullptr;
    for (int k = 0; k < StatType::Count; ++k) {
        if (lord == nullptr) {
            Show(_sGageDeltaSelected[k], false);
            Show(_sGageSelected[k], false);
            Show(_tValueSelected[k], false);
            continue;
        }
        Show(_sGageDeltaSelected[k], true);
        Show(_sGageSelected[k], true);
        Show(_tValueSelected[k], true);
        const int selected = getLordStat(*lord, record->level, k);
        const int equipped = m_equippedStats[k];
        const int gap = selected - equipped;
        // The value slot is given the gap to the equipped lord, not the selected lord's own total.
        SetGapArrowImage(_tValueSelected[k], gap);
        SetDeltaGageImage(_sGageDeltaSelected[k], gap);
        // The main bar takes the smaller value and the delta bar the larger, so the stretch
        // between their ends is the gap. With 40 equipped and 55 selected they reach 40 and 55;
        // with 30 selected they reach 30 and 40. Equal values give bars of the same length.
        const int lower = gap > 0 ? equipped : selected;
        const int upper = gap > 0 ? selected : equipped;
        if (_sGageSelected[k] != nullptr) _sGageSelected[k]->setScaleX(GaugeScale(lower));
        if (_sGageDeltaSelected[k] != nullptr) _sGageDeltaSelected[k]->setScaleX(GaugeScale(upper));
    }
}

// Sends the request and returns; the result is picked up in update. A press with nothing selected,
// or while a request is open, has no effect beyond the sound.
void ChangeLordUI::onDoEquipLord(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(1);
    if (m_selected == 0 || m_pending) return;
    // Equipping completes the tutorial, so its overlay and stage are cleared before the indicator
    // goes up.
    SystemTutorialUI::Finish();
    removeTutorial();
    StoryModeManager::Instance()->m_lobbyPageStage = 0;
    LobbyServices::Get()->GetLobby().ChangeMyLord(m_selected);
    m_pending = true;
    IndicatorManager::Instance()->Start(this);
}

// Polls four things each tick: the change tutorial, the open equip request, the failure notice and
// the story message.
void ChangeLordUI::update(float) {
    // The change tutorial gives the page back once its text is read.
    if (m_tutorial != nullptr && !m_tutorialReleased && SystemTutorialUI::_tutorialType == kChangeTutorial &&
        (SystemTutorialUI::_step >= kReleaseStep || SystemTutorialUI::_stepComplete))
        releaseTutorial();
    GameLobby& lobby = LobbyServices::Get()->GetLobby();
    if (m_pending && lobby.command == GameLobbyType::kDoneCommand) {
        // Cleared before the result is looked at, so one finished command is handled once.
        m_pending = false;
        IndicatorManager::Instance()->Stop();
        if (lobby.status == GameLobby::kSucceeded) {
            // The page is rebuilt from the account rather than from m_selected. The equipped stats
            // are refreshed before selectLord, which compares against them. Selecting the new
            // equipped lord then gives gaps of 0 and turns the equip button off.
            buildList();
            sortLordList(m_sortType);
            m_equipped = EquippedId();
            refreshEquipedLord();
            refreshEquipedLordStat();
            selectLord(m_equipped);
        } else if (m_notice == nullptr) {
            // On failure the list and the selection stay as they were. The reference kept in
            // m_notice lets later ticks read the answer even after the notice has left the screen.
            NoticePopUpUI* notice = NoticePopUpUI::Load(kNoticeNotEquipped, false, this);
            if (notice != nullptr) {
                engine::safeAssign(m_notice, notice);
                SendToLobby_Background_Disable();
            }
        }
    }
    // The page's own notice answered: the lobby is lit again.
    if (m_notice != nullptr &&
        (m_notice->GetPressedButton() != NoticePopUpUI::PRESSED_NONE || m_notice->IsClosed())) {
        // A notice that closed without a button press counts as answered too, otherwise the lobby
        // would stay dimmed.
        engine::safeRelease(m_notice);
        SendToLobby_Background_Enable();
    }
    StoryModeManager* story = StoryModeManager::Instance();
    if (!m_pending && story->GetUpdateMessage()) {
        // m_storyMapAsked makes this fire once for as long as the message stays up. It is reset
        // when the message goes away or while an equip request is open, after which a message can
        // ask again.
        if (!m_storyMapAsked) SendCallback(CALLBACK_OPEN_STORY_AREA_MAP);
        m_storyMapAsked = true;
    } else {
        m_storyMapAsked = false;
    }
}

// Steps through the three sort types by number, with 2 going back to 0. Presses during loading are
// ignored, as the pool is not filled yet.
void ChangeLordUI::onSort(engine::Ref*, engine::ControlEvent) {
    if (m_loading) return;
    removeTutorial();
    // Starting from a fresh list means ties fall back to inventory order and not to the order of
    // the previous sort.
    buildList();
    sortLordList((m_sortType + 1) % 3);
}

void ChangeLordUI::onGoShop(engine::Ref*, engine::ControlEvent) {
    // The draw tutorial goes on in the shop; any other is over.
    if (SystemTutorialUI::_tutorialType != kGoGachaTutorial) {
        SystemTutorialUI::Finish();
        StoryModeManager::Instance()->m_lobbyPageStage = 0;
    }
    // The overlay belongs to this page and goes in either case. For the draw tutorial, the type
    // and stage held outside the page are what carry on into the shop.
    removeTutorial();
    SendToLobby_GotoShop(SCENEINDEX_SHOP_LORD_CARD);
}

void ChangeLordUI::onBtn_Help(engine::Ref*, engine::ControlEvent) {
    removeTutorial();
    SendCallback(CALLBACK_HELP);
}

// A hidden large card has no lord to show and may still hold an earlier record, so it opens
// nothing. The page stays locked until onPassivePopUp receives the closing value.
void ChangeLordUI::openSkillPopUp(const CardLord* card) {
    if (m_skillPopUp == nullptr || card == nullptr || !card->isVisible()) return;
    m_skillPopUp->SetPopUp(card->GetRecord().lordId);
    m_skillPopUp->setVisible(true);
    m_skillPopUp->setZOrder(kPopUpZOrder);
    SetEnableButton(false);
    removeTutorial();
}

void ChangeLordUI::onEquipedPassiveSkill(engine::Ref*, engine::ControlEvent) {
    openSkillPopUp(m_equippedCard);
}

void ChangeLordUI::onSelectedPassiveSkill(engine::Ref*, engine::ControlEvent) {
    openSkillPopUp(m_selectedCard);
}

// Only the text "1" closes the pop-up and unlocks the page; other values are ignored. The equip
// button is then set from the selection, since unlocking turns it on regardless.
void ChangeLordUI::onPassivePopUp(engine::Ref* value) {
    auto* text = dynamic_cast<engine::String*>(value);
    if (text == nullptr || text->getString() != "1") return;
    SetEnableButton(true);
    if (_btnDoEquipButton != nullptr)
        _btnDoEquipButton->setEnabled(m_selected != 0 && m_selected != EquippedId());
    if (m_skillPopUp != nullptr) m_skillPopUp->setVisible(false);
}

// Covers the pooled cards, both large cards, the buttons and scrolling. Cards created after a call
// are not affected by it, which is why loadStep calls it once the pool is filled.
void ChangeLordUI::SetEnableButton(bool on) {
    for (CardLord* card : m_pool)
        card->SetButtonEnable(on);
    for (engine::ControlButton* button :
         {_btnGoShopButton, _btnSortButton, _btnDoEquipButton, _btnEquipedPassiveSkill,
          _btnSelectedPassiveSkill, _btnEquipedHelp, _btnSelectedHelp})
        if (button != nullptr) button->setEnabled(on);
    if (m_equippedCard != nullptr) m_equippedCard->SetButtonEnable(on);
    if (m_selectedCard != nullptr) m_selectedCard->SetButtonEnable(on);
    if (_scrollLordList != nullptr) _scrollLordList->setTouchEnabled(on);
}

// Builds the member list on each call and searches it in order. Null can mean an unknown name or a
// known member that was not bound. The cast is needed because the list holds const pointers.
engine::Node* ChangeLordUI::GetMember(const std::string& name) const {
    for (const auto& member : GetDeclaredMembers())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

// Ties layout names to members; false means the name is none of these. A new member needs an entry
// here, a release in the destructor and a line in GetDeclaredMembers.
bool ChangeLordUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    if (target == this) {
        for (int k = 0; k < StatType::Count; ++k) {
            // Each stat gives seven names, for example "Soldier" gives "_tValueSoldierEquiped" and
            // "_sGageDeltaSoldierSelected".
            const std::string stat = kStatNames[k];
            LAYOUT_BIND_MEMBER(this, "_tValue" + stat + "Equiped", _tValueEquiped[k]);
            LAYOUT_BIND_MEMBER(this, "_tStatic" + stat + "Equiped", _tStaticEquiped[k]);
            LAYOUT_BIND_MEMBER(this, "_tStatic" + stat + "Selected", _tStaticSelected[k]);
            LAYOUT_BIND_MEMBER(this, "_sGage" + stat + "Equiped", _sGageEquiped[k]);
            LAYOUT_BIND_MEMBER(this, "_tValue" + stat + "Selected", _tValueSelected[k]);
            LAYOUT_BIND_MEMBER(this, "_sGage" + stat + "Selected", _sGageSelected[k]);
            LAYOUT_BIND_MEMBER(this, "_sGageDelta" + stat + "Selected", _sGageDeltaSelected[k]);
        }
    }
    LAYOUT_BIND_MEMBER(this, "_scrollLordList", _scrollLordList);
    LAYOUT_BIND_MEMBER(this, "_nGradation", _nGradation);
    LAYOUT_BIND_MEMBER(this, "_btnSortButton", _btnSortButton);
    LAYOUT_BIND_MEMBER(this, "_btnDoEquipButton", _btnDoEquipButton);
    LAYOUT_BIND_MEMBER(this, "_btnGoShopButton", _btnGoShopButton);
    LAYOUT_BIND_MEMBER(this, "_tCurrentCardCount", _tCurrentCardCount);
    LAYOUT_BIND_MEMBER(this, "_tMaxCardCount", _tMaxCardCount);
    LAYOUT_BIND_MEMBER(this, "_nLordCount", _nLordCount);
    LAYOUT_BIND_MEMBER(this, "_nFreeLordCard", _nFreeLordCard);
    LAYOUT_BIND_MEMBER(this, "_link_equiped_lord", _link_equiped_lord);
    LAYOUT_BIND_MEMBER(this, "_link_selected_lord", _link_selected_lord);
    LAYOUT_BIND_MEMBER(this, "_nEquipedPassive", _nEquipedPassive);
    LAYOUT_BIND_MEMBER(this, "_nSelectedPassive", _nSelectedPassive);
    LAYOUT_BIND_MEMBER(this, "_sEquipedPassiveSkill", _sEquipedPassiveSkill);
    LAYOUT_BIND_MEMBER(this, "_sSelectedPassiveSkill", _sSelectedPassiveSkill);
    LAYOUT_BIND_MEMBER(this, "_tEquipedPassiveLevel", _tEquipedPassiveLevel);
    LAYOUT_BIND_MEMBER(this, "_tSelectedPassiveLevel", _tSelectedPassiveLevel);
    LAYOUT_BIND_MEMBER(this, "_btnEquipedPassiveSkill", _btnEquipedPassiveSkill);
    LAYOUT_BIND_MEMBER(this, "_btnSelectedPassiveSkill", _btnSelectedPassiveSkill);
    LAYOUT_BIND_MEMBER(this, "_tEquipedLv", _tEquipedLv);
    LAYOUT_BIND_MEMBER(this, "_tSelectedLv", _tSelectedLv);
    LAYOUT_BIND_MEMBER(this, "_tEquipedPassiveSkillName", _tEquipedPassiveSkillName);
    LAYOUT_BIND_MEMBER(this, "_tSelectedPassiveSkillName", _tSelectedPassiveSkillName);
    LAYOUT_BIND_MEMBER(this, "_sArrow", _sArrow);
    LAYOUT_BIND_MEMBER(this, "_btnEquipedHelp", _btnEquipedHelp);
    LAYOUT_BIND_MEMBER(this, "_btnSelectedHelp", _btnSelectedHelp);
    LAYOUT_BIND_MEMBER(this, "_sEquipedPromoteNation", _sEquipedPromoteNation);
    LAYOUT_BIND_MEMBER(this, "_sSelectedPromoteNation", _sSelectedPromoteNation);
    LAYOUT_BIND_MEMBER(this, "_tEquipedPromoteNation", _tEquipedPromoteNation);
    LAYOUT_BIND_MEMBER(this, "_tSelectedPromoteNation", _tSelectedPromoteNation);
    return false;
}

// The strings are the handler names used in the layout, so renaming a method leaves them as they
// are. An unknown name gives an empty handler.
engine::Control::Handler ChangeLordUI::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onDoEquipLord", ChangeLordUI::onDoEquipLord);
    LAYOUT_BIND_HANDLER(this, "onGoShop", ChangeLordUI::onGoShop);
    LAYOUT_BIND_HANDLER(this, "onSort", ChangeLordUI::onSort);
    LAYOUT_BIND_HANDLER(this, "onSelectedPassiveSkill", ChangeLordUI::onSelectedPassiveSkill);
    LAYOUT_BIND_HANDLER(this, "onEquipedPassiveSkill", ChangeLordUI::onEquipedPassiveSkill);
    LAYOUT_BIND_HANDLER(this, "onBtn_Help", ChangeLordUI::onBtn_Help);
    return {};
}

// Lists the members under the names assignMember accepts, so the two have to change together.
// Members not yet bound appear with a null node.
IBoundMemberList::Members ChangeLordUI::GetDeclaredMembers() const {
    Members members = {{"_scrollLordList", _scrollLordList},
                       {"_nGradation", _nGradation},
                       {"_btnSortButton", _btnSortButton},
                       {"_btnDoEquipButton", _btnDoEquipButton},
                       {"_btnGoShopButton", _btnGoShopButton},
                       {"_tCurrentCardCount", _tCurrentCardCount},
                       {"_tMaxCardCount", _tMaxCardCount},
                       {"_nLordCount", _nLordCount},
                       {"_nFreeLordCard", _nFreeLordCard},
                       {"_link_equiped_lord", _link_equiped_lord},
                       {"_link_selected_lord", _link_selected_lord},
                       {"_nEquipedPassive", _nEquipedPassive},
                       {"_nSelectedPassive", _nSelectedPassive},
                       {"_sEquipedPassiveSkill", _sEquipedPassiveSkill},
                       {"_sSelectedPassiveSkill", _sSelectedPassiveSkill},
                       {"_tEquipedPassiveLevel", _tEquipedPassiveLevel},
                       {"_tSelectedPassiveLevel", _tSelectedPassiveLevel},
                       {"_btnEquipedPassiveSkill", _btnEquipedPassiveSkill},
                       {"_btnSelectedPassiveSkill", _btnSelectedPassiveSkill},
                       {"_tEquipedLv", _tEquipedLv},
                       {"_tSelectedLv", _tSelectedLv},
                       {"_tEquipedPassiveSkillName", _tEquipedPassiveSkillName},
                       {"_tSelectedPassiveSkillName", _tSelectedPassiveSkillName},
                       {"_sArrow", _sArrow},
                       {"_btnEquipedHelp", _btnEquipedHelp},
                       {"_btnSelectedHelp", _btnSelectedHelp},
                       {"_sEquipedPromoteNation", _sEquipedPromoteNation},
                       {"_sSelectedPromoteNation", _sSelectedPromoteNation},
                       {"_tEquipedPromoteNation", _tEquipedPromoteNation},
                       {"_tSelectedPromoteNation", _tSelectedPromoteNation}};
    // The names are put together as in assignMember, from the same kStatNames entries, so both
    // agree for each stat.
    for (int k = 0; k < StatType::Count; ++k) {
        const std::string stat = kStatNames[k];
        members.emplace_back("_tValue" + stat + "Equiped", _tValueEquiped[k]);
        members.emplace_back("_tStatic" + stat + "Equiped", _tStaticEquiped[k]);
        members.emplace_back("_tStatic" + stat + "Selected", _tStaticSelected[k]);
        members.emplace_back("_sGage" + stat + "Equiped", _sGageEquiped[k]);
        members.emplace_back("_tValue" + stat + "Selected", _tValueSelected[k]);
        members.emplace_back("_sGage" + stat + "Selected", _sGageSelected[k]);
        members.emplace_back("_sGageDelta" + stat + "Selected", _sGageDeltaSelected[k]);
    }
    return members;
}
