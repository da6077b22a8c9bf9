// What a recovery (positive change, 0 included) or poison centre (negative) did to the player's
// generals (popup kind 47, "PopUp" 98 open, 99 close, no dimming); it closes after the owner's time.
// Layout "common/ccbi/AlertPopUp_GardenResult.ccbi", loader "AlertPopUp_GardenResult". GL thread only.
#pragma once

#include <array>

#include "Common/Classes/Game/UI/PopUp/Alert/ArtificeAlertBase.h"

class AlertPopUp_GardenResult : public ArtificeAlertBase {
public:
    static constexpr int kKind = 47;
    static constexpr int kOpenCode = 98;

    static AlertPopUp_GardenResult* create();
    void SetPopUp_GardenResult(int player, int change, float seconds);

private:
    AlertPopUp_GardenResult();
    void closeAlert(float);

    std::array<engine::Sprite*, 5> m_generals{};
    engine::Label* _vAddValue = nullptr;
    engine::Label* _tDesc = nullptr;
};
