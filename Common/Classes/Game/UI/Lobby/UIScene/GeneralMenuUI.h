// The general card container (lobby pages 2 to 5): the deck, compose, class-up and sell tabs.
// While a popup holds the top bar (23 until 24) its tabs do nothing; a tab press plays the button sound.
// Layout "common/ccbi/GeneralMenuUI.ccbi", loader "GeneralMenuUI". GL thread only.
#pragma once

#include "Common/Classes/Game/UI/Lobby/UIScene/CardMenuUI.h"

class GeneralMenuUI : public CardMenuUI {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/GeneralMenuUI.ccbi";
    static constexpr const char* kLoaderName = "GeneralMenuUI";

    static GeneralMenuUI* create();
    // Reads the container with the parent as the file's owner; not added anywhere.
    static GeneralMenuUI* Load(engine::Node* parent);

protected:
    // 3 compose, 4 class-up, 5 sell; any other index the deck.
    int TabForIndex(int index) const override;

private:
    GeneralMenuUI();
};
