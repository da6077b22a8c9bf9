/*
 * Collects a player's generals and draws them into a popup's slots. GeneralsOf copies match
 * records and table rows into pairs, Sort reorders those pairs, and FillAll hands them to Fill or
 * blanks the slots left over. The kind that chooses the sort key also chooses, in SetTextOpacity,
 * which stat label stays bright.
 */
#include "Common/Classes/Game/UI/PopUp/Battle/BattleChoiceSlots.h"

#include <algorithm>

#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpBase.h"
#include "Common/Classes/Util/SortCompare.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace BattleChoiceSlots {

Generals GeneralsOf(int player) {
    Generals generals;
    const GamePlayingData* match = MatchPopUpBase::Match();
    const GamePlayerData* record = MatchPopUpBase::Player(player);
    if (record == nullptr) return generals;
    for (int id : record->GetGeneralList()) {
        const GameGeneralData* general = match->GetGeneralData(player, id);
        const _GENERAL_DATA* row = MatchPopUpBase::GeneralRow(id);
        // An id lacking either half is skipped, so this list may be shorter than the player's own
        // and its places need not match.
        if (general != nullptr && row != nullptr) generals.emplace_back(*general, *row);
    }
    return generals;
}

// Highest value first, weighed by HP through EffectiveGeneralStat; the stable sort keeps generals
// with equal values in their former order.
void Sort(Generals& generals, int kind) {
    if (kind != 0 && kind != 2) return;
    const bool byIntellect = kind == 2;
    std::stable_sort(generals.begin(), generals.end(), [byIntellect](const auto& a, const auto& b) {
        const GameGeneralData& x = a.first;
        const GameGeneralData& y = b.first;
        if (byIntellect)
            return EffectiveGeneralStat(x.GetIntellect(), x.GetHP()) >
                   EffectiveGeneralStat(y.GetIntellect(), y.GetHP());
        return EffectiveGeneralStat(x.GetStrength(), x.GetHP()) >
               EffectiveGeneralStat(y.GetStrength(), y.GetHP());
    });
}

namespace {

void Number(engine::Label* label, int value) {
    if (label == nullptr) return;
    label->setString(IntToString(value));
    label->setColor(SetHPColor(value));
}

}  // namespace

void Fill(const BattleChoiceSlot& slot, const GameGeneralData& general, const _GENERAL_DATA& row,
          engine::Sprite* tiredTexture) {
    const int hp = general.GetHP();
    // 50 HP is tired, 51 is not. The tired sprite's texture is passed on only for a tired general;
    // otherwise ShowFrameBand gets null.
    const bool tired = hp <= 50;
    MatchPopUpBase::SetShown(slot.tired, tired);
    engine::SpriteFrame* frame =
        tired ? SetGeneralTiredSprite(row.resourceName) : SetGeneralSprite(row.resourceName);
    engine::Texture2D* texture = tired && tiredTexture != nullptr ? tiredTexture->getTexture() : nullptr;
    MatchPopUpBase::ShowFrameBand(slot.general, frame, kPortraitHeight, texture);
    MatchPopUpBase::SetLabel(slot.name, row.name);
    if (slot.hp != nullptr && SetHPSprite(hp) != nullptr) {
        slot.hp->initWithSpriteFrame(SetHPSprite(hp));
        // Anchored at its left edge, the bar shrinks toward the left: 30 HP gives a scale of 0.3,
        // and 100 or more gives 1.
        slot.hp->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        slot.hp->setScaleX(hp < 100 ? static_cast<float>(hp) / 100.0f : 1.0f);
    }
    Number(slot.hpLabel, hp);
    Number(slot.str, RoundedEffectiveGeneralStat(general.GetStrength(), hp));
    Number(slot.intellect, RoundedEffectiveGeneralStat(general.GetIntellect(), hp));
}

void FillAll(std::array<BattleChoiceSlot, kSlots>& slots, const Generals& generals,
             engine::Sprite* tiredTexture) {
    for (int i = 0; i < kSlots; ++i) {
        const BattleChoiceSlot& slot = slots[i];
        // With three generals, slots 0 to 2 are filled and 3 and 4 blanked; a sixth general would
        // get no slot.
        if (i < static_cast<int>(generals.size())) {
            Fill(slot, generals[i].first, generals[i].second, tiredTexture);
            continue;
        }
        for (engine::Label* label : {slot.name, slot.hpLabel, slot.str, slot.intellect})
            MatchPopUpBase::SetLabel(label, std::string());
        MatchPopUpBase::SetShown(slot.general, false);
        MatchPopUpBase::SetShown(slot.hp, false);
        MatchPopUpBase::SetShown(slot.tired, false);
        MatchPopUpBase::SetButtonEnabled(slot.select, false);
    }
}

void SetTextOpacity(engine::Label* hp, engine::Label* str, engine::Label* intellect, int kind) {
    if (hp != nullptr) hp->setOpacity(255);
    // 51 of 255 is one fifth opacity; kind 1 matches neither test, so both stats are dimmed.
    if (str != nullptr) str->setOpacity(kind == 0 ? 255 : 51);
    if (intellect != nullptr) intellect->setOpacity(kind == 2 ? 255 : 51);
}

}  // namespace BattleChoiceSlots
