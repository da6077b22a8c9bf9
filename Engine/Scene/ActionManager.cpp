#include "Engine/Scene/ActionManager.h"

#include <algorithm>

#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"
#include "Engine/Scene/Action.h"
#include "Engine/Scene/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    ENGINE_ASSERT_GL_THREAD();
    if (!action || !target) {
        logWarning("ActionManager::addAction: null action or target ignored");
        return;
    }
    Element* element = find(target);
    if (!element) {
        element = new Element{target, {}, paused, elements_.size()};
        target->retain();
        elements_.push_back(element);
        index_[target] = element;
    }
    for (const Entry& entry : element->actions) {
        if (entry.action == action) {
            logWarning("ActionManager::addAction: the action is already running");
            return;
        }
    }
    action->retain();
    element->actions.push_back(Entry{action, frame_});
    action->startWithTarget(target);
}

void ActionManager::removeAt(Element* element, std::size_t index) {
    Action* action = element->actions[index].action;
    if (!action) return;
    Node* target = element->target;
    if (updating_) {
        // The pass walks the entries by index: leave the slot, the end of the pass removes it.
        element->actions[index].action = nullptr;
        needsCompact_ = true;
    } else {
        element->actions.erase(element->actions.begin() + static_cast<std::ptrdiff_t>(index));
    }
    action->stop();
    action->release();
    if (updating_) return;
    // Stopping may have changed this target's actions: look the element up again.
    Element* current = find(target);
    if (current && current->actions.empty()) dropElement(current);
}

void ActionManager::dropElement(Element* element) {
    Node* target = element->target;
    index_.erase(target);
    elements_[element->slot] = nullptr;
    ++emptySlots_;
    delete element;
    if (!updating_ && emptySlots_ * 2 > elements_.size()) closeSlots();
    // Releasing the target may delete it, and its destructor may call back into the manager.
    target->release();
}

void ActionManager::closeSlots() {
    std::size_t out = 0;
    for (Element* element : elements_) {
        if (!element) continue;
        element->slot = out;
        elements_[out++] = element;
    }
    elements_.resize(out);
    emptySlots_ = 0;
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    const auto removeFrom = [this, action](Element* element) {
        for (std::size_t i = 0; i < element->actions.size(); ++i) {
            if (element->actions[i].action == action) {
                removeAt(element, i);
                return true;
            }
        }
        return false;
    };
    // Its own target first; an action started by hand on another node is found by the full walk.
    if (Element* element = find(action->getOriginalTarget())) {
        if (removeFrom(element)) return;
    }
    for (std::size_t e = 0; e < elements_.size(); ++e) {
        if (elements_[e] && removeFrom(elements_[e])) return;
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        Action* action = element->actions[i].action;
        if (action && action->getTag() == tag) {
            removeAt(element, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // removeAt may drop the element (and release the target) when not stepping, so look it up each
    // time and always take the last action.
    while (true) {
        Element* element = find(target);
        if (!element) return;
        std::size_t i = element->actions.size();
        while (i > 0 && !element->actions[i - 1].action)
            --i;
        if (i == 0) return;
        removeAt(element, i - 1);
    }
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (Element* element : elements_)
        if (element) targets.push_back(element->target);
    for (Node* target : targets)
        removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* element = find(target);
    if (!element) return nullptr;
    for (const Entry& entry : element->actions)
        if (entry.action && entry.action->getTag() == tag) return entry.action;
    return nullptr;
}

unsigned ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    if (!element) return 0;
    unsigned count = 0;
    for (const Entry& entry : element->actions)
        if (entry.action) ++count;
    return count;
}

std::size_t ActionManager::totalRunningActions() const {
    std::size_t count = 0;
    for (const Element* element : elements_)
        if (element) count += numberOfRunningActionsInTarget(element->target);
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* element = find(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    ENGINE_ASSERT_GL_THREAD();
    updating_ = true;
    // Elements and actions added during the pass are appended; the index-based walk reaches them with
    // a step of 0 (their clock started this frame).
    for (std::size_t e = 0; e < elements_.size(); ++e) {
        Element* element = elements_[e];
        if (!element || element->paused) continue;
        for (std::size_t i = 0; i < element->actions.size(); ++i) {
            Action* action = element->actions[i].action;
            if (!action) continue;
            const float step = element->actions[i].startFrame == frame_ ? 0.0f : dt;
            action->retain();
            action->step(step);
            // The step may have stopped this action, others, or paused the target.
            if (i < element->actions.size() && element->actions[i].action == action && action->isDone())
                removeAt(element, i);
            action->release();
            if (element->paused) break;
        }
    }
    updating_ = false;
    // Most frames remove nothing: then there is nothing to compact.
    if (needsCompact_ || emptySlots_ > 0) compact();
}

void ActionManager::compact() {
    if (updating_) return;
    std::vector<Node*> released;
    if (needsCompact_) {
        needsCompact_ = false;
        for (Element*& element : elements_) {
            if (!element) continue;
            auto& actions = element->actions;
            actions.erase(
                std::remove_if(actions.begin(), actions.end(), [](const Entry& en) { return !en.action; }),
                actions.end());
            if (!actions.empty()) continue;
            index_.erase(element->target);
            released.push_back(element->target);
            delete element;
            element = nullptr;
            ++emptySlots_;
        }
    }
    if (emptySlots_ > 0) closeSlots();
    // Releasing a target may delete it, and its destructor may call back into the manager.
    for (Node* target : released)
        target->release();
}

}  // namespace engine
