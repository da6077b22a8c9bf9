#include "Engine/Sprites/Animation.h"
#include "Engine/Base/Context.h"

#include <cmath>

#include "Engine/Base/Log.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace engine {

// --- Animation ------------------------------------------------------------------------------------

Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames)
        animation->addSpriteFrame(frame);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

Animation::~Animation() {
    for (Frame& f : frames_)
        f.spriteFrame->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
    if (!frame) {
        logWarning("Animation: null frame skipped");
        return;
    }
    if (!(delayUnits > 0.0f) || !std::isfinite(delayUnits)) {
        logWarning("Animation: frame '%s' with %g delay units skipped", frame->getName().c_str(), delayUnits);
        return;
    }
    frame->retain();
    frames_.push_back({frame, delayUnits});
    totalUnits_ += delayUnits;
}

bool Animation::addSpriteFrameWithName(const std::string& name, float delayUnits) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) return false;
    addSpriteFrame(frame, delayUnits);
    return true;
}

// --- AnimationCache -------------------------------------------------------------------------------

AnimationCache& AnimationCache::getInstance() {
    static ContextLocal<AnimationCache*> instances;
    AnimationCache*& instance = instances.get();
    if (instance == nullptr) instance = new AnimationCache();
    return *instance;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) {
        logWarning("AnimationCache: null animation for '%s' refused", name.c_str());
        return;
    }
    animation->retain();
    auto it = animations_.find(name);
    if (it != animations_.end()) {
        it->second->release();
        it->second = animation;
    } else {
        animations_[name] = animation;
    }
}

Animation* AnimationCache::animationByName(const std::string& name) const {
    auto it = animations_.find(name);
    if (it == animations_.end()) {
        logWarning("AnimationCache: animation '%s' not found", name.c_str());
        return nullptr;
    }
    return it->second;
}

void AnimationCache::removeAnimationByName(const std::string& name) {
    auto it = animations_.find(name);
    if (it == animations_.end()) return;
    Animation* animation = it->second;
    animations_.erase(it);
    animation->release();
}

void AnimationCache::removeAllAnimations() {
    std::map<std::string, Animation*> old;
    old.swap(animations_);
    for (auto& entry : old)
        entry.second->release();
}

// --- Animate --------------------------------------------------------------------------------------

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        logWarning("Animate: no animation");
        return nullptr;
    }
    auto* action = new Animate();
    action->initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
    animation->retain();
    action->animation_ = animation;
    double units = 0.0;
    for (const Animation::Frame& f : animation->getFrames()) {
        action->startUnits_.push_back(units);
        units += f.delayUnits;
    }
    action->autorelease();
    return action;
}

Animate::~Animate() {
    safeRelease(originalFrame_);
    safeRelease(animation_);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    safeRelease(originalFrame_);
    sprite_ = dynamic_cast<Sprite*>(target);
    if (!sprite_ && target) logWarning("Animate: the target is not a sprite; nothing is shown");
    if (sprite_ && animation_->getRestoreOriginalFrame()) {
        originalFrame_ = sprite_->displayFrame();
        originalFrame_->retain();
    }
    currentFrame_ = -1;
    currentLoop_ = -1;
}

void Animate::locate(float t, int& index, int& loop) const {
    index = -1;
    loop = 0;
    if (startUnits_.empty()) return;
    const int last = static_cast<int>(startUnits_.size()) - 1;
    const unsigned loops = animation_->getLoops();
    if (t >= 1.0f) {
        index = last;
        loop = static_cast<int>(loops) - 1;
        return;
    }
    if (t < 0.0f) t = 0.0f;
    // Position in delay units from the start of the whole action, then within the current loop.
    const double totalUnits = animation_->getTotalDelayUnits();
    const double delay = animation_->getDelayPerUnit();
    const double epsilonUnits = delay > 0.0 ? kActionTimeEpsilon / delay : 0.0;
    const double position = static_cast<double>(t) * totalUnits * loops;
    const double loopNumber = std::floor((position + epsilonUnits) / totalUnits);
    if (loopNumber >= loops) {
        index = last;
        loop = static_cast<int>(loops) - 1;
        return;
    }
    const double inLoop = position - loopNumber * totalUnits;
    index = 0;
    for (std::size_t i = 1; i < startUnits_.size(); ++i) {
        if (inLoop + epsilonUnits >= startUnits_[i]) index = static_cast<int>(i);
    }
    loop = static_cast<int>(loopNumber);
}

int Animate::frameIndexAt(float t) const {
    int index = -1;
    int loop = 0;
    locate(t, index, loop);
    return index;
}

void Animate::update(float t) {
    if (!sprite_ || startUnits_.empty()) return;
    int index = -1;
    int loop = 0;
    locate(t, index, loop);
    if (index == currentFrame_ && loop == currentLoop_) return;
    currentFrame_ = index;
    currentLoop_ = loop;
    sprite_->setDisplayFrame(animation_->getFrames()[static_cast<std::size_t>(index)].spriteFrame);
}

void Animate::stop() {
    if (sprite_ && originalFrame_ && animation_->getRestoreOriginalFrame()) {
        sprite_->setDisplayFrame(originalFrame_);
    }
    safeRelease(originalFrame_);
    sprite_ = nullptr;
    ActionInterval::stop();
}

}  // namespace engine
