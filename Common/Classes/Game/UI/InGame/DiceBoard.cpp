/*
 * Plays one dice throw on screen, from the swinging gauge to the opened cup. Show prepares the
 * board; then a button release, an expired count-down or the automatic timer fixes the zone and
 * the perfect flag, and Throw delivers the dice. Two drivers move it forward: Update turns the
 * needle and counts the automatic delay frame by frame, while AnimationCallBack starts the next
 * timeline when the current one ends. They share m_timeline and m_needleTurns, and m_resultKnown
 * keeps "Shake" looping until Throw sets it. Show leaves m_state as it finds it; only Clear and
 * onEnter bring it back to idle.
 */
#include "Common/Classes/Game/UI/InGame/DiceBoard.h"

#include <cmath>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Models/DiceInWorld.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/GameRecords.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Common/Classes/Game/UI/InGame/CountDownUI.h"
#include "Common/Classes/Game/UI/InGame/HudSession.h"
#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"
#include "Common/Classes/Game/UI/ScreenFlow.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {
constexpr int kTutorialGame = 0;
constexpr int kShownSound = 18;
constexpr int kPerfectSound = 19;
constexpr int kPlainSound = 20;
constexpr int kMovementOption = 1;
constexpr std::uint8_t kDisabledBetOpacity = 100;
const engine::Color3B kUnaffordable(255, 80, 80);
// One whole swing, -30 to +30 and back.
constexpr float kSwingPeriod = 4.0f * DiceBoard::kNeedleLimit;

// Layout nodes stay null when the layout does not supply them, so visibility changes go through
// this check instead of repeating it at the call sites.
void SetShown(engine::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

void PlaySound(int sound) {
    SoundManager::Instance()->PlayEffectSound(sound);
}

// Gives null when no match is running as well as when the match has no such player, so callers
// need one check for both.
const GamePlayerData* PlayerRecord(int player) {
    const GamePlayingData* match = HudSession::Get()->GetPlayingData();
    return match != nullptr ? match->GetPlayerData(player) : nullptr;
}

// Reads row 1 of the price table. A missing table or row gives 0, and then Show's test of budget
// against price fails only for a negative budget.
int BetPrice() {
    const auto* prices = DataManager::Instance()->GetTable<EvenOddPriceData>("evenodd_price");
    const _EVENODDPRICE_DATA* row = prices != nullptr ? prices->GetData(1) : nullptr;
    return row != nullptr ? row->price : 0;
}
}  // namespace

DiceBoard* DiceBoard::create() {
    return Autoreleased(new DiceBoard());
}

DiceBoard* DiceBoard::Load(engine::Ref* owner) {
    return LoadAs<DiceBoard>(kLoaderName, kLayoutFile, owner);
}

// Drops the references the board holds: the count-down, the dice model and the nodes bound by
// assignMember. Observers go first, so no notification can reach a board that is being taken
// apart. A newly bound member needs its release added here.
DiceBoard::~DiceBoard() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    engine::safeRelease(m_countDown);
    engine::safeRelease(m_diceInWorld);
    engine::safeRelease(_btnThrowDice);
    for (engine::Sprite*& s : _sThrowDice)
        engine::safeRelease(s);
    for (engine::Sprite*& s : _sCup)
        engine::safeRelease(s);
    for (engine::Node*& n : _nOpenEffect)
        engine::safeRelease(n);
    for (engine::Label*& l : _tEven)
        engine::safeRelease(l);
    for (engine::Label*& l : _tOdd)
        engine::safeRelease(l);
    for (engine::Node** n : {&_nEnchance, &_nOpenPerfectEffect, &_nDiceControl, &_nEvenOdd, &_nEvenAni,
                             &_nOddAni, &_nEvenCount, &_nOddCount})
        engine::safeRelease(*n);
    for (engine::Sprite** s : {&_sGlowImage, &_sGlowImageBack, &_sGageBoard, &_sGageArrow, &third_option,
                               &movecount_first, &movecount_second, &_sTutorialPoint})
        engine::safeRelease(*s);
    engine::safeRelease(_btnEvenNumber);
    engine::safeRelease(_btnOddNumber);
    for (engine::Label** l : {&_tEvenNumber, &_tOddNumber, &_tEvenCount, &_tOddCount})
        engine::safeRelease(*l);
}

// The layout's names count from 1 while the arrays count from 0, so "_nOpenEffect_1" lands in slot
// 0. BeginThrow depends on this order when it turns perfect window n into slot n - 1. A name that
// matches nothing falls through to false.
bool DiceBoard::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_btnThrowDice", _btnThrowDice);
    LAYOUT_BIND_MEMBER(this, "_sThrowDice_1", _sThrowDice[0]);
    LAYOUT_BIND_MEMBER(this, "_sThrowDice_2", _sThrowDice[1]);
    LAYOUT_BIND_MEMBER(this, "_sCup_1", _sCup[0]);
    LAYOUT_BIND_MEMBER(this, "_sCup_2", _sCup[1]);
    LAYOUT_BIND_MEMBER(this, "_sCup_3", _sCup[2]);
    LAYOUT_BIND_MEMBER(this, "_nEnchance", _nEnchance);
    LAYOUT_BIND_MEMBER(this, "_sGlowImage", _sGlowImage);
    LAYOUT_BIND_MEMBER(this, "_sGlowImageBack", _sGlowImageBack);
    LAYOUT_BIND_MEMBER(this, "_nOpenEffect_1", _nOpenEffect[0]);
    LAYOUT_BIND_MEMBER(this, "_nOpenEffect_2", _nOpenEffect[1]);
    LAYOUT_BIND_MEMBER(this, "_nOpenEffect_3", _nOpenEffect[2]);
    LAYOUT_BIND_MEMBER(this, "_nOpenEffect_4", _nOpenEffect[3]);
    LAYOUT_BIND_MEMBER(this, "_nOpenPerfectEffect", _nOpenPerfectEffect);
    LAYOUT_BIND_MEMBER(this, "_nDiceControl", _nDiceControl);
    LAYOUT_BIND_MEMBER(this, "_sGageBoard", _sGageBoard);
    LAYOUT_BIND_MEMBER(this, "_sGageArrow", _sGageArrow);
    LAYOUT_BIND_MEMBER(this, "third_option", third_option);
    LAYOUT_BIND_MEMBER(this, "movecount_first", movecount_first);
    LAYOUT_BIND_MEMBER(this, "movecount_second", movecount_second);
    LAYOUT_BIND_MEMBER(this, "_sTutorialPoint", _sTutorialPoint);
    LAYOUT_BIND_MEMBER(this, "_btnEvenNumber", _btnEvenNumber);
    LAYOUT_BIND_MEMBER(this, "_btnOddNumber", _btnOddNumber);
    LAYOUT_BIND_MEMBER(this, "_tEvenNumber", _tEvenNumber);
    LAYOUT_BIND_MEMBER(this, "_tOddNumber", _tOddNumber);
    LAYOUT_BIND_MEMBER(this, "_nEvenOdd", _nEvenOdd);
    LAYOUT_BIND_MEMBER(this, "_tEven_1", _tEven[0]);
    LAYOUT_BIND_MEMBER(this, "_tEven_2", _tEven[1]);
    LAYOUT_BIND_MEMBER(this, "_tEven_3", _tEven[2]);
    LAYOUT_BIND_MEMBER(this, "_tEven_4", _tEven[3]);
    LAYOUT_BIND_MEMBER(this, "_tEven_5", _tEven[4]);
    LAYOUT_BIND_MEMBER(this, "_tOdd_1", _tOdd[0]);
    LAYOUT_BIND_MEMBER(this, "_tOdd_2", _tOdd[1]);
    LAYOUT_BIND_MEMBER(this, "_tOdd_3", _tOdd[2]);
    LAYOUT_BIND_MEMBER(this, "_tOdd_4", _tOdd[3]);
    LAYOUT_BIND_MEMBER(this, "_tOdd_5", _tOdd[4]);
    LAYOUT_BIND_MEMBER(this, "_nEvenAni", _nEvenAni);
    LAYOUT_BIND_MEMBER(this, "_nOddAni", _nOddAni);
    LAYOUT_BIND_MEMBER(this, "_nEvenCount", _nEvenCount);
    LAYOUT_BIND_MEMBER(this, "_tEvenCount", _tEvenCount);
    LAYOUT_BIND_MEMBER(this, "_nOddCount", _nOddCount);
    LAYOUT_BIND_MEMBER(this, "_tOddCount", _tOddCount);
    return false;
}

engine::Control::Handler DiceBoard::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onThrowDice", DiceBoard::onThrowDice);
    LAYOUT_BIND_HANDLER(this, "onEvenNumber", DiceBoard::onEvenNumber);
    LAYOUT_BIND_HANDLER(this, "onOddNumber", DiceBoard::onOddNumber);
    return {};
}

bool DiceBoard::init() {
    if (!LayoutModel::init()) return false;
    m_resultKnown = false;
    m_perfect = false;
    setTouchEnabled(true);
    // Only records the name and lets the needle turn; no animation is started until Show calls
    // RunAnimation.
    SetTimeline("Button");
    schedule(&DiceBoard::Update);
    return true;
}

void DiceBoard::onEnter() {
    LayoutModel::onEnter();
    engine::NotificationCenter::getInstance().addObserver(this, &DiceBoard::doNotification,
                                                          PopUpBase::kCountDownNotification);
    // A board put back on stage starts from idle, whatever state its last throw ended in.
    m_state = kIdle;
    StaticText();
}

void DiceBoard::onExit() {
    engine::NotificationCenter::getInstance().removeObserver(this, PopUpBase::kCountDownNotification);
    unschedule(&DiceBoard::Update);
    LayoutModel::onExit();
}

void DiceBoard::StaticText() {
    TextManager* texts = TextManager::Instance();
    for (engine::Label* label : _tEven)
        if (label != nullptr) label->setString(texts->GetText("ui_dice_even"));
    for (engine::Label* label : _tOdd)
        if (label != nullptr) label->setString(texts->GetText("ui_dice_odd"));
}

void DiceBoard::SetDiceInWorld(DiceInWorld* dice) {
    engine::safeAssign(m_diceInWorld, dice);
}

// Keeps the stored angle and the sprite's rotation equal. BeginThrow reads the rotation back from
// the sprite, so writing only one of them would make the zone differ from what is displayed.
void DiceBoard::SetAngle(float angle) {
    m_angle = angle;
    if (_sGageArrow != nullptr) _sGageArrow->setRotation(angle);
}

// ---------------------------------------------------------------------------------------------------
// Show, clear, hide

void DiceBoard::SetBetButtons(bool enabled, std::uint8_t opacity) {
    for (engine::ControlButton* button : {_btnEvenNumber, _btnOddNumber}) {
        if (button == nullptr) continue;
        button->setEnabled(enabled);
        button->setOpacity(opacity);
        button->setHighlighted(false);
    }
}

// Prepares the board for one throw. There are three ways on from here: a player's own throw waits
// frozen for a touch, an automatic one shakes at once and is decided by Update's timer, and a
// non-interactive one waits in "Button" until Throw starts it.
void DiceBoard::Show(int player, bool interactive, float speed, int cupId, int glowLevel, int perfectChance,
                     bool autoPlay) {
    IHudSession* session = HudSession::Get();
    // 1.
    session->DiceView();
    setVisible(true);
    // 2.
    const GamePlayerData* record = PlayerRecord(player);
    if (record == nullptr) engine::logWarning("dice board: no player %d", player);
    // Without a record the board falls back to dice 1 and no bets, so it can still be drawn while
    // step 6 keeps the bet buttons disabled.
    m_diceId = record != nullptr ? record->GetDiceID() : 1;
    m_interactive = interactive;
    m_betsAllowed = record != nullptr ? record->GetSnapshotValue() : 0;
    m_betsLeft = record != nullptr ? record->GetEvenOddRestCount() : 0;
    SetData(player, cupId);
    m_glowLevel = glowLevel;
    // 3.
    const auto* cups = DataManager::Instance()->GetTable<CupData>("cup");
    // Cup id 0 means no cup and is not looked up; the image number is then 0, the same as for an
    // id without a row.
    const _CUP_DATA* cup = cups != nullptr && cupId != 0 ? cups->GetData(cupId) : nullptr;
    SetIngameDiceImage(_btnThrowDice, _sGageArrow, _sGageBoard, _sCup[0], _sCup[1], _sCup[2],
                       cup != nullptr ? cup->imageNumber : 0, _sThrowDice[0], _sThrowDice[1], m_diceId);
    // Comes after SetIngameDiceImage, which is also handed the gauge sprite, so the tutorial frame
    // is the one that stays.
    if (session->GetGameId() == kFirstTutorial && _sGageBoard != nullptr)
        _sGageBoard->setSpriteFrame("UI_game_gage_tutorial.png");
    // 4.
    SetEvenOddPrice(BetPrice());
    // 5.
    SetAngle(-kNeedleLimit);
    m_pressed = m_humanPress = false;
    m_tutorialAngle = -kNeedleLimit;
    m_active = true;
    m_enabled = true;
    m_tutorialFirstDice = false;
    m_speed = speed;
    if (m_diceInWorld != nullptr) m_diceInWorld->Hide();
    m_glowShown = SetGlowImage(_sGlowImage, _sGlowImageBack, glowLevel);
    m_perfectChance = perfectChance;
    m_auto = autoPlay;
    m_autoTimer = 0.0f;
    SetShown(_nEvenOdd, false);
    m_evenChosen = m_oddChosen = m_openFinished = false;
    // A bet is made for one throw: none until the player chooses again.
    m_bet = 0;
    SetShown(_nEvenCount, false);
    SetShown(_nOddCount, false);
    // 6.
    const int price = BetPrice();
    // Too little budget and no bets left both disable the buttons, but only the first also colours
    // the prices. With a price of 100, a budget of 50 gives red labels, while a budget of 500 with
    // no bets left gives dimmed buttons and normal labels.
    if (session->GetBetBudget() < price) {
        SetBetButtons(false, kDisabledBetOpacity);
        for (engine::Label* label : {_tEvenNumber, _tOddNumber})
            if (label != nullptr) label->setColor(kUnaffordable);
    } else if (m_betsLeft <= 0) {
        SetBetButtons(false, kDisabledBetOpacity);
    } else {
        SetBetButtons(true, 255);
    }
    // Sets the colour back even when no bets are left, since an earlier show may have left the
    // labels red.
    if (session->GetBetBudget() >= price) {
        for (engine::Label* label : {_tEvenNumber, _tOddNumber})
            if (label != nullptr) label->setColor(engine::Color3B());
    }
    // 7.
    if (!interactive || autoPlay) {
        SetShown(_sGageArrow, false);
        SetShown(_sGageBoard, false);
        SetShown(_sTutorialPoint, false);
        SetShown(_btnThrowDice, false);
        if (interactive) {
            // Update returns early while the needle is frozen, before it reaches the automatic
            // timer, so an automatic throw would never be decided without this. The needle itself
            // stays still because "Shake" is not a timeline it turns in.
            m_frozen = false;
            RunAnimation("Shake");
        } else {
            RunAnimation("Button");
        }
    } else {
        SetShown(_sGageArrow, true);
        SetShown(_sGageBoard, true);
        SetShown(_sTutorialPoint, true);
        SetShown(_btnThrowDice, true);
        if (session->GetGameType() != kTutorialGame) {
            SetCountDownUI(kCountDownSeconds);
            SetShown(_nEvenOdd, true);
        }
        if (session->GetGameId() == kSecondTutorial) {
            SetShown(_nEvenOdd, true);
            // In the second tutorial the bets can be seen but not pressed until a tutorial hook
            // enables the buttons.
            SetEvenButtonEnable(false);
            SetOddButtonEnable(false);
        }
        // The needle waits at the low end until the throw button is touched; onThrowDice lifts the
        // freeze.
        m_frozen = true;
        RunAnimation("Button");
    }
    // 8. Another player's throw runs hidden.
    if (player != session->GetLocalUserId()) setVisible(false);
    // 9.
    PlaySound(kShownSound);
}

// Resets the record of the throw but neither hides the board nor stops a running animation. Since
// the stored timeline is now "Button", the late end of another timeline no longer matches and
// AnimationCallBack ignores it.
void DiceBoard::Clear() {
    m_player = 0;
    m_cupId = 0;
    m_state = kIdle;
    m_resultKnown = false;
    SetTimeline("Button");
}

void DiceBoard::SetData(int player, int cupId) {
    m_player = player;
    m_cupId = cupId;
}

// Zeroes the dice id, which SetDice and RefreshEffect use for their lookups, so the result has to
// be shown before this is called.
void DiceBoard::Hide() {
    setVisible(false);
    m_state = kHidden;
    m_pressed = m_resultKnown = m_interactive = false;
    m_diceId = 0;
}

// ---------------------------------------------------------------------------------------------------
// The gauge

int DiceBoard::ZoneOf(float angle) {
    if (angle < -15.0f) return 0;
    if (angle < 0.0f) return 1;
    if (angle < 15.0f) return 2;
    return 3;
}

// Window n lies wholly inside zone n - 1, so a perfect stop never contradicts ZoneOf. Each window
// is 3.5 degrees wide, which the needle crosses in about 0.022 seconds at speed 1.
int DiceBoard::PerfectWindowOf(float angle) {
    if (angle >= -24.4f && angle <= -20.9f) return 1;
    if (angle >= -9.4f && angle <= -5.9f) return 2;
    if (angle >= 5.9f && angle <= 9.4f) return 3;
    if (angle >= 20.9f && angle <= 24.4f) return 4;
    return 0;
}

// Walks the step off piece by piece, turning at the limits, and updates rising for the next call.
// From 20 rising with a step of 30, 10 degrees reach the limit, the direction flips, and the other
// 20 bring the needle down to 10.
float DiceBoard::MoveNeedle(float angle, float step, bool* rising) {
    // Written as a negated test so that a NaN step is turned away along with zero and negative
    // ones.
    if (!(step > 0.0f)) return angle;
    // Whole swings change nothing; what is left reflects at most twice.
    step = std::fmod(step, kSwingPeriod);
    angle = std::fmin(std::fmax(angle, -kNeedleLimit), kNeedleLimit);
    while (step > 0.0f) {
        if (*rising) {
            const float room = kNeedleLimit - angle;
            // Landing exactly on the limit returns without flipping the direction; the next call
            // then has no room left and turns first.
            if (step <= room) return angle + step;
            angle = kNeedleLimit;
            step -= room;
            *rising = false;
        } else {
            const float room = angle + kNeedleLimit;
            if (step <= room) return angle - step;
            angle = -kNeedleLimit;
            step -= room;
            *rising = true;
        }
    }
    return angle;
}

void DiceBoard::Update(float dt) {
    // The freeze holds both the needle and the automatic timer.
    if (m_frozen) return;
    if (m_needleTurns) {
        const float step = dt * kDegreesPerSecond * m_speed;
        SetAngle(MoveNeedle(m_angle, step, &s_rising.get()));
    }
    if (m_auto) {
        m_autoTimer += dt;
        if (m_autoTimer >= kAutoDelay) {
            // The timeline is left alone here: "Shake" has been running since Show and goes on
            // looping until Throw supplies the dice.
            AutoDice();
            m_auto = false;
            m_autoTimer = 0.0f;
            m_state = kStopped;
        }
    }
}

void DiceBoard::onThrowDice(engine::Ref*, engine::ControlEvent event) {
    if (!m_active || !m_enabled) return;
    if (event == engine::control_event::kTouchDown) {
        // The first tutorial throw keeps the needle pinned, so pressing does not start it there.
        // Elsewhere the needle starts on touch and keeps turning if the finger is let go outside
        // the button, as only a release inside throws.
        if (!m_tutorialFirstDice) m_frozen = false;
    } else if (event == engine::control_event::kTouchUpInside) {
        // Must be set before BeginThrow, which also serves the expired count-down and grants a
        // perfect only for a real release.
        m_humanPress = true;
        BeginThrow();
    }
}

// Stops the needle and judges where it stands. m_pressed makes further calls do nothing until Show
// or Hide clears it, so one show yields one throw. An angle of -22 gives zone 0 and window 1, a
// perfect; 12 gives zone 2 and no window.
void DiceBoard::BeginThrow() {
    if (!m_active || !m_interactive || m_pressed || !m_enabled) return;
    if (HudSession::Get()->GetGameType() != kTutorialGame) RemoveCountDown();
    // Read before RunAnimation, which writes m_angle back to the sprite for any timeline but
    // "Button". The zone is thus taken from the needle as displayed.
    if (_sGageArrow != nullptr) m_angle = _sGageArrow->getRotation();
    SetShown(_sGageArrow, true);
    SetShown(_sGageBoard, true);
    SetShown(_sTutorialPoint, true);
    // This also ends the swing, since "ButtonClick" is not a timeline the needle turns in.
    RunAnimation("ButtonClick");
    for (engine::Node* effect : _nOpenEffect)
        SetShown(effect, false);
    SetShown(_nOpenPerfectEffect, false);
    SetShown(_nDiceControl, false);
    m_zone = ZoneOf(m_angle);
    const int window = m_humanPress ? PerfectWindowOf(m_angle) : 0;
    if (window != 0) {
        SetShown(_nOpenEffect[window - 1], true);
        PlaySound(kPerfectSound);
        m_perfect = true;
    } else {
        PlaySound(kPlainSound);
        m_perfect = false;
    }
    m_pressed = true;
}

// Decides an automatic throw without the gauge: the perfect flag and the zone are drawn
// separately, so here a perfect says nothing about the zone.
void DiceBoard::AutoDice() {
    std::uint32_t n = 1000;
    while (n == 1000)
        n = MatchRandom::Tr1Rand() / 4294967u;
    m_perfect = static_cast<int>(n) < m_perfectChance;
    m_zone = static_cast<int>(MatchRandom::Lrand48() % 4);
}

// ---------------------------------------------------------------------------------------------------
// The count-down

void DiceBoard::SetCountDownUI(float seconds) {
    engine::Node* holder = ScreenFlow::Get()->GetCountDownNode(-1);
    if (holder == nullptr) {
        engine::logWarning("dice board: no count-down holder");
        return;
    }
    CountDownUI* widget = CountDownUI::Load(this);
    if (widget == nullptr) return;
    RemoveCountDown();
    engine::safeAssign(m_countDown, widget);
    holder->addChild(widget);
    widget->show(seconds, CountDownUI::kDiceBoard, -1);
}

// Hides before releasing, because the board's reference may be the last one. Calling it with no
// count-down does nothing.
void DiceBoard::RemoveCountDown() {
    if (m_countDown == nullptr) return;
    m_countDown->hide();
    engine::safeRelease(m_countDown);
}

void DiceBoard::doNotification(engine::Ref* payload) {
    const auto* text = dynamic_cast<const engine::String*>(payload);
    if (text == nullptr || text->getString() != "1") return;
    // The text alone does not identify the sender. Comparing the payload object itself makes the
    // board react only to the count-down it holds, not to another one that reports the same "1".
    if (m_countDown == nullptr || m_countDown->GetExpiryPayload() != payload) return;
    m_zone = static_cast<int>(MatchRandom::Lrand48() % 4);
    engine::safeRelease(m_countDown);
    BeginThrow();
}

// ---------------------------------------------------------------------------------------------------
// Even and odd

void DiceBoard::ChooseBet(bool even) {
    if (!m_active || !m_enabled) return;
    engine::ControlButton* own = even ? _btnEvenNumber : _btnOddNumber;
    engine::ControlButton* other = even ? _btnOddNumber : _btnEvenNumber;
    bool& chosen = even ? m_evenChosen : m_oddChosen;
    bool& otherChosen = even ? m_oddChosen : m_evenChosen;
    SetShown(_nEvenAni, even);
    SetShown(_nOddAni, !even);
    if (chosen) {
        chosen = false;
        m_bet = 0;
        if (own != nullptr) own->setHighlighted(false);
        RunAnimation("GetGold");
    } else {
        chosen = true;
        // The amount reported by GetBet is the tag the layout gave the button, not the price shown
        // on it.
        m_bet = own != nullptr ? own->getTag() : 0;
        if (own != nullptr) own->setHighlighted(true);
        if (otherChosen) {
            otherChosen = false;
            if (other != nullptr) other->setHighlighted(false);
        }
        RunAnimation("UseGold");
        engine::Label* count = even ? _tEvenCount : _tOddCount;
        // Shows what would remain after this bet: with 3 left of 5 it reads "2/5". m_betsLeft
        // itself is unchanged, so cancelling needs no correction.
        if (count != nullptr)
            count->setString(std::to_string(m_betsLeft - 1) + "/" + std::to_string(m_betsAllowed));
    }
    SetShown(_nEvenCount, m_evenChosen);
    SetShown(_nOddCount, m_oddChosen);
}

void DiceBoard::onEvenNumber(engine::Ref*, engine::ControlEvent event) {
    if (event == engine::control_event::kTouchUpInside) ChooseBet(true);
}

void DiceBoard::onOddNumber(engine::Ref*, engine::ControlEvent event) {
    if (event == engine::control_event::kTouchUpInside) ChooseBet(false);
}

// ---------------------------------------------------------------------------------------------------
// The result

void DiceBoard::Throw(int die1, int die2, int fortuneFace, bool diceControl) {
    m_state = kThrowing;
    if (!m_interactive) {
        m_pressed = true;
        for (engine::Node* effect : _nOpenEffect)
            SetShown(effect, false);
        if (fortuneFace >= 1) {
            PlaySound(kPerfectSound);
            SetShown(_nOpenPerfectEffect, true);
            m_perfect = true;
        } else {
            PlaySound(kPlainSound);
            SetShown(_nOpenPerfectEffect, false);
            m_perfect = false;
        }
        RunAnimation("ButtonClick");
    }
    m_die1 = die1;
    m_die2 = die2;
    m_face = fortuneFace;
    m_diceControl = diceControl;
    m_resultKnown = true;
}

// Totals the move and hands the dice to the effects and the model. A fortune face adds to the
// total only if its kind is movement: dice 4 and 5 with a movement face worth 2 give 11.
void DiceBoard::SetDice(int die1, int die2, int fortuneFace) {
    m_resultKnown = true;
    int moveCount = die1 + die2;
    const auto* dice = DataManager::Instance()->GetTable<FortuneDiceData>("fortunedice");
    const _FORTUNEDICE_DATA* row = dice != nullptr && m_diceId != 0 ? dice->GetData(m_diceId) : nullptr;
    // The range check comes first because the face, less one, indexes the row's arrays.
    if (row != nullptr && fortuneFace >= 1 && fortuneFace <= 6 &&
        row->faceKind[fortuneFace - 1] == kMovementOption)
        moveCount += row->faceValue[fortuneFace - 1];
    RefreshEffect(moveCount, fortuneFace);
    if (m_diceInWorld != nullptr) {
        m_diceInWorld->Set(m_diceId, die1, die2, fortuneFace);
        m_diceInWorld->Show();
    }
}

// Up to 9 uses the first digit sprite alone; 11 puts 1 in both. Only tens and units are drawn, so
// hundreds would be dropped.
void DiceBoard::RefreshEffect(int moveCount, int fortuneFace) {
    if (moveCount < 10) {
        SetMoveCountNumber(movecount_first, moveCount);
        SetShown(movecount_first, true);
        SetShown(movecount_second, false);
    } else {
        SetMoveCountNumber(movecount_first, (moveCount / 10) % 10);
        SetMoveCountNumber(movecount_second, moveCount % 10);
        SetShown(movecount_first, true);
        SetShown(movecount_second, true);
    }
    SetShown(third_option, false);
    if (fortuneFace != 0) {
        SetShown(_nOpenPerfectEffect, true);
        // The option picture counts faces from 0. It is shown only when SetMoveOptionDice returns
        // non-zero, and the next line still hides it for face 5 of dice 4.
        if (SetMoveOptionDice(third_option, fortuneFace - 1, m_diceId) != 0) SetShown(third_option, true);
        if (fortuneFace == 5 && m_diceId == 4) SetShown(third_option, false);
    } else {
        SetShown(_nOpenPerfectEffect, false);
    }
}

void DiceBoard::RefreshDice(engine::Sprite* sprite, int face, bool highlighted) {
    SetDiceImage(sprite, face, highlighted, m_diceId);
}

// ---------------------------------------------------------------------------------------------------
// The timeline chain

void DiceBoard::SetTimeline(const std::string& name) {
    m_timeline = name;
    m_needleTurns = name == "Button" || name == "UseGold" || name == "GetGold";
}

// Records the name before starting the animation, since AnimationCallBack compares the ended
// timeline with it.
void DiceBoard::RunAnimation(const std::string& name) {
    SetTimeline(name);
    if (name != "Button") SetAngle(m_angle);
    if (name == "Button" || name == "Default") {
        SetShown(_nEnchance, false);
        // "Button" restarts itself when it ends, so the tutorial needle is put back to its fixed
        // angle on each round.
        if (m_tutorialFirstDice) SetFirstTutorialDice(true);
    } else {
        SetShown(_nEnchance, true);
    }
    if (name == "Open" || name == "OpenShort") SetShown(_nDiceControl, m_diceControl);
    engine::LayoutAnimationManager* animations = GetAnimations();
    if (animations != nullptr && animations->hasSequence(name)) {
        animations->setCompletedCallback([this](const std::string& ended) { AnimationCallBack(ended); });
        animations->runSequence(name);
        return;
    }
    engine::logWarning("dice board: no timeline %s; it ends on the next frame", name.c_str());
    m_missing = name;
    // Deferred rather than called directly: "Button" and an unfinished "Shake" start themselves
    // again, and a direct call would then recurse without end.
    scheduleOnce(&DiceBoard::EndMissingTimeline, 0.0f);
}

void DiceBoard::EndMissingTimeline(float) {
    const std::string name = m_missing;
    // Cleared before the callback, which may start another absent timeline and store its name
    // here; clearing afterwards would lose that name and halt the chain.
    m_missing.clear();
    if (!name.empty() && name == m_timeline) AnimationCallBack(name);
}

void DiceBoard::AnimationCallBack(const std::string& name) {
    // An end that arrives after the board has moved to another timeline is stale and must not push
    // the chain forward.
    if (name != m_timeline) return;
    if (name == "ButtonClick") {
        // From here GetThrowState reports that the player's choice is final; BeginThrow has
        // already stored zone and perfect flag.
        m_state = kStopped;
        RunAnimation("Shake");
    } else if (name == "Shake") {
        if (!m_resultKnown) {
            RunAnimation("Shake");
        } else if (m_face != 0) {
            setVisible(true);
            // Cups 4 to 7 have their own ending; the others share "ShakeEnd". These endings play
            // only with a fortune face.
            switch (m_cupId) {
                case 4:
                    RunAnimation("ShakeEnd4");
                    break;
                case 5:
                    RunAnimation("ShakeEnd5");
                    break;
                case 6:
                    RunAnimation("ShakeEnd6");
                    break;
                case 7:
                    RunAnimation("ShakeEnd7");
                    break;
                default:
                    RunAnimation("ShakeEnd");
                    break;
            }
        } else {
            setVisible(true);
            RunAnimation("ShakeEndShort");
        }
    } else if (name == "ShakeEndShort") {
        RunAnimation("OpenShort");
        SetDice(m_die1, m_die2, m_face);
        HudSession::Get()->ShakeView();
    } else if (name.compare(0, 8, "ShakeEnd") == 0) {
        RunAnimation("Open");
        SetDice(m_die1, m_die2, m_face);
        HudSession::Get()->ShakeView();
    } else if (name == "Open" || name == "OpenShort") {
        Hide();
        // Tells a finished opening apart from a plain Hide, which leaves this flag alone.
        m_openFinished = true;
    } else if (name == "Button") {
        RunAnimation("Button");
    }
}

// ---------------------------------------------------------------------------------------------------
// Tutorial hooks

void DiceBoard::SetTutorialPoint(bool visible) {
    SetShown(_sTutorialPoint, visible);
}

// Pins the needle at m_tutorialAngle. Switching it off leaves the needle where it is and only lets
// the next touch set it moving.
void DiceBoard::SetFirstTutorialDice(bool on) {
    m_tutorialFirstDice = on;
    if (!on) return;
    SetShown(_sGageArrow, true);
    SetAngle(m_tutorialAngle);
}

// Acts on the button controls alone. It is separate from m_enabled, which the handlers check for
// themselves.
void DiceBoard::SetButtonEnable(bool enable) {
    SetEvenButtonEnable(enable);
    SetOddButtonEnable(enable);
    SetThrowButtonEnable(enable);
}

void DiceBoard::SetEvenButtonEnable(bool enable) {
    if (_btnEvenNumber != nullptr) _btnEvenNumber->setEnabled(enable);
}

void DiceBoard::SetOddButtonEnable(bool enable) {
    if (_btnOddNumber != nullptr) _btnOddNumber->setEnabled(enable);
}

void DiceBoard::SetThrowButtonEnable(bool enable) {
    if (_btnThrowDice != nullptr) _btnThrowDice->setEnabled(enable);
}

// Changes only the look of the button; the chosen side and the bet stay as they are.
void DiceBoard::SetEvenButtonHighligh(bool on) {
    if (_btnEvenNumber != nullptr) _btnEvenNumber->setHighlighted(on);
}

void DiceBoard::SetOddButtonHighligh(bool on) {
    if (_btnOddNumber != nullptr) _btnOddNumber->setHighlighted(on);
}

// Makes the bet buttons fully opaque but does not enable them. The new numbers reach the count
// label at the next choice.
void DiceBoard::SetTutorialEvenOddCount(int left, int allowed) {
    m_betsLeft = left;
    m_betsAllowed = allowed;
    for (engine::ControlButton* button : {_btnEvenNumber, _btnOddNumber})
        if (button != nullptr) button->setOpacity(255);
}

void DiceBoard::SetEvenOddPrice(int price) {
    const std::string text = "x" + std::to_string(price);
    for (engine::Label* label : {_tEvenNumber, _tOddNumber})
        if (label != nullptr) label->setString(text);
}
