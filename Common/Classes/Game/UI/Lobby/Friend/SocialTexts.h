// Small helpers of the friend screens: texts by key, null-safe label, visibility and button setters,
// sprite frames by name (nothing when the frame is missing), the lord's picture with its grade stars,
// and the national flag of a country code. GL thread only.
#pragma once

#include <string>

namespace engine {
class ControlButton;
class Label;
class Node;
class Sprite;
}  // namespace engine

namespace SocialTexts {

std::string Text(const char* key);
// The text of a key the server sends, or the key itself when no text has it.
std::string TextOrKey(const std::string& key);
void SetLabel(engine::Label* label, const std::string& text);
void SetVisible(engine::Node* node, bool visible);
void SetEnabled(engine::ControlButton* button, bool enabled);
// Shows the frame of that name, keeping the sprite's anchor and scale; false (nothing changes) when the
// frame is not loaded.
bool SetFrame(engine::Sprite* sprite, const std::string& name);
// The "lord" row of lordId: its picture cut to the middle `width` points of the frame, and the grade's
// stars ("lobby_playerbar_star_<grade>.png", anchor (0, 0.5); hidden when there is no such frame). An
// unknown lord leaves both as they are.
void SetLordPicture(engine::Sprite* picture, engine::Sprite* grade, int lordId, float width);
// The flag of the "countrycode" row of the code (its second column).
void SetFlag(engine::Sprite* flag, const std::string& countryCode);

}  // namespace SocialTexts
