/*
 * Builds the lord card container on top of CardMenuUI: the constructor hands the base class its
 * three tabs, Load reads the layout into a new menu, and TabForIndex turns a page index into a tab
 * position.
 */
#include "Common/Classes/Game/UI/Lobby/UIScene/LordMenuUI.h"

#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutReader.h"

// The order of these entries matters: TabForIndex answers with positions in this list, 0 change, 1
// compose, 2 sell.
LordMenuUI::LordMenuUI()
    : CardMenuUI({{"_tabCardChange", "ChangeLordUI", SCENEINDEX_LORD_CHANGE, "ui_cardbutton_changelord_name"},
                  {"_tabUpgrade", "CardComposeUI", SCENEINDEX_LORD_COMPOSE, "ui_cardbutton_compose_name"},
                  {"_tabSell", "CardSellLordUI", SCENEINDEX_LORD_SELL, "ui_cardbutton_sell_lord_name"}},
                 false, "Common/Classes/Game/UI/Lobby/UIScene/LordMenuUI") {}

LordMenuUI* LordMenuUI::create() {
    auto* menu = new LordMenuUI();
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

LordMenuUI* LordMenuUI::Load(engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    // The class must be registered before the read, otherwise the reader could not build the root
    // as a LordMenuUI.
    library->registerClass<LordMenuUI>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* menu = dynamic_cast<LordMenuUI*>(reader->readNodeGraphFromFile(kLayoutFile, parent));
    if (menu == nullptr) engine::logError("LordMenuUI: %s could not be read", kLayoutFile);
    return menu;
}

int LordMenuUI::TabForIndex(int index) const {
    switch (index) {
        case SCENEINDEX_LORD_COMPOSE:
            return 1;
        case SCENEINDEX_LORD_SELL:
            return 2;
        default:
            return 0;
    }
}
