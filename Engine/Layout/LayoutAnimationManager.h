// The timelines of one layout file: named sequences with a length, property keyframes on the file's
// nodes, callback keyframes, sound keyframes and an optional auto-play sequence.
//
// Time: a sequence advances only by the host frame time, once per director frame (after the actions),
// and only while its root node is running (in the running scene) and the director is not paused.
// A sequence started while a frame is in progress starts counting on the next frame; one started
// between frames counts the whole next frame.
//
// Nothing completes inside the call that starts a sequence. On each tick the manager
//   1. writes the animated properties at the new time (those that still change: see below),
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
// and the sequence's own time (keyframes, callbacks, length) starts after it. From then on each frame
// writes only the properties the sequence has keyframes for, each until its last keyframe's value is
// written; the others keep what the start (or the end of the tween) gave them, or what code sets on
// them meanwhile.
//
// While the layout is not shown (its root or an ancestor hidden, unless the sequence itself animates
// the root's visibility) a frame writes nothing; time, callbacks, sounds and completion go on, and the
// first frame it is shown again writes the values of that time. A sequence started on a hidden layout
// still writes its start values at once. A hidden layout, or one whose tracks have all written their
// last values, is not visited on the frames between: it sleeps out of the ticker's list until the frame
// of its next sound, callback or end (worked out by adding up the frame times as the frames would), or
// until the node that hid it is shown (a settled one watches none), its root leaves the running scene or
// the frame time changes; its time is brought up to date when it wakes or is asked, and it takes its
// place in the frame it wakes in as if it had been visited all along. A hidden layout whose sequence
// starts itself again at its end and has nobody to tell (no sound or callback keyframes, no delegate and
// no completed callback) does not even wake for its ends: its rounds are counted when it wakes or is
// asked, and the start values of its last round are written when it wakes.
//
// The keyframes stay in the layout document, which every tree read from the same file shares.
//
// Lifetime: the root node owns its manager through its user object (fromNode finds it), so code must not
// replace a layout root's user object. Once the root is destroyed the manager does nothing. Animated nodes
// are retained by the manager.
// GL thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Base/Ref.h"
#include "Engine/Layout/LayoutDocument.h"
#include "Engine/Layout/Timeline.h"

namespace engine {

class LayoutAnimationManager;
class Node;
class Sprite;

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
    double getRunningTime() const;
    const std::string& getLastCompletedSequenceName() const;

    bool hasSequence(const std::string& name) const;
    // The sequence's length in seconds, or -1 when there is no such sequence.
    float getSequenceLength(const std::string& name) const;
    std::vector<std::string> getSequenceNames() const;
    const std::string& getAutoPlaySequenceName() const { return autoPlay_; }
    // The document the sequences and keyframes are read from, shared by every tree of the same file.
    const LayoutDocument* getDocument() const { return document_.get(); }

    // Not retained. Cleared with nullptr.
    void setDelegate(LayoutAnimationDelegate* delegate);
    LayoutAnimationDelegate* getDelegate() const { return delegate_; }
    // Called after the delegate with the finished sequence's name. An empty function clears it.
    void setCompletedCallback(std::function<void(const std::string&)> callback);
    void clearCompletedCallback();

private:
    friend class LayoutReader;
    struct RootLink;

    // A property track of one node in one sequence, as the shared document holds it.
    struct Track {
        AnimatedProperty property;
        const std::vector<Keyframe>* keys;
        Size parentSize;  // what its positions are resolved against
    };
    struct AnimatedNode {
        Node* node;      // retained unless it is the root
        Sprite* sprite;  // the node as a sprite (for its displayed frame), or null
        TrackValue base[7];
        std::string baseFrame;
        bool animates[7] = {};
        std::vector<std::pair<std::size_t, Track>> tracks;  // (sequence index, track), in file order
    };
    // What a frame of a sequence writes: one animated property of one node, from the sequence's track
    // of it (the last one listed) with a cursor to its current keyframe or, without one, the node's base
    // value (written when the sequence starts, and through its tween).
    struct Binding {
        std::size_t node;
        AnimatedProperty property;
        const Track* track;  // null: the base value
        std::size_t cursor;
        bool settled;  // the track's last value is written; it is not written again this run
        // The times between which the cursor stays (a time plus the epsilon at or after from, before
        // until): a frame inside them finds its keyframe without a search. from > until: not known.
        double from = 1.0;
        double until = 0.0;
        // The segment the cursor starts, as that lookup found it: its keyframes (z null from the last
        // one on), the time between them and, for a position, both ends resolved.
        const Keyframe* a = nullptr;
        const Keyframe* z = nullptr;
        double span = 0.0;
        Vec2 fromPoint = Vec2();
        Vec2 toPoint = Vec2();
    };
    struct Sequence {
        const SequenceDesc* desc;               // in the shared document
        std::vector<LayoutCallback> callbacks;  // parallel to desc->callbacks (empty = unresolved)
        bool bound = false;                     // bindings made (on the first run)
        bool showsRoot = false;                 // has keyframes for the root's visibility
        Sequence* next = nullptr;               // the chained sequence (with the bindings)
        std::vector<Binding> bindings;          // in node order, then property order
        std::vector<std::size_t> keyed;         // the bindings with a track, in the same order
    };

    LayoutAnimationManager() = default;
    static LayoutAnimationManager* createFor(Node* root, std::shared_ptr<const LayoutDocument> document);

    // Reader side, in this order: the tracks of each node, then the sequences in document order.
    void addTracks(Node* node, const std::string& sequence, const std::vector<PropertyTrack>& tracks,
                   const Size& parentSize);
    void addSequence(const SequenceDesc& desc, std::vector<LayoutCallback> callbacks);
    void setAutoPlay(const std::string& name) { autoPlay_ = name; }

    static void tickAll(float dt);
    // Hidden or settled between frames (see the head of this file): out of the list, the frames it sleeps
    // through counted, the hiding node (none when settled) and the root watched.
    void sleep(std::uint64_t tick, float dt, Node* hiddenBy);
    // The tick whose visit finds the next event due, from the tick it was last visited in; it goes into
    // the wheel's bucket of that tick.
    void scheduleWake(std::uint64_t tick, float dt);
    // Whether a hidden sleeper may count its rounds instead of waking for its ends (the head of this
    // file); if so the ticks of a round are worked out.
    bool mayLoopQuietly(float dt);
    // A quiet sleeper's time after that many ticks asleep, and how many of its rounds ended meanwhile.
    double quietTime(std::uint64_t ticks, std::uint64_t* rounds) const;
    // Brings a quiet sleeper's round and time up to that many ticks asleep: when rounds ended, the last
    // one's start as the end would have made it (its start values written).
    void catchUpQuietly(std::uint64_t ticks);
    // Out of the quiet sleep: it wakes for its end again (someone now hears it).
    void leaveQuietSleep();
    // The ticks whose time this sleeping manager has not added yet, through the tick under way when
    // the pass over the list has gone past its place.
    std::uint64_t ticksAsleep() const;
    // Out of sleep, the time of the ticks after the one it fell asleep in added through the given one.
    void wake(std::uint64_t through);
    // Wakes it where the frame stands and gives it its place (in the list, this frame's pass or the
    // second look at what was hidden).
    void wakeInPlace();
    static void onWatchedNode(Node* node);
    static void installTicker();
    void activate();
    Sequence* find(const std::string& name);
    void start(Sequence& sequence, float tweenDuration);
    double nextEventTime() const;
    // The sounds, callbacks and the end due by time (tickAll moves the time on and writes the values).
    void fire(double time);
    void apply(double time);
    void bind(Sequence& sequence);
    inline void writeBinding(Binding& binding, double time);
    inline void writeKeyed(Binding& binding, double time);
    void writeTweened(const Binding& binding, float progress);
    void complete();

    Node* root_ = nullptr;
    std::shared_ptr<const LayoutDocument> document_;  // what the tracks and sequences point into
    std::vector<Sequence> sequences_;
    std::vector<AnimatedNode> nodes_;
    std::string autoPlay_;
    const Sequence* lastCompleted_ = nullptr;
    LayoutAnimationDelegate* delegate_ = nullptr;
    std::function<void(const std::string&)> completedCallback_;
    std::uint64_t callbackVersion_ = 0;  // bumped when the completed callback is set or cleared
    std::uint64_t serial_ = 0;           // creation order: the order managers tick in
    bool active_ = false;                // in the list of managers the ticker visits

    Sequence* running_ = nullptr;
    double elapsed_ = 0.0;
    float tween_ = 0.0f;
    bool baseWritten_ = false;                 // the running sequence's base values are in place
    bool settled_ = false;                     // ... and every track's last value: a frame writes nothing
    bool held_ = false;                        // this frame's values were not written: the root was not shown
    std::vector<TrackValue> tweenFrom_;        // per animated node and property, captured at start
    std::vector<std::string> tweenFromFrame_;  // per animated node that shows frames
    std::size_t nextSound_ = 0;
    std::size_t nextCallback_ = 0;
    double nextEvent_ = 0.0;  // the time of the next sound, callback or the end
    bool startedInFrame_ = false;
    std::uint64_t startFrame_ = 0;
    std::uint64_t generation_ = 0;  // bumped by every start and stop

    // Sleeping: the tick it was last visited in, the frame time, the hidden node at or above the root
    // and the root it watches, and the tick of its next event; the tick in whose second look it is.
    bool asleep_ = false;
    std::uint64_t sleptAt_ = 0;
    float sleepDt_ = 0.0f;
    const Node* hiddenBy_ = nullptr;
    const Node* watchedRoot_ = nullptr;
    std::uint64_t wakeAt_ = 0;
    std::size_t sleepingSlot_ = 0;  // its places in the sleeping list and in its bucket of the wheel
    std::size_t wheelSlot_ = 0;
    std::uint64_t heldTick_ = 0;
    // A quiet sleeper (see mayLoopQuietly): the ticks to the end of the round it fell asleep in and those
    // of a whole round, at the frame time it sleeps on.
    bool quiet_ = false;
    std::uint64_t quietFirst_ = 0;
    std::uint64_t quietRound_ = 0;
    // The tick of the next event worked out for this run, this next event and this frame time; it holds
    // while every visit adds the same frame time.
    bool forecast_ = false;
    std::uint64_t forecastGeneration_ = 0;
    double forecastEvent_ = 0.0;
    float forecastDt_ = 0.0f;
    // The last sums worked out (a looping layout works out the same ones each round): the ticks from
    // a time to an event at a frame time, and a time with a number of frame times added.
    struct Count {
        double from = -1.0;
        float tween = 0.0f;
        float dt = 0.0f;
        double event = 0.0;
        std::uint64_t ticks = 0;
    } countCache_;
    struct Sum {
        double from = -1.0;
        float dt = 0.0f;
        std::uint64_t ticks = 0;
        double sum = 0.0;
    } sumCache_;
};

}  // namespace engine
