// The lobby's item panel (lobby pages 14 to 16): the fortune dice, dice cup and reward cube tabs, each a
// page of its own built by LobbyScreens::MakeCardPage ("SelectDicePopUp", "SelectCupPopUp", "CubeUI").
// The panel's scene index follows the tab (14 dice, 15 cup, 16 cube) and the hub shows its title on 22.
// A tab press plays the button sound. Over the cube tab a badge ("_nCubeOpen" with "_vCubeState") shows
// the account's reward cube state: hidden at 0, "n" at 1, "o" at 2; the cube page's 21 redraws it while
// the cube tab is open. The dice page's 32 (its tutorial leads on to the cubes) turns the cube tab on
// while the others stay off. Every code is passed on to the hub after the panel's own handling.
// Layout "common/ccbi/ItemMenuUI.ccbi", loader "ItemMenuUI". GL thread only.
#pragma once

#include "Common/Classes/Game/UI/Lobby/UIScene/CardMenuUI.h"

namespace engine {
class Label;
}

class ItemMenuUI : public CardMenuUI {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/ItemMenuUI.ccbi";
    static constexpr const char* kLoaderName = "ItemMenuUI";

    enum eTabStatus { TAB_DICE = 0, TAB_CUP = 1, TAB_CUBE = 2, TAB_NONE = 3 };
    // The item pages' own codes: the cube page changed the account's cubes; the dice page's tutorial
    // leads on to the cube tab.
    static constexpr CallbackType CALLBACK_CUBE_STATE_CHANGED = static_cast<CallbackType>(21);
    static constexpr CallbackType CALLBACK_ITEM_TUTORIAL_TO_CUBE = static_cast<CallbackType>(32);

    ~ItemMenuUI() override;
    static ItemMenuUI* create();
    // Reads the panel with the parent as the file's owner; not added anywhere; null when it cannot be read.
    static ItemMenuUI* Load(engine::Node* parent);

    void onEnter() override;
    void Callback(CallbackType code, engine::Ref* object) override;
    // The badge from the account's reward cube state; another state leaves it as it is.
    void refreshCubeState();
    void onBtn_ItemTab(engine::Ref* sender, engine::ControlEvent event);

    engine::Node* GetCubeBadge() const { return _nCubeOpen; }
    engine::Label* GetCubeStateLabel() const { return _vCubeState; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    Members GetDeclaredMembers() const override;

protected:
    // 15 the cup tab, 16 the cube tab, any other index the dice tab.
    int TabForIndex(int index) const override;

private:
    ItemMenuUI();

    engine::Node* _nCubeOpen = nullptr;    // retained
    engine::Label* _vCubeState = nullptr;  // retained
};
