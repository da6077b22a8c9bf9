// The story world screen, the first screen of story mode: the lobby's top bar (back to the lobby, the
// energy popup) over the scrolled map of the seven worlds (StoryWorldMap). The worlds up to the player's
// current world are open (only world 1 while the account's system tutorial runs); every button waits for
// the map's opening timeline. Under the system tutorial the screen runs the story tutorial's first type
// (91) and leaves only world 1's button usable.
//
// Built by the story world layer from "common/ccbi/StoryWorldUI.ccbi" (loader "StoryWorldUI").
// GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ScrollView;
}
class StoryWorldMap;
class SystemTutorialUI;
class UserInfoUI;

class StoryWorldUI : public engine::Layer,
                     public engine::LayoutMemberAssigner,
                     public engine::LayoutSelectorResolver,
                     public engine::LayoutNodeListener,
                     public CallbackInterface,
                     public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/StoryWorldUI.ccbi";
    static constexpr const char* kLoaderName = "StoryWorldUI";
    static constexpr int kTopBarZOrder = 10;
    static constexpr int kStoryTutorialType = 91;

    static StoryWorldUI* create();
    ~StoryWorldUI() override;
    bool init() override;
    void onEnter() override;

    void SetUserInfoUI();
    void InitWorldMap();
    void SetEnableButton(bool on);
    void SetSystemTutorial();
    void SetChargeEnergyPopUp();
    void RemoveChargeEnergyPopUp();
    void Callback(CallbackType code, engine::Ref* object) override;
    void onExit() override;
    // The services' tick: the replies that came since the last frame.
    void Update(float dt);

    // The worlds that can be entered: the current world, or 1 under the system tutorial.
    static int OpenWorldCount();

    UserInfoUI* GetTopBar() const { return m_topBar; }
    StoryWorldMap* GetWorldMap() const { return m_map; }
    SystemTutorialUI* GetTutorial() const { return m_tutorial; }
    engine::Node* GetEnergyPopUp() const { return m_energy; }
    engine::ScrollView* GetScrollView() const { return _scrollView; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref*, const std::string&) override { return {}; }
    void onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) override {}
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    StoryWorldUI();

    MemberTable m_members;
    UserInfoUI* m_topBar = nullptr;          // a child
    SystemTutorialUI* m_tutorial = nullptr;  // a child
    engine::ScrollView* _scrollView = nullptr;
    StoryWorldMap* m_map = nullptr;    // in the scroll layer
    engine::Node* m_energy = nullptr;  // retained while held
};
