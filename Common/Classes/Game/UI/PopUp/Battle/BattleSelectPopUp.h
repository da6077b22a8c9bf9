// The general choice before a battle (popup kind 35, "PopUp" 72 open, 73 close): the local player's
// generals ordered by what counts in this battle (strength, or intellect for a siege's defender, each
// weakened below 100 HP), with the HP the battle costs, the siege turns or the defence damage; one
// general in the middle, or all five side by side ("ChangeGeneral"). There is no cancel: a choice
// always closes it, and outside the tutorial a 10-second count-down (type 6, "BattleSelect") picks the
// first general of the list.
//
// Only this popup's own count-down, before a choice, forces the first general: another popup's
// "BattleSelect", or a late one after the choice, changes nothing. A general list shorter than the five
// slots leaves the rest empty and their buttons off. The count-down is started once, when the popup is
// filled.
//
// Layout "common/ccbi/BattleSelectPopUp.ccbi", loader "BattleSelectPopUp". GL thread only.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/State/GameRecords.h"
#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpBase.h"

class BattleSelectPopUp : public MatchPopUpBase {
public:
    static constexpr int kKind = 2;
    static constexpr int kOpenCode = 72;
    static constexpr int kSlots = 5;
    static constexpr float kCountDownSeconds = 10.0f;
    static constexpr int kCountDownType = 6;
    static constexpr const char* kTimeOutNotification = "BattleSelect";
    static constexpr const char* kDisplayModeKey = "ChangeGeneral";

    static BattleSelectPopUp* create();
    bool init() override;
    void onExit() override;

    // Fills and starts the popup for the player choosing his general (EBattle::Type kind).
    void SetPopUp(int player, int fortressId, int kind);
    void SetButtonEnable(bool enabled, int slot);
    void SetButtonEnable(bool enabled);
    void SetChangeButtonEnable(bool enabled);

    // The chosen general id (-1 before a choice).
    int GetChoice() const override { return m_chosenGeneral; }
    int GetChosenGeneral() const { return m_chosenGeneral; }
    bool IsChosen() const { return m_chosen; }
    bool IsAllShown() const { return m_allShown; }
    bool GetTutorialStep() const { return m_tutorialStep; }
    int GetBattleKind() const { return m_kind; }
    // The generals in slot order.
    const std::vector<std::pair<GameGeneralData, _GENERAL_DATA>>& GetGenerals() const { return m_generals; }

    // The turn text of an effective strength (seven bands) and the size code of the defence damage.
    static const char* TurnTextKey(int value);
    static int GetFortressSizetoServer(int size);

    void onSelect(engine::Ref* sender, engine::ControlEvent event, int slot);
    void onChange(engine::Ref* sender, engine::ControlEvent event);

private:
    struct Slot {
        engine::Node* character = nullptr;
        engine::Sprite* general = nullptr;
        engine::Sprite* weapon = nullptr;
        engine::Sprite* horse = nullptr;
        engine::Label* going = nullptr;
        engine::Node* force = nullptr;
        engine::Label* attackTime = nullptr;
        engine::Label* attackTurn = nullptr;
        engine::Node* intNode = nullptr;
        engine::Label* intDamage = nullptr;
        engine::Label* intDamageNum = nullptr;
        engine::Label* hp = nullptr;
        engine::Label* str = nullptr;
        engine::Label* intellect = nullptr;
        engine::ControlButton* select = nullptr;
        engine::Label* name = nullptr;
        engine::Node* reduceHealth = nullptr;
        engine::Label* reduceHealthValue = nullptr;
        engine::Sprite* ginseng = nullptr;
        engine::Node* tired = nullptr;
        engine::Node* exhaustion = nullptr;
        engine::Label* tiredText = nullptr;
        engine::Label* exhaustionText = nullptr;
    };

    BattleSelectPopUp();
    void onSelect_1(engine::Ref* sender, engine::ControlEvent event) { onSelect(sender, event, 1); }
    void onSelect_2(engine::Ref* sender, engine::ControlEvent event) { onSelect(sender, event, 2); }
    void onSelect_3(engine::Ref* sender, engine::ControlEvent event) { onSelect(sender, event, 3); }
    void onSelect_4(engine::Ref* sender, engine::ControlEvent event) { onSelect(sender, event, 4); }
    void onSelect_5(engine::Ref* sender, engine::ControlEvent event) { onSelect(sender, event, 5); }

    bool IsAttacker() const;
    void GeneralSort(int kind, int fortressId);
    void SetTextOpacity(int kind);
    void SetBattleTypeText(int kind, int fortressId);
    void SetText();
    void SetGeneralDbIndex(int slot);
    void Play(const std::string& name);
    void OnAnimationEnd(const std::string& name) override;
    void BattleDoNotification(engine::Ref* payload);
    void EnableSelect(int slot, bool enabled);

    std::vector<std::pair<GameGeneralData, _GENERAL_DATA>> m_generals;
    engine::Label* _tRecommendation = nullptr;
    engine::Label* _fortressMilitaryLabel = nullptr;
    engine::Label* _fortressNameLabel = nullptr;
    engine::Label* _selectLabel = nullptr;
    engine::Label* _changeLabel = nullptr;
    engine::ControlButton* _changeButton = nullptr;
    int m_kind = 1;
    std::array<Slot, kSlots> m_slots;
    int m_player = 0;
    int m_chosenGeneral = -1;
    bool m_chosen = false;
    bool m_allShown = false;
    bool m_tutorialStep = false;
};
