// A sprite: a node that shows a rectangle of a texture, usually a frame of an atlas.
//
// The sprite keeps what it shows: the texture, the texture rectangle (in texture points, the picture's
// size before rotation), whether that rectangle is stored rotated in the texture, flips, and the frame
// it was last given; the renderer draws that. Its content size follows the frame's untrimmed size, or the
// rectangle's size when the rectangle is set directly.
//
// Factories never return null for a missing frame or file: they log a warning and return an empty
// sprite (no texture, zero size), so a screen built around it still works and a test can see the
// warning. Callers that must know whether a frame exists ask SpriteFrameCache::hasSpriteFrame first.
// GL thread.
#pragma once

#include <string>

#include "Engine/Scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    // An empty sprite: no texture, zero size.
    static Sprite* create();
    // The whole image of a file (through the texture cache).
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // The frame of that name from the sprite-frame cache.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    ~Sprite() override;

    bool init() override;
    // Re-initialisation: shows the frame or texture rectangle and puts the anchor back to the centre,
    // the colour to white, the opacity to 255 and the flips off. False (sprite unchanged, warning) when
    // the frame or file is missing.
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);

    // Shows a frame without touching anchor, colour or opacity. A null frame is ignored (warning).
    void setDisplayFrame(SpriteFrame* frame);
    void setSpriteFrame(SpriteFrame* frame) { setDisplayFrame(frame); }
    // The named frame from the cache; a missing name leaves the sprite as it is (warning).
    void setSpriteFrame(const std::string& name);
    // Whether the sprite shows that frame's texture and rectangle.
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    // A new (autoreleased) frame of what the sprite shows now.
    SpriteFrame* displayFrame() const;
    // The name of the frame last put on the sprite ("" when none, or after a texture replaced it).
    // A crop with setTextureRect keeps the name: the picture is still that frame's.
    const std::string& getDisplayFrameName() const { return frameName_; }

    // Crops: the rectangle of the current texture to show; content size becomes the rectangle's size
    // (or untrimmedSize when given). The rotated form keeps or sets how the rectangle lies in the texture.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }
    // Offset of the trimmed picture inside the untrimmed box (from the frame).
    const Vec2& getOffsetPosition() const { return offsetPosition_; }

    // Replaces the texture, keeping the rectangle; a sprite that had no texture shows all of the new one.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }

    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setFlippedX(bool flip) { flipX_ = flip; }
    void setFlippedY(bool flip) { flipY_ = flip; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    // Whether the sprite was made from a frame name or a file that does not exist (the renderer marks
    // the spot with a placeholder). A later frame or texture clears it.
    bool isMissingPicture() const { return missingPicture_; }

protected:
    Sprite() = default;
    // Applies texture, rectangle and frame, then resets anchor, colour, opacity and flips.
    void reset(Texture2D* texture, const Rect& rect, bool rotated, const Size& untrimmed, SpriteFrame* frame);

private:
    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offsetPosition_;
    bool flipX_ = false;
    bool flipY_ = false;
    bool missingPicture_ = false;
    std::string frameName_;
};

}  // namespace engine
