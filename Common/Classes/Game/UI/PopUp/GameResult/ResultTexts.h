// Small helpers of the result screens: texts by key, texts used as formats (through the checked
// formatter, cut to the 255 characters the screens show), and null-safe node setters.
// GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Util/Formatting.h"

namespace engine {
class ControlButton;
class Label;
class Node;
class Sprite;
class SpriteFrame;
}  // namespace engine

namespace ResultTexts {

constexpr std::size_t kMaxFormatted = 255;

// The text of a key in the current language (the key itself when there is none).
std::string Text(const char* key);
// The text cut to at most kMaxFormatted bytes, never inside a UTF-8 sequence.
std::string Cut(const std::string& text);
// The key's text used as a format with the values, through the checked formatter, then cut.
template <typename... Args>
std::string Format(const char* key, const Args&... args) {
    return Cut(FormatString(Text(key), args...));
}

void SetLabel(engine::Label* label, const std::string& text);
void SetVisible(engine::Node* node, bool visible);
void SetEnabled(engine::ControlButton* button, bool enabled);
// Shows the named frame when the sprite-frame cache has it, keeping the sprite's anchor and scale; a
// name the cache does not know (tried again with ".png" appended) leaves the sprite as it is. Returns
// whether a frame was shown.
bool SetFrame(engine::Sprite* sprite, const std::string& name);
// Re-initialises the sprite with a band of the frame: rows cut to height around its vertical centre
// (vertical), or columns cut to width around its horizontal centre (never more than the frame has); the
// frame's texture and rotation.
void CropFrameHeight(engine::Sprite* sprite, engine::SpriteFrame* frame, float height);
void CropFrameWidth(engine::Sprite* sprite, engine::SpriteFrame* frame, float width);

}  // namespace ResultTexts
