// The man-to-man duel as it was decided (popup kind 3, "PopUp" 4 open, 5 close): the attacker's general
// (left) against the defender's (right), one timeline per round with the HP gauges draining and the
// striking side's soldiers marching, then the result and the soldiers it moved. No buttons; it closes
// when its ending timeline ends.
//
// The rounds come from the reply's hit kinds (0-11 per round; 12 and 13 are the deciding blows of the
// highest grade). A deciding 12 or 13 ends a longer list as a right or left defeat like 4/5 and
// 10/11, and a one-blow duel of 4, 5 or 12 ends the right side, so the winner shown is the winner
// decided. A defender without a general is never looked up: the duel is not fought.
//
// Layout "common/ccbi/BattleManToManPopUp.ccbi", loader "BattleManToManPopUp". GL thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpBase.h"

namespace engine {
class ProgressTimer;
}

// The rounds to play: timeline names with, per side, the gauge speed (percent per second) and the
// side's cumulative HP loss after that timeline (at most 100).
struct _MANTOMAN_PATTERN {
    std::vector<std::string> names;
    std::vector<int> leftSpeed;
    std::vector<int> rightSpeed;
    std::vector<int> leftLoss;
    std::vector<int> rightLoss;
};

class BattleManToManPopUp : public MatchPopUpBase {
public:
    static constexpr int kKind = 3;
    static constexpr int kOpenCode = 4;
    enum Result { kLeftWins = 1, kLeftLoses = 2, kNoResult = 3 };

    static BattleManToManPopUp* create();
    bool init() override;
    void onExit() override;

    void SetPopUp(int leftPlayer, int rightPlayer, int leftSlot, int rightSlot, int leftValue, int rightValue,
                  int military, const std::vector<int>& hitKinds, bool rightExhausted);

    // The pattern of a duel and its result (Result), as the popup builds them.
    static _MANTOMAN_PATTERN BattlePatternManToMan(const std::vector<int>& hitKinds, int* result);
    static _MANTOMAN_PATTERN BattlePatternManToManOnePunch(int hitKind, int* result);
    static _MANTOMAN_PATTERN BattlePatternManToManExhaustion(int* result);

    const _MANTOMAN_PATTERN& GetPattern() const { return m_pattern; }
    int GetResult() const { return m_result; }
    // The gauges' shown HP (100 full).
    float GetLeftGauge() const;
    float GetRightGauge() const;
    engine::ProgressTimer* GetGauge(int side) const { return m_gauges[side]; }

private:
    struct Side {
        engine::Node* player = nullptr;
        engine::Sprite* character = nullptr;
        engine::Sprite* weapon = nullptr;
        engine::Sprite* soldier = nullptr;
        engine::Label* name = nullptr;
        engine::Label* str = nullptr;
        engine::Sprite* hp = nullptr;
        engine::Node* userNameNode = nullptr;
        engine::Label* userName = nullptr;
        engine::Label* playerName = nullptr;
        engine::Sprite* face = nullptr;
        engine::Sprite* horse1 = nullptr;
        engine::Sprite* horse2 = nullptr;
        int colour = 4;
        bool helmet = false;
    };

    BattleManToManPopUp() : MatchPopUpBase(kKind, kOpenCode) { DeclareMembers(); }
    ~BattleManToManPopUp() override;
    void DeclareMembers();
    void FillSide(Side& side, int player, int slot, bool lookUpGeneral);
    void SetProgress();
    void Run(const std::string& name);
    void OnAnimationEnd(const std::string& name) override;
    void SoldierAnimation(const std::string& name);
    void SoldierLeftAnimationCallBack(float);
    void SoldierRightAnimationCallBack(float);
    void UpdateLeftHealth(float dt);
    void UpdateRightHealth(float dt);
    bool UpdateHealth(int side, float dt);

    std::array<Side, 2> m_sides;
    engine::Label* _resultLabel = nullptr;
    engine::Label* _resultMilitaryLabel = nullptr;
    engine::Label* _staticLostLabel = nullptr;
    _MANTOMAN_PATTERN m_pattern;
    std::array<engine::ProgressTimer*, 2> m_gauges{};  // retained
    int m_index = 0;
    int m_soldierFrame = 0;
    int m_result = kNoResult;
    int m_military = 0;
    bool m_exhausted = false;
    bool m_onePunch = false;
};
