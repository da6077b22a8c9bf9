// The full-screen overlay of explanatory panels for a first visit: it shows one panel of a chain of the
// "guide" table (rows by position: id, the position of the next panel, 0 at the end, and the settings
// key of the chain), fades it out on a touch, fades the next one in, and closes after the last. Each fade
// takes half a second; touches are swallowed throughout (priority -200), and a touch during a fade skips
// nothing. Once it has closed it takes no more touches and leaves its parent on the next frame.
//
// Layout "common/ccbi/GuideUi.ccbi", loader "GuideUI": the panels "_nodeLobby1", "_nodeLobby2",
// "_nodeGameroom", "_nodeCardCompose", "_nodeCardChange", "_nodeCardCombination", "_nodeCardPromotion",
// "_nodeCardChangeGeneral", "_nodeScenario" (SceneState 1 to 9). Every label of a panel named
// "system_guide_..." shows the text of its name.
// GL thread only.
#pragma once

#include <string>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

class GuideUI : public engine::Layer,
                public engine::LayoutMemberAssigner,
                public engine::LayoutSelectorResolver,
                public engine::LayoutNodeListener,
                public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/GuideUi.ccbi";
    static constexpr const char* kLoaderName = "GuideUI";
    static constexpr int kTouchPriority = -200;
    static constexpr int kPanels = 9;

    // GuideUI::SceneState: the panel shown, 0 none.
    enum SceneState {
        None = 0,
        Lobby1 = 1,
        Lobby2 = 2,
        GameRoom = 3,
        CardCompose = 4,
        CardChange = 5,
        CardCombination = 6,
        CardPromotion = 7,
        GeneralChange = 8,
        Scenario = 9,
    };

    static GuideUI* create();
    // Reads the overlay (owner as the reader's owner) starting its chain at state; not added.
    static GuideUI* Load(int state, engine::Node* owner);
    ~GuideUI() override;
    bool init() override;
    void onEnter() override;

    // Whether the chain of the "guide" row at that position was completed.
    static bool CheckGuide(int state);
    // Marks the chain the overlay started with as completed.
    void CompleteCurrentGuide();
    void doClose();

    void refreshGuide(int state);
    void setTransparent(float value);
    void FadeIn();
    void FadeOut();
    void Update(float dt);
    bool touchBegan(engine::Touch* touch) override;

    int GetFirstGuide() const { return m_firstGuide; }
    int GetCurrentGuide() const { return m_currentGuide; }
    bool IsClosed() const { return m_closed; }
    bool IsFading() const { return m_fadingIn || m_fadingOut; }
    engine::Node* GetPanel(int state) const {
        return state >= 1 && state <= kPanels ? m_panels[state - 1] : nullptr;
    }
    // The opacity the fadeable children show now.
    int GetOpacity() const { return m_opacity; }
    std::size_t GetFadeableCount() const { return m_fadeNodes.size() + m_fadeLayers.size(); }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref*, const std::string&) override { return {}; }
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    GuideUI();
    void refreshStaticText();
    void Collect(engine::Node* node);

    MemberTable m_members;
    engine::Node* m_panels[kPanels] = {};
    int m_firstGuide = None;
    int m_currentGuide = None;
    bool m_closed = false;
    bool m_fadingIn = false;
    bool m_fadingOut = false;
    float m_timer = 0.0f;
    int m_opacity = 255;
    std::vector<engine::Node*> m_fadeNodes;   // leaf sprites and labels (held by the tree)
    std::vector<engine::Node*> m_fadeLayers;  // leaf colour layers
};
