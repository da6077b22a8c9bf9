#include "Engine/Scene/TouchDispatcher.h"
#include "Engine/Base/Context.h"

#include <algorithm>

#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"
#include "Engine/Scene/Director.h"

namespace engine {

TouchDelegate::~TouchDelegate() {
    TouchDispatcher::getInstance().removeDelegate(this);
}

KeypadDelegate::~KeypadDelegate() {
    TouchDispatcher::getInstance().removeKeypadDelegate(this);
}

TouchDispatcher& TouchDispatcher::getInstance() {
    // One per context, never destroyed: delegates outlive statics.
    static ContextLocal<TouchDispatcher*> instances;
    TouchDispatcher*& instance = instances.get();
    if (instance == nullptr) instance = new TouchDispatcher();
    return *instance;
}

// Lower priorities first; at equal priority the newest registration first, so that what was put on screen
// last (a popup over the HUD) is asked before what lies under it.
void TouchDispatcher::sortHandlers() {
    std::stable_sort(handlers_.begin(), handlers_.end(), [](const Handler& l, const Handler& r) {
        return l.priority != r.priority ? l.priority < r.priority : l.id > r.id;
    });
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
    ENGINE_ASSERT_GL_THREAD();
    if (!delegate) return;
    removeDelegate(delegate);
    handlers_.push_back(Handler{delegate, priority, false, false, nextId_++});
    sortHandlers();
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    ENGINE_ASSERT_GL_THREAD();
    if (!delegate) return;
    removeDelegate(delegate);
    handlers_.push_back(Handler{delegate, priority, true, swallowsTouches, nextId_++});
    sortHandlers();
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [delegate](const Handler& h) { return h.delegate == delegate; }),
                    handlers_.end());
}

void TouchDispatcher::removeAllDelegates() {
    handlers_.clear();
}

bool TouchDispatcher::hasDelegate(const TouchDelegate* delegate) const {
    return std::any_of(handlers_.begin(), handlers_.end(),
                       [delegate](const Handler& h) { return h.delegate == delegate; });
}

void TouchDispatcher::setPriority(TouchDelegate* delegate, int priority) {
    for (Handler& h : handlers_)
        if (h.delegate == delegate) h.priority = priority;
    sortHandlers();
}

const TouchDispatcher::Handler* TouchDispatcher::findLive(std::uint64_t id) const {
    for (const Handler& h : handlers_)
        if (h.id == id) return &h;
    return nullptr;
}

void TouchDispatcher::handleTouches(TouchPhase phase, const std::vector<TouchPoint>& points) {
    ENGINE_ASSERT_GL_THREAD();
    Director& director = Director::getInstance();
    TouchSet touches;
    for (const TouchPoint& point : points) {
        const Vec2 design = director.convertToGL(point.window);
        auto it = touches_.find(point.id);
        if (phase == TouchPhase::Began) {
            if (it != touches_.end()) {
                logWarning("TouchDispatcher: touch %d began twice; the first is cancelled", point.id);
                Touch* old = it->second;
                old->retain();
                TouchSet cancelled{old};
                dispatch(TouchPhase::Cancelled, cancelled);
                touches_.erase(point.id);
                claims_.erase(point.id);
                old->release();
                old->release();
            }
            Touch* touch = new Touch(point.id);
            touch->setLocation(design, point.window);
            touches_[point.id] = touch;
            touches.push_back(touch);
        } else {
            if (it == touches_.end()) {
                logWarning("TouchDispatcher: touch %d is not down; ignored", point.id);
                continue;
            }
            it->second->setLocation(design, point.window);
            touches.push_back(it->second);
        }
    }
    if (touches.empty()) return;
    for (Touch* touch : touches)
        touch->retain();
    if (enabled_) dispatch(phase, touches);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        for (Touch* touch : touches) {
            auto it = touches_.find(touch->getID());
            if (it != touches_.end() && it->second == touch) {
                touches_.erase(it);
                claims_.erase(touch->getID());
                touch->release();
            }
        }
    }
    for (Touch* touch : touches)
        touch->release();
}

void TouchDispatcher::dispatch(TouchPhase phase, const TouchSet& touches) {
    // A snapshot of the registrations; each is checked again before every call, so delegates removed by
    // an earlier call receive nothing.
    std::vector<Handler> snapshot = handlers_;
    TouchSet remaining = touches;

    for (Touch* touch : touches) {
        bool swallowed = false;
        if (phase == TouchPhase::Began) {
            for (const Handler& h : snapshot) {
                if (!h.targeted || !findLive(h.id)) continue;
                const bool claimed = h.delegate->touchBegan(touch);
                // The handler may have cancelled every touch (a popup opening on touch-down): this one
                // is over, and its claims with it. The claim list is looked up again after each call.
                if (!isActive(touch)) {
                    swallowed = true;
                    break;
                }
                if (claimed) {
                    claims_[touch->getID()].push_back(h.id);
                    const Handler* live = findLive(h.id);
                    if ((live ? live->swallows : h.swallows)) {
                        swallowed = true;
                        break;
                    }
                }
            }
        } else {
            const auto found = claims_.find(touch->getID());
            const std::vector<std::uint64_t> claimers =
                found != claims_.end() ? found->second : std::vector<std::uint64_t>();
            for (std::uint64_t id : claimers) {
                const Handler* live = findLive(id);
                if (!live) continue;
                if (!isActive(touch)) {
                    swallowed = true;
                    break;
                }
                TouchDelegate* delegate = live->delegate;
                const bool swallows = live->swallows;
                switch (phase) {
                    case TouchPhase::Moved:
                        delegate->touchMoved(touch);
                        break;
                    case TouchPhase::Ended:
                        delegate->touchEnded(touch);
                        break;
                    case TouchPhase::Cancelled:
                        delegate->touchCancelled(touch);
                        break;
                    case TouchPhase::Began:
                        break;
                }
                if (swallows) {
                    swallowed = true;
                    break;
                }
            }
        }
        if (swallowed)
            remaining.erase(std::remove(remaining.begin(), remaining.end(), touch), remaining.end());
    }

    if (remaining.empty()) return;
    for (const Handler& h : snapshot) {
        if (h.targeted || !findLive(h.id)) continue;
        // Touches cancelled by an earlier delegate are not delivered again.
        remaining.erase(std::remove_if(remaining.begin(), remaining.end(),
                                       [this](Touch* touch) { return !isActive(touch); }),
                        remaining.end());
        if (remaining.empty()) return;
        switch (phase) {
            case TouchPhase::Began:
                h.delegate->touchesBegan(remaining);
                break;
            case TouchPhase::Moved:
                h.delegate->touchesMoved(remaining);
                break;
            case TouchPhase::Ended:
                h.delegate->touchesEnded(remaining);
                break;
            case TouchPhase::Cancelled:
                h.delegate->touchesCancelled(remaining);
                break;
        }
    }
}

bool TouchDispatcher::isActive(const Touch* touch) const {
    const auto it = touches_.find(touch->getID());
    return it != touches_.end() && it->second == touch;
}

void TouchDispatcher::cancelAllTouches() {
    std::vector<TouchPoint> points;
    for (const auto& [id, touch] : touches_)
        points.push_back(TouchPoint{id, touch->getLocationInView()});
    if (!points.empty()) handleTouches(TouchPhase::Cancelled, points);
}

void TouchDispatcher::addKeypadDelegate(KeypadDelegate* delegate) {
    ENGINE_ASSERT_GL_THREAD();
    if (!delegate || hasKeypadDelegate(delegate)) return;
    keypad_.emplace_back(delegate, nextId_++);
}

void TouchDispatcher::removeKeypadDelegate(KeypadDelegate* delegate) {
    keypad_.erase(std::remove_if(keypad_.begin(), keypad_.end(),
                                 [delegate](const auto& e) { return e.first == delegate; }),
                  keypad_.end());
}

bool TouchDispatcher::hasKeypadDelegate(const KeypadDelegate* delegate) const {
    return std::any_of(keypad_.begin(), keypad_.end(),
                       [delegate](const auto& e) { return e.first == delegate; });
}

int TouchDispatcher::dispatchKey(bool back) {
    ENGINE_ASSERT_GL_THREAD();
    const auto snapshot = keypad_;
    int delivered = 0;
    for (auto it = snapshot.begin(); it != snapshot.end(); ++it) {
        const std::uint64_t id = it->second;
        const bool live =
            std::any_of(keypad_.begin(), keypad_.end(), [id](const auto& e) { return e.second == id; });
        if (!live) continue;
        ++delivered;
        if (back) {
            it->first->keyBackClicked();
        } else {
            it->first->keyMenuClicked();
        }
    }
    return delivered;
}

int TouchDispatcher::dispatchBackKey() {
    return dispatchKey(true);
}

int TouchDispatcher::dispatchMenuKey() {
    return dispatchKey(false);
}

void TouchDispatcher::reset() {
    handlers_.clear();
    keypad_.clear();
    for (auto& [id, touch] : touches_)
        touch->release();
    touches_.clear();
    claims_.clear();
    enabled_ = true;
}

}  // namespace engine
