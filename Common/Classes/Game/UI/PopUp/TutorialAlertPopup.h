// The question whether to skip the tutorial, as a plain layer with OK and cancel; its two flags are the
// answer. Layout "common/ccbi/TutorialAlertPopup.ccbi", loader "TutorialAlertPopup". GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
}  // namespace engine

class TutorialAlertPopup : public engine::Layer,
                           public engine::LayoutMemberAssigner,
                           public engine::LayoutSelectorResolver,
                           public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/TutorialAlertPopup.ccbi";
    static constexpr const char* kLoaderName = "TutorialAlertPopup";

    static TutorialAlertPopup* create();
    // Reads the layout for the owner; not yet added to any parent.
    static TutorialAlertPopup* Load(engine::Node* owner);
    ~TutorialAlertPopup() override;
    void onEnter() override;

    void onBtn_ok(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_cancel(engine::Ref* sender, engine::ControlEvent event);
    bool IsOkPressed() const { return m_ok; }
    bool IsCancelPressed() const { return m_cancel; }
    engine::Label* GetQuestion() const { return _tQuestion; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    Members GetDeclaredMembers() const override;

private:
    TutorialAlertPopup() = default;

    bool m_ok = false;
    bool m_cancel = false;
    engine::Label* _tQuestion = nullptr;
    engine::ControlButton* _btnOK = nullptr;
    engine::ControlButton* _btnCancel = nullptr;
};
