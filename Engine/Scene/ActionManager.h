// Runs the actions of every node. The director owns one and advances it once per frame, after the
// scheduler. Targets and actions are retained while actions run. Stopping or adding actions, or
// removing nodes, from inside an action's step is safe. Targets are stepped in the order their first
// action arrived; a target's actions in the order they were run.
// Every operation on one target costs the same however many targets there are, so tearing down a scene
// is linear in its nodes: a target's slot is emptied in place and the list closes up only once enough
// slots are empty (or at the end of a frame's pass).
// GL thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on target. An action run while a frame is in progress is first advanced on the
    // next frame (a step of 0 if this frame's actions pass reaches it).
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    unsigned numberOfRunningActionsInTarget(const Node* target) const;
    std::size_t totalRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Marks the start of a frame; the director calls it before anything else in the frame.
    void beginFrame() { ++frame_; }
    // Steps every running action by dt.
    void update(float dt);

private:
    struct Entry {
        Action* action;  // nullptr once removed (while stepping)
        std::uint64_t startFrame;
    };
    struct Element {
        Node* target;
        std::vector<Entry> actions;
        bool paused;
        std::size_t slot;  // position in elements_
    };

    Element* find(const Node* target) const;
    void removeAt(Element* element, std::size_t index);
    // Forgets an element whose actions are all gone (its target is released last: it may be deleted).
    void dropElement(Element* element);
    // Closes up the empty slots of elements_, keeping the order.
    void closeSlots();
    // After a pass: removes the entries stopped during it and drops the elements left without actions.
    void compact();

    std::vector<Element*> elements_;  // stepping order; nullptr where an element was dropped
    std::size_t emptySlots_ = 0;
    std::unordered_map<const Node*, Element*> index_;
    std::uint64_t frame_ = 0;
    bool updating_ = false;
    bool needsCompact_ = false;  // entries were stopped during a pass
};

}  // namespace engine
