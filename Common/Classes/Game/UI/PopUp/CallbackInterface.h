// How a child screen reports to its owner: Callback(code, object).
#pragma once

namespace engine {
class Ref;
}

// The report codes. The bases of this folder send 16, 17, 25, 26 and 27; the other codes belong to the
// screens that send and receive them (the lobby hub answers 2 to 62, LobbyUI.h).
enum CallbackType : int {
    CALLBACK_LOBBY_DISABLE = 2,         // disable the lobby's buttons
    CALLBACK_LOBBY_ENABLE = 3,          // enable them again
    CALLBACK_LORD_INFO_OPENED = 4,      // the lord information popup opened
    CALLBACK_LORD_INFO_CLOSED = 5,      // and closed
    CALLBACK_OPEN_FULL_OPTIONS = 6,     // open the full options popup
    CALLBACK_FULL_OPTIONS_CLOSED = 7,   // it closed
    CALLBACK_OPEN_OPTIONS = 8,          // open the options popup
    CALLBACK_OPTIONS_CLOSED = 9,        // it closed
    CALLBACK_BACK = 10,                 // the top bar's back button
    CALLBACK_HELP = 11,                 // the top bar's help button
    CALLBACK_OPEN_MAILBOX = 12,         // open the mailbox
    CALLBACK_MAILBOX_CLOSED = 13,       // it closed
    CALLBACK_HELP_CLOSED = 14,          // the help web page closed
    CALLBACK_SCENE_OPEN_END = 16,       // a sliding panel's open slide has ended
    CALLBACK_SCENE_CLOSE_END = 17,      // a sliding panel's close slide has ended
    CALLBACK_LANGUAGE_CHANGED = 20,     // the full options popup changed the language
    CALLBACK_SCENE_INDEX_CHANGED = 22,  // the page (the object) shows another index
    CALLBACK_TAKE_TOP_BAR = 23,         // a popup (the object) takes the top bar
    CALLBACK_RETURN_TOP_BAR = 24,       // and gives it back
    CALLBACK_BACKGROUND_DISABLE = 25,   // disable your own buttons while this page works
    CALLBACK_BACKGROUND_ENABLE = 26,    // enable them again
    CALLBACK_GOTO_SHOP = 27,            // open the lobby page boxed in the object (an engine Integer)
    CALLBACK_SWITCH_SHOP_TAB = 28,      // the shop shows the page boxed in the object
    CALLBACK_CASINO_BOWL_TOUCHED = 33,  // the object is the boxed bowl index 0-2
    CALLBACK_CASINO_END = 34,
    CALLBACK_OPEN_STORY_AREA_MAP = 44,   // leave the lobby for the story area map
    CALLBACK_NATIONAL_BUFF_CLOSED = 45,  // the national-buff popup closed
    CALLBACK_RANKUP_CLOSED = 48,
    CALLBACK_OPEN_ENERGY = 57,    // open the energy popup
    CALLBACK_ENERGY_CLOSED = 58,  // it closed
    CALLBACK_ENERGY_BOUGHT = 59,  // it closed after a refill
    CALLBACK_VIP_TO_SHOP = 60,    // the VIP popup closed asking for the shop
    CALLBACK_VIP_CLOSED = 61,     // it closed
    CALLBACK_REFRESH_LOBBY = 62,  // show the account's values again
};

// The lobby's pages (the hub opens them by index, the top bar shows each one's title); 35 is "none".
enum SCENEINDEX : int {
    SCENEINDEX_MAIN = 0,  // the lobby's own main screen
    SCENEINDEX_SELECT_SCENARIO = 1,
    SCENEINDEX_GENERAL_CHANGE = 2,  // 2 to 5: the general card container's tabs
    SCENEINDEX_GENERAL_COMPOSE = 3,
    SCENEINDEX_GENERAL_CLASS_UP = 4,
    SCENEINDEX_GENERAL_SELL = 5,
    SCENEINDEX_LORD_CHANGE = 6,  // 6, 7, 9 to 12: the lord card container's indexes
    SCENEINDEX_LORD_COMPOSE = 7,
    SCENEINDEX_SHOP_TITLE = 8,  // no page: the top bar's shop group before a page tells its index
    SCENEINDEX_LORD_COMBINE = 9,
    SCENEINDEX_LORD_PROMOTE = 10,
    SCENEINDEX_LORD_SELL = 11,
    SCENEINDEX_LORD_CHANGE_PROMOTE = 12,
    SCENEINDEX_LORD_INFO = 13,  // no page: the top bar's title while the lord information popup is open
    SCENEINDEX_ITEM_DICE = 14,  // 14 to 16: the item container's tabs
    SCENEINDEX_ITEM_CUP = 15,
    SCENEINDEX_ITEM_CUBE = 16,
    SCENEINDEX_FRIEND = 17,
    SCENEINDEX_RANKING = 18,
    SCENEINDEX_ACHIEVEMENT = 19,
    SCENEINDEX_DAILY_MISSION = 20,
    SCENEINDEX_QUICK_MATCH = 21,  // no page: a page-after-close value that starts a quick match
    SCENEINDEX_SHOP_CASH = 22,    // 22 to 31: the shop's tabs
    SCENEINDEX_SHOP_COIN = 23,
    SCENEINDEX_SHOP_LORD_CARD = 24,
    SCENEINDEX_SHOP_25 = 25,  // a shop tab the top bar does not count as a shop page
    SCENEINDEX_SHOP_ITEM = 26,
    SCENEINDEX_SHOP_LAST = 31,
    SCENEINDEX_UNIFICATION = 32,     // no page: the unification screens' top bar
    SCENEINDEX_STORY_AREA_MAP = 33,  // a scene, not a page
    SCENEINDEX_NONE = 35,
};

class CallbackInterface {
public:
    virtual ~CallbackInterface() = default;
    virtual void Callback(CallbackType code, engine::Ref* object) = 0;
};
