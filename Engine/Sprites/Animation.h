// Frame animation: an animation is a list of sprite frames, each lasting a number of delay units;
// Animate is the interval action that shows them on a sprite.
//
// Timing is by host time only. Frame i is shown from the moment the units of the frames before it have
// elapsed (start_i = units before i × delay per unit, per loop), compared with a tolerance of
// kActionTimeEpsilon so a start that is an exact multiple of the frame step is reached on that frame
// despite rounding. The action ends on the frame where its duration (total units × delay × loops) has
// elapsed, showing the last frame, or the sprite's original frame when restoreOriginalFrame is set.
// GL thread.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Engine/Base/Ref.h"
#include "Engine/Scene/Action.h"

namespace engine {

class Sprite;
class SpriteFrame;

class Animation : public Ref {
public:
    struct Frame {
        SpriteFrame* spriteFrame;  // retained by the animation
        float delayUnits;
    };

    static Animation* create();
    // Every frame lasts one unit of delayPerUnit seconds. Null entries are skipped with a warning.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    ~Animation() override;

    // Adds a frame of one unit (or delayUnits units). Null or a non-positive unit count is refused.
    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1.0f);
    // Adds the named frame of the sprite-frame cache; false (warning) when it is missing.
    bool addSpriteFrameWithName(const std::string& name, float delayUnits = 1.0f);

    const std::vector<Frame>& getFrames() const { return frames_; }
    std::size_t getFrameCount() const { return frames_.size(); }
    float getTotalDelayUnits() const { return totalUnits_; }
    // Seconds per delay unit; negative values are taken as 0.
    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds > 0 ? seconds : 0.0f; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    // One loop's length in seconds.
    float getDuration() const { return totalUnits_ * delayPerUnit_; }
    // How many times Animate plays the frames (at least 1).
    void setLoops(unsigned loops) { loops_ = loops == 0 ? 1 : loops; }
    unsigned getLoops() const { return loops_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

private:
    Animation() = default;

    std::vector<Frame> frames_;
    float totalUnits_ = 0.0f;
    float delayPerUnit_ = 0.0f;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

// Animations by name. The cache retains what it holds.
class AnimationCache {
public:
    static AnimationCache& getInstance();

    AnimationCache(const AnimationCache&) = delete;
    AnimationCache& operator=(const AnimationCache&) = delete;

    void addAnimation(Animation* animation, const std::string& name);
    // Null (and a warning) when no animation has that name.
    Animation* animationByName(const std::string& name) const;
    void removeAnimationByName(const std::string& name);
    void removeAllAnimations();
    std::size_t getAnimationCount() const { return animations_.size(); }

private:
    AnimationCache() = default;
    std::map<std::string, Animation*> animations_;
};

class Animate : public ActionInterval {
public:
    // Null (with a warning) for a null animation. An animation without frames gives an action that
    // lasts its duration and shows nothing.
    static Animate* create(Animation* animation);
    ~Animate() override;

    // The target must be a Sprite; another node gets nothing shown (warning).
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

    Animation* getAnimation() const { return animation_; }
    // Index of the frame shown last (-1 before the first).
    int getCurrentFrameIndex() const { return currentFrame_; }
    // Index of the frame due at progress t of the whole action (all loops); -1 without frames.
    int frameIndexAt(float t) const;

private:
    Animate() = default;
    // The frame and loop due at progress t.
    void locate(float t, int& index, int& loop) const;

    Animation* animation_ = nullptr;
    // Start of each frame within one loop, in delay units.
    std::vector<double> startUnits_;
    Sprite* sprite_ = nullptr;
    SpriteFrame* originalFrame_ = nullptr;  // retained while running
    int currentFrame_ = -1;
    int currentLoop_ = -1;
};

}  // namespace engine
