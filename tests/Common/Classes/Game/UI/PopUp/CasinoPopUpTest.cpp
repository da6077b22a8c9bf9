// The casino: its step machine driven by replies that a fake rules server answers through the match
// communicator's queue (delivered on a later frame), and the requests the local seat's buttons leave
// for the seat controller, which the test plays as the controller does.
#include <gtest/gtest.h>

#include <memory>

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/UI/PopUp/CasinoPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Match/FactoryMatchPopUps.h"
#include "MatchPopUpTestSupport.h"

namespace {

constexpr int kPlayer = 1;

// The rules server's casino: a start is confirmed, a pick is answered with the scripted winning bowl
// of its round (and the bowl the lord's bonus reveals next), a stop ends the game.
class CasinoServer : public SilentListener {
public:
    using SilentListener::SilentListener;
    // Starts are counted apart from picks and stops, so a test can tell which kind of request was
    // repeated.
    void CasinoStart(int) override {
        ++starts;
        Reply(EReply::CasinoStart, std::make_shared<CasinoStartReplyData>());
    }
    // Bowl 0 stands for a stop, 1 and 2 for a pick. The values are recorded as they arrive, so a
    // test can compare the whole course of a game.
    void Casino(int player, int bowl) override {
        ++requests;
        bowls.push_back(bowl);
        // Past the end of the script bowl 1 wins, so a test that does not care may leave the
        // script empty.
        const int winning = round < winningBowls.size() ? winningBowls[round] : 1;
        // A stop uses up no round, so the script index moves with real picks only.
        if (bowl != 0) ++round;
        Reply(EReply::Casino, std::make_shared<CasinoReplyData>(player, bowl, winning, 0, 0, nextHint));
    }
    std::vector<int> winningBowls;
    std::vector<int> bowls;
    std::size_t round = 0;
    int nextHint = 0;
    int starts = 0;
    int requests = 0;
};

// The seat controller's side: the replies go to the popup at steps 3 and 5, and a pending request is
// taken, cleared and sent once the previous one was answered.
class CasinoSeat : public GameCommunicator::ICommunicatinoObserver {
public:
    // Keeps a reference to the communicator and a share of the pop-up, so the communicator must
    // outlive this object.
    CasinoSeat(GameCommunicator& communicator, std::shared_ptr<ICasinoPopUp> popup)
        : m_communicator(communicator), m_popup(std::move(popup)) {}
    // A reply counts only in a step that waits for it. In another step it is dropped and
    // mayRequest stays as it was, so no further request goes out on its account.
    void OnReplied(EReply::Type kind, std::shared_ptr<IReplyData> data) override {
        const int state = m_popup->GetState();
        if (kind == EReply::CasinoStart && state == ICasinoPopUp::kWaitGoOnOrStop) {
            m_popup->Start();
            mayRequest = true;
        } else if (kind == EReply::Casino &&
                   (state == ICasinoPopUp::kWaitGoOnOrStop || state == ICasinoPopUp::kWaitBowl)) {
            const auto* reply = dynamic_cast<const CasinoReplyData*>(data.get());
            // The winning bowl and the hint are handed over before the call that moves the pop-up
            // on, so they are in place when the reveal begins.
            m_popup->SetWinningBowl(reply->winningBowl);
            m_popup->SetNextHint(reply->hint);
            if (reply->bowl == 1) {
                m_popup->Bowl1();
            } else if (reply->bowl == 2) {
                m_popup->Bowl2();
            } else {
                // Neither bowl means bowl 0, the answer to a stop.
                m_popup->Stop();
            }
            mayRequest = true;
        }
    }
    // Sends at most one request per answer. A touch made while a reply is outstanding stays
    // pending in the pop-up until mayRequest is set again.
    void Update() {
        if (!mayRequest) return;
        const int request = m_popup->GetPressedButton();
        // Relies on the four requests lying next to each other, from kGoOn to kBowl2, with kNone
        // outside that range.
        if (request < ICasinoPopUp::kGoOn || request > ICasinoPopUp::kBowl2) return;
        // Cleared before sending, so that the same touch cannot be taken twice. The local copy
        // still tells what to send.
        if (!leaveItPending) m_popup->SetPressedButton(ICasinoPopUp::kNone);
        mayRequest = false;
        if (request == ICasinoPopUp::kGoOn) m_communicator.StartCasino(kPlayer);
        if (request == ICasinoPopUp::kStop) m_communicator.SelectCasinoBowl(kPlayer, 0);
        if (request == ICasinoPopUp::kBowl1) m_communicator.SelectCasinoBowl(kPlayer, 1);
        if (request == ICasinoPopUp::kBowl2) m_communicator.SelectCasinoBowl(kPlayer, 2);
    }
    // True from the start, because the first pick follows no earlier request.
    bool mayRequest = true;
    bool leaveItPending = false;  // a controller that forgets to clear what it sent

private:
    GameCommunicator& m_communicator;
    std::shared_ptr<ICasinoPopUp> m_popup;
};

class CasinoTest : public popup_test::MatchPopUpTest {
protected:
    void SetUp() override {
        popup_test::MatchPopUpTest::SetUp();
        AddPlayer(kPlayer, 0, 0, 30000, 1);
        SetTurn(0, kPlayer);
        // The factory is set before the listener type is chosen, because choosing Local is what
        // makes it build the server. The other types get no listener.
        m_communicator.SetListenerFactory(
            [this](GameCommunicator::EListener::Type type,
                   GameCommunicator* owner) -> GameCommunicator::ICommunicationListener* {
                if (type != GameCommunicator::EListener::Local) return nullptr;
                server_ = new CasinoServer(owner);
                return server_;
            });
        m_communicator.Initialize(nullptr);
        m_communicator.SetListenerType(GameCommunicator::EListener::Local);
    }
    void TearDown() override {
        // The observer is unregistered before it is destroyed, since the communicator was given
        // its bare address. The handle and the communicator go next, and the base comes last. The
        // check covers a test that never opened a casino.
        if (seat_ != nullptr) m_communicator.UnregisterObserver(seat_.get());
        seat_.reset();
        handle_.reset();
        m_communicator.Destroy();
        popup_test::MatchPopUpTest::TearDown();
    }
    CasinoPopUp* Open(bool interactive, int hint = 0) {
        factory_.SetLayer(layer_);
        // The factory returns just the interface. The concrete pop-up, needed for its controls and
        // step, is then looked up among the children of the layer.
        handle_ = factory_.ShowCasino(interactive, "aldric", hint);
        EXPECT_NE(handle_, nullptr);
        seat_ = std::make_unique<CasinoSeat>(m_communicator, handle_);
        m_communicator.RegisterObserver(seat_.get());
        for (engine::Node* child : layer_->getChildren())
            if (auto* casino = dynamic_cast<CasinoPopUp*>(child)) popup_ = casino;
        return popup_;
    }
    // One frame of a match: the engine's, then the replies, then the controller.
    void Frame() {
        // The controller comes last, so a request it sends is answered through the queue on a
        // later frame, as in a match.
        harness_.step(1);
        m_communicator.Procceed();
        if (seat_ != nullptr) seat_->Update();
        if (popup_ != nullptr) {
            // Logs changes of step and not frames: a step that lasts fifty frames counts once.
            // TimesAt therefore counts how often a step was entered.
            if (popup_->GetStep() != lastStep_) steps_.push_back(popup_->GetStep());
            lastStep_ = popup_->GetStep();
        }
    }
    // The condition is tested before each frame, so nothing runs if it already holds, and once
    // more after the last. The frame limit turns a stuck casino into a failure instead of an
    // endless loop.
    bool RunUntil(const std::function<bool()>& done, int frames = 900) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    bool AtStep(int step) {
        return RunUntil([&]() { return popup_->GetStep() == step; });
    }
    void Press(const char* name) {
        engine::ControlButton* button = Button(popup_, name);
        ASSERT_NE(button, nullptr);
        // An ASSERT leaves this helper but not the test that called it. The enabled check keeps a
        // test from pressing what a player could not.
        ASSERT_TRUE(button->isEnabled()) << name;
        button->sendActionsForControlEvents(engine::control_event::kTouchUpInside);
    }
    // Picks a bowl at each of the next rounds, playing on after each right pick below the top.
    void PickAndPlayOn(int rounds) {
        for (int i = 0; i < rounds; ++i) {
            ASSERT_TRUE(AtStep(ICasinoPopUp::kWaitBowl));
            Press("_btnBowl1");
            // No start follows the last pick, so the caller decides how the game goes on. Three
            // rounds make three picks and two starts.
            if (i + 1 < rounds) {
                ASSERT_TRUE(AtStep(ICasinoPopUp::kWaitGoOnOrStop));
                Press("_btnStart");
            }
        }
    }
    bool Closed() {
        return RunUntil([&]() { return !handle_->IsOpen(); });
    }
    int TimesAt(int step) const { return static_cast<int>(std::count(steps_.begin(), steps_.end(), step)); }

    GameCommunicator m_communicator;
    CasinoServer* server_ = nullptr;
    FactoryMatchPopUps factory_;
    std::shared_ptr<ICasinoPopUp> handle_;
    std::unique_ptr<CasinoSeat> seat_;
    CasinoPopUp* popup_ = nullptr;
    std::vector<int> steps_;
    // Differs from the steps of the casino, so the first one is logged too.
    int lastStep_ = -1;
};

TEST_F(CasinoTest, ThreeRightPicksWinTheTopPrizeWithoutAStopPrompt) {
    Open(true);
    server_->winningBowls = {1, 1, 1};
    harness_.clearNotifications();
    // The prizes are 5000, 10000 and 20000. After the third right pick nothing is left to play
    // for, so the casino closes without asking.
    PickAndPlayOn(3);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(handle_->GetWinnings(), 20000);
    EXPECT_EQ(TimesAt(ICasinoPopUp::kWaitGoOnOrStop), 2) << "asked after the first two picks only";
    EXPECT_EQ(server_->starts, 2);
    EXPECT_EQ(server_->bowls, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"51"}));
}

TEST_F(CasinoTest, AWrongPickAtTheThirdStageLosesEverything) {
    Open(true);
    // The helper presses bowl 1 in each round, so the 2 in the third place makes that pick the
    // wrong one.
    server_->winningBowls = {1, 1, 2};
    PickAndPlayOn(3);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(handle_->GetWinnings(), 0);
    EXPECT_EQ(popup_->GetStage(), 3);
}

TEST_F(CasinoTest, AStopAtTheThirdStageKeepsTheSecondPrize) {
    Open(true);
    server_->winningBowls = {1, 1};
    PickAndPlayOn(2);
    ASSERT_TRUE(AtStep(ICasinoPopUp::kWaitGoOnOrStop));
    // The label shows the prize of the coming stage, 20,000, while a stop now pays the 10,000
    // already won.
    EXPECT_EQ(LabelText(popup_, "_vBet"), "20,000");
    Press("_btnStop");
    ASSERT_TRUE(Closed());
    EXPECT_EQ(handle_->GetWinnings(), 10000);
    EXPECT_EQ(server_->bowls.back(), 0);
}

TEST_F(CasinoTest, ItsOwnCountDownRunningOutStopsWithWhatWasWon) {
    Open(true);
    server_->winningBowls = {1};
    PickAndPlayOn(1);
    ASSERT_TRUE(AtStep(ICasinoPopUp::kWaitGoOnOrStop));
    popup_test::TypedCountDown* widget = LastCountDown();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->shownType, 2);
    EXPECT_FLOAT_EQ(widget->shownSeconds, 3.0f);
    EXPECT_EQ(widget->shownPlayer, -1);
    // Another popup's casino count-down changes nothing.
    popup_test::PostForeignExpiry("CountDownInCasino", 2);
    // The foreign message has the same type number, 2, but must not leave a stop request behind.
    EXPECT_EQ(handle_->GetPressedButton(), ICasinoPopUp::kNone);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(handle_->GetWinnings(), 5000);
    // The 1 is the pick, and the 0 is the stop sent when the casino's own three seconds ran out.
    EXPECT_EQ(server_->bowls, (std::vector<int>{1, 0}));
}

TEST_F(CasinoTest, RunningOutWhilePickingStopsTheFirstRoundWithNothing) {
    Open(true);
    ASSERT_TRUE(AtStep(ICasinoPopUp::kWaitBowl));
    // No bowl is touched, so the count-down has to send the stop for the game to end.
    ASSERT_TRUE(Closed());
    EXPECT_EQ(handle_->GetWinnings(), 0);
    EXPECT_EQ(server_->bowls, (std::vector<int>{0}));
}

TEST_F(CasinoTest, ADoubleTouchSendsOneRequest) {
    Open(true);
    ASSERT_TRUE(AtStep(ICasinoPopUp::kWaitBowl));
    Press("_btnBowl1");
    // The handlers are called directly, past the enabled state of the buttons, so the pop-up
    // itself must refuse a second request while one is pending.
    popup_->onBtn_bowl2(nullptr, engine::control_event::kTouchUpInside);
    popup_->onBtn_bowl1(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_EQ(handle_->GetPressedButton(), ICasinoPopUp::kBowl1);
    // The first frame sends the pick. The second gives a request left over from the extra touches
    // the chance to go out and be counted.
    Frame();
    Frame();
    EXPECT_EQ(server_->requests, 1);
    EXPECT_EQ(server_->bowls, (std::vector<int>{1}));
}

TEST_F(CasinoTest, ThePendingRequestIsClearedOnBothSides) {
    Open(true);
    ASSERT_TRUE(AtStep(ICasinoPopUp::kWaitBowl));
    Press("_btnBowl1");
    EXPECT_EQ(handle_->GetPressedButton(), ICasinoPopUp::kBowl1);
    // The controller runs without a frame, so the clearing seen next is its own work and not that
    // of a reply.
    seat_->Update();  // the controller takes it
    EXPECT_EQ(handle_->GetPressedButton(), ICasinoPopUp::kNone);
    // The script is empty, so bowl 1 wins by default and the go-on prompt is reached.
    ASSERT_TRUE(AtStep(ICasinoPopUp::kWaitGoOnOrStop));
    // A controller that sends without clearing: the reply step clears it, so the next touch counts.
    seat_->leaveItPending = true;
    Press("_btnStart");
    Frame();
    EXPECT_EQ(server_->starts, 1);
    // The reply sets mayRequest again and Update runs in the same frame. If the pop-up still held
    // the old kGoOn by then, it would be sent a second time and starts would be 2.
    ASSERT_TRUE(RunUntil([&]() { return popup_->GetStep() != ICasinoPopUp::kWaitGoOnOrStop; }));
    EXPECT_EQ(handle_->GetPressedButton(), ICasinoPopUp::kNone);
    EXPECT_EQ(server_->starts, 1);
}

TEST_F(CasinoTest, ADisplayOnlyCasinoOffersNothingAndAnimatesTheReplies) {
    Open(false);
    server_->winningBowls = {2, 2};
    int offered = 0;
    for (int i = 0; i < 900 && handle_->IsOpen(); ++i) {
        // Counted before the test sets a request of its own, on each frame until the casino
        // closes, so even a control shown for a single frame is noticed.
        if (Visible(popup_, "_btnStart") || Enabled(popup_, "_btnBowl1") || Enabled(popup_, "_btnBowl2"))
            ++offered;
        // The computer seat plays its own requests.
        if (handle_->GetState() == ICasinoPopUp::kWaitBowl &&
            handle_->GetPressedButton() == ICasinoPopUp::kNone && seat_->mayRequest)
            handle_->SetPressedButton(ICasinoPopUp::kBowl2);
        // Stage 2 goes on and the next prompt stops: two right picks of bowl 2 bring 5000 and then
        // 10000, and the stop keeps the latter.
        if (handle_->GetState() == ICasinoPopUp::kWaitGoOnOrStop && seat_->mayRequest &&
            handle_->GetPressedButton() == ICasinoPopUp::kNone)
            handle_->SetPressedButton(popup_->GetStage() == 2 ? ICasinoPopUp::kGoOn : ICasinoPopUp::kStop);
        Frame();
    }
    EXPECT_FALSE(handle_->IsOpen());
    EXPECT_EQ(offered, 0);
    EXPECT_EQ(CountDownsRunning(), 0);
    // The first check sees what still runs, this one what was ever shown, so a count-down that
    // came and went is caught too.
    EXPECT_TRUE(popup_test::TypedCountDown::shown.empty());
    EXPECT_EQ(handle_->GetWinnings(), 10000);
}

TEST_F(CasinoTest, TheLordsBonusRevealsTheBowlBeforeThePick) {
    Open(true, 2);
    ASSERT_TRUE(AtStep(9));
    EXPECT_FALSE(Visible(popup_, "_sFocus_1"));
    EXPECT_TRUE(Visible(popup_, "_sFocus_2"));
    ASSERT_TRUE(AtStep(ICasinoPopUp::kWaitBowl));
    // The revealed bowl is the one that can be picked. The other is switched off and dimmed to
    // opacity 60.
    EXPECT_FALSE(Enabled(popup_, "_btnBowl1"));
    EXPECT_TRUE(Enabled(popup_, "_btnBowl2"));
    EXPECT_EQ(Button(popup_, "_btnBowl1")->getOpacity(), 60);
    EXPECT_FLOAT_EQ(Find(popup_, "_sBall")->getPositionX(), 60.0f);
    // The hint given at opening does not reach the fake server, so the script has to name the same
    // bowl. Otherwise bowl 1 would win by default.
    server_->winningBowls = {2};
    Press("_btnBowl2");
    ASSERT_TRUE(AtStep(6));
    EXPECT_TRUE(Visible(popup_, "_nodeBonusEffect"));
    EXPECT_EQ(Button(popup_, "_btnBowl2")->getOpacity(), 255);
}

}  // namespace
