// The outcome of a battle between two players for 3 seconds, from an earlier battle flow (popup kind
// 22); nothing in a match opens it. It announces nothing when shown and closes with "45" (and its
// holder).
// Layout "common/ccbi/BattleResultPopUp.ccbi", loader "BattleResultPopUp". GL thread only.
#pragma once

#include <array>
#include <string>

#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpBase.h"

class BattleResultPopUp : public MatchPopUpBase {
public:
    static constexpr int kKind = 22;
    static constexpr int kOpenCode = 44;
    static constexpr float kSeconds = 3.0f;
    // EBattlePosition::Type.
    enum Position { kOffence = 0, kDefence = 1 };

    static BattleResultPopUp* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void SetPopUp(const std::string& name1, const std::string& name2, const std::string& face1,
                  const std::string& face2, int lost, int unused, int hp1, int hp2, int rest, int colour1,
                  int colour2, int kind, int result, int position, int sound);

    // The help line's text key, or "" when it is emptied (null: left as laid out).
    static const char* HelpKey(int kind, int position, int result);

private:
    BattleResultPopUp();
    void BattleResultCallBack(float);

    std::array<engine::Label*, 2> m_names{};
    std::array<engine::Sprite*, 2> m_generals{};
    std::array<engine::Sprite*, 2> m_results{};
    std::array<engine::Label*, 2> m_lostLabels{};
    engine::Label* _lostMilitaryValueLabel_1 = nullptr;
    std::array<engine::Label*, 4> m_rest{};
    std::array<engine::Label*, 2> m_hp{};
    engine::Label* _helpLabel = nullptr;
};
