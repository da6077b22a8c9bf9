// A fortress lowered by the degrade artifice (popup kind 16, "PopUp" 30 open, 31 close): the fortress
// as it was and one size lower, in the target's colour. A fortress of the smallest size stays at
// that size.
// Layout "common/ccbi/AlertPopUp_ArtificeDegradeCastle.ccbi", loader "AlertPopUp_ArtificeDegradeCastle". GL
// thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/PopUp/Alert/ArtificeAlertBase.h"

class AlertPopUp_ArtificeDegradeCastle : public ArtificeAlertBase {
public:
    static constexpr int kKind = 16;
    static constexpr int kOpenCode = 30;

    static AlertPopUp_ArtificeDegradeCastle* create();
    // The size shown after the degrade (never below the smallest).
    static int LoweredSize(int size);
    void SetPopUp_ArtificeDegradeCastle(int userLordId, int targetLordId, int userColour, int targetColour,
                                        int size, const std::string& name);

private:
    AlertPopUp_ArtificeDegradeCastle();

    engine::Label* _tDegradeCastleName = nullptr;
    engine::Sprite* _sDegradeCastleOffenceFace = nullptr;
    engine::Sprite* _sDegradeCastleOffenceFace2 = nullptr;
    engine::Sprite* _sDegradeCastleDefenceFace = nullptr;
    engine::Sprite* _sDegradeCastleDefenceFace2 = nullptr;
    engine::Sprite* _sDegradeCastleDefenceCastle = nullptr;
    engine::Sprite* _sDegradeCastleOffenceCastle = nullptr;
    ArtificeCostume m_offence;
    ArtificeCostume m_defence;
};
