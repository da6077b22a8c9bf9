/*
 * Pans, zooms and shakes the board by turning view points and zooms into settings of one scroller.
 * Queued steps only start timed moves and zooms; Update advances whatever is running, and the
 * results go through SetViewPosition and SetScale. The shake and the move both work on
 * m_viewPosition, so each affects the other when they overlap. Init must supply the sizes and the
 * view offset before a view point can be placed correctly.
 */
#include "Common/Classes/Game/Scene/Camera.h"

#include <algorithm>

#include "Engine/Base/Log.h"
#include "Engine/Scene/Node.h"

using engine::Size;
using engine::Vec2;

void Camera::Initialize() {
    ENGINE_ASSERT_GL_THREAD();
    m_scroller.SetNode(nullptr);
    m_scroller.m_boundRect = engine::Rect();
    m_scroller.m_viewSize = Size();
    m_touchScroll = false;
    m_viewOffset = Vec2();
    m_viewPosition = Vec2();
    m_moveTarget = Vec2();
    m_zoomStart = 1.0f;
    m_zoomTarget = 1.0f;
    m_boardLayer = nullptr;
    m_moving = m_zooming = m_shaking = false;
    m_moveDuration = m_zoomDuration = 0.0f;
    m_shakeElapsed = m_moveElapsed = m_zoomElapsed = 0.0f;
    m_actions.clear();
    m_actionMode = false;
    m_current = CameraAction();
    m_windowSize = m_fitSize = m_centreSize = m_scrollSize = Size();
    m_fitScale = 1.0f;
    m_stepElapsed = 0.0f;
}

void Camera::Destroy() {
    ENGINE_ASSERT_GL_THREAD();
    m_actions.clear();
    m_actionMode = false;
    m_moving = m_zooming = m_shaking = false;
    // The board goes with its match; nothing of it is touched later.
    m_boardLayer = nullptr;
    m_scroller.SetNode(nullptr);
}

float Camera::FitScale(const Size& window, const Size& fit) {
    if (fit.width <= 0.0f || fit.height <= 0.0f) {
        engine::logWarning("camera: the fit size %gx%g is empty, zoom 1", static_cast<double>(fit.width),
                           static_cast<double>(fit.height));
        return 1.0f;
    }
    // The smaller ratio keeps both sides in view: a 1280x720 window and a 1600x1200 fit give
    // min(0.68, 0.51) = 0.51.
    return std::min(window.width / fit.width * kFitMargin, window.height / fit.height * kFitMargin);
}

Vec2 Camera::ViewOffset(const Size& window, const Size& fit, int playerCount) {
    // SetViewPosition subtracts this offset, so the window halves cancel and only the fit-height
    // share remains. With a 1280x720 window, fit height 1200 and two players the offset is (640,
    // 180), and the point (500, 300) asks for the pan (-500, -120).
    const float k = playerCount <= 2 ? kOffsetFewPlayers : kOffsetManyPlayers;
    return Vec2(window.width * 0.5f, window.height * 0.5f + k * fit.height);
}

void Camera::Init(engine::Node* boardLayer, const Size& windowSize, const Size& fitSize,
                  const Size& centreSize, const Size& scrollSize, int playerCount) {
    ENGINE_ASSERT_GL_THREAD();
    m_scroller.SetNode(boardLayer);
    m_scroller.SetElementFlag(Scroller::kDrag);
    m_windowSize = windowSize;
    m_fitSize = fitSize;
    m_centreSize = centreSize;
    m_scrollSize = scrollSize;
    // Both rectangles share one centre: a 2000x1000 board with a 2400x1200 scroll area gives an
    // origin of (-200, -100), a margin of 200 and 100 on each side.
    m_scroller.m_boundRect =
        engine::Rect(centreSize.width / 2 - scrollSize.width / 2,
                     centreSize.height / 2 - scrollSize.height / 2, scrollSize.width, scrollSize.height);
    m_scroller.m_viewSize = windowSize;
    // The pan starts where the layer is (clamped into the scroll area, which is known by now).
    if (boardLayer != nullptr) m_scroller.SetPosition(boardLayer->getPosition());
    m_fitScale = FitScale(windowSize, fitSize);
    m_zoomStart = m_scroller.GetScale();
    m_boardLayer = boardLayer;
    m_viewOffset = ViewOffset(windowSize, fitSize, playerCount);
    m_moving = m_zooming = m_shaking = false;
}

void Camera::TouchesBegan(const engine::TouchSet& touches) {
    if (m_touchScroll) m_scroller.TouchesBegan(touches);
}

void Camera::TouchesMoved(const engine::TouchSet& touches) {
    if (m_touchScroll) m_scroller.TouchesMoved(touches);
}

void Camera::TouchesEnded(const engine::TouchSet& touches) {
    if (m_touchScroll) m_scroller.TouchesEnded(touches);
}

void Camera::SetScale(float zoom) {
    // Moving the start along with the zoom is what makes UpdateScaling work on the remaining
    // distance each frame.
    m_zoomStart = zoom;
    m_scroller.SetScale(zoom);
}

void Camera::SetViewPosition(const Vec2& point) {
    m_viewPosition = point;
    // The casts cut toward zero (12.9 to 12, -12.9 to -12) for the pan only; m_viewPosition keeps
    // the exact point, so slow moves do not lose their fractions.
    const Vec2 pan(m_windowSize.width * 0.5f - static_cast<float>(static_cast<int>(point.x)),
                   m_windowSize.height * 0.5f - static_cast<float>(static_cast<int>(point.y)));
    m_scroller.SetPosition(pan - m_viewOffset);
}

void Camera::MoveTo(const Vec2& point, float seconds) {
    // No start point is stored: UpdateMoving continues from m_viewPosition, so a new move departs
    // from wherever the view has got to.
    m_moving = true;
    m_moveTarget = point;
    m_moveDuration = seconds;
    m_moveElapsed = 0.0f;
}

void Camera::Zoom(float zoom, float seconds) {
    m_zooming = true;
    m_zoomStart = m_scroller.GetScale();
    m_zoomTarget = zoom;
    m_zoomDuration = seconds;
    m_zoomElapsed = 0.0f;
}

Vec2 Camera::GetBoardCentre() const {
    return Vec2(m_centreSize.width * 0.5f, m_centreSize.height * 0.5f);
}

void Camera::ShakeView() {
    // The board moves on the first shaking frame.
    m_viewPosition = GetBoardCentre();
    m_shaking = true;
    m_shakeElapsed = 0.0f;
}

void Camera::BeginAction() {
    // Drops only the waiting steps. A move or zoom already running goes on, and m_current stays
    // until EndAction replaces it, so the pushes and EndAction belong before the next Update.
    m_actions.clear();
    m_actionMode = true;
}

void Camera::PushAction(float seconds) {
    CameraAction step;
    step.duration = seconds;
    m_actions.push_back(step);
}

void Camera::PushAction(float seconds, float zoom) {
    CameraAction step;
    step.duration = seconds;
    step.zoom = zoom;
    // The flag marks a zoom step, not the value, since the default zoom of 1 is also a valid
    // target.
    step.zoomStep = true;
    m_actions.push_back(step);
}

void Camera::PushAction(float seconds, const Vec2& point) {
    CameraAction step;
    step.duration = seconds;
    step.target = point;
    step.move = true;
    m_actions.push_back(step);
}

void Camera::PushAction(float seconds, const Vec2& point, float zoom) {
    CameraAction step;
    step.duration = seconds;
    step.target = point;
    step.zoom = zoom;
    step.move = true;
    step.zoomStep = true;
    m_actions.push_back(step);
}

void Camera::EndAction() {
    NextAction();
}

void Camera::NextAction() {
    if (m_actions.empty()) {
        // Reached one call after the last step was taken: a queue of two steps needs three calls,
        // the first from EndAction and the others as each step ends. EndAction on an empty queue
        // leaves action mode at once.
        m_actionMode = false;
        return;
    }
    m_current = m_actions.front();
    m_actions.pop_front();
    // Every step is timed from its own start, whatever an interrupted queue left on the timer.
    m_stepElapsed = 0.0f;
    if (m_current.move) MoveTo(m_current.target, m_current.duration);
    if (m_current.zoomStep) Zoom(m_current.zoom, m_current.duration);
}

void Camera::MoveToTop(float seconds) {
    BeginAction();
    PushAction(seconds, GetBoardCentre(), m_fitScale);
    EndAction();
}

void Camera::FocusTo(const Vec2& point, float zoom, float seconds) {
    BeginAction();
    PushAction(seconds, point, zoom);
    EndAction();
}

void Camera::FocusToConstructingFortress(const Vec2& point) {
    BeginAction();
    PushAction(kFortressMoveTime, point, 1.0f);
    PushAction(kFortressPauseTime);
    EndAction();
}

Vec2 Camera::WorldToScreen(const Vec2& point) const {
    return (point + m_scroller.GetPosition()) * m_scroller.GetScale();
}

Vec2 Camera::ScreenToWorld(const Vec2& point) const {
    // WorldToScreen stops at play layer coordinates, while a touch arrives in window coordinates,
    // so the layer's position comes off first. With origin (640, 360), zoom 0.5 and pan (-500,
    // -120), the touch (740, 400) becomes (200, 80) and then the board point (700, 200).
    const engine::Node* playLayer = m_boardLayer != nullptr ? m_boardLayer->getParent() : nullptr;
    const Vec2 origin = playLayer != nullptr ? playLayer->getPosition() : Vec2();
    const float zoom = m_scroller.GetScale();
    const Vec2 local = zoom != 0.0f ? (point - origin) * (1.0f / zoom) : point - origin;
    return local - m_scroller.GetPosition();
}

void Camera::UpdateAction(float dt) {
    bool ended;
    // A combined step has ended when both its move and its zoom have cleared their flags. As
    // Update runs this check before them, the end is noticed on the following frame. Pauses and
    // single moves or zooms are timed by m_stepElapsed instead.
    if (m_current.move && m_current.zoomStep) {
        ended = !m_moving && !m_zooming;
    } else {
        m_stepElapsed += dt;
        ended = m_stepElapsed > m_current.duration;
        if (ended) m_stepElapsed = 0.0f;
    }
    if (ended) NextAction();
}

void Camera::UpdateShakeView(float dt) {
    m_shakeToggle = !m_shakeToggle;
    const float sign = m_shakeToggle ? -1.0f : 1.0f;
    m_shakeElapsed += dt;
    if (m_shakeElapsed < kShakeTime) {
        const float amplitude = m_shakeElapsed < kShakeStrongTime ? kShakeStrong : kShakeWeak;
        // Dividing by the zoom keeps the jump the same size on screen: at zoom 0.5, 10 px needs 20
        // board units. The jumps add up in m_viewPosition, and two successive ones of equal
        // amplitude and zoom cancel.
        const float zoom = m_scroller.GetScale();
        m_viewPosition.y += sign * amplitude / (zoom != 0.0f ? zoom : 1.0f);
        SetViewPosition(m_viewPosition);
        return;
    }
    SetViewPosition(m_viewPosition);
    m_shaking = false;
    m_shakeElapsed = 0.0f;
}

void Camera::UpdateScaling(float dt) {
    m_zoomElapsed += dt;
    // Also catches a duration of 0, which lands here on the next frame and never reaches the
    // division below.
    if (m_zoomElapsed >= m_zoomDuration) {
        SetScale(m_zoomTarget);
        m_zooming = false;
        m_zoomElapsed = 0.0f;
        return;
    }
    // SetScale moves m_zoomStart, so the zoom eases: from 1 to 2 in 1 s with 0.25 s frames it
    // passes 1.25, 1.625 and 1.90625, then lands on 2.
    SetScale(m_zoomStart + (m_zoomTarget - m_zoomStart) * (m_zoomElapsed / m_zoomDuration));
}

void Camera::UpdateMoving(float dt) {
    m_moveElapsed += dt;
    if (m_moveElapsed >= m_moveDuration) {
        SetViewPosition(m_moveTarget);
        m_moving = false;
        m_moveElapsed = 0.0f;
        return;
    }
    // Progress is kept in m_viewPosition, not read back from the scroller, so a pan held at the
    // scroll bounds does not stall the move.
    SetViewPosition(m_viewPosition + (m_moveTarget - m_viewPosition) * (m_moveElapsed / m_moveDuration));
}

void Camera::Update(float dt) {
    ENGINE_ASSERT_GL_THREAD();
    // The queue runs first, so a step started here gets its first slice of move or zoom in the
    // same frame. The zoom precedes the move, so the scroller takes the new pan with the new scale
    // already set.
    if (m_actionMode) UpdateAction(dt);
    if (m_shaking) UpdateShakeView(dt);
    if (m_zooming) UpdateScaling(dt);
    if (m_moving) UpdateMoving(dt);
}
