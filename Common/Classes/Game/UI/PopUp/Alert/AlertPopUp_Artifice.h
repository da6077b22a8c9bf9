// The artifice the local player plays (popup kind 13, "PopUp" 24 open, 25 close): the card's name,
// description and picture with the user's lord. In a tutorial game it plays "effectintro" and stays
// until its owner removes it.
// Layout "common/ccbi/AlertPopUp_Artifice.ccbi", loader "AlertPopUp_Artifice". GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/Alert/ArtificeAlertBase.h"

class AlertPopUp_Artifice : public ArtificeAlertBase {
public:
    static constexpr int kKind = 13;
    static constexpr int kOpenCode = 24;

    static AlertPopUp_Artifice* create();
    void SetPopUp_Artifice(int artificeId, int userLordId);

private:
    AlertPopUp_Artifice();

    engine::Label* _tArtificeName = nullptr;
    engine::Label* _tArtificeDesc = nullptr;
    engine::Sprite* _sArtificeImage = nullptr;
    engine::Sprite* _sArtificeLordFace = nullptr;
    engine::Sprite* _sArtificeLordFace2 = nullptr;
    ArtificeCostume m_costume;
};
