// The popup factory: every popup raised by kind number is built here, and this is the one place that
// knows the kinds (POPUP_TYPE), their classes and their layout files.
//
// GetSpecificTypePopUp registers the kind's loader under its class name in a fresh loader library,
// reads the kind's layout file with the owner as the file's owner, and returns the popup the file's root
// made: initialised, autoreleased, without a parent. The caller fills it, places it and retains it.
// Null, without reading anything, for a kind the factory does not make; null when the file cannot be
// read. A popup announces its opening code when it is shown, not when it is made (PopUpBase).
//
// Adding a kind is one row of the table in PopUpManager.cpp. A kind whose class lives in a library that
// itself uses the factory (the lobby's) cannot be a row there without a cycle between the libraries: that
// library registers the kind's row (RegisterKind) when the application starts. GL thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Common/Classes/Util/Singleton.h"

namespace engine {
class Node;
}

enum POPUP_TYPE : int {
    POPUP_BATTLE_MANTOMAN = 3,
    POPUP_BATTLE_SIEGE = 4,
    POPUP_FORTRESS_MANAGEMENT = 5,
    POPUP_FORTRESS_INFORMATION = 6,
    POPUP_FORTRESS_PAY = 7,
    POPUP_USER_INFORMATION = 8,
    POPUP_CASINO = 9,
    POPUP_ALERT_TEXT = 10,
    POPUP_ALERT_IMAGE = 11,
    POPUP_ALERT_LIBRARY_RESULT = 12,
    POPUP_ALERT_ARTIFICE = 13,
    POPUP_ALERT_ARTIFICE_SWAP_CASTLE = 14,
    POPUP_ALERT_ARTIFICE_TAKE_CASTLE = 15,
    POPUP_ALERT_ARTIFICE_DEGRADE_CASTLE = 16,
    POPUP_ALERT_MAP_WARP = 17,
    POPUP_ALERT_UPGRADE = 18,
    POPUP_TWO_BUTTON = 19,
    POPUP_LORD_CARD_INFORMATION = 20,
    POPUP_GAME_RESULT = 21,
    POPUP_BATTLE_RESULT = 22,
    POPUP_SELECT_ARTIFICE_TARGET = 23,
    POPUP_DECIDE_TURN = 24,
    POPUP_RSP = 25,
    POPUP_TUTORIAL_SUMMARY = 26,
    POPUP_TUTORIAL_TEXT = 27,
    POPUP_WINNING_CONDITION = 28,
    POPUP_ATTENDANCE = 29,
    POPUP_INGAME_MESSAGE = 30,
    POPUP_USER_BETTING = 31,
    POPUP_TUTORIAL = 32,
    POPUP_LOBBY_RANKING_REWARD = 33,
    POPUP_DEFEAT = 34,
    POPUP_BATTLE_SELECT = 35,
    POPUP_CUBE_REWARD = 36,
    POPUP_CARD_CHARGE = 37,
    POPUP_GAME_RESULT_EVENT = 39,
    POPUP_TUTORIAL_QUIZ = 40,
    POPUP_EVENT = 41,
    POPUP_ALERT_INPUT = 42,
    POPUP_LOADING_DICE = 43,
    POPUP_LOBBY_FRIEND_INFO = 44,
    POPUP_GAME_RESULT_MULTI = 45,
    POPUP_GAME_RESULT_SINGLE = 46,
    POPUP_ALERT_GARDEN_RESULT = 47,
    POPUP_ALERT_EXHAUSTED_ALL = 48,
};

class PopUpManager : public Singleton<PopUpManager> {
public:
    static constexpr int kFirstKind = 3;
    static constexpr int kLastKind = 48;
    static constexpr int kUnusedKind = 38;

    // One kind: the name its loader is registered under (the class its layout file's root declares),
    // the layout file (".ccbi" is added when missing) and the class's create().
    struct Kind {
        int type;
        const char* className;
        const char* layoutFile;
        std::function<engine::Node*()> create;
    };

    // Does nothing: the factory keeps no state.
    void Initialize() override { Destroy(); }
    void Destroy() override {}

    // The popup of that kind read for the owner, or null (see above).
    engine::Node* GetSpecificTypePopUp(int type, engine::Node* owner);

    // The kinds the factory makes, in kind order: the table's and the registered ones.
    static const std::vector<Kind>& Kinds();
    // Adds a kind's row (a second registration of the kind replaces the first). Refused (false, nothing
    // changed) for a kind outside kFirstKind..kLastKind, the unused kind, a kind of the table and a row
    // without a class name, a layout file or a create(). A row Find gave before is not kept valid.
    static bool RegisterKind(const Kind& kind);
    // Takes a registered kind away (the table's kinds stay).
    static void UnregisterKind(int type);
    // The row of a kind, or null.
    static const Kind* Find(int type);

    // Layout files the factory has asked the reader to read (tests).
    int GetReadCount() const { return m_reads; }

private:
    friend class Singleton<PopUpManager>;
    PopUpManager() = default;

    int m_reads = 0;
};
