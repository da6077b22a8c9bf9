// The attacker's choice of the battle kind (man-to-man or siege, switched by a button) and of one of
// his generals, from an earlier battle flow; nothing in a match opens it and it has no popup kind.
// It announces nothing when shown and closes with "3" (and its holder) after "Outro".
// Layout "common/ccbi/BattleOffensePopUp.ccbi", loader "BattleOffensePopUp". GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/Battle/BattleChoicePopUpBase.h"

namespace engine {
class LayerColor;
}

class BattleOffensePopUp : public BattleChoicePopUpBase {
public:
    static constexpr int kKind = 2;
    static constexpr int kOpenCode = 2;

    static BattleOffensePopUp* create();
    bool init() override;
    void onEnter() override;

    void SetPopUp(int player, int kind);
    int GetBattleKind() const { return m_kind; }
    void onChange(engine::Ref* sender, engine::ControlEvent event);

private:
    BattleOffensePopUp();
    void SetBattleTypeText(int kind);
    void SetText(int kind);
    void SetGeneralDbIndex(int slot) override;
    void AnimationIntroCallBack() override;
    void AnimationOutroCallBack() override;

    engine::Node* _rootNode = nullptr;
    engine::LayerColor* _playerLayer = nullptr;
    engine::ControlButton* _changeButton = nullptr;
    engine::Sprite* _battleTypeSprite_1 = nullptr;
    engine::Sprite* _battleTypeSprite_2 = nullptr;
    engine::Label* _battleTypeLabel = nullptr;
    engine::Label* _contentLabel = nullptr;
    std::array<engine::Label*, 5> m_tire{};
    int m_kind = 1;
    int m_player = 0;
};
