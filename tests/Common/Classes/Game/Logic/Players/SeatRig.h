// The seat controllers' rig: the turn state machine's rig (TurnRig.h: its 28-cell ring, three seats,
// the presentation fakes) with a listener that logs every request with its values, a random source that
// gives scripted draws, and popups a person answers by touch.
//
// The popups behave like the real ones in time: each posts its even number when it opens, shows buttons
// on the running scene that the harness taps through the engine's touch dispatch, and closes (posting
// its odd number) a few frames after it was answered. The casino popup plays its rounds on later frames
// as the replies tell it to.
#pragma once

#include <cctype>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Game/Logic/Artifice/CellInterface.h"
#include "Common/Classes/Game/Logic/SeatPopUps.h"
#include "Common/Classes/Game/Logic/TurnRig.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Scene.h"

namespace seattest {

using namespace turntest;

inline std::string Str(int v) {
    return std::to_string(v);
}

// The test name of a table row: the row's name with every character other than a letter or a digit
// made '_' (for INSTANTIATE_TEST_SUITE_P).
struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    }
};

// Every request, as text with its values.
class RequestLog : public SilentListener {
public:
    using SilentListener::SilentListener;
    std::vector<std::string> requests;

    void DiceNumber(int p, bool perfect, int bet, int zone) override {
        Add("dice " + Str(p) + " perfect " + Str(perfect) + " bet " + Str(bet) + " zone " + Str(zone));
    }
    void Rest(int p) override { Add("rest " + Str(p)); }
    void FortressManagement(int p, int f, int size) override {
        Add("manage " + Str(p) + " " + Str(f) + " size " + Str(size));
    }
    void TaxPayment(int p, int f) override { Add("toll " + Str(p) + " " + Str(f)); }
    void Battle(int kind, int p, int slot, int f) override {
        Add("battle " + Str(kind) + " " + Str(p) + " slot " + Str(slot) + " " + Str(f));
    }
    void Nomination(int kind, int p, int slot, int f) override {
        Add("nominate " + Str(kind) + " " + Str(p) + " slot " + Str(slot) + " " + Str(f));
    }
    void CasinoStart(int p) override { Add("casino start " + Str(p)); }
    void Casino(int p, int bowl) override { Add("casino " + Str(p) + " bowl " + Str(bowl)); }
    void Book(int p) override { Add("book " + Str(p)); }
    void ChangeArtifice(int p, bool replace) override { Add("change " + Str(p) + " " + Str(replace)); }
    void Artifice(int p, int id, bool use) override {
        Add("artifice " + Str(p) + " " + Str(id) + " " + Str(use));
    }
    void Warp(int p, int x, int y) override { Add("warp " + Str(p) + " " + Cell(x, y)); }
    void MapWarp(int p, int x, int y) override { Add("map warp " + Str(p) + " " + Cell(x, y)); }
    void UpgradeFortress(int p, int x, int y) override { Add("upgrade " + Str(p) + " " + Cell(x, y)); }
    void RecruitingFortress(int p, int x, int y) override { Add("recruiting " + Str(p) + " " + Cell(x, y)); }
    void Steal(int p, int t) override { Add("steal " + Str(p) + " " + Str(t)); }
    void GeneralDisease(int p, int t) override { Add("disease " + Str(p) + " " + Str(t)); }
    void PassOut(int p, int t) override { Add("pass out " + Str(p) + " " + Str(t)); }
    void TakeFortress(int p, int t, int x, int y) override {
        Add("take " + Str(p) + " " + Str(t) + " " + Cell(x, y));
    }
    void SwapFortress(int p, int t, int ox, int oy, int ex, int ey) override {
        Add("swap " + Str(p) + " " + Str(t) + " " + Cell(ox, oy) + " " + Cell(ex, ey));
    }
    void DegradeFortress(int p, int t, int x, int y) override {
        Add("degrade " + Str(p) + " " + Str(t) + " " + Cell(x, y));
    }
    void DoNotUseBluff(int p) override { Add("no bluff " + Str(p)); }
    void DoNotUseImpregnable(int p) override { Add("no impregnable " + Str(p)); }
    void SiegeBattleStart(int p, int f) override { Add("siege " + Str(p) + " " + Str(f)); }
    void Sync(int p) override { Add("sync " + Str(p)); }
    void WaitForGameFinish() override { Add("finish"); }

    static std::string Cell(int x, int y) { return "(" + Str(x) + "," + Str(y) + ")"; }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& r : requests)
            n += r.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    std::string Last() const { return requests.empty() ? std::string() : requests.back(); }

private:
    void Add(const std::string& r) { requests.push_back(r); }
};

// Draws given in order, then the fallback for ever; the clock is fixed.
class DrawScript : public IRandomSource {
public:
    std::deque<long> values;
    long fallback = 0;
    int draws = 0;
    long Lrand48() override {
        ++draws;
        if (values.empty()) return fallback;
        const long v = values.front();
        values.pop_front();
        return v;
    }
    void Srand48(long) override {}
    std::time_t Time() override { return 1700000000; }
    int GetTimeOfDay(timeval* out) override {
        out->tv_sec = 1700000000;
        out->tv_usec = 0;
        return 0;
    }
};

// A node of buttons on the running scene; a tap on one calls the popup's handler with its index.
class ButtonPanel {
public:
    ButtonPanel(int buttons, std::function<void(int)> pressed) {
        m_layer = engine::Layer::create();
        m_layer->retain();
        for (int i = 0; i < buttons; ++i) {
            engine::ControlButton* button = engine::ControlButton::create();
            button->setPreferredSize(engine::Size(60, 30));
            button->setPosition(Point(i));
            button->addHandler(engine::control_event::kTouchUpInside,
                               [pressed, i](engine::Ref*, engine::ControlEvent) { pressed(i); });
            m_layer->addChild(button);
        }
        if (engine::Scene* scene = engine::Director::getInstance().getRunningScene())
            scene->addChild(m_layer);
    }
    ~ButtonPanel() {
        m_layer->removeFromParent();
        m_layer->release();
    }
    ButtonPanel(const ButtonPanel&) = delete;
    ButtonPanel& operator=(const ButtonPanel&) = delete;
    // Where button i sits (design coordinates): a row of buttons 100 points apart.
    static Vec2 Point(int i) { return Vec2(100.0f + 100.0f * static_cast<float>(i), 240.0f); }
    void SetVisible(bool visible) { m_layer->setVisible(visible); }

private:
    engine::Layer* m_layer = nullptr;
};

// The opening and closing every fake popup shares: the even number on open, the odd one on close.
template <typename Interface>
class TimedPopUp : public Interface {
public:
    explicit TimedPopUp(int code) : m_code(code) { PostPopUp(code); }
    int GetPopUpCode() const override { return m_code; }
    bool IsOpen() const override { return m_open; }
    void SetPostOnClose(bool post) override { m_post = post; }
    void doCloseWithoutNoti() override {
        m_open = false;
        m_panel.reset();
    }
    // Closes that many frames from now (0: on the next Tick).
    void CloseIn(int frames) { m_closeIn = frames; }
    void Close() {
        if (!m_open) return;
        m_open = false;
        m_panel.reset();
        if (m_post) PostPopUp(m_code + 1);
    }
    virtual void Tick() {
        if (m_open && m_closeIn >= 0 && m_closeIn-- == 0) Close();
    }
    int answerFrames = 3;  // frames from an answer to the close

protected:
    void Answered() { CloseIn(answerFrames); }
    std::unique_ptr<ButtonPanel> m_panel;

private:
    int m_code;
    bool m_open = true;
    bool m_post = true;
    int m_closeIn = -1;
};

// Buttons: 0 cancel, 1..4 sizes 0..3.
class FakeFortressManagement : public TimedPopUp<IFortressManagementPopUp> {
public:
    explicit FakeFortressManagement(int code) : TimedPopUp(code) {
        m_panel = std::make_unique<ButtonPanel>(5, [this](int i) {
            cancelled = i == 0;
            size = i - 1;
            Answered();
        });
    }
    bool IsCancelled() const override { return cancelled; }
    int GetChosenSize() const override { return size; }
    bool cancelled = true;
    int size = -1;
};

// Buttons: 0 pay, 1 fight.
class FakeFortressPay : public TimedPopUp<IFortressPayPopUp> {
public:
    explicit FakeFortressPay(int code) : TimedPopUp(code) {
        m_panel = std::make_unique<ButtonPanel>(2, [this](int i) {
            pay = i == 0;
            Answered();
        });
    }
    bool IsPay() const override { return pay; }
    bool pay = true;
};

// One button per general of the list given.
class FakeBattleSelect : public TimedPopUp<IBattleSelectPopUp> {
public:
    FakeBattleSelect(int code, std::vector<int> generals)
        : TimedPopUp(code), m_generals(std::move(generals)) {
        m_panel = std::make_unique<ButtonPanel>(static_cast<int>(m_generals.size()), [this](int i) {
            chosen = m_generals[static_cast<std::size_t>(i)];
            Answered();
        });
    }
    int GetSelectedGeneral() const override { return chosen; }
    int chosen = 0;

private:
    std::vector<int> m_generals;
};

// The casino: it opens at the first round waiting for a bowl; a won round waits for go-on or stop, the
// third won round, a lost round or a stop close it. Winnings 5000, 10000, 20000. Buttons (interactive
// only): 0 go on, 1 stop, 2 bowl 1, 3 bowl 2, pressed as ICasinoPopUp::Button 1-4.
class FakeCasino : public TimedPopUp<ICasinoPopUp> {
public:
    static constexpr int kOpening = 1;
    static constexpr int kPlaying = 6;
    static constexpr int kFrames = 3;  // frames of the opening and of each round's show

    FakeCasino(int code, bool interactive) : TimedPopUp(code) {
        if (interactive) {
            m_panel = std::make_unique<ButtonPanel>(4, [this](int i) { pressed = i + 1; });
        }
        Play(kOpening);
    }
    int GetState() const override { return state; }
    int GetPressedButton() const override { return pressed; }
    void SetPressedButton(int button) override { pressed = button; }
    int GetWinnings() const override { return winnings; }
    void SetWinningBowl(int bowl) override { winningBowl = bowl; }
    void SetPlayer(int p) override { player = p; }
    void SetNextHint(int h) override { hint = h; }
    void Start() override {
        calls.push_back("start");
        Play(kOpening);
    }
    void Stop() override {
        calls.push_back("stop");
        state = kPlaying;
        CloseIn(kFrames);
    }
    void Bowl1() override { Pick(1); }
    void Bowl2() override { Pick(2); }
    void SetHidden(bool h) override {
        hidden = h;
        if (m_panel) m_panel->SetVisible(!h);
    }
    void Tick() override {
        TimedPopUp::Tick();
        if (!IsOpen() || state != kPlaying || m_left < 0 || m_left-- > 0) return;
        if (m_next == kOpening) {
            state = ICasinoPopUp::kWaitBowl;
        } else if (chosen == winningBowl) {
            ++round;
            winnings = round == 1 ? 5000 : round == 2 ? 10000 : 20000;
            if (round == 3) {
                CloseIn(kFrames);
            } else {
                state = ICasinoPopUp::kWaitGoOnOrStop;
            }
        } else {
            winnings = 0;
            CloseIn(kFrames);
        }
    }

    int state = kPlaying;
    int pressed = 0;
    int winnings = 0;
    int winningBowl = 0;
    int player = 0;
    int hint = 0;
    int chosen = 0;
    int round = 0;
    bool hidden = false;
    std::vector<std::string> calls;

private:
    void Play(int next) {
        state = kPlaying;
        m_next = next;
        m_left = kFrames;
    }
    void Pick(int bowl) {
        calls.push_back("bowl " + Str(bowl));
        chosen = bowl;
        Play(0);
    }
    int m_next = kOpening;
    int m_left = -1;
};

// The rules' popups of the turn rig, the seat popups and the casino.
class SeatPopUpSet : public FakePopUps, public ISeatPopUps {
public:
    GamePlayingData* match = nullptr;
    bool makeCasino = true;
    std::vector<std::shared_ptr<FakeFortressManagement>> managements;
    std::vector<std::shared_ptr<FakeFortressPay>> pays;
    std::vector<std::shared_ptr<FakeBattleSelect>> selects;
    std::vector<std::shared_ptr<FakeCasino>> casinos;
    std::vector<std::string> shown;

    std::shared_ptr<IFortressManagementPopUp> ShowFortressManagement(int player, int fortress,
                                                                     int mode) override {
        shown.push_back("management " + Str(player) + " " + Str(fortress) + " " + Str(mode));
        managements.push_back(std::make_shared<FakeFortressManagement>(110));
        return managements.back();
    }
    std::shared_ptr<IFortressPayPopUp> ShowFortressPay(int fortress, int player, int near) override {
        shown.push_back("pay " + Str(fortress) + " " + Str(player) + " " + Str(near));
        pays.push_back(std::make_shared<FakeFortressPay>(114));
        return pays.back();
    }
    std::shared_ptr<IBattleSelectPopUp> ShowBattleSelect(int player, int fortress, int kind) override {
        shown.push_back("select " + Str(player) + " " + Str(fortress) + " " + Str(kind));
        std::vector<int> generals;
        if (match != nullptr && match->GetPlayerData(player) != nullptr)
            generals = match->GetPlayerData(player)->GetGeneralList();
        selects.push_back(std::make_shared<FakeBattleSelect>(170, generals));
        return selects.back();
    }
    std::shared_ptr<ICasinoPopUp> ShowCasino(bool interactive, const std::string& lord, int hint) override {
        shown.push_back("casino " + Str(interactive) + " " + lord + " " + Str(hint));
        if (!makeCasino) return nullptr;
        casinos.push_back(std::make_shared<FakeCasino>(118, interactive));
        return casinos.back();
    }
    void TickAll() {
        Tick();
        for (const auto& p : std::vector<std::shared_ptr<FakeFortressManagement>>(managements))
            p->Tick();
        for (const auto& p : std::vector<std::shared_ptr<FakeFortressPay>>(pays))
            p->Tick();
        for (const auto& p : std::vector<std::shared_ptr<FakeBattleSelect>>(selects))
            p->Tick();
        for (const auto& p : std::vector<std::shared_ptr<FakeCasino>>(casinos))
            p->Tick();
    }
};

// A dice board whose gauge stops by itself some frames after it is shown for automatic play, and
// otherwise when the test taps its button (the board's stop).
class GaugeDice : public FakeDice {
public:
    int stopFrames = 4;
    bool perfect = false;
    int bet = 0;
    int zone = 0;
    std::vector<std::string> shows;

    void Show(int player, bool interactive, float, int, int, int autoChance, bool autoPlay) override {
        shows.push_back("show " + Str(player) + (interactive ? " interactive" : " watched") +
                        (autoPlay ? " auto" : "") + " chance " + Str(autoChance));
        shownFor.push_back(player);
        state = kIdle;
        m_gauge = autoPlay ? stopFrames : interactive ? -1 : -2;
    }
    // The player's tap on the gauge.
    void StopGauge() {
        if (m_gauge == -1) state = kStopped;
        m_gauge = -2;
    }
    bool IsPerfect() const override { return perfect; }
    int GetBet() const override { return bet; }
    int GetZone() const override { return zone; }
    void TickGauge() {
        if (m_gauge > 0 && --m_gauge == 0) {
            state = kStopped;
            m_gauge = -2;
        }
    }

private:
    int m_gauge = -2;
};

class SeatRig : public TurnRig {
public:
    void SetUp() override {
        TurnRig::SetUp();
        if (HasFatalFailure()) return;
        harness.runScene(engine::Scene::create());
        comm.SetListenerFactory([this](GameCommunicator::EListener::Type, GameCommunicator* owner) {
            auto* made = new RequestLog(owner);
            if (log == nullptr) log = made;
            return made;
        });
        listener = nullptr;
        comm.Initialize(writer);
        comm.SetListenerType(GameCommunicator::EListener::Local);
        seatPopUps.match = mf.match.get();
        set.popUps = &seatPopUps;
        set.diceBoard = &gauge;
    }

    // One frame of the controller alone (the machine is not running): replies are delivered to the
    // controller through the communicator's queue, then it updates, then the fakes tick.
    void ControllerFrame(PlayerLogic& controller) {
        Deliver(controller);
        controller.Update(kDt);
        TickFakes();
    }
    // The replies queued since the last frame, offered to the controller; the ones it leaves stay.
    void Deliver(PlayerLogic& controller) {
        held.clear();
        comm.RegisterObserver(&m_capture);
        comm.Procceed();
        comm.UnregisterObserver(&m_capture);
        for (auto& pack : m_capture.packs)
            pending.push_back(pack);
        m_capture.packs.clear();
        for (auto it = pending.begin(); it != pending.end();) {
            if (controller.UpdateCommunicationData(it->first, it->second.get())) {
                taken.push_back(it->first);
                it = pending.erase(it);
            } else {
                held.push_back(it->first);
                ++it;
            }
        }
    }
    void TickFakes() {
        seatPopUps.TickAll();
        gauge.TickGauge();
        gauge.Tick();
        harness.step(1);
        engine::AutoreleasePool::getInstance().clear();
    }
    // The whole machine: its frame, then the rig's own fakes.
    void MachineFrame() {
        Frame();
        seatPopUps.TickAll();
        gauge.TickGauge();
        gauge.Tick();
        harness.step(1);
    }
    bool RunMachineUntil(const std::function<bool()>& predicate, int cap = 2000) {
        for (int i = 0; i < cap; ++i) {
            if (predicate()) return true;
            MachineFrame();
        }
        return predicate();
    }
    bool RunControllerUntil(PlayerLogic& controller, const std::function<bool()>& predicate, int cap = 600) {
        for (int i = 0; i < cap; ++i) {
            if (predicate()) return true;
            ControllerFrame(controller);
        }
        return predicate();
    }
    template <typename Record, typename... Args>
    void Answer(EReply::Type kind, Args&&... args) {
        comm.OnRepliedFromListener(kind, std::make_shared<Record>(std::forward<Args>(args)...));
    }
    std::vector<std::string>& Requests() { return log->requests; }
    GamePlayerData& Player(int id = 1) { return *mf.match->GetPlayerData_NConst(id); }
    GameFortressData& Fortress(int id) { return *mf.match->GetFortressData_NConst(id); }
    // The fortress to that owner (0: nobody) with those soldiers at that size, in the owners' lists once.
    void Give(int fortress, int owner, int soldiers, int size = EFortressSize::Small) {
        GameFortressData* record = mf.match->GetFortressData_NConst(fortress);
        record->ChangeOwnerPlayerIndex(0);
        record->Reset();
        record->ChangeOwnerPlayerIndex(owner);
        record->AddMilitary(soldiers);
        record->SetSize(size);
        board->changeFortressColor(fortress, owner != 0 ? owner - 1 : EPlayerColor::None, size, false);
    }

    RequestLog* log = nullptr;
    SeatPopUpSet seatPopUps;
    GaugeDice gauge;
    std::vector<std::pair<EReply::Type, std::shared_ptr<IReplyData>>> pending;
    std::vector<EReply::Type> taken;
    std::vector<EReply::Type> held;

private:
    struct Capture : GameCommunicator::ICommunicatinoObserver {
        std::vector<std::pair<EReply::Type, std::shared_ptr<IReplyData>>> packs;
        void OnReplied(EReply::Type kind, std::shared_ptr<IReplyData> data) override {
            packs.emplace_back(kind, std::move(data));
        }
    };
    Capture m_capture;
};

// A cell choice that is described at once and offers a choice when told to; it records its decisions.
class FakeChoice : public CellInterface {
public:
    FakeChoice(ECellInterface::Type kind, int offers) : CellInterface(kind), m_offers(offers) {}
    void ShowDescription() override { SetState(kDescribed); }
    void Decision(int x, int y) override {
        decisions.push_back(RequestLog::Cell(x, y));
        SetChosen(true);
    }
    int HighlightTargetCell() override { return m_offers; }
    std::vector<std::string> decisions;

private:
    int m_offers;
};

}  // namespace seattest
