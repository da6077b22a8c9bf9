// The two-price choice: how to pay for one action that has two prices (a class-up or a lord promotion in
// coin or cash, a fortune die rented for a day or a week). An option the account cannot pay is disabled
// and says so. The first press is the choice (1 first option, 2 second option, 3 cancel); it is kept,
// reported once to the callback target (15, the popup as object), and later presses change nothing. The
// owner reads the choice, carries the action out and removes the popup.
//
// Layout "common/ccbi/CardChargePopUp.ccbi", loader "CardChargePopUp". GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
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
    static constexpr int kChosenCode = 15;
    enum Choice { CHOICE_NONE = 0, CHOICE_FIRST = 1, CHOICE_SECOND = 2, CHOICE_CANCEL = 3 };

    static CardChargePopUp* create();
    // Reads the layout with the parent as owner; not yet added anywhere.
    static CardChargePopUp* Load(engine::Node* parent);
    ~CardChargePopUp() override;
    bool init() override;

    // The presets; the owner calls one after loading.
    // A general card's class-up: the "general_promotion" row of the class, coin or cash.
    void SetGeneralClassUp(int generalClass);
    // A lord card's promotion: the "composecost" row of the grade, coin or cash.
    void SetPromotion(int grade);
    // A fortune die rented for one day or one week, both in cash ("fortunedice" row of the kind).
    void SetRental(int diceKind);

    // Not owned; may be null.
    void SetCallbackTarget(CallbackInterface* target) { m_target = target; }
    int GetChoice() const { return m_choice; }

    void onBtn_cancel(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_coincharge(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_goldcharge(engine::Ref* sender, engine::ControlEvent event);
    void keyBackClicked() override;

    engine::ControlButton* GetCancelButton() const { return _btnCancel; }
    engine::ControlButton* GetFirstButton() const { return _btnCoinCharge; }
    engine::ControlButton* GetSecondButton() const { return _btnGoldCharge; }
    engine::Label* GetFirstPrice() const { return _coinLabel; }
    engine::Label* GetSecondPrice() const { return _goldLabel; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    Members GetDeclaredMembers() const override;

private:
    CardChargePopUp() = default;
    // Texts, prices and icons; then each option is checked against what the account holds.
    void Preset(const char* first, const char* second, const char* title, int firstPrice, int firstCurrency,
                int secondPrice, int secondCurrency);
    void Choose(int choice);

    int m_choice = CHOICE_NONE;
    CallbackInterface* m_target = nullptr;
    engine::ControlButton* _btnCancel = nullptr;
    engine::ControlButton* _btnCoinCharge = nullptr;
    engine::ControlButton* _btnGoldCharge = nullptr;
    engine::Label* _chargeLabel = nullptr;
    engine::Label* _coinLabel = nullptr;
    engine::Label* _goldLabel = nullptr;
    engine::Sprite* _sFirstIcon = nullptr;
    engine::Sprite* _sSecondIcon = nullptr;
};
