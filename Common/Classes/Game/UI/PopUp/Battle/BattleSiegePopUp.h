// The siege as it was decided (popup kind 4, "PopUp" 6 open, 7 close): the attacker's general and
// army before the besieged fortress, the defender's general and garrison, the support of the united
// fortresses, up to four siege turns with the attacker's running losses, and the result. No buttons;
// it closes after its last timeline.
//
// The losses shown never read past the reply's loss list: a turn the list lacks counts 0, for the
// running sums and for the total alike.
//
// Layout "common/ccbi/BattleSiegePopUp.ccbi", loader "BattleSiegePopUp". GL thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpBase.h"

class BattleSiegePopUp : public MatchPopUpBase {
public:
    static constexpr int kKind = 4;
    static constexpr int kOpenCode = 6;
    static constexpr int kMaxSupportNodes = 8;
    static constexpr int kRemarks = 9;
    // EBattleResult::Type as the popup receives it.
    enum Result { kWon = 1, kLost = 2, kNeither = 3 };

    static BattleSiegePopUp* create();
    bool init() override;
    void onExit() override;

    void SetPopUp(int fortressId, const std::vector<int>& zone, int attacker, int defender, int attackerSlot,
                  int defenderSlot, int value1, int value2, int turns, const std::vector<int>& turnLosses,
                  int result, bool exhausted);

    // The timelines to play.
    static std::vector<std::string> BattlePatternSiege(int turns, int result);
    static std::vector<std::string> BattlePatternSiegeExhaustion();
    // The loss of the first turns of the list, as many as asked and as the list holds.
    static int SumOfLosses(const std::vector<int>& losses, int turns);

    const std::vector<std::string>& GetTimelines() const { return m_timelines; }
    int GetTotalLoss() const { return m_totalLoss; }
    int GetSupportTotal() const { return m_supportTotal; }
    int GetSupportNodesShown() const;

private:
    using SoldierRow6 = std::array<engine::Sprite*, 6>;

    BattleSiegePopUp();
    void SetRandomSpeak();
    void ShowSupportMilitary(int count);
    void Run(const std::string& name);
    void OnAnimationEnd(const std::string& name) override;
    void SetGeneral(int side, const _GENERAL_DATA* row);

    std::array<engine::Sprite*, 2> m_character{};
    std::array<engine::Sprite*, 2> m_weapon{};
    std::array<engine::Sprite*, 2> m_horse1{};
    std::array<engine::Sprite*, 2> m_horse2{};
    SoldierRow6 m_door{}, m_doorHelmet{};
    std::array<engine::Sprite*, 20> m_left{}, m_leftHelmet{};
    std::array<engine::Sprite*, 12> m_back{}, m_backHelmet{};
    std::array<engine::Sprite*, 5> m_dead{}, m_deadHelmet{};
    SoldierRow6 m_right{}, m_rightHelmet{};
    std::array<engine::Sprite*, 3> m_castle{};
    std::array<engine::Sprite*, 2> m_flag{};
    engine::Label* _turnLabel = nullptr;
    std::array<engine::Label*, 5> m_turnValue{};
    std::array<engine::Label*, 4> m_minusMilitary{};
    engine::Label* _resultLabel = nullptr;
    engine::Label* _resultMilitaryLabel = nullptr;
    engine::Label* _staticLostLabel = nullptr;
    std::array<engine::Label*, 5> m_speak{};
    engine::Node* _supportTextNode = nullptr;
    engine::Label* _supportTitleLabel = nullptr;
    engine::Label* _supportContentLabel = nullptr;
    std::array<engine::Node*, kMaxSupportNodes> m_supportNode{};
    std::array<engine::Sprite*, kMaxSupportNodes> m_supportSoldier{};

    std::vector<std::string> m_timelines;
    int m_index = 0;
    int m_turns = 0;
    int m_totalLoss = 0;
    int m_supportTotal = 0;
};
