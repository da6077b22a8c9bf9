// One energy refill for cash at the price of "charge_energy": OK with enough cash sends the refill to the
// lobby server (the busy spinner on the popup until the reply) and reports a success to its target with
// CallbackType 59; a refusal shows notice 8 and the popup stays; too little cash shows notice 13 and
// sends nothing. Cancel reports 58. The owner takes the popup away.
//
// Layout "common/ccbi/LobbyPopUpEnergy.ccbi", loader "LobbyPopUpEnergy". GL thread only.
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
}  // namespace engine

class LobbyPopUpEnergy : public engine::Layer,
                         public engine::LayoutMemberAssigner,
                         public engine::LayoutSelectorResolver,
                         public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyPopUpEnergy.ccbi";
    static constexpr const char* kLoaderName = "LobbyPopUpEnergy";
    static constexpr CallbackType kCancelled = CALLBACK_ENERGY_CLOSED;
    static constexpr CallbackType kBought = CALLBACK_ENERGY_BOUGHT;
    static constexpr int kNoticeNotEnoughCash = 13;
    static constexpr int kNoticePurchaseFailed = 8;
    static constexpr int kTouchPriority = -127;
    static constexpr int kButtonTouchPriority = -128;

    static LobbyPopUpEnergy* create();
    static LobbyPopUpEnergy* Load(engine::Node* parent);
    ~LobbyPopUpEnergy() override;
    void onEnter() override;
    void onExit() override;
    // Modal: every touch is taken (the buttons come first).
    bool touchBegan(engine::Touch*) override { return true; }

    void SetCallbackTarget(CallbackInterface* target) { m_target = target; }
    void SetPopUp();
    void Update(float dt);
    void onBtn_ok(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_cancel(engine::Ref* sender, engine::ControlEvent event);

    // The refill's cash price (column 0 of "charge_energy" row 1; 0 without the table).
    static int Price();
    bool IsIdle() const { return m_idle; }
    engine::ControlButton* GetOkButton() const { return _btnOK; }
    engine::ControlButton* GetCancelButton() const { return _btnCancel; }
    engine::Node* GetMember(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    LobbyPopUpEnergy();
    void Report(CallbackType code);

    bool m_idle = true;
    CallbackInterface* m_target = nullptr;
    MemberTable m_members;
    engine::Label* _tTitle_s = nullptr;
    engine::Label* _tTitle = nullptr;
    engine::Label* _tEnergy = nullptr;
    engine::Label* _tCount = nullptr;
    engine::ControlButton* _btnCancel = nullptr;
    engine::ControlButton* _btnOK = nullptr;
};
