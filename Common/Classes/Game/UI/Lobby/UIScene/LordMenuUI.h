// The lord card container (lobby pages 6, 7 and 9 to 12): the change, compose and sell tabs. Its tabs
// switch pages even while a popup holds the top bar, silently.
// Layout "common/ccbi/LordMenuUI.ccbi", loader "LordMenuUI". GL thread only.
#pragma once

#include "Common/Classes/Game/UI/Lobby/UIScene/CardMenuUI.h"

class LordMenuUI : public CardMenuUI {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LordMenuUI.ccbi";
    static constexpr const char* kLoaderName = "LordMenuUI";

    static LordMenuUI* create();
    // Reads the container with the parent as the file's owner; not added anywhere.
    static LordMenuUI* Load(engine::Node* parent);

protected:
    // 7 compose, 11 sell; any other index (6, 8, 9, 10, 12) the change tab.
    int TabForIndex(int index) const override;

private:
    LordMenuUI();
};
