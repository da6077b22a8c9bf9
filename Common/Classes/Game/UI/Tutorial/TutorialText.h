// The tutorial's text box with an arrow and a pointer (popup kind 27). It ends with its confirm button
// or when the toll popup of the tutorial posts "FortressPayEnd": either way it is finished, its close
// code becomes "57" and it closes without announcing a close (its owner polls GetIsFinish).
// It reads the overlay's layout "common/ccbi/TutorialText.ccbi" under the same loader name,
// "TutorialText", in its own read. GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

class TutorialText : public PopUpBase {
public:
    static constexpr int kKind = 27;
    static constexpr int kOpenCode = 56;
    static constexpr const char* kPayEndNotification = "FortressPayEnd";

    static TutorialText* create();
    ~TutorialText() override;
    bool init() override;
    void onExit() override;

    void SetPopUp(bool showBox, int picture, const std::string& title, const std::string& content,
                  bool showArrow, const engine::Vec2& arrowPoint, float angle, bool showPointer,
                  const engine::Vec2& pointerPoint);
    void SetPopUpPointButton(const engine::Vec2& point);
    void ClosePopUp();
    bool GetIsFinish() const { return m_finished; }

    void onConfirm(engine::Ref* sender, engine::ControlEvent event);
    void onTutorialPass(engine::Ref*, engine::ControlEvent) {}

    engine::Node* GetBox() const { return _boxNode; }
    engine::Node* GetArrow() const { return _arrowNode; }
    engine::Node* GetPointer() const { return _pointNode; }
    engine::ControlButton* GetConfirmButton() const { return _confirmButton; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    Members GetDeclaredMembers() const override;

private:
    TutorialText() : PopUpBase(kKind, kOpenCode) {}
    void onPayEnd(engine::Ref*) { ClosePopUp(); }

    bool m_finished = false;
    engine::Node* _boxNode = nullptr;
    engine::Sprite* _imageSprite[4] = {nullptr, nullptr, nullptr, nullptr};
    engine::Label* _titleLabel = nullptr;
    engine::Label* _contentLabel = nullptr;
    engine::Node* _arrowNode = nullptr;
    engine::Node* _pointNode = nullptr;
    engine::ControlButton* _confirmButton = nullptr;
    // The overlay's nodes of the shared layout, taken so that the read binds every name.
    engine::Node* _btnTutorialPass = nullptr;
    engine::Node* _nodeSkipButton = nullptr;
    engine::Node* _tSkip = nullptr;
};
