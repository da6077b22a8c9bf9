// The title-and-text confirmation of a match with one or two buttons (no popup kind of its own, so it
// is dimmed; opened as popup type 30; "PopUp" 62 open, 63 close). Answer 0 confirm, 1 cancel.
// Layout "common/ccbi/IngamePopUpMessage.ccbi", loader "IngamePopUpMessage". GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"

namespace engine {
class ControlButton;
class Label;
}  // namespace engine

class IngamePopUpMessage : public PopUpBase {
public:
    static constexpr int kKind = 0;
    static constexpr int kOpenCode = 62;

    static IngamePopUpMessage* create();
    ~IngamePopUpMessage() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Two buttons show confirm and cancel; otherwise the centre confirm alone.
    void SetPopUp(const std::string& title, const std::string& text, bool twoButtons);

    void onConfirm(engine::Ref* sender, engine::ControlEvent event);
    void onCancel(engine::Ref* sender, engine::ControlEvent event);

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    Members GetDeclaredMembers() const override;

private:
    IngamePopUpMessage() : PopUpBase(kKind, kOpenCode) {}
    void Answer(int answer, int sound);

    engine::Label* _contentLabel = nullptr;
    engine::Label* _tTitle = nullptr;
    engine::Label* _tTitle_s = nullptr;
    engine::ControlButton* _cancelButton = nullptr;
    engine::ControlButton* _confirmButton = nullptr;
    engine::ControlButton* _confirmButtonCenter = nullptr;
};
