/*
 * Drives the match HUD: a panel for each seat, the ranking, the toll animation, warnings and the
 * leave and condition buttons. setPlayer loads the panels and fixes the match that later lookups
 * read; panels are indexed by UI position, while callers mostly pass player indexes that are
 * translated through the match record. updatePlayer, called repeatedly, moves the shown soldier
 * counts toward the records and then re-ranks the seats, but stands still while a toll plays. The
 * toll is a small state machine advanced by timeline ends. Popup codes arrive as notifications and
 * decide whether buttons and the back key respond.
 */
#include "Common/Classes/Game/UI/InGame/InGameUI.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/GameRecords.h"
#include "Common/Classes/Game/UI/InGame/HudBanners.h"
#include "Common/Classes/Game/UI/InGame/HudColors.h"
#include "Common/Classes/Game/UI/InGame/HudSession.h"
#include "Common/Classes/Game/UI/InGame/InGameUiItem.h"
#include "Common/Classes/Game/UI/InGame/InGameUiItemUse.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {
// These three are compared with the session's GetGameType().
constexpr int kTutorialGame = 0;
constexpr int kScenarioGame = 1;
constexpr int kReconnectGame = 3;
// Compared with the uniqueId of the lord row, not with the lord id used to look the row up.
constexpr int kHelmetLord = 13;
// Length of the opening fade of the total soldier figures, counted from the end of the pre-game.
constexpr float kFadeInSeconds = 2.0f;
// Given back to a panel's soldier figure once its seat is no longer low on soldiers.
const engine::Color3B kRestoredMilitaryColour(240, 175, 20);

// Takes null because a layout member that was not bound stays null, and the HUD then works without
// it.
void Show(engine::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

// Binds "<prefix><n>" (n 1..count, digits only) into slots[n - 1].
template <typename T>
bool BindNumbered(engine::Node* node, const std::string& name, const char* prefix, T** slots, int count,
                  bool* taken) {
    // The return value says whether the name belongs to this family, while *taken carries the
    // result of the binding itself. A false return lets the caller try the next prefix.
    const std::string head(prefix);
    if (name.size() <= head.size() || name.compare(0, head.size(), head) != 0) return false;
    const std::string digits = name.substr(head.size());
    // The digits-only rule keeps prefixes apart that begin alike: "_sSoldierTaxMeng3" tried
    // against "_sSoldierTax" leaves "Meng3" and is refused.
    if (digits.find_first_not_of("0123456789") != std::string::npos) return false;
    const int n = std::atoi(digits.c_str());
    // Checked before n - 1 is used as an index, so number 0 or one above count binds nothing.
    if (n < 1 || n > count) return false;
    *taken = engine::bindLayoutMember(slots[n - 1], node, __FILE__, __func__, __LINE__);
    return true;
}

// Binds "<prefix><seat>_<n>" (seat 1..4, n 1..count) into slots[seat - 1][n - 1].
template <typename T, int N>
bool BindSeatNumbered(engine::Node* node, const std::string& name, const char* prefix, T* (*slots)[N],
                      int count, bool* taken) {
    // Slots is a pointer to rows of N, so a two-dimensional member array can be passed as it is.
    // "_nloseSoldier2_3" splits into seat 2 and number 3 and lands in slots[1][2].
    const std::string head(prefix);
    // The shortest tail is three characters, as in "1_1".
    if (name.size() < head.size() + 3 || name.compare(0, head.size(), head) != 0) return false;
    const std::string rest = name.substr(head.size());
    const std::size_t bar = rest.find('_');
    // Both sides of the underscore must hold something.
    if (bar == std::string::npos || bar == 0 || bar + 1 >= rest.size()) return false;
    const std::string seatDigits = rest.substr(0, bar);
    const std::string nDigits = rest.substr(bar + 1);
    // Splitting happens at the first underscore, so a second one ends up in nDigits and is refused
    // here: "1_2_3" leaves "2_3".
    if (seatDigits.find_first_not_of("0123456789") != std::string::npos ||
        nDigits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int seat = std::atoi(seatDigits.c_str());
    const int n = std::atoi(nDigits.c_str());
    if (seat < 1 || seat > InGameUI::kSeats || n < 1 || n > count) return false;
    *taken = engine::bindLayoutMember(slots[seat - 1][n - 1], node, __FILE__, __func__, __LINE__);
    return true;
}

// Null when the table is not loaded or the id is 0, so callers need a single null check.
const _LORD_DATA* LordRow(int lordId) {
    const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
    return lords != nullptr && lordId != 0 ? lords->GetData(lordId) : nullptr;
}

// A missing record or lord counts as no helmet.
bool IsHelmetLord(const GamePlayerData* record) {
    const _LORD_DATA* lord = record != nullptr ? LordRow(record->GetLordData().GetLordID()) : nullptr;
    return lord != nullptr && lord->uniqueId == kHelmetLord;
}

// The toll timelines of a UI position.
const char* GiveTimelineOf(int uiPosition) {
    // Positions 2 and 3 are crossed: position 2 plays the Player4 timeline and position 3 the
    // Player3 one. An unknown position such as -1 gives null, which the toll code takes as
    // "nothing to play".
    static const char* const kNames[] = {"Player1_Give", "Player2_Give", "Player4_Give", "Player3_Give"};
    return uiPosition >= 0 && uiPosition < 4 ? kNames[uiPosition] : nullptr;
}
const char* GetTimelineOf(int uiPosition) {
    // Same crossing as in GiveTimelineOf; the two tables must stay in step.
    static const char* const kNames[] = {"Player1_Get", "Player2_Get", "Player4_Get", "Player3_Get"};
    return uiPosition >= 0 && uiPosition < 4 ? kNames[uiPosition] : nullptr;
}
bool IsGiveTimeline(const std::string& name) {
    // Six characters of "Player", one for the seat and five of "_Give" make 12. The seat character
    // itself is not looked at.
    return name.size() == 12 && name.compare(0, 6, "Player") == 0 && name.compare(7, 5, "_Give") == 0;
}
bool IsGetTimeline(const std::string& name) {
    // One character shorter than the give name: 6 + 1 + 4 = 11.
    return name.size() == 11 && name.compare(0, 6, "Player") == 0 && name.compare(7, 4, "_Get") == 0;
}

const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}
}  // namespace

// Both lists get their full size here, so WinningCount and the ranking can index them before a
// match is set.
InGameUI::InGameUI() : m_winningCounts(kWinningKinds, 0) {
    m_rank.resize(kSeats);
}

InGameUI* InGameUI::create() {
    return Autoreleased(new InGameUI());
}

InGameUI* InGameUI::Load(engine::Ref* owner) {
    return LoadAs<InGameUI>(kLoaderName, kLayoutFile, owner);
}

// Observers go first, so no notification reaches the HUD while its members are being released.
// What follows gives up the references taken by layout binding and by safeAssign.
InGameUI::~InGameUI() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    for (InGameUiItem*& item : m_items)
        engine::safeRelease(item);
    engine::safeRelease(m_indicator);
    engine::safeRelease(m_autoBanner);
    engine::safeRelease(m_leaveQuestion);
    // The list holds addresses of the members, so safeRelease works on the member and not on a
    // copy of the pointer.
    for (engine::Node** slot :
         {&_nCondition, &_nTaxSoldier, &_nTax, &_endNode, &_nAutoPlayingAlarm, &_nAutoPlay})
        engine::safeRelease(*slot);
    for (engine::Label** slot : {&_tCondition, &_tTaxValue, &_endLabel})
        engine::safeRelease(*slot);
    engine::safeRelease(_btnCondition);
    engine::safeRelease(_endButton);
    for (engine::Node*& line : _nTaxSoldierLine)
        engine::safeRelease(line);
    for (int n = 0; n < kTaxSoldiers; ++n) {
        engine::safeRelease(_sSoldierTax[n]);
        engine::safeRelease(_sSoldierTaxMeng[n]);
    }
    for (engine::Sprite*& stick : _stickSprite)
        engine::safeRelease(stick);
    for (engine::Sprite*& board : _boardSprite)
        engine::safeRelease(board);
    for (int seat = 0; seat < kSeats; ++seat) {
        engine::safeRelease(_nPlayer[seat]);
        for (engine::Node*& mark : _nloseSoldier[seat])
            engine::safeRelease(mark);
        for (engine::Sprite*& soldier : _sloseSoidier[seat])
            engine::safeRelease(soldier);
    }
}

bool InGameUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // Names asked for on behalf of another target are left to that target.
    if (target != this) return false;
    LAYOUT_BIND_MEMBER(this, "_nCondition", _nCondition);
    LAYOUT_BIND_MEMBER(this, "_tCondition", _tCondition);
    LAYOUT_BIND_MEMBER(this, "_btnCondition", _btnCondition);
    LAYOUT_BIND_MEMBER(this, "_nTaxSoldier", _nTaxSoldier);
    LAYOUT_BIND_MEMBER(this, "_nTax", _nTax);
    LAYOUT_BIND_MEMBER(this, "_tTaxValue", _tTaxValue);
    LAYOUT_BIND_MEMBER(this, "_stickSprite_0", _stickSprite[0]);
    LAYOUT_BIND_MEMBER(this, "_stickSprite_1", _stickSprite[1]);
    LAYOUT_BIND_MEMBER(this, "_stickSprite_2", _stickSprite[2]);
    LAYOUT_BIND_MEMBER(this, "_stickSprite_3", _stickSprite[3]);
    LAYOUT_BIND_MEMBER(this, "_boardSprite_0", _boardSprite[0]);
    LAYOUT_BIND_MEMBER(this, "_boardSprite_1", _boardSprite[1]);
    LAYOUT_BIND_MEMBER(this, "_endNode", _endNode);
    LAYOUT_BIND_MEMBER(this, "_endButton", _endButton);
    LAYOUT_BIND_MEMBER(this, "_endLabel", _endLabel);
    LAYOUT_BIND_MEMBER(this, "_nAutoPlayingAlarm", _nAutoPlayingAlarm);
    LAYOUT_BIND_MEMBER(this, "_nAutoPlay", _nAutoPlay);
    bool taken = false;
    // In the calls below a matching name ends the search even if the binding failed, since taken
    // is returned as it is.
    if (BindNumbered(node, name, "_nTaxSoldierLine", _nTaxSoldierLine, kTaxLines, &taken)) return taken;
    // The order of this and the next line does not matter, because BindNumbered refuses a tail
    // that is not all digits.
    if (BindNumbered(node, name, "_sSoldierTaxMeng", _sSoldierTaxMeng, kTaxSoldiers, &taken)) return taken;
    if (BindNumbered(node, name, "_sSoldierTax", _sSoldierTax, kTaxSoldiers, &taken)) return taken;
    if (BindNumbered(node, name, "_nPlayer", _nPlayer, kSeats, &taken)) return taken;
    if (BindSeatNumbered(node, name, "_nloseSoldier", _nloseSoldier, kLossMarks, &taken)) return taken;
    // The spelling is part of the key: it is compared letter for letter with the name the layout
    // passes in.
    if (BindSeatNumbered(node, name, "_sloseSoidier", _sloseSoidier, kTaxSoldiers, &taken)) return taken;
    return false;
}

engine::Control::Handler InGameUI::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_end", InGameUI::onBtn_end);
    LAYOUT_BIND_HANDLER(this, "onBtn_condition", InGameUI::onBtn_condition);
    return {};
}

// Key events must be switched on for keyBackClicked to be called.
bool InGameUI::init() {
    if (!LayoutModel::init()) return false;
    setKeypadEnabled(true);
    return true;
}

void InGameUI::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    LayoutModel::onLayoutLoaded(node, animations);
    // The check keeps a nested node's load from switching on touches; that waits for the HUD's own
    // root.
    if (node == this) setTouchEnabled(true);
}

void InGameUI::onEnter() {
    LayoutModel::onEnter();
    engine::NotificationCenter& center = engine::NotificationCenter::getInstance();
    // Entering again must not register the same observer twice, so the old registrations are
    // dropped before new ones are made.
    center.removeAllObservers(this);
    center.addObserver(this, &InGameUI::onPopUpNotification, PopUpBase::kNotification);
    center.addObserver(this, &InGameUI::onPopUpGoneNotification, PopUpBase::kGoneNotification);
    center.addObserver(this, &InGameUI::onNoticeNotification, NoticePopUpUI::kNotification);
    center.addObserver(this, &InGameUI::onTutorialSkipNotification, NoticePopUpUI::kSkipTutorialNotification);
    // The default timeline below replaces a toll that was still playing, so its end would not
    // arrive to reset the state, and updatePlayer would stay blocked.
    m_tollState = kTollIdle;
    runAnimation("InGameUI_Default");
    setText();
    setColor();
    // The indicator is kept across exits and loaded once; hideWait then makes sure it starts
    // hidden.
    if (m_indicator == nullptr) setIndicator();
    hideWait();
    const int type = HudSession::Get()->GetGameType();
    // These two kinds of game skip the opening fade, so UpdateFace goes straight to the
    // low-soldier colouring.
    if (type == kScenarioGame || type == kReconnectGame) m_fadeIn = false;
    // UpdateGameItem, the third scheduled method, is started by setPlayer, where the banner it
    // shows and hides is loaded.
    schedule(&InGameUI::UpdateFace);
    schedule(&InGameUI::UpdatePopUpTimers);
}

// Undoes onEnter and also stops UpdateGameItem, which setPlayer scheduled.
void InGameUI::onExit() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    unschedule(&InGameUI::UpdateFace);
    unschedule(&InGameUI::UpdateGameItem);
    unschedule(&InGameUI::UpdatePopUpTimers);
    LayoutModel::onExit();
}

// ---------------------------------------------------------------------------------------------------
// Lookups

const GamePlayingData* InGameUI::Match() const {
    // The match handed to setPlayer wins; until then the session's current match is used.
    return m_match != nullptr ? m_match : HudSession::Get()->GetPlayingData();
}

// Logs when the player is unknown, so callers need only handle null.
const GamePlayerData* InGameUI::Record(int player) const {
    const GamePlayingData* match = Match();
    const GamePlayerData* record = match != nullptr ? match->GetPlayerData(player) : nullptr;
    if (record == nullptr) engine::logWarning("HUD: no player %d in the match", player);
    return record;
}

// Translates player index to UI position to panel. Either step can fail, and both failures are
// logged and end in null.
InGameUiItem* InGameUI::GetItemOfPlayer(int player) const {
    const GamePlayerData* record = Record(player);
    if (record == nullptr) return nullptr;
    InGameUiItem* item = GetItem(record->GetUiPosition());
    if (item == nullptr)
        engine::logWarning("HUD: player %d has no panel (UI position %d)", player, record->GetUiPosition());
    return item;
}

// Gives the seat's index in the turn order, which breaks ties in the ranking. Without a match the
// answer is kSeats for any seat.
int InGameUI::OrderOfPosition(int uiPosition) const {
    const GamePlayingData* match = Match();
    if (match == nullptr) return kSeats;
    const std::vector<int>& order = match->GetGameStatus().GetTurnOrder();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const GamePlayerData* record = match->GetPlayerData(order[i]);
        if (record != nullptr && record->GetUiPosition() == uiPosition) return static_cast<int>(i);
    }
    // A seat outside the turn order sorts behind those in it and still gets its own value: with
    // four seats, position 2 gives 6.
    return kSeats + uiPosition;
}

// This is the figure on screen, which trails the record while a count is running. A position out
// of range gives 0.
int InGameUI::GetShownMilitary(int uiPosition) const {
    return uiPosition >= 0 && uiPosition < kSeats ? m_shown[uiPosition] : 0;
}

bool InGameUI::IsCounting(int uiPosition) const {
    return uiPosition >= 0 && uiPosition < kSeats && m_counting[uiPosition];
}

bool InGameUI::IsLowSoldier(int uiPosition) const {
    return uiPosition >= 0 && uiPosition < kSeats && m_lowSoldier[uiPosition];
}

// ---------------------------------------------------------------------------------------------------
// Set-up

void InGameUI::setPlayer() {
    // Does nothing while the session has no match.
    if (const GamePlayingData* match = HudSession::Get()->GetPlayingData()) setPlayer(*match);
}

void InGameUI::setPlayer(const GamePlayingData& match) {
    // Only the address is kept, and later lookups read through it, so the match must live as long
    // as the HUD uses it or until the next setPlayer.
    m_match = &match;
    const std::vector<int>& order = match.GetGameStatus().GetTurnOrder();
    m_playerCount = static_cast<int>(order.size());
    for (int position = 0; position < kSeats; ++position) {
        // Detached before the release: the HUD's own reference keeps the panel alive during
        // removal.
        if (m_items[position] != nullptr) m_items[position]->removeFromParentAndCleanup(true);
        engine::safeRelease(m_items[position]);
        InGameUiItem* item = InGameUiItem::Load(this, position);
        // A panel that fails to load leaves its seat empty; the rest of the HUD tests for that
        // through GetItem.
        if (item == nullptr) continue;
        engine::safeAssign(m_items[position], item);
        // Each panel starts hidden, and the second loop deals only with positions that have a
        // player.
        item->setVisible(false);
        // Put under the layout's holder for that seat if there is one, else directly under the
        // HUD.
        if (_nPlayer[position] != nullptr) {
            _nPlayer[position]->addChild(item);
        } else {
            addChild(item);
        }
    }
    m_rank.assign(kSeats, PLAYERRANK());
    // Capped at kSeats because m_rank has that many entries, however long the turn order is.
    for (std::size_t i = 0; i < order.size() && i < static_cast<std::size_t>(kSeats); ++i) {
        const GamePlayerData* record = match.GetPlayerData(order[i]);
        if (record == nullptr) continue;
        const int position = record->GetUiPosition();
        InGameUiItem* item = GetItem(position);
        if (item == nullptr) {
            engine::logWarning("HUD: player %d has no panel (UI position %d)", order[i], position);
            continue;
        }
        item->InitItem(*record);
        item->refreshGameItemSlot(*record);
        for (engine::Sprite* soldier : _sloseSoidier[position]) {
            if (soldier == nullptr) continue;
            // Colours passed to this helper count one higher than the player colour, so colour 2
            // goes in as 3.
            SetTaxSoldierColor(soldier, record->GetColor() + 1);
            soldier->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        }
        // Until updateRanking runs, the turn order serves as ranking: the first player to move
        // gets rank 1.
        item->SetRank(static_cast<int>(i) + 1);
        // The shown figure starts at the true one, so the first updatePlayer has no difference to
        // count through.
        m_shown[position] = record->GetMilitary();
        m_step[position] = 0;
        m_counting[position] = false;
        m_counter[position] = 0;
        item->UpdateArtificeTag(*record);
        // Entries are filled in turn order but get swapped by updateRanking later, which is why
        // each carries its UI position.
        m_rank[i].points = record->GetTotalMilitary();
        m_rank[i].uiPosition = position;
        refreshTurnText();
    }
    if (m_autoBanner != nullptr) m_autoBanner->removeFromParentAndCleanup(true);
    engine::safeRelease(m_autoBanner);
    if (InGameUiItemUse* banner = InGameUiItemUse::LoadAutoPlayItem(this)) {
        engine::safeAssign(m_autoBanner, banner);
        banner->Set(InGameUiItemUse::GameItemType::AutoPlay);
        banner->Play();
        // A starting value; UpdateGameItem decides the banner's visibility from the local panel on
        // each run.
        banner->setVisible(true);
        if (_nAutoPlay != nullptr) {
            _nAutoPlay->addChild(banner);
        } else {
            addChild(banner);
        }
    }
    schedule(&InGameUI::UpdateGameItem);
}

// Scenario games show the condition button and an end button, the tutorial only an end button with
// a skip text, other games neither. keyBackClicked relies on this: a visible end node turns the
// back key into the end button.
void InGameUI::setText() {
    const int type = HudSession::Get()->GetGameType();
    if (type == kScenarioGame) {
        Show(_nCondition, true);
        if (_tCondition != nullptr) _tCondition->setString(Text("ui_ingameui_condition"));
        Show(_endNode, true);
        if (_endLabel != nullptr) _endLabel->setString(Text("ingameui_endgame"));
    } else if (type == kTutorialGame) {
        Show(_nCondition, false);
        Show(_endNode, true);
        if (_endLabel != nullptr) _endLabel->setString(Text("ingameui_skiptutorial"));
    } else {
        Show(_nCondition, false);
        Show(_endNode, false);
    }
}

// Players without a record or panel are passed over, so calling this before setPlayer does no harm
// and colours nothing.
void InGameUI::setColor() {
    const GamePlayingData* match = Match();
    if (match == nullptr) return;
    for (int player : match->GetGameStatus().GetTurnOrder()) {
        const GamePlayerData* record = match->GetPlayerData(player);
        InGameUiItem* item = record != nullptr ? GetItem(record->GetUiPosition()) : nullptr;
        if (item == nullptr) continue;
        item->SetColor(HudColors::Main(record->GetColor()), HudColors::Second(record->GetColor()));
    }
}

void InGameUI::setIndicator() {
    InGameIndicator* indicator = InGameIndicator::Load(this);
    // Tested before the old indicator is removed, so a failed load leaves the old one in place.
    if (indicator == nullptr) return;
    if (m_indicator != nullptr) m_indicator->removeFromParentAndCleanup(true);
    engine::safeAssign(m_indicator, indicator);
    addChild(indicator, kIndicatorZOrder);
}

// ---------------------------------------------------------------------------------------------------
// The soldier count and the ranking

void InGameUI::updatePlayer(bool immediate) {
    // Counts, selection and ranking all wait while a toll plays; the payer's and receiver's
    // figures start to move after it has ended.
    if (m_tollState != kTollIdle) return;
    const GamePlayingData* match = Match();
    if (match == nullptr) return;
    const std::vector<int>& order = match->GetGameStatus().GetTurnOrder();
    for (int player : order) {
        const GamePlayerData* record = match->GetPlayerData(player);
        if (record == nullptr) continue;
        const int p = record->GetUiPosition();
        InGameUiItem* item = GetItem(p);
        if (item == nullptr) continue;
        const int soldiers = record->GetMilitary();
        // A bankrupt seat leaves the counting for good; its ranking points are still refreshed
        // further down.
        if (record->IsBankruptcy()) {
            item->SetDead();
        } else if (immediate) {
            m_counting[p] = false;
            m_counter[p] = 0;
            m_step[p] = 0;
            m_shown[p] = soldiers;
            item->SetMilitary(soldiers);
        } else if (m_counting[p]) {
            // The last call of a count writes the true value and so absorbs what the division left
            // over. Were kCountSteps 10, a change of 57 would move 5 a call, stand at 50 after ten
            // calls and jump to 57 on the eleventh.
            if (m_counter[p] >= kCountSteps) {
                m_counting[p] = false;
                m_counter[p] = 0;
                m_step[p] = 0;
                m_shown[p] = soldiers;
                item->SetMilitary(soldiers);
            } else {
                ++m_counter[p];
                // Toward the true value, never past it.
                const int next = m_shown[p] + m_step[p];
                // Clamping also settles a value that changed direction during the count: shown
                // 120, step 5 and a new true value of 80 give min(125, 80), so the figure drops to
                // 80 at once.
                m_shown[p] = m_step[p] > 0 ? std::min(next, soldiers) : std::max(next, soldiers);
                item->SetMilitary(m_shown[p]);
            }
        } else if (soldiers != m_shown[p]) {
            // This call only sets up the count and announces it; the figure first moves on the
            // next call.
            m_counting[p] = true;
            m_counter[p] = 0;
            const int change = soldiers - m_shown[p];
            // Integer division, so a change smaller than kCountSteps comes out as 0 and is
            // corrected below.
            m_step[p] = change / kCountSteps;
            // At least one soldier a step, in the direction of the change.
            if (m_step[p] == 0) m_step[p] = change > 0 ? 1 : -1;
            showGetMilitary(p, m_step[p]);
        }
        if (!record->IsBankruptcy()) {
            item->SetTotalMilitary(record->GetTotalMilitary());
            item->UpdateArtificeTag(*record);
        }
        // Searched by position, because updateRanking reorders the list and the index no longer
        // tells the seat.
        for (PLAYERRANK& entry : m_rank) {
            if (entry.uiPosition == p) entry.points = record->GetTotalMilitary();
        }
    }
    // The current player's panel is selected, every other one not (each told once).
    InGameUiItem* selected = nullptr;
    // Before the turn has started nobody is selected, and the loop below clears the mark on each
    // panel.
    if (match->GetGameStatus().IsTurnStarted()) {
        const GamePlayerData* current = match->GetCurrentPlayerData();
        selected = current != nullptr ? GetItem(current->GetUiPosition()) : nullptr;
    }
    for (InGameUiItem* item : m_items) {
        if (item != nullptr) item->SetSelect(item == selected);
    }
    refreshTurnText();
    // Runs last, when the points of the players in the turn order are up to date.
    updateRanking();
}

void InGameUI::updateRanking() {
    // The list holds one entry a seat (kSeats).
    const int count = std::min({m_playerCount, static_cast<int>(m_rank.size()), kSeats});
    // Each entry's place in the turn order, looked up the first time a tie needs it and moved with
    // its entry (-1: not looked up yet).
    std::array<int, kSeats> order;
    order.fill(-1);
    auto orderOf = [this, &order](int i) {
        if (order[i] < 0) order[i] = OrderOfPosition(m_rank[i].uiPosition);
        return order[i];
    };
    // Higher points come first; equal points go to the seat that moves earlier, which keeps tied
    // ranks from flickering between frames.
    auto before = [this, &orderOf](int a, int b) {
        if (m_rank[a].points != m_rank[b].points) return m_rank[a].points > m_rank[b].points;
        return orderOf(a) < orderOf(b);
    };
    // Most frames the list is still in order from the frame before: with no two seats tied the sort
    // below would move nothing, and it is not run.
    bool descending = true;
    for (int i = 1; i < count && descending; ++i)
        descending = m_rank[i - 1].points > m_rank[i].points;
    // An exchange sort, enough for so few entries. Points 300, 300, 500 at turn places 1, 0, 2:
    // the tie swaps the first two, then 500 is swapped to the front, then the remaining pair is
    // swapped back into turn order, giving 500, 300 (place 0), 300 (place 1).
    for (int i = 0; i < count && !descending; ++i) {
        for (int j = i + 1; j < count; ++j) {
            if (!before(j, i)) continue;
            std::swap(m_rank[i], m_rank[j]);
            std::swap(order[i], order[j]);
        }
    }
    // Ranks are handed out by list place, so tied seats still get different numbers.
    for (int k = 0; k < count; ++k) {
        if (InGameUiItem* item = GetItem(m_rank[k].uiPosition)) item->SetRank(k + 1);
    }
}

void InGameUI::refreshTurnText() {
    const GamePlayingData* match = Match();
    if (match == nullptr) return;
    const GameStatus& status = match->GetGameStatus();
    // Past the last possible round the display keeps its last number. With a limit of 20 and 3
    // extra turns, round 23 is still written and round 24 is not.
    if (status.GetRound() <= status.GetTurnLimit() + status.GetExtraTurns())
        HudSession::Get()->SetSoldierTurn(status.GetRound());
}

// ---------------------------------------------------------------------------------------------------
// Per-seat forwarding

void InGameUI::SetTurn(int player, bool on) {
    // Methods here that take a player index go through GetItemOfPlayer, which logs a missing
    // panel; the call is then dropped.
    if (InGameUiItem* item = GetItemOfPlayer(player)) item->SetTurn(on);
}
void InGameUI::ShowGeneralInfo(int player) {
    if (InGameUiItem* item = GetItemOfPlayer(player)) item->ShowGeneralInfo();
}
void InGameUI::hideSpeech(int player) {
    if (InGameUiItem* item = GetItemOfPlayer(player)) item->hideSpeech();
}
void InGameUI::showSpeechArtifice(int player, int artificeId, float seconds) {
    if (InGameUiItem* item = GetItemOfPlayer(player)) item->showSpeechArtifice(artificeId, seconds);
}
void InGameUI::showSpeechStatUp(int player, int kind, const std::string& title, const std::string& text,
                                float seconds) {
    if (InGameUiItem* item = GetItemOfPlayer(player)) item->showSpeechStatUp(kind, title, text, seconds);
}
void InGameUI::showSpeechShop(int player, int kind, const std::string& title, const std::string& text,
                              const std::string& picture, float seconds) {
    if (InGameUiItem* item = GetItemOfPlayer(player))
        item->showSpeechShop(kind, title, text, picture, seconds);
}
void InGameUI::showSpeechRecruiting(int player, const std::string& title, const std::string& text,
                                    const std::string& picture, float seconds) {
    if (InGameUiItem* item = GetItemOfPlayer(player))
        item->showSpeechRecruiting(title, text, picture, seconds);
}
void InGameUI::showSpeechDiceEvent(int player, const std::string& text, const std::string& picture,
                                   float seconds) {
    if (InGameUiItem* item = GetItemOfPlayer(player)) item->showSpeechDiceEvent(text, picture, seconds);
}
void InGameUI::showSpeechInform(int player, const std::string& text, float seconds) {
    if (InGameUiItem* item = GetItemOfPlayer(player)) item->showSpeechInform(text, seconds);
}
void InGameUI::showSpeechOnemore(int player, const std::string& text, float seconds) {
    if (InGameUiItem* item = GetItemOfPlayer(player)) item->showSpeechOnemore(text, seconds);
}
void InGameUI::showExit(int player) {
    if (InGameUiItem* item = GetItemOfPlayer(player)) item->ShowExit();
}
void InGameUI::showAI(int player) {
    if (InGameUiItem* item = GetItemOfPlayer(player)) item->ShowAI();
}
void InGameUI::showBankruptcy(int player) {
    if (InGameUiItem* item = GetItemOfPlayer(player)) item->ShowBankruptcy();
}
void InGameUI::showGetArtifice(int player) {
    if (InGameUiItem* item = GetItemOfPlayer(player)) item->ShowGetArtifice();
}
// Takes a UI position, unlike its neighbours, because updatePlayer already has it. A position
// without a panel is skipped silently.
void InGameUI::showGetMilitary(int uiPosition, int amount) {
    if (InGameUiItem* item = GetItem(uiPosition)) item->ShowGetMilitary(amount);
}
// This and the next two read the position from the record they are given, so they need no lookup
// in the match.
void InGameUI::refreshGameItemSlot(const GamePlayerData& player) {
    if (InGameUiItem* item = GetItem(player.GetUiPosition())) item->refreshGameItemSlot(player);
}
void InGameUI::SetUseGameItem(const GamePlayerData& player, int kind) {
    if (InGameUiItem* item = GetItem(player.GetUiPosition())) item->SetUseGameItem(player, kind);
}
void InGameUI::updateArtificeTag(const GamePlayerData& player) {
    if (InGameUiItem* item = GetItem(player.GetUiPosition())) item->UpdateArtificeTag(player);
}

// ---------------------------------------------------------------------------------------------------
// Other operations

void InGameUI::showEmoticon(int player, int emoticon) {
    if (InGameUiItem* item = GetItemOfPlayer(player)) item->ShowEmoticon(player, emoticon);
    // The marker over the piece is shown even when the seat has no panel. InGameEmoticon asks the
    // session to hide it when the face's timeline ends.
    HudSession::Get()->ShowPieceEmoticon(player, emoticon);
}

// The AI mark goes from one seat, but joining is enabled again on each loaded panel.
void InGameUI::hideAI(int player) {
    if (InGameUiItem* item = GetItemOfPlayer(player)) item->HideAI();
    for (InGameUiItem* item : m_items) {
        if (item != nullptr) item->EnableJoin(true);
    }
    HudSession::Get()->HideGuide();
}

void InGameUI::SetEmotionEnable(bool enable) {
    // Remembered even when there is no local panel to pass it on to.
    m_emoticonEnabled = enable;
    if (InGameUiItem* local = GetLocalItem()) local->EnableEmoticon(enable);
}

void InGameUI::setAutoActive(bool on) {
    if (InGameUiItem* local = GetLocalItem()) local->setAutoActive(on);
}

// This and the next two getters ask the local user's panel and answer false when there is none.
bool InGameUI::GetJoin() const {
    InGameUiItem* local = GetLocalItem();
    return local != nullptr && local->IsJoinPressed();
}

bool InGameUI::GetExit() const {
    InGameUiItem* local = GetLocalItem();
    return local != nullptr && local->IsExitPressed();
}

bool InGameUI::GetActiveAuto() const {
    InGameUiItem* local = GetLocalItem();
    return local != nullptr && local->IsAutoActive();
}

void InGameUI::showWait(int type) {
    // Waiting for dice has no indicator; such a call leaves the present one as it is, visible or
    // not.
    if (type == InGameIndicator::kWaitDice || m_indicator == nullptr) return;
    m_indicator->setVisible(true);
    m_indicator->Show(type);
}

void InGameUI::hideWait() {
    if (m_indicator != nullptr) m_indicator->setVisible(false);
}

// Overwrites the figure of one kind and does not add to it. The figures are read when the
// condition button opens its popup.
void InGameUI::WinningCount(int kind, int count) {
    if (kind < 0 || kind >= kWinningKinds) {
        engine::logWarning("HUD: no winning kind %d", kind);
        return;
    }
    m_winningCounts[static_cast<std::size_t>(kind)] = count;
}

engine::Node* InGameUI::GetCountDownNode(int player) {
    // -1 asks for the player whose turn it is.
    if (player == -1) {
        const GamePlayingData* match = Match();
        if (match == nullptr) return nullptr;
        player = match->GetCurrentPlayerIndex();
    }
    InGameUiItem* item = GetItemOfPlayer(player);
    return item != nullptr ? item->GetCountDownNode() : nullptr;
}

engine::Vec2 InGameUI::GetPlayerUiPos(int player) const {
    const GamePlayerData* record = Record(player);
    const int position = record != nullptr ? record->GetUiPosition() : -1;
    engine::Node* holder = GetPlayerHolder(position);
    // An unknown player has position -1 and ends here with a zero vector, ahead of the offset
    // table, which has no entry for it.
    if (holder == nullptr) return engine::Vec2();
    static const engine::Vec2 kOffsets[kSeats] = {engine::Vec2(100.0f, -30.0f), engine::Vec2(-100.0f, -30.0f),
                                                  engine::Vec2(-100.0f, 30.0f), engine::Vec2(100.0f, 30.0f)};
    engine::Vec2 point = holder->getPosition();
    // A node's position is given in its parent's space, so it is the parent that converts it to
    // world space.
    if (engine::Node* parent = holder->getParent()) point = parent->convertToWorldSpace(point);
    // The signs depend on the seat: a holder at world (200, 600) yields (300, 570) for position 0
    // and (100, 630) for position 2.
    return point + kOffsets[position];
}

// The world position of the tag's own origin; a zero vector means that there is no panel or no
// tag.
engine::Vec2 InGameUI::GetPlayerArtificeUiPos(int player) const {
    InGameUiItem* item = GetItemOfPlayer(player);
    engine::Node* tag = item != nullptr ? item->GetStrategyNode() : nullptr;
    return tag != nullptr ? tag->convertToWorldSpace(engine::Vec2()) : engine::Vec2();
}

void InGameUI::SetIngameVolcano() {
    // Runs on the same node as the toll timelines. If a toll was still pending, animationCallBack
    // closes it when this one ends.
    runAnimation("InGameUI_Volcano");
}

// ---------------------------------------------------------------------------------------------------
// The toll

void InGameUI::SetStickColor(engine::Sprite* sprite, int colour) {
    // A colour that belongs to no seat leaves the earlier tint.
    if (sprite == nullptr || !HudColors::IsSeatColour(colour)) return;
    sprite->setColor(HudColors::Main(colour));
}

void InGameUI::setVisiblePayTax(bool visible) {
    // Treats the soldier rows alike; showPayTax narrows them to the fortress size afterwards.
    for (engine::Node* line : _nTaxSoldierLine)
        Show(line, visible);
    Show(_nTax, visible);
    Show(_nTaxSoldier, visible);
    // The poles and boards come with the toll's timelines and leave the board with it.
    for (engine::Sprite* stick : _stickSprite)
        Show(stick, visible);
    for (engine::Sprite* board : _boardSprite)
        Show(board, visible);
}

void InGameUI::setTaxSoldierColor(int colour) {
    // The helper counts colours one higher than the player colour, as in setPlayer.
    SetTaxSoldierColors(_sSoldierTax, _sSoldierTaxMeng, kTaxSoldiers, colour + 1);
}

// Starts the first half of the toll, the payer's. The states run idle, giving, getting, idle, and
// each step after this one is taken by animationCallBack when a timeline ends.
void InGameUI::showPayTax(int payer, int receiver, int tax, int size) {
    m_tollState = kTollGiving;
    m_tollDone = false;
    // Kept because the end of the give timeline delivers nothing but a name.
    m_tollReceiver = receiver;
    // Must come before the rows are chosen below, since it makes each of them visible.
    setVisiblePayTax(true);
    const GamePlayerData* record = Record(payer);
    const int colour = record != nullptr ? record->GetColor() : EPlayerColor::None;
    setTaxSoldierColor(colour);
    // Rows by fortress size: 0 row 3; 1 rows 2-3; 2 rows 2-4; 3 all five.
    static const bool kRows[4][kTaxLines] = {{false, false, true, false, false},
                                             {false, true, true, false, false},
                                             {false, true, true, true, false},
                                             {true, true, true, true, true}};
    // A size outside 0 to 3 falls back to the single row of size 0.
    const int rows = size >= 0 && size <= 3 ? size : 0;
    for (int line = 0; line < kTaxLines; ++line)
        Show(_nTaxSoldierLine[line], kRows[rows][line]);
    const bool helmet = IsHelmetLord(record);
    for (engine::Sprite* soldier : _sSoldierTaxMeng)
        Show(soldier, helmet);
    const int soldiers = record != nullptr ? record->GetMilitary() : 0;
    // Nobody pays more than they have: 300 soldiers against a toll of 500 shows 300.
    if (_tTaxValue != nullptr) _tTaxValue->setString(IntToManString(std::min(soldiers, tax)));
    const int position = record != nullptr ? record->GetUiPosition() : -1;
    // The payer tints stick 0 or 2; sticks 1 and 3 are left for the receiver.
    if (position == 0 || position == 1) {
        SetStickColor(_stickSprite[0], colour);
        SetStickColor(_boardSprite[0], colour);
    } else if (position == 2 || position == 3) {
        SetStickColor(_stickSprite[2], colour);
        SetStickColor(_boardSprite[1], colour);
    }
    const char* give = GiveTimelineOf(position);
    // If no timeline starts, no end will come either, so the toll is closed here. Otherwise the
    // state would stay at giving and hold up updatePlayer.
    if (give == nullptr || !runAnimation(give)) FinishToll();
}

// The one place that both marks the toll as done and takes its nodes off the screen. Going idle
// lets updatePlayer count again.
void InGameUI::FinishToll() {
    m_tollDone = true;
    setVisiblePayTax(false);
    m_tollState = kTollIdle;
}

// Clears the state and the done flag without touching a node; hiding is done in FinishToll. A give
// or get timeline that ends later no longer matches a toll state.
void InGameUI::hidePayTax() {
    m_tollState = kTollIdle;
    m_tollDone = false;
}

void InGameUI::EnableEndButton(bool enable) {
    if (_endButton != nullptr) _endButton->setEnabled(enable);
}

void InGameUI::onTimelineEnded(const std::string& name) {
    animationCallBack(name);
}

void InGameUI::animationCallBack(const std::string& name) {
    // Both the state and the name must fit, so a give timeline ending outside a toll does not
    // start the second half.
    if (m_tollState == kTollGiving && IsGiveTimeline(name)) {
        m_tollState = kTollGetting;
        const GamePlayerData* record = Record(m_tollReceiver);
        const bool helmet = IsHelmetLord(record);
        // The same soldiers now stand for the receiver, so helmets and colour are set again from
        // the receiver's record.
        for (engine::Sprite* soldier : _sSoldierTaxMeng)
            Show(soldier, helmet);
        const int colour = record != nullptr ? record->GetColor() : EPlayerColor::None;
        setTaxSoldierColor(colour);
        const int position = record != nullptr ? record->GetUiPosition() : -1;
        if (position == 0 || position == 1) {
            SetStickColor(_stickSprite[1], colour);
            SetStickColor(_boardSprite[1], colour);
        } else if (position == 2 || position == 3) {
            SetStickColor(_stickSprite[3], colour);
            SetStickColor(_boardSprite[0], colour);
        }
        const char* get = GetTimelineOf(position);
        // As in showPayTax, a timeline that cannot start ends the toll; here the end button is
        // released as well.
        if (get == nullptr || !runAnimation(get)) {
            FinishToll();
            EnableEndButton(true);
        }
        return;
    }
    if (m_tollState == kTollGetting && IsGetTimeline(name)) {
        FinishToll();
        EnableEndButton(true);
        return;
    }
    // Any other timeline end: a toll it replaced can no longer end by itself, so it ends here.
    if (m_tollState != kTollIdle) FinishToll();
    m_tollState = kTollIdle;
    // The end of any other timeline also releases the end button, which showAlarm had switched
    // off.
    EnableEndButton(true);
}

// ---------------------------------------------------------------------------------------------------
// Warnings and marks

void InGameUI::showAlarm(int kind, int player, int count, bool, int value) {
    const GamePlayerData* record = Record(player);
    const std::string name = record != nullptr ? record->GetName() : std::string();
    const std::string countText = std::to_string(count);
    const std::string valueText = std::to_string(value);
    std::string text;
    // Kind and text number differ: kind 2 reads description 4, kind 3 description 2 and kind 4
    // description 3. The arguments differ too: kind 4 puts the count before the name, and kinds 5
    // and 6 pass plain numbers without a name.
    switch (kind) {
        case 1:
            text = FormatString(Text("ui_ingameui_alarm_description_1"), name, countText, valueText);
            break;
        case 2:
            text = FormatString(Text("ui_ingameui_alarm_description_4"), name, countText, valueText);
            break;
        case 3:
            text = FormatString(Text("ui_ingameui_alarm_description_2"), name, countText, valueText);
            break;
        case 4:
            text = FormatString(Text("ui_ingameui_alarm_description_3"), countText, name);
            break;
        case 5:
            text = FormatString(Text("InGameUI_text_Defeat"), value);
            break;
        case 6:
            text = FormatString(Text("InGameUI_text_RecruitMilitary"), value, count);
            break;
        case 7:
            text = FormatString(Text("ui_ingameui_alarm_description_5"), name, countText, valueText);
            break;
        default:
            engine::logWarning("HUD: no warning of kind %d", kind);
            // Leaves before the end button is disabled, so an unknown kind changes nothing on
            // screen.
            return;
    }
    // Stays disabled until a timeline end reaches animationCallBack.
    EnableEndButton(false);
    if (InGameUiItem* item = GetItemOfPlayer(player)) item->showSpeechWarning(text, kWarningSeconds);
}

void InGameUI::SiegeBattleLose(int kind) {
    const GamePlayingData* match = Match();
    const GamePlayerData* current = match != nullptr ? match->GetCurrentPlayerData() : nullptr;
    // Done before the kind is checked, so the current player's panel is marked even for a kind
    // without loss marks.
    if (InGameUiItem* item = current != nullptr ? GetItem(current->GetUiPosition()) : nullptr)
        item->SetSiegeLost(true);
    // Kind 1 shows the middle mark, kind 2 the second and third, kind 3 all three.
    static const bool kMarks[3][kLossMarks] = {{false, true, false}, {false, true, true}, {true, true, true}};
    if (kind < 1 || kind > 3) return;
    // The pattern is written to each seat alike, not only to the current player's.
    for (int seat = 0; seat < kSeats; ++seat) {
        for (int n = 0; n < kLossMarks; ++n)
            Show(_nloseSoldier[seat][n], kMarks[kind - 1][n]);
    }
}

// ---------------------------------------------------------------------------------------------------
// Per frame

void InGameUI::UpdateFace(float dt) {
    IHudSession* session = HudSession::Get();
    // The pulse and the fade clock both stand still until the pre-game is over.
    if (!session->IsPreGameDone()) return;
    if (m_pulseFalling) {
        // The pulse climbs and falls at 2 per second, half a second each way. Clamping at 0 and 1
        // also keeps pulse * 255 within a byte for the two methods that use it.
        m_pulse -= 2.0f * dt;
        if (m_pulse <= 0.0f) {
            m_pulse = 0.0f;
            m_pulseFalling = false;
        }
    } else {
        m_pulse += 2.0f * dt;
        if (m_pulse >= 1.0f) {
            m_pulse = 1.0f;
            m_pulseFalling = true;
        }
    }
    // One effect at a time: the fade drives opacity first, and the low-soldier colour takes over
    // when SetTransefade clears the flag.
    if (m_fadeIn) {
        SetTransefade();
        m_fadeTime += dt;
    } else {
        SetLowMilitaryColor();
    }
}

// Blinks the total soldier figures with the pulse, a pulse of 0.5 giving opacity 127, and leaves
// them fully opaque once the fade time has passed.
void InGameUI::SetTransefade() {
    const bool done = m_fadeTime > kFadeInSeconds;
    const auto opacity = static_cast<std::uint8_t>(done ? 255.0f : m_pulse * 255.0f);
    for (InGameUiItem* item : m_items) {
        if (item != nullptr) item->SetTotalMilitaryOpacity(opacity);
    }
    if (done) m_fadeIn = false;
}

void InGameUI::SetLowMilitaryColor() {
    // A panel's colour is written only for a seat low on soldiers or one that was: with none such
    // (most frames) there is nothing to look up.
    bool any = false;
    for (int p = 0; p < kSeats; ++p)
        any = any || m_shown[p] <= kLowSoldiers || m_lowSoldier[p];
    if (!any) return;
    const GamePlayingData* match = Match();
    if (match == nullptr) return;
    // The session is asked only when a seat is low on soldiers (most frames none is).
    IHudSession* session = nullptr;
    bool scenario = false;
    // Green and blue follow the pulse, so the figure swings between pure red at 0 and white at 1.
    const auto shade = static_cast<std::uint8_t>(m_pulse * 255.0f);
    for (int player : match->GetGameStatus().GetTurnOrder()) {
        const GamePlayerData* record = match->GetPlayerData(player);
        if (record == nullptr || record->IsBankruptcy()) continue;
        const int p = record->GetUiPosition();
        InGameUiItem* item = GetItem(p);
        if (item == nullptr) continue;
        // Tested against the figure on screen, so the warning colour begins when the count gets
        // there and not when the record changes.
        if (m_shown[p] <= kLowSoldiers) {
            if (session == nullptr) {
                session = HudSession::Get();
                scenario = session->GetGameType() == kScenarioGame;
            }
            // In a scenario only the local user's panel blinks.
            if (scenario && player != session->GetLocalUserId()) continue;
            item->SetLowMilitaryColor(engine::Color3B(255, shade, shade));
            m_lowSoldier[p] = true;
        } else if (m_lowSoldier[p]) {
            // Written once on recovery; clearing the flag stops further writes.
            item->SetLowMilitaryColor(kRestoredMilitaryColour);
            m_lowSoldier[p] = false;
        }
    }
}

void InGameUI::UpdateGameItem(float) {
    // Without a local panel the banner is hidden.
    InGameUiItem* local = GetLocalItem();
    if (m_autoBanner != nullptr) m_autoBanner->setVisible(local != nullptr && local->IsAutoBanner());
}

// Starts a countdown after which the popup code is treated as closed. UpdatePopUpTimers runs it
// down.
void InGameUI::Expire(int openCode, float seconds) {
    m_expiring.push_back(Expiry{openCode, seconds});
}

void InGameUI::UpdatePopUpTimers(float dt) {
    // The index advances only past entries that stay, because erasing moves the next one into the
    // same place.
    for (std::size_t i = 0; i < m_expiring.size();) {
        m_expiring[i].left -= dt;
        if (m_expiring[i].left > 0.0f) {
            ++i;
            continue;
        }
        // Copied out first, since the erase destroys the entry.
        const int code = m_expiring[i].code;
        m_expiring.erase(m_expiring.begin() + static_cast<std::ptrdiff_t>(i));
        // Only the popup that may have left without a close is forgotten.
        ForgetPopUp(code);
    }
}

// The HUD and its panels each track open popups, and HandlePopUpCode tells both, so both must
// forget.
void InGameUI::ForgetPopUp(int openCode) {
    m_popUps.Forget(openCode);
    for (InGameUiItem* item : m_items) {
        if (item != nullptr) item->ForgetPopUp(openCode);
    }
}

// ---------------------------------------------------------------------------------------------------
// Buttons and keys

void InGameUI::OpenQuestion(NoticePopUpUI* notice) {
    // A notice that failed to load leaves an earlier question in place.
    if (notice == nullptr) return;
    const engine::Size win = engine::Director::getInstance().getWinSize();
    notice->setPosition(engine::Vec2(-win.width / 2.0f, -win.height / 2.0f));
    notice->setZOrder(kNoticeZOrder);
    // Retained so the answer can be matched to this question in doEndNotification, which also
    // releases it.
    engine::safeAssign(m_leaveQuestion, notice);
}

bool InGameUI::IsLeaveQuestionOpen() const {
    // The reference can outlive the popup on screen, so a held pointer alone does not mean the
    // question is open.
    return m_leaveQuestion != nullptr && !m_leaveQuestion->IsClosed() &&
           m_leaveQuestion->getParent() != nullptr;
}

void InGameUI::onBtn_end(engine::Ref*, engine::ControlEvent) {
    IHudSession* session = HudSession::Get();
    // One dialog at a time: an open popup or user information window swallows the press.
    if (m_popUps.IsOpen() || session->IsUserInformationOpen()) return;
    const int type = session->GetGameType();
    if (type == kScenarioGame) {
        engine::Node* layer = session->GetPlayLayer();
        // Returns before the exit flag is set, so the session does not hear of a question that
        // could not be shown.
        if (layer == nullptr) return;
        OpenQuestion(NoticePopUpUI::Load("ingameui_scenarioend_title", "ingameui_scenarioend_content", true,
                                         layer, NoticePopUpUI::kCustomKind));
        session->SetScenarioExitAsked(true);
    } else if (type == kTutorialGame) {
        // The tutorial opens no question here. The flag blocks the back key at once, and
        // onTutorialSkipNotification lifts it if the skip is declined.
        m_leaveRequested = true;
        session->SetTutorialExitAsked(true);
    }
}

// Falls through three cases: something else is open and the key is ignored, the end button is on
// screen and is pressed in its place, or a yes/no quit question is opened.
void InGameUI::keyBackClicked() {
    if (m_popUps.IsOpen() || m_leaveRequested || m_bettingOpen) return;
    // A notice on screen takes the back key itself.
    if (NoticePopUpUI::isExistSystemMessage || InGameUiItem::IsNoticeShown()) return;
    // setText shows this node in scenario and tutorial games, so those leave the same way by key
    // and by button.
    if (_endNode != nullptr && _endNode->isVisible()) {
        onBtn_end(nullptr, engine::control_event::kTouchUpInside);
        return;
    }
    engine::Node* layer = HudSession::Get()->GetPlayLayer();
    if (layer == nullptr) return;
    OpenQuestion(NoticePopUpUI::LoadYesOrNo(kQuitNotice, true, layer));
}

void InGameUI::onBtn_condition(engine::Ref*, engine::ControlEvent) {
    if (m_popUps.IsOpen()) return;
    const GamePlayingData* match = Match();
    std::vector<std::string> names;
    const auto* fortresses = DataManager::Instance()->GetTable<FortressData>("fortress");
    if (match != nullptr && fortresses != nullptr) {
        for (const auto& entry : match->GetFortressDataMap()) {
            // The map's keys are table indexes, hence GetDataByIndex and not GetData.
            const _FORTRESS_DATA* row = fortresses->GetDataByIndex(entry.first);
            // Fortresses whose row has no colour are left out of the list.
            if (row != nullptr && row->color != EPlayerColor::None) names.push_back(row->name);
        }
    }
    HudSession::Get()->ShowWinningCondition(m_winningCounts, names);
    // The HUD's condition popup closes without a close code: forget it after a while.
    Expire(kWinningConditionCode, kConditionHold);
}

// ---------------------------------------------------------------------------------------------------
// Notifications

void InGameUI::onPopUpNotification(engine::Ref* payload) {
    // Notification payloads and the text form in doNotification meet in HandlePopUpCode.
    HandlePopUpCode(PopUpBase::CodeOf(payload));
}

void InGameUI::doNotification(const std::string& value) {
    // Text that is not a number turns into code 0.
    HandlePopUpCode(std::atoi(value.c_str()));
}

void InGameUI::HandlePopUpCode(int code) {
    for (InGameUiItem* item : m_items) {
        if (item != nullptr) item->doNotification(code);
    }
    // Feeds the record behind m_popUps.IsOpen(), which the buttons and the back key consult.
    m_popUps.Note(code);
    // The library result, artifice and garden alerts may leave without a close.
    if (code == 22 || code == 24 || code == 98) Expire(code, kAlertHold);
}

void InGameUI::onPopUpGoneNotification(engine::Ref* payload) {
    // A popup whose close "PopUp" never heard (a silent close, or a close on its own notification).
    ForgetPopUp(PopUpBase::CodeOf(payload));
}

void InGameUI::onNoticeNotification(engine::Ref* payload) {
    // Notice answers take a path of their own, because they can settle the leave question.
    doEndNotification(PopUpBase::CodeOf(payload));
}

void InGameUI::doEndNotification(int code) {
    for (InGameUiItem* item : m_items) {
        if (item != nullptr) item->doEndNotification(code);
    }
    // Only the answer to the HUD's own question decides the leave.
    if (code == 0 || m_leaveQuestion == nullptr) return;
    // Code 2 declines and any other answer asks to leave. If the question is no longer on screen,
    // the answer belongs to another notice and m_leaveRequested keeps its value.
    if (IsLeaveQuestionOpen()) m_leaveRequested = code != 2;
    engine::safeRelease(m_leaveQuestion);
}

// The counterpart of onBtn_end, which raises the flag before the player has answered; an answer
// other than 2 leaves it raised.
void InGameUI::onTutorialSkipNotification(engine::Ref* payload) {
    // The tutorial's skip question declined: the player stays, the back key works again.
    if (PopUpBase::CodeOf(payload) == 2) m_leaveRequested = false;
}
