// Buy the fortress the player stands on, or strengthen his own by one size, paying soldiers (popup
// kind 5, "PopUp" 8 open, 9 close, "1" when its 10-second count-down runs out). After a won siege it
// offers the captured fortress at its size or one size up. The owner reads the answer (1 cancelled,
// also on a time-out) and the size chosen.
//
// Every offer's price comes from one place: the price shown is the price its button checks (with the
// manifesto the buy prices are 40 % lower in both), an offer is taken only when its price is below the
// player's soldiers, and an offer that does not exist (an own fortress at the top size, a size above
// the top) is off and never answers with a size.
//
// Layout "common/ccbi/FortressManagementPopUp.ccbi", loader "FortressManagementPopUp". GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpBase.h"

class FortressManagementPopUp : public MatchPopUpBase {
public:
    static constexpr int kKind = 5;
    static constexpr int kOpenCode = 8;
    static constexpr float kCountDownSeconds = 10.0f;
    static constexpr int kTopSize = 3;
    static constexpr int kUnsetSize = 4;
    // While false a tutorial game keeps the cancel buttons and the current-size offer off.
    static bool bCancelEnableForTuturial;

    static FortressManagementPopUp* create();
    bool init() override;
    void onExit() override;
    void keyBackClicked() override;

    void setPopUp(int player, int fortressId, bool unused);

    // The price of the offer that reaches (own fortress) or buys (another's) a size; -1 when there is
    // no such offer.
    int OfferPrice(int size) const;
    // Whether the player can take that offer: it exists and its price is below his soldiers.
    bool IsLimitFortressSize(int size) const;

    int GetChosenSize() const { return m_chosenSize; }
    int GetChoice() const override { return m_chosenSize; }
    void SetButtonEnable(bool enabled);
    void SetOkButtonEnable(bool enabled);
    void SetS2OkButtonEnable(bool enabled);
    void SetConfirmLock(bool locked) { m_confirmLock = locked; }

    void on_mBtn_ok(engine::Ref* sender, engine::ControlEvent event);
    void on_s1Btn_ok(engine::Ref* sender, engine::ControlEvent event);
    void on_s2Btn_ok(engine::Ref* sender, engine::ControlEvent event);
    void on_mBtn_cancel(engine::Ref* sender, engine::ControlEvent event);
    void on_sBtn_cancel(engine::Ref* sender, engine::ControlEvent event);

private:
    struct Offer {
        engine::Label* name = nullptr;
        engine::Sprite* sizeIcon = nullptr;
        engine::Sprite* castle = nullptr;
        engine::Label* military = nullptr;
        engine::Sprite* labelBack = nullptr;
        engine::Label* discount = nullptr;
        engine::Label* discountText = nullptr;
        engine::ControlButton* ok = nullptr;
        engine::Label* okText = nullptr;
    };

    FortressManagementPopUp();
    bool IsOwn() const;
    int CurrentSize() const;
    void SetText();
    void SetFortressInfo();
    void SetButtons();
    void SetTutorialButtons();
    void Confirm(engine::ControlEvent event, engine::Label* label, int size);
    void Cancel(engine::ControlEvent event, engine::Label* label);

    engine::Node* _m_Node = nullptr;
    engine::Node* _s_Node = nullptr;
    Offer m_m;
    engine::ControlButton* _m_btnCancel = nullptr;
    engine::Label* _m_tBtnCancel = nullptr;
    Offer m_s1;
    Offer m_s2;
    engine::ControlButton* _s_btnCancel = nullptr;
    engine::Label* _s_tBtnCancel = nullptr;
    engine::Label* _tGuideDesc = nullptr;

    int m_player = 0;
    int m_fortressId = 0;
    int m_playerSoldiers = 0;
    int m_fortressSoldiers = 0;
    int m_chosenSize = kUnsetSize;
    int m_storedSize = kUnsetSize;
    int m_shortfall = 0;
    int m_reducedCurrent = 0;
    bool m_confirmLock = false;
    bool m_closed = false;
};
