// A timed text alert (popup kind 10, "PopUp" 18 open, 19 close): shows a text and closes itself after
// the time its owner gives, or at once when an artifice ends ("ArtificeEnd"). An owner that clears
// notify-on-close gets a silent close.
// Layout "common/ccbi/AlertPopUp_Text.ccbi", loader "AlertPopUp_Text". GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"

namespace engine {
class Label;
}

class AlertPopUp_Text : public PopUpBase {
public:
    static constexpr int kKind = 10;
    static constexpr int kOpenCode = 18;
    static constexpr const char* kArtificeEndNotification = "ArtificeEnd";

    static AlertPopUp_Text* create();
    ~AlertPopUp_Text() override;
    bool init() override;
    void onExit() override;

    // Shows the text and closes after the seconds.
    void SetPopUp_AlertText(const std::string& text, float seconds);
    void SetNotifyOnClose(bool notify) { m_notifyOnClose = notify; }
    bool GetNotifyOnClose() const { return m_notifyOnClose; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    Members GetDeclaredMembers() const override;

protected:
    bool AnnouncesClose() const override { return m_notifyOnClose; }

private:
    AlertPopUp_Text() : PopUpBase(kKind, kOpenCode) {}
    void closeAlert(float);
    void onArtificeEnd(engine::Ref*);

    engine::Node* _nTextAlert = nullptr;
    engine::Label* _contentLabel = nullptr;
    bool m_notifyOnClose = true;
};
