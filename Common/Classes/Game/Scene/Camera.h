// The board camera: which part of the board the player sees and at what zoom.
//
// The camera drives the board layer through a Scroller (pan and pinch of one node, kept inside a
// bounding rectangle). On top of it: timed moves and zooms, a short vertical shake, and a queue of steps
// (CameraAction) played one after the other, and the conversions between board points and the play
// layer's points (whose origin is the window centre).
//
// Board and play layer:
//   WorldToScreen(p) = (p + pan) * zoom           a board point in the play layer's coordinates;
//   ScreenToWorld(w) = (w - play layer position) / zoom - pan
//                                                  a window point (a touch) on the board.
// The pan is the scroller's position: the negated board point at the centre of the view.
//
// Each frame (Update, from the play layer after the board effects): the queued steps, then the shake,
// then the zoom, then the move. A timed move or zoom covers, each frame, the fraction elapsed / duration
// of what is still left, and lands exactly on its target once its time is over.
//
// It is the camera of the match's object set (IBoardCamera), as the rules engine uses it.
//
// Lifetime: Initialize() resets the camera when a play layer is made, Init() binds it to the board of
// the match, Destroy() empties its queue and forgets the board when the match ends. The board layer is
// not retained.
// GL thread only.
#pragma once

#include <deque>

#include "Common/Classes/Game/Logic/MatchPresentation.h"
#include "Common/Classes/Util/Scroller.h"
#include "Common/Classes/Util/Singleton.h"
#include "Engine/Base/Geometry.h"
#include "Engine/Scene/Touch.h"

namespace engine {
class Node;
}

class Camera : public Singleton<Camera>, public IBoardCamera {
public:
    // The share of the window the whole board takes at the fit zoom.
    static constexpr float kFitMargin = 0.85f;
    // The view sits below the point it is centred on by this share of the fit height: two players or
    // fewer, and more.
    static constexpr float kOffsetFewPlayers = -0.15f;
    static constexpr float kOffsetManyPlayers = -0.1f;
    // The shake: 10 px for its first 0.1 s, 6 px until 0.2 s.
    static constexpr float kShakeStrong = 10.0f;
    static constexpr float kShakeWeak = 6.0f;
    static constexpr float kShakeStrongTime = 0.1f;
    static constexpr float kShakeTime = 0.2f;
    // FocusToConstructingFortress: the move and the pause after it.
    static constexpr float kFortressMoveTime = 0.3f;
    static constexpr float kFortressPauseTime = 1.7f;

    // One queued step. A step with neither flag is a pause of its duration.
    struct CameraAction {
        float duration = 0.0f;
        engine::Vec2 target;
        float zoom = 1.0f;
        bool move = false;
        bool zoomStep = false;
    };

    // Resets every field: sizes and points to zero, no board, nothing running, touch scrolling off,
    // no queue.
    void Initialize() override;
    // Empties the step queue, ends action mode and forgets the board layer.
    void Destroy() override;

    // Binds the camera to the board layer of a match. windowSize: the window; fitSize: the part of the
    // board the fit zoom shows whole; centreSize: the board map's pixel size (its centre is the board
    // centre); scrollSize: the area the view may pan over, centred on the board centre; playerCount:
    // the number of players in the turn order (decides the view offset).
    void Init(engine::Node* boardLayer, const engine::Size& windowSize, const engine::Size& fitSize,
              const engine::Size& centreSize, const engine::Size& scrollSize, int playerCount);

    // Forwarded to the scroller while touch scrolling is on.
    void TouchesBegan(const engine::TouchSet& touches);
    void TouchesMoved(const engine::TouchSet& touches);
    void TouchesEnded(const engine::TouchSet& touches);
    void SetTouchScroll(bool on) override { m_touchScroll = on; }
    bool IsTouchScroll() const { return m_touchScroll; }

    float GetScale() const { return m_scroller.GetScale(); }
    // The zoom start becomes the zoom, and the scroller takes it.
    void SetScale(float zoom);
    // Centres the view on a board point: pan = (window / 2 - trunc(point)) - view offset, clamped by the
    // scroller.
    void SetViewPosition(const engine::Vec2& point);

    // Timed move and zoom; a new one restarts the running one.
    void MoveTo(const engine::Vec2& point, float seconds);
    void Zoom(float zoom, float seconds);
    // The view jumps up and down around the board centre for 0.2 s.
    void ShakeView();

    // The step queue: BeginAction empties it and turns action mode on, PushAction appends, EndAction
    // starts the first step. Action mode ends once the last step has ended.
    void BeginAction();
    void PushAction(float seconds);                                         // a pause
    void PushAction(float seconds, float zoom);                             // a zoom
    void PushAction(float seconds, const engine::Vec2& point);              // a move
    void PushAction(float seconds, const engine::Vec2& point, float zoom);  // a move with a zoom
    void EndAction();

    // One step: to the board centre at the fit zoom over the seconds (0: on the next frame).
    void MoveToTop(float seconds) override;
    void FocusTo(const engine::Vec2& point, float zoom, float seconds);
    // To the point at zoom 1 in 0.3 s, then a 1.7 s pause.
    void FocusToConstructingFortress(const engine::Vec2& point);

    engine::Vec2 WorldToScreen(const engine::Vec2& point) const;
    engine::Vec2 ScreenToWorld(const engine::Vec2& point) const override;

    void Update(float dt);

    // ---- read back ----
    // Queued steps are playing (the rules wait while this is set).
    bool IsActionMode() const { return m_actionMode; }
    // Steps are playing, or a timed move or zoom runs (the rules' camera seam).
    bool IsBusy() const override { return m_actionMode || m_moving || m_zooming; }
    bool IsMoving() const { return m_moving; }
    bool IsZooming() const { return m_zooming; }
    bool IsShaking() const { return m_shaking; }
    const engine::Vec2& GetViewPosition() const { return m_viewPosition; }
    const engine::Vec2& GetViewOffset() const { return m_viewOffset; }
    const engine::Vec2& GetPanPosition() const { return m_scroller.GetPosition(); }
    float GetFitScale() const { return m_fitScale; }
    engine::Vec2 GetBoardCentre() const;
    engine::Node* GetBoardLayer() const { return m_boardLayer; }
    std::size_t GetQueuedActions() const { return m_actions.size(); }
    const CameraAction& GetCurrentAction() const { return m_current; }
    const Scroller& GetScroller() const { return m_scroller; }

    // The fit zoom and the view offset of a board (the rules of Init).
    static float FitScale(const engine::Size& windowSize, const engine::Size& fitSize);
    static engine::Vec2 ViewOffset(const engine::Size& windowSize, const engine::Size& fitSize,
                                   int playerCount);

private:
    friend class Singleton<Camera>;
    Camera() = default;

    void NextAction();
    void UpdateAction(float dt);
    void UpdateShakeView(float dt);
    void UpdateScaling(float dt);
    void UpdateMoving(float dt);

    Scroller m_scroller;
    bool m_touchScroll = false;
    engine::Vec2 m_viewOffset;
    engine::Vec2 m_viewPosition;
    engine::Vec2 m_moveTarget;
    float m_zoomStart = 1.0f;
    float m_zoomTarget = 1.0f;
    engine::Node* m_boardLayer = nullptr;  // not retained
    bool m_moving = false;
    bool m_zooming = false;
    bool m_shaking = false;
    float m_moveDuration = 0.0f;
    float m_zoomDuration = 0.0f;
    float m_shakeElapsed = 0.0f;
    float m_moveElapsed = 0.0f;
    float m_zoomElapsed = 0.0f;
    std::deque<CameraAction> m_actions;
    bool m_actionMode = false;
    CameraAction m_current;
    engine::Size m_windowSize;
    engine::Size m_fitSize;
    engine::Size m_centreSize;
    engine::Size m_scrollSize;
    float m_fitScale = 1.0f;
    // The shake's sign flips every frame of every shake; the step timer times a step.
    bool m_shakeToggle = false;
    float m_stepElapsed = 0.0f;
};
