/*
 * Builds popups from a table that ties each kind number to a loader name, a layout file and a
 * create function. Two sources feed it: the fixed rows of BuiltIn and the rows that other
 * libraries add through RegisterKind. A change to the registered rows runs Merge, which rebuilds
 * the combined, sorted table that Kinds, Find and GetSpecificTypePopUp read. A request checks the
 * kind, finds its row, registers the row's loader and reads the layout file for the given owner.
 * The tables are function-local statics shared by the whole process, without a lock, while the
 * manager object itself holds just the read counter.
 */
#include "Common/Classes/Manager/PopUpManager.h"

#include <algorithm>

#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Artifice.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_ArtificeDegradeCastle.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_ArtificeSwapCastle.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_ArtificeTakeCastle.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_ExhaustedAll.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_GardenResult.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Image.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Input.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_LibraryResult.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_MapWarp.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Text.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Upgrade.h"
#include "Common/Classes/Game/UI/PopUp/Battle/BattleManToManPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Battle/BattleResultPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Battle/BattleSelectPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Battle/BattleSiegePopUp.h"
#include "Common/Classes/Game/UI/PopUp/CasinoPopUp.h"
#include "Common/Classes/Game/UI/PopUp/DeFeatPopup.h"
#include "Common/Classes/Game/UI/PopUp/DecideTurn/DecideTurnPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Fortress/FortressInformationPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Fortress/FortressManagementPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Fortress/FortressPayPopUp.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/CubeRewardPopUp.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultEvent.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUp.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpMulti.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpSingle.h"
#include "Common/Classes/Game/UI/PopUp/IngamePopUpMessage.h"
#include "Common/Classes/Game/UI/PopUp/LoadingDicePopUp.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyRankingRewardPopUp.h"
#include "Common/Classes/Game/UI/PopUp/RSPPopUp.h"
#include "Common/Classes/Game/UI/PopUp/SelectArtificeTargetPopUp.h"
#include "Common/Classes/Game/UI/PopUp/TwoButtonPopUp.h"
#include "Common/Classes/Game/UI/PopUp/UserBettingPopUp.h"
#include "Common/Classes/Game/UI/PopUp/UserInformationPopUp.h"
#include "Common/Classes/Game/UI/PopUp/WinningCondition/WinningConditionPopUp.h"
#include "Common/Classes/Game/UI/Tutorial/TutorialPopUp.h"
#include "Common/Classes/Game/UI/Tutorial/TutorialQuiz.h"
#include "Common/Classes/Game/UI/Tutorial/TutorialSummary.h"
#include "Common/Classes/Game/UI/Tutorial/TutorialText.h"
#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutReader.h"

namespace {

// Gives each class's create() the one signature the table needs: the returned pointer converts to
// engine::Node*, which requires T's full definition and so its header above.
template <typename T>
engine::Node* Make() {
    return T::create();
}

// The kinds whose classes exist. Later popups add their row here.
const std::vector<PopUpManager::Kind>& BuiltIn() {
    // Rows stand in ascending kind order. Kinds 20, 29, 37, 41 and 44 have no row here, so they
    // can be made only after RegisterKind has added them. The second column is the name the loader
    // is registered under, which can differ from the C++ class: kind 43 uses LoadingDice for
    // LoadingDicePopUp.
    static const std::vector<PopUpManager::Kind> kinds = {
        {POPUP_BATTLE_MANTOMAN, "BattleManToManPopUp", "common/ccbi/BattleManToManPopUp.ccbi",
         &Make<BattleManToManPopUp>},
        {POPUP_BATTLE_SIEGE, "BattleSiegePopUp", "common/ccbi/BattleSiegePopUp.ccbi",
         &Make<BattleSiegePopUp>},
        {POPUP_FORTRESS_MANAGEMENT, "FortressManagementPopUp", "common/ccbi/FortressManagementPopUp.ccbi",
         &Make<FortressManagementPopUp>},
        {POPUP_FORTRESS_INFORMATION, "FortressInformationPopUp", "common/ccbi/FortressInformationPopUp.ccbi",
         &Make<FortressInformationPopUp>},
        {POPUP_FORTRESS_PAY, "FortressPayPopUp", "common/ccbi/FortressPayPopUp.ccbi",
         &Make<FortressPayPopUp>},
        {POPUP_USER_INFORMATION, "UserInformationPopUp", "common/ccbi/UserInformationPopUp.ccbi",
         &Make<UserInformationPopUp>},
        {POPUP_CASINO, "CasinoPopUp", "common/ccbi/CasinoPopUp.ccbi", &Make<CasinoPopUp>},
        {POPUP_ALERT_TEXT, "AlertPopUp_Text", "common/ccbi/AlertPopUp_Text.ccbi", &Make<AlertPopUp_Text>},
        {POPUP_ALERT_IMAGE, "AlertPopUp_Image", "common/ccbi/AlertPopUp_Image.ccbi", &Make<AlertPopUp_Image>},
        {POPUP_ALERT_LIBRARY_RESULT, "AlertPopUp_LibraryResult", "common/ccbi/AlertPopUp_LibraryResult.ccbi",
         &Make<AlertPopUp_LibraryResult>},
        {POPUP_ALERT_ARTIFICE, "AlertPopUp_Artifice", "common/ccbi/AlertPopUp_Artifice.ccbi",
         &Make<AlertPopUp_Artifice>},
        {POPUP_ALERT_ARTIFICE_SWAP_CASTLE, "AlertPopUp_ArtificeSwapCastle",
         "common/ccbi/AlertPopUp_ArtificeSwapCastle.ccbi", &Make<AlertPopUp_ArtificeSwapCastle>},
        {POPUP_ALERT_ARTIFICE_TAKE_CASTLE, "AlertPopUp_ArtificeTakeCastle",
         "common/ccbi/AlertPopUp_ArtificeTakeCastle.ccbi", &Make<AlertPopUp_ArtificeTakeCastle>},
        {POPUP_ALERT_ARTIFICE_DEGRADE_CASTLE, "AlertPopUp_ArtificeDegradeCastle",
         "common/ccbi/AlertPopUp_ArtificeDegradeCastle.ccbi", &Make<AlertPopUp_ArtificeDegradeCastle>},
        {POPUP_ALERT_MAP_WARP, "AlertPopUp_MapWarp", "common/ccbi/AlertPopUp_MapWarp.ccbi",
         &Make<AlertPopUp_MapWarp>},
        {POPUP_ALERT_UPGRADE, "AlertPopUp_Upgrade", "common/ccbi/AlertPopUp_Upgrade.ccbi",
         &Make<AlertPopUp_Upgrade>},
        {POPUP_TWO_BUTTON, "TwoButtonPopUp", "common/ccbi/TwoButtonPopUp.ccbi", &Make<TwoButtonPopUp>},
        {POPUP_GAME_RESULT, "GameResultPopUp", "common/ccbi/GameResultPopUp.ccbi", &Make<GameResultPopUp>},
        {POPUP_BATTLE_RESULT, "BattleResultPopUp", "common/ccbi/BattleResultPopUp.ccbi",
         &Make<BattleResultPopUp>},
        {POPUP_SELECT_ARTIFICE_TARGET, "SelectArtificeTargetPopUp",
         "common/ccbi/Z_IngameUiSelArtificeTarget.ccbi", &Make<SelectArtificeTargetPopUp>},
        {POPUP_DECIDE_TURN, "DecideTurnPopUp", "common/ccbi/DecideTurnPopUp.ccbi", &Make<DecideTurnPopUp>},
        {POPUP_RSP, "RSPPopUp", "common/ccbi/RSPPopUp.ccbi", &Make<RSPPopUp>},
        {POPUP_TUTORIAL_SUMMARY, "TutorialSummary", "common/ccbi/TutorialSummary.ccbi",
         &Make<TutorialSummary>},
        {POPUP_TUTORIAL_TEXT, "TutorialText", "common/ccbi/TutorialText.ccbi", &Make<TutorialText>},
        {POPUP_WINNING_CONDITION, "WinningConditionPopUp", "common/ccbi/WinningConditionPopUp.ccbi",
         &Make<WinningConditionPopUp>},
        {POPUP_INGAME_MESSAGE, "IngamePopUpMessage", "common/ccbi/IngamePopUpMessage",
         &Make<IngamePopUpMessage>},
        {POPUP_USER_BETTING, "UserBettingPopUp", "common/ccbi/UserBettingPopUp", &Make<UserBettingPopUp>},
        {POPUP_TUTORIAL, "TutorialPopUp", "common/ccbi/TutorialPopUp.ccbi", &Make<TutorialPopUp>},
        {POPUP_LOBBY_RANKING_REWARD, LobbyRankingRewardPopUp::kLoaderName,
         LobbyRankingRewardPopUp::kLayoutFile, &Make<LobbyRankingRewardPopUp>},
        {POPUP_DEFEAT, "DeFeatPopup", "common/ccbi/InGameUiDefeatPopup.ccbi", &Make<DeFeatPopup>},
        {POPUP_BATTLE_SELECT, "BattleSelectPopUp", "common/ccbi/BattleSelectPopUp.ccbi",
         &Make<BattleSelectPopUp>},
        {POPUP_CUBE_REWARD, "CubeRewardPopUp", "common/ccbi/LobbyCubePopUp.ccbi", &Make<CubeRewardPopUp>},
        {POPUP_GAME_RESULT_EVENT, "GameResultEvent", "common/ccbi/GameResultEvent", &Make<GameResultEvent>},
        {POPUP_TUTORIAL_QUIZ, "TutorialQuiz", "common/ccbi/TutorialQuiz.ccbi", &Make<TutorialQuiz>},
        {POPUP_ALERT_INPUT, "AlertPopUp_Input", "common/ccbi/AlertPopUp_Input", &Make<AlertPopUp_Input>},
        {POPUP_LOADING_DICE, "LoadingDice", "common/ccbi/LoadingDice.ccbi", &Make<LoadingDicePopUp>},
        {POPUP_GAME_RESULT_MULTI, "GameResultPopUpMulti", "common/ccbi/GameResultPopUpMulti.ccbi",
         &Make<GameResultPopUpMulti>},
        {POPUP_GAME_RESULT_SINGLE, "GameResultPopUpSingle", "common/ccbi/GameResultPopUpSingle.ccbi",
         &Make<GameResultPopUpSingle>},
        {POPUP_ALERT_GARDEN_RESULT, "AlertPopUp_GardenResult", "common/ccbi/AlertPopUp_GardenResult.ccbi",
         &Make<AlertPopUp_GardenResult>},
        {POPUP_ALERT_EXHAUSTED_ALL, "AlertPopUp_ExhaustedAll", "common/ccbi/AlertPopUp_ExhaustedAll.ccbi",
         &Make<AlertPopUp_ExhaustedAll>},
    };
    return kinds;
}

// The registered kinds, and the table with them in kind order (remade on each change).
std::vector<PopUpManager::Kind>& Registered() {
    // Built on first use, so a library can register kinds during its own start-up whatever the
    // initialisation order of the source files.
    static std::vector<PopUpManager::Kind> kinds;
    return kinds;
}

std::vector<PopUpManager::Kind>& Merged() {
    // Starts as a copy of the fixed rows, which are already in kind order, so lookups work before
    // the first Merge.
    static std::vector<PopUpManager::Kind> kinds = BuiltIn();
    return kinds;
}

// Rebuilds from the two sources instead of editing the old table, so a removed row cannot linger.
void Merge() {
    std::vector<PopUpManager::Kind> kinds = BuiltIn();
    kinds.insert(kinds.end(), Registered().begin(), Registered().end());
    // Puts the appended rows in their places: a registered kind 20 moves from the end to between
    // 19 and 21.
    std::stable_sort(
        kinds.begin(), kinds.end(),
        [](const PopUpManager::Kind& a, const PopUpManager::Kind& b) { return a.type < b.type; });
    // The swap keeps the same vector object, so a reference from Kinds() shows the new table, but
    // the old rows die with the local vector, and with them earlier row pointers and iterators.
    Merged().swap(kinds);
}

}  // namespace

const std::vector<PopUpManager::Kind>& PopUpManager::Kinds() {
    return Merged();
}

// A linear search that returns the address of a row inside the merged table; use it before the
// next RegisterKind or UnregisterKind, and look it up again afterwards.
const PopUpManager::Kind* PopUpManager::Find(int type) {
    for (const Kind& kind : Kinds())
        if (kind.type == type) return &kind;
    return nullptr;
}

bool PopUpManager::RegisterKind(const Kind& kind) {
    // With the table check below, this leaves 20, 29, 37, 41 and 44 as the kinds that can be
    // registered; 2, 38 and 49 are refused here.
    if (kind.type < kFirstKind || kind.type > kLastKind || kind.type == kUnusedKind) return false;
    // The row keeps the name and the file as plain pointers, not copies of the text, so the
    // strings must outlive the registration; literals do.
    if (kind.className == nullptr || kind.layoutFile == nullptr || !kind.create) return false;
    for (const Kind& row : BuiltIn())
        if (row.type == kind.type) return false;
    // Removing an earlier row first keeps one row per kind; otherwise Find would go on returning
    // the older one, since the stable sort leaves it in front.
    UnregisterKind(kind.type);
    Registered().push_back(kind);
    Merge();
    return true;
}

void PopUpManager::UnregisterKind(int type) {
    std::vector<Kind>& kinds = Registered();
    // remove_if moves the kept rows forward and returns the new end. When that is the old end,
    // nothing matched and the merged table is left alone, so earlier row pointers stay good.
    const auto end =
        std::remove_if(kinds.begin(), kinds.end(), [type](const Kind& k) { return k.type == type; });
    if (end == kinds.end()) return;
    kinds.erase(end, kinds.end());
    Merge();
}

engine::Node* PopUpManager::GetSpecificTypePopUp(int type, engine::Node* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    if (type < kFirstKind || type > kLastKind || type == kUnusedKind) return nullptr;
    // Null here means a kind in range without a row, such as 20 before its registration, and it is
    // logged; the range check above returns null without a log.
    const Kind* kind = Find(type);
    if (kind == nullptr) {
        engine::logWarning("PopUpManager: popup kind %d is not made here", type);
        return nullptr;
    }
    // The loader must be in the library before the reader runs, because the reader needs it to
    // make the class that the file's root declares.
    library->registerLoader(kind->className, kind->create);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    // Counted before the read, so a file that fails to read counts too.
    ++m_reads;
    engine::Node* popup = reader->readNodeGraphFromFile(kind->layoutFile, owner);
    // A failed read is logged and then returned as null, so callers have to test the result.
    if (popup == nullptr) engine::logError("PopUpManager: popup kind %d could not be read", type);
    return popup;
}
