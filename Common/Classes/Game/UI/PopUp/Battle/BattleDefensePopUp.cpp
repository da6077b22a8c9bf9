/*
 * Shows a defender the attack on his fortress and lets him pick a general to meet it. SetPopUp
 * fills one of two header layouts by kind, then the attacker's panel, then the defender's slots,
 * and presets the first general after sorting. The base class runs the timelines and takes the
 * press; the callbacks here start the count-down when "Intro" ends and close when "Outro" ends.
 * SetPopUp has to run before "Intro" ends, since the buttons and the count-down depend on the list
 * and the defender it stores.
 */
#include "Common/Classes/Game/UI/PopUp/Battle/BattleDefensePopUp.h"

#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

BattleDefensePopUp* BattleDefensePopUp::create() {
    auto* popup = new BattleDefensePopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

BattleDefensePopUp::BattleDefensePopUp() : BattleChoicePopUpBase(kKind, kOpenCode) {
    // Both headers have the same members in the layout, told apart by the suffix, so one loop
    // declares m_m with "_m" and m_s with "_s".
    for (Header* h : {&m_m, &m_s}) {
        const std::string k = h == &m_m ? "_m" : "_s";
        Declare("_rootNode" + k, h->root);
        Declare("_enemyLayer" + k, h->enemyLayer);
        Declare("_playerLayer" + k, h->playerLayer);
        Declare("_characterSprite_e" + k, h->character);
        Declare("_weaponeSprite_e" + k, h->weapon);
        Declare("_horseSprite_e" + k, h->horse);
        Declare("_fortressSprite" + k, h->fortress);
        Declare("_fortressNameLabel" + k, h->fortressName);
        Declare("_fortressMilitaryLabel" + k, h->fortressMilitary);
    }
    DeclareNumbered("_contentLabel_e_", m_content, 1);
    Declare("_generalSprite_e", m_attacker.general);
    Declare("_hpSprite_e", m_attacker.hp);
    Declare("_nameLabel_e", m_attacker.name);
    Declare("_frame_e", _frame_e);
    Declare("_hpLabel_e", m_attacker.hpLabel);
    Declare("_strLabel_e", m_attacker.str);
    Declare("_intLabel_e", m_attacker.intellect);
    Declare("_tireNode_e", m_attacker.tired);
    DeclareNumbered("_soldier_", m_soldiers, 1);
    DeclareNumbered("_tTire_", m_tire, 1);
}

bool BattleDefensePopUp::init() {
    SetPayload(kOpenCode);
    return PopUpBase::init();
}

void BattleDefensePopUp::SetPopUp(int fortressId, int defender, int attacker, int attackerGeneralId,
                                  int kind) {
    m_defender = defender;
    const GamePlayingData* match = Match();
    const GamePlayerData* attackerRecord = Player(attacker);
    const GamePlayerData* defenderRecord = Player(defender);
    const GameGeneralData* attackerGeneral =
        match != nullptr ? match->GetGeneralData(attacker, attackerGeneralId) : nullptr;
    const _GENERAL_DATA* attackerRow = GeneralRow(attackerGeneralId);
    const GameFortressData* fortress = match != nullptr ? match->GetFortressData(fortressId) : nullptr;
    const _FORTRESS_DATA* fortressRow = FortressRow(fortressId);
    // 4 is the colour used when a player has no record, and below also the castle size when there
    // is no fortress record.
    const int attackerColour = attackerRecord != nullptr ? attackerRecord->GetColor() : 4;
    const int defenderColour = defenderRecord != nullptr ? defenderRecord->GetColor() : 4;
    const std::string generalName = attackerRow != nullptr ? attackerRow->name : std::string();
    const std::string fortressName = fortressRow != nullptr ? fortressRow->name : std::string();

    // Kind 0 shows m_m with the fortress's tax, kind 2 shows m_s with soldiers and military
    // figures. With another kind neither header is touched, but the attacker's panel and the slots
    // below are still filled.
    if (kind == 0 || kind == 2) {
        Header& h = kind == 0 ? m_m : m_s;
        SetShown(m_m.root, kind == 0);
        SetShown(m_s.root, kind == 2);
        SetLayerColor(h.enemyLayer, attackerColour);
        SetLayerColor(h.playerLayer, defenderColour);
        if (attackerRow != nullptr) {
            SetGeneralImage(h.character, 1, attackerRow->resourceName);
            SetWeapon(h.weapon, attackerRow->weapon);
            SetHorse(h.horse, attackerRow->horse, 0);
        }
        SetCastle(h.fortress, fortress != nullptr ? fortress->GetSize() : 4, defenderColour);
        if (h.fortress != nullptr) h.fortress->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        SetLabel(h.fortressName, fortressName);
        if (kind == 0) {
            SetLabel(h.fortressMilitary,
                     TextFormat("popup_battledefense_fortresstex",
                                IntToStringComma(fortress != nullptr ? fortress->GetTax() : 0)));
            // The text keys count from 1 and the array from 0, so content_4 goes into
            // m_content[3].
            SetLabel(m_content[3], TextFormat("popup_battledefense_content_4", generalName));
            SetLabel(m_content[4], Text("popup_battledefense_content_5"));
        } else {
            for (engine::Sprite* soldier : m_soldiers)
                SetSoldier(soldier, attackerColour, 1, false);
            SetLabel(h.fortressMilitary,
                     TextFormat("popup_battledefense_fortressmilitary",
                                IntToStringComma(fortress != nullptr ? fortress->GetMilitary() : 0)));
            SetLabel(m_content[0], TextFormat("popup_battledefense_content_1", generalName));
            SetLabel(
                m_content[1],
                TextFormat("popup_battledefense_content_2",
                           IntToStringComma(attackerRecord != nullptr ? attackerRecord->GetMilitary() : 0)));
            SetLabel(m_content[2], Text("popup_battledefense_content_3"));
        }
    }
    // No tired sprite is passed, so the attacker's portrait gets no texture override even at 50 HP
    // or less.
    if (attackerGeneral != nullptr && attackerRow != nullptr)
        BattleChoiceSlots::Fill(m_attacker, *attackerGeneral, *attackerRow, nullptr);
    SetWindowFrame(_frame_e, attackerColour);
    for (const BattleChoiceSlot& s : m_slots)
        SetWindowFrame(s.frame, defenderColour);
    SetText(kind);
    SetSlotsTextOpacity(kind);
    BattleChoiceSlots::SetTextOpacity(m_attacker.hpLabel, m_attacker.str, m_attacker.intellect, kind);
    // The list has to be filled and sorted before index 0 is taken: for kind 0 with effective
    // strengths 40, 70 and 55 the order becomes 70, 55, 40 and the general with 70 is preset. The
    // preset also plays his voice but leaves m_chosen false, so a press still counts.
    m_generals = BattleChoiceSlots::GeneralsOf(defender);
    GeneralSort(kind);
    // The first general of the list answers until a touch picks another.
    SetGeneralDbIndex(0);
}

void BattleDefensePopUp::SetText(int kind) {
    SetLabel(_selectLabel, Text("popup_battledefense_select"));
    // Other kinds leave the help label as it is.
    if (kind == 0) SetLabel(_helpLabel, Text("popup_battle_mantoman_help"));
    if (kind == 2) SetLabel(_helpLabel, Text("popup_battledefense_help"));
    for (engine::Label* label : m_tire)
        SetLabel(label, Text("popup_battle_tire"));
}

void BattleDefensePopUp::AnimationIntroCallBack() {
    // Started only now, so that the time of "Intro", when the buttons are off, is not taken from
    // the defender's ten seconds.
    if (!IsTutorialGame()) setCountDownUI(kCountDownSeconds, 0, m_defender);
    SetSelectButtonsEnabled(true);
}

void BattleDefensePopUp::AnimationOutroCallBack() {
    HideCountDownUI();
    CloseWithCode();
}
