// The small help button a screen places in its layout: its "open" timeline plays while the screen's help
// page has not been seen (HtmlTopUI::CheckHelp), "normal" once it has. Pressing it posts "request_help"
// and disables it; the screen that observes "request_help" opens the page and enables the icon again when
// "close_help" comes.
//
// Layout "common/ccbi/HelpIcon.ccbi", loader "HelpIcon": the button "_btnHelp" ("onBtn_Help"), timelines
// "open" and "normal". GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
}  // namespace engine

class HelpIcon : public engine::Layer,
                 public engine::LayoutMemberAssigner,
                 public engine::LayoutSelectorResolver,
                 public engine::LayoutNodeListener,
                 public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/HelpIcon.ccbi";
    static constexpr const char* kLoaderName = "HelpIcon";
    static constexpr const char* kRequestNotification = "request_help";
    enum State { Seen = 0, New = 1 };

    static HelpIcon* create();
    // Reads the icon (parent as the reader's owner) in the state of the scene's page; not added.
    static HelpIcon* Load(engine::Node* parent, int scene);
    ~HelpIcon() override;
    bool init() override { return engine::Layer::init(); }

    void SetState(int state);
    void SetEnable(bool on);
    void SetTouchPriorityValue(int priority);
    void onBtn_Help(engine::Ref* sender, engine::ControlEvent event);

    engine::ControlButton* GetButton() const { return _btnHelp; }
    // The timeline SetState ran last ("" before any).
    const std::string& GetShownTimeline() const { return m_timeline; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    HelpIcon();

    MemberTable m_members;
    engine::ControlButton* _btnHelp = nullptr;
    engine::LayoutAnimationManager* m_animations = nullptr;  // owned by this node
    std::string m_timeline;
};
