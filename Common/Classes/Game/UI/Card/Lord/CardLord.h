// One lord card: the portrait on the background and frame of its grade, the name, the level in the
// grade's colour, the promotion costume of the high grades, the promotion-possible mark, a check mark, a
// dimming layer and a selected or equipped tag. It shows the record it is given and keeps a copy; the
// pages read the record back (the flag byte is their selected-as-material mark, which the card itself
// never reads). A press posts "touch_lordcard" with the card as the object while touches are on.
//
// Layout "common/ccbi/CardLord.ccbi", loader "CardLord"; the card's origin is its centre. Timelines
// "CardLordCompose" and "CardLordSell". GL thread only.
#pragma once

#include <string>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Util/AccountRecords.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

enum LORDCARD_LABEL : int {
    LORDCARD_LABEL_NONE = 0,
    LORDCARD_LABEL_SELECTED = 1,
    LORDCARD_LABEL_EQUIPED = 2
};

class CardLord : public engine::Layer,
                 public engine::LayoutMemberAssigner,
                 public engine::LayoutSelectorResolver,
                 public engine::LayoutNodeListener,
                 public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/CardLord.ccbi";
    static constexpr const char* kLoaderName = "CardLord";
    static constexpr const char* kTouchNotification = "touch_lordcard";

    static CardLord* create();
    // Reads the card with owner as the file's owner (autoreleased, not attached); null when unreadable.
    static CardLord* CreateCard(engine::Node* owner);
    // The same from an in-memory copy of the layout file; the parent size is the owner's.
    static CardLord* CreateCard(engine::Node* owner, const std::vector<unsigned char>& layoutData);
    // The layout file's bytes, for the in-memory form (empty when it cannot be read).
    static std::vector<unsigned char> ReadLayoutData();
    ~CardLord() override;

    void onEnter() override;

    // Copies the record and redraws the card.
    void Set(const _InvenLordCardInfo& record);
    // A level-1 card of that lord.
    void SetCardIndex(int lordDataId);
    void SetState(LORDCARD_LABEL label);
    LORDCARD_LABEL GetState() const { return m_state; }
    void SetButtonEnable(bool on);
    bool IsButtonEnabled() const;
    void SetCheckBoxVisible(bool on);
    bool GetCheckBoxVisible() const;
    void SetDownLight(bool on);
    bool IsDownLight() const;
    // Writes the level into both level labels; the record keeps its own.
    void SetTargetLevelUp(int level);
    // Runs the layout timeline; the animating flag is on until it ends.
    void RunAnimation(const std::string& name);
    // The size of the frame picture times the card's own scale, by value.
    virtual engine::Size getContentSize();

    const _InvenLordCardInfo& GetRecord() const { return m_record; }
    _InvenLordCardInfo& Record() { return m_record; }
    engine::Node* GetOwner() const { return m_owner; }
    bool IsPromotionShown() const;
    engine::ControlButton* GetButton() const { return _btnLordCard; }
    engine::Label* GetLevelLabel() const { return _tLevel; }
    engine::Label* GetNameLabel() const { return _tName; }
    engine::Node* GetMember(const std::string& name) const;

    bool touchEnabled = true;  // off: a press posts nothing
    bool animating = false;

    void onButton_LordCard(engine::Ref* sender, engine::ControlEvent event);

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* root, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override;

private:
    CardLord() = default;
    void refreshTags();
    void refreshTexts();

    _InvenLordCardInfo m_record;
    LORDCARD_LABEL m_state = LORDCARD_LABEL_NONE;
    engine::Node* m_owner = nullptr;
    engine::LayoutAnimationManager* m_animations = nullptr;

    engine::Sprite* _sBack = nullptr;
    engine::Sprite* _sFace = nullptr;
    engine::Sprite* _sFrame = nullptr;
    engine::Label* _tName = nullptr;
    engine::Label* _tLevel = nullptr;
    engine::Label* _tLevelBack = nullptr;
    engine::Sprite* _sLabelSelected = nullptr;
    engine::Sprite* _sLabelEquiped = nullptr;
    engine::Sprite* _selectedCheckBox = nullptr;
    engine::Sprite* _sDisableLayer = nullptr;
    engine::Label* _tLabelSelected = nullptr;
    engine::Label* _tLabelEquiped = nullptr;
    engine::ControlButton* _btnLordCard = nullptr;
    engine::Node* _nCharacterUpgrade = nullptr;
    engine::Sprite* _sCharacterUpgradeHat = nullptr;
    engine::Sprite* _sCharacterUpgradeCloth = nullptr;
    engine::Label* _tPromotion = nullptr;
    engine::Node* _nPromotion = nullptr;
};
