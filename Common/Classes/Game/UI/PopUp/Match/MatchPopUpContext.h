// What the match popups read of the running match and of the game session: the match state, the board's
// united fortresses, and the few session flags some of them use (the tutorial's battle step and popup
// input, the ginseng item the battle choice spends, the player-information flag).
//
// The popups are made by the popup factory without arguments, so they reach the match through the one
// installed context. The game session installs it for a match (ObjectSetPopUpContext over the match's
// object set, with the session's flags as hooks); until then, and in tests that install nothing, Get()
// returns a context without a match: the popups then show what their layouts draw and answer their
// defaults. GL thread only.
#pragma once

#include <functional>
#include <vector>

class GamePlayingData;
struct _GAMEOBJECT_SET;

class IMatchPopUpContext {
public:
    virtual ~IMatchPopUpContext() = default;
    // The running match; null between matches.
    virtual const GamePlayingData* GetPlayingData() const = 0;
    // The ids of the fortresses united with a fortress (empty when none or without a board).
    virtual std::vector<int> GetNearFortressList(int fortressId) const = 0;
    // The tutorial's battle step (1-5; 0 outside a tutorial battle).
    virtual int GetTutorialBattleStep() const = 0;
    // The system tutorial's current type (0 when none runs).
    virtual int GetSystemTutorialType() const = 0;
    // Whether popups take input (only the tutorial refuses it now and then).
    virtual bool IsPopUpInputAllowed() const = 0;
    // Clears a player's ginseng item (the battle choice spends it).
    virtual void ClearGinseng(int player) = 0;
    virtual bool IsUserInformationOpen() const = 0;
    virtual void SetUserInformationOpen(bool open) = 0;
};

// The context of a match over its object set: the match state from the session, the united fortresses
// from the board. The session's flags come through the hooks; a hook left empty reads as "no tutorial
// step, input allowed, no ginseng to clear", and the information flag is kept here.
class ObjectSetPopUpContext : public IMatchPopUpContext {
public:
    struct Hooks {
        std::function<int()> tutorialBattleStep;
        std::function<int()> systemTutorialType;
        std::function<bool()> popUpInputAllowed;
        std::function<void(int player)> clearGinseng;
        std::function<bool()> userInformationOpen;
        std::function<void(bool)> setUserInformationOpen;
    };

    ObjectSetPopUpContext(const _GAMEOBJECT_SET* objects, Hooks hooks);

    const GamePlayingData* GetPlayingData() const override;
    std::vector<int> GetNearFortressList(int fortressId) const override;
    int GetTutorialBattleStep() const override;
    int GetSystemTutorialType() const override;
    bool IsPopUpInputAllowed() const override;
    void ClearGinseng(int player) override;
    bool IsUserInformationOpen() const override;
    void SetUserInformationOpen(bool open) override;

private:
    const _GAMEOBJECT_SET* m_objects;
    Hooks m_hooks;
    bool m_userInformationOpen = false;
};

namespace MatchPopUpContext {

// The installed context, or the one without a match.
IMatchPopUpContext& Get();
// nullptr restores the context without a match; returns the previous one (null when it was that one).
IMatchPopUpContext* Install(IMatchPopUpContext* context);

}  // namespace MatchPopUpContext
