// The upgrade shop's alert (popup kind 18, "PopUp" 34 open, 35 close); nothing in a match opens it. In
// a tutorial game no timeline runs and it stays until its owner removes it.
// Layout "common/ccbi/AlertPopUp_Upgrade.ccbi", loader "AlertPopUp_Upgrade". GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/Alert/ArtificeAlertBase.h"

class AlertPopUp_Upgrade : public ArtificeAlertBase {
public:
    static constexpr int kKind = 18;
    static constexpr int kOpenCode = 34;

    static AlertPopUp_Upgrade* create();
    void SetPopUp_Upgrade(int flagKind);

private:
    AlertPopUp_Upgrade();

    engine::Sprite* _sFlag1 = nullptr;
    engine::Sprite* _sFlag2 = nullptr;
    engine::Label* _tDesc = nullptr;
    engine::Label* _tTitle = nullptr;
    engine::Sprite* _sLordImage1 = nullptr;
    engine::Sprite* _sLordImage2 = nullptr;
    ArtificeCostume m_costume;
};
