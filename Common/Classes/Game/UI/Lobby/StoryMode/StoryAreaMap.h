// The story area map: the stages of one story world as cells on their spots of a drawn map, joined by
// lines, with the player's own lord figure on the stage reached and a friend marker where friends
// stand. A cell opens the stage popup, a friend marker the friends popup; the stage popup asks this
// screen to start the story match (the quick-match address, then the story quick match into the
// waiting room), to finish the stage for gold, or to leave for the lobby. Entered with the account's
// system tutorial started, the screen runs the story tutorial's types 92 to 94.
//
// Requests are polled every frame: 0 the quick-match address, 1 the story quick match, 2 the gold
// completion, 3 idle. Refusals show notices 39, 41 and 74.
//
// Built by the story area layer from "common/ccbi/StoryAreaMap.ccbi" (loader "StoryAreaMap").
// GL thread only.
#pragma once

#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class StoryAreaMapItem;
class StoryFriendPopUp;
class StoryStagePopUp;
class SystemTutorialUI;
class UserInfoUI;

class StoryAreaMap : public engine::Layer,
                     public engine::LayoutMemberAssigner,
                     public engine::LayoutSelectorResolver,
                     public engine::LayoutNodeListener,
                     public CallbackInterface,
                     public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/StoryAreaMap.ccbi";
    static constexpr const char* kLoaderName = "StoryAreaMap";
    static constexpr int kSpots = 10;
    static constexpr int kLines = 13;
    static constexpr int kTopBarZOrder = 10;
    static constexpr int kPopUpZOrder = 20;
    enum Request { REQUEST_ADDRESS = 0, REQUEST_MATCH = 1, REQUEST_GOLD = 2, REQUEST_NONE = 3 };
    static constexpr int kNoticeAddressRefused = 39;
    static constexpr int kNoticeMatchRefused = 41;
    static constexpr int kNoticeGoldRefused = 74;
    static constexpr int kTutorialEnter = 92;
    static constexpr int kTutorialStage = 93;
    static constexpr int kTutorialEnd = 94;
    static constexpr int kClearedLineOpacity = 255;
    static constexpr int kLineOpacity = 150;

    static StoryAreaMap* create();
    ~StoryAreaMap() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void InitAreaMap(int world);
    void SetStoryStagePopUp() { OpenStagePopUp(false); }
    void SetStoryStagePopUpWithProgress() { OpenStagePopUp(true); }
    void ReleaseStoryStagePopUp();
    void SetStoryFriendPopUp();
    void ReleaseStoryFriendPopUp();
    void SetChargeEnergyPopUp();
    void RemoveChargeEnergyPopUp();
    void RequestMultiGame();
    void SkipUnification();
    void SetEnableButton(bool on);
    void SetSystemTutorial();
    void Callback(CallbackType code, engine::Ref* object) override;
    void Update(float dt);

    int GetRequest() const { return m_request; }
    bool IsStageDone() const { return m_stageDone; }
    int GetSceneChanges() const { return m_sceneChanges; }
    const std::vector<StoryAreaMapItem*>& GetCells() const { return m_cells; }
    StoryAreaMapItem* GetCell(int step) const;
    StoryStagePopUp* GetStagePopUp() const { return m_stagePopUp; }
    StoryFriendPopUp* GetFriendPopUp() const { return m_friendPopUp; }
    engine::Node* GetEnergyPopUp() const { return m_energy; }
    SystemTutorialUI* GetTutorial() const { return m_tutorial; }
    UserInfoUI* GetTopBar() const { return m_topBar; }
    engine::Node* GetSpot(int n) const { return n >= 1 && n <= kSpots ? _nSpot[n - 1] : nullptr; }
    engine::Sprite* GetLine(int n) const { return n >= 1 && n <= kLines ? _sLine[n - 1] : nullptr; }
    engine::Label* GetTitle() const { return _tAreaTitle; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref*, const std::string&) override { return {}; }
    void onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) override {}
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    StoryAreaMap();
    void OpenStagePopUp(bool withProgress);
    void SetUserInfoUI();
    void ClearCells();
    void Notice(int kind);
    void LeaveTo(void (*go)());

    int m_request = REQUEST_NONE;
    bool m_stageDone = false;
    bool m_leaving = false;  // the scene is being replaced: nothing more is built
    int m_sceneChanges = 0;
    MemberTable m_members;
    UserInfoUI* m_topBar = nullptr;  // a child
    engine::Label* _tAreaTitle = nullptr;
    engine::Label* _tAreaTitleBack = nullptr;
    engine::Node* _nSpot[kSpots] = {};
    engine::Sprite* _sLine[kLines] = {};
    StoryStagePopUp* m_stagePopUp = nullptr;    // retained while held
    StoryFriendPopUp* m_friendPopUp = nullptr;  // retained while held
    engine::Node* m_energy = nullptr;           // retained while held
    SystemTutorialUI* m_tutorial = nullptr;     // a child
    std::vector<StoryAreaMapItem*> m_cells;     // children of their spots
};
