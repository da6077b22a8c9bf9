// The on-device rules of the four scripted tutorials (game ids 1001-1004): every throw follows the
// tutorial's script by round and seat, so that the lessons meet the situations they teach.
//
// Seats: the human player is the account's user id; the computer seats are that id plus 1, 2 and 3.
// Battles follow the lesson: the scripted duels (presentation state 5) always end with an attacker loss,
// and the second tutorial's sieges are scripted by round and seat. GL thread only.
#pragma once

#include "Common/Classes/Game/Communication/LocalListener.h"

// One scripted throw; a value the script does not set stays 0.
struct TutorialThrow {
    int dice1 = 0;
    int dice2 = 0;
    int face = 0;
    int card = 0;
    int artifice = -1;  // the next artifice index; -1 leaves it as it was
    int variant = 0;
};

class TutorialListener : public LocalListener {
public:
    static constexpr int kFirstTutorialGameId = 1001;

    static constexpr int kScriptedDuelState = 5;
    static constexpr int kSiegeTutorialGameId = 1002;

    // presentationState: the game session's tutorial presentation state (null reads 0).
    TutorialListener(GameCommunicator* owner, LocalRulesContext context, std::function<int()> userId,
                     std::function<int()> presentationState = nullptr);

    void Activate() override;
    void DiceNumber(int player, bool perfect, int bet, int zone) override;

    // The scripts by round (1-based) and seat (0 the human player, 1-3 the computer seats).
    TutorialThrow GetDiceNumberForScenario1(int round, int seat, bool perfect);
    TutorialThrow GetDiceNumberForScenario2(int round, int seat, bool perfect);
    TutorialThrow GetDiceNumberForScenario3(int round, int seat, bool perfect);
    TutorialThrow GetDiceNumberForScenario4(int round, int seat, bool perfect);

    void FillBattleResult(EBattle::Type battle, int attacker, int attackerSlot, int defenderSlot,
                          int fortress, NominationReplyData* nomination) override;

    // The siege formulas with the second tutorial's scripted rounds, damage and per-round losses.
    // Returns 1 when the attacker takes the fortress, -1 when he fails.
    int LocalSiegeBattle(int attacker, int atkStrength, int atkHp, int atkSoldiers, int siegeBonus,
                         int defIntellect, int defHp, int fortressSoldiers, int support, int sizeCode,
                         int* outDamage, int* outRounds, std::vector<int>* outRoundLosses, int* outExtra);

    int GetAlternation() const { return m_alternation; }
    // The attacker of the last battle computed.
    int GetBattleAttacker() const { return m_battleAttacker; }

private:
    int UserId() const { return m_userId ? m_userId() : 0; }

    std::function<int()> m_userId;
    std::function<int()> m_presentationState;
    int m_alternation = 0;
    int m_battleAttacker = 0;
};
