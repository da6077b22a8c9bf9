// The timelines of one layout file: named sequences with a length, property keyframes on the file's
// nodes, callback keyframes, sound keyframes and an optional auto-play sequence.
//
// Time: a sequence advances only by the host frame time, once per director frame (after the actions),
// and only while its root node is running (in the running scene) and the director is not paused.
// A sequence started while a frame is in progress starts counting on the next frame; one started
// between frames counts the whole next frame.
//
// Nothing completes inside the call that starts a sequence. On each tick the manager
//   1. applies every animated property at the new time,
//   2. fires, in time order, each sound and callback keyframe whose time has now passed (each exactly
//      once; sounds before callbacks at equal times),
//   3. and, on the first tick at which the length has elapsed (a zero-length sequence: its first tick),
//      completes: the running name is cleared, the chained next sequence (if any) is started, then the
//      delegate and the completed callback receive the finished sequence's name.
// A callback, delegate or completed callback may start another sequence (or stop this one); the rest of
// the old sequence's tick is then dropped, as is the rest of a tick whose callback took the root out of
// the running scene. Starting a sequence while another runs replaces it without completing it.
//
// Starting a sequence sets every node property that any sequence of the file animates: to the
// sequence's value at time 0 when it animates that property, else back to the value the file gave the
// node. With a tween duration the properties move from where they are to those values over the tween,
// and the sequence's own time (keyframes, callbacks, length) starts after it.
//
// Lifetime: the root node owns its manager through its user object (fromNode finds it), so code must not
// replace a layout root's user object. Once the root is destroyed the manager does nothing. Animated nodes
// are retained by the manager.
// GL thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Engine/Base/Ref.h"
#include "Engine/Layout/LayoutDocument.h"
#include "Engine/Layout/Timeline.h"

namespace engine {

class LayoutAnimationManager;
class Node;

class LayoutAnimationDelegate {
public:
    virtual ~LayoutAnimationDelegate() = default;
    // A sequence ran to its end (not when it was stopped or replaced).
    virtual void onSequenceCompleted(LayoutAnimationManager* manager, const std::string& name) = 0;
};

// A resolved callback keyframe: receives the layout's root node.
using LayoutCallback = std::function<void(Node* root)>;

class LayoutAnimationManager : public Ref {
public:
    ~LayoutAnimationManager() override;

    // The manager of a layout root read by LayoutReader, or null.
    static LayoutAnimationManager* fromNode(const Node* root);

    // Null once the root has been destroyed.
    Node* getRootNode() const { return root_; }

    // Starts a sequence by name. False (logged error, nothing changes) for an unknown name or when the
    // root is gone.
    bool runSequence(const std::string& name, float tweenDuration = 0.0f);
    // Stops the running sequence where it is, without completing it.
    void stopSequence();

    bool isSequenceRunning() const { return running_ != nullptr; }
    // The running sequence's name, "" when none runs.
    const std::string& getRunningSequenceName() const;
    // Seconds since the running sequence started (tween included); 0 when none runs.
    double getRunningTime() const { return running_ ? elapsed_ : 0.0; }
    const std::string& getLastCompletedSequenceName() const { return lastCompleted_; }

    bool hasSequence(const std::string& name) const;
    // The sequence's length in seconds, or -1 when there is no such sequence.
    float getSequenceLength(const std::string& name) const;
    std::vector<std::string> getSequenceNames() const;
    const std::string& getAutoPlaySequenceName() const { return autoPlay_; }

    // Not retained. Cleared with nullptr.
    void setDelegate(LayoutAnimationDelegate* delegate) { delegate_ = delegate; }
    LayoutAnimationDelegate* getDelegate() const { return delegate_; }
    // Called after the delegate with the finished sequence's name. An empty function clears it.
    void setCompletedCallback(std::function<void(const std::string&)> callback) {
        completedCallback_ = std::move(callback);
    }
    void clearCompletedCallback() { completedCallback_ = nullptr; }

private:
    friend class LayoutReader;
    struct RootLink;

    struct Track {
        AnimatedProperty property;
        std::vector<ResolvedKeyframe> keys;
    };
    struct AnimatedNode {
        Node* node;  // retained unless it is the root
        TrackValue base[7];
        bool animates[7] = {};
        std::map<std::string, std::vector<Track>> tracks;  // sequence name -> tracks
    };
    struct Sequence {
        SequenceDesc desc;
        std::vector<LayoutCallback> callbacks;  // parallel to desc.callbacks (empty = unresolved)
    };
    // What a frame of the running sequence writes: one animated property of one node, from the
    // sequence's track of it (the last one listed) or, without one, from the node's base value.
    struct Binding {
        std::size_t node;
        AnimatedProperty property;
        const std::vector<ResolvedKeyframe>* keys;  // null: the base value
    };

    LayoutAnimationManager() = default;
    static LayoutAnimationManager* createFor(Node* root);

    // Reader side.
    void addSequence(const SequenceDesc& desc, std::vector<LayoutCallback> callbacks);
    void addTracks(Node* node, const std::string& sequence, std::vector<Track> tracks);
    void setAutoPlay(const std::string& name) { autoPlay_ = name; }

    static void tickAll(float dt);
    static void installTicker();
    void tick(float dt);
    void apply(double time);
    // The bindings of the running sequence, made again when the sequence or the tracks changed.
    const std::vector<Binding>& bindings();
    void complete();

    Node* root_ = nullptr;
    std::vector<Sequence> sequences_;
    std::vector<AnimatedNode> nodes_;
    std::string autoPlay_;
    std::string lastCompleted_;
    LayoutAnimationDelegate* delegate_ = nullptr;
    std::function<void(const std::string&)> completedCallback_;

    const Sequence* running_ = nullptr;
    double elapsed_ = 0.0;
    float tween_ = 0.0f;
    std::vector<TrackValue> tweenFrom_;  // per animated node and property, captured at start
    std::vector<Binding> bindings_;
    const Sequence* boundSequence_ = nullptr;  // the sequence bindings_ were made for
    std::size_t nextSound_ = 0;
    std::size_t nextCallback_ = 0;
    bool startedInFrame_ = false;
    std::uint64_t startFrame_ = 0;
    std::uint64_t generation_ = 0;  // bumped by every start and stop
};

}  // namespace engine
