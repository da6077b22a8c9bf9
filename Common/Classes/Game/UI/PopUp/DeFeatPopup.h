// A player is defeated (he went bankrupt) (popup kind 34, "PopUp" 68 open, 69 close): his lord and his
// generals under thirteen lines of the defeat text and his name. It closes when "effect" ends.
// A general list shorter than the five portraits leaves the rest as laid out.
//
// Layout "common/ccbi/InGameUiDefeatPopup.ccbi", loader "DeFeatPopup". GL thread only.
#pragma once

#include <array>

#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpBase.h"

class DeFeatPopup : public MatchPopUpBase {
public:
    static constexpr int kOpenCode = 68;
    static constexpr int kLines = 13;
    static constexpr int kGenerals = 5;

    static DeFeatPopup* create();
    bool init() override;

    void setPopUp(int player);

private:
    DeFeatPopup();
    void SetText();
    void SetTexture();
    void OnAnimationEnd(const std::string& name) override;

    std::array<engine::Label*, kLines> m_defeat{};
    std::array<engine::Label*, kLines> m_name{};
    std::array<engine::Sprite*, kGenerals> m_general{};
    engine::Sprite* _sprite_lord = nullptr;
    engine::Node* _nCharacterUpgrade = nullptr;
    engine::Sprite* _sCharacterUpgradeHat = nullptr;
    engine::Sprite* _sCharacterUpgradeCloth = nullptr;
    int m_player = 0;
};
