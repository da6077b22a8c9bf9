// The dice-throw control of a match: a cup with a skill gauge whose needle swings between -30 and +30
// degrees while the player holds the throw button, four zones with a narrow perfect window in each, an
// optional even/odd bet, and the chain of timelines that shakes the cup, opens it and shows the dice.
// Read from "common/ccbi/Dice.ccbi" (loader "DiceLayer").
//
// It computes no dice: the seat controller reads back what the player did (state 0, perfect, bet,
// zone), sends the throw, and the rules hand the result back through Throw.
//
// State: 3 idle (enter, Clear) -> 0 pressed (the end of "ButtonClick", or AutoDice 1 s after an
// automatic show) -> 1 throwing (Throw) -> 2 hidden (the end of "Open"/"OpenShort", or Hide).
// Timeline chain: "ButtonClick" -> "Shake", which loops until the result is known -> "ShakeEnd<cup>"
// (with a fortune face) or "ShakeEndShort" -> "Open" / "OpenShort" -> hidden. A timeline the file lacks
// ends on the next frame, so the chain never stops half-way.
//
// Zones of the needle: [-30, -15) 0, [-15, 0) 1, [0, 15) 2, [15, 30] 3. Perfect (only when the player's
// own release stopped it): [-24.4, -20.9], [-9.4, -5.9], [5.9, 9.4], [20.9, 24.4], bounds included. The
// needle moves 160 x speed degrees a second and reflects at both ends however long a frame is.
//
// The interactive throw shows a 10-second count-down (type 1) on the current player's panel; at its
// expiry the gauge stops where it stands (never perfect without a press). The board keeps its count-down
// retained: the count-down may be removed under it by any popup closing.
// Random draws go through the match's random seam (MatchRandom). GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/Logic/MatchPresentation.h"
#include "Common/Classes/Game/Models/LayoutModel.h"
#include "Engine/Base/Context.h"
#include "Engine/Controls/ControlEvents.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine
class CountDownUI;
class DiceInWorld;

class DiceBoard : public LayoutModel, public IDiceBoard {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/Dice.ccbi";
    static constexpr const char* kLoaderName = "DiceLayer";
    static constexpr float kNeedleLimit = 30.0f;
    static constexpr float kDegreesPerSecond = 160.0f;
    static constexpr float kAutoDelay = 1.0f;
    static constexpr float kCountDownSeconds = 10.0f;
    static constexpr int kFirstTutorial = 1001;
    static constexpr int kSecondTutorial = 1002;

    static DiceBoard* create();
    static DiceBoard* Load(engine::Ref* owner);
    ~DiceBoard() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The dice on the board (retained), given by loading.
    void SetDiceInWorld(DiceInWorld* dice);
    DiceInWorld* GetDiceInWorld() const { return m_diceInWorld; }

    // ---- IDiceBoard
    void Show(int player, bool interactive, float speed, int cupId, int glowLevel, int perfectChance,
              bool autoPlay) override;
    void Throw(int die1, int die2, int fortuneFace, bool diceControl) override;
    void Clear() override;
    int GetThrowState() const override { return m_state; }
    int GetDice1() const override { return m_die1; }
    int GetDice2() const override { return m_die2; }
    bool IsPerfect() const override { return m_perfect; }
    int GetBet() const override { return m_bet; }
    int GetZone() const override { return m_zone; }
    engine::Node* GetNode() override { return this; }

    void SetData(int player, int cupId);
    void BeginThrow();
    void AutoDice();
    void Hide();
    void SetDice(int die1, int die2, int fortuneFace);
    void RefreshEffect(int moveCount, int fortuneFace);
    void RefreshDice(engine::Sprite* sprite, int face, bool highlighted);
    void SetCountDownUI(float seconds);
    void RemoveCountDown();
    void Update(float dt);

    // ---- tutorial hooks
    void SetTutorialPoint(bool visible);
    void SetFirstTutorialDice(bool on);
    void SetTutorialNeedleAngle(float angle) { m_tutorialAngle = angle; }
    void SetButtonEnable(bool enable);
    void SetEvenButtonEnable(bool enable);
    void SetOddButtonEnable(bool enable);
    void SetThrowButtonEnable(bool enable);
    void SetEvenButtonHighligh(bool on);
    void SetOddButtonHighligh(bool on);
    void SetTutorialEvenOddCount(int left, int allowed);
    void SetEvenOddPrice(int price);

    // ---- buttons and notifications
    void onThrowDice(engine::Ref* sender, engine::ControlEvent event);
    void onEvenNumber(engine::Ref* sender, engine::ControlEvent event);
    void onOddNumber(engine::Ref* sender, engine::ControlEvent event);
    // "CountDown": the board's own count-down ("1") ran out.
    void doNotification(engine::Ref* payload);

    // ---- the gauge
    static int ZoneOf(float angle);
    // 1-4: the perfect window the angle is in; 0: none.
    static int PerfectWindowOf(float angle);
    // The needle after moving step degrees from angle in the direction rising, reflecting at +-30.
    static float MoveNeedle(float angle, float step, bool* rising);
    static bool IsRising() { return s_rising; }
    static void SetRising(bool rising) { s_rising = rising; }

    // ---- shared fields and read back
    bool IsActive() const { return m_active; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsNeedleFrozen() const { return m_frozen; }
    void SetNeedleFrozen(bool frozen) { m_frozen = frozen; }
    bool IsTutorialFirstDice() const { return m_tutorialFirstDice; }
    bool IsResultKnown() const { return m_resultKnown; }
    bool IsPressed() const { return m_pressed; }
    bool IsHumanPress() const { return m_humanPress; }
    bool IsInteractive() const { return m_interactive; }
    bool IsAuto() const { return m_auto; }
    bool IsOpenFinished() const { return m_openFinished; }
    bool IsEvenChosen() const { return m_evenChosen; }
    bool IsOddChosen() const { return m_oddChosen; }
    bool IsGlowShown() const { return m_glowShown; }
    int GetPlayer() const { return m_player; }
    int GetCupId() const { return m_cupId; }
    int GetDiceId() const { return m_diceId; }
    int GetFortuneFace() const { return m_face; }
    bool IsDiceControl() const { return m_diceControl; }
    int GetBetsLeft() const { return m_betsLeft; }
    int GetBetsAllowed() const { return m_betsAllowed; }
    int GetPerfectChance() const { return m_perfectChance; }
    float GetAngle() const { return m_angle; }
    void SetAngle(float angle);
    float GetSpeed() const { return m_speed; }
    const std::string& GetTimeline() const { return m_timeline; }
    CountDownUI* GetCountDown() const { return m_countDown; }
    engine::ControlButton* GetThrowButton() const { return _btnThrowDice; }
    engine::ControlButton* GetEvenButton() const { return _btnEvenNumber; }
    engine::ControlButton* GetOddButton() const { return _btnOddNumber; }
    engine::Sprite* GetNeedle() const { return _sGageArrow; }
    engine::Sprite* GetGauge() const { return _sGageBoard; }
    engine::Node* GetOpenEffect(int n) const { return n >= 1 && n <= 4 ? _nOpenEffect[n - 1] : nullptr; }
    engine::Node* GetOpenPerfectEffect() const { return _nOpenPerfectEffect; }
    engine::Node* GetDiceControlNode() const { return _nDiceControl; }
    engine::Node* GetEnchanceNode() const { return _nEnchance; }
    engine::Node* GetEvenOddNode() const { return _nEvenOdd; }
    engine::Node* GetEvenCountNode() const { return _nEvenCount; }
    engine::Node* GetOddCountNode() const { return _nOddCount; }
    engine::Label* GetEvenCountLabel() const { return _tEvenCount; }
    engine::Label* GetOddCountLabel() const { return _tOddCount; }
    engine::Label* GetEvenPriceLabel() const { return _tEvenNumber; }
    engine::Label* GetOddPriceLabel() const { return _tOddNumber; }
    engine::Sprite* GetMoveCountFirst() const { return movecount_first; }
    engine::Sprite* GetMoveCountSecond() const { return movecount_second; }
    engine::Sprite* GetThirdOption() const { return third_option; }
    engine::Sprite* GetTutorialPoint() const { return _sTutorialPoint; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;

private:
    DiceBoard() = default;
    void StaticText();
    // The timeline the board shows, and whether the needle turns in it.
    void SetTimeline(const std::string& name);
    void RunAnimation(const std::string& name);
    void AnimationCallBack(const std::string& name);
    void EndMissingTimeline(float dt);
    void ChooseBet(bool even);
    void SetBetButtons(bool enabled, std::uint8_t opacity);

    // The swing direction, shared by every board of an application.
    static inline engine::ContextValue<bool> s_rising{true};

    bool m_active = false;
    bool m_tutorialFirstDice = false;
    bool m_enabled = true;
    bool m_frozen = false;
    int m_diceId = 0;
    float m_speed = 1.0f;
    bool m_resultKnown = false;
    bool m_perfect = false;
    float m_angle = -kNeedleLimit;
    float m_tutorialAngle = -kNeedleLimit;
    CountDownUI* m_countDown = nullptr;    // retained
    DiceInWorld* m_diceInWorld = nullptr;  // retained
    int m_player = 0;
    int m_cupId = 0;
    int m_glowLevel = 0;
    bool m_glowShown = false;
    bool m_pressed = false;
    bool m_humanPress = false;
    bool m_interactive = false;
    int m_state = kIdle;
    int m_die1 = 0;
    int m_die2 = 0;
    int m_face = 0;
    bool m_diceControl = false;
    bool m_auto = false;
    float m_autoTimer = 0.0f;
    int m_perfectChance = 0;
    int m_bet = 0;
    int m_zone = 0;
    bool m_evenChosen = false;
    bool m_oddChosen = false;
    bool m_openFinished = false;
    int m_betsLeft = 0;
    int m_betsAllowed = 0;
    std::string m_timeline = "Button";
    bool m_needleTurns = true;  // the timeline is one the needle turns in (kept by SetTimeline)
    std::string m_missing;      // a timeline the file lacks, ended on the next frame

    engine::ControlButton* _btnThrowDice = nullptr;
    engine::Sprite* _sThrowDice[2] = {};
    engine::Sprite* _sCup[3] = {};
    engine::Node* _nEnchance = nullptr;
    engine::Sprite* _sGlowImage = nullptr;
    engine::Sprite* _sGlowImageBack = nullptr;
    engine::Node* _nOpenEffect[4] = {};
    engine::Node* _nOpenPerfectEffect = nullptr;
    engine::Node* _nDiceControl = nullptr;
    engine::Sprite* _sGageBoard = nullptr;
    engine::Sprite* _sGageArrow = nullptr;
    engine::Sprite* third_option = nullptr;
    engine::Sprite* movecount_first = nullptr;
    engine::Sprite* movecount_second = nullptr;
    engine::Sprite* _sTutorialPoint = nullptr;
    engine::ControlButton* _btnEvenNumber = nullptr;
    engine::ControlButton* _btnOddNumber = nullptr;
    engine::Label* _tEvenNumber = nullptr;
    engine::Label* _tOddNumber = nullptr;
    engine::Node* _nEvenOdd = nullptr;
    engine::Label* _tEven[5] = {};
    engine::Label* _tOdd[5] = {};
    engine::Node* _nEvenAni = nullptr;
    engine::Node* _nOddAni = nullptr;
    engine::Node* _nEvenCount = nullptr;
    engine::Label* _tEvenCount = nullptr;
    engine::Node* _nOddCount = nullptr;
    engine::Label* _tOddCount = nullptr;
};
