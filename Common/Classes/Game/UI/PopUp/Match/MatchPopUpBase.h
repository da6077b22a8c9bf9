// The base of the popups a match raises: a PopUpBase whose layout members and button handlers are
// declared once in a table (so binding, the member list of the all-popups test and the release in the
// destructor cannot drift apart), with the answer its owner reads, the close it may keep silent, and
// the timeline-end hook.
//
// A subclass declares its members and handlers in its constructor:
//     Declare("_tRock", _tRock);                          // engine::Label* _tRock;
//     DeclareNumbered("_sLeftReward_", m_leftReward, 1);  // std::array<engine::Sprite*, 4>
//     Handle("onBtn_ok", &MyPopUp::onBtn_ok);
// The table (LayoutMembers) retains every bound node and releases it when the base goes; the subclass's
// pointers are plain copies. A declared member the layout does not bind stays null; every use checks
// it. The helpers below are public for the screens a popup reads beside itself (its cards and lines).
//
// Timelines: RunAnimation(name) runs a sequence of the popup's layout; when a sequence of the layout
// ends, OnAnimationEnd(name) is called (on a later frame, never inside RunAnimation). Leaving the screen
// drops the hook.
//
// Answers: GetAnswer() (PopUpBase: 0 yes, 1 no or timed out) and GetChoice() (what the popup chose:
// a size, a general id, a player index; -1 when it has none).
// GL thread only.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/Match/LayoutMembers.h"
#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"
#include "Engine/Controls/ControlEvents.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
class SpriteFrame;
class Texture2D;
}  // namespace engine
class GamePlayingData;
class GamePlayerData;
struct _GENERAL_DATA;
struct _LORD_DATA;
struct _FORTRESS_DATA;
struct _ARTIFICE_DATA;

class MatchPopUpBase : public PopUpBase {
public:
    ~MatchPopUpBase() override;

    void onExit() override;

    // What the popup chose (-1: nothing).
    virtual int GetChoice() const { return -1; }
    // Tutorial controls of the popups that have them.
    virtual void SetEnable(bool) {}
    virtual void SetLimitTargetIndex(int) {}

    // Whether closing posts the close code (on by default). Off, the popup closes silently.
    void SetNotifyOnClose(bool notify) { m_notifyOnClose = notify; }
    bool GetNotifyOnClose() const { return m_notifyOnClose; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override;

protected:
    MatchPopUpBase(int kind, int openCode) : PopUpBase(kind, openCode) {}

    // The engine layer's initialisation without PopUpBase's (no dimming, no count-down observer), for
    // the popups that skip it.
    bool InitLayerOnly();

    template <typename T>
    void Declare(std::string_view name, T*& slot) {
        m_members.Declare(name, slot);
    }
    template <typename T, std::size_t N>
    void DeclareNumbered(std::string_view prefix, std::array<T*, N>& slots, int first,
                         std::string_view suffix = {}) {
        m_members.DeclareNumbered(prefix, slots, first, suffix);
    }
    template <typename P>
    void Handle(const std::string& name, void (P::*method)(engine::Ref*, engine::ControlEvent)) {
        P* self = static_cast<P*>(this);
        m_handlers.push_back({name, [self, method](engine::Ref* sender, engine::ControlEvent event) {
                                  (self->*method)(sender, event);
                              }});
    }

    // Runs a timeline of the popup's layout; false when it has none of that name.
    bool RunAnimation(const std::string& name);
    virtual void OnAnimationEnd(const std::string& name) {}
    // Sets the close code as payload and closes, posting it unless notify-on-close was cleared.
    void CloseWithCode();
    bool AnnouncesClose() const override { return m_notifyOnClose; }

public:
    // ---- shared reads
    static const GamePlayingData* Match();
    static const GamePlayerData* Player(int player);
    static bool IsTutorialGame();
    static const _LORD_DATA* LordRow(int lordId);
    static const _GENERAL_DATA* GeneralRow(int generalId);
    static const _FORTRESS_DATA* FortressRow(int fortressId);
    static const _ARTIFICE_DATA* ArtificeRow(int artificeId);
    // The lord row of a player's lord, or null.
    static const _LORD_DATA* PlayerLordRow(int player);
    static std::string Text(const char* key);
    // A text of the tables used as a format, through the checked formatter.
    template <typename... Args>
    static std::string TextFormat(const char* key, const Args&... args);

    // ---- node helpers (null nodes are ignored)
    static void SetLabel(engine::Label* label, const std::string& text);
    static void SetShown(engine::Node* node, bool shown);
    // Re-initialises the sprite from the named frame (anchor centred, white, opaque); false and no
    // change when the frame is missing.
    static bool ShowFrame(engine::Sprite* sprite, const std::string& frameName);
    static void SetButtonEnabled(engine::ControlButton* button, bool enabled);
    // Re-initialises the sprite with a band of the frame, height points high and centred vertically, on
    // the given texture (the frame's own when null). False and no change without a frame.
    static bool ShowFrameBand(engine::Sprite* sprite, const engine::SpriteFrame* frame, float height,
                              engine::Texture2D* texture = nullptr);

protected:
    // The timelines' end hook and the silent close (see above).
    void PostClose() override;

private:
    struct HandlerEntry {
        std::string name;
        engine::Control::Handler handler;
    };

    LayoutMembers m_members;
    std::vector<HandlerEntry> m_handlers;
    bool m_notifyOnClose = true;
};

#include "Common/Classes/Util/Formatting.h"

template <typename... Args>
std::string MatchPopUpBase::TextFormat(const char* key, const Args&... args) {
    return FormatString(Text(key), args...);
}
