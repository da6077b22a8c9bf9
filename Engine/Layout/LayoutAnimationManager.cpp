#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Base/Context.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Base/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Interpolation.h"
#include "Engine/Scene/Node.h"
#include "Engine/Sprites/Sprite.h"

namespace engine {

namespace {

constexpr int kPropertyCount = 7;

// Per context (each has its own director): the managers that run a sequence (or ran one and were not
// ticked since), in creation order, those that stopped leaving at the next tick and destroyed ones nulled
// and compacted after it; the managers started during a tick, which join the list after it (they start
// counting on the next frame); the depth of the tick under way, the director's ticker and the next
// creation serial.
// The ticks are counted; during a tick the serial of the manager its pass (or its second look at the
// hidden ones, held in creation order) is at is kept. The sleeping managers by the tick they wake in,
// in a wheel of buckets by the tick they wake in (modulo its size), and the frame time they sleep on
// (that of the last tick).
struct Registry {
    std::vector<LayoutAnimationManager*> active;
    std::vector<LayoutAnimationManager*> joining;
    std::vector<LayoutAnimationManager*> held;
    int tickDepth = 0;
    int tickerId = 0;
    std::uint64_t nextSerial = 0;
    std::uint64_t ticks = 0;
    bool mainPass = false;
    std::uint64_t visiting = 0;
    std::vector<LayoutAnimationManager*> sleeping;
    std::vector<LayoutAnimationManager*> due;
    std::vector<std::vector<LayoutAnimationManager*>> wheel =
        std::vector<std::vector<LayoutAnimationManager*>>(256);
    float lastDt = 0.0f;
};
Registry& current() {
    static ContextLocal<Registry> registries;
    return registries.get();
}
std::vector<LayoutAnimationManager*>& activeList() {
    return current().active;
}
std::vector<LayoutAnimationManager*>& joining() {
    return current().joining;
}

TrackValue readProperty(Node* node, AnimatedProperty property) {
    TrackValue v;
    switch (property) {
        case AnimatedProperty::Position:
            v.vec = node->getPosition();
            break;
        case AnimatedProperty::Scale:
            v.vec = Vec2(node->getScaleX(), node->getScaleY());
            break;
        case AnimatedProperty::Rotation:
            v.number = node->getRotation();
            break;
        case AnimatedProperty::Opacity:
            v.number = node->getOpacity();
            break;
        case AnimatedProperty::Visible:
            v.flag = node->isVisible();
            break;
        case AnimatedProperty::Color:
            v.color = node->getColor();
            break;
        case AnimatedProperty::Frame:
            break;  // a name: kept apart
    }
    return v;
}

__attribute__((always_inline)) inline void writeProperty(Node* node, AnimatedProperty property,
                                                         const TrackValue& v) {
    switch (property) {
        case AnimatedProperty::Position:
            node->setPosition(v.vec);
            break;
        case AnimatedProperty::Scale:
            node->setScaleX(v.vec.x);
            node->setScaleY(v.vec.y);
            break;
        case AnimatedProperty::Rotation:
            node->setRotation(v.number);
            break;
        case AnimatedProperty::Opacity: {
            float o = std::round(v.number);
            node->setOpacity(static_cast<std::uint8_t>(std::clamp(o, 0.0f, 255.0f)));
            break;
        }
        case AnimatedProperty::Visible:
            node->setVisible(v.flag);
            break;
        case AnimatedProperty::Color:
            node->setColor(v.color);
            break;
        case AnimatedProperty::Frame:
            break;  // writeFrame
    }
}

// The first hidden node from node up, or null when it is shown.
Node* hiddenAt(Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return node;
    return nullptr;
}
// Whether node and every node above it are visible.
bool isShown(Node* node) {
    return hiddenAt(node) == nullptr;
}

// The sprite's frame changes only when the name differs (and an empty name changes nothing).
void writeFrame(Sprite* sprite, const std::string& frame) {
    if (!sprite || frame.empty()) return;
    if (sprite->getDisplayFrameName() != frame) sprite->setSpriteFrame(frame);
}

}  // namespace

struct LayoutAnimationManager::RootLink : public Ref {
    LayoutAnimationManager* manager = nullptr;
    // Runs while the root is being destroyed: the manager holds no reference on its root, so the root's
    // entry is dropped before the manager goes, or the manager would release the dying root again.
    ~RootLink() override {
        for (AnimatedNode& n : manager->nodes_)
            if (n.node == manager->root_) {
                n.node = nullptr;
                n.sprite = nullptr;
            }
        if (manager->asleep_) manager->wake(0);  // nothing more to count
        manager->root_ = nullptr;
        manager->release();
    }
};

LayoutAnimationManager* LayoutAnimationManager::createFor(Node* root,
                                                          std::shared_ptr<const LayoutDocument> document) {
    auto* manager = new LayoutAnimationManager();
    manager->root_ = root;
    manager->document_ = std::move(document);
    auto* link = new RootLink();
    link->manager = manager;  // the link owns the manager's first reference
    root->setUserObject(link);
    link->release();
    manager->serial_ = current().nextSerial++;
    installTicker();
    return manager;
}

LayoutAnimationManager::~LayoutAnimationManager() {
    if (asleep_) wake(0);
    if (current().tickDepth > 0)
        for (LayoutAnimationManager*& m : current().held)
            if (m == this) m = nullptr;
    if (active_) {
        for (auto* list : {&activeList(), &joining()}) {
            auto it = std::find(list->begin(), list->end(), this);
            if (it == list->end()) continue;
            if (current().tickDepth > 0)
                *it = nullptr;
            else
                list->erase(it);
        }
    }
    for (AnimatedNode& n : nodes_)
        if (n.node != root_ && n.node) n.node->release();
}

LayoutAnimationManager* LayoutAnimationManager::fromNode(const Node* root) {
    if (!root) return nullptr;
    auto* link = dynamic_cast<RootLink*>(root->getUserObject());
    return link ? link->manager : nullptr;
}

void LayoutAnimationManager::installTicker() {
    Director& director = Director::getInstance();
    // Director::clearHandlers() drops the handler; installing again outside a frame repairs that.
    if (current().tickerId != 0 && director.isInFrame()) return;
    if (current().tickerId != 0) director.removeHandler(current().tickerId);
    current().tickerId = director.addPostActionsHandler([](float dt) { tickAll(dt); });
    static const bool hooked = [] {
        Node::setWatchHook(&LayoutAnimationManager::onWatchedNode);
        return true;
    }();
    (void)hooked;
}

void LayoutAnimationManager::activate() {
    if (active_) return;
    active_ = true;
    if (current().tickDepth > 0) {
        joining().push_back(this);
        return;
    }
    auto& managers = activeList();
    auto at = std::upper_bound(
        managers.begin(), managers.end(), serial_,
        [](std::uint64_t serial, const LayoutAnimationManager* m) { return serial < m->serial_; });
    managers.insert(at, this);
}

namespace {

// Puts a manager at its place among those of a list that stand after index from (holes skipped).
template <typename SerialOf>
void insertBySerial(std::vector<LayoutAnimationManager*>& list, std::size_t from, LayoutAnimationManager* m,
                    SerialOf serialOf) {
    std::size_t at = from;
    while (at < list.size() && (!list[at] || serialOf(list[at]) < serialOf(m)))
        ++at;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), m);
}

void removeFrom(std::vector<LayoutAnimationManager*>& list, const LayoutAnimationManager* m) {
    auto it = std::find(list.begin(), list.end(), m);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

}  // namespace

void LayoutAnimationManager::tickAll(float dt) {
    Registry& registry = current();
    auto& managers = registry.active;
    ++registry.tickDepth;
    const std::uint64_t tick = ++registry.ticks;
    const std::uint64_t frame = Director::getInstance().getFrameCount();
    // Those whose event is due, or all when the frame time changed, take their places for this pass.
    const bool sameTime = dt == registry.lastDt;
    registry.lastDt = dt;
    if (!registry.sleeping.empty()) {
        std::vector<LayoutAnimationManager*>& due = registry.due;
        due.clear();
        if (!sameTime) {
            due = registry.sleeping;
        } else {
            for (LayoutAnimationManager* m : registry.wheel[tick % registry.wheel.size()])
                if (m->wakeAt_ <= tick) due.push_back(m);
        }
        for (LayoutAnimationManager* manager : due) {
            manager->wake(tick - 1);
            manager->active_ = true;
            managers.insert(
                std::upper_bound(managers.begin(), managers.end(), manager,
                                 [](const LayoutAnimationManager* a, const LayoutAnimationManager* b) {
                                     return a->serial_ < b->serial_;
                                 }),
                manager);
        }
    }
    std::vector<LayoutAnimationManager*>& held = registry.held;
    held.clear();
    registry.mainPass = true;
    for (std::size_t i = 0; i < managers.size(); ++i) {
        LayoutAnimationManager* manager = managers[i];
        if (!manager) continue;
        registry.visiting = manager->serial_;
        if (!manager->running_ || !manager->root_) {
            manager->active_ = false;
            managers[i] = nullptr;
            continue;
        }
        if (!manager->root_->isRunning()) continue;
        if (manager->startedInFrame_ && frame == manager->startFrame_) continue;
        // The common case here, the rest in fire: time goes on, the values are written.
        if (manager->forecast_ && dt != manager->forecastDt_) manager->forecast_ = false;
        manager->elapsed_ += dt;
        const double time = manager->elapsed_ - manager->tween_;
        Node* hiddenBy = manager->running_->showsRoot ? nullptr : hiddenAt(manager->root_);
        manager->held_ = hiddenBy != nullptr;
        if (manager->held_) {
            held.push_back(manager);
            manager->heldTick_ = tick;
        } else if (!manager->settled_) {
            manager->apply(std::min(time, manager->running_->desc->length));
        }
        if (time + kTimelineEpsilon >= manager->nextEvent_) manager->fire(time);
        // A frame of it writes nothing while it is hidden (unless the events showed it again or moved
        // it: then it is visited on the next frame), and nothing at all once every track is settled.
        if (managers[i] == manager && manager->running_ && manager->root_ && manager->root_->isRunning()) {
            Node* watch = manager->settled_ ? nullptr : hiddenBy;
            if (manager->settled_ || (manager->held_ && hiddenAt(manager->root_) == hiddenBy)) {
                managers[i] = nullptr;
                manager->active_ = false;
                manager->sleep(tick, dt, watch);
            }
        }
    }
    registry.mainPass = false;
    // A layout a later timeline (or a callback) showed during this pass gets this frame's values too.
    for (std::size_t k = 0; k < held.size(); ++k) {
        LayoutAnimationManager* manager = held[k];
        if (!manager) continue;
        registry.visiting = manager->serial_;
        if (!manager->held_ || manager->asleep_) continue;  // asleep: still hidden (it is woken when shown)
        manager->held_ = false;
        if (manager->running_ && manager->root_ && manager->root_->isRunning() && isShown(manager->root_))
            manager->apply(std::min(manager->elapsed_ - manager->tween_, manager->running_->desc->length));
    }
    registry.visiting = std::numeric_limits<std::uint64_t>::max();
    if (--registry.tickDepth == 0) {
        managers.erase(std::remove(managers.begin(), managers.end(), nullptr), managers.end());
        auto& late = registry.joining;
        for (LayoutAnimationManager* manager : late) {
            if (!manager) continue;
            manager->active_ = false;
            manager->activate();
        }
        late.clear();
    }
}

namespace {

// Past this many ticks (a frame time of 0) a sleeper wakes to look again.
constexpr std::uint64_t kHorizon = 1u << 16;

// The ticks whose visit finds an event at that time due, the time added up as the visits add it; the
// horizon when none within it does.
std::uint64_t ticksUntil(double elapsed, float tween, float dt, double event) {
    std::uint64_t ticks = 0;
    while (ticks < kHorizon) {
        ++ticks;
        elapsed += dt;
        if (elapsed - tween + kTimelineEpsilon >= event) break;
    }
    return ticks;
}

double addTicks(double elapsed, float dt, std::uint64_t ticks) {
    for (; ticks > 0; --ticks)
        elapsed += dt;
    return elapsed;
}

}  // namespace

void LayoutAnimationManager::sleep(std::uint64_t tick, float dt, Node* hiddenBy) {
    Registry& registry = current();
    asleep_ = true;
    sleptAt_ = tick;
    sleepDt_ = dt;
    hiddenBy_ = hiddenBy;
    watchedRoot_ = root_;
    if (hiddenBy) hiddenBy->setWatched(true);
    root_->setWatched(true);
    sleepingSlot_ = registry.sleeping.size();
    registry.sleeping.push_back(this);
    quiet_ = hiddenBy != nullptr && mayLoopQuietly(dt);
    if (!quiet_) scheduleWake(tick, dt);
}

void LayoutAnimationManager::scheduleWake(std::uint64_t tick, float dt) {
    Registry& registry = current();
    if (!(forecast_ && forecastGeneration_ == generation_ && forecastEvent_ == nextEvent_ &&
          forecastDt_ == dt && wakeAt_ > tick)) {
        Count& c = countCache_;
        if (!(c.from == elapsed_ && c.tween == tween_ && c.dt == dt && c.event == nextEvent_))
            c = Count{elapsed_, tween_, dt, nextEvent_, ticksUntil(elapsed_, tween_, dt, nextEvent_)};
        wakeAt_ = tick + c.ticks;
        forecast_ = true;
        forecastGeneration_ = generation_;
        forecastEvent_ = nextEvent_;
        forecastDt_ = dt;
    }
    wheelSlot_ = registry.wheel[wakeAt_ % registry.wheel.size()].size();
    registry.wheel[wakeAt_ % registry.wheel.size()].push_back(this);
}

bool LayoutAnimationManager::mayLoopQuietly(float dt) {
    if (!running_ || running_->next != running_ || delegate_ || completedCallback_ || !(dt > 0.0f))
        return false;
    const SequenceDesc& desc = *running_->desc;
    if (!desc.sounds.empty() || !desc.callbacks.empty()) return false;
    Count& c = countCache_;
    if (!(c.from == elapsed_ && c.tween == tween_ && c.dt == dt && c.event == nextEvent_))
        c = Count{elapsed_, tween_, dt, nextEvent_, ticksUntil(elapsed_, tween_, dt, nextEvent_)};
    quietFirst_ = c.ticks;
    quietRound_ = ticksUntil(0.0, 0.0f, dt, desc.length);
    return quietFirst_ < kHorizon && quietRound_ < kHorizon;
}

double LayoutAnimationManager::quietTime(std::uint64_t ticks, std::uint64_t* rounds) const {
    if (ticks < quietFirst_) {
        *rounds = 0;
        return addTicks(elapsed_, sleepDt_, ticks);
    }
    *rounds = 1 + (ticks - quietFirst_) / quietRound_;
    return addTicks(0.0, sleepDt_, (ticks - quietFirst_) % quietRound_);
}

void LayoutAnimationManager::catchUpQuietly(std::uint64_t ticks) {
    std::uint64_t rounds = 0;
    const double time = quietTime(ticks, &rounds);
    if (rounds > 0) {
        // What the last end did: completed, then started the sequence again (complete and start).
        lastCompleted_ = running_;
        generation_ += 2;
        for (std::size_t k : running_->keyed) {
            Binding& b = running_->bindings[k];
            b.cursor = 0;
            b.settled = false;
            b.from = 1.0;
            b.until = 0.0;
        }
        elapsed_ = 0.0;
        tween_ = 0.0f;
        baseWritten_ = false;
        settled_ = false;
        nextSound_ = 0;
        nextCallback_ = 0;
        nextEvent_ = nextEventTime();
        startedInFrame_ = false;  // that frame is over
        if (root_) apply(0.0);
    }
    elapsed_ = time;
}

void LayoutAnimationManager::leaveQuietSleep() {
    if (!asleep_ || !quiet_) return;
    Registry& registry = current();
    const std::uint64_t through = sleptAt_ + ticksAsleep();
    catchUpQuietly(through - sleptAt_);
    quiet_ = false;
    sleptAt_ = through;
    forecast_ = false;
    scheduleWake(through, sleepDt_);
    // Its end is due in this tick, at its place still to come in the pass.
    if (registry.tickDepth > 0 && wakeAt_ <= registry.ticks) wakeInPlace();
}

std::uint64_t LayoutAnimationManager::ticksAsleep() const {
    const Registry& registry = current();
    std::uint64_t through = registry.ticks;
    if (registry.tickDepth > 0 && registry.mainPass && serial_ > registry.visiting) --through;
    return through > sleptAt_ ? through - sleptAt_ : 0;
}

void LayoutAnimationManager::wake(std::uint64_t through) {
    Registry& registry = current();
    // Out of both lists by its places in them, the last of each taking its place (their order is not kept).
    const auto drop = [this](std::vector<LayoutAnimationManager*>& list,
                             std::size_t LayoutAnimationManager::*slot) {
        const std::size_t at = this->*slot;
        if (at >= list.size() || list[at] != this) {
            removeFrom(list, this);  // not where it was put: never expected, but safe
            return;
        }
        LayoutAnimationManager* last = list.back();
        list[at] = last;
        last->*slot = at;
        list.pop_back();
    };
    drop(registry.sleeping, &LayoutAnimationManager::sleepingSlot_);
    const std::uint64_t ticks = through > sleptAt_ ? through - sleptAt_ : 0;
    if (quiet_) {
        quiet_ = false;
        asleep_ = false;
        catchUpQuietly(ticks);
        return;
    }
    drop(registry.wheel[wakeAt_ % registry.wheel.size()], &LayoutAnimationManager::wheelSlot_);
    Sum& s = sumCache_;
    if (!(s.from == elapsed_ && s.dt == sleepDt_ && s.ticks == ticks)) {
        double sum = elapsed_;
        for (std::uint64_t n = ticks; n > 0; --n)
            sum += sleepDt_;
        s = Sum{elapsed_, sleepDt_, ticks, sum};
    }
    elapsed_ = s.sum;
    asleep_ = false;
}

void LayoutAnimationManager::wakeInPlace() {
    Registry& registry = current();
    if (registry.tickDepth == 0) {
        wake(registry.ticks);
        activate();
        return;
    }
    const std::uint64_t tick = registry.ticks;
    if (registry.mainPass && serial_ > registry.visiting) {
        // Its place in this pass is still to come: it is visited there.
        wake(tick - 1);
        active_ = true;
        auto& managers = registry.active;
        std::size_t from = 0;
        while (from < managers.size() && (!managers[from] || managers[from]->serial_ <= registry.visiting))
            ++from;
        insertBySerial(managers, from, this, [](const LayoutAnimationManager* m) { return m->serial_; });
        return;
    }
    // Passed this frame, hidden: the second look still to come shows it if it is shown by then.
    wake(tick);
    if (heldTick_ != tick && (registry.mainPass || serial_ > registry.visiting)) {
        held_ = true;
        heldTick_ = tick;
        auto& held = registry.held;
        std::size_t from = held.size();
        while (from > 0 && (!held[from - 1] || held[from - 1]->serial_ > serial_))
            --from;
        held.insert(held.begin() + static_cast<std::ptrdiff_t>(from), this);
    }
    activate();  // joins the list after this tick
}

void LayoutAnimationManager::onWatchedNode(Node* node) {
    Registry& registry = current();
    std::vector<LayoutAnimationManager*> woken;
    for (LayoutAnimationManager* m : registry.sleeping)
        if (m->hiddenBy_ == node || m->watchedRoot_ == node) woken.push_back(m);
    if (woken.empty()) {
        node->setWatched(false);
        return;
    }
    std::sort(woken.begin(), woken.end(),
              [](const LayoutAnimationManager* a, const LayoutAnimationManager* b) {
                  return a->serial_ < b->serial_;
              });
    for (LayoutAnimationManager* manager : woken)
        if (manager->asleep_) manager->wakeInPlace();
}

double LayoutAnimationManager::getRunningTime() const {
    if (!running_) return 0.0;
    std::uint64_t rounds = 0;
    if (asleep_ && quiet_) return quietTime(ticksAsleep(), &rounds);
    return asleep_ ? addTicks(elapsed_, sleepDt_, ticksAsleep()) : elapsed_;
}

void LayoutAnimationManager::addTracks(Node* node, const std::string& sequence,
                                       const std::vector<PropertyTrack>& tracks, const Size& parentSize) {
    const SequenceDesc* desc = document_ ? document_->findSequence(sequence) : nullptr;
    if (!desc) return;  // the parser refuses animations of an undeclared sequence
    const auto index = static_cast<std::size_t>(desc - document_->sequences.data());
    auto it =
        std::find_if(nodes_.begin(), nodes_.end(), [node](const AnimatedNode& n) { return n.node == node; });
    if (it == nodes_.end()) {
        AnimatedNode n;
        n.node = node;
        n.sprite = dynamic_cast<Sprite*>(node);
        if (node != root_) node->retain();
        for (int p = 0; p < kPropertyCount; ++p)
            n.base[p] = readProperty(node, static_cast<AnimatedProperty>(p));
        if (n.sprite) n.baseFrame = n.sprite->getDisplayFrameName();
        nodes_.push_back(std::move(n));
        it = nodes_.end() - 1;
    }
    for (const PropertyTrack& t : tracks) {
        if (t.keyframes.empty()) continue;  // the parser refuses an empty track
        it->animates[static_cast<int>(t.property)] = true;
        it->tracks.push_back({index, Track{t.property, &t.keyframes, parentSize}});
    }
    for (Sequence& s : sequences_)
        s.bound = false;
}

void LayoutAnimationManager::addSequence(const SequenceDesc& desc, std::vector<LayoutCallback> callbacks) {
    callbacks.resize(desc.callbacks.size());
    Sequence sequence;
    sequence.desc = &desc;
    sequence.callbacks = std::move(callbacks);
    sequences_.push_back(std::move(sequence));
}

void LayoutAnimationManager::bind(Sequence& sequence) {
    sequence.bindings.clear();
    sequence.keyed.clear();
    const auto index = static_cast<std::size_t>(&sequence - sequences_.data());
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const AnimatedNode& n = nodes_[i];
        for (int p = 0; p < kPropertyCount; ++p) {
            if (!n.animates[p]) continue;
            auto property = static_cast<AnimatedProperty>(p);
            const Track* track = nullptr;
            for (const auto& entry : n.tracks)
                if (entry.first == index && entry.second.property == property) track = &entry.second;
            if (track) sequence.keyed.push_back(sequence.bindings.size());
            if (track && n.node == root_ && property == AnimatedProperty::Visible) sequence.showsRoot = true;
            sequence.bindings.push_back(Binding{i, property, track, 0, false});
        }
    }
    sequence.next = sequence.desc->next.empty() ? nullptr : find(sequence.desc->next);
    sequence.bound = true;
}

const std::string& LayoutAnimationManager::getRunningSequenceName() const {
    static const std::string none;
    return running_ ? running_->desc->name : none;
}

const std::string& LayoutAnimationManager::getLastCompletedSequenceName() const {
    static const std::string none;
    if (asleep_ && quiet_ && ticksAsleep() >= quietFirst_) return running_->desc->name;
    return lastCompleted_ ? lastCompleted_->desc->name : none;
}

bool LayoutAnimationManager::hasSequence(const std::string& name) const {
    return std::any_of(sequences_.begin(), sequences_.end(),
                       [&](const Sequence& s) { return s.desc->name == name; });
}

float LayoutAnimationManager::getSequenceLength(const std::string& name) const {
    for (const Sequence& s : sequences_)
        if (s.desc->name == name) return static_cast<float>(s.desc->length);
    return -1.0f;
}

std::vector<std::string> LayoutAnimationManager::getSequenceNames() const {
    std::vector<std::string> names;
    for (const Sequence& s : sequences_)
        names.push_back(s.desc->name);
    return names;
}

bool LayoutAnimationManager::runSequence(const std::string& name, float tweenDuration) {
    if (!root_) {
        logError("layout timeline: cannot run \"%s\", the layout's root node is gone", name.c_str());
        return false;
    }
    Sequence* found = find(name);
    if (!found) {
        logError("layout timeline: no sequence named \"%s\"", name.c_str());
        return false;
    }
    start(*found, tweenDuration);
    return true;
}

LayoutAnimationManager::Sequence* LayoutAnimationManager::find(const std::string& name) {
    for (Sequence& s : sequences_)
        if (s.desc->name == name) return &s;
    return nullptr;
}

void LayoutAnimationManager::start(Sequence& sequence, float tweenDuration) {
    Sequence* found = &sequence;
    if (!found->bound) bind(*found);
    for (std::size_t k : found->keyed) {
        Binding& b = found->bindings[k];
        b.cursor = 0;
        b.settled = false;
        b.from = 1.0;
        b.until = 0.0;
    }
    if (asleep_)
        wake(quiet_ ? sleptAt_ + ticksAsleep() : 0);  // starts again from 0 (a tween from where
                                                      // the rounds slept through left it)
    running_ = found;
    activate();
    elapsed_ = 0.0;
    tween_ = std::isfinite(tweenDuration) && tweenDuration > 0 ? tweenDuration : 0.0f;
    baseWritten_ = false;
    settled_ = false;
    nextSound_ = 0;
    nextCallback_ = 0;
    nextEvent_ = nextEventTime();
    ++generation_;
    Director& director = Director::getInstance();
    startedInFrame_ = director.isInFrame();
    startFrame_ = director.getFrameCount();
    if (tween_ > 0) {
        tweenFrom_.assign(nodes_.size() * kPropertyCount, TrackValue());
        tweenFromFrame_.assign(nodes_.size(), std::string());
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            const AnimatedNode& n = nodes_[i];
            for (int p = 0; p < kPropertyCount; ++p)
                if (n.animates[p])
                    tweenFrom_[i * kPropertyCount + p] =
                        readProperty(n.node, static_cast<AnimatedProperty>(p));
            if (n.animates[static_cast<int>(AnimatedProperty::Frame)] && n.sprite)
                tweenFromFrame_[i] = n.sprite->getDisplayFrameName();
        }
    } else {
        apply(0.0);
    }
}

void LayoutAnimationManager::stopSequence() {
    if (!running_) return;
    if (asleep_) wake(quiet_ ? sleptAt_ + ticksAsleep() : 0);  // leaves the ticker where it stands
    running_ = nullptr;
    ++generation_;
}

__attribute__((always_inline)) inline void LayoutAnimationManager::writeBinding(Binding& b, double time) {
    AnimatedNode& n = nodes_[b.node];
    const int p = static_cast<int>(b.property);
    if (b.track) {
        writeKeyed(b, time);
    } else if (b.property == AnimatedProperty::Frame) {
        writeFrame(n.sprite, n.baseFrame);
    } else {
        writeProperty(n.node, b.property, n.base[p]);
    }
}

// sampleTrack and writeProperty in one, without a value in between: most frames of a match write some
// hundred of these.
__attribute__((always_inline)) inline void LayoutAnimationManager::writeKeyed(Binding& b, double time) {
    AnimatedNode& n = nodes_[b.node];
    // The keyframe seekKeyframe finds (the last at or before the time, else the first) stays the same
    // from its own time (the first: from the start) until the next one's.
    const double at = time + kTimelineEpsilon;
    if (!(b.from <= at && at < b.until)) {
        const std::vector<Keyframe>& keys = *b.track->keys;
        const std::size_t found = seekKeyframe(keys, time, b.cursor);
        constexpr double kNever = std::numeric_limits<double>::infinity();
        b.cursor = found;
        b.from = found == 0 ? -kNever : keys[found].time;
        b.until = found + 1 < keys.size() ? keys[found + 1].time : kNever;
        b.a = &keys[found];
        b.z = found + 1 < keys.size() ? &keys[found + 1] : nullptr;
        b.span = b.z ? b.z->time - b.a->time : 0.0;
        if (b.property == AnimatedProperty::Position) {
            b.fromPoint = b.a->value.point.resolve(b.track->parentSize);
            b.toPoint = b.z ? b.z->value.point.resolve(b.track->parentSize) : b.fromPoint;
        }
    }
    const Keyframe& a = *b.a;
    // From the last keyframe on the value stays; once written it is left alone, as a base value is.
    const bool last = b.z == nullptr;
    if (last) b.settled = true;
    if (b.property == AnimatedProperty::Frame) {
        writeFrame(n.sprite, sampleFrame(*b.track->keys, time, &b.cursor));
        return;
    }
    const bool hold = last || at < a.time;
    const Keyframe& z = hold ? a : *b.z;
    const float t = hold ? 0.0f : timeline_detail::segmentProgress(a, b.span, time);
    const bool atEnd = !hold && t >= 1.0f;
    using timeline_detail::lerp;
    Node* node = n.node;
    switch (b.property) {
        case AnimatedProperty::Position: {
            const Vec2& from = b.fromPoint;
            if (hold) {
                node->setPosition(from);
            } else {
                const Vec2& to = b.toPoint;
                node->setPosition(atEnd ? to : Vec2(lerp(from.x, to.x, t), lerp(from.y, to.y, t)));
            }
            break;
        }
        case AnimatedProperty::Scale:
            if (hold || atEnd) {
                node->setScaleX(z.value.numbers[0]);
                node->setScaleY(z.value.numbers[1]);
            } else {
                node->setScaleX(lerp(a.value.numbers[0], z.value.numbers[0], t));
                node->setScaleY(lerp(a.value.numbers[1], z.value.numbers[1], t));
            }
            break;
        case AnimatedProperty::Rotation:
            node->setRotation(hold || atEnd ? z.value.numbers[0]
                                            : lerp(a.value.numbers[0], z.value.numbers[0], t));
            break;
        case AnimatedProperty::Opacity: {
            TrackValue v;
            v.number = hold || atEnd ? z.value.numbers[0] : lerp(a.value.numbers[0], z.value.numbers[0], t);
            writeProperty(node, AnimatedProperty::Opacity, v);
            break;
        }
        case AnimatedProperty::Visible:
            node->setVisible(atEnd ? z.value.flag : a.value.flag);
            break;
        case AnimatedProperty::Color:
            if (hold || atEnd) {
                node->setColor(z.value.color);
            } else {
                node->setColor(Color3B(curves::lerpByte(a.value.color.r, z.value.color.r, t),
                                       curves::lerpByte(a.value.color.g, z.value.color.g, t),
                                       curves::lerpByte(a.value.color.b, z.value.color.b, t)));
            }
            break;
        case AnimatedProperty::Frame:
            break;
    }
}

void LayoutAnimationManager::writeTweened(const Binding& b, float progress) {
    AnimatedNode& n = nodes_[b.node];
    const int p = static_cast<int>(b.property);
    if (b.property == AnimatedProperty::Frame) {
        // A frame switches when the tween is over.
        if (progress >= 1.0f)
            writeFrame(n.sprite, b.track ? sampleFrame(*b.track->keys, 0.0) : n.baseFrame);
        else
            writeFrame(n.sprite, tweenFromFrame_[b.node]);
        return;
    }
    const TrackValue target =
        b.track ? sampleTrack(b.property, *b.track->keys, b.track->parentSize, 0.0) : n.base[p];
    writeProperty(n.node, b.property,
                  blendValues(b.property, tweenFrom_[b.node * kPropertyCount + p], target, progress));
}

void LayoutAnimationManager::apply(double time) {
    // The same boundary rule as keyframes and lengths: a tween of a whole number of steps ends on its last.
    const bool tweening = elapsed_ + kTimelineEpsilon < tween_;
    Sequence& sequence = *running_;
    if (tweening) {
        const float progress = static_cast<float>(elapsed_ / tween_);
        for (const Binding& b : sequence.bindings)
            writeTweened(b, progress);
    } else if (!baseWritten_) {
        for (Binding& b : sequence.bindings)
            writeBinding(b, time);
        baseWritten_ = true;
        settled_ = std::all_of(sequence.keyed.begin(), sequence.keyed.end(),
                               [&](std::size_t k) { return sequence.bindings[k].settled; });
    } else {
        bool settled = true;
        for (std::size_t k : sequence.keyed) {
            Binding& b = sequence.bindings[k];
            if (!b.settled) writeKeyed(b, time);  // a keyed binding has its track
            settled = settled && b.settled;
        }
        settled_ = settled;
    }
}

double LayoutAnimationManager::nextEventTime() const {
    const SequenceDesc& desc = *running_->desc;
    double at = desc.length;
    if (nextSound_ < desc.sounds.size()) at = std::min(at, desc.sounds[nextSound_].time);
    if (nextCallback_ < desc.callbacks.size()) at = std::min(at, desc.callbacks[nextCallback_].time);
    return at;
}

void LayoutAnimationManager::fire(double time) {
    const SequenceDesc& desc = *running_->desc;
    // Callbacks, the delegate and the completed callback may release the root or this manager; both stay
    // alive until this tick is over.
    const std::uint64_t generation = generation_;
    Node* const root = root_;
    retain();
    root->retain();
    struct Keep {
        Ref* manager;
        Ref* root;
        ~Keep() {
            root->release();
            manager->release();
        }
    } keep{this, root};
    constexpr double never = std::numeric_limits<double>::infinity();
    while (true) {
        double soundTime = nextSound_ < desc.sounds.size() ? desc.sounds[nextSound_].time : never;
        double callbackTime =
            nextCallback_ < desc.callbacks.size() ? desc.callbacks[nextCallback_].time : never;
        bool sound = soundTime <= callbackTime;
        double at = sound ? soundTime : callbackTime;
        if (at == never || at > time + kTimelineEpsilon) break;
        if (sound) {
            const SoundKeyframe& s = desc.sounds[nextSound_++];
            AudioEngine::getInstance().playEffect(s.file, false, s.pitch, s.pan, s.gain);
        } else {
            const LayoutCallback& callback = running_->callbacks[nextCallback_++];
            if (callback) {
                callback(root_);
                if (generation != generation_ || !root_ || !root_->isRunning()) return;
            }
        }
    }
    nextEvent_ = nextEventTime();
    if (time + kTimelineEpsilon >= desc.length) complete();
}

void LayoutAnimationManager::setDelegate(LayoutAnimationDelegate* delegate) {
    delegate_ = delegate;
    if (delegate_) leaveQuietSleep();
}

void LayoutAnimationManager::setCompletedCallback(std::function<void(const std::string&)> callback) {
    completedCallback_ = std::move(callback);
    ++callbackVersion_;
    if (completedCallback_) leaveQuietSleep();
}

void LayoutAnimationManager::clearCompletedCallback() {
    completedCallback_ = nullptr;
    ++callbackVersion_;
}

void LayoutAnimationManager::complete() {
    // The names live in the shared document, which this manager keeps (and the tick keeps this manager).
    const Sequence* finished = running_;
    const std::string& name = finished->desc->name;
    running_ = nullptr;
    ++generation_;
    lastCompleted_ = finished;
    if (finished->next && root_) start(*finished->next, 0.0f);
    if (delegate_) delegate_->onSequenceCompleted(this, name);
    if (!completedCallback_) return;
    // The callback may replace or clear itself: it is taken out while it runs and put back unless it was.
    std::function<void(const std::string&)> callback = std::move(completedCallback_);
    completedCallback_ = nullptr;
    const std::uint64_t version = callbackVersion_;
    callback(name);
    if (callbackVersion_ == version) completedCallback_ = std::move(callback);
}

}  // namespace engine
