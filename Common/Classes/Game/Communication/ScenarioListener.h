// The on-device rules of a single-player stage: the dice and the artifice draws are weighted by the
// stage's tables, the human player's perfect throws may use the stage's third die, and the end of the
// match is left to the stage rules (the finish reply carries nothing).
//
// Everything else is answered as LocalListener answers it. GL thread only.
#pragma once

#include <vector>

#include "Common/Classes/Game/Communication/LocalListener.h"

// The rows of a stage the scenario rules read.
struct ScenarioStageRows {
    int thirdDiceRow = 0;                 // 0 = the stage has no third die
    std::vector<float> thirdDice;         // one weight per fortune-die face
    std::vector<float> humanArtifice;     // one chance per artifice id, for the human player
    std::vector<float> computerArtifice;  // the same for the computer seats
};

class IScenarioTables {
public:
    virtual ~IScenarioTables() = default;
    // False when the stage has no row.
    virtual bool GetStage(int stageId, ScenarioStageRows* out) const = 0;
    // The boost value of a cup item; 0 when absent.
    virtual int GetCupValue(int cupId) const = 0;
};

// The tables loaded by DataManager ("singlescenario", "scenario_third_dicechance", "scenario_artificechance",
// "cup"), rows matched by their id only.
class DataScenarioTables : public IScenarioTables {
public:
    bool GetStage(int stageId, ScenarioStageRows* out) const override;
    int GetCupValue(int cupId) const override;
};

class ScenarioListener : public LocalListener {
public:
    // userId: the account's user id, the human player's index (read at each throw).
    ScenarioListener(GameCommunicator* owner, LocalRulesContext context, const IScenarioTables* stages,
                     std::function<int()> userId);

    void DiceNumber(int player, bool perfect, int bet, int zone) override;
    void WaitForGameFinish() override;
    int GenerateArtificeIndex(int gameId, int player) override;

    // A face 1-6 of the third die; 0 when every face of the dice row is an extra throw.
    int GenerateThirdDiceOption(int stageId, int diceId, int cupId);
    // A face 1-6 of the dice row drawn by its own weights; 0 when there is nothing to draw.
    int GenerateWeightedFace(const _FORTUNEDICE_DATA& row);

protected:
    int UserId() const { return m_userId ? m_userId() : 0; }
    // A uniform face that is not an extra throw; 0 when there is none.
    int UniformFaceWithoutOneMore(const _FORTUNEDICE_DATA& row);
    double StreakWeight(double weight, int kind) const;

private:
    const IScenarioTables* m_stages;
    std::function<int()> m_userId;
};
