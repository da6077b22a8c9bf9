// The five general slots of the earlier battle-choice popups (offence and defence): portrait cut to
// 150 points (the tired portrait at 50 HP or less), HP gauge and label, and the rounded effective
// strength and intellect. A general list shorter than five leaves the rest empty.
// GL thread only.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/State/GameRecords.h"

namespace engine {
class ControlButton;
class Label;
class Node;
class Sprite;
}  // namespace engine
class MatchPopUpBase;

struct BattleChoiceSlot {
    engine::Sprite* general = nullptr;
    engine::Sprite* hp = nullptr;
    engine::Sprite* frame = nullptr;
    engine::Label* name = nullptr;
    engine::Label* hpLabel = nullptr;
    engine::Label* str = nullptr;
    engine::Label* intellect = nullptr;
    engine::Node* tired = nullptr;
    engine::ControlButton* select = nullptr;
};

namespace BattleChoiceSlots {

constexpr int kSlots = 5;
constexpr float kPortraitHeight = 150.0f;
using Generals = std::vector<std::pair<GameGeneralData, _GENERAL_DATA>>;

// The player's generals in his list's order (those with a record and a row).
Generals GeneralsOf(int player);
// Kind 0 by effective strength, kind 2 by effective intellect, kind 1 as it is.
void Sort(Generals& generals, int kind);
// Fills one slot from a general (the tired portrait on the tired-portrait sprite's texture).
void Fill(const BattleChoiceSlot& slot, const GameGeneralData& general, const _GENERAL_DATA& row,
          engine::Sprite* tiredTexture);
// Fills the slots from the list; slots past its end are emptied and their buttons switched off.
void FillAll(std::array<BattleChoiceSlot, kSlots>& slots, const Generals& generals,
             engine::Sprite* tiredTexture);
// HP labels lit, strength and intellect dimmed; kind 0 lights strength, kind 2 intellect.
void SetTextOpacity(engine::Label* hp, engine::Label* str, engine::Label* intellect, int kind);

}  // namespace BattleChoiceSlots
