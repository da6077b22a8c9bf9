// A scale-9 (nine-patch) sprite: a frame stretched to any size, its corners kept, its edges stretched
// along one axis and its centre along both. The cap insets give the centre rectangle, in the frame's
// untrimmed space; an empty inset rectangle means the middle third of the frame.
//
// The preferred size is the content size. Missing frames or files log a warning and give an empty
// scale-9 sprite (not null) whose preferred size can still be set. GL thread.
#pragma once

#include <string>

#include "Engine/Scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());
    ~Scale9Sprite() override;

    // Shows another frame, keeping the preferred size (a scale-9 sprite that had none takes the frame's
    // size). False (unchanged, warning) when the frame is missing.
    bool setSpriteFrame(SpriteFrame* frame);
    bool setSpriteFrame(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return frame_; }
    const std::string& getSpriteFrameName() const;
    Texture2D* getTexture() const;

    // The untrimmed size of the frame.
    const Size& getOriginalSize() const { return originalSize_; }

    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    // Negative sizes are taken as 0.
    void setContentSize(const Size& size) override;

    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return capInsets_; }
    // The centre rectangle actually used: the cap insets, or the middle third when they are empty,
    // clamped into the frame.
    Rect getEffectiveCapInsets() const;
    // Widths of the left, centre and right columns and heights of the bottom, centre and top rows at the
    // current size; corners keep their size (shrinking when the size is below the corners' sum).
    void getSliceSizes(float columns[3], float rows[3]) const;

protected:
    Scale9Sprite() = default;

private:
    Scale9Sprite* initWith(SpriteFrame* frame, const Rect& capInsets);

    SpriteFrame* frame_ = nullptr;
    Size originalSize_;
    Rect capInsets_;
};

}  // namespace engine
