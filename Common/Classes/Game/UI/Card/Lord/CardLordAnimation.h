// The lord card-draw reveal: a full-screen layer that shows the lords a player has just gained one after
// the other, each with the timeline of its grade, and then, when there are several, all of them together
// as a spread of up to ten. Each step starts when the previous timeline ends. The first touch after the
// last picture closes it; touches before that go through to the screen below, whose shop buttons are
// locked meanwhile through "ShopTouchEnable" ("0" while the layer is on the stage, "1" when it leaves).
//
// A spread holds ten cards: further ids are left out (and logged). A lord the tables do not know is
// passed over as revealed, so that the reveal always reaches its last picture.
//
// Layout "common/ccbi/CardLordAni.ccbi", loader "CardLordAnimation"; timelines "Start",
// "Open_HighGrade", "Open_LowGrade" and "Open10". GL thread only.
#pragma once

#include <string>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

class CardLordAnimation : public engine::Layer,
                          public engine::LayoutMemberAssigner,
                          public engine::LayoutSelectorResolver,
                          public engine::LayoutNodeListener,
                          public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/CardLordAni.ccbi";
    static constexpr const char* kLoaderName = "CardLordAnimation";
    static constexpr const char* kShopTouchNotification = "ShopTouchEnable";
    static constexpr int kSlots = 10;
    static constexpr int kTouchPriority = -1;

    static CardLordAnimation* create();
    // Reads the layer with owner as the file's owner (autoreleased, not attached); null when unreadable.
    static CardLordAnimation* Load(engine::Node* owner);
    ~CardLordAnimation() override;

    void onEnter() override;
    void onExit() override;
    bool touchBegan(engine::Touch* touch) override;

    // Copies the lord ids (the first ten), puts a level-1 card of each into its spread slot, shows the
    // count when it is not 0 and runs "Start".
    void InitCardAni(const std::vector<int>& lordIds, int count);

    void onBtn_Skip(engine::Ref* sender, engine::ControlEvent event);

    const std::vector<int>& GetIds() const { return m_ids; }
    int GetRevealPosition() const { return m_position; }
    bool IsFinished() const { return m_finished; }
    bool IsClosed() const { return m_closed; }
    // The timelines run so far, in order.
    const std::vector<std::string>& GetTimelines() const { return m_timelines; }
    engine::ControlButton* GetSkipButton() const { return _skipButton; }
    engine::Node* GetSlot(int k) const;  // 1 to 10
    engine::Node* GetMember(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* root, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override;

private:
    CardLordAnimation() = default;
    void RunAnimation(const std::string& name);
    void AnimationCallBack();
    void SetAnimation();
    void ShowCard10();

    std::vector<int> m_ids;
    int m_position = 0;
    bool m_finished = false;
    bool m_closed = false;
    std::vector<std::string> m_timelines;
    engine::LayoutAnimationManager* m_animations = nullptr;

    std::vector<engine::Node*> _cardNode;  // retained, "_cardNode_1" to "_cardNode_10"
    engine::Node* _nCard10 = nullptr;
    engine::Node* _aniNode = nullptr;
    engine::Sprite* _aniCharacter = nullptr;
    engine::Sprite* _aniCardBack = nullptr;
    engine::Sprite* _aniFrame = nullptr;
    engine::Label* _aniName = nullptr;
    engine::Label* _aniLevel = nullptr;
    engine::Label* _aniLevelShadow = nullptr;
    engine::ControlButton* _skipButton = nullptr;
    engine::Node* _nCharacterUpgrade = nullptr;
    engine::Sprite* _sCharacterUpgradeHat = nullptr;
    engine::Sprite* _sCharacterUpgradeCloth = nullptr;
    engine::Node* _nodeCount = nullptr;
    engine::Label* _sCount = nullptr;
};
