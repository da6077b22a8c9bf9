#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Base/Context.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Base/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Engine/Sprites/Sprite.h"

namespace engine {

namespace {

constexpr int kPropertyCount = 7;

// Per context (each has its own director): every live manager, in creation order (destroyed ones are
// nulled and compacted after a tick), the depth of the tick under way and the director's ticker.
struct Registry {
    std::vector<LayoutAnimationManager*> managers;
    int tickDepth = 0;
    int tickerId = 0;
};
Registry& current() {
    static ContextLocal<Registry> registries;
    return registries.get();
}
std::vector<LayoutAnimationManager*>& registry() {
    return current().managers;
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
            if (auto* sprite = dynamic_cast<Sprite*>(node)) v.frame = sprite->getDisplayFrameName();
            break;
    }
    return v;
}

void writeProperty(Node* node, AnimatedProperty property, const TrackValue& v) {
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
            if (auto* sprite = dynamic_cast<Sprite*>(node))
                if (!v.frame.empty() && sprite->getDisplayFrameName() != v.frame)
                    sprite->setSpriteFrame(v.frame);
            break;
    }
}

// The frame name sampleTrack gives for a Frame track, without copying it.
const std::string& sampleFrame(const std::vector<ResolvedKeyframe>& keys, double time) {
    static const std::string none;
    if (keys.empty()) return none;
    if (time + kTimelineEpsilon < keys.front().time) return keys.front().value.frame;
    std::size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= time + kTimelineEpsilon)
        ++i;
    if (i + 1 >= keys.size()) return keys[i].value.frame;
    const ResolvedKeyframe& a = keys[i];
    const ResolvedKeyframe& b = keys[i + 1];
    double span = b.time - a.time;
    float t = span <= 0 ? 1.0f : static_cast<float>((time - a.time) / span);
    // A frame switches when the eased progress reaches 1 (blendValues).
    return applyEasing(a.easing, a.rate, t) >= 1.0f ? b.value.frame : a.value.frame;
}

void writeFrame(Node* node, const std::string& frame) {
    if (frame.empty()) return;
    if (auto* sprite = dynamic_cast<Sprite*>(node))
        if (sprite->getDisplayFrameName() != frame) sprite->setSpriteFrame(frame);
}

}  // namespace

struct LayoutAnimationManager::RootLink : public Ref {
    LayoutAnimationManager* manager = nullptr;
    // Runs while the root is being destroyed: the manager holds no reference on its root, so the root's
    // entry is dropped before the manager goes, or the manager would release the dying root again.
    ~RootLink() override {
        for (AnimatedNode& n : manager->nodes_)
            if (n.node == manager->root_) n.node = nullptr;
        manager->root_ = nullptr;
        manager->release();
    }
};

LayoutAnimationManager* LayoutAnimationManager::createFor(Node* root) {
    auto* manager = new LayoutAnimationManager();
    manager->root_ = root;
    auto* link = new RootLink();
    link->manager = manager;  // the link owns the manager's first reference
    root->setUserObject(link);
    link->release();
    registry().push_back(manager);
    installTicker();
    return manager;
}

LayoutAnimationManager::~LayoutAnimationManager() {
    auto& managers = registry();
    auto it = std::find(managers.begin(), managers.end(), this);
    if (it != managers.end()) {
        if (current().tickDepth > 0)
            *it = nullptr;
        else
            managers.erase(it);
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
}

void LayoutAnimationManager::tickAll(float dt) {
    auto& managers = registry();
    ++current().tickDepth;
    const std::size_t count = managers.size();
    for (std::size_t i = 0; i < count; ++i) {
        LayoutAnimationManager* manager = managers[i];
        if (!manager || !manager->running_ || !manager->root_ || !manager->root_->isRunning()) continue;
        // Callbacks may release the root or the manager; both stay alive until this tick is over.
        Node* root = manager->root_;
        manager->retain();
        root->retain();
        manager->tick(dt);
        root->release();
        manager->release();
    }
    if (--current().tickDepth == 0)
        managers.erase(std::remove(managers.begin(), managers.end(), nullptr), managers.end());
}

void LayoutAnimationManager::addSequence(const SequenceDesc& desc, std::vector<LayoutCallback> callbacks) {
    callbacks.resize(desc.callbacks.size());
    sequences_.push_back(Sequence{desc, std::move(callbacks)});
    boundSequence_ = nullptr;
}

void LayoutAnimationManager::addTracks(Node* node, const std::string& sequence, std::vector<Track> tracks) {
    auto it =
        std::find_if(nodes_.begin(), nodes_.end(), [node](const AnimatedNode& n) { return n.node == node; });
    if (it == nodes_.end()) {
        AnimatedNode n;
        n.node = node;
        if (node != root_) node->retain();
        for (int p = 0; p < kPropertyCount; ++p)
            n.base[p] = readProperty(node, static_cast<AnimatedProperty>(p));
        nodes_.push_back(std::move(n));
        it = nodes_.end() - 1;
    }
    for (const Track& t : tracks)
        it->animates[static_cast<int>(t.property)] = true;
    auto& list = it->tracks[sequence];
    list.insert(list.end(), tracks.begin(), tracks.end());
    boundSequence_ = nullptr;
}

const std::vector<LayoutAnimationManager::Binding>& LayoutAnimationManager::bindings() {
    if (boundSequence_ == running_) return bindings_;
    bindings_.clear();
    boundSequence_ = running_;
    if (!running_) return bindings_;
    const std::string& name = running_->desc.name;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const AnimatedNode& n = nodes_[i];
        auto tracksIt = n.tracks.find(name);
        const std::vector<Track>* tracks = tracksIt == n.tracks.end() ? nullptr : &tracksIt->second;
        for (int p = 0; p < kPropertyCount; ++p) {
            if (!n.animates[p]) continue;
            auto property = static_cast<AnimatedProperty>(p);
            const Track* track = nullptr;
            if (tracks)
                for (const Track& t : *tracks)
                    if (t.property == property) track = &t;
            bindings_.push_back(Binding{i, property, track ? &track->keys : nullptr});
        }
    }
    return bindings_;
}

const std::string& LayoutAnimationManager::getRunningSequenceName() const {
    static const std::string none;
    return running_ ? running_->desc.name : none;
}

bool LayoutAnimationManager::hasSequence(const std::string& name) const {
    return std::any_of(sequences_.begin(), sequences_.end(),
                       [&](const Sequence& s) { return s.desc.name == name; });
}

float LayoutAnimationManager::getSequenceLength(const std::string& name) const {
    for (const Sequence& s : sequences_)
        if (s.desc.name == name) return static_cast<float>(s.desc.length);
    return -1.0f;
}

std::vector<std::string> LayoutAnimationManager::getSequenceNames() const {
    std::vector<std::string> names;
    for (const Sequence& s : sequences_)
        names.push_back(s.desc.name);
    return names;
}

bool LayoutAnimationManager::runSequence(const std::string& name, float tweenDuration) {
    if (!root_) {
        logError("layout timeline: cannot run \"%s\", the layout's root node is gone", name.c_str());
        return false;
    }
    const Sequence* found = nullptr;
    for (const Sequence& s : sequences_)
        if (s.desc.name == name) found = &s;
    if (!found) {
        logError("layout timeline: no sequence named \"%s\"", name.c_str());
        return false;
    }
    running_ = found;
    elapsed_ = 0.0;
    tween_ = std::isfinite(tweenDuration) && tweenDuration > 0 ? tweenDuration : 0.0f;
    nextSound_ = 0;
    nextCallback_ = 0;
    ++generation_;
    Director& director = Director::getInstance();
    startedInFrame_ = director.isInFrame();
    startFrame_ = director.getFrameCount();
    if (tween_ > 0) {
        tweenFrom_.assign(nodes_.size() * kPropertyCount, TrackValue());
        for (std::size_t i = 0; i < nodes_.size(); ++i)
            for (int p = 0; p < kPropertyCount; ++p)
                if (nodes_[i].animates[p])
                    tweenFrom_[i * kPropertyCount + p] =
                        readProperty(nodes_[i].node, static_cast<AnimatedProperty>(p));
    } else {
        apply(0.0);
    }
    return true;
}

void LayoutAnimationManager::stopSequence() {
    if (!running_) return;
    running_ = nullptr;
    ++generation_;
}

void LayoutAnimationManager::apply(double time) {
    // The same boundary rule as keyframes and lengths: a tween of a whole number of steps ends on its last.
    const bool tweening = elapsed_ + kTimelineEpsilon < tween_;
    const float tweenProgress = tweening ? static_cast<float>(elapsed_ / tween_) : 1.0f;
    for (const Binding& b : bindings()) {
        AnimatedNode& n = nodes_[b.node];
        const int p = static_cast<int>(b.property);
        if (tweening) {
            TrackValue target = b.keys ? sampleTrack(b.property, *b.keys, 0.0) : n.base[p];
            target = blendValues(b.property, tweenFrom_[b.node * kPropertyCount + p], target, tweenProgress);
            writeProperty(n.node, b.property, target);
        } else if (!b.keys) {
            writeProperty(n.node, b.property, n.base[p]);
        } else if (b.property == AnimatedProperty::Frame) {
            writeFrame(n.node, sampleFrame(*b.keys, time));
        } else {
            writeProperty(n.node, b.property, sampleTrack(b.property, *b.keys, time));
        }
    }
}

void LayoutAnimationManager::tick(float dt) {
    if (!running_) return;
    Director& director = Director::getInstance();
    if (startedInFrame_ && director.getFrameCount() == startFrame_) return;
    const std::uint64_t generation = generation_;
    elapsed_ += dt;
    const SequenceDesc& desc = running_->desc;
    const double time = elapsed_ - tween_;
    apply(std::min(time, desc.length));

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
    if (time + kTimelineEpsilon >= desc.length) complete();
}

void LayoutAnimationManager::complete() {
    const std::string name = running_->desc.name;
    const std::string next = running_->desc.next;
    running_ = nullptr;
    ++generation_;
    lastCompleted_ = name;
    if (!next.empty()) runSequence(next);
    if (delegate_) delegate_->onSequenceCompleted(this, name);
    auto callback = completedCallback_;  // a copy: the callback may replace itself
    if (callback) callback(name);
}

}  // namespace engine
