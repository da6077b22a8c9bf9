// A fortress taken by the take artifice (popup kind 15, "PopUp" 28 open, 29 close): the fortress in
// the loser's and in the taker's colour.
// Layout "common/ccbi/AlertPopUp_ArtificeTakeCastle.ccbi", loader "AlertPopUp_ArtificeTakeCastle". GL thread
// only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/PopUp/Alert/ArtificeAlertBase.h"

class AlertPopUp_ArtificeTakeCastle : public ArtificeAlertBase {
public:
    static constexpr int kKind = 15;
    static constexpr int kOpenCode = 28;

    static AlertPopUp_ArtificeTakeCastle* create();
    void SetPopUp_ArtificeTakeCastle(int userLordId, int targetLordId, int userColour, int targetColour,
                                     int size, const std::string& name);

private:
    AlertPopUp_ArtificeTakeCastle();

    engine::Node* _nArtificeAlertTakeCastle = nullptr;
    engine::Label* _tTakeCastleName = nullptr;
    engine::Sprite* _sTakeCastleOffenceFace = nullptr;
    engine::Sprite* _sTakeCastleOffenceFace2 = nullptr;
    engine::Sprite* _sTakeCastleDefenceFace = nullptr;
    engine::Sprite* _sTakeCastleDefenceFace2 = nullptr;
    engine::Sprite* _sTakeCastleDefenceCastle = nullptr;
    engine::Sprite* _sTakeCastleOffenceCastle = nullptr;
    ArtificeCostume m_offence;
    ArtificeCostume m_defence;
};
