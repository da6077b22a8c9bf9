// The popup factory's lord information popup (kind 20): a lord's portrait, name, level and five stats
// with the equipped cup's bonus, the names of the player's five deck generals, the three promotion slots
// with their generals' faces, the passive skill with its passive popup, and a help page.
//
// It is read from the lord card information popup's layout ("common/ccbi/CardThumbnail.ccbi", loader
// "CardThumbnail") and binds that file's nodes: the rage slots' pictures and captions serve as the
// promotion slots, the deck holders as the deck, the file's help button gives way to a help icon. What the
// file has no node for (the deck generals' names) the popup adds below the deck holders. The file has no
// buttons for the promotion slots and the passive skill: a touch on a slot's picture or on the passive
// icon presses them.
//
// A deck entry is an inventory id: its general is the owned card's; an empty entry, or one the account
// does not own, names the lord's own default general of that slot.
//
// Touch: while the help page is open the popup takes no touch (the page's bar takes it); while a general
// card from a promotion slot is open a touch closes it; otherwise a touch on a slot or the passive icon
// presses it, and any other touch removes the popup from its parent.
//
// It posts no "PopUp": "PopUpUI" with "0" when it enters the stage and "1" when it leaves. It has no
// dimming layer. The lobby library makes it the factory's kind 20 (InstallKind). GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine
class CardGeneral;
class HelpIcon;
class HtmlTopUI;
class LordSkillPopUp;

class LordCardInfomationPopUp : public PopUpBase {
public:
    static constexpr int kKind = 20;
    static constexpr int kOpenCode = 38;
    static constexpr const char* kLoaderName = "CardThumbnail";
    static constexpr const char* kLayoutFile = "common/ccbi/CardThumbnail.ccbi";
    static constexpr const char* kStageNotification = "PopUpUI";
    static constexpr int kStats = 5;
    static constexpr int kDeck = 5;
    static constexpr int kPromotions = 3;
    static constexpr int kHelpPage = 1;
    static constexpr int kTouchPriority = -128;

    static LordCardInfomationPopUp* create();
    // Makes the popup factory build this popup for kind 20 (the application's start-up calls it).
    static void InstallKind();
    ~LordCardInfomationPopUp() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Fills the popup for that lord at that level; noCupBonus leaves the cup's bonus out; notOwn: the
    // lord is not the player's own card, so the promotion slots show the lord's default generals.
    void SetPopUp(int lordId, int level, bool noCupBonus, bool notOwn);

    // The general of deck slot i (0-4) and of promotion slot k (0-2) as shown, 0 for none.
    int GetDeckGeneral(int i) const;
    int GetPromotionGeneral(int k) const;
    engine::Label* GetDeckName(int i) const;
    CardGeneral* GetDeckCard(int i) const;
    CardGeneral* GetOpenGeneralCard() const { return m_generalCard; }
    LordSkillPopUp* GetPassivePopUp() const { return m_passive; }
    HtmlTopUI* GetHelpPage() const { return m_helpPage; }
    HelpIcon* GetHelpIcon() const { return m_helpIcon; }
    bool ArePromotionButtonsEnabled() const { return m_promotionsEnabled; }
    engine::Node* GetMember(const std::string& name) const;

    void onPromoteGeneral1(engine::Ref* sender, engine::ControlEvent event);
    void onPromoteGeneral2(engine::Ref* sender, engine::ControlEvent event);
    void onPromoteGeneral3(engine::Ref* sender, engine::ControlEvent event);
    void onPassive(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Help(engine::Ref* sender, engine::ControlEvent event);
    bool touchBegan(engine::Touch* touch) override;
    // Its close is announced by its leaving the stage ("PopUpUI" "1").
    const char* GetCloseNotification() const override { return kStageNotification; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

protected:
    // Its close is its removal: nothing is posted on "PopUp".
    void PostClose() override {}

private:
    LordCardInfomationPopUp();
    void PromoteGeneral(int k);
    void CloseGeneralCard();
    void OpenHelp();
    void OnRequestHelp(engine::Ref* payload);
    void CheckHelpRequest(float);
    void OnCloseHelp(engine::Ref* payload);
    void ReleaseClosedHelp(float);
    void OnPassiveClosed(engine::Ref* payload);
    void StopObserving();
    static bool Hits(const engine::Node* node, const engine::Vec2& world);

    MemberTable m_members;
    int m_lordId = 0;
    bool m_notOwn = false;
    bool m_promotionsEnabled = true;
    int m_deckGeneral[kDeck] = {};
    int m_promotionGeneral[kPromotions] = {};
    engine::Label* m_deckName[kDeck] = {};  // children of the deck holders' parent
    HtmlTopUI* m_helpPage = nullptr;        // retained while it is open
    HtmlTopUI* m_closedHelpPage = nullptr;  // retained until the frame after it closed
    HelpIcon* m_helpIcon = nullptr;         // a child
    LordSkillPopUp* m_passive = nullptr;    // a child, made on first use
    CardGeneral* m_generalCard = nullptr;   // a child while open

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
    engine::Node* _nPromoteNation[kPromotions] = {};
    engine::Sprite* _sPromoteNation[kPromotions] = {};
    engine::Sprite* _sPromoteGeneral[kPromotions] = {};
    engine::Label* _tPromoteGeneral[kPromotions] = {};
    engine::Sprite* _sPassive = nullptr;
    engine::Label* _tPassiveLevel = nullptr;
    engine::Label* _tPassiveDesc = nullptr;
    engine::Label* _tCombatPower = nullptr;
    engine::Label* _tCombatPowerValue = nullptr;
    engine::Node* _nGeneral[kDeck] = {};
};
