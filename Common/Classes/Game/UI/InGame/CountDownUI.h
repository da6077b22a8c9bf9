// The seconds counter a match shows on the waiting player's seat panel while it waits for a decision,
// read from "common/ccbi/Z_ingameUiCountdown.ccbi" (loader "CountDownUI") by its owner, added to the
// holder that InGameUI::GetCountDownNode gives, and started with show.
//
// It ticks once per second: a count-down of n seconds shows n at show, n-1 .. 0 on the next n ticks and
// expires on tick n + 1. No tick counts while the session's scenario-exit question is open or while the
// match holds no players. At expiry it posts, by its type (COUNTDOWNUITYPE), with a payload object made
// for that post that holds the type number as decimal text (GetExpiryPayload):
//   0 and any unknown type  "CountDown"           popups (fortress management, target choice, two buttons)
//   1                       "CountDown"           the dice board
//   2                       "CountDownInCasino"   the casino stages
//   3                       "CountDownInPay"      the toll popup
//   4                       "CountDown"           the rules' target choices
//   5                       nothing               tutorial: it stops where it is and stays until removed
//   6                       "BattleSelect"        the battle selection popup
// and removes itself from its parent. Any popup that closes anywhere in the match (an odd "PopUp" code)
// hides every running count-down, except one that counts for a popup (CountFor): only that popup's close
// hides it, as a question shown over another popup keeps its time-out when the other one closes.
//
// Owners keep the counter retained (it may be removed under them at any time) and call hide() when the
// decision was taken in time; hide() on a counter that is already hidden, expired or removed does
// nothing. A counter keeps no reference to its owner.
// GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/PopUp/CountDownWidget.h"
#include "Engine/Layout/LayoutReader.h"

namespace engine {
class Label;
class LayoutAnimationManager;
class String;
}  // namespace engine

class CountDownUI : public CountDownWidget,
                    public engine::LayoutMemberAssigner,
                    public engine::LayoutSelectorResolver,
                    public engine::LayoutNodeListener {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/Z_ingameUiCountdown.ccbi";
    static constexpr const char* kLoaderName = "CountDownUI";
    enum Type {
        kPopUp = 0,
        kDiceBoard = 1,
        kCasino = 2,
        kPay = 3,
        kTargetChoice = 4,
        kTutorial = 5,
        kBattleSelect = 6,
    };

    static CountDownUI* create();
    // Reads the layout with owner as the reader's owner (autoreleased, unplaced); null when it cannot.
    static CountDownUI* Load(engine::Ref* owner);
    // Makes CountDownUI the count-down every popup shows (CountDownWidget::SetFactory).
    static void InstallFactory();
    ~CountDownUI() override;

    bool init() override;
    void onExit() override;

    void show(float seconds, int type, int player) override;
    void hide() override;
    const engine::Ref* GetExpiryPayload() const override;
    void CountFor(int closeCode) override { m_ownerClose = closeCode; }

    // The expiry routines of the types (running off, the post, the removal).
    void hideWithCancel();
    void hideWithCancelInCasino();
    void hideWithCancelInPay();
    void hideWithCancelInBattleSelect();
    // Running off and the payload made; posts nothing and stays where it is.
    void hideWithCancelInTutorial();

    // The "PopUp" observer: an odd code hides the counter (only its popup's close code, when it counts for
    // one).
    void doNotification(engine::Ref* payload);
    // Once per second while shown.
    void Tick(float dt);

    // The notification a type posts at expiry ("" for type 5).
    static const char* NotificationOf(int type);

    int GetType() const { return m_type; }
    int GetPlayer() const { return m_player; }
    float GetLimit() const { return m_limit; }
    float GetElapsed() const { return m_elapsed; }
    bool IsCounting() const { return m_running; }
    engine::Label* GetTimerLabel() const { return _vTimer; }
    engine::Node* GetPlayerNode() const { return _nPlayer; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref*, const std::string&) override { return {}; }
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;

private:
    CountDownUI() = default;
    void runAnimation();
    void MakePayload();
    void Expire(const char* notification, bool remove);

    engine::Label* _vTimer = nullptr;
    engine::Node* _nPlayer = nullptr;
    engine::LayoutAnimationManager* m_animations = nullptr;  // owned by this node
    engine::String* m_payload = nullptr;                     // retained
    int m_type = kPopUp;
    int m_player = -1;
    int m_ownerClose = 0;  // the close code of the popup it counts for; 0 none
    float m_limit = 0.0f;
    float m_elapsed = 0.0f;
    bool m_running = false;
};
