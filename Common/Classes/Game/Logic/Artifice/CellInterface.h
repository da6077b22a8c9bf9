// The choice a special cell asks of the player who stops on it: the warp cell (a destination), the
// upgrade cell (one of his fortresses to raise) and the recruiting centre (one of his fortresses to
// mark). The turn state machine owns one object of each kind, assigns it to the seat's controller and
// forwards touches to it.
//
// The controller describes the choice (a shop bubble; state 1), then opens it (WaitAction; state 2):
// the cells that may be chosen are highlighted and, for the local player, a count-down runs on his
// panel with the guide banner. A touch on a valid cell records it (decision pending); the decision
// step sends it while the controller has armed the choice, at most once per arming, so a touch made
// while the choice is disarmed goes out on the first update after re-arming. A touch off the path (the
// no-cell point) is never a choice; the count-down running out sends Rest.
//
// GL thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Common/Classes/Game/Communication/ReplyData.h"
#include "Common/Classes/Game/Logic/Artifice/ArtificeTypes.h"
#include "Common/Classes/Game/Logic/Artifice/BoardChoice.h"
#include "Common/Classes/Game/Logic/Artifice/ChoiceCountDown.h"
#include "Engine/Base/Ref.h"
#include "Engine/Scene/Touch.h"

struct _GAMEOBJECT_SET;
class GameCommunicator;
class GamePlayingData;
class IArtificeTables;
class MapLogic;
class WritableGameDataAccessor;

namespace ECellInterface {
enum Type { Warp = 0, Upgrade = 1, Recruiting = 2 };
}  // namespace ECellInterface

class CellInterface : public engine::Ref {
public:
    // Choice states.
    enum State { kDescribed = 1, kWaiting = 2, kApplied = 3, kCancelled = 4, kIdle = 5 };
    static constexpr int kNoCellCoord = kArtificeNoCell;
    static constexpr float kCountDownSeconds = 10.0f;
    static constexpr float kSpeechSeconds = 10.0f;

    explicit CellInterface(ECellInterface::Type kind) : m_kind(kind) {}
    ~CellInterface() override;
    CellInterface(const CellInterface&) = delete;
    CellInterface& operator=(const CellInterface&) = delete;

    ECellInterface::Type GetKind() const { return m_kind; }
    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    int GetUser() const { return m_user; }
    void SetUser(int user) { m_user = user; }
    bool IsLocal() const { return m_local; }
    // The choice has been sent.
    bool IsChosen() const { return m_chosen; }
    bool IsDecisionArmed() const { return m_armed; }
    void SetDecisionArmed(bool armed) { m_armed = armed; }
    bool IsDecisionPending() const { return m_pending; }
    int GetChosenX() const { return m_chosenX; }
    int GetChosenY() const { return m_chosenY; }
    int GetLimitTargetIndex() const { return m_limitTarget; }
    const ChoiceCountDown& GetCountDown() const { return m_countDown; }
    // Records a chosen cell to be sent at the next armed update (what a touch on a valid cell does).
    void ChooseCell(int x, int y);

    // The match's parts, given by the turn state machine.
    void SetWriter(std::shared_ptr<WritableGameDataAccessor> writer) { m_writer = std::move(writer); }
    void SetGameObjectSet(const _GAMEOBJECT_SET* set) { m_objects = set; }
    // Null gives the default tables (IArtificeTables::Default).
    void SetTables(const IArtificeTables* tables) { m_tables = tables; }

    // The decision step (sends the pending choice while armed) and the count-down's own clock.
    virtual void Update(float dt);
    virtual void Clear();
    // The shop bubble on the current player's panel; state 1.
    virtual void ShowDescription() = 0;
    virtual void TouchesBegan(const engine::TouchSet& touches);
    virtual void TouchesMoved(const engine::TouchSet& touches);
    virtual void TouchesEnded(const engine::TouchSet& /*touches*/) {}
    virtual void UpdateFromReplyData(EReply::Type kind, IReplyData* reply);
    // Sends the choice; (-10000, -10000) sends Rest. Also called by computer seats. Once per use.
    virtual void Decision(int x, int y) = 0;
    // Highlights what may be chosen; nonzero when the choice now waits, 0 when nothing can be chosen
    // (the choice cancelled itself).
    virtual int HighlightTargetCell() { return 0; }
    // The upgrade choice accepted a touch.
    virtual bool GetIsChoose() const { return m_isChoose; }
    virtual void SetLimitTargetIndex(int target) { m_limitTarget = target; }

    // State 2; returns HighlightTargetCell().
    int WaitAction(bool local);
    // State 4: nothing could be chosen.
    void CancelAction();
    void SetCountDownUI(float seconds);
    void ReleaseCountDownUI();
    // The choices hold no popup of their own; kept for the callers.
    void ReleasePopUp() {}

protected:
    const _GAMEOBJECT_SET& Objects() const;
    const std::shared_ptr<WritableGameDataAccessor>& Writer() const { return m_writer; }
    const IArtificeTables& Tables() const;
    GamePlayingData* Match() const;
    MapLogic* Board() const;
    GameCommunicator* Communicator() const;
    bool IsLocalUser() const;
    int CurrentPlayer() const;
    int ColourOf(int player) const;
    void SetChosen(bool chosen) { m_chosen = chosen; }
    void SetIsChoose(bool choose) { m_isChoose = choose; }
    // Rest for the user through the session's communicator.
    void SendRest();
    // The path cell a touch that ends now chooses: kNoCell when the choice does not take touches now,
    // the touch was a drag or it ended off the path.
    engine::Vec2 TouchedCell(const engine::TouchSet& touches);
    // The shop bubble of the choice.
    void Describe(int kind, const char* titleKey, const char* textKey, const char* picture);
    // The local player's count-down and guide banner.
    void StartLocalChoice(const char* guideKey);
    // The common steps of a decision around the request that send makes; clearMarks also removes the
    // click effects, the cell markers and the highlights first.
    using Request = std::function<void(GameCommunicator& communicator, int x, int y)>;
    void Decide(int x, int y, bool clearMarks, const Request& send);
    // For the local user: the camera to the whole board at once, touch scrolling off.
    void CameraToBoard() const;

private:
    ECellInterface::Type m_kind;
    int m_state = kIdle;
    int m_user = 0;
    std::shared_ptr<WritableGameDataAccessor> m_writer;
    const _GAMEOBJECT_SET* m_objects = nullptr;
    const IArtificeTables* m_tables = nullptr;
    BoardTouch m_touch;
    bool m_local = false;
    bool m_chosen = false;
    bool m_armed = true;
    bool m_pending = false;
    int m_chosenX = kNoCellCoord;
    int m_chosenY = kNoCellCoord;
    int m_limitTarget = 0;
    bool m_isChoose = false;
    ChoiceCountDown m_countDown;
};
