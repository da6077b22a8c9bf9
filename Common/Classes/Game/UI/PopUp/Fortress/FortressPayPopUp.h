// At an enemy fortress: pay the toll or fight for it (popup kind 7, "PopUp" 12 open, 13 on every
// close). The answer is 1 to pay, 0 to fight. When its 10-second count-down (type 3, "CountDownInPay")
// runs out, a player without generals pays and any other fights; only this popup's own count-down
// counts. A player without generals cannot choose the fight.
// Layout "common/ccbi/FortressPayPopUp.ccbi", loader "FortressPayPopUp". GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpBase.h"

class FortressPayPopUp : public MatchPopUpBase {
public:
    static constexpr int kKind = 7;
    static constexpr int kOpenCode = 12;
    static constexpr float kCountDownSeconds = 10.0f;
    static constexpr int kCountDownType = 3;
    static constexpr const char* kTimeOutNotification = "CountDownInPay";
    static constexpr const char* kTutorialSiegeNotification = "FortressPayEnd";
    enum Answer { kFight = 0, kPay = 1 };

    static FortressPayPopUp* create();
    bool init() override;
    void onExit() override;
    void keyBackClicked() override;

    void SetPopUp(int fortressId, int player, int unitedCount);
    void SetSiegeLock(bool locked) { m_siegeLock = locked; }
    bool IsExhausted() const { return m_exhausted; }

    void onCancel(engine::Ref* sender, engine::ControlEvent event);
    void onSiege(engine::Ref* sender, engine::ControlEvent event);

private:
    FortressPayPopUp();
    void SetText();
    void Close(int answer);
    void doNotification(engine::Ref* payload);

    engine::Node* _rootNode = nullptr;
    engine::Label* _fortressNameLabel = nullptr;
    engine::Sprite* _fortressSizeSprite = nullptr;
    engine::Sprite* _fortressImgSprite = nullptr;
    engine::Label* _fortressMilitaryLabel = nullptr;
    engine::Label* _cancelLabel = nullptr;
    engine::Label* _siegeLabel = nullptr;
    engine::ControlButton* _cancelButton = nullptr;
    engine::ControlButton* _siegeButton = nullptr;
    engine::Node* _exhaustionNode = nullptr;
    int m_fortressId = 0;
    int m_player = 0;
    bool m_siegeLock = false;
    bool m_exhausted = true;
    bool m_closed = false;
};
