// All of the player's generals are exhausted, and what the toll costs him (popup kind 48, "PopUp" 100
// open, 101 close): it closes when "play" ends.
// Layout "common/ccbi/AlertPopUp_ExhaustedAll.ccbi", loader "AlertPopUp_ExhaustedAll". GL thread only.
#pragma once

#include <array>

#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpBase.h"

class AlertPopUp_ExhaustedAll : public MatchPopUpBase {
public:
    static constexpr int kOpenCode = 100;

    static AlertPopUp_ExhaustedAll* create();
    bool init() override;
    void SetPopUp_ExhaustedAll(int player, int loss);
    const std::string& GetRunningTimeline() const { return m_timeline; }

private:
    AlertPopUp_ExhaustedAll();
    void runAnimation(const std::string& name);
    void OnAnimationEnd(const std::string& name) override;

    std::array<engine::Sprite*, 5> m_generals{};
    std::array<engine::Sprite*, 5> m_faces{};
    engine::Label* _tGuideDesc = nullptr;
    engine::Label* _tLossValueDesc = nullptr;
    std::string m_timeline;
};
