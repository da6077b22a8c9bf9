#include "Common/Classes/Manager/PopUpManager.h"

#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Image.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Input.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Text.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/CubeRewardPopUp.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultEvent.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUp.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpMulti.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpSingle.h"
#include "Common/Classes/Game/UI/PopUp/IngamePopUpMessage.h"
#include "Common/Classes/Game/UI/PopUp/TwoButtonPopUp.h"
#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutReader.h"

namespace {

template <typename T>
engine::Node* Make() {
    return T::create();
}

// The kinds whose classes exist. Later popups add their row here.
const std::vector<PopUpManager::Kind>& Table() {
    static const std::vector<PopUpManager::Kind> kinds = {
        {POPUP_ALERT_TEXT, "AlertPopUp_Text", "common/ccbi/AlertPopUp_Text.ccbi", &Make<AlertPopUp_Text>},
        {POPUP_ALERT_IMAGE, "AlertPopUp_Image", "common/ccbi/AlertPopUp_Image.ccbi", &Make<AlertPopUp_Image>},
        {POPUP_TWO_BUTTON, "TwoButtonPopUp", "common/ccbi/TwoButtonPopUp.ccbi", &Make<TwoButtonPopUp>},
        {POPUP_GAME_RESULT, "GameResultPopUp", "common/ccbi/GameResultPopUp.ccbi", &Make<GameResultPopUp>},
        {POPUP_INGAME_MESSAGE, "IngamePopUpMessage", "common/ccbi/IngamePopUpMessage",
         &Make<IngamePopUpMessage>},
        {POPUP_CUBE_REWARD, "CubeRewardPopUp", "common/ccbi/LobbyCubePopUp.ccbi", &Make<CubeRewardPopUp>},
        {POPUP_GAME_RESULT_EVENT, "GameResultEvent", "common/ccbi/GameResultEvent", &Make<GameResultEvent>},
        {POPUP_ALERT_INPUT, "AlertPopUp_Input", "common/ccbi/AlertPopUp_Input", &Make<AlertPopUp_Input>},
        {POPUP_GAME_RESULT_MULTI, "GameResultPopUpMulti", "common/ccbi/GameResultPopUpMulti.ccbi",
         &Make<GameResultPopUpMulti>},
        {POPUP_GAME_RESULT_SINGLE, "GameResultPopUpSingle", "common/ccbi/GameResultPopUpSingle.ccbi",
         &Make<GameResultPopUpSingle>},
    };
    return kinds;
}

}  // namespace

const std::vector<PopUpManager::Kind>& PopUpManager::Kinds() {
    return Table();
}

const PopUpManager::Kind* PopUpManager::Find(int type) {
    for (const Kind& kind : Table())
        if (kind.type == type) return &kind;
    return nullptr;
}

engine::Node* PopUpManager::GetSpecificTypePopUp(int type, engine::Node* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    if (type < kFirstKind || type > kLastKind || type == kUnusedKind) return nullptr;
    const Kind* kind = Find(type);
    if (kind == nullptr) {
        engine::logWarning("PopUpManager: popup kind %d is not made here", type);
        return nullptr;
    }
    library->registerLoader(kind->className, kind->create);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    ++m_reads;
    engine::Node* popup = reader->readNodeGraphFromFile(kind->layoutFile, owner);
    if (popup == nullptr) engine::logError("PopUpManager: popup kind %d could not be read", type);
    return popup;
}
