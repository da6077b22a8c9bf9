// An artifice (a trick card) as the seat controllers and the turn state machine work it: its states, the
// seat using it, what it acts on or against, and the operations a controller calls while the card is
// in use. The defence, offence and support families derive from it (DefenceArtifice, OffenceArtifice,
// SupportArtifice), and each of the seventeen cards from its family.
//
// A card is driven from outside: the controller of the seat that uses it clears it (through the hand),
// presents it (ShowDescription), lets the player choose (WaitAction), hands it the reply
// (UpdateFromReplyData) and starts its result (Invoke); the turn state machine forwards touches to it
// and goes on once it is done (state 4). Requests go through the session's communicator, always for
// the card's user; popups through the match's popup seam. A popup is waited for until its own close
// number is posted on "PopUp" (or it went away); a popup that cannot be made counts as closed at once.
//
// GL thread only.
#pragma once

#include <memory>
#include <string>

#include "Common/Classes/Game/Communication/ReplyData.h"
#include "Common/Classes/Game/Logic/Artifice/ArtificeTypes.h"
#include "Common/Classes/Game/Logic/PopUpWait.h"
#include "Engine/Base/Ref.h"
#include "Engine/Scene/Touch.h"

struct _ARTIFICE_DATA;
struct _GAMEOBJECT_SET;
class DiceEvent;
class GameCommunicator;
class GamePlayerData;
class GamePlayingData;
class IArtificeTables;
class MapLogic;
class WritableGameDataAccessor;

class Artifice : public engine::Ref {
public:
    // Card states.
    enum State {
        kChoosing = 0,  // a target-choice popup is open
        kQuestion = 1,  // a use question is open
        kInvoking = 2,  // the result is being shown
        kWaiting = 3,   // waiting for the player's choice or for the reply
        kDone = 4,      // the turn state machine may go on
        kResult = 5,    // a result popup is shown
        kIdle = 6,      // constructed or cleared
    };
    // The answer of a question: 0 confirm, 1 cancel; 2 none yet.
    enum Answer { kAnswerYes = 0, kAnswerNo = 1, kAnswerNone = 2 };

    // Seconds the description bubble shows for.
    static constexpr float kShortDescription = 3.5f;
    static constexpr float kLongDescription = 10.0f;

    explicit Artifice(int id);
    ~Artifice() override;
    Artifice(const Artifice&) = delete;
    Artifice& operator=(const Artifice&) = delete;

    int GetID() const { return m_id; }
    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    int GetAnswer() const { return m_answer; }
    int GetUser() const { return m_user; }
    void SetUser(int user) { m_user = user; }
    int GetTarget() const { return m_target; }
    void SetTarget(int target) { m_target = target; }
    bool IsEnable() const { return m_enabled; }
    int GetLimitTargetIndex() const { return m_limitTarget; }
    bool GetChooseDone() const { return m_chooseDone; }
    void SetChooseDone(bool done) { m_chooseDone = done; }
    bool IsPopUpOpen() const { return m_popUp.IsWaiting(); }
    const std::shared_ptr<IMatchPopUp>& GetPopUp() const { return m_popUp.Get(); }
    // The invocation time the card is being used at (defence cards; 8 = none).
    int GetInvocationTime() const { return m_invocationTime; }
    void SetInvocationTime(int time) { m_invocationTime = time; }

    // The match's parts, given by the hand.
    void SetWriter(std::shared_ptr<WritableGameDataAccessor> writer) { m_writer = std::move(writer); }
    void SetGameObjectSet(const _GAMEOBJECT_SET* set) { m_objects = set; }
    // Null gives the default tables (IArtificeTables::Default).
    void SetTables(const IArtificeTables* tables) { m_tables = tables; }
    void SetDiceEvent(const DiceEvent* diceEvent) { m_diceEvent = diceEvent; }

    virtual void Clear();
    // The card's speech bubble on the user's panel and its mark on his piece; state 4.
    virtual void ShowDescription();
    // The same, preceded for the local user by the artifice alert popup.
    virtual void ShowSpeech();
    virtual void Update(float dt);
    // Lets the seat choose; nonzero when the card now waits for the choice (or its reply), 0 when it is
    // finished or its result runs without a choice.
    virtual int WaitAction(bool local);
    virtual void Invoke();
    virtual void Cancel();
    virtual void TouchesBegan(const engine::TouchSet& /*touches*/) {}
    virtual void TouchesMoved(const engine::TouchSet& /*touches*/) {}
    virtual void TouchesEnded(const engine::TouchSet& /*touches*/) {}
    virtual void UpdateFromReplyData(EReply::Type kind, IReplyData* reply);
    // Seconds of the invoke wait.
    virtual float GetInvokeTime() const { return 1.0f; }
    virtual void SetEnable(bool enable) { m_enabled = enable; }
    virtual void SetLimitTargetIndex(int target) { m_limitTarget = target; }
    // The use question of a defence card; a card that asks nothing is done at once.
    virtual void ShowQuestion(const std::string& text, int id);

    // "PopUp" observer: the held popup's own close number marks it closed.
    void DoNotification(engine::Ref* payload);
    // Drops the held popup (it closes on its own) and stops observing "PopUp"; nothing when none is held.
    void ReleasePopUp();
    // The card's "artifice" row; null when the table has none.
    const _ARTIFICE_DATA* GetArtificeData() const;
    // How long the description bubble shows for this card and user.
    float GetDescriptionSeconds() const;

protected:
    const _GAMEOBJECT_SET& Objects() const;
    const std::shared_ptr<WritableGameDataAccessor>& Writer() const { return m_writer; }
    const IArtificeTables& Tables() const;
    // The running match; null when there is none.
    GamePlayingData* Match() const;
    MapLogic* Board() const;
    GameCommunicator* Communicator() const;
    const GamePlayerData* PlayerData(int player) const;
    // The user is the local account's seat (by player index).
    bool IsLocalUser() const;
    int CurrentPlayer() const;
    bool IsTutorial() const;
    void SetAnswer(int answer) { m_answer = answer; }
    // Holds a newly opened popup and waits for its close number; false when there is none to hold.
    bool HoldPopUp(std::shared_ptr<IMatchPopUp> popUp);
    // A popup is held and it has closed.
    bool IsHeldPopUpClosed() const;
    // Rest for the user: no choice.
    void SendRest();
    // The invoke wait starts over (state 2).
    void StartInvoking();
    // The user's piece and panel show the card (the presentation of ShowDescription).
    void PresentCard(float seconds);

private:
    int m_id;
    int m_state = kIdle;
    int m_answer = kAnswerNone;
    int m_user = 0;
    int m_target = 0;
    int m_invocationTime = EInvocationTime::None;
    std::shared_ptr<WritableGameDataAccessor> m_writer;
    const _GAMEOBJECT_SET* m_objects = nullptr;
    const IArtificeTables* m_tables = nullptr;
    const DiceEvent* m_diceEvent = nullptr;
    PopUpWait<> m_popUp;
    float m_elapsed = 0.0f;
    bool m_enabled = true;
    int m_limitTarget = 0;
    bool m_chooseDone = false;
};
