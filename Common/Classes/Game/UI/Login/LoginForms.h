// What the login screens share: the edit boxes they build in code over a placeholder node of their layout,
// the cards of the three starting lords (rows 1 to 3 of the "lord" table) and their choice, the layout's
// named timelines, and the notices a screen polls for their answer. GL thread only.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "Engine/Base/Geometry.h"
#include "Engine/Controls/EditBox.h"

namespace engine {
class ControlButton;
class Label;
class LayoutAnimationManager;
class Node;
class Sprite;
}  // namespace engine

class NoticePopUpUI;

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

// Shows or hides the node, if there is one.
void Show(engine::Node* node, bool visible);

// The choice of starting lord index (0 to 2): its frame (and its name, with names) shown and the others'
// hidden, the confirm button enabled. Its row number (1 to 3), or 0 for an index out of range (then
// nothing changes).
int ChooseStartingLord(int index, engine::ControlButton* confirm,
                       engine::Sprite* const (&frames)[kStartingLords],
                       engine::Label* const (*names)[kStartingLords] = nullptr);

// Runs the layout's named timeline; ended hears the end of every timeline from then on. False (logged)
// when the layout has no timeline of that name (then nothing runs).
bool RunTimeline(engine::LayoutAnimationManager* animations, const std::string& name,
                 std::function<void(const std::string&)> ended);
// Whether the timeline is a lord's choice ("Select1" to "Select3").
bool IsChoiceTimeline(const std::string& timeline);
// Whether the timeline last run is a lord's choice ("Select1" to "Select3") and still running.
bool IsChoiceRunning(const engine::LayoutAnimationManager* animations, const std::string& timeline);

// The way from the login panels to the starting lord's: the nodes given hidden, the nickname box retired,
// the background and the lord panel shown.
void OpenLordPanel(std::initializer_list<engine::Node*> hidden, engine::EditBox* nicknameBox,
                   engine::Node* background, engine::Node* panel);
// The chosen starting lord (1 to 3) sent to the lobby, the spinner over owner; the lobby's start-up then
// opens the system tutorial for the new player.
void SendStartingLord(engine::Node* owner, int lord);

// The nickname typed in the box; empty without a box.
std::string Nickname(const engine::EditBox* box);
// The nickname box leaves the screen for good: its delegate cleared, removed from its parent.
void RetireNicknameBox(engine::EditBox* box);

// A numbered notice over owner whose answer the screen polls (TakeAnswer), held (retained) in slot; null
// when it cannot open.
NoticePopUpUI* OpenPolledNotice(int kind, engine::Node* owner, NoticePopUpUI*& slot);
// Whether the held notice has been answered (a button pressed, or the notice taken away): then it is
// closed and released and *ok says whether its OK was pressed. False while it is open or when none is held.
bool TakeAnswer(NoticePopUpUI*& slot, bool* ok = nullptr);

}  // namespace LoginForms
