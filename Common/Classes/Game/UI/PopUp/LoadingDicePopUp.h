// The fortune dice a scenario gives the player, shown at the local player's first dice turn of a
// scenario match (popup kind 43; "PopUp" 90 on opening, 91 on closing): the dice's picture and name and
// the stage's dice text. It closes itself when its "play" timeline ends and remembers, for the life of
// the installation, that it was shown for that stage ("scenario_loadingdice_<id>").
// Layout "common/ccbi/LoadingDice.ccbi", loader "LoadingDice". GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine
struct _SINGLESCENARIO_DATA;

class LoadingDicePopUp : public PopUpBase {
public:
    static constexpr int kKind = 43;
    static constexpr int kOpenCode = 90;

    static LoadingDicePopUp* create();
    ~LoadingDicePopUp() override;
    bool init() override;
    void onExit() override;

    // True when the popup must not show for that scenario: the stage has no dice text (it never shows),
    // or it was shown already.
    static bool CheckShow(int scenarioId);
    // The stored setting's key.
    static std::string SettingKey(int scenarioId);
    // The stage's dice text (column 44 of its "singlescenario" row; column 43 is the defeat text the stage's
    // result shows); "" without one.
    static std::string DiceText(const _SINGLESCENARIO_DATA& row);

    // Fills the popup for the stage and starts its timeline.
    void SetPopUp(int scenarioId);
    int GetScenarioId() const { return m_scenarioId; }
    int GetDiceId() const { return m_diceId; }
    engine::Label* GetDiceName() const { return _tDiceName; }
    engine::Label* GetDiceDescription() const { return _tDiceDesc; }
    engine::Sprite* GetDiceImage() const { return _sDiceImage; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    Members GetDeclaredMembers() const override;

private:
    LoadingDicePopUp() : PopUpBase(kKind, kOpenCode) {}
    void onPlayEnded(const std::string& name);

    int m_scenarioId = 0;
    int m_diceId = 0;
    engine::Label* _tDiceName = nullptr;
    engine::Label* _tDiceNameBack = nullptr;
    engine::Label* _tDiceDesc = nullptr;
    engine::Sprite* _sDiceImage = nullptr;
};
