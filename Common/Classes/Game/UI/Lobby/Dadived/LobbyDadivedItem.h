// One region cell of the unification map: the mission's actor, the region's name, its decoration, the
// recommendation mark, the progress bar and text, and a tint by how far the mission has come. It runs
// the one-second progress animation of a replay, and loops its idle timelines ("Default", now and then
// one of three specials, never on a completed region).
//
// Layout "common/ccbi/LobbyDadivedItem.ccbi" (loader of the same name), timelines "Default", "Focus",
// the tutorial guide (tutorial_guide), "Default_ani01", "Default_ani02" and "Default_ani03". GL thread only.
#pragma once

#include <cstdint>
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
}  // namespace engine

class LobbyDadivedItem : public engine::Layer,
                         public engine::LayoutMemberAssigner,
                         public engine::LayoutSelectorResolver,
                         public engine::LayoutNodeListener,
                         public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyDadivedItem.ccbi";
    static constexpr const char* kLoaderName = "LobbyDadivedItem";
    static constexpr CallbackType kTapped = static_cast<CallbackType>(1);

    // The region's tint: by the stored progress (0 or not) and the shown ratio.
    struct Tint {
        std::uint8_t opacity;
        std::uint8_t r, g, b;
    };
    static Tint TintOf(int progress, float ratio);

    static LobbyDadivedItem* create();
    static LobbyDadivedItem* Load(engine::Node* owner);
    ~LobbyDadivedItem() override;
    void onExit() override;

    // Fills the cell for that region ("conquest" row id), showing progress and animating toward target.
    void Set(int region, int progress, int target);
    void SetCallbackTarget(CallbackInterface* target) { m_target = target; }
    void SetButtonEnable(bool on);
    void SetRecommend(bool on);
    void SetFocus(bool on);
    void SetGuide();
    void MissionComplete();
    void StartProgress();
    void Update(float dt);

    int GetRegion() const { return m_region; }
    int GetProgress() const { return m_progress; }
    int GetGoal() const { return m_goal; }
    bool IsAnimating() const { return m_animating; }
    float GetDisplayedProgress() const { return m_displayed; }
    const std::string& GetLastTimeline() const { return m_lastTimeline; }
    int GetDefaultLoops() const { return m_defaultLoops; }
    engine::Node* GetNode(const std::string& name) const;

    void onBtn_Cell(engine::Ref* sender, engine::ControlEvent event);
    // What follows a timeline that has ended (called by the timelines; public for the idle loop's tests).
    void OnTimelineEnded(const std::string& name);

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    LobbyDadivedItem();
    void RefreshProgress();
    void Run(const std::string& name);
    float RatioOf(float value) const;

    MemberTable m_members;
    engine::ControlButton* _btnCell = nullptr;
    engine::Sprite *_sCell = nullptr, *_sGeneral = nullptr, *_sGeneral2 = nullptr, *_sRecommend = nullptr;
    engine::Node *_nFocus = nullptr, *_nGeneral = nullptr, *_nProgress = nullptr,
                 *_layerGradientProgress = nullptr;
    engine::Label *_tProgress = nullptr, *_tRegionTag = nullptr;
    engine::Node *_nDeco1 = nullptr, *_nDeco2 = nullptr, *_nDeco3 = nullptr, *_nFinish = nullptr;

    int m_region = 0;
    int m_progress = 0;
    int m_goal = 0;
    int m_targetValue = 0;
    CallbackInterface* m_target = nullptr;
    bool m_animating = false;
    float m_displayed = 0.0f;
    float m_step = 0.0f;
    float m_ratio = 0.0f;
    float m_targetRatio = 0.0f;
    std::string m_lastTimeline;
    std::string m_resume;
    int m_defaultLoops = 0;
    engine::LayoutAnimationManager* m_animations = nullptr;
};
