/*
 * Lets one player pick the general for a duel or a siege, as attacker or as defender. SetPopUp
 * collects the generals, GeneralSort ranks them and fills the slots, and Play starts the
 * timelines, with OnAnimationEnd leading from each one to the next. The kind and IsAttacker decide
 * which stat counts, and m_allShown whether one general or the whole row is displayed. A touch and
 * an expired count-down both end in SetGeneralDbIndex, which latches m_chosen so that only the
 * first choice takes effect.
 */
#include "Common/Classes/Game/UI/PopUp/Battle/BattleSelectPopUp.h"

#include <algorithm>

#include "Common/Classes/Data/DataCalculator.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Communication/ReplyData.h"
#include "Common/Classes/Game/Logic/Battle.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/UI/PopUp/CountDownWidget.h"
#include "Common/Classes/Game/UI/PopUp/Match/GeneralCondition.h"
#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpContext.h"
#include "Common/Classes/Manager/BattleManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SortCompare.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// 51 of 255 is an opacity of 20 percent, used for the stat that does not count in this battle.
constexpr std::uint8_t kDim = 51;
constexpr std::uint8_t kLit = 255;
constexpr int kTutorialDamageStep = 1;
constexpr int kTutorialTurnStep = 2;
constexpr int kTutorialTypeSelect = 50;
constexpr int kTutorialTypeChange = 57;

// The battle kind the tutorial's battle step stands for (-1: none).
int TutorialKind(int step) {
    if (step == 1 || step == 2 || step == 4) return EBattle::Siege;
    if (step == 3 || step == 5) return EBattle::ManToMan;
    return -1;
}

void SetNumber(engine::Label* label, int value, bool coloured) {
    if (label == nullptr) return;
    label->setString(IntToString(value));
    // The colour follows the number itself, so strength and intellect are tinted on the same scale
    // as HP.
    if (coloured) label->setColor(SetHPColor(value));
}

}  // namespace

BattleSelectPopUp* BattleSelectPopUp::create() {
    auto* popup = new BattleSelectPopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

BattleSelectPopUp::BattleSelectPopUp() : MatchPopUpBase(kKind, kOpenCode) {
    // The shared battle type reads as no battle until SetPopUp finds a kind in force.
    BattleManager::Instance()->SetBattleType(BattleManager::kNoBattle);
    Declare("_tRecommendation", _tRecommendation);
    Declare("_fortressMilitaryLabel", _fortressMilitaryLabel);
    Declare("_fortressNameLabel", _fortressNameLabel);
    Declare("_selectLabel", _selectLabel);
    Declare("_changeLabel", _changeLabel);
    Declare("_changeButton", _changeButton);
    for (int i = 0; i < kSlots; ++i) {
        // Layout names count from 1 while m_slots counts from 0, so slot 0 takes the names ending
        // in 1. The spellings are not uniform: some names have no underscore before the number,
        // and they have to stay as the layout has them.
        const std::string n = std::to_string(i + 1);
        Slot& s = m_slots[i];
        Declare("_characterNode_" + n, s.character);
        Declare("_generalSprite_" + n, s.general);
        Declare("_weaponeSprite_" + n, s.weapon);
        Declare("_horseSprite_" + n, s.horse);
        Declare("_goingLabel_" + n, s.going);
        Declare("_forceNode_" + n, s.force);
        Declare("_attackTimeLabel_" + n, s.attackTime);
        Declare("_attackTurnLabel_" + n, s.attackTurn);
        Declare("_intNode_" + n, s.intNode);
        Declare("_intDamageLabel_" + n, s.intDamage);
        Declare("_intDamegeNumLabel_" + n, s.intDamageNum);
        Declare("_hpLabel_" + n, s.hp);
        Declare("_strLabel_" + n, s.str);
        Declare("_intLabel_" + n, s.intellect);
        Declare("_selectButton_" + n, s.select);
        Declare("_generalNameLabel_" + n, s.name);
        Declare("_nodeReduceHealth" + n, s.reduceHealth);
        Declare("_tReduceHealthValue" + n, s.reduceHealthValue);
        Declare("_sGinseng" + n, s.ginseng);
        Declare("_nTired_" + n, s.tired);
        Declare("_nExhaustion_" + n, s.exhaustion);
        Declare("_tTired_" + n, s.tiredText);
        Declare("_tExhaustion_" + n, s.exhaustionText);
    }
    Handle("onSelect_1", &BattleSelectPopUp::onSelect_1);
    Handle("onSelect_2", &BattleSelectPopUp::onSelect_2);
    Handle("onSelect_3", &BattleSelectPopUp::onSelect_3);
    Handle("onSelect_4", &BattleSelectPopUp::onSelect_4);
    Handle("onSelect_5", &BattleSelectPopUp::onSelect_5);
    Handle("onChange", &BattleSelectPopUp::onChange);
}

bool BattleSelectPopUp::init() {
    SetPayload(kOpenCode);
    // A failure returns before the observer is added, so create() can delete the popup without one
    // left registered.
    if (!InitLayerOnly()) return false;
    if (IsTutorialGame()) {
        const int step = MatchPopUpContext::Get().GetTutorialBattleStep();
        // Tutorial steps 1, 4 and 5 open with the whole row; other steps start with the first
        // general alone. Outside the tutorial the mode the player last used is restored, with the
        // single view as the default.
        m_allShown = step == 1 || step == 4 || step == 5;
    } else {
        m_allShown = engine::UserDefault::getInstance().getBoolForKey(kDisplayModeKey, false);
    }
    engine::NotificationCenter::getInstance().addObserver(this, &BattleSelectPopUp::BattleDoNotification,
                                                          kTimeOutNotification);
    return true;
}

void BattleSelectPopUp::onExit() {
    engine::UserDefault::getInstance().setBoolForKey(kDisplayModeKey, m_allShown);
    engine::NotificationCenter::getInstance().removeObserver(this, kTimeOutNotification);
    MatchPopUpBase::onExit();
}

bool BattleSelectPopUp::IsAttacker() const {
    const GamePlayingData* match = Match();
    // The attacker is the player whose turn it is. Without a match this is false, so the popup
    // then behaves as the defender's.
    return match != nullptr && match->GetCurrentPlayerIndex() == m_player;
}

void BattleSelectPopUp::SetPopUp(int player, int fortressId, int kind) {
    // Must be set before the sort and the texts below, since IsAttacker compares against it.
    m_player = player;
    m_kind = kind;
    m_generals.clear();
    const GamePlayingData* match = Match();
    const GamePlayerData* record = Player(player);
    if (record != nullptr) {
        for (int id : record->GetGeneralList()) {
            const GameGeneralData* general = match->GetGeneralData(player, id);
            const _GENERAL_DATA* row = GeneralRow(id);
            // A general lacking either its match state or its table row is left out, so each entry
            // has both halves and the list may be shorter than the player's.
            if (general == nullptr || row == nullptr) continue;
            m_generals.emplace_back(*general, *row);
        }
    }
    // Read once before the slots are filled: ClearGinseng runs further down, and the slots must
    // still show the state from before it.
    const bool ginseng = record != nullptr && record->HasGinSeng();

    // In a tutorial game the step replaces the caller's kind for the sort, the texts and the
    // battle type. A step outside 1 to 5 gives -1, and all of that is skipped.
    const int kindInForce =
        IsTutorialGame() ? TutorialKind(MatchPopUpContext::Get().GetTutorialBattleStep()) : kind;
    if (kindInForce >= 0) {
        GeneralSort(kindInForce, fortressId);
        SetTextOpacity(kindInForce);
        SetBattleTypeText(kindInForce, fortressId);
        BattleManager::Instance()->SetBattleType(kindInForce);
    }
    SetText();

    // The HP cost shown under each general: 30 for a duel, 40 for attacking in a siege and 25 for
    // defending. With ginseng the cost is hidden and the ginseng sprite takes its place.
    const int cost = kind == EBattle::ManToMan ? 30 : (IsAttacker() ? 40 : 25);
    for (int i = 0; i < kSlots; ++i) {
        Slot& s = m_slots[i];
        // With the whole row shown the popup starts directly in "Default", so the buttons must
        // work at once. Otherwise they stay off until "Intro" ends.
        EnableSelect(i, m_allShown);
        SetShown(s.ginseng, ginseng);
        SetShown(s.reduceHealth, !ginseng);
        if (!ginseng) SetLabel(s.reduceHealthValue, FormatPrintf("%.2d", cost));
        // The slots past a short general list stay empty.
        if (i >= static_cast<int>(m_generals.size())) SetShown(s.character, false);
    }
    if (ginseng) MatchPopUpContext::Get().ClearGinseng(player);

    // A tutorial game starts no count-down, so the player has unlimited time to choose.
    if (!IsTutorialGame()) setCountDownUI(kCountDownSeconds, kCountDownType, player);
    Play(m_allShown ? "Default" : "Intro");
}

const char* BattleSelectPopUp::TurnTextKey(int value) {
    // The bounds are exclusive: 101 gives Turn1, 100 gives Turn2, 61 gives Turn5 and 60 gives
    // Turn6. The last band is wider, as Turn6 covers 41 to 60; 40 and below give Turn7.
    if (value > 100) return "BattleSelectPopUp_Turn1_Text";
    if (value > 90) return "BattleSelectPopUp_Turn2_Text";
    if (value > 80) return "BattleSelectPopUp_Turn3_Text";
    if (value > 70) return "BattleSelectPopUp_Turn4_Text";
    if (value > 60) return "BattleSelectPopUp_Turn5_Text";
    if (value > 40) return "BattleSelectPopUp_Turn6_Text";
    return "BattleSelectPopUp_Turn7_Text";
}

int BattleSelectPopUp::GetFortressSizetoServer(int size) {
    // Sizes 0, 1 and 2 pass unchanged; anything else, negative values included, becomes 3.
    return size >= 0 && size <= 2 ? size : 3;
}

void BattleSelectPopUp::GeneralSort(int kind, int fortressId) {
    const bool attacker = IsAttacker();
    // Only a siege's defender is ranked by intellect; the attacker and both sides of a duel are
    // ranked by strength.
    const bool byIntellect = kind == EBattle::Siege && !attacker;
    if (kind == EBattle::ManToMan || kind == EBattle::Siege) {
        // Sorts from high to low by the stat adjusted for HP, so a worn-out general can fall
        // behind a weaker one. The sort is stable, so generals with equal values keep their list
        // order.
        std::stable_sort(m_generals.begin(), m_generals.end(), [byIntellect](const auto& a, const auto& b) {
            const GameGeneralData& x = a.first;
            const GameGeneralData& y = b.first;
            if (byIntellect)
                return EffectiveGeneralStat(x.GetIntellect(), x.GetHP()) >
                       EffectiveGeneralStat(y.GetIntellect(), y.GetHP());
            return EffectiveGeneralStat(x.GetStrength(), x.GetHP()) >
                   EffectiveGeneralStat(y.GetStrength(), y.GetHP());
        });
    }

    const GamePlayingData* match = Match();
    // Each nearby fortress lends 10 percent of its soldiers to the siege damage: with 3000 and
    // 2000 nearby, support is 300 + 200 = 500.
    int support = 0;
    for (int id : MatchPopUpContext::Get().GetNearFortressList(fortressId)) {
        const GameFortressData* near = match != nullptr ? match->GetFortressData(id) : nullptr;
        if (near != nullptr) support += DataCalculator::Data.GetValueFromPercent(near->GetMilitary(), 10);
    }
    const GameFortressData* fortress = match != nullptr ? match->GetFortressData(fortressId) : nullptr;
    const int tutorialStep = IsTutorialGame() ? MatchPopUpContext::Get().GetTutorialBattleStep() : 0;

    // Only the front of the sorted list gets a slot, so with more generals than slots the lowest
    // ranked cannot be picked here.
    const int count = std::min(kSlots, static_cast<int>(m_generals.size()));
    for (int i = 0; i < count; ++i) {
        Slot& s = m_slots[i];
        const GameGeneralData& general = m_generals[i].first;
        const _GENERAL_DATA& row = m_generals[i].second;
        SetGeneralImage(s.general, 1, row.resourceName);
        SetWeapon(s.weapon, row.weapon);
        SetHorse(s.horse, row.horse, 0);
        SetNumber(s.hp, general.GetHP(), true);

        const GeneralCondition::Type condition = GeneralCondition::Of(general.GetHP());
        // Both marks are set on every pass, so a general who is neither tired nor exhausted shows
        // none.
        SetShown(s.tired, condition == GeneralCondition::Tired);
        SetShown(s.exhaustion, condition == GeneralCondition::Exhausted);
        if (condition == GeneralCondition::Tired) {
            SetShown(s.tiredText, true);
            SetLabel(s.tiredText, Text("popup_battle_tire"));
        } else if (condition == GeneralCondition::Exhausted) {
            SetShown(s.exhaustionText, true);
            SetLabel(s.exhaustionText, Text("battleselect_popup__exhaustion"));
        }
        const int strength = EffectiveGeneralStat(general.GetStrength(), general.GetHP());
        const int intellect = EffectiveGeneralStat(general.GetIntellect(), general.GetHP());

        // The same area shows what matters for the battle: a strength number in a duel, a
        // turn-time text for the siege's attacker, and the expected damage for its defender.
        if (kind == EBattle::ManToMan) {
            SetShown(s.intNode, false);
            SetLabel(s.attackTime, Text("BattleSelectPopUp_Str"));
            SetShown(s.attackTurn, true);
            SetLabel(s.attackTurn, IntToString(strength));
        } else if (kind == EBattle::Siege && attacker) {
            SetShown(s.intNode, false);
            SetLabel(s.attackTime, Text("BattleSelectPopUp_TurnTime"));
            SetShown(s.attackTurn, true);
            int shown = strength;
            // The tutorial's turn step shows fixed texts whatever the real strength: 101 selects
            // Turn1 for the first slot and 61 selects Turn5 for the fifth.
            if (tutorialStep == kTutorialTurnStep && i == 0) shown = 101;
            if (tutorialStep == kTutorialTurnStep && i == 4) shown = 61;
            SetLabel(s.attackTurn, Text(TurnTextKey(shown)));
        } else if (kind == EBattle::Siege) {
            SetShown(s.force, false);
            SetLabel(s.intDamage, Text("BattleSelectPopUp_Damage_Text"));
            int damage = 0;
            if (fortress != nullptr)
                damage = CBattle::CalSiegeDamage(intellect, fortress->GetMilitary(), support,
                                                 GetFortressSizetoServer(fortress->GetSize()));
            // Replaces the calculated damage with a fixed figure for the first slot in the
            // tutorial's damage step.
            if (tutorialStep == kTutorialDamageStep && i == 0) damage = 17000;
            SetLabel(s.intDamageNum, IntToString(damage));
        }
        SetNumber(s.str, strength, true);
        SetNumber(s.intellect, intellect, true);
        SetLabel(s.name, row.name);
    }
    // The top-ranked general is registered before any touch, so BattleManager already holds one
    // while the player decides. This also runs for the defender, despite the setter's name.
    if (!m_generals.empty())
        BattleManager::Instance()->SetBattleOffenseGeneral(m_generals.front().first.GetGeneralID());
}

void BattleSelectPopUp::SetTextOpacity(int kind) {
    const bool attacker = IsAttacker();
    for (Slot& s : m_slots) {
        if (s.hp != nullptr) s.hp->setOpacity(kLit);
        if (s.str != nullptr) s.str->setOpacity(kDim);
        if (s.intellect != nullptr) s.intellect->setOpacity(kDim);
        // The lit stat is the one GeneralSort ranks by. A kind that is neither duel nor siege
        // leaves both stats dim, with only HP lit.
        engine::Label* lit = nullptr;
        if (kind == EBattle::ManToMan || (kind == EBattle::Siege && attacker)) lit = s.str;
        if (kind == EBattle::Siege && !attacker) lit = s.intellect;
        if (lit != nullptr) lit->setOpacity(kLit);
    }
}

void BattleSelectPopUp::SetBattleTypeText(int kind, int fortressId) {
    const GamePlayingData* match = Match();
    const GameFortressData* fortress = match != nullptr ? match->GetFortressData(fortressId) : nullptr;
    const _FORTRESS_DATA* row = FortressRow(fortressId);
    // A missing table row or fortress falls back to an empty name and a tax of 0, so the texts can
    // still be built.
    const std::string name = row != nullptr ? row->name : std::string();
    const int tax = fortress != nullptr ? fortress->GetTax() : 0;
    const bool attacker = IsAttacker();
    if (kind == EBattle::ManToMan) {
        SetLabel(_selectLabel, attacker ? TextFormat("BattleSelectPopUp_mentomen_current", name, tax)
                                        : TextFormat("BattleSelectPopUp_mentomen_owner", tax));
        SetShown(_fortressMilitaryLabel, false);
    } else if (kind == EBattle::Siege && attacker) {
        SetLabel(_selectLabel, TextFormat("BattleSelectPopUp_select_offense", name));
        const int soldiers = fortress != nullptr ? fortress->GetMilitary() : 0;
        SetLabel(_fortressMilitaryLabel, name + " " + TextFormat("BattleSelectPopUp_military_num", soldiers));
    } else if (kind == EBattle::Siege) {
        SetLabel(_selectLabel, TextFormat("BattleSelectPopUp_select_defense", name));
        // The defender is shown the soldiers of the player whose turn it is, the attacker those in
        // the fortress.
        const GamePlayerData* current = match != nullptr ? match->GetCurrentPlayerData() : nullptr;
        const int soldiers = current != nullptr ? current->GetMilitary() : 0;
        SetLabel(_fortressMilitaryLabel, Text("BattleSelectPopUp_military_text") + " " +
                                             TextFormat("BattleSelectPopUp_military_num", soldiers));
    }
}

void BattleSelectPopUp::SetText() {
    for (Slot& s : m_slots)
        SetLabel(s.going, Text("BattleSelectPopUp_Going"));
    SetControlButtonLabel(
        _changeButton,
        Text(m_allShown ? "BattleSelectPopUp_Change_2" : "BattleSelectPopUp_Change_1").c_str());
}

void BattleSelectPopUp::EnableSelect(int slot, bool enabled) {
    // Callers may pass any slot number; one outside the row is ignored.
    if (slot < 0 || slot >= kSlots) return;
    // A slot without a general never takes a touch.
    SetButtonEnabled(m_slots[slot].select, enabled && slot < static_cast<int>(m_generals.size()));
}

void BattleSelectPopUp::SetButtonEnable(bool enabled, int slot) {
    EnableSelect(slot, enabled);
}

void BattleSelectPopUp::SetButtonEnable(bool enabled) {
    for (int i = 0; i < kSlots; ++i)
        EnableSelect(i, enabled);
    SetButtonEnabled(_changeButton, enabled);
}

void BattleSelectPopUp::SetChangeButtonEnable(bool enabled) {
    SetButtonEnabled(_changeButton, enabled);
}

void BattleSelectPopUp::Play(const std::string& name) {
    if (name == "Default") {
        SetTextOpacity(m_kind);
        // Places the generals for the current mode: the whole row starts at x 100, while a single
        // general stands alone at x 400. The loop starts at 1 because the first slot stays visible
        // in both modes.
        for (int i = 1; i < kSlots; ++i)
            SetShown(m_slots[i].character, m_allShown && i < static_cast<int>(m_generals.size()));
        if (m_slots[0].character != nullptr)
            m_slots[0].character->setPosition(engine::Vec2(m_allShown ? 100.0f : 400.0f, 280.0f));
    } else if (name == "Change1" || name == "Change2") {
        SetTextOpacity(m_kind);
    }
    RunAnimation(name);
}

void BattleSelectPopUp::OnAnimationEnd(const std::string& name) {
    // Once a choice is made no further timeline is started, which also ends the "Default" loop.
    if (m_chosen) return;
    if (name == "Intro") {
        if (IsTutorialGame()) {
            EnableSelect(0, true);
        } else {
            for (int i = 0; i < kSlots; ++i)
                EnableSelect(i, true);
        }
        Play("Default");
    } else if (name == "Default") {
        // "Default" restarts itself each time it ends, so the popup idles until a choice or a mode
        // change.
        Play("Default");
    } else if (name == "Change1" || name == "Change2") {
        for (int i = 0; i < kSlots; ++i)
            EnableSelect(i, true);
        // Runs before the flip below, so its condition is the reverse of SetText's. Going from
        // single to row, m_allShown is still false and picks Change_2, the same text SetText gives
        // once it is true.
        SetControlButtonLabel(
            _changeButton,
            Text(m_allShown ? "BattleSelectPopUp_Change_1" : "BattleSelectPopUp_Change_2").c_str());
        m_allShown = !m_allShown;
        SetButtonEnabled(_changeButton, true);
        Play("Default");
        const int type = MatchPopUpContext::Get().GetSystemTutorialType();
        // This must follow the line that enables the change button again: for these two tutorial
        // types the button is locked once the mode has changed, so the player cannot switch back.
        if (IsTutorialGame() && (type == kTutorialTypeSelect || type == kTutorialTypeChange)) {
            m_tutorialStep = true;
            SetButtonEnabled(_changeButton, false);
        }
    }
}

void BattleSelectPopUp::onChange(engine::Ref*, engine::ControlEvent) {
    if (m_chosen) return;
    // All buttons are locked while the change timeline runs; OnAnimationEnd unlocks them when it
    // ends. m_allShown is flipped there too, so here it still names the mode being left.
    for (int i = 0; i < kSlots; ++i)
        EnableSelect(i, false);
    SetButtonEnabled(_changeButton, false);
    Play(m_allShown ? "Change2" : "Change1");
}

void BattleSelectPopUp::onSelect(engine::Ref*, engine::ControlEvent event, int slot) {
    // Slot numbers count from 1 here. The tutorial progress is noted before the event filter, so
    // any control event that arrives for the first slot counts, not just a completed touch.
    if (slot == 1 && IsTutorialGame() &&
        MatchPopUpContext::Get().GetSystemTutorialType() == kTutorialTypeSelect)
        m_tutorialStep = true;
    if (event != engine::control_event::kTouchUpInside || m_chosen) return;
    SetGeneralDbIndex(slot - 1);
}

void BattleSelectPopUp::SetGeneralDbIndex(int slot) {
    if (m_chosen) return;
    // Latched before anything else, so a touch and a time-out cannot both choose. A slot without a
    // general still closes the popup, as when the count-down expires with an empty list: no
    // general is set and no voice plays.
    m_chosen = true;
    if (slot >= 0 && slot < static_cast<int>(m_generals.size())) {
        m_chosenGeneral = m_generals[slot].first.GetGeneralID();
        BattleManager::Instance()->SetBattleOffenseGeneral(m_chosenGeneral);
        // Voice numbers in the table count from 1, the sound index from 0.
        SoundManager::Instance()->PlayDirectEffectSoundByIndex(m_generals[slot].second.voice - 1);
    }
    HideCountDownUI();
    CloseWithCode();
}

void BattleSelectPopUp::BattleDoNotification(engine::Ref* payload) {
    // Only this popup's own count-down, and only before a choice.
    if (m_chosen) return;
    const CountDownWidget* own = GetCountDownUI();
    // The notification goes by name and could come from another widget, so the payload must be the
    // very object this popup's count-down sends.
    if (own == nullptr || payload == nullptr || own->GetExpiryPayload() != payload) return;
    // A time-out picks the first slot, which after the sort holds the general ranked best for this
    // battle.
    SetGeneralDbIndex(0);
}
