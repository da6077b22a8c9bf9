/*
 * Shows whether a scene's help page was already seen and passes a press on as a notification. Load
 * reads the layout, asks HtmlTopUI for the stored mark and picks the timeline from it. The icon
 * neither opens the page nor stores the mark.
 */
#include "Common/Classes/Game/UI/Lobby/Help/HelpIcon.h"

#include "Common/Classes/Game/UI/Lobby/Help/HtmlTopUI.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"

HelpIcon::HelpIcon() {
    m_members.Add("_btnHelp", _btnHelp);
}

HelpIcon* HelpIcon::create() {
    return CreateScreen(new HelpIcon());
}

HelpIcon* HelpIcon::Load(engine::Node* parent, int scene) {
    HelpIcon* icon = ReadScreen<HelpIcon>(kLoaderName, kLayoutFile, parent);
    if (icon != nullptr) icon->SetState(HtmlTopUI::CheckHelp(scene) ? Seen : New);
    return icon;
}

HelpIcon::~HelpIcon() {
    m_members.ReleaseAll();
}

void HelpIcon::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    // The listener may hear of other nodes too; only this node's own manager has the timelines
    // SetState runs.
    if (node == this) m_animations = animations;
}

void HelpIcon::SetState(int state) {
    // Before the layout has delivered its manager nothing plays, and GetShownTimeline keeps its
    // old value.
    if (m_animations == nullptr) return;
    // Every value other than New plays "normal".
    m_timeline = state == New ? "open" : "normal";
    m_animations->runSequence(m_timeline);
}

void HelpIcon::SetEnable(bool on) {
    if (_btnHelp != nullptr) _btnHelp->setEnabled(on);
}

void HelpIcon::SetTouchPriorityValue(int priority) {
    if (_btnHelp != nullptr) _btnHelp->setTouchPriority(priority);
}

void HelpIcon::onBtn_Help(engine::Ref*, engine::ControlEvent) {
    engine::NotificationCenter::getInstance().postNotification(kRequestNotification);
    // Disabling comes after the post, so it has the last word over anything an observer does to
    // the button during it.
    SetEnable(false);
}

bool HelpIcon::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler HelpIcon::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_Help", HelpIcon::onBtn_Help);
    return {};
}
