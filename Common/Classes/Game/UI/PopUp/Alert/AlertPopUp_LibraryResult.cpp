/*
 * Shows one or two raised abilities with their bonuses, the player's generals and a description,
 * then closes on a timer. The second kind decides the page: kNone gives the single page, anything
 * else the double one. SetPopUp_LibraryResult fills the number sprites, lets SetBonus and SetKind
 * dress each line, goes through the generals and writes the description last, because its wording
 * depends on whether a female general was found.
 */
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_LibraryResult.h"

#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

struct KindLook {
    const char* name;
    const char* icon;
    engine::Color3B tint;
};

// The kind is the index into the table, so the rows must keep the order of the Ability enum. kNone
// (3) and values out of range give null.
const KindLook* LookOf(int kind) {
    static const KindLook kLooks[] = {
        {"name_ability_strength", "UI_book_result_icon_1.png", engine::Color3B(254, 234, 52)},
        {"name_ability_intellect", "UI_book_result_icon_2.png", engine::Color3B(38, 222, 253)},
        {"name_ability_hp", "UI_book_result_icon_0.png", engine::Color3B(255, 84, 80)},
    };
    return kind >= 0 && kind <= 2 ? &kLooks[kind] : nullptr;
}

std::string NumberFrame(int n) {
    return "UI_game_num_" + std::to_string(n) + ".png";
}

void Tint(engine::Node* node, const engine::Color3B& colour) {
    if (node != nullptr) node->setColor(colour);
}

void Transparent(engine::Node* node) {
    if (node != nullptr) node->setOpacity(0);
}

// Cut to at most max bytes, never inside a UTF-8 sequence.
std::string Capped(std::string text, std::size_t max) {
    if (text.size() <= max) return text;
    // text[end] is the first byte to be cut. While it is a continuation byte (10xxxxxx), the cut
    // would split a character, so it moves back. With max 255 and a three-byte character starting
    // at byte 254, end goes from 255 to 254 and the whole character is dropped.
    std::size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

}  // namespace

AlertPopUp_LibraryResult* AlertPopUp_LibraryResult::create() {
    auto* popup = new AlertPopUp_LibraryResult();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

AlertPopUp_LibraryResult::AlertPopUp_LibraryResult() : ArtificeAlertBase(kKind, kOpenCode) {
    for (int i = 0; i < kSlots; ++i) {
        const std::string n = std::to_string(i);
        Declare("_nLibraryResultAlert_" + n, m_slots[i].node);
        Declare("_sImageGeneralImage_" + n, m_slots[i].general);
        Declare("_sBonusMultiple_" + n, m_slots[i].multiple);
        Declare("_sBonusNumber_" + n, m_slots[i].number);
    }
    Declare("_nNormal", _nNormal);
    Declare("_sAbilityType", m_single.type);
    Declare("_sAbilityNum", m_single.num);
    Declare("_sAbilitySign", m_single.sign);
    Declare("_sAddPointNum", m_single.addNum);
    Declare("_sAddPointPlus", m_single.addPlus);
    Declare("_nodeBonusEffect", m_single.bonus);
    Declare("_tStaticBonus", m_single.staticBonus);
    Declare("_tStaticActiveBonus", m_single.staticActiveBonus);
    Declare("_nDouble", _nDouble);
    // The layout names count from 1 and the array from 0, so "_sAbilityNumSecond1" belongs to
    // m_lines[0].
    for (int k = 1; k <= 2; ++k) {
        Line& line = m_lines[k - 1];
        Declare(FormatPrintf("_sAbilityTypeSecond%d", k), line.type);
        Declare(FormatPrintf("_sAbilityNumSecond%d", k), line.num);
        Declare(FormatPrintf("_sAbilitySignSecond%d", k), line.sign);
        Declare(FormatPrintf("_sAddPointNumSecond%d", k), line.addNum);
        Declare(FormatPrintf("_sAddPointPlusSecond%d", k), line.addPlus);
        Declare(FormatPrintf("_nodeBonusEffectSecond%d", k), line.bonus);
        Declare(FormatPrintf("_tStaticBonusSecond%d", k), line.staticBonus);
        Declare(FormatPrintf("_tStaticActiveBonusSecond%d", k), line.staticActiveBonus);
    }
    Declare("_tLibraryResultTitle", _tLibraryResultTitle);
    Declare("_tLibraryResultDiscription", _tLibraryResultDiscription);
}

void AlertPopUp_LibraryResult::SetBonus(const Line& line, int bonus) {
    // A bonus of 0 hides the row, the digit and the plus. Otherwise they are shown again
    // explicitly, so a refilled popup does not keep the hidden state.
    if (bonus == 0) {
        SetShown(line.bonus, false);
        SetShown(line.addNum, false);
        SetShown(line.addPlus, false);
        return;
    }
    SetShown(line.bonus, true);
    SetLabel(line.staticBonus, Text("librarypopup_bonus"));
    SetLabel(line.staticActiveBonus, Text("librarypopup_activebonus"));
    ShowFrame(line.addNum, NumberFrame(bonus));
    SetShown(line.addNum, true);
    SetShown(line.addPlus, true);
    Tint(line.addNum, engine::Color3B(255, 131, 82));
    Tint(line.addPlus, engine::Color3B(255, 131, 82));
    // The digit is shown but fully transparent; SetPopUp_LibraryResult does the same to the plus
    // later on.
    Transparent(line.addNum);
}

std::string AlertPopUp_LibraryResult::SetKind(const Line& line, int kind, bool iconAndTint) {
    const KindLook* look = LookOf(kind);
    // An unknown kind leaves the line's icon and colours as they were and returns an empty name.
    if (look == nullptr) return std::string();
    if (iconAndTint) {
        if (ShowFrame(line.type, look->icon)) Transparent(line.type);
        Tint(line.num, look->tint);
        Tint(line.sign, look->tint);
    }
    return Text(look->name);
}

void AlertPopUp_LibraryResult::SetPopUp_LibraryResult(int player, int firstKind, int firstTotal,
                                                      int firstBonus, int secondKind, int secondTotal,
                                                      int secondBonus, float seconds) {
    m_double = secondKind != kNone;
    SetShown(_nNormal, !m_double);
    SetShown(_nDouble, m_double);
    // The bonus goes only to the line of the page in use, whereas number, icon and tint are also
    // set on m_single when the double page is shown.
    const Line& first = m_double ? m_lines[0] : m_single;

    // The large number is the value without the bonus, and the bonus has its own digit. A total of
    // 5 with a bonus of 2 shows "UI_game_num_3.png" beside a 2, while the description gets the
    // full 5.
    if (ShowFrame(m_single.num, NumberFrame(firstTotal - firstBonus))) Transparent(m_single.num);
    if (m_double) {
        if (ShowFrame(m_lines[0].num, NumberFrame(firstTotal - firstBonus))) Transparent(m_lines[0].num);
        if (ShowFrame(m_lines[1].num, NumberFrame(secondTotal - secondBonus))) Transparent(m_lines[1].num);
    }
    SetBonus(first, firstBonus);
    if (m_double) SetBonus(m_lines[1], secondBonus);

    // The name comes from the m_single call on both pages. The call for m_lines[0] is made only
    // for its icon and tint, so its result is dropped.
    const std::string firstName = SetKind(m_single, firstKind, true);
    if (m_double) SetKind(m_lines[0], firstKind, true);
    // The second line names strength and intellect only.
    const std::string secondName = secondKind == kStrength || secondKind == kIntellect
                                       ? SetKind(m_lines[1], secondKind, true)
                                       : std::string();

    scheduleOnce(&AlertPopUp_LibraryResult::closeAlert, seconds);

    // Cleared first so that an earlier fill does not count. One female general among those shown
    // is enough to set it, while the multiple and number sprites are switched for each slot by its
    // own general.
    m_female = false;
    const GamePlayerData* record = Player(player);
    if (record != nullptr) {
        const std::vector<int>& generals = record->GetGeneralList();
        for (std::size_t i = 0; i < generals.size() && i < m_slots.size(); ++i) {
            const _GENERAL_DATA* row = GeneralRow(generals[i]);
            if (row == nullptr) continue;
            SetGeneralImage(m_slots[i].general, 2, row->resourceName);
            SetShown(m_slots[i].multiple, row->female);
            SetShown(m_slots[i].number, row->female);
            if (row->female) m_female = true;
        }
    }
    if (m_double) {
        Transparent(m_lines[0].addPlus);
        Transparent(m_lines[1].addPlus);
    } else {
        Transparent(m_single.addPlus);
    }
    SetLabel(_tLibraryResultTitle, Text("popup_library_title"));
    std::string description;
    if (m_double) {
        description = TextFormat(
            m_female ? "library_double_female_result_description" : "library_double_result_description",
            firstName, firstTotal, secondName, secondTotal);
    } else {
        description =
            TextFormat(m_female ? "library_female_result_description" : "library_result_description",
                       firstName, firstTotal);
    }
    // The cap counts bytes, not characters, so text in a multi-byte script is cut after fewer
    // letters.
    SetLabel(_tLibraryResultDiscription, Capped(description, kMaxDescription));
}

void AlertPopUp_LibraryResult::closeAlert(float) {
    AlertCallBack();
}
