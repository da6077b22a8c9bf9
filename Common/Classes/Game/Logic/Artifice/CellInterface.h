// The choice a special cell asks of the player who stops on it: the warp cell (a destination), the
// upgrade cell (a fortress to raise) and the recruiting centre (a fortress to mark). The turn state
// machine owns one object of each kind, assigns it to the seat's controller and forwards touches to it.
//
// The decision step is shared: a chosen cell is sent (Decision) only while the controller has armed
// the choice, at most once per arming. The leaves here offer no cell: waiting for a choice sends the
// "no choice" request (Rest) at once, so every cell action ends.
//
// GL thread only.
#pragma once

#include <memory>

#include "Common/Classes/Game/Communication/ReplyData.h"
#include "Engine/Base/Ref.h"
#include "Engine/Scene/TouchDispatcher.h"

struct _GAMEOBJECT_SET;
class WritableGameDataAccessor;

namespace ECellInterface {
enum Type { Warp = 0, Upgrade = 1, Recruiting = 2 };
}  // namespace ECellInterface

class CellInterface : public engine::Ref {
public:
    // Choice states.
    enum State { kDescribed = 1, kWaiting = 2, kApplied = 3, kCancelled = 4, kIdle = 5 };
    static constexpr int kNoCellCoord = -10000;

    explicit CellInterface(ECellInterface::Type kind) : m_kind(kind) {}
    ~CellInterface() override = default;

    ECellInterface::Type GetKind() const { return m_kind; }
    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    int GetUser() const { return m_user; }
    void SetUser(int user) { m_user = user; }
    bool IsChosen() const { return m_chosen; }
    bool IsDecisionArmed() const { return m_armed; }
    void SetDecisionArmed(bool armed) { m_armed = armed; }
    bool IsDecisionPending() const { return m_pending; }
    int GetChosenX() const { return m_chosenX; }
    int GetChosenY() const { return m_chosenY; }
    // Records a chosen cell to be sent at the next armed update (what a touch on a valid cell does).
    void ChooseCell(int x, int y);
    void SetWriter(std::shared_ptr<WritableGameDataAccessor> writer) { m_writer = std::move(writer); }
    void SetGameObjectSet(const _GAMEOBJECT_SET* set) { m_objects = set; }

    // The decision step: sends the pending choice while armed.
    virtual void Update(float dt);
    virtual void Clear();
    virtual void ShowDescription() = 0;
    virtual void UpdateFromReplyData(EReply::Type kind, IReplyData* reply);
    virtual void TouchesBegan(const engine::TouchSet& /*touches*/) {}
    virtual void TouchesMoved(const engine::TouchSet& /*touches*/) {}
    virtual void TouchesEnded(const engine::TouchSet& /*touches*/) {}
    // Sends the choice; (-10000, -10000) sends Rest.
    virtual void Decision(int x, int y) = 0;
    // Nonzero when the choice now waits (or a request went out); 0 when nothing can be chosen.
    virtual int HighlightTargetCell() { return 0; }
    virtual bool GetIsChoose() const { return m_isChoose; }
    virtual void SetLimitTargetIndex(int target) { m_limitTarget = target; }

    // State 2; returns HighlightTargetCell().
    int WaitAction(bool local);
    // State 4: nothing could be chosen.
    void CancelAction();

protected:
    const _GAMEOBJECT_SET* Objects() const { return m_objects; }
    const std::shared_ptr<WritableGameDataAccessor>& Writer() const { return m_writer; }
    bool IsLocal() const { return m_local; }
    void SetChosen(bool chosen) { m_chosen = chosen; }
    // Rest for the user through the session's communicator.
    void SendRest();

private:
    ECellInterface::Type m_kind;
    int m_state = kIdle;
    int m_user = 0;
    std::shared_ptr<WritableGameDataAccessor> m_writer;
    const _GAMEOBJECT_SET* m_objects = nullptr;
    bool m_local = false;
    bool m_chosen = false;
    bool m_armed = true;
    bool m_pending = false;
    int m_chosenX = kNoCellCoord;
    int m_chosenY = kNoCellCoord;
    int m_limitTarget = 0;
    bool m_isChoose = false;
};
