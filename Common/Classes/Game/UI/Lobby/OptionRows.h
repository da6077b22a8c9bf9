// What the two options popups (OptionUI and its platform variant OptionUIU8) share: the sound toggles, the
// national flag's request, and the coupon's box, request and result line. The popups keep their own
// request state and buttons; these act on the members they pass. GL thread only.
#pragma once

namespace engine {
class ControlButton;
class EditBox;
class EditBoxDelegate;
class Label;
class Node;
}  // namespace engine

namespace OptionRows {

// The toggles lit while their sound is on.
void ShowEffect(engine::ControlButton* toggle);
void ShowBgm(engine::ControlButton* toggle);
// A press of a toggle: the click, the sound switched (the lobby's music stops or starts again), the toggle
// lit as it is now.
void ToggleEffect(engine::ControlButton* toggle);
void ToggleBgm(engine::ControlButton* toggle);

// Asks the lobby to show the national flag if it is hidden, or to hide it; the spinner over owner and the
// toggle lit as asked until the answer sets it.
void AskFlag(engine::Node* owner, engine::ControlButton* toggle);

// The coupon box, made once over layer (the placeholder) inside holder and held (retained) in box, with up
// to maxLength characters; emptied, the result line hidden.
void ResetCoupon(engine::Node* holder, const engine::Node* layer, int maxLength,
                 engine::EditBoxDelegate* delegate, engine::EditBox*& box, engine::Label* result);
// Sends the coupon typed in the box, the spinner over owner.
void SendCoupon(engine::Node* owner, const engine::EditBox* box);
// The line of the coupon's answer for the lobby's status and result: 0 invalid, 1 over the limit, 2 used
// already, 3 taken; -1 for an answer without a line.
int CouponLine(int status, int result);
// That line shown (0 to 3; another shows the line without changing its text); the box emptied.
void ShowCouponLine(engine::EditBox* box, engine::Label* result, int line);

}  // namespace OptionRows
