// The general card-draw reveal: the twin of CardLordAnimation for general cards. The cards are the lobby
// service's newly gained general cards, in inventory-id order; each is revealed with the timeline of its
// class ("CardopenA" from class B up, "CardopenBC" for class C), then, when there are several, the
// spread ("Cardopen10"). The closing touch reports 56 to the callback target, once, before the layer
// removes itself. A card that has left the lobby's list by its turn counts as revealed.
//
// The spread's slots hold general-card widgets made by the slot maker (SetSlotCardMaker); without one
// the slots stay empty.
//
// Layout "common/ccbi/CardGeneralAni.ccbi", loader "CardGeneralAnimation"; timelines "Cardstart",
// "CardopenA", "CardopenBC", "Cardopen10". GL thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

class CardGeneralAnimation : public engine::Layer,
                             public engine::LayoutMemberAssigner,
                             public engine::LayoutSelectorResolver,
                             public engine::LayoutNodeListener,
                             public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/CardGeneralAni.ccbi";
    static constexpr const char* kLoaderName = "CardGeneralAnimation";
    static constexpr int kSlots = 10;
    static constexpr int kClosedCode = 56;

    // Makes the card of slot k for an owned general card (its inventory id), shown in the reveal's card
    // style with its buttons off; null leaves the slot empty.
    using SlotCardMaker = std::function<engine::Node*(engine::Node* slot, int inventoryId)>;
    static void SetSlotCardMaker(SlotCardMaker maker);

    static CardGeneralAnimation* create();
    static CardGeneralAnimation* Load(engine::Node* owner);
    ~CardGeneralAnimation() override;

    void onEnter() override;
    void onExit() override;
    bool touchBegan(engine::Touch* touch) override;

    // Takes the lobby's newly gained general cards (the first ten), shows the count when it is not 0 and
    // runs "Cardstart".
    void InitCardAni(int count);
    // Not owned; may be null.
    void SetCallbackTarget(CallbackInterface* target) { m_target = target; }

    void onBtn_Close(engine::Ref* sender, engine::ControlEvent event);

    const std::vector<int>& GetIds() const { return m_ids; }
    int GetRevealPosition() const { return m_position; }
    bool IsFinished() const { return m_finished; }
    bool IsClosed() const { return m_closed; }
    const std::vector<std::string>& GetTimelines() const { return m_timelines; }
    engine::ControlButton* GetCloseButton() const { return _btnClose; }
    engine::Node* GetSlot(int k) const;
    engine::Node* GetMember(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* root, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override;

private:
    CardGeneralAnimation() = default;
    void RunAnimation(const std::string& name);
    void AnimationCallBack();
    void SetAnimation();
    void ShowCard10();

    std::vector<int> m_ids;
    int m_position = 0;
    bool m_finished = false;
    bool m_closed = false;
    CallbackInterface* m_target = nullptr;
    std::vector<std::string> m_timelines;
    engine::LayoutAnimationManager* m_animations = nullptr;

    std::vector<engine::Node*> _cardNode;  // retained
    engine::Node* _rootNode = nullptr;
    engine::Sprite* _generalSprite = nullptr;
    engine::Label* _generalNameLabel = nullptr;
    engine::Sprite* _sBg = nullptr;
    engine::Sprite* _sGeneralClass = nullptr;
    engine::Sprite* _sFrame = nullptr;
    engine::Sprite* _sGeneralNation = nullptr;
    engine::Label* _strLabel = nullptr;
    engine::Label* _intLabel = nullptr;
    engine::Label* _hpLabel = nullptr;
    engine::Node* _nCount = nullptr;
    engine::Label* _sCount = nullptr;
    engine::Node* _nCard10 = nullptr;
    engine::ControlButton* _btnClose = nullptr;
};
