// An artifice (trick card) as the seat controllers and the turn state machine work it: its states, the
// seat using it, what it acts against, and the operations a controller calls while the card is used.
//
// This is the common base only: every card behaves as the base does (its presentation and choice end
// at once in the done state). The cards themselves derive from it.
//
// GL thread only.
#pragma once

#include <memory>
#include <string>

#include "Common/Classes/Game/Communication/ReplyData.h"
#include "Engine/Base/Ref.h"
#include "Engine/Scene/TouchDispatcher.h"

struct _GAMEOBJECT_SET;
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

    explicit Artifice(int id) : m_id(id) {}
    ~Artifice() override = default;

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
    // The invocation time the card is being used at (defence cards; 8 = none).
    int GetInvocationTime() const { return m_invocationTime; }
    void SetInvocationTime(int time) { m_invocationTime = time; }

    void SetWriter(std::shared_ptr<WritableGameDataAccessor> writer) { m_writer = std::move(writer); }
    void SetGameObjectSet(const _GAMEOBJECT_SET* set) { m_objects = set; }

    virtual void Clear();
    virtual void ShowDescription();
    virtual void ShowSpeech();
    virtual void Update(float dt);
    // Returns nonzero when the card now waits for the player's choice.
    virtual int WaitAction(bool local);
    virtual void Invoke();
    virtual void Cancel();
    virtual void UpdateFromReplyData(EReply::Type kind, IReplyData* reply);
    virtual void TouchesBegan(const engine::TouchSet& /*touches*/) {}
    virtual void TouchesMoved(const engine::TouchSet& /*touches*/) {}
    virtual void TouchesEnded(const engine::TouchSet& /*touches*/) {}
    // Seconds of the invoke wait.
    virtual float GetInvokeTime() const { return 1.0f; }
    virtual void SetEnable(bool enable) { m_enabled = enable; }
    virtual void SetLimitTargetIndex(int target) { m_limitTarget = target; }
    // A defence card asks the holder whether to use it; the base asks nothing and is done.
    virtual void ShowQuestion(const std::string& text, int id);

protected:
    const _GAMEOBJECT_SET* Objects() const { return m_objects; }
    const std::shared_ptr<WritableGameDataAccessor>& Writer() const { return m_writer; }

private:
    int m_id;
    int m_state = kIdle;
    int m_answer = 2;
    int m_user = 0;
    int m_target = 0;
    int m_invocationTime = 8;
    std::shared_ptr<WritableGameDataAccessor> m_writer;
    const _GAMEOBJECT_SET* m_objects = nullptr;
    float m_elapsed = 0.0f;
    bool m_enabled = true;
    int m_limitTarget = 0;
    bool m_chooseDone = false;
};
