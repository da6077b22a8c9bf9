// What the login screens share: the edit boxes they build in code over a placeholder node of their layout,
// and the cards of the three starting lords (rows 1 to 3 of the "lord" table). GL thread only.
#pragma once

#include <string>

#include "Engine/Base/Geometry.h"
#include "Engine/Controls/EditBox.h"

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

namespace LoginForms {

constexpr int kStartingLords = 3;

struct EditBoxStyle {
    const char* frame = "frame_input_m.png";  // the nine-patch background's sprite frame
    unsigned char backgroundOpacity = 0;
    const char* font = "Helvetica-Bold";
    float fontSize = 22.0f;
    engine::Color3B fontColor{255, 255, 255};
    const char* placeholderKey = nullptr;  // a text key; none: no placeholder
    engine::Color3B placeholderColor{118, 90, 56};
    int maxLength = 8;
    float scale = 1.0f;
    engine::KeyboardReturnType returnType = engine::KeyboardReturnType::Done;
    engine::EditBoxInputFlag inputFlag = engine::EditBoxInputFlag::Sensitive;
    engine::EditBoxInputMode inputMode = engine::EditBoxInputMode::SingleLine;
};

// An edit box of the placeholder's content size at its position, not yet added anywhere; null (logged)
// without a placeholder.
engine::EditBox* MakeEditBox(const engine::Node* placeholder, const EditBoxStyle& style,
                             engine::EditBoxDelegate* delegate);

// The "lord" row at position n (1 to 3): its portrait set on the sprite (style 2), its name on the label.
// False when the row is missing.
bool FillStartingLord(int n, engine::Sprite* portrait, engine::Label* name);
// The same with the card's grade: the name coloured by grade, background "card_bg_<grade>.png" and frame
// "card_frame_<grade>.png".
bool FillStartingLordCard(int n, engine::Sprite* portrait, engine::Label* name, engine::Sprite* background,
                          engine::Sprite* frame);
// The name and portrait of the deck general in slot k (0 to 4) of lord row n; false when missing.
bool FillDeckGeneral(int n, int k, engine::Sprite* portrait, engine::Label* name);

// Text of a key through the text manager.
std::string Text(const char* key);

}  // namespace LoginForms
