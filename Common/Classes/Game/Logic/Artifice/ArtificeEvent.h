// The artifice hand of a match: one object per artifice id, shared by every seat (an object serves one
// use at a time and is cleared at the start of each), the usability rule, the draw at the artifice shop
// with its replace question, and the lookup of the card a seat uses.
//
// A drawn defence card is kept (at most one per player; drawing another asks whether to replace it);
// offence and support cards are not kept: the seat uses them at once. While the hand is busy with a
// draw (Update returns 1) the turn state machine does not go on with the cell.
//
// GL thread only.
#pragma once

#include <memory>
#include <vector>

#include "Common/Classes/Game/Logic/Artifice/Artifice.h"
#include "Common/Classes/Game/Logic/Artifice/ArtificeTypes.h"
#include "Engine/Base/Ref.h"

class IMatchPopUp;

class ArtificeEvent : public engine::Ref {
public:
    static constexpr int kArtificeCount = EArtifice::kCount;
    static constexpr float kTakingMessageSeconds = 3.5f;
    // Hand states.
    enum State { kReplaceQuestion = 1, kReplacePending = 2, kHandled = 3, kIdle = 4 };

    ArtificeEvent() = default;
    ~ArtificeEvent() override;
    ArtificeEvent(const ArtificeEvent&) = delete;
    ArtificeEvent& operator=(const ArtificeEvent&) = delete;

    // Keeps the writer and makes the seventeen cards in id order, each bound to its class.
    void Initialize(std::shared_ptr<WritableGameDataAccessor> writer);
    // Gives every card the match's objects (and the hand keeps them).
    void SetGameObjectSet(const _GAMEOBJECT_SET* set);
    // The tables of the cards; null gives the default tables. Kept for cards made later.
    void SetTables(const IArtificeTables* tables);
    // The turn's dice event (its "one more throw" shortens the alert's bubble).
    void SetDiceEvent(const DiceEvent* diceEvent);
    // Clear(), then drops the cards and the writer.
    void Destroy();
    // Releases the question popup; the hand becomes idle.
    void Clear();

    // Whether card id may be used at that invocation time: never id 0 or an id without a row; a defence
    // row of time 6 at times 1, 2 and 3; otherwise exactly at the row's own time.
    bool CheckUsable(int id, int time) const;
    // The card object of id, cleared and given the user, when it is usable at that time; empty otherwise.
    std::shared_ptr<Artifice> Use(int user, int id, int time);
    // The same for the card the user holds.
    std::shared_ptr<Artifice> UseForDefence(int user, int time);
    // A drawn card: false when it is not a defence card (the seat uses it at once; hand state 3);
    // true when it was kept, or when the user holds another card (a replace question is pending, hand
    // state 2).
    bool Obtain(int user, int id);
    // The user's panel and piece show the card now held; hand state 3.
    void ShowTakingMessage(int id, int user);
    // The question whether to replace the held card by the drawn one (both shown); hand state 1 until
    // it closes (cancel, back or its time-out keep the held card).
    void ShowReplaceQuestion(int newId, int heldId);
    // 0 while idle, 1 while busy with a draw.
    int Update(float dt);
    void ReleasePopUp();
    // "PopUp" observer: the question's own close number marks it answered.
    void DoNotification(engine::Ref* payload);

    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    // True when the player chose to replace his held card.
    bool GetReplaceAnswer() const { return m_replace; }
    bool IsPopUpOpen() const { return m_popUp.IsWaiting(); }
    // The card object of an id 1..17; null outside.
    std::shared_ptr<Artifice> GetArtifice(int id) const;

private:
    const IArtificeTables& Tables() const;
    GamePlayingData* Match() const;

    int m_state = kIdle;
    std::vector<std::shared_ptr<Artifice>> m_artifices;
    std::shared_ptr<WritableGameDataAccessor> m_writer;
    const _GAMEOBJECT_SET* m_objects = nullptr;
    const IArtificeTables* m_tables = nullptr;
    const DiceEvent* m_diceEvent = nullptr;
    PopUpWait<> m_popUp;
    bool m_replace = false;
};
