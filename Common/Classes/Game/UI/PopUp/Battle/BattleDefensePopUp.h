// The defender's choice of one of his generals against an attacking general, from an earlier battle
// flow; nothing in a match opens it and it has no popup kind. "PopUp" 0 open, 1 close (after
// "Outro", or when its 10-second count-down runs out); the first general of the sorted list is
// chosen until a touch picks another.
// Layout "common/ccbi/BattleDefensePopUp.ccbi", loader "BattleDefensePopUp". GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/Battle/BattleChoicePopUpBase.h"

namespace engine {
class LayerColor;
}

class BattleDefensePopUp : public BattleChoicePopUpBase {
public:
    static constexpr int kKind = 1;
    static constexpr int kOpenCode = 0;
    static constexpr float kCountDownSeconds = 10.0f;

    static BattleDefensePopUp* create();
    bool init() override;

    void SetPopUp(int fortressId, int defender, int attacker, int attackerGeneralId, int kind);
    int GetGeneralDbIndex() const { return m_chosenGeneral; }

private:
    struct Header {
        engine::Node* root = nullptr;
        engine::LayerColor* enemyLayer = nullptr;
        engine::LayerColor* playerLayer = nullptr;
        engine::Sprite* character = nullptr;
        engine::Sprite* weapon = nullptr;
        engine::Sprite* horse = nullptr;
        engine::Sprite* fortress = nullptr;
        engine::Label* fortressName = nullptr;
        engine::Label* fortressMilitary = nullptr;
    };

    BattleDefensePopUp();
    void SetText(int kind);
    void AnimationIntroCallBack() override;
    void AnimationOutroCallBack() override;

    Header m_m;
    Header m_s;
    std::array<engine::Label*, 5> m_content{};
    BattleChoiceSlot m_attacker;
    engine::Sprite* _frame_e = nullptr;
    std::array<engine::Sprite*, 3> m_soldiers{};
    std::array<engine::Label*, 6> m_tire{};
    int m_defender = 0;
};
