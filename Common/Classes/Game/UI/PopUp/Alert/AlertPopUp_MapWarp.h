// The warp shop's alert (popup kind 17, "PopUp" 32 open, 33 close); nothing in a match opens it. In a
// tutorial game it plays "effectintro" and stays until its owner removes it.
// Layout "common/ccbi/AlertPopUp_MapWarp.ccbi", loader "AlertPopUp_MapWarp". GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/Alert/ArtificeAlertBase.h"

class AlertPopUp_MapWarp : public ArtificeAlertBase {
public:
    static constexpr int kKind = 17;
    static constexpr int kOpenCode = 32;

    static AlertPopUp_MapWarp* create();
    void SetPopUp_MapWarp(int lordId);

private:
    AlertPopUp_MapWarp();

    engine::Sprite* _sLordImage1 = nullptr;
    engine::Sprite* _sLordImage2 = nullptr;
    engine::Label* _tCellDesc = nullptr;
    engine::Label* _tCellTitle = nullptr;
    ArtificeCostume m_costume;
};
