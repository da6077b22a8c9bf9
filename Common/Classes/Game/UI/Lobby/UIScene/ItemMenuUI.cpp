/*
 * Adds a reward cube badge and its own press sound to the shared tab container. Entry draws the
 * badge and then lets the base open the tab. Codes are looked at here first and then handed to the
 * base, which applies its own handling and passes them on to the hub. Tab presses go through
 * onBtn_ItemTab before they reach the base.
 */
#include "Common/Classes/Game/UI/Lobby/UIScene/ItemMenuUI.h"

#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Sprites/Label.h"

namespace {

constexpr int kSoundButton = 1;
constexpr const char* kSource = "Common/Classes/Game/UI/Lobby/UIScene/ItemMenuUI";

}  // namespace

// Row order must match eTabStatus, whose TAB_NONE (3) equals the number of rows. With false as the
// guard, the base neither plays the press sound nor blocks the tabs while the top bar is taken.
ItemMenuUI::ItemMenuUI()
    : CardMenuUI({{"_tabDice", "SelectDicePopUp", SCENEINDEX_ITEM_DICE, "ui_lobby_dice"},
                  {"_tabCup", "SelectCupPopUp", SCENEINDEX_ITEM_CUP, "ui_lobby_cup"},
                  {"_tabCube", "CubeUI", SCENEINDEX_ITEM_CUBE, "ui_lobby_cube"}},
                 false, kSource) {}

ItemMenuUI::~ItemMenuUI() {
    engine::safeRelease(_nCubeOpen);
    engine::safeRelease(_vCubeState);
}

ItemMenuUI* ItemMenuUI::create() {
    auto* menu = new ItemMenuUI();
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

ItemMenuUI* ItemMenuUI::Load(engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<ItemMenuUI>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* menu = dynamic_cast<ItemMenuUI*>(reader->readNodeGraphFromFile(kLayoutFile, parent));
    if (menu == nullptr) engine::logError("ItemMenuUI: %s could not be read", kLayoutFile);
    return menu;
}

int ItemMenuUI::TabForIndex(int index) const {
    switch (index) {
        case SCENEINDEX_ITEM_CUP:
            return TAB_CUP;
        case SCENEINDEX_ITEM_CUBE:
            return TAB_CUBE;
        default:
            return TAB_DICE;
    }
}

void ItemMenuUI::onEnter() {
    // Drawn whichever tab is about to open, unlike the redraw in Callback.
    refreshCubeState();
    CardMenuUI::onEnter();  // the tab titles, then the tab of the scene index
}

void ItemMenuUI::refreshCubeState() {
    if (_nCubeOpen == nullptr) return;
    switch (ServiceSystem::Instance()->GetAccount().userInfo.rewardCubeState) {
        case 0:
            _nCubeOpen->setVisible(false);
            break;
        case 1:
            _nCubeOpen->setVisible(true);
            if (_vCubeState != nullptr) _vCubeState->setString("n");
            break;
        case 2:
            _nCubeOpen->setVisible(true);
            if (_vCubeState != nullptr) _vCubeState->setString("o");
            break;
        default:
            break;
    }
}

void ItemMenuUI::Callback(CallbackType code, engine::Ref* object) {
    if (code == CALLBACK_CUBE_STATE_CHANGED) {
        if (GetCurrentTab() == TAB_CUBE) refreshCubeState();
    } else if (code == CALLBACK_ITEM_TUTORIAL_TO_CUBE) {
        // After code 25 has turned the whole row off, this brings back the cube tab alone; code 26
        // later restores the row.
        if (engine::ControlButton* cube = GetTabButton(TAB_CUBE)) cube->setEnabled(true);
    }
    CardMenuUI::Callback(code, object);  // 25 and 26, then on to the hub
}

void ItemMenuUI::onBtn_ItemTab(engine::Ref* sender, engine::ControlEvent event) {
    // Played here because the base skips its sound when it does not guard the top bar, so a press
    // sounds once.
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    onBtn_Tab(sender, event);
}

bool ItemMenuUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_nCubeOpen", _nCubeOpen);
    LAYOUT_BIND_MEMBER(this, "_vCubeState", _vCubeState);
    return CardMenuUI::assignMember(target, name, node);
}

engine::Control::Handler ItemMenuUI::resolveControlHandler(engine::Ref* target, const std::string& name) {
    // The layout uses the base's handler name, so it is bound here first; left to the base, a
    // press would be silent.
    LAYOUT_BIND_HANDLER(this, "onBtn_Tab", ItemMenuUI::onBtn_ItemTab);
    return CardMenuUI::resolveControlHandler(target, name);
}

IBoundMemberList::Members ItemMenuUI::GetDeclaredMembers() const {
    // The base lists the three tab buttons, and the two badge nodes follow them.
    Members out = CardMenuUI::GetDeclaredMembers();
    out.emplace_back("_nCubeOpen", _nCubeOpen);
    out.emplace_back("_vCubeState", _vCubeState);
    return out;
}
