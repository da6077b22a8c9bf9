// A timed picture alert (popup kind 11, "PopUp" 20 open, 21 close): a title, a description and a
// picture from the sprite-frame cache; closes after the time its owner gives or when an artifice ends.
// A frame name the cache does not know keeps the layout's picture.
// Layout "common/ccbi/AlertPopUp_Image.ccbi", loader "AlertPopUp_Image". GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class AlertPopUp_Image : public PopUpBase {
public:
    static constexpr int kKind = 11;
    static constexpr int kOpenCode = 20;

    static AlertPopUp_Image* create();
    ~AlertPopUp_Image() override;
    bool init() override;
    void onExit() override;

    void SetPopUp_ImageAlert(const std::string& title, const std::string& description,
                             const std::string& frameName, float seconds);

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    Members GetDeclaredMembers() const override;

private:
    AlertPopUp_Image() : PopUpBase(kKind, kOpenCode) {}
    void closeAlert(float);
    void onArtificeEnd(engine::Ref*);

    engine::Node* _nImageAlert = nullptr;
    engine::Sprite* _sImageAlertImage = nullptr;
    engine::Label* _tImageAlertTitle = nullptr;
    engine::Label* _tImageAlertDiscription = nullptr;
};
