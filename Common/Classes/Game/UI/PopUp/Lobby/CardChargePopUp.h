// The choice between the two prices of one action: a fortune die rented for a day or a week (both in
// cash), a lord card promoted for coins or cash, a general card classed up for coins or cash. An option
// the account cannot pay is disabled and says so. The first press decides: the popup keeps the choice
// (1 the first option, 2 the second, 3 cancel) and tells its target with CallbackType 15; later presses
// change nothing. The owner reads the choice, carries the action out and takes the popup away.
//
// Layout "common/ccbi/CardChargePopUp.ccbi", loader "CardChargePopUp". GL thread only.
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
class Sprite;
}  // namespace engine

class CardChargePopUp : public engine::Layer,
                        public engine::LayoutMemberAssigner,
                        public engine::LayoutSelectorResolver,
                        public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/CardChargePopUp.ccbi";
    static constexpr const char* kLoaderName = "CardChargePopUp";
    static constexpr CallbackType kChosen = static_cast<CallbackType>(15);
    enum Choice { CHOICE_NONE = 0, CHOICE_FIRST = 1, CHOICE_SECOND = 2, CHOICE_CANCEL = 3 };
    static constexpr int kTouchPriority = -127;
    static constexpr int kButtonTouchPriority = -128;

    static CardChargePopUp* create();
    static CardChargePopUp* Load(engine::Node* parent);
    ~CardChargePopUp() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    // Modal: every touch is taken (the buttons come first).
    bool touchBegan(engine::Touch*) override { return true; }

    void SetCallbackTarget(CallbackInterface* target) { m_target = target; }
    // The presets, one of which the owner calls after loading.
    void SetRental(int diceKind);
    void SetPromotion(int grade);
    void SetGeneralClassUp(int generalClass);

    void onBtn_coincharge(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_goldcharge(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_cancel(engine::Ref* sender, engine::ControlEvent event);

    int GetChoice() const { return m_choice; }
    engine::ControlButton* GetButton(const std::string& member) const;
    std::string GetText(const std::string& member) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    CardChargePopUp();
    // Cost types: 0 coin, 1 cash.
    void Preset(const char* cancel, const char* first, const char* second, const char* title, int firstPrice,
                int firstType, int secondPrice, int secondType);
    void Choose(int choice);

    int m_choice = CHOICE_NONE;
    CallbackInterface* m_target = nullptr;
    MemberTable m_members;
    engine::ControlButton* _btnCancel = nullptr;
    engine::ControlButton* _btnCoinCharge = nullptr;
    engine::ControlButton* _btnGoldCharge = nullptr;
    engine::Label* _chargeLabel = nullptr;
    engine::Label* _coinLabel = nullptr;
    engine::Label* _goldLabel = nullptr;
    engine::Sprite* _sFirstIcon = nullptr;
    engine::Sprite* _sSecondIcon = nullptr;
};
