// A fortress's owner, toll, interest and the soldiers each size requires (popup kind 6). It announces
// nothing, neither when shown nor when closed by its OK button (close code 11). Nothing in a match
// opens it.
// Layout "common/ccbi/FortressInformationPopUp.ccbi", loader "FortressInformationPopUp". GL thread only.
#pragma once

#include <array>

#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpBase.h"

class FortressInformationPopUp : public MatchPopUpBase {
public:
    static constexpr int kKind = 6;
    static constexpr int kOpenCode = 10;

    static FortressInformationPopUp* create();
    bool init() override;
    void onEnter() override;

    void setPopUp(int fortressId);
    void onBtn_ok(engine::Ref* sender, engine::ControlEvent event);

private:
    FortressInformationPopUp();
    void SetText();

    engine::Label* _tTitle = nullptr;
    engine::Label* _tTax = nullptr;
    engine::Label* _tInterest = nullptr;
    engine::Label* _vFortressName = nullptr;
    engine::Label* _vMilitaryInFortress = nullptr;
    engine::Label* _vTax = nullptr;
    engine::Label* _vInterest = nullptr;
    engine::Label* _vUserName = nullptr;
    std::array<engine::Label*, 4> m_military{};  // S, M, L, K
    engine::Sprite* _rootSprite = nullptr;
    engine::Sprite* _sfortressBg = nullptr;
    engine::Sprite* _sfortressImg = nullptr;
    engine::Sprite* _sfortressSize = nullptr;
    std::array<engine::Sprite*, 4> m_castles{};  // S, M, L, K
    engine::ControlButton* _btnOK = nullptr;
};
