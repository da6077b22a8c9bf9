// Two fortresses exchanged by the swap artifice (popup kind 14, "PopUp" 26 open, 27 close): each
// fortress before and after, in its old and its new owner's colour.
// Layout "common/ccbi/AlertPopUp_ArtificeSwapCastle.ccbi", loader "AlertPopUp_ArtificeSwapCastle". GL thread
// only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/PopUp/Alert/ArtificeAlertBase.h"

class AlertPopUp_ArtificeSwapCastle : public ArtificeAlertBase {
public:
    static constexpr int kKind = 14;
    static constexpr int kOpenCode = 26;

    static AlertPopUp_ArtificeSwapCastle* create();
    void SetPopUp_ArtificeSwapCastle(int userLordId, int targetLordId, int userColour, int targetColour,
                                     int givenSize, int receivedSize, const std::string& givenName,
                                     const std::string& receivedName);

private:
    AlertPopUp_ArtificeSwapCastle();

    engine::Label* _tSwapGiveFortressName = nullptr;
    engine::Label* _tSwapGetFortressName = nullptr;
    engine::Sprite* _sSwapCastleOffenceFace = nullptr;
    engine::Sprite* _sSwapCastleOffenceFace2 = nullptr;
    engine::Sprite* _sSwapCastleDefenceFace = nullptr;
    engine::Sprite* _sSwapCastleDefenceFace2 = nullptr;
    engine::Sprite* _sSwapGiveFortressMine = nullptr;
    engine::Sprite* _sSwapGetFortressEnemy = nullptr;
    engine::Sprite* _sSwapGiveFortressEnemy = nullptr;
    engine::Sprite* _sSwapGetFortressMine = nullptr;
    ArtificeCostume m_offence;
    ArtificeCostume m_defence;
};
