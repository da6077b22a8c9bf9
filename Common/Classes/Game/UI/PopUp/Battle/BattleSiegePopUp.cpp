/*
 * Plays back a siege whose outcome is passed in, as a chain of named timelines. The constructor
 * ties layout node names to the members, and SetPopUp then fills these from the match state and
 * the arguments, builds the timeline list and starts its first entry. From there the end of each
 * timeline drives the popup: OnAnimationEnd advances m_index and calls Run again, or closes the
 * popup after the last entry. Run also settles the turn and loss labels when a result timeline
 * starts, so m_turns must be set before it.
 */
#include "Common/Classes/Game/UI/PopUp/Battle/BattleSiegePopUp.h"

#include <algorithm>

#include "Common/Classes/Data/DataCalculator.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// The lord uniqueId whose soldiers wear helmets; SetPopUp tests it for each side separately.
constexpr int kHelmetLord = 13;

// Both arrays share N, so a soldier and its helmet always pair up by index. A helmet that was not
// bound is skipped, and one that is hidden is not recoloured.
template <std::size_t N>
void DressSoldiers(const std::array<engine::Sprite*, N>& soldiers,
                   const std::array<engine::Sprite*, N>& helmets, int colour, int frame, bool helmet) {
    for (std::size_t i = 0; i < N; ++i) {
        SetMiniSoldier(soldiers[i], colour, frame);
        if (helmets[i] == nullptr) continue;
        helmets[i]->setVisible(helmet);
        if (helmet) SetMiniSoldierChangeHelm(helmets[i], colour);
    }
}

// Turns a position in the player's general list into a table row. A missing record or a slot
// outside the list gives null, which SetGeneral accepts. The row lookup is passed in, so this free
// function needs no access to the popup base.
const _GENERAL_DATA* GeneralAt(const GamePlayerData* record, int slot, const _GENERAL_DATA* (*row)(int)) {
    if (record == nullptr) return nullptr;
    const std::vector<int>& generals = record->GetGeneralList();
    if (slot < 0 || slot >= static_cast<int>(generals.size())) return nullptr;
    return row(generals[slot]);
}

}  // namespace

BattleSiegePopUp* BattleSiegePopUp::create() {
    auto* popup = new BattleSiegePopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    // The caller does not own the result: it must retain the popup or add it to a parent to keep
    // it.
    popup->autorelease();
    return popup;
}

// Index 0 is the attacker and index 1 the defender, while the layout names count from 1. The horse
// names carry the side first and the part second, as in "_horseSprite1_2", so they are built by
// hand in the loop instead of with DeclareNumbered.
BattleSiegePopUp::BattleSiegePopUp() : MatchPopUpBase(kKind, kOpenCode) {
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i + 1);
        Declare("_characterSprite_" + n, m_character[i]);
        Declare("_weaponSprite_" + n, m_weapon[i]);
        Declare("_horseSprite" + n + "_1", m_horse1[i]);
        Declare("_horseSprite" + n + "_2", m_horse2[i]);
    }
    DeclareNumbered("_soldierDoorSprite_", m_door, 1);
    DeclareNumbered("_soldierDoorSprite_meng_", m_doorHelmet, 1);
    DeclareNumbered("_soldierLeftSprite_", m_left, 1);
    DeclareNumbered("_soldierLeftSprite_meng_", m_leftHelmet, 1);
    DeclareNumbered("_soldierBackSprite_", m_back, 1);
    DeclareNumbered("_soldierBackSprite_meng_", m_backHelmet, 1);
    DeclareNumbered("_soldierDeadSprite_", m_dead, 1);
    DeclareNumbered("_soldierDeadSprite_meng_", m_deadHelmet, 1);
    DeclareNumbered("_soldierRightSprite_", m_right, 1);
    DeclareNumbered("_soldierRightSprite_meng_", m_rightHelmet, 1);
    DeclareNumbered("_castleSprite_", m_castle, 1);
    DeclareNumbered("_flagSprite_", m_flag, 1);
    Declare("_turnLabel", _turnLabel);
    DeclareNumbered("_turnValueLabel_", m_turnValue, 1);
    DeclareNumbered("_minusMilitaryLabel_", m_minusMilitary, 1);
    Declare("_resultLabel", _resultLabel);
    Declare("_resultMilitaryLabel", _resultMilitaryLabel);
    Declare("_staticLostLabel", _staticLostLabel);
    DeclareNumbered("_speakLabel_", m_speak, 1);
    Declare("_supportTextNode", _supportTextNode);
    Declare("_supportTitleLabel", _supportTitleLabel);
    Declare("_supportContentLabel", _supportContentLabel);
    DeclareNumbered("_supportNode_", m_supportNode, 1);
    DeclareNumbered("_soldierSupportSprite_", m_supportSoldier, 1);
}

bool BattleSiegePopUp::init() {
    SetPayload(kOpenCode);
    return PopUpBase::init();
}

void BattleSiegePopUp::onExit() {
    unscheduleAllSelectors();
    MatchPopUpBase::onExit();
}

// Plays a single battle timeline chosen by the turn count, not one per turn: 3 turns and a win
// give BattleStart, Battle3, BattleWin. A count outside 1 to 4 adds no battle timeline, and a
// result of kNeither adds no closing one, but BattleStart is always there.
std::vector<std::string> BattleSiegePopUp::BattlePatternSiege(int turns, int result) {
    std::vector<std::string> names{"BattleStart"};
    if (turns >= 1 && turns <= 4) names.push_back("Battle" + std::to_string(turns));
    if (result == kWon) names.emplace_back("BattleWin");
    if (result == kLost) names.emplace_back("BattleLose");
    return names;
}

std::vector<std::string> BattleSiegePopUp::BattlePatternSiegeExhaustion() {
    return {"BattleStart", "Battle0", "BattleWin"};
}

int BattleSiegePopUp::SumOfLosses(const std::vector<int>& losses, int turns) {
    // Clamped at both ends: losses of 100 and 200 with 4 turns asked sum to 300, and a negative
    // turn count sums to 0.
    const int count = std::min(std::max(turns, 0), static_cast<int>(losses.size()));
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += losses[i];
    return sum;
}

// A null row leaves this side's sprites as they were. The horse is drawn in two parts, 0 and 1,
// each with its own sprite.
void BattleSiegePopUp::SetGeneral(int side, const _GENERAL_DATA* row) {
    if (row == nullptr) return;
    SetGeneralImage(m_character[side], 1, row->resourceName);
    SetWeapon(m_weapon[side], row->weapon);
    SetHorse(m_horse1[side], row->horse, 0);
    SetHorse(m_horse2[side], row->horse, 1);
}

// The two unnamed integers are accepted but not used. Missing match records are tolerated through
// null checks and fallback values.
void BattleSiegePopUp::SetPopUp(int fortressId, const std::vector<int>& zone, int attacker, int defender,
                                int attackerSlot, int defenderSlot, int, int, int turns,
                                const std::vector<int>& turnLosses, int result, bool exhausted) {
    const GamePlayingData* match = Match();
    const GamePlayerData* attackerRecord = Player(attacker);
    const GamePlayerData* defenderRecord = Player(defender);
    const GameFortressData* fortress = match != nullptr ? match->GetFortressData(fortressId) : nullptr;

    m_turns = turns;
    // An exhausted siege takes its fixed list whatever the turns and result say; the labels below
    // still follow those two arguments.
    m_timelines = exhausted ? BattlePatternSiegeExhaustion() : BattlePatternSiege(turns, result);

    SetGeneral(0, GeneralAt(attackerRecord, attackerSlot, &MatchPopUpBase::GeneralRow));
    SetGeneral(1, GeneralAt(defenderRecord, defenderSlot, &MatchPopUpBase::GeneralRow));

    const int attackerColour = attackerRecord != nullptr ? attackerRecord->GetColor() : 4;
    const int defenderColour = defenderRecord != nullptr ? defenderRecord->GetColor() : 4;
    const _LORD_DATA* attackerLord = PlayerLordRow(attacker);
    const _LORD_DATA* defenderLord = PlayerLordRow(defender);
    const bool attackerHelmet = attackerLord != nullptr && attackerLord->uniqueId == kHelmetLord;
    const bool defenderHelmet = defenderLord != nullptr && defenderLord->uniqueId == kHelmetLord;
    DressSoldiers(m_door, m_doorHelmet, attackerColour, 1, attackerHelmet);
    DressSoldiers(m_left, m_leftHelmet, attackerColour, 1, attackerHelmet);
    DressSoldiers(m_back, m_backHelmet, attackerColour, 1, attackerHelmet);
    // The fallen soldiers belong to the attacker too, but use frame 2 instead of 1.
    DressSoldiers(m_dead, m_deadHelmet, attackerColour, 2, attackerHelmet);
    DressSoldiers(m_right, m_rightHelmet, defenderColour, 1, defenderHelmet);

    SetLabel(_turnLabel, Text("BattleSiegePopUp_Turn"));
    // Each loss label holds a running sum, not the loss of one turn: losses of 100, 50 and 30 give
    // 100, 150, 180 and again 180. The turn labels written here read 0 to 3, so the label at index
    // n reads n; Run relies on that offset.
    for (int k = 1; k <= 4; ++k) {
        SetLabel(m_turnValue[k - 1], IntToString(k - 1));
        SetLabel(m_minusMilitary[k - 1],
                 TextFormat("BattleSiegePopUp_MinusMilitary", IntToManString(SumOfLosses(turnLosses, k))));
    }

    m_totalLoss = SumOfLosses(turnLosses, turns);
    SetLabel(_staticLostLabel, Text("BattleSiegePopUp_ResultMilitaryLabel"));
    if (result == kWon || result == kLost) {
        SetLabel(_resultLabel, Text(result == kWon ? "BattleSiegePopUp_Success" : "BattleSiegePopUp_Failed"));
        SetLabel(_resultMilitaryLabel, IntToManString(m_totalLoss));
    }

    // A missing fortress gets size 4, which fails the range test, so the castle sprites keep their
    // visibility.
    const int size = fortress != nullptr ? fortress->GetSize() : 4;
    if (size >= 0 && size <= 2) {
        for (int i = 0; i < 3; ++i)
            SetShown(m_castle[i], i == size);
    }
    for (engine::Sprite* flag : m_flag)
        SetFlag(flag, defenderColour);

    SetRandomSpeak();

    for (engine::Sprite* soldier : m_supportSoldier)
        SetMiniBackSoldier(soldier, defenderColour);
    // ShowSupportMilitary only turns nodes on, so they must all be hidden first.
    for (engine::Node* node : m_supportNode)
        SetShown(node, false);
    m_supportTotal = 0;
    if (zone.empty()) {
        SetShown(_supportTextNode, false);
    } else {
        SetShown(_supportTextNode, true);
        SetLabel(_supportTitleLabel, Text("popup_battleplay_support_1"));
        std::string names;
        int nodes = 0;
        for (int id : zone) {
            const _FORTRESS_DATA* row = FortressRow(id);
            const GameFortressData* near = match != nullptr ? match->GetFortressData(id) : nullptr;
            // The name is added before the null check, so a fortress without match data is still
            // listed but brings no troops or nodes. Names follow each other in brackets without a
            // separator.
            names += "[" + (row != nullptr ? row->name : std::string()) + "]";
            if (near == nullptr) continue;
            m_supportTotal += DataCalculator::Data.GetValueFromPercent(near->GetMilitary(), 10);
            // A larger fortress shows more supporters: sizes 0 and 2 give 1 + 3 = 4 nodes.
            nodes += near->GetSize() + 1;
        }
        SetLabel(_supportContentLabel, TextFormat("popup_battleplay_support_2", names, m_supportTotal));
        ShowSupportMilitary(nodes);
    }

    // Started last, once all labels are filled, because Run changes the visibility of some of
    // them.
    m_index = 0;
    if (!m_timelines.empty()) Run(m_timelines.front());
}

void BattleSiegePopUp::SetRandomSpeak() {
    static constexpr std::array<const char*, kRemarks> kKeys = {
        "BattleSiegePopUp_RandomSpeak_1", "BattleSiegePopUp_RandomSpeak_2", "BattleSiegePopUp_RandomSpeak_3",
        "BattleSiegePopUp_RandomSpeak_4", "BattleSiegePopUp_RandomSpeak_5", "BattleSiegePopUp_RandomSpeak_6",
        "BattleSiegePopUp_RandomSpeak_7", "BattleSiegePopUp_RandomSpeak_8", "BattleSiegePopUp_RandomSpeak_9"};
    // The remarks are shuffled by their numbers: the keys themselves never need building.
    std::array<std::size_t, kRemarks> remarks;
    for (std::size_t i = 0; i < remarks.size(); ++i)
        remarks[i] = i;
    // A shuffle that swaps each entry with one at or before it, so the numbers stay a permutation
    // and no two labels get the same remark. It draws eight numbers from MatchRandom per call.
    for (int i = 1; i < kRemarks; ++i)
        std::swap(remarks[i], remarks[MatchRandom::Lrand48() % (i + 1)]);
    for (std::size_t i = 0; i < m_speak.size(); ++i)
        SetLabel(m_speak[i], Text(kKeys[remarks[i]]));
}

// The count is clamped to 0 to kMaxSupportNodes, so several large fortresses together cannot index
// past the node array.
void BattleSiegePopUp::ShowSupportMilitary(int count) {
    const int shown = std::min(std::max(count, 0), kMaxSupportNodes);
    for (int i = 0; i < shown; ++i)
        SetShown(m_supportNode[i], true);
}

int BattleSiegePopUp::GetSupportNodesShown() const {
    int shown = 0;
    for (engine::Node* node : m_supportNode)
        if (node != nullptr && node->isVisible()) ++shown;
    return shown;
}

// Only the two result timelines touch the labels; for the others this just starts the animation.
// With 2 turns, kept is 2: of the later turn labels only index 2, reading "2", stays visible, next
// to loss label index 1, the sum of the first two turns. Above 4 turns there is no matching pair,
// so just the "0" label is hidden.
void BattleSiegePopUp::Run(const std::string& name) {
    RunAnimation(name);
    if (name != "BattleWin" && name != "BattleLose") return;
    SetShown(m_turnValue[0], false);
    if (m_turns > 4) return;
    const int kept = std::max(m_turns, 1);  // 0 or 1 turn keep the same pair
    for (int k = 2; k <= 5; ++k)
        SetShown(m_turnValue[k - 1], k == kept + 1);
    for (int k = 1; k <= 4; ++k)
        SetShown(m_minusMilitary[k - 1], k == kept);
}

// The ended timeline's name is ignored: m_index alone tells the position, so each timeline must
// report its end once. After the last entry the selectors are stopped before the popup closes.
void BattleSiegePopUp::OnAnimationEnd(const std::string&) {
    if (m_index + 1 < static_cast<int>(m_timelines.size())) {
        ++m_index;
        Run(m_timelines[m_index]);
        return;
    }
    unscheduleAllSelectors();
    CloseWithCode();
}
