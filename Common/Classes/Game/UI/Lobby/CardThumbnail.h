// The lord card information popup: a lord card's portrait and frame of its grade, name, level, its five
// stats with the equipped cup's bonus, the rage slots the player's lord opens, the player's five deck
// generals, the passive skill and the player's combat power. The lobby opens it for the equipped lord,
// the shop to preview a lord on sale (no cup bonus then). It reports to its target: 4 once it is in, 5
// once it is out, 11 from its help button.
//
// Rage slots, deck and combat power are always the player's own (equipped lord, cup and deck), whatever
// lord is shown. A deck entry the account does not own is left empty.
//
// Layout "common/ccbi/CardThumbnail.ccbi", loader "CardThumbnail", timelines "In" and "Out".
// GL thread only.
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
class LayoutAnimationManager;
class Sprite;
}  // namespace engine
class Account;
class CardGeneral;

class CardThumbnail : public engine::Layer,
                      public engine::LayoutMemberAssigner,
                      public engine::LayoutSelectorResolver,
                      public engine::LayoutNodeListener,
                      public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/CardThumbnail.ccbi";
    static constexpr const char* kLoaderName = "CardThumbnail";
    static constexpr int kStats = 5;
    static constexpr int kDeck = 5;
    static constexpr int kRageSlots = 3;
    static constexpr std::size_t kDescriptionBytes = 256;

    static CardThumbnail* create();
    // Reads the popup with owner as the file's owner; not added anywhere. Null when it cannot be read.
    static CardThumbnail* Load(engine::Node* owner);
    ~CardThumbnail() override;
    void onExit() override;

    // Fills the popup for that lord at that level (preview: no cup bonus) and plays "In".
    void SetPopUp(int lordDataId, int level, bool preview);
    // Plays "Out" unless it already plays.
    void Close();
    void SetEnableButton(bool on) { setTouchEnabled(on); }
    // The object told of 4, 5 and 11 (not owned).
    CallbackInterface* target = nullptr;

    // The player's combat power: equipped lord card, equipped cup and deck.
    static int CombatPower(const Account& account);
    // A stat's cup bonus: the cup's raw value raised by the cup level's percent, rounded up.
    static int CupBonus(const Account& account, int stat);

    bool IsClosed() const { return m_closed; }
    const std::string& GetTimeline() const { return m_timeline; }
    CardGeneral* GetDeckCard(int n) const;
    engine::Node* GetMember(const std::string& name) const;

    void onBtn_Help(engine::Ref* sender, engine::ControlEvent event);
    // The popup's own touches do nothing (the hub's buttons are off under it).
    bool touchBegan(engine::Touch*) override { return false; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    CardThumbnail();
    void Play(const std::string& name);
    void TimelineEnded(const std::string& name);
    void EndWithoutTimeline(float);
    void Tell(CallbackType code);

    MemberTable m_members;
    engine::LayoutAnimationManager* m_animations = nullptr;
    std::string m_timeline;
    bool m_closed = false;
    engine::Sprite* _lord_back = nullptr;
    engine::Sprite* _lord_face = nullptr;
    engine::Sprite* _sCharacterUpgradeHat = nullptr;
    engine::Sprite* _sCharacterUpgradeCloth = nullptr;
    engine::Node* _nCharacterUpgrade = nullptr;
    engine::Sprite* _lord_frame = nullptr;
    engine::Label* _lord_name = nullptr;
    engine::Label* _tLevelBack = nullptr;
    engine::Label* _tLevel = nullptr;
    engine::Label* m_value[kStats] = {};
    engine::Label* m_valuePlus[kStats] = {};
    engine::Label* m_text[kStats] = {};
    engine::Node* m_gagePlus[kStats] = {};
    engine::Node* m_gage[kStats] = {};
    engine::ControlButton* _btnHelp = nullptr;
    engine::Label* _tPromoteGeneralTitle = nullptr;
    engine::Node* _nPromoteNation[kRageSlots] = {};
    engine::Sprite* _sPromoteNation[kRageSlots] = {};
    engine::Sprite* _sPromoteGeneral[kRageSlots] = {};
    engine::Label* _tPromoteGeneral[kRageSlots] = {};
    engine::Sprite* _sPassive = nullptr;
    engine::Label* _tPassiveLevel = nullptr;
    engine::Label* _tPassiveDesc = nullptr;
    engine::Label* _tCombatPower = nullptr;
    engine::Label* _tCombatPowerValue = nullptr;
    engine::Node* _nGeneral[kDeck] = {};
};
