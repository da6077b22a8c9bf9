/*
 * Builds the three small widgets of the scenario page, a list row, a map icon and a reward
 * picture, and answers which scenarios are cleared or open. Each widget is read from its layout by
 * its Load, which binds the nodes first and then fills them from the game tables and the account,
 * so the fill step must not run before the layout is read. A row decides its lock when it is
 * filled and posts its id when pressed; the icon shows the cleared mark, and the reward shows one
 * group of nodes according to the kind in the scenario row.
 */
#include "Common/Classes/Game/UI/SingleScenario/SelectScenarioWidgets.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

constexpr int kButtonSound = 1;
// Bounds userColor before it is used as an index into seatDice.
constexpr int kSeats = 4;
constexpr int kRewardGroups = 5;

// Shared loading step of the three widgets. The library gets just the class T registered, under
// the loader name the layout must use. A missing file and a root of another type both end as null
// with a log line, so callers have one case to check.
template <class T>
T* Read(const char* loader, const char* file, engine::Node* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<T>(loader);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* screen = dynamic_cast<T*>(reader->readNodeGraphFromFile(file, owner));
    if (screen == nullptr) engine::logError("scenario page: %s could not be read", file);
    return screen;
}

void SetText(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

// Layout nodes may be missing, so visibility changes go through this null check like the texts do.
void Show(engine::Node* node, bool on) {
    if (node != nullptr) node->setVisible(on);
}

Account& TheAccount() {
    return LobbyServices::Get()->GetAccount();
}

}  // namespace

namespace SelectScenario {

// Walks the whole table and returns the first row with that id, or null without a table or a
// match. The table keeps ownership of the row, so callers must not delete it.
const _SINGLESCENARIO_DATA* Row(int id) {
    const auto* table = DataManager::Instance()->GetTable<SingleScenarioData>("singlescenario");
    if (table == nullptr) return nullptr;
    for (const auto& row : table->GetContainer())
        if (row->id == id) return row.get();
    return nullptr;
}

// Gaps do not matter: with scenarios 1, 2 and 5 cleared the result is 5. An account without
// cleared scenarios gives 0, which makes scenario 1 the next one to open.
int HighestCleared() {
    int highest = 0;
    for (const auto& cleared : TheAccount().scenarios)
        if (cleared) highest = std::max<int>(highest, cleared->scenarioId);
    return highest;
}

// Looks for this very id, unlike HighestCleared: with 1, 2 and 5 cleared, 3 is not cleared
// although the highest is 5.
bool IsCleared(int id) {
    for (const auto& cleared : TheAccount().scenarios)
        if (cleared && cleared->scenarioId == id) return true;
    return false;
}

}  // namespace SelectScenario

// ---------------------------------------------------------------------------------------------------
// A row of the list

SelectScenarioButton* SelectScenarioButton::create() {
    // The object enters the autorelease pool only after init has succeeded; before that a plain
    // delete is the right way to drop it.
    auto* row = new SelectScenarioButton();
    if (!row->init()) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

// SetUp writes into the bound nodes, so it has to follow the read. The row comes back without a
// lasting reference; the page retains it.
SelectScenarioButton* SelectScenarioButton::Load(int id, engine::Node* parent) {
    SelectScenarioButton* row = Read<SelectScenarioButton>(kLoaderName, kLayoutFile, parent);
    if (row != nullptr) row->SetUp(id);
    return row;
}

// Gives back the references held on the bound nodes; nodes that were not bound are null here.
SelectScenarioButton::~SelectScenarioButton() {
    engine::safeRelease(_btnScenario_Item);
    engine::safeRelease(_tScenarioList_Title);
    engine::safeRelease(_tScenarioList_Title_back);
    engine::safeRelease(_tScenarioList_Description);
    engine::safeRelease(_nLock);
    engine::safeRelease(_tLock);
    engine::safeRelease(_tLock_back);
}

// Kind 0 asks for a player level and kind 1 for progress, and a negative value means no demand for
// either. For kind 1 with 4 as the highest cleared scenario, a value of 5 is open (4 + 1 >= 5) and
// 6 is not. Other kinds are closed.
bool SelectScenarioButton::IsOpenScenario(int kind, int value) {
    switch (kind) {
        case 0:
            return value < 0 || TheAccount().userInfo.level >= value;
        case 1:
            return value < 0 || SelectScenario::HighestCleared() + 1 >= value;
        default:
            return false;
    }
}

// Sorts the row into one of three states: its own condition fails, it is open, or the condition
// holds but the scenario before it has not been reached. The tests run in this order, so the lock
// text with the required value takes precedence over the lock without text.
void SelectScenarioButton::SetUp(int id) {
    m_id = id;
    if (_btnScenario_Item != nullptr) _btnScenario_Item->setTag(id);
    const _SINGLESCENARIO_DATA* row = SelectScenario::Row(id);
    TextManager* texts = TextManager::Instance();
    // A missing table row is given condition 2, which IsOpenScenario answers with false, so the
    // row ends up locked.
    const int condition = row != nullptr ? row->openCondition : 2;
    const int value = row != nullptr ? row->openValue : 0;
    const bool tutorial = id > SelectScenario::kLastScenarioId;
    if (!IsOpenScenario(condition, value)) {
        Show(_tScenarioList_Title, false);
        Show(_tScenarioList_Title_back, false);
        Show(_tScenarioList_Description, false);
        Show(_nLock, true);
        // The required value goes into the text, so the player reads what the row asks for.
        const std::string lock = FormatString(texts->GetText("ui_selectscenario_button_lock"), value);
        SetText(_tLock, lock);
        SetText(_tLock_back, lock);
        SetEnableImege(false);
        m_locked = true;
    } else if (tutorial || IsOpenScenario(1, id)) {
        // Tutorial rows skip the progress test because their ids lie far above the scenario
        // numbers. For a scenario the id itself is the value: with 4 as the highest cleared, id 5
        // passes and id 6 goes to the last branch.
        const std::string title = row != nullptr ? row->title : std::string();
        SetText(_tScenarioList_Title, title);
        SetText(_tScenarioList_Title_back, title);
        SetText(_tScenarioList_Description, row != nullptr ? row->description : std::string());
        Show(_nLock, false);
        SetEnableImege(true);
        // SetHighlightedButton reads this flag later to choose the frame of a row that loses its
        // highlight.
        m_locked = false;
    } else {
        // The previous scenario is not cleared yet: the lock without its text.
        Show(_tScenarioList_Title, false);
        Show(_tScenarioList_Title_back, false);
        Show(_tScenarioList_Description, false);
        Show(_nLock, true);
        SetText(_tLock, texts->GetText("selectscenariobutton_lock"));
        SetText(_tLock_back, texts->GetText("selectscenariobutton_lock"));
        Show(_tLock, false);
        Show(_tLock_back, false);
        SetEnableImege(false);
        m_locked = true;
    }
}

// Changes the picture and nothing else: the button still takes presses, so a locked row can be
// selected too. Both states get the same frame, so a press does not switch to another image.
void SelectScenarioButton::SetEnableImege(bool on) {
    if (_btnScenario_Item == nullptr) return;
    const char* frame = on ? kFrameOn : kFrameOff;
    _btnScenario_Item->setBackgroundSpriteFrameForState(frame, engine::ControlState::Normal);
    _btnScenario_Item->setBackgroundSpriteFrameForState(frame, engine::ControlState::Highlighted);
}

// The flag is stored even without a button. Taking the highlight off returns to the frame that
// fits the lock, as SetUp chose it. Just the normal state changes, since the highlighted one is
// seen while the finger is down.
void SelectScenarioButton::SetHighlightedButton(bool on) {
    m_highlighted = on;
    if (_btnScenario_Item == nullptr) return;
    const char* frame = on ? kFrameSelected : (m_locked ? kFrameOff : kFrameOn);
    _btnScenario_Item->setBackgroundSpriteFrameForState(frame, engine::ControlState::Normal);
}

// The page stacks the rows by this height; without a button the size is zero.
engine::Size SelectScenarioButton::getButtonSize() const {
    return _btnScenario_Item != nullptr ? _btnScenario_Item->getContentSize() : engine::Size();
}

// The lock is not checked here. The page receives the id as text, parses it back to a number and
// decides itself whether start becomes available.
void SelectScenarioButton::onBtn_scenario_item(engine::Ref*, engine::ControlEvent) {
    SoundManager::Instance()->PlayEffectSound(kButtonSound);
    engine::NotificationCenter::getInstance().postNotification(kNotification,
                                                               engine::String::create(std::to_string(m_id)));
}

// A name that belongs to none of these nodes returns false.
bool SelectScenarioButton::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_btnScenario_Item", _btnScenario_Item);
    LAYOUT_BIND_MEMBER(this, "_tScenarioList_Title", _tScenarioList_Title);
    LAYOUT_BIND_MEMBER(this, "_tScenarioList_Title_back", _tScenarioList_Title_back);
    LAYOUT_BIND_MEMBER(this, "_tScenarioList_Description", _tScenarioList_Description);
    LAYOUT_BIND_MEMBER(this, "_nLock", _nLock);
    LAYOUT_BIND_MEMBER(this, "_tLock", _tLock);
    LAYOUT_BIND_MEMBER(this, "_tLock_back", _tLock_back);
    return false;
}

// An empty handler is returned for names other than the row's one button action.
engine::Control::Handler SelectScenarioButton::resolveControlHandler(engine::Ref* target,
                                                                     const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_scenario_item", SelectScenarioButton::onBtn_scenario_item);
    return {};
}

// The names must stay the same as in assignMember, because they are the layout's names.
IBoundMemberList::Members SelectScenarioButton::GetDeclaredMembers() const {
    return {{"_btnScenario_Item", _btnScenario_Item},
            {"_tScenarioList_Title", _tScenarioList_Title},
            {"_tScenarioList_Title_back", _tScenarioList_Title_back},
            {"_tScenarioList_Description", _tScenarioList_Description},
            {"_nLock", _nLock},
            {"_tLock", _tLock},
            {"_tLock_back", _tLock_back}};
}

// ---------------------------------------------------------------------------------------------------
// An icon on the map

SelectScenarioIcon* SelectScenarioIcon::create() {
    auto* icon = new SelectScenarioIcon();
    if (!icon->init()) {
        delete icon;
        return nullptr;
    }
    icon->autorelease();
    return icon;
}

// The icon is filled before it has a place on the map; the page attaches it to a slot afterwards.
SelectScenarioIcon* SelectScenarioIcon::Load(int id, engine::Node* parent) {
    SelectScenarioIcon* icon = Read<SelectScenarioIcon>(kLoaderName, kLayoutFile, parent);
    if (icon != nullptr) icon->SetNode(id);
    return icon;
}

// The counterpart of the bindings in assignMember.
SelectScenarioIcon::~SelectScenarioIcon() {
    engine::safeRelease(_sScenario);
    engine::safeRelease(_nFocus);
    engine::safeRelease(_nScenarioInfo);
    engine::safeRelease(_sDiceImage);
    engine::safeRelease(_tDiceName);
    engine::safeRelease(_tScenarioName);
    engine::safeRelease(_nClear);
    engine::safeRelease(_tClear);
}

// Fills the icon once from the tables and the account. Scenario progress is read at this moment,
// so an icon built earlier does not follow a later clear by itself.
void SelectScenarioIcon::SetNode(int id) {
    m_id = id;
    const _SINGLESCENARIO_DATA* row = SelectScenario::Row(id);
    // The player's seat is the row's colour; a colour outside the four seats (4 is "none") has no dice.
    int dice = 0;
    // With userColor 2 the dice is seatDice[2]. The range check comes first, so a colour of 4 or a
    // negative one does not read outside the seats.
    if (row != nullptr && row->userColor >= 0 && row->userColor < kSeats)
        dice = row->seatDice[row->userColor];
    const auto* dices = DataManager::Instance()->GetTable<FortuneDiceData>("fortunedice");
    // Without a dice row the name is emptied and the picture hidden below, so nothing from the
    // layout's own placeholder remains.
    const _FORTUNEDICE_DATA* diceRow = dices != nullptr && dice > 0 ? dices->GetData(dice) : nullptr;
    SetText(_tScenarioName, row != nullptr ? row->description : std::string());
    SetText(_tDiceName, diceRow != nullptr ? diceRow->name : std::string());
    if (diceRow != nullptr) SetShopDiceImage(_sDiceImage, dice);
    Show(_sDiceImage, diceRow != nullptr);
    SetText(_tClear, TextManager::Instance()->GetText("ui_singlescenario_icon_clear"));
    const bool cleared = SelectScenario::IsCleared(id);
    if (_sScenario != nullptr) {
        _sScenario->setSpriteFrame(cleared ? "single_lobby_icon_on.png" : "single_lobby_icon.png");
        // The anchor lies in the middle and a fifth of the height up: of a picture 100 high, 20
        // are below the slot's position and 80 above it.
        _sScenario->setAnchorPoint(engine::Vec2(0.5f, 0.2f));
    }
    Show(_nClear, cleared);
    // Icons start unfocused, whatever the layout shows; the page turns the focus on after a
    // selection.
    HideFocus();
}

// The ring and the info box are switched together here and in HideFocus, so IsFocused needs to
// look at just one of them.
void SelectScenarioIcon::ShowFocus() {
    Show(_nFocus, true);
    Show(_nScenarioInfo, true);
}

void SelectScenarioIcon::HideFocus() {
    Show(_nFocus, false);
    Show(_nScenarioInfo, false);
}

// Reads the node's own visible flag, and without the node the answer is false.
bool SelectScenarioIcon::IsFocused() const {
    return _nFocus != nullptr && _nFocus->isVisible();
}

bool SelectScenarioIcon::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_sScenario", _sScenario);
    LAYOUT_BIND_MEMBER(this, "_nFocus", _nFocus);
    LAYOUT_BIND_MEMBER(this, "_nScenarioInfo", _nScenarioInfo);
    LAYOUT_BIND_MEMBER(this, "_sDiceImage", _sDiceImage);
    LAYOUT_BIND_MEMBER(this, "_tDiceName", _tDiceName);
    LAYOUT_BIND_MEMBER(this, "_tScenarioName", _tScenarioName);
    LAYOUT_BIND_MEMBER(this, "_nClear", _nClear);
    LAYOUT_BIND_MEMBER(this, "_tClear", _tClear);
    return false;
}

// Unbound nodes appear with a null pointer instead of being left out.
IBoundMemberList::Members SelectScenarioIcon::GetDeclaredMembers() const {
    return {{"_sScenario", _sScenario},   {"_nFocus", _nFocus},       {"_nScenarioInfo", _nScenarioInfo},
            {"_sDiceImage", _sDiceImage}, {"_tDiceName", _tDiceName}, {"_tScenarioName", _tScenarioName},
            {"_nClear", _nClear},         {"_tClear", _tClear}};
}

// ---------------------------------------------------------------------------------------------------
// A reward

SelectScenarioReward* SelectScenarioReward::create() {
    auto* reward = new SelectScenarioReward();
    if (!reward->init()) {
        delete reward;
        return nullptr;
    }
    reward->autorelease();
    return reward;
}

// The slot is zero-based, while the page's holders are numbered from 1: holder 1 shows slot 0.
SelectScenarioReward* SelectScenarioReward::Load(int id, int slot, engine::Node* parent) {
    SelectScenarioReward* reward = Read<SelectScenarioReward>(kLoaderName, kLayoutFile, parent);
    if (reward != nullptr) reward->SetReward(id, slot);
    return reward;
}

// Releases the nodes of all groups, including those that were hidden for this reward.
SelectScenarioReward::~SelectScenarioReward() {
    engine::safeRelease(_nCardLord);
    engine::safeRelease(_sBack);
    engine::safeRelease(_sFace);
    engine::safeRelease(_sFrame);
    engine::safeRelease(_tName);
    engine::safeRelease(_tLevelBack);
    engine::safeRelease(_tLevel);
    engine::safeRelease(_nCube);
    engine::safeRelease(_sCube);
    engine::safeRelease(_nGameMoney);
    engine::safeRelease(_sGameMoney);
    engine::safeRelease(_vGameMoney);
    engine::safeRelease(_nCardGeneral);
    engine::safeRelease(_cardBgFrame);
    engine::safeRelease(_generalSprite);
    engine::safeRelease(_cardOutLineFrame);
    engine::safeRelease(_generalNameLabel);
    engine::safeRelease(_intLabel);
    engine::safeRelease(_strLabel);
    engine::safeRelease(_hpLabel);
    engine::safeRelease(_tCardCount);
    engine::safeRelease(_tItemCount);
}

// Used for the item kinds. Equal bounds give one number, such as "x3", and different ones a range,
// such as "x3~x5". The picture sits in the same node as coin and cash, but the amount goes to
// _tItemCount and not to _vGameMoney.
void SelectScenarioReward::ShowAmount(const char* picture, int minimum, int maximum, int colour) {
    Show(_nGameMoney, true);
    Show(_tItemCount, true);
    if (_sGameMoney != nullptr) _sGameMoney->setSpriteFrame(picture);
    const std::string text = minimum == maximum
                                 ? "x" + std::to_string(minimum)
                                 : "x" + std::to_string(minimum) + "~" + "x" + std::to_string(maximum);
    SetText(_tItemCount, text);
    SetItemColor(_tItemCount, colour);
}

// Hides all groups first and then shows the one that fits the reward kind. An early return, for a
// missing row or an unknown item, therefore leaves the reward blank.
void SelectScenarioReward::SetReward(int id, int slot) {
    m_id = id;
    m_slot = slot;
    // The two amount labels are hidden separately because coin and cash use one and the item kinds
    // the other. The casts give the list a single element type, which the loop over a braced list
    // needs.
    for (engine::Node* node :
         {static_cast<engine::Node*>(_nCardLord), static_cast<engine::Node*>(_nCardGeneral),
          static_cast<engine::Node*>(_nGameMoney), static_cast<engine::Node*>(_nCube),
          static_cast<engine::Node*>(_tItemCount), static_cast<engine::Node*>(_vGameMoney)})
        Show(node, false);
    const _SINGLESCENARIO_DATA* row = SelectScenario::Row(id);
    // The slot is checked before it indexes the reward arrays below.
    if (row == nullptr || slot < 0 || slot >= kRewardGroups) return;
    // The three arrays run in parallel: one slot gives the smallest amount, the largest amount and
    // the id of the card or cube.
    const int minimum = row->rewardValue1[slot];
    const int maximum = row->rewardValue2[slot];
    const int item = row->rewardValue3[slot];
    DataManager* data = DataManager::Instance();
    switch (row->rewardKind[slot]) {
        case 0: {  // a lord card
            const auto* lords = data->GetTable<LordData>("lord");
            const _LORD_DATA* lord = lords != nullptr ? lords->GetData(item) : nullptr;
            // The lookup comes before Show, so an unknown lord does not leave an empty card on the
            // screen.
            if (lord == nullptr) return;
            Show(_nCardLord, true);
            SetLordDeckImage(_sFace, _sBack, _sFrame, lord->resourceName, lord->grade);
            SetText(_tName, lord->name);
            // The level is fixed text and does not come from the table.
            SetText(_tLevelBack, "1");
            SetText(_tLevel, "1");
            return;
        }
        case 1:  // general cards
            Show(_nCardGeneral, true);
            // The range is written in full even when both ends are equal, so 2 and 2 give "2~2",
            // unlike in ShowAmount.
            SetText(_tCardCount, std::to_string(minimum) + "~" + std::to_string(maximum));
            SetGeneralCard(item);
            return;
        case 2:  // coin
        case 3:  // cash
            // Coin and cash share everything but picture and colour. Just the upper amount is
            // shown; the minimum is not used here.
            Show(_nGameMoney, true);
            Show(_vGameMoney, true);
            if (_sGameMoney != nullptr)
                _sGameMoney->setSpriteFrame(row->rewardKind[slot] == 2 ? "icon_reward_coin.png"
                                                                       : "icon_reward_cach.png");
            SetText(_vGameMoney, "x" + IntToStringComma(maximum));
            SetItemBMFontColor(_vGameMoney, row->rewardKind[slot] == 2 ? 1 : 0);
            return;
        case 4:
            ShowAmount("icon_reward_mandu.png", minimum, maximum, 2);
            return;
        case 6: {  // a cube
            const auto* cubes = data->GetTable<CubeData>("cube");
            const _CUBE_DATA* cube = cubes != nullptr ? cubes->GetData(item) : nullptr;
            if (cube == nullptr) return;
            Show(_nCube, true);
            // The table stores the frame name without its extension.
            if (_sCube != nullptr) _sCube->setSpriteFrame(cube->image + ".png");
            return;
        }
        case 7:
            ShowAmount("icon_reward_peach.png", minimum, maximum, 4);
            return;
        case 8:
            ShowAmount("icon_reward_glaze.png", minimum, maximum, 18);
            return;
        case 9:
            ShowAmount("icon_reward_pill.png", minimum, maximum, 5);
            return;
        case 10:
            ShowAmount("icon_reward_flag.png", minimum, maximum, 20);
            return;
        default:  // a lord pack, an unknown kind or an empty group: nothing
            return;
    }
}

// Fills the card from the general's row. The id is compared again after the lookup, so a row
// returned for another id is not shown as this general.
void SelectScenarioReward::SetGeneralCard(int generalId) {
    const auto* generals = DataManager::Instance()->GetTable<GeneralData>("general");
    const _GENERAL_DATA* general = generals != nullptr ? generals->GetData(generalId) : nullptr;
    if (general == nullptr || general->id != generalId) return;
    SetText(_generalNameLabel, general->name);
    SetText(_hpLabel, std::to_string(general->hp));
    SetText(_strLabel, std::to_string(general->strength));
    SetText(_intLabel, std::to_string(general->intellect));
    if (_generalNameLabel != nullptr) _generalNameLabel->setColor(engine::Color3B(255, 255, 255));
    SetGeneralImage(_generalSprite, 2, general->resourceName);
    SetGeneralRageFrame(_cardOutLineFrame, false);
}

// Tells which group SetReward has left visible, by its layout name, and returns an empty string
// for a blank reward. Coin, cash and the item kinds all answer "_nGameMoney", since they share
// that node.
std::string SelectScenarioReward::GetShownGroup() const {
    const std::pair<const char*, engine::Node*> groups[] = {{"_nCardLord", _nCardLord},
                                                            {"_nCardGeneral", _nCardGeneral},
                                                            {"_nGameMoney", _nGameMoney},
                                                            {"_nCube", _nCube}};
    for (const auto& group : groups)
        if (group.second != nullptr && group.second->isVisible()) return group.first;
    return std::string();
}

// Binds the nodes of every group, because the reward kind is not known until SetReward runs after
// the read.
bool SelectScenarioReward::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_nCardLord", _nCardLord);
    LAYOUT_BIND_MEMBER(this, "_sBack", _sBack);
    LAYOUT_BIND_MEMBER(this, "_sFace", _sFace);
    LAYOUT_BIND_MEMBER(this, "_sFrame", _sFrame);
    LAYOUT_BIND_MEMBER(this, "_tName", _tName);
    LAYOUT_BIND_MEMBER(this, "_tLevelBack", _tLevelBack);
    LAYOUT_BIND_MEMBER(this, "_tLevel", _tLevel);
    LAYOUT_BIND_MEMBER(this, "_nCube", _nCube);
    LAYOUT_BIND_MEMBER(this, "_sCube", _sCube);
    LAYOUT_BIND_MEMBER(this, "_nGameMoney", _nGameMoney);
    LAYOUT_BIND_MEMBER(this, "_sGameMoney", _sGameMoney);
    LAYOUT_BIND_MEMBER(this, "_vGameMoney", _vGameMoney);
    LAYOUT_BIND_MEMBER(this, "_nCardGeneral", _nCardGeneral);
    LAYOUT_BIND_MEMBER(this, "_cardBgFrame", _cardBgFrame);
    LAYOUT_BIND_MEMBER(this, "_generalSprite", _generalSprite);
    LAYOUT_BIND_MEMBER(this, "_cardOutLineFrame", _cardOutLineFrame);
    LAYOUT_BIND_MEMBER(this, "_generalNameLabel", _generalNameLabel);
    LAYOUT_BIND_MEMBER(this, "_intLabel", _intLabel);
    LAYOUT_BIND_MEMBER(this, "_strLabel", _strLabel);
    LAYOUT_BIND_MEMBER(this, "_hpLabel", _hpLabel);
    LAYOUT_BIND_MEMBER(this, "_tCardCount", _tCardCount);
    LAYOUT_BIND_MEMBER(this, "_tItemCount", _tItemCount);
    return false;
}

// Includes the nodes of groups that are hidden at the moment; GetShownGroup tells which one is in
// use.
IBoundMemberList::Members SelectScenarioReward::GetDeclaredMembers() const {
    return {{"_nCardLord", _nCardLord},
            {"_sBack", _sBack},
            {"_sFace", _sFace},
            {"_sFrame", _sFrame},
            {"_tName", _tName},
            {"_tLevelBack", _tLevelBack},
            {"_tLevel", _tLevel},
            {"_nCube", _nCube},
            {"_sCube", _sCube},
            {"_nGameMoney", _nGameMoney},
            {"_sGameMoney", _sGameMoney},
            {"_vGameMoney", _vGameMoney},
            {"_nCardGeneral", _nCardGeneral},
            {"_cardBgFrame", _cardBgFrame},
            {"_generalSprite", _generalSprite},
            {"_cardOutLineFrame", _cardOutLineFrame},
            {"_generalNameLabel", _generalNameLabel},
            {"_intLabel", _intLabel},
            {"_strLabel", _strLabel},
            {"_hpLabel", _hpLabel},
            {"_tCardCount", _tCardCount},
            {"_tItemCount", _tItemCount}};
}
