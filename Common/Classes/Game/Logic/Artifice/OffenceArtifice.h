// The offence artifices act on another player, or on one of his fortresses, as soon as they are drawn.
// OffenceArtifice is their base and the behaviour of the three cards aimed at a player (the target
// popup for the local player; ChooseThePlayer for everyone else):
//
//   id  class                    request                 reply (kind)          result shown
//    7  StealArtifice            Steal(user, target)     StealReplyData (17)   the soldiers flying over
//    8  GeneralDiseaseArtifice   GeneralDisease(...)     (18)                  the generals' loss (-20)
//    9  PassOutArtifice          PassOut(...)            (19)                  board effect 8
//
// The fortress cards (TakeFortressArtifice, SwapFortressArtifice, DegradeFortressArtifice) derive from
// FortressOffenceArtifice. A choice of no player (or of the user himself) goes out as Rest. GL thread
// only.
#pragma once

#include "Common/Classes/Game/Logic/Artifice/Artifice.h"

class GameFortressData;

class OffenceArtifice : public Artifice {
public:
    explicit OffenceArtifice(int id) : Artifice(id) {}

    void Clear() override;
    void Update(float dt) override;
    // The local player chooses through the target popup; state 3; returns 1.
    int WaitAction(bool local) override;
    // Sends the card's request against the target player (0: none, sent as Rest) once per use; the
    // fortress cards choose fortresses instead and do nothing here.
    virtual void ChooseThePlayer(int target) = 0;

    // Opens the target popup (the card, one slot per other player, its own count-down).
    void ShowPlayerChoicePopup();
    // The target player's record; null when there is none.
    const GamePlayerData* GetTargetPlayerData() const;
    // The record of the fortress whose id is in the target field; null when there is none.
    const GameFortressData* GetTargetFortressData() const;
    // The choice was sent (Rest included).
    bool IsChoiceSent() const { return m_choiceSent; }

protected:
    void SetChoiceSent(bool sent) { m_choiceSent = sent; }
    // The common step of ChooseThePlayer: the request (or Rest for no valid target), then the current
    // player's speech bubble is hidden. send makes the card's request.
    template <typename Send>
    void SendPlayerChoice(int target, Send send);
    bool IsValidTargetPlayer(int target) const;

private:
    bool m_choiceSent = false;
};

class StealArtifice : public OffenceArtifice {
public:
    StealArtifice() : OffenceArtifice(EArtifice::Steal) {}

    void Clear() override;
    void ChooseThePlayer(int target) override;
    void UpdateFromReplyData(EReply::Type kind, IReplyData* reply) override;
    void Invoke() override;
    // Stored and passed to the open target popup.
    void SetEnable(bool enable) override;
    void SetLimitTargetIndex(int target) override;

    int GetStolenMilitary() const { return m_stolen; }

private:
    int m_stolen = 0;
};

class GeneralDiseaseArtifice : public OffenceArtifice {
public:
    static constexpr int kShownLoss = -20;

    GeneralDiseaseArtifice() : OffenceArtifice(EArtifice::GeneralDisease) {}

    void ChooseThePlayer(int target) override;
    void UpdateFromReplyData(EReply::Type kind, IReplyData* reply) override;
    void Invoke() override;
};

class PassOutArtifice : public OffenceArtifice {
public:
    static constexpr int kPassOutEffect = 8;

    PassOutArtifice() : OffenceArtifice(EArtifice::PassOut) {}

    void ChooseThePlayer(int target) override;
    void UpdateFromReplyData(EReply::Type kind, IReplyData* reply) override;
    void Invoke() override;
};
