// The scrolled map of the seven story worlds: per world its picture (greyed while closed), a highlight
// while the finger is on it, its button (tagged with the world's number) and its name. It plays the
// opening timeline of the furthest open world ("Stage0<N>open", "Stage<N>open" from 10), then enables
// the world buttons and tells its target 41 with the number of open worlds. A press on an open world
// shows its highlight; lifting the finger inside opens that world's area map; anything else hides the
// highlight.
//
// Layout "common/ccbi/StoryWorldMap.ccbi", loader "StoryWorldMap". GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
class LayoutAnimationManager;
}  // namespace engine

class StoryWorldMap : public engine::Layer,
                      public engine::LayoutMemberAssigner,
                      public engine::LayoutSelectorResolver,
                      public engine::LayoutNodeListener,
                      public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/StoryWorldMap.ccbi";
    static constexpr const char* kLoaderName = "StoryWorldMap";
    static constexpr int kWorldCount = 7;
    static constexpr CallbackType kOpeningEnded = static_cast<CallbackType>(41);

    static StoryWorldMap* create();
    static StoryWorldMap* Load(engine::Node* owner, int openWorlds);
    ~StoryWorldMap() override;
    void onEnter() override;
    void onExit() override;

    void SetCallbackTarget(CallbackInterface* target) { m_target = target; }
    void InitMapCell();
    void RunAnimation();
    void SetButtonEnable(bool on);
    void SetButtonEnable(bool on, int world);
    // Shows only the highlight of the 0-based index.
    void SetFocus(int index);
    void SetHideFocus();
    float GetStagePositionY() const;
    // The timeline the opening runs.
    static std::string OpeningName(int openWorlds);

    void onBtn_Stage(engine::Ref* sender, engine::ControlEvent event);

    int GetOpenWorlds() const { return m_openWorlds; }
    engine::ControlButton* GetWorldButton(int world) const;
    engine::Sprite* GetWorldPicture(int world) const;
    engine::Node* GetWorldFocus(int world) const;
    engine::Label* GetWorldName(int world) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    StoryWorldMap();
    void OnTimelineEnded(const std::string& name);

    int m_openWorlds = 1;
    std::string m_opening;
    CallbackInterface* m_target = nullptr;
    engine::LayoutAnimationManager* m_animations = nullptr;
    MemberTable m_members;
    engine::Sprite* _sStage[kWorldCount] = {};
    engine::Node* _sFocus[kWorldCount] = {};
    engine::ControlButton* _btnStage[kWorldCount] = {};
    engine::Label* _tStage[kWorldCount] = {};
};
