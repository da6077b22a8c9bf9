// Stand-ins for the parts of a match whose own areas are still being built (the HUD, the dice board and
// the match popups), behaving like them in time: they are nodes of the play scene that the engine's
// scheduler ticks, a throw shows for some frames and then hides, the toll animation ends some frames
// after it started, a popup announces its opening code when it is shown and closes itself (announcing
// its closing code) on a later frame. A clock-seeded random source makes the session's seeding at start
// decide every draw of the match.
#pragma once

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Game/Logic/MatchPopUps.h"
#include "Common/Classes/Game/Logic/MatchPresentation.h"
#include "Common/Classes/Game/Scene/MatchSeams.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"
#include "Engine/Scene/Layer.h"

namespace match_test {

// lrand48's generator; the clock answers the seed, which is what the session seeds the match with.
class ClockSeededRandom : public IRandomSource {
public:
    explicit ClockSeededRandom(long seed) : m_seed(seed) { Srand48(seed); }
    long Lrand48() override {
        m_state = (0x5DEECE66DULL * m_state + 0xB) & ((1ULL << 48) - 1);
        return static_cast<long>(m_state >> 17);
    }
    void Srand48(long seed) override { m_state = (static_cast<unsigned long long>(seed) << 16) | 0x330E; }
    std::time_t Time() override { return static_cast<std::time_t>(m_seed); }
    int GetTimeOfDay(timeval* out) override {
        out->tv_sec = static_cast<decltype(out->tv_sec)>(m_seed);
        out->tv_usec = 0;
        return 0;
    }

private:
    long m_seed;
    unsigned long long m_state = 0;
};

// The HUD: counts what the rules show on it; the toll animation ends kTollFrames frames after it began.
class TimedHud : public engine::Layer, public IInGameUI {
public:
    static constexpr int kTollFrames = 20;

    static TimedHud* create() {
        auto* hud = new TimedHud();
        hud->init();
        hud->autorelease();
        hud->scheduleUpdate();
        return hud;
    }
    void update(float) override {
        if (m_tollLeft > 0 && --m_tollLeft == 0) m_tollFinished = true;
    }

    engine::Node* GetNode() override { return this; }
    void setPlayer(const GamePlayingData&) override { ++calls["setPlayer"]; }
    void updatePlayer(bool) override { ++calls["updatePlayer"]; }
    void SetTurn(int, bool on) override {
        if (on) ++calls["SetTurn"];
    }
    void showWait(int) override { ++calls["showWait"]; }
    void hideWait() override {}
    void showPayTax(int, int, int, int) override {
        ++calls["showPayTax"];
        m_tollFinished = false;
        m_tollLeft = kTollFrames;
    }
    void hidePayTax() override {}
    bool IsPayTaxFinished() const override { return m_tollFinished; }
    void showAlarm(int, int, int, bool, int) override { ++calls["showAlarm"]; }
    void showSpeechInform(int, const std::string&, float) override { ++calls["speech"]; }
    void showSpeechStatUp(int, int, const std::string&, const std::string&, float) override {
        ++calls["speech"];
    }
    void showSpeechOnemore(int, const std::string&, float) override { ++calls["speech"]; }
    void showSpeechDiceEvent(int, const std::string&, const std::string&, float) override {
        ++calls["speech"];
    }
    void hideSpeech(int) override {}
    void showEmoticon(int, int) override {}
    void SetEmotionEnable(bool) override {}
    void showBankruptcy(int) override { ++calls["showBankruptcy"]; }
    void SiegeBattleLose(int) override {}
    void SetUseGameItem(const GamePlayerData&, int) override {}
    engine::Vec2 GetPlayerUiPos(int) const override { return engine::Vec2(); }
    void doNotification(const std::string&) override {}

    int Count(const std::string& call) const {
        const auto found = calls.find(call);
        return found != calls.end() ? found->second : 0;
    }
    std::map<std::string, int> calls;

private:
    int m_tollLeft = 0;
    bool m_tollFinished = true;
};

// The dice board: a throw shows for kShowFrames frames, then the board hides (throw state 2).
class TimedDiceBoard : public engine::Layer, public IDiceBoard {
public:
    static constexpr int kShowFrames = 30;

    static TimedDiceBoard* create() {
        auto* dice = new TimedDiceBoard();
        dice->init();
        dice->autorelease();
        dice->scheduleUpdate();
        return dice;
    }
    void update(float) override {
        if (m_state == kThrowing && --m_left <= 0) m_state = kHidden;
    }

    engine::Node* GetNode() override { return this; }
    void Show(int, bool, float, int, int, int, bool) override { ++shows; }
    void Throw(int die1, int die2, int, bool) override {
        m_die1 = die1;
        m_die2 = die2;
        m_state = kThrowing;
        m_left = kShowFrames;
        ++throws;
    }
    void Clear() override { m_state = kIdle; }
    int GetThrowState() const override { return m_state; }
    int GetDice1() const override { return m_die1; }
    int GetDice2() const override { return m_die2; }
    bool IsPerfect() const override { return false; }
    int GetBet() const override { return 0; }
    int GetZone() const override { return 0; }

    int shows = 0;
    int throws = 0;

private:
    int m_state = kIdle;
    int m_left = 0;
    int m_die1 = 0;
    int m_die2 = 0;
};

// A popup of the play scene: the popup base announces its opening code when it is shown; it closes
// itself with its own closing code closeFrames frames later.
class TimedPopUp : public PopUpBase, public IMatchPopUp {
public:
    static TimedPopUp* create(int kind, int openCode, int closeFrames) {
        auto* popUp = new TimedPopUp(kind, openCode, closeFrames);
        popUp->init();
        popUp->autorelease();
        popUp->scheduleUpdate();
        return popUp;
    }
    void update(float) override {
        if (!m_open || --m_left > 0) return;
        m_open = false;
        if (m_post) {
            CloseWithOwnCode();
        } else {
            PopUpBase::doCloseWithoutNoti();
        }
    }
    void onExit() override {
        m_open = false;
        PopUpBase::onExit();
    }

    int GetPopUpCode() const override { return GetOpenCode(); }
    bool IsOpen() const override { return m_open; }
    void SetPostOnClose(bool post) override { m_post = post; }
    void doCloseWithoutNoti() override {
        m_open = false;
        PopUpBase::doCloseWithoutNoti();
    }

private:
    TimedPopUp(int kind, int openCode, int closeFrames) : PopUpBase(kind, openCode), m_left(closeFrames) {}

    int m_left;
    bool m_open = true;
    bool m_post = true;
};

// The match popups on the session's play layer; each stays open kCloseFrames frames.
class TimedPopUps : public IMatchPopUps {
public:
    static constexpr int kCloseFrames = 40;

    // The play layer the popups go to.
    engine::Node* layer = nullptr;
    std::map<int, int> made;  // by kind
    int resultKind = -1;
    std::vector<RANKLIST> resultRows;

    std::shared_ptr<IMatchPopUp> ShowAlertText(const std::string&, float) override { return Make(10, false); }
    std::shared_ptr<IMatchPopUp> ShowLibraryResult(int, int, int, int, int, int, int, float) override {
        return Make(12, false);
    }
    std::shared_ptr<IMatchPopUp> ShowDecideTurn(int, int) override { return Make(24, false); }
    std::shared_ptr<IMatchPopUp> ShowDefeat(int) override { return Make(34, false); }
    std::shared_ptr<IMatchPopUp> ShowGameResultMulti(int kind, const std::vector<RANKLIST>& rows, bool,
                                                     std::uint8_t, int, const std::vector<_RewardItem>&, int,
                                                     bool) override {
        resultKind = kind;
        resultRows = rows;
        return Make(45, false);
    }
    std::shared_ptr<IMatchPopUp> ShowGardenResult(int, int, float) override { return Make(47, false); }
    std::shared_ptr<IMatchPopUp> ShowExhaustedAll(int, int) override { return Make(48, false); }
    std::shared_ptr<IMatchPopUp> ShowSiegeBattle(const SiegeBattleResultReplyData&, const std::vector<int>&,
                                                 int, int, int) override {
        return Make(4, true);
    }
    std::shared_ptr<IMatchPopUp> ShowManToManBattle(const ManToManBattleResultReplyData&, int, int) override {
        return Make(3, true);
    }
    // The casino's own popup is not built yet: the rules go on as if it had closed.
    std::shared_ptr<ICasinoPopUp> ShowCasino(bool, const std::string&, int) override { return nullptr; }

    int Count(int kind) const {
        const auto found = made.find(kind);
        return found != made.end() ? found->second : 0;
    }

private:
    std::shared_ptr<IMatchPopUp> Make(int kind, bool battle) {
        if (layer == nullptr) return nullptr;
        ++made[kind];
        m_serial = (m_serial + 1) % 1000;
        TimedPopUp* popUp = TimedPopUp::create(kind, 1000 + 2 * m_serial, kCloseFrames);
        popUp->retain();
        if (battle) {
            popUp->setParentWithBattlePosition(layer);
        } else {
            popUp->setParentWithDefaultPosition(layer);
        }
        return std::shared_ptr<IMatchPopUp>(
            popUp, [](IMatchPopUp* held) { static_cast<TimedPopUp*>(held)->release(); });
    }

    int m_serial = 0;
};

// Makes the HUD, the dice board and the guide overlay for the loader.
class TimedObjects : public IMatchObjectFactory {
public:
    engine::Node* LoadGuide(engine::Node*) override { return engine::Layer::create(); }
    IInGameUI* LoadHud(engine::Node*) override {
        hud = TimedHud::create();
        return hud;
    }
    IDiceBoard* LoadDiceBoard(engine::Node*, engine::Node*, const engine::Vec2&) override {
        dice = TimedDiceBoard::create();
        return dice;
    }
    TimedHud* hud = nullptr;
    TimedDiceBoard* dice = nullptr;
};

}  // namespace match_test
