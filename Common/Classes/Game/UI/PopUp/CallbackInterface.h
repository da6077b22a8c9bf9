// How a child screen reports to its owner: Callback(code, object).
#pragma once

namespace engine {
class Ref;
}

// The report codes. The bases of this folder send 16, 17, 25, 26 and 27; the other codes belong to the
// screens that send and receive them.
enum CallbackType : int {
    CALLBACK_SCENE_OPEN_END = 16,       // a sliding panel's open slide has ended
    CALLBACK_SCENE_CLOSE_END = 17,      // a sliding panel's close slide has ended
    CALLBACK_BACKGROUND_DISABLE = 25,   // disable your own buttons while this page works
    CALLBACK_BACKGROUND_ENABLE = 26,    // enable them again
    CALLBACK_GOTO_SHOP = 27,            // open the lobby page boxed in the object (an engine Integer)
    CALLBACK_CASINO_BOWL_TOUCHED = 33,  // the object is the boxed bowl index 0-2
    CALLBACK_CASINO_END = 34,
    CALLBACK_RANKUP_CLOSED = 48,
};

// The lobby's pages; 35 is "none". The lobby screens add their pages.
enum SCENEINDEX : int {
    SCENEINDEX_NONE = 35,
};

class CallbackInterface {
public:
    virtual ~CallbackInterface() = default;
    virtual void Callback(CallbackType code, engine::Ref* object) = 0;
};
