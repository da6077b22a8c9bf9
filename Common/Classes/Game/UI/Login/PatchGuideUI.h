// The patch progress panel of the start-up: one line of text and a horizontal bar whose x scale is
// the share done.
//
// Layout "common/ccbi/PatchGuide.ccbi", loader "PatchGuide": the label "_tPatchDesc" and the bar node
// "_nProgress". GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/Models/LayoutModel.h"
#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"

namespace engine {
class Label;
}

class PatchGuideUI : public LayoutModel, public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/PatchGuide.ccbi";
    static constexpr const char* kLoaderName = "PatchGuide";

    static PatchGuideUI* create();
    // Reads the panel with parent as the reader's owner; not added anywhere (null when unreadable).
    static PatchGuideUI* Load(engine::Node* parent);
    ~PatchGuideUI() override;

    // The label empty and the bar at 0.
    void onEnter() override;
    // The label shows the text; the bar's x scale is the ratio clamped to [0, 1].
    void Set(const std::string& text, float ratio);

    std::string GetText() const;
    float GetRatio() const;
    engine::Label* GetLabel() const { return _tPatchDesc; }
    engine::Node* GetProgressBar() const { return _nProgress; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    Members GetDeclaredMembers() const override;

private:
    PatchGuideUI() = default;
    engine::Label* _tPatchDesc = nullptr;  // retained
    engine::Node* _nProgress = nullptr;    // retained
};
