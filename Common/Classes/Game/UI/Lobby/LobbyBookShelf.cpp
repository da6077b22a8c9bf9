/*
 * Shows a book of lords and generals, one scrolling shelf for each, with a panel of details for
 * the figure picked. On entry the shelf tables are joined with the figures' own tables into two
 * sorted lists, and the rows are built from those. A touched slot becomes an index into the
 * current list and travels through Callback and focus to showDetail, which fills the panel. The
 * focused index, the current tab and the busy flag tie the handlers together: changing tabs while
 * a figure is focused first plays the closing timeline, and animationCallBack then makes the
 * switch.
 */
#include "Common/Classes/Game/UI/Lobby/LobbyBookShelf.h"

#include <algorithm>
#include <cstring>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Scene/GameScenes.h"
#include "Common/Classes/Game/UI/Card/Lord/LordSkillPopUp.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SortCompare.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace {

// Given in onEnter to the two category tabs and the back button alike.
constexpr int kTouchPriority = -129;
constexpr std::uint8_t kOpaque = 255;
// Opacity of a figure not yet collected, a little under half of 255, so that it stays recognisable
// but looks dimmed.
constexpr std::uint8_t kNotCollected = 120;
// Stems of the member names in the detail panel: "soldier" gives soldier_value for the number and
// soldier_gage for the bar. The order must match baseStat and statUpKey of the lord's record,
// since setLordStat uses one index for all three.
const char* const kStats[5] = {"soldier", "building", "life", "fortress", "dicecontrol"};

// Reads a layout whose root is a T. The class has to be registered under its loader name before
// the reader is made, as the layout's root is created through that name. A file that cannot be
// read and a root of another class both end as null with the same log line.
template <class T>
T* Read(const char* loader, const char* file, engine::Node* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<T>(loader);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* node = dynamic_cast<T*>(reader->readNodeGraphFromFile(file, owner));
    if (node == nullptr) engine::logError("collection book: %s could not be read", file);
    return node;
}

// Second half of every create(): the object from new is deleted if init fails, otherwise it is
// handed to the autorelease pool. The caller therefore has to add it to a parent or retain it to
// keep it.
template <class T>
T* Finish(T* node) {
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

// Show, Write and Fade skip a null node, so a layout that lacks a member loses just that piece of
// the screen; ReportMissing is what tells of the gap.
void Show(engine::Node* node, bool shown) {
    if (node != nullptr) node->setVisible(shown);
}

void Write(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

void Fade(engine::Node* node, bool collected) {
    if (node != nullptr) node->setOpacity(collected ? kOpaque : kNotCollected);
}

const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

// Null while no lobby services are set. The shelves then draw each figure as not collected.
GameLobby* Lobby() {
    ILobbyServices* services = LobbyServices::Get();
    return services != nullptr ? &services->GetLobby() : nullptr;
}

template <class T>
const T* Table(const char* name) {
    return DataManager::Instance()->GetTable<T>(name);
}

// The portrait's crop on the book's cards: the face band of the picture.
void Crop(engine::Sprite* sprite) {
    // Works on the rectangle the sprite has at the moment, so it has to follow the call that sets
    // the picture. A height of 200 becomes 160, starting 24 further in, which takes 24 off one end
    // and 16 off the other; a height below 40 ends as 0, not as a negative size.
    if (sprite == nullptr) return;
    engine::Rect rect = sprite->getTextureRect();
    rect.origin.y += 24.0f;
    rect.size.height = std::max(0.0f, rect.size.height - 40.0f);
    sprite->setTextureRect(rect);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Members

BookShelfMembers::~BookShelfMembers() {
    // Gives back the references held for the members that assignMember stored.
    for (auto& member : m_members)
        engine::safeRelease(member.second);
}

// Takes a named node from the layout. Nodes meant for another target and null nodes are turned
// down with false. A name assigned twice keeps the later node, as safeAssign replaces what the
// slot held; a new name starts from a null slot.
bool BookShelfMembers::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    if (target != MemberTarget() || node == nullptr) return false;
    engine::Node*& slot = m_members[name];
    engine::safeAssign(slot, node);
    return true;
}

// Uses find rather than the index operator, so asking for an unknown name does not add an empty
// entry.
engine::Node* BookShelfMembers::GetMember(const std::string& name) const {
    auto found = m_members.find(name);
    return found != m_members.end() ? found->second : nullptr;
}

// Logs each name that has no node, and changes nothing: the screen still opens with what the
// layout does have.
void BookShelfMembers::ReportMissing(const char* layout, const std::vector<std::string>& names) const {
    for (const std::string& name : names)
        if (GetMember(name) == nullptr)
            engine::logError("collection book: %s has no %s", layout, name.c_str());
}

// ---------------------------------------------------------------------------------------------------
// Figures

LobbyBookShelfItemLord* LobbyBookShelfItemLord::create() {
    return Finish(new LobbyBookShelfItemLord());
}

LobbyBookShelfItemLord* LobbyBookShelfItemLord::Load(engine::Node* owner) {
    return Read<LobbyBookShelfItemLord>(kLoaderName, kLayoutFile, owner);
}

void LobbyBookShelfItemLord::onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) {
    ReportMissing(kLayoutFile, {"_sFocus", "_sLordImage", "_sGrade", "_tName", "_sMaxLevelCrown",
                                "_sShelfBottom", "_sUpgradeCloth"});
}

// Keeps a copy of the record and fills the card from it. Has to run before SetCollect, because it
// shows the cloth by grade alone and would bring it back on a lord not collected.
void LobbyBookShelfItemLord::Set(const _LORD_DATA& lord) {
    m_lord = lord;
    // The lords' in-game pictures live in the match's atlas, which the lobby may not hold yet.
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    // The lord's own frame stands for the whole atlas: if it is in the cache, the file is not read
    // again for this card.
    if (!frames.hasSpriteFrame("ingame_char_" + lord.resourceName + ".png"))
        frames.addSpriteFramesWithFile("common/Atlas/ingame_set.plist");
    Write(Get<engine::Label>("_tName"), lord.name);
    SetLordImage(Get<engine::Sprite>("_sLordImage"), lord.id);
    SetAvatarClothImage(Get<engine::Sprite>("_sUpgradeCloth"), lord.id, 2);
    SetLordGradeForShelf(Get<engine::Sprite>("_sGrade"), Get<engine::Sprite>("_sShelfBottom"), lord.grade);
    // The cloth belongs to grades 5 and up; a lord of grade 4 has it hidden.
    Show(GetMember("_sUpgradeCloth"), lord.grade > 4);
}

void LobbyBookShelfItemLord::SetFocus(bool focus) {
    Show(GetMember("_sFocus"), focus);
}

void LobbyBookShelfItemLord::SetMaxLevel(bool max) {
    Show(GetMember("_sMaxLevelCrown"), max);
}

// Dims or restores the parts of the card one by one; the name is left at full strength in both
// cases.
void LobbyBookShelfItemLord::SetCollect(bool collected) {
    for (const char* name : {"_sLordImage", "_sGrade", "_sShelfBottom", "_sUpgradeCloth"})
        Fade(GetMember(name), collected);
    // Nothing is shown here in the collected case, so the choice Set made by grade stands.
    if (!collected) Show(GetMember("_sUpgradeCloth"), false);
}

LobbyBookShelfItemGeneral* LobbyBookShelfItemGeneral::create() {
    return Finish(new LobbyBookShelfItemGeneral());
}

LobbyBookShelfItemGeneral* LobbyBookShelfItemGeneral::Load(engine::Node* owner) {
    return Read<LobbyBookShelfItemGeneral>(kLoaderName, kLayoutFile, owner);
}

void LobbyBookShelfItemGeneral::onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) {
    ReportMissing(kLayoutFile,
                  {"_sFocus", "_sGeneralImage", "_sWeapon", "_sHorse", "_tName", "_sShadow", "_sNameTag"});
}

void LobbyBookShelfItemGeneral::Set(const _GENERAL_DATA& general) {
    Write(Get<engine::Label>("_tName"), general.name);
    SetGeneralImage(Get<engine::Sprite>("_sGeneralImage"), 1, general.resourceName);
    SetWeapon(Get<engine::Sprite>("_sWeapon"), general.weapon);
    // A horse the atlases do not hold is left out rather than drawn as the placeholder.
    const std::string horse =
        (general.horse <= 9 ? "UI_sin_horse_0" : "UI_sin_horse_") + std::to_string(general.horse) + "_a.png";
    // The frame's number has two digits: horse 7 is looked up as UI_sin_horse_07_a.png and horse
    // 12 as UI_sin_horse_12_a.png.
    const bool hasHorse = engine::SpriteFrameCache::getInstance().hasSpriteFrame(horse);
    if (hasHorse) SetHorse(Get<engine::Sprite>("_sHorse"), general.horse, 0);
    Show(GetMember("_sHorse"), hasHorse);
}

void LobbyBookShelfItemGeneral::SetFocus(bool focus) {
    Show(GetMember("_sFocus"), focus);
}

// Changes opacity only, so a horse that Set has hidden stays hidden.
void LobbyBookShelfItemGeneral::SetCollect(bool collected) {
    for (const char* name : {"_sGeneralImage", "_sWeapon", "_sHorse", "_sShadow", "_sNameTag"})
        Fade(GetMember(name), collected);
}

// ---------------------------------------------------------------------------------------------------
// A row

LobbyBookShelfItem* LobbyBookShelfItem::create() {
    return Finish(new LobbyBookShelfItem());
}

LobbyBookShelfItem* LobbyBookShelfItem::Load(engine::Node* owner) {
    return Read<LobbyBookShelfItem>(kLoaderName, kLayoutFile, owner);
}

LobbyBookShelfItem::~LobbyBookShelfItem() {
    // The row's own references from SetSlot, held beside those the slot holders have as parents.
    for (engine::Node*& figure : m_figures)
        engine::safeRelease(figure);
}

void LobbyBookShelfItem::onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) {
    ReportMissing(kLayoutFile, {"_nSlot_1", "_nSlot_2", "_nSlot_3", "_nSlot_4", "_btnSlot_1", "_btnSlot_2",
                                "_btnSlot_3", "_btnSlot_4"});
}

// Places a figure once: a slot already filled keeps its first figure. A null figure is ignored,
// which lets buildShelf pass on the result of a failed load unchecked. The index counts from 0 and
// the layout's names from 1, so index 0 goes to _nSlot_1. The holder is looked up first, so a
// figure is not recorded when it has nowhere to stand.
void LobbyBookShelfItem::SetSlot(int index, engine::Node* figure) {
    if (index < 0 || index >= kSlots || figure == nullptr || m_figures[index] != nullptr) return;
    engine::Node* holder = GetMember("_nSlot_" + std::to_string(index + 1));
    if (holder == nullptr) return;
    engine::safeAssign(m_figures[index], figure);
    holder->addChild(figure);
}

engine::Node* LobbyBookShelfItem::GetSlot(int index) const {
    return index >= 0 && index < kSlots ? m_figures[index] : nullptr;
}

// Turns a touch into an index over the whole shelf, the reverse of the split in buildShelf. The
// button's tag has to be its slot counted from 0: with four slots to a row, tag 3 in row 2 gives 3
// + 4 * 2 = 11. A button over an empty slot of the last row gives an index past the list, which
// focus drops.
void LobbyBookShelfItem::onBtn_Slot(engine::Ref* sender, engine::ControlEvent) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr || m_owner == nullptr) return;
    const int index = button->getTag() + kSlots * m_row;
    m_owner->Callback(LobbyBookShelf::kFocusCallback, engine::Integer::create(index));
}

engine::Control::Handler LobbyBookShelfItem::resolveControlHandler(engine::Ref* target,
                                                                   const std::string& name) {
    // The row answers for its own slot buttons; a name that is not bound here gets an empty
    // handler.
    LAYOUT_BIND_HANDLER(this, "onBtn_Slot", LobbyBookShelfItem::onBtn_Slot);
    return {};
}

// ---------------------------------------------------------------------------------------------------
// The book

LobbyBookShelf* LobbyBookShelf::create() {
    return Finish(new LobbyBookShelf());
}

LobbyBookShelf::~LobbyBookShelf() {
    // The callback set in runAnimation captures this, so it must be gone before the book is.
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
}

void LobbyBookShelf::onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager* animations) {
    m_animations = animations;
    ReportMissing(kLayoutFile,
                  {"_scrollViewLord", "_scrollViewGeneral", "_tabLord", "_tabGeneral", "_backSprite",
                   "_btnBack", "_nSubTab", "_tabInfoBasic", "_tabInfoDetail", "_nLordBasic", "_nLordDetail",
                   "_nGeneral", "_btnMax", "_btnMin", "_btnNext", "_btnPrev", "_vGeneralLevel"});
    // Missing timelines are reported but do not block the book, since runAnimation then goes
    // straight to the end of the step.
    if (m_animations == nullptr || !m_animations->hasSequence("In") || !m_animations->hasSequence("Out"))
        engine::logError("collection book: %s lacks the timelines In and Out", kLayoutFile);
}

engine::Control::Handler LobbyBookShelf::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onTab_Category", LobbyBookShelf::onTab_Category);
    LAYOUT_BIND_HANDLER(this, "onTab_Basic", LobbyBookShelf::onTab_Basic);
    LAYOUT_BIND_HANDLER(this, "onTab_Detail", LobbyBookShelf::onTab_Detail);
    LAYOUT_BIND_HANDLER(this, "onBtn_Back", LobbyBookShelf::onBtn_Back);
    LAYOUT_BIND_HANDLER(this, "onBtn_Max", LobbyBookShelf::onBtn_Max);
    LAYOUT_BIND_HANDLER(this, "onBtn_Min", LobbyBookShelf::onBtn_Min);
    LAYOUT_BIND_HANDLER(this, "onBtn_Next", LobbyBookShelf::onBtn_Next);
    LAYOUT_BIND_HANDLER(this, "onBtn_Prev", LobbyBookShelf::onBtn_Prev);
    LAYOUT_BIND_HANDLER(this, "onBtn_ClassS", LobbyBookShelf::onBtn_ClassS);
    LAYOUT_BIND_HANDLER(this, "onBtn_ClassA", LobbyBookShelf::onBtn_ClassA);
    LAYOUT_BIND_HANDLER(this, "onBtn_ClassB", LobbyBookShelf::onBtn_ClassB);
    LAYOUT_BIND_HANDLER(this, "onBtn_ClassC", LobbyBookShelf::onBtn_ClassC);
    LAYOUT_BIND_HANDLER(this, "onBtn_PromoteGeneral", LobbyBookShelf::onBtn_PromoteGeneral);
    return {};
}

// Builds the book anew from the tables. The order matters: the lists are filled before the shelves
// are built from them, and the stored tab is applied last, once the shelves exist and the panels
// are hidden.
void LobbyBookShelf::onEnter() {
    engine::Layer::onEnter();
    // Read at the start, because setTab writes the same key again further down.
    const int stored = engine::UserDefault::getInstance().getIntegerForKey(kCategoryKey, 0);
    for (const auto& caption : std::vector<std::pair<const char*, const char*>>{
             {"_tStaticLordPassive", "ui_bookshelf_lord_skill"},
             {"_tStaticGeneralPromote", "ui_general_promote_slot"},
             {"_tStaticRecommendDice_Basic", "ui_bookshelf_recommend_dice"},
             {"_tStaticRecommendDice_Detail", "ui_bookshelf_recommend_dice"},
             {"_tStaticLordStatus", "ui_bookshelf_lord_status"},
             {"_tStaticGeneralStat", "ui_bookshelf_stat"},
             {"soldier_text", "lord_stat_text_soldier"},
             {"building_text", "lord_stat_text_building"},
             {"life_text", "lord_stat_text_life"},
             {"fortress_text", "lord_stat_text_fortress"},
             {"dicecontrol_text", "lord_stat_text_dicecontrol"}})
        Write(Get<engine::Label>(caption.first), Text(caption.second));
    for (const auto& title :
         std::vector<std::pair<const char*, const char*>>{{"_tabLord", "ui_text_lord"},
                                                          {"_tabGeneral", "ui_text_general"},
                                                          {"_btnMax", "ui_bookshelf_general_level_max"},
                                                          {"_btnMin", "ui_bookshelf_general_level_min"}})
        SetControlButtonLabel(Get<engine::ControlButton>(title.first), Text(title.second));
    // -1 means that no figure is focused. It has to be reset together with m_panelOpen, since
    // focus plays the opening timeline only while the panel counts as closed.
    m_focused = -1;
    m_panelOpen = false;
    m_pendingTab = EShelfCategory::None;
    m_tab = EShelfCategory::None;
    initScrollData();
    setScrollView_Lord();
    setScrollView_General();
    Show(GetMember("_nLordBasic"), false);
    Show(GetMember("_nLordDetail"), false);
    Show(GetMember("_nGeneral"), false);
    setTab(stored);
    for (const char* name : {"_tabLord", "_tabGeneral", "_btnBack"})
        if (auto* button = Get<engine::ControlButton>(name)) button->setTouchPriority(kTouchPriority);
    setKeypadEnabled(true);
}

// Fills the two lists the shelves show. The shelf table says which figures appear and the figure
// table supplies their records, which are copied. A missing table leaves its list empty.
void LobbyBookShelf::initScrollData() {
    m_lords.clear();
    m_generals.clear();
    const auto* shelfLords = Table<ShelfLordData>("shelf_lord");
    const auto* lords = Table<LordData>("lord");
    if (shelfLords != nullptr && lords != nullptr) {
        for (const auto& row : shelfLords->GetContainer()) {
            const _LORD_DATA* lord = lords->GetData(row->id);
            // Lords that serve only as material are kept out of the book, as are shelf rows whose
            // id the lord table does not know.
            if (lord != nullptr && !lord->materialOnly) m_lords.push_back(*lord);
        }
    }
    // Stable, so that figures of equal shelf order keep the tables' order on every entry.
    std::stable_sort(m_lords.begin(), m_lords.end(), SortBookShelfLord);
    const auto* shelfGenerals = Table<ShelfGeneralData>("shelf_general");
    const auto* generals = Table<GeneralData>("general");
    if (shelfGenerals != nullptr && generals != nullptr) {
        for (const auto& row : shelfGenerals->GetContainer()) {
            const _GENERAL_DATA* general = generals->GetData(row->id);
            if (general != nullptr) m_generals.push_back(*general);
        }
    }
    // From here on the order must not change: rows, figures and m_focused address these lists by
    // position.
    std::stable_sort(m_generals.begin(), m_generals.end(), SortBookShelfGeneral);
}

// The y of each row, first row first. The count is rounded up to whole rows: with four slots, 9
// entries give (9 + 3) / 4 = 3 rows. The first row gets the largest y, 2 * kRowHeight + kRowBase
// in that case, and the last one kRowBase, so the list reads downwards. A count of 0 or less gives
// no rows.
std::vector<float> LobbyBookShelf::RowPositions(int count) {
    const int rows = count > 0 ? (count + LobbyBookShelfItem::kSlots - 1) / LobbyBookShelfItem::kSlots : 0;
    std::vector<float> ys;
    for (int i = 0; i < rows; ++i)
        ys.push_back((rows - 1 - i) * kRowHeight + kRowBase);
    return ys;
}

// Row heights plus a fixed margin of 120, which is also the height of an empty list.
float LobbyBookShelf::ContentHeight(int count) {
    return static_cast<float>(RowPositions(count).size()) * kRowHeight + 120.0f;
}

// Builds one shelf and hands it to the view. make(row, entry) creates the figure for one entry,
// which keeps the layout of the rows the same for lords and generals. Entries run along each row
// and then on to the next.
template <class Make>
void LobbyBookShelf::buildShelf(engine::ScrollView* view, int count, Make make) {
    if (view == nullptr) return;
    engine::Layer* list = engine::Layer::create();
    const std::vector<float> ys = RowPositions(count);
    const int rows = static_cast<int>(ys.size());
    for (int i = 0; i < rows; ++i) {
        LobbyBookShelfItem* row = LobbyBookShelfItem::Load(this);
        if (row == nullptr) return;
        for (int j = 0; j < LobbyBookShelfItem::kSlots; ++j) {
            const int entry = LobbyBookShelfItem::kSlots * i + j;
            // The last row may be partly filled: with four slots and 9 entries, the third row
            // takes entry 8 and stops at 9.
            if (entry >= count) break;
            row->SetSlot(j, make(row, entry));
        }
        row->SetOwner(this);
        // onBtn_Slot needs both the owner and the row number to turn a touch into a shelf index.
        row->SetRowIndex(i);
        // Upper rows are drawn over lower ones where they overlap; three rows get the orders 3, 2
        // and 1.
        row->setZOrder(rows - i);
        row->setPosition(engine::Vec2(0.0f, ys[static_cast<std::size_t>(i)]));
        list->addChild(row);
    }
    const float height = ContentHeight(count);
    list->setContentSize(engine::Size(kContentWidth, height));
    view->setContainer(list);
    // Starts the view at the top of the list. The offset moves the list's lower edge, so a list of
    // 1000 in a view of 600 is pushed down by 400, which lines up the two top edges.
    view->setContentOffset(engine::Vec2(0.0f, -(height - view->getViewSize().height)));
}

// Builds the lords' shelf and collects the figures in m_lordFigures in entry order, because focus
// and animationCallBack look a figure up by its position on the shelf.
void LobbyBookShelf::setScrollView_Lord() {
    m_lordFigures.clear();
    GameLobby* lobby = Lobby();
    buildShelf(Get<engine::ScrollView>("_scrollViewLord"), static_cast<int>(m_lords.size()),
               [this, lobby](LobbyBookShelfItem* row, int entry) -> engine::Node* {
                   LobbyBookShelfItemLord* figure = LobbyBookShelfItemLord::Load(row);
                   if (figure == nullptr) return nullptr;
                   const _LORD_DATA& lord = m_lords[static_cast<std::size_t>(entry)];
                   figure->Set(lord);
                   figure->SetFocus(false);
                   // A record means the lord has been collected; the crown needs the record's flag
                   // as well. Without a lobby neither holds.
                   const auto record = lobby != nullptr ? lobby->GetCollectLordInfo(lord.id) : nullptr;
                   figure->SetCollect(record != nullptr);
                   figure->SetMaxLevel(record != nullptr && record->collectFlag);
                   m_lordFigures.push_back(figure);
                   return figure;
               });
}

// Same course as for the lords, but a general has no crown, so whether the lobby knows the id is
// all that is asked.
void LobbyBookShelf::setScrollView_General() {
    m_generalFigures.clear();
    GameLobby* lobby = Lobby();
    buildShelf(Get<engine::ScrollView>("_scrollViewGeneral"), static_cast<int>(m_generals.size()),
               [this, lobby](LobbyBookShelfItem* row, int entry) -> engine::Node* {
                   LobbyBookShelfItemGeneral* figure = LobbyBookShelfItemGeneral::Load(row);
                   if (figure == nullptr) return nullptr;
                   const _GENERAL_DATA& general = m_generals[static_cast<std::size_t>(entry)];
                   figure->Set(general);
                   figure->SetFocus(false);
                   // Comes after Set, which has by then decided whether the horse is visible.
                   figure->SetCollect(lobby != nullptr && lobby->GetCollectGeneralInfo(general.id));
                   m_generalFigures.push_back(figure);
                   return figure;
               });
}

void LobbyBookShelf::highlight(const char* member, bool on) const {
    if (auto* button = Get<engine::ControlButton>(member)) button->setHighlighted(on);
}

void LobbyBookShelf::playSound(int effect) const {
    SoundManager::Instance()->PlayEffectSound(effect);
}

// Shows one shelf and remembers it for the next visit. A value other than Lord shows the generals
// and is stored as General, so m_tab holds one of the two afterwards. It leaves the focus and the
// panel alone; whoever switches with a figure focused has to clear those first.
void LobbyBookShelf::setTab(int tab) {
    const bool lords = tab == EShelfCategory::Lord;
    Show(GetMember("_nSubTab"), lords);
    Show(GetMember("_scrollViewLord"), lords);
    Show(GetMember("_scrollViewGeneral"), !lords);
    m_tab = lords ? EShelfCategory::Lord : EShelfCategory::General;
    highlight("_tabGeneral", tab == EShelfCategory::General);
    highlight("_tabLord", lords);
    engine::UserDefault::getInstance().setIntegerForKey(kCategoryKey, m_tab);
}

// Switches at once when no figure is focused. Otherwise the panel has to close first, so the
// wanted tab is parked in m_pendingTab and animationCallBack carries on from there.
void LobbyBookShelf::onTab_Category(engine::Ref* sender, engine::ControlEvent) {
    // While a timeline runs, a second touch would overwrite the pending tab or restart the
    // animation.
    if (m_busy) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr) return;
    const int tag = button->getTag();
    playSound(1);
    // Set before the test for the current tab, so that touching the active tab leaves it
    // highlighted too.
    highlight("_tabLord", tag == EShelfCategory::Lord);
    highlight("_tabGeneral", tag == EShelfCategory::General);
    if (tag == m_tab) return;
    if (m_focused < 0) {
        setTab(tag);
        return;
    }
    m_pendingTab = tag;
    runAnimation("Out");
}

// Entry point for the rows. Other codes, and objects that are not an Integer, are ignored.
void LobbyBookShelf::Callback(CallbackType code, engine::Ref* object) {
    if (code != kFocusCallback) return;
    if (auto* index = dynamic_cast<engine::Integer*>(object)) focus(index->getValue());
}

// Moves the focus to a figure of the current shelf. The focused figure again, or an index without
// a figure, changes nothing. The panel slides in for the first pick only; later picks exchange its
// contents while it stays open.
void LobbyBookShelf::focus(int index) {
    if (index == m_focused) return;
    const bool generals = m_tab == EShelfCategory::General;
    const int count = static_cast<int>(generals ? m_generalFigures.size() : m_lordFigures.size());
    if (index < 0 || index >= count) return;
    if (!m_panelOpen) {
        runAnimation("In");
        m_panelOpen = true;
    }
    if (generals) {
        // There is no earlier figure to clear on the first pick, when m_focused is still -1.
        if (m_focused >= 0 && m_focused < count)
            m_generalFigures[static_cast<std::size_t>(m_focused)]->SetFocus(false);
        m_generalFigures[static_cast<std::size_t>(index)]->SetFocus(true);
        m_focused = index;
        // A new general starts at level 1, while the class chosen before is kept.
        m_generalLevel = 1;
        // Generals have no sub-tabs. showDetail returns before it stores this value, so the
        // sub-tab last used for lords survives.
        showDetail(index, EShelfSubCategory::None);
    } else {
        if (m_focused >= 0 && m_focused < count)
            m_lordFigures[static_cast<std::size_t>(m_focused)]->SetFocus(false);
        m_lordFigures[static_cast<std::size_t>(index)]->SetFocus(true);
        m_focused = index;
        // The next lord opens on the sub-tab that was in use for the last one.
        showDetail(index, m_subTab);
    }
}

// Hides all three panels first; the setter called afterwards fills its own panel and then shows
// it, so at most one is visible. An index outside the list leaves them all hidden, as the setters
// return early.
void LobbyBookShelf::showDetail(int index, int sub) {
    Show(GetMember("_nLordBasic"), false);
    Show(GetMember("_nLordDetail"), false);
    Show(GetMember("_nGeneral"), false);
    if (m_tab == EShelfCategory::General) {
        Show(GetMember("_tabInfoBasic"), false);
        Show(GetMember("_tabInfoDetail"), false);
        setGeneralInfo(index);
        return;
    }
    Show(GetMember("_tabInfoBasic"), true);
    Show(GetMember("_tabInfoDetail"), true);
    m_subTab = sub;
    if (sub == EShelfSubCategory::Detail) {
        setLordInfo_Detail(index);
    } else {
        // Whatever is not Detail opens the basic page.
        setLordInfo_Basic(index);
    }
    highlight("_tabInfoBasic", sub == EShelfSubCategory::Basic);
    highlight("_tabInfoDetail", sub == EShelfSubCategory::Detail);
}

// Keeps the button highlighted even when its page is already open, and rebuilds the page only on a
// real change. showDetail then sets both sub-tab buttons to match.
void LobbyBookShelf::onTab_Basic(engine::Ref* sender, engine::ControlEvent) {
    if (m_busy) return;
    playSound(1);
    if (auto* button = dynamic_cast<engine::ControlButton*>(sender)) button->setHighlighted(true);
    // The sub-tabs address the focused lord; with none there is nothing to show.
    if (m_subTab != EShelfSubCategory::Basic && m_focused >= 0)
        showDetail(m_focused, EShelfSubCategory::Basic);
}

void LobbyBookShelf::onTab_Detail(engine::Ref* sender, engine::ControlEvent) {
    if (m_busy) return;
    playSound(1);
    if (auto* button = dynamic_cast<engine::ControlButton*>(sender)) button->setHighlighted(true);
    if (m_subTab != EShelfSubCategory::Detail && m_focused >= 0)
        showDetail(m_focused, EShelfSubCategory::Detail);
}

// Fills the page with the lord's passive skill, the general slots and the recommended dice, and
// shows it at the end.
void LobbyBookShelf::setLordInfo_Basic(int index) {
    if (index < 0 || index >= static_cast<int>(m_lords.size())) return;
    const _LORD_DATA& lord = m_lords[static_cast<std::size_t>(index)];
    SetPassiveSkill(Get<engine::Sprite>("_sPassive"), lord.resourceName);
    Write(Get<engine::Label>("_tPassiveLevel"), std::to_string(lord.lapBonusKind));
    std::string description = LordSkillPopUp::Description(lord);
    // The description has room for 255 characters; a longer one is cut there.
    if (description.size() > 255) description.resize(255);
    Write(Get<engine::Label>("_tPassiveDesc"), description);

    const auto* costs = Table<ComposeCostData>("composecost");
    const _COMPOSE_COST_DATA* cost = costs != nullptr ? costs->GetData(lord.grade) : nullptr;
    // The number of open slots depends on the lord's grade. Without a cost row it is 0, which
    // draws all three as locked.
    const int slots = cost != nullptr ? cost->rageSlotCount : 0;
    for (int k = 1; k <= 3; ++k) {
        const std::string n = std::to_string(k);
        // With a count of 2, slots 1 and 2 are open and carry the nation's icon and the gold text;
        // slot 3 gets the locked text in white, and its nation node is hidden.
        const bool open = k <= slots;
        Show(GetMember("_nPromoteNation_" + n), open);
        if (open) SetCountryIcon(Get<engine::Sprite>("_sPromoteNation_" + n), lord.nation);
        SetThumbnailPromoteImage(Get<engine::Sprite>("_sPromoteGeneral_" + n), open);
        if (auto* label = Get<engine::Label>("_tPromoteGeneral_" + n)) {
            label->setString(Text(open ? "ui_general_promote_release" : "ui_general_promote_lock"));
            label->setColor(open ? engine::Color3B(255, 200, 0) : engine::Color3B(255, 255, 255));
        }
    }

    const auto* shelf = Table<ShelfLordData>("shelf_lord");
    const _SHELF_LORD_DATA* row = shelf != nullptr ? shelf->GetData(lord.id) : nullptr;
    const auto* dice = Table<FortuneDiceData>("fortunedice");
    // The shelf row names up to two dice, and 0 stands for none. A lord without a row has neither.
    const int ids[2] = {row != nullptr ? row->value2 : 0, row != nullptr ? row->value3 : 0};
    for (int d = 0; d < 2; ++d) {
        const std::string n = std::to_string(d + 1);
        // Only a positive id that the table knows gives a die. With ids 7 and 0, the first picture
        // is shown if die 7 exists, and the second is hidden with its name emptied.
        const _FORTUNEDICE_DATA* die = dice != nullptr && ids[d] > 0 ? dice->GetData(ids[d]) : nullptr;
        for (const char* panel : {"_Basic_", "_Detail_"}) {
            auto* image = Get<engine::Sprite>(std::string("_sDiceImage") + panel + n);
            // A lord with one recommended die shows one.
            if (die != nullptr) SetShopDiceImage(image, ids[d]);
            Show(image, die != nullptr);
            Write(Get<engine::Label>(std::string("_tDiceName") + panel + n),
                  die != nullptr ? Text(die->name.c_str()) : "");
        }
    }
    Show(GetMember("_nLordBasic"), true);
}

// The detail page opens at level 1, with the Min button highlighted.
void LobbyBookShelf::setLordInfo_Detail(int index) {
    if (index < 0 || index >= static_cast<int>(m_lords.size())) return;
    setLordStat(m_lords[static_cast<std::size_t>(index)].id, false);
    Show(GetMember("_nLordDetail"), true);
}

// Writes the five stats for level 1 or for the highest level of the lord's grade, and highlights
// the button that matches. An id not in the list leaves the page as it was.
void LobbyBookShelf::setLordStat(int lordId, bool top) {
    const _LORD_DATA* lord = nullptr;
    for (const _LORD_DATA& l : m_lords)
        if (l.id == lordId) lord = &l;
    if (lord == nullptr) return;
    const auto* levels = Table<ExpLordData>("exp_lord");
    // Without the level table the top view falls back to level 1.
    const int level = top && levels != nullptr ? levels->GetMaxLevelFromGrade(lord->grade) : 1;
    const auto* statUps = Table<LordStatUpData>("lord_stat_up");
    for (int s = 0; s < 5; ++s) {
        const _LORD_STATUP_DATA* up =
            statUps != nullptr ? statUps->GetData(lord->statUpKey[s], level) : nullptr;
        // The increase for the level is added to the base once, not summed over the levels below.
        // A base of 40 with an increase of 25 gives 65, and without a row the base stands alone.
        const int value = lord->baseStat[s] + (up != nullptr ? up->increase : 0);
        Write(Get<engine::Label>(std::string(kStats[s]) + "_value"), std::to_string(value));
        // The bar is full at 100: a value of 65 scales it to 0.65, 130 stays at 1 and a negative
        // value at 0. The number beside it is not limited.
        if (engine::Node* gauge = GetMember(std::string(kStats[s]) + "_gage"))
            gauge->setScaleX(std::min(1.0f, std::max(0.0f, value * 0.01f)));
    }
    highlight("_btnMax", top);
    highlight("_btnMin", !top);
}

// The range test comes before the list is read, because m_focused is -1 while nothing is focused.
// onBtn_Min does the same for level 1.
void LobbyBookShelf::onBtn_Max(engine::Ref*, engine::ControlEvent) {
    if (m_busy || m_focused < 0 || m_focused >= static_cast<int>(m_lords.size())) return;
    playSound(1);
    setLordStat(m_lords[static_cast<std::size_t>(m_focused)].id, true);
}

void LobbyBookShelf::onBtn_Min(engine::Ref*, engine::ControlEvent) {
    if (m_busy || m_focused < 0 || m_focused >= static_cast<int>(m_lords.size())) return;
    playSound(1);
    setLordStat(m_lords[static_cast<std::size_t>(m_focused)].id, false);
}

// Fills both cards of a general, the basic one and the upgraded one, for the class and level
// chosen. It is called again for each change of either and reads them from m_generalClass and
// m_generalLevel, so those have to be set first. With no general focused the index is -1 and
// nothing happens.
void LobbyBookShelf::setGeneralInfo(int index) {
    if (index < 0 || index >= static_cast<int>(m_generals.size())) return;
    const _GENERAL_DATA& general = m_generals[static_cast<std::size_t>(index)];
    const auto* trains = Table<GeneralTrainNewData>("general_train_new");
    const _GENERALTRAIN_NEW_DATA* train =
        trains != nullptr ? trains->GetData(m_generalClass, m_generalLevel) : nullptr;
    // Both cards share the training bonus of the class and level; without a row it is 0.
    const int bonus[3] = {train != nullptr ? train->hpBonus : 0, train != nullptr ? train->strengthBonus : 0,
                          train != nullptr ? train->intellectBonus : 0};
    for (const char* side : {"Basic", "Upgrade"}) {
        const std::string s = side;
        const bool basic = s == "Basic";
        Write(Get<engine::Label>("_generalNameLabel" + s), general.name);
        auto* portrait = Get<engine::Sprite>("_generalSprite" + s);
        if (basic) {
            SetGeneralImage(portrait, 2, general.resourceName);
        } else {
            SetGeneralFaceImage(portrait, 0, general.resourceName);
        }
        SetGeneralClassImage(Get<engine::Sprite>("_generalClass" + s),
                             Get<engine::Sprite>("_generalCardFrame" + s), m_generalClass);
        SetGeneralNationImage(Get<engine::Sprite>("_generalNation" + s), general.nation);
        Crop(portrait);
        if (auto* frame = Get<engine::Sprite>("_cardOutLineFrame" + s))
            frame->setSpriteFrame(basic ? "card_general_frame_1.png" : "card_general_frame.png");
        // The basic card starts from the plain stats and the upgraded one from the rage stats.
        // With hp 50, rageHp 70 and a bonus of 12 they show 62 and 82.
        const int stats[3] = {basic ? general.hp : general.rageHp,
                              basic ? general.strength : general.rageStrength,
                              basic ? general.intellect : general.rageIntellect};
        const char* names[3] = {"_hpLabel", "_strLabel", "_intLabel"};
        for (int k = 0; k < 3; ++k) {
            if (auto* label = Get<engine::Label>(names[k] + s)) {
                label->setString(std::to_string(stats[k] + bonus[k]));
                label->setOpacity(kOpaque);
            }
        }
    }
    setGeneralLevel(m_generalLevel);
    Show(GetMember("_nGeneral"), true);
}

// Writes the level on both cards, in grey on the basic one and in gold on the upgraded one, and
// the counter between the arrows. The highest level is ten times the class, so level 7 of class 3
// reads 7/30.
void LobbyBookShelf::setGeneralLevel(int level) {
    Write(Get<engine::Label>("_tLevelBasic"), std::to_string(level));
    Write(Get<engine::Label>("_tLevelUpgrade"), std::to_string(level));
    for (const char* name : {"_tLevelBasic", "_tLevelMarkBasic"})
        if (engine::Node* node = GetMember(name)) node->setColor(engine::Color3B(228, 228, 228));
    for (const char* name : {"_tLevelUpgrade", "_tLevelMarkUpgrade"})
        if (engine::Node* node = GetMember(name)) node->setColor(engine::Color3B(243, 215, 60));
    Write(Get<engine::Label>("_vGeneralLevel"),
          std::to_string(level) + "/" + std::to_string(m_generalClass * 10));
}

// Changing the class also sets the level back to 1, since the old one may lie above the new limit:
// level 35 is valid in class 4 but not in class 2, which ends at 20.
void LobbyBookShelf::chooseClass(int generalClass) {
    if (m_busy) return;
    playSound(2);
    m_generalClass = generalClass;
    m_generalLevel = 1;
    setGeneralInfo(m_focused);
    // setGeneralInfo returns early when no general is focused; the class pictures are set here in
    // that case too.
    SetGeneralClassImage(Get<engine::Sprite>("_generalClassBasic"),
                         Get<engine::Sprite>("_generalCardFrameBasic"), generalClass);
    SetGeneralClassImage(Get<engine::Sprite>("_generalClassUpgrade"),
                         Get<engine::Sprite>("_generalCardFrameUpgrade"), generalClass);
}

// The four buttons map S, A, B and C to the classes 4, 3, 2 and 1, which gives them 40, 30, 20 and
// 10 levels.
void LobbyBookShelf::onBtn_ClassS(engine::Ref*, engine::ControlEvent) {
    chooseClass(4);
}
void LobbyBookShelf::onBtn_ClassA(engine::Ref*, engine::ControlEvent) {
    chooseClass(3);
}
void LobbyBookShelf::onBtn_ClassB(engine::Ref*, engine::ControlEvent) {
    chooseClass(2);
}
void LobbyBookShelf::onBtn_ClassC(engine::Ref*, engine::ControlEvent) {
    chooseClass(1);
}

// Steps up and wraps round: in class 2, level 20 is followed by 1. The stats are looked up again
// for each level.
void LobbyBookShelf::onBtn_Next(engine::Ref*, engine::ControlEvent) {
    if (m_busy) return;
    playSound(1);
    if (++m_generalLevel > m_generalClass * 10) m_generalLevel = 1;
    setGeneralInfo(m_focused);
}

void LobbyBookShelf::onBtn_Prev(engine::Ref*, engine::ControlEvent) {
    if (m_busy) return;
    playSound(2);
    // Wraps the other way, so in class 2 level 1 is followed by 20.
    if (--m_generalLevel < 1) m_generalLevel = m_generalClass * 10;
    setGeneralInfo(m_focused);
}

// The arrow is a sprite apart from the button, so its pressed look is switched by hand. Pressing
// changes the picture, letting go outside restores it and leaves the book open, and the remaining
// event leaves the book.
void LobbyBookShelf::onBtn_Back(engine::Ref*, engine::ControlEvent event) {
    auto* picture = Get<engine::Sprite>("_backSprite");
    if (event == engine::control_event::kTouchDown) {
        if (picture != nullptr) picture->setSpriteFrame("button_navi_back_on.png");
        return;
    }
    if (event == engine::control_event::kTouchUpOutside) {
        if (picture != nullptr) picture->setSpriteFrame("button_navi_back.png");
        return;
    }
    goBack();
}

// The device's back key does what the button does, except while a system message is up, when the
// key is ignored.
void LobbyBookShelf::keyBackClicked() {
    if (NoticePopUpUI::isExistSystemMessage) return;
    goBack();
}

// Builds a new lobby and replaces this scene with it. Both objects are made before anything is
// switched, so if either fails the book stays on screen.
void LobbyBookShelf::goBack() {
    playSound(2);
    LobbyScene* scene = LobbyScene::create();
    LobbyLayer* layer = LobbyLayer::create();
    if (scene == nullptr || layer == nullptr) return;
    scene->SetLayer(layer);
    scene->addChild(layer);
    engine::Director::getInstance().replaceScene(scene);
}

// Starts a timeline and blocks the handlers that test m_busy until it ends. With a missing
// timeline animationCallBack runs before this returns, so callers must have set m_pendingTab
// beforehand, as onTab_Category does.
void LobbyBookShelf::runAnimation(const std::string& name) {
    if (m_animations == nullptr || !m_animations->hasSequence(name)) {
        // Without the timeline its end comes at once.
        m_running = name;
        animationCallBack();
        return;
    }
    m_busy = true;
    m_running = name;
    // The flag, the name and the callback are in place before the sequence starts, since
    // animationCallBack reads m_running to learn what has ended.
    m_animations->setCompletedCallback([this](const std::string&) { animationCallBack(); });
    m_animations->runSequence(name);
}

// Ends a timeline. After "In" it only lifts the block; after "Out" with a tab waiting it also
// clears the focus and switches the shelf.
void LobbyBookShelf::animationCallBack() {
    if (m_running == "Out" && m_pendingTab != EShelfCategory::None) {
        // m_tab still names the shelf being left, which tells in which list the focused figure is.
        // This has to be settled before setTab changes it.
        const bool generals = m_tab == EShelfCategory::General;
        if (generals && m_focused >= 0 && m_focused < static_cast<int>(m_generalFigures.size()))
            m_generalFigures[static_cast<std::size_t>(m_focused)]->SetFocus(false);
        if (!generals && m_focused >= 0 && m_focused < static_cast<int>(m_lordFigures.size()))
            m_lordFigures[static_cast<std::size_t>(m_focused)]->SetFocus(false);
        // With the focus and the open flag cleared, the next figure picked plays "In" again.
        m_focused = -1;
        m_panelOpen = false;
        setTab(m_pendingTab);
        // Cleared once used, so that a later "Out" does not repeat this switch.
        m_pendingTab = EShelfCategory::None;
    }
    m_running.clear();
    m_busy = false;
}
