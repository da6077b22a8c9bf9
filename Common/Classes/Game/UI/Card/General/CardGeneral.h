// One owned general card: portrait, name, class and nation marks, level, the three battle stats, the
// rage frame, a check box, a frame overlay (the pages dim cards with it) and the in-battle mark. Every
// general-card screen is built from it; the widget never changes the account, it reads the owned card
// and the tables and tells its owner of a press (51 + style for the styles 0 to 4, nothing for 5 and 6).
//
// Layout "common/ccbi/CardGeneral.ccbi", loader "CardGeneral", with the timelines "ComposeAni" and
// "SellAni". GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/Models/LayoutModel.h"
#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

// The kind of list a card sits in.
enum _CARDSTYLE : int {
    CARDSTYLE_DECK = 0,         // deck slots and the deck recommendation: reports 51, rage stats
    CARDSTYLE_DECK_LIST = 1,    // the deck page's owned-card list: 52
    CARDSTYLE_TARGET = 2,       // target lists and the chosen target of class-up and compose: 53
    CARDSTYLE_MATERIAL = 3,     // material lists of class-up and compose: 54
    CARDSTYLE_SELL = 4,         // the sell list: 55
    CARDSTYLE_LORD_INFO = 5,    // the deck in the lord information popup: silent, rage stats
    CARDSTYLE_CARD_REVEAL = 6,  // the card-draw reveal: silent
};

// What a press on a card of the styles 0 to 4 reports (the card is the object).
constexpr CallbackType CALLBACK_GENERAL_DECK_CARD = static_cast<CallbackType>(51);
constexpr CallbackType CALLBACK_GENERAL_LIST_CARD = static_cast<CallbackType>(52);
constexpr CallbackType CALLBACK_GENERAL_TARGET_CARD = static_cast<CallbackType>(53);
constexpr CallbackType CALLBACK_GENERAL_MATERIAL_CARD = static_cast<CallbackType>(54);
constexpr CallbackType CALLBACK_GENERAL_SELL_CARD = static_cast<CallbackType>(55);

class CardGeneral : public LayoutModel, public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/CardGeneral.ccbi";
    static constexpr const char* kLoaderName = "CardGeneral";
    static constexpr const char* kComposeTimeline = "ComposeAni";
    static constexpr const char* kSellTimeline = "SellAni";

    static CardGeneral* create();
    // Reads the card with owner as the layout's owner; autoreleased, not added anywhere. Null when the
    // file cannot be read.
    static CardGeneral* Create(engine::Ref* owner);
    ~CardGeneral() override;

    // Shows the owned card with that inventory id. order -1: no position (never a rage card).
    void SetGeneralCard(int order, int inventoryId, int style);
    // The stats the card would have at that level (the normal columns, the level label unchanged);
    // nothing before a card is set.
    void SetTargetLevel(int level);
    void SetCallbackTarget(CallbackInterface* target) { m_target = target; }
    void SetButtonEnable(bool on);
    void SetFrame(bool on);
    void SetStuffCheckBox(bool on);
    bool GetIsStuffCheckBox() const;
    void SetBattle(bool on);
    void SetText();
    // Plays the timeline: the effect layer shown and the check box hidden until it ends.
    void RunAnimation(const std::string& name);
    // The card's drawn size (the frame's box with its scale in the layout).
    engine::Size GetCardSize() const;

    int GetOrder() const { return m_order; }
    int GetInventoryId() const { return m_inventoryId; }
    int GetStyle() const { return m_style; }
    bool IsAnimationRunning() const { return m_animating; }
    bool IsRage() const { return m_rage; }
    bool IsFrameShown() const;
    bool IsBattleShown() const;
    bool IsButtonEnabled() const;

    engine::Label* GetNameLabel() const { return _tGeneralName; }
    engine::Label* GetLevelLabel() const { return _tLevel; }
    engine::Label* GetHpLabel() const { return _tHP; }
    engine::Label* GetStrLabel() const { return _tStr; }
    engine::Label* GetIntLabel() const { return _tInt; }
    engine::Sprite* GetPortrait() const { return _sGeneral; }
    engine::Sprite* GetFrameSprite() const { return _sPromoteCardBG; }
    engine::ControlButton* GetSelectButton() const { return _btnSelect; }

    void onSelect(engine::Ref* sender, engine::ControlEvent event);

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

protected:
    void onTimelineEnded(const std::string& name) override;

private:
    CardGeneral();
    void ShowStats(int hp, int strength, int intellect);

    int m_order = -1;
    int m_inventoryId = 0;
    int m_style = CARDSTYLE_DECK;
    CallbackInterface* m_target = nullptr;  // not owned
    bool m_animating = false;
    bool m_rage = false;
    MemberTable m_members;
    engine::Sprite* _sGeneral = nullptr;
    engine::Label* _tGeneralName = nullptr;
    engine::Sprite* _sPromoteCardBG = nullptr;
    engine::Sprite* _sBClassCardBg = nullptr;
    engine::Sprite* _sBClass = nullptr;
    engine::Label* _tLevel = nullptr;
    engine::Sprite* _tLevelMark = nullptr;
    engine::Sprite* _sNation = nullptr;
    engine::Label* _tHP = nullptr;
    engine::Label* _tStr = nullptr;
    engine::Label* _tInt = nullptr;
    engine::Sprite* _sBattle = nullptr;
    engine::Label* _tBattle = nullptr;
    engine::ControlButton* _btnSelect = nullptr;
    engine::Sprite* _sSelectedCheckBox = nullptr;
    engine::Sprite* _sSelect = nullptr;
    engine::Node* _nEffect = nullptr;
};
