// Artifice 12: swaps a fortress of the user with a fortress of another player, chosen in two steps:
// step 0 one of the user's own fortresses, step 1 a fortress of another player (the step-0 highlights
// go, the guide changes, a new count-down starts); step 2 the choice is over. Each step has 8 seconds
// (no count-down while a tutorial runs); a time-out in either step sends Rest. The request is
// SwapFortress(user, owner, own x, own y, x, y) and the reply SwapFortressReplyData (28).
//
// The target field holds the target player. After the reply the own field holds the fortress the
// user receives and the foreign field the fortress the target receives.
#pragma once

#include "Common/Classes/Game/Logic/Artifice/FortressOffenceArtifice.h"

class SwapFortressArtifice : public FortressOffenceArtifice {
public:
    static constexpr float kCountDownSeconds = 8.0f;
    static constexpr const char* kOwnGuideKey = "ingame_guide_msg_artifice_swapfortress_1";
    static constexpr const char* kEnemyGuideKey = "ingame_guide_msg_artifice_swapfortress_2";
    enum Step { kChooseOwn = 0, kChooseEnemy = 1, kChosen = 2 };

    SwapFortressArtifice() : FortressOffenceArtifice(EArtifice::SwapFortress) {}

    void Clear() override;
    // With nothing to swap the card is done at once and nothing is sent (returns 0).
    int WaitAction(bool local) override;
    void TouchesEnded(const engine::TouchSet& touches) override;
    void UpdateFromReplyData(EReply::Type kind, IReplyData* reply) override;
    void Invoke() override;
    bool AvailableUse() const override;
    // The user's fortresses in step 0, the other players' in step 1.
    std::vector<int> ChoosableFortresses() const override;

    // Step 0: the user's fortress at (x, y); (-10000, -10000) sends Rest and ends the choice.
    void ChooseMyFortress(int x, int y);
    // Step 1 (the touch form): the owner's fortress at (x, y); no owner or no cell sends Rest.
    void ChooseEnemyFortress(int owner, int x, int y);
    // The computer form: both cells at once; no owner (or a missing cell) sends Rest.
    void ChooseEnemyFortress(int ownX, int ownY, int owner, int x, int y);
    void ShowMyFortressChoicePopup();
    void ShowEnemyFortressChoicePopup();
    void ShowSwapFortressResultPopup();

    int GetStep() const { return m_step; }
    int GetOwnFortress() const { return m_ownFortress; }
    int GetEnemyFortress() const { return m_enemyFortress; }

protected:
    void OnCountDownOver() override;

private:
    int m_step = kChooseOwn;
    int m_ownFortress = 0;
    int m_enemyFortress = 0;
};
