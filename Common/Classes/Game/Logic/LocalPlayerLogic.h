// The controller of the seat a person plays on this device. For each Action it opens the matching popup
// or board control, waits for the popup's own close number (or for the popup to go away), reads the
// answer back and sends the request; the replies come back through UpdateCommunicationData.
//
// The pay-or-fight question asked while the piece still walks is answered to the rules engine (the
// pre-battle answer) instead of as a request. The casino sends one button at a time: a press made
// while a casino request waits for its reply stays pressed and goes after it. A popup that cannot be
// shown, or that goes away unanswered, reads as its default answer (leave the fortress, pay the toll, the
// first general), so the seat never waits for ever.
//
// GL thread only.
#pragma once

#include <functional>
#include <memory>

#include "Common/Classes/Game/Logic/PlayerLogic.h"

class ICasinoPopUp;
class IMatchPopUp;

namespace engine {
class Ref;
}

class LocalPlayerLogic : public PlayerLogic {
public:
    LocalPlayerLogic(_GAMEOBJECT_SET* objects, ArtificeEvent& hand);
    ~LocalPlayerLogic() override;

    void Clear() override;
    void Progress(const Action& action) override;
    void Update(float dt) override;
    bool UpdateCommunicationData(EReply::Type kind, IReplyData* reply) override;

    // ---- popups
    // Holds the popup (null: none could be shown, answered at once) and waits for its close number.
    void AddPopUp(std::shared_ptr<IMatchPopUp> popUp);
    // Stops waiting; a held popup still open is closed and removed.
    void ReleasePopUp();
    // "PopUp" observer: the held popup's close number marks it answered.
    virtual void DoNotification(engine::Ref* payload);
    void ShowConflictionPopUp();
    void ShowSelectGeneralPopUp();
    void WaitDefenceArtifice();
    // Where the pay-or-fight answer given before the arrival goes (the rules engine's
    // EndPreWaitBattleAction); fight = the player chose to fight.
    void SetPreBattleAnswer(std::function<void(bool fight)> answer) { m_preBattleAnswer = std::move(answer); }

    const std::shared_ptr<IMatchPopUp>& GetPopUp() const { return m_popUp; }
    bool IsAnswered() const { return m_answered; }
    bool IsCasinoInputReady() const { return m_casinoInputReady; }

protected:
    // The casino replies of a person's seat (after the base's): true when taken.
    bool CasinoReply(EReply::Type kind, IReplyData* reply);
    ICasinoPopUp* CasinoPopUp() const;
    // Whether the held popup was answered (its close number came, or it went away).
    bool PopUpAnswered();
    void StartCellChoice();
    void UpdateCellChoice(bool local);
    void SetAnswered(bool answered) { m_answered = answered; }

private:
    void UpdateFortressManagement();
    void UpdatePayOrFight();
    void UpdateGeneral();
    void UpdateCasino();
    // The pre-battle answer, once the pay-or-fight popup was answered.
    void AnswerPreBattle();

    std::shared_ptr<IMatchPopUp> m_popUp;
    bool m_answered = false;
    bool m_casinoInputReady = true;
    bool m_exhaustedDefender = false;
    std::function<void(bool)> m_preBattleAnswer;
};
