/*
 * Turns one row of the scenario table into condition lines and a turn limit, then closes itself on
 * a timer. The counts have to be set before SetPopUp, because that call stores the game id and
 * names, reduces the row to its filled slots and starts building lines. Each line goes from slot
 * to text to pieces to a loaded item placed by the total number of lines. In the one-at-a-time
 * mode a second timer builds the later lines from the same stored state, so that state must stay
 * unchanged until the last line is up.
 */
#include "Common/Classes/Game/UI/PopUp/WinningCondition/WinningConditionPopUp.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/UI/PopUp/WinningCondition/WinningConditionItem.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Engine/Sprites/Label.h"

WinningConditionPopUp* WinningConditionPopUp::create() {
    auto* popup = new WinningConditionPopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// The members declared here stay null until the layout supplies the nodes, so the code below
// checks containers and anchors before using them.
WinningConditionPopUp::WinningConditionPopUp() : MatchPopUpBase(kKind, kOpenCode) {
    DeclareNumbered("_nCondition_", m_containers, 1);
    DeclareNumbered("_nPos_Condition_3_", m_anchors3, 1);
    DeclareNumbered("_nPos_Condition_2_", m_anchors2, 1);
    Declare("_nPos_Condition_1_1", _nPos_Condition_1_1);
    Declare("_tMaxTurn", _tMaxTurn);
}

bool WinningConditionPopUp::init() {
    SetPayload(kOpenCode);
    return PopUpBase::init();
}

// Both timers are stopped before the base class leaves the scene, so neither can call into a popup
// that is no longer shown.
void WinningConditionPopUp::onExit() {
    unschedule(&WinningConditionPopUp::PopUpNotiCallBack);
    unschedule(&WinningConditionPopUp::WinningConditionUpdate);
    MatchPopUpBase::onExit();
}

// The table is always 16 entries long: a shorter list leaves zeros at the end and a longer one is
// cut. WinnigText indexes it by kind and relies on that size.
void WinningConditionPopUp::SetWinnigCount(const std::vector<int>& counts) {
    m_counts.assign(kWinningKinds, 0);
    for (std::size_t i = 0; i < counts.size() && i < m_counts.size(); ++i)
        m_counts[i] = counts[i];
}

// Looks the row up anew on each call from m_gameId, so the id must be set first. Callers have to
// handle null, which is also the result when the table is not loaded.
const _SINGLESCENARIO_DATA* WinningConditionPopUp::Row() const {
    const auto* table = DataManager::Instance()->GetTable<SingleScenarioData>("singlescenario");
    return table != nullptr ? table->GetDataByIndex(m_gameId) : nullptr;
}

void WinningConditionPopUp::SetPopUp(float closeDelay, int gameId, bool oneAtATime,
                                     const std::vector<std::string>& fortressNames, bool notify) {
    SetNotifyOnClose(notify);
    // The callback unschedules itself, so this timer closes the popup once.
    schedule(&WinningConditionPopUp::PopUpNotiCallBack, closeDelay);
    m_nextLine = 0;
    m_conditionCount = 0;
    m_gameId = gameId;
    m_names = fortressNames;
    const _SINGLESCENARIO_DATA* row = Row();
    // The count is final before any line is built, because both the container and the position of
    // a line depend on it. A missing row gives no lines and a turn limit of 0.
    m_conditionSlots = row != nullptr ? ConditionSlots(row->winningCondition) : std::vector<int>{};
    m_conditionCount = static_cast<int>(m_conditionSlots.size());
    const int rowLimit = row != nullptr ? row->turnLimit : 0;
    if (oneAtATime) {
        if (m_conditionCount >= 1) {
            SetWinningItem(0);
            m_nextLine = 1;
        }
        // In this mode game id 101 shows 30 turns, while id 100 shows the limit of its row.
        SetLabel(_tMaxTurn, TextFormat("ui_winning_maxturn", IntToString(gameId > 100 ? 30 : rowLimit)));
        if (m_conditionCount >= 2) schedule(&WinningConditionPopUp::WinningConditionUpdate, 1.0f);
    } else {
        for (int line = 0; line < m_conditionCount; ++line)
            SetWinningItem(line);
        m_nextLine = m_conditionCount;
        SetLabel(_tMaxTurn, TextFormat("ui_winning_maxturn", IntToString(rowLimit)));
    }
}

// The cast also turns a null node into false. The counts go in first, since SetPopUp builds all
// the lines before it returns.
bool WinningConditionPopUp::SetUpFromHud(engine::Node* popUp, const std::vector<int>& counts,
                                         const std::vector<std::string>& fortressNames, int gameId) {
    auto* conditions = dynamic_cast<WinningConditionPopUp*>(popUp);
    if (conditions == nullptr) return false;
    conditions->SetWinnigCount(counts);
    conditions->SetPopUp(kHudSeconds, gameId, false, fortressNames, false);
    return true;
}

// Builds one line per tick. The closed flag is tested first so that no line is added to a popup
// that is already closing.
void WinningConditionPopUp::WinningConditionUpdate(float) {
    if (m_closed || m_nextLine >= m_conditionCount) {
        unschedule(&WinningConditionPopUp::WinningConditionUpdate);
        return;
    }
    SetWinningItem(m_nextLine);
    ++m_nextLine;
    // Stops right after the last line instead of waiting for one more empty tick.
    if (m_nextLine >= m_conditionCount) unschedule(&WinningConditionPopUp::WinningConditionUpdate);
}

std::vector<std::string> WinningConditionPopUp::Pieces(const std::string& text) {
    std::string copy = text;
    std::vector<std::string> pieces = split(copy, "^");
    // For this language "A^B^C" comes back as C, B, A and "A^B" as B, A. A single piece, or four
    // and more, keeps its order.
    if (TextManager::Instance()->GetLocationCode() == NOTIONAL_ENG &&
        (pieces.size() == 2 || pieces.size() == 3))
        std::reverse(pieces.begin(), pieces.end());
    return pieces;
}

void WinningConditionPopUp::SetWinningItem(int line) {
    // This check keeps the index into m_conditionSlots valid, as that list has exactly
    // m_conditionCount entries.
    if (line < 0 || line >= m_conditionCount) return;
    WinningConditionItem* item = WinningConditionItem::Load(this);
    if (item == nullptr) return;
    const int slot = m_conditionSlots[line];
    item->SetSlot(slot);
    item->SetText(Pieces(WinnigText(slot)));
    // Uses the full number of conditions, not the number shown so far, so a line does not move
    // when later ones appear.
    item->setPosition(WinningItemPosition(m_conditionCount, line));
    item->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    item->setIgnoreAnchorPointForPosition(false);
    // One line uses container 0, two lines container 1 and three lines container 2. Without a
    // container the item is added to the popup itself.
    engine::Node* container =
        m_conditionCount >= 1 && m_conditionCount <= 3 ? m_containers[m_conditionCount - 1] : nullptr;
    if (container != nullptr) {
        container->addChild(item);
    } else {
        addChild(item);
    }
    item->runAnimation("Open");
}

// Falls back to a default position when the count and line match no anchor or the layout did not
// supply it.
engine::Vec2 WinningConditionPopUp::WinningItemPosition(int count, int line) const {
    const engine::Node* anchor = nullptr;
    if (count == 1 && line == 0) anchor = _nPos_Condition_1_1;
    if (count == 2 && line >= 0 && line < 2) anchor = m_anchors2[line];
    if (count == 3 && line >= 0 && line < 3) anchor = m_anchors3[line];
    return anchor != nullptr ? anchor->getPosition() : engine::Vec2();
}

// Kinds {16, 2, 16} give {1}, and {3, 16, 0} give {0, 2}.
std::vector<int> WinningConditionPopUp::ConditionSlots(const int (&kinds)[3]) {
    std::vector<int> slots;
    for (int slot = 0; slot < 3; ++slot)
        if (kinds[slot] != kNoCondition) slots.push_back(slot);
    return slots;
}

std::string WinningConditionPopUp::WinnigText(int slot) const {
    const _SINGLESCENARIO_DATA* row = Row();
    if (row == nullptr || slot < 0 || slot > 2) return std::string();
    const int kind = row->winningCondition[slot];
    // A kind outside 0 to 15 has no entry in the counts and is given a progress of 0.
    const int count = kind >= 0 && kind < kWinningKinds ? m_counts[kind] : 0;
    const GamePlayingData* match = Match();
    return ConditionText(kind, row->winningValue[slot], count, m_gameId, m_names,
                         match != nullptr ? match->GetImportantFortressCount() : 0);
}

std::string WinningConditionPopUp::ConditionText(int kind, int value, int count, int id,
                                                 const std::vector<std::string>& fortressNames,
                                                 int importantFortresses) {
    // The single tutorial ids are tested before the ranges because they are above 100 too. For
    // kind 3, id 1002 gets its tutorial text, id 1003 the multi text and id 50 the text with
    // progress.
    switch (kind) {
        case 0:
            return Text(id < 101 ? "ui_winning_type_1" : "ui_winning_Multi_Military");
        case 1:
            return TextFormat("ui_winning_type_3", value, count, value);
        case 2:
            if (id == 1004) return Text("tutorial_winning_type_4");
            return TextFormat("ui_winning_type_2", count, importantFortresses);
        case 3:
            if (id == 1002) return Text("tutorial_winning_type_02");
            if (id <= 100) return TextFormat("ui_winning_type_15", value, count, value);
            return TextFormat("ui_winning_Multi_NerFortress", value);
        case 5:
        case 6:
        case 8:
        case 9:
        case 10:
        case 12:
            // Here the kind is also the number in the text key, so kind 9 uses
            // "ui_winning_type_9". Kinds 1, 2 and 3 use differently numbered keys and need their
            // own cases.
            return TextFormat(("ui_winning_type_" + std::to_string(kind)).c_str(), value, count, value);
        case 7:
            if (id == 1003) return Text("tutorial_winning_type_03");
            if (id < 101) return TextFormat("ui_winning_type_7", value, count, value);
            return TextFormat("ui_winning_Multi_KingFortress", value);
        case 11: {
            // The share of the target gathered so far; a target of 0 divides nothing.
            int percent = 0;
            if (value != 0) {
                // A count of 30 for a target of 40 gives 75, and 50 for 40 gives 125, as nothing
                // limits the share to 100.
                const float share = static_cast<float>(count) / static_cast<float>(value) * 100.0f;
                // The bounds are the outermost float values that fit in an int. Converting a float
                // beyond that range would be undefined.
                percent = static_cast<int>(std::max(-2147483520.0f, std::min(share, 2147483520.0f)));
            }
            return TextFormat("ui_winning_type_11", value, percent);
        }
        case 13: {
            // Names A and B become "[A], [B]", and an empty list gives an empty string.
            std::string names;
            for (std::size_t i = 0; i < fortressNames.size(); ++i) {
                if (i > 0) names += ", ";
                names += "[" + fortressNames[i] + "]";
            }
            return TextFormat("ui_winning_type_13", names);
        }
        case 14: {
            if (id == 1001) return Text("tutorial_winning_type_01");
            const _LORD_DATA* lord = LordRow(value);
            // A lord id without a row leaves the name empty instead of reading through null.
            return TextFormat("ui_winning_type_14", lord != nullptr ? lord->name : std::string());
        }
        default:
            return std::string();
    }
}

// The flag is set and both timers are stopped before the close, so a further tick does nothing.
// CloseWithCode comes last and no member is touched after it.
void WinningConditionPopUp::PopUpNotiCallBack(float) {
    if (m_closed) return;
    m_closed = true;
    unschedule(&WinningConditionPopUp::PopUpNotiCallBack);
    unschedule(&WinningConditionPopUp::WinningConditionUpdate);
    CloseWithCode();
}
