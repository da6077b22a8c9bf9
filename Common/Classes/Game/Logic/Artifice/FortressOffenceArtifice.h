// The base of the offence artifices that choose a fortress by touching the board: take
// (TakeFortressArtifice) and degrade (DegradeFortressArtifice), through ForeignFortressArtifice, and swap
// (SwapFortressArtifice).
//
// The local player's choice: the choosable fortresses are highlighted, a count-down runs on the current
// player's panel and the guide banner tells what to do; a touch that is not a drag and ends on a
// choosable fortress chooses it, any other touch is ignored and the choice stays open. The fortresses
// highlighted are exactly those a touch may choose (one list decides both). The count-down running
// out, or nothing to choose, sends Rest. Computer seats call the choice operations themselves.
//
// After the reply the card shows its result popup (state 5); Invoke paints the board and the invoke
// wait (3 s) ends the card. The match state is changed by the turn state machine right after the card
// has seen the reply. GL thread only.
#pragma once

#include <vector>

#include "Common/Classes/Game/Logic/Artifice/BoardChoice.h"
#include "Common/Classes/Game/Logic/Artifice/ChoiceCountDown.h"
#include "Common/Classes/Game/Logic/Artifice/OffenceArtifice.h"

class FortressOffenceArtifice : public OffenceArtifice {
public:
    static constexpr float kInvokeSeconds = 3.0f;
    // The board effect on the target's piece.
    static constexpr int kFortressEffect = 10;
    // The camera's move to the whole board after the result.
    static constexpr float kCameraSeconds = 0.3f;

    explicit FortressOffenceArtifice(int id) : OffenceArtifice(id) {}

    float GetInvokeTime() const override { return kInvokeSeconds; }
    void Clear() override;
    void Update(float dt) override;
    void Cancel() override;
    void TouchesBegan(const engine::TouchSet& touches) override;
    void TouchesMoved(const engine::TouchSet& touches) override;
    // The fortress cards choose fortresses, not players.
    void ChooseThePlayer(int /*target*/) override {}

    // Whether a valid target exists.
    virtual bool AvailableUse() const = 0;
    // The fortresses a touch may choose now, in highlight order.
    virtual std::vector<int> ChoosableFortresses() const = 0;

    // The count-down of the local choice (type 4, on the current player's panel).
    void SetCountDownUI(float seconds);
    void ReleaseCountDownUI();

    bool IsLocal() const { return m_local; }
    bool IsDragged() const { return m_touch.IsDragged(); }
    int GetTargetPlayer() const { return m_targetPlayer; }
    bool IsResultShown() const { return m_resultShown; }
    const ChoiceCountDown& GetCountDown() const { return m_countDown; }

protected:
    // The count-down ran out: the choice ends with no target.
    virtual void OnCountDownOver() = 0;
    // Whether the tutorial steers the card's touches: take and swap take touches only while enabled,
    // and only on the limit target when one is set.
    virtual bool TouchNeedsEnable() const { return true; }

    void SetLocal(bool local) { m_local = local; }
    void SetTargetPlayer(int player) { m_targetPlayer = player; }
    void SetResultShown(bool shown) { m_resultShown = shown; }
    // The path cell a touch that ends now chooses: kNoCell when the card does not take touches now, the
    // touch was a drag or it ended off the path.
    engine::Vec2 TouchedCell(const engine::TouchSet& touches);
    // Whether the limit target (when one is set) allows this fortress.
    bool LimitAllows(int fortressId) const;
    // The owner of the choosable fortress a touch that ends now chooses, with its cell (which then shows
    // the click effect); 0 when the touch chooses none.
    int TouchedChoice(const engine::TouchSet& touches, engine::Vec2& cell);
    // Shows a result popup (held until the invoke wait ends); the current player's bubble is hidden.
    void ShowResultPopUp(std::shared_ptr<IMatchPopUp> popUp);
    // For the local user: the camera to the whole board, touch scrolling off.
    void CameraToBoard(float seconds) const;
    // Highlights the fortresses a touch may choose.
    void HighlightChoosable();
    void ShowGuide(const char* key) const;
    int ColourOf(int player) const;

private:
    bool m_local = false;
    BoardTouch m_touch;
    ChoiceCountDown m_countDown;
    int m_targetPlayer = 0;
    bool m_resultShown = false;
};
