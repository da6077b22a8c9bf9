/*
 * Supplies the shared tab container with its four general card tabs, reads it from its layout and
 * maps a scene index to the first tab, while the base class binds the buttons and opens the pages.
 */
#include "Common/Classes/Game/UI/Lobby/UIScene/GeneralMenuUI.h"

#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutReader.h"

// Row order sets the tab numbers, so it must agree with TabForIndex and with the button tags in
// the layout: compose is row 1, and its scene index returns 1.
GeneralMenuUI::GeneralMenuUI()
    : CardMenuUI(
          {{"_tabChangeGeneral", "CardGeneralChange", SCENEINDEX_GENERAL_CHANGE,
            "ui_cardbutton_changegenenal_name"},
           {"_tabComposeGeneral", "CardGeneralCompose", SCENEINDEX_GENERAL_COMPOSE,
            "ui_cardbutton_compose_name"},
           {"_tabClassUpGeneral", "CardGeneralClassUp", SCENEINDEX_GENERAL_CLASS_UP,
            "ui_cardbutton_promotion_name"},
           {"_tabSellGeneral", "CardGeneralSell", SCENEINDEX_GENERAL_SELL, "ui_cardbutton_sell_lord_name"}},
          true, "Common/Classes/Game/UI/Lobby/UIScene/GeneralMenuUI") {}

GeneralMenuUI* GeneralMenuUI::create() {
    auto* menu = new GeneralMenuUI();
    if (!menu->init()) {
        // Deleted directly, as the object has not yet been handed to the autorelease pool.
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

GeneralMenuUI* GeneralMenuUI::Load(engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<GeneralMenuUI>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* menu = dynamic_cast<GeneralMenuUI*>(reader->readNodeGraphFromFile(kLayoutFile, parent));
    // A root of another type also ends up here as null, and the caller gets that null.
    if (menu == nullptr) engine::logError("GeneralMenuUI: %s could not be read", kLayoutFile);
    return menu;
}

int GeneralMenuUI::TabForIndex(int index) const {
    switch (index) {
        case SCENEINDEX_GENERAL_COMPOSE:
            return 1;
        case SCENEINDEX_GENERAL_CLASS_UP:
            return 2;
        case SCENEINDEX_GENERAL_SELL:
            return 3;
        default:
            return 0;
    }
}
