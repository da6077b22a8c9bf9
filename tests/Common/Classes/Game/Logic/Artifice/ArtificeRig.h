// A match for the artifice and special-cell tests: a small ring board in a running scene, the board
// camera over it, a touch layer that hands touches on as the play layer does, the match state with
// three seats, the communicator with a listener that records every request, and fakes of the
// presentation that behave like the real parts in time (a popup posts its even number when it opens
// and its odd number when it closes on a later frame; the count-down widget runs out on the
// scheduler's time and posts "CountDown" "4").
//
// The board (8 by 8, walked clockwise from the start S at (1,0) coming from (0,0)):
//   (0,0) fortress 101   (2,0) fortress 102   (4,0) fortress 103   (5,0) fortress 104
//   (7,0) fortress 105   (7,1) recruiting     (7,2) artifice shop  (7,3) warp cell
//   (7,4) upgrade cell   (0,5) fortress 106   (1,7) fortress 107   (3,7) fortress 108
// Seats 1, 2 and 3 (red, blue, yellow) play in that order; seat 1 is the local account.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Logic/Artifice/ArtificeEvent.h"
#include "Common/Classes/Game/Logic/Artifice/ArtificeTables.h"
#include "Common/Classes/Game/Logic/Artifice/CellInterface.h"
#include "Common/Classes/Game/Logic/Artifice/DefenceArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/DegradeFortressArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/OffenceArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/RecruitingCellInterface.h"
#include "Common/Classes/Game/Logic/Artifice/SupportArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/SwapFortressArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/TakeFortressArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/UpgradeCellInterface.h"
#include "Common/Classes/Game/Logic/Artifice/UpgradeFotressArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/WarpArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/WarpCellInterface.h"
#include "Common/Classes/Game/Scene/Camera.h"
#include "Common/Classes/Game/UI/PopUp/CountDownWidget.h"
#include "Common/Classes/Util/TileMapGeometry.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Scene.h"
#include "tests/Common/Classes/Game/Logic/Artifice/FakeArtificeTables.h"
#include "tests/Common/Classes/Game/Logic/TurnRig.h"

namespace arttest {

using engine::Vec2;
using turntest::Cell;
using turntest::TimedPopUp;

// Frame hands this same step to the cards, cell choices, controllers and rules engine, so their
// timers advance by one harness frame per call.
constexpr float kDt = engine::testing::EngineHarness::kFrameTime;
const engine::Size kWindow(800, 480);

// ---------------------------------------------------------------------------------------------------
// Presentation

class ArtificeUI : public turntest::FakeUI {
public:
    void showSpeechArtifice(int user, int id, float seconds) override {
        // The seconds are cut to four characters so that a test can compare plain text: 2.5 is
        // printed as "2.500000" and recorded as "2.50", while 10 is recorded as "10.0".
        calls.push_back("artifice speech " + std::to_string(user) + " " + std::to_string(id) + " " +
                        std::to_string(seconds).substr(0, 4));
    }
    void showGetArtifice(int user) override { calls.push_back("holds artifice " + std::to_string(user)); }
    void showSpeechShop(int player, int kind, const std::string& title, const std::string& text,
                        const std::string& picture, float) override {
        calls.push_back("shop " + std::to_string(player) + " " + std::to_string(kind) + " " + title + " " +
                        text + " " + picture);
    }
    void hideSpeech(int player) override { calls.push_back("hide speech " + std::to_string(player)); }
    // Hands out the same holder whichever player is asked for, so a test that cares about the seat
    // has to read countDownPlayers. The holder is null until SetUp adds it to the scene, which
    // then owns it.
    engine::Node* GetCountDownNode(int player) override {
        countDownPlayers.push_back(player);
        return countDownHolder;
    }
    engine::Node* countDownHolder = nullptr;
    std::vector<int> countDownPlayers;
};

// Keeps the last text in shown even after Hide, so a test can check what was on screen once the
// guide has gone; visible tells the two cases apart, and calls keeps the order of both.
class RecordingGuide : public IAlertGuide {
public:
    void Show(const std::string& text) override {
        shown = text;
        visible = true;
        calls.push_back("show " + text);
    }
    void Hide() override {
        visible = false;
        calls.push_back("hide");
    }
    std::string shown;
    bool visible = false;
    std::vector<std::string> calls;
};

// The board camera of the session (Camera) behind the rules' camera seam.
class CameraSeam : public IBoardCamera {
public:
    // Each move and scroll switch is recorded first and then carried out by the real camera, so
    // tests can check the request as well as the resulting view. The opening MoveToTop in SetUp
    // goes straight to the camera and therefore does not appear in moves.
    void MoveToTop(float seconds) override {
        moves.push_back(seconds);
        Camera::Instance()->MoveToTop(seconds);
    }
    bool IsBusy() const override { return Camera::Instance()->IsActionMode(); }
    Vec2 ScreenToWorld(const Vec2& point) const override { return Camera::Instance()->ScreenToWorld(point); }
    void SetTouchScroll(bool on) override {
        scrolls.push_back(on);
        Camera::Instance()->SetTouchScroll(on);
    }
    std::vector<float> moves;
    std::vector<bool> scrolls;
};

// Updates the camera every frame, as the play layer does.
class CameraDriver : public engine::Node {
public:
    // The driver is handed to the autorelease pool, so the caller has to add it to a parent before
    // the pool is next cleared; SetUp does this in the same expression.
    static CameraDriver* create() {
        auto* driver = new CameraDriver();
        driver->init();
        driver->autorelease();
        return driver;
    }
    // The node has to ask for updates itself, and does so once it is in the running scene. Without
    // this the camera would never advance and a timed MoveToTop would not progress.
    void onEnter() override {
        engine::Node::onEnter();
        scheduleUpdate();
    }
    // Looks the camera up on each frame instead of keeping a pointer, because SetUp and TearDown
    // destroy the shared instance.
    void update(float dt) override { Camera::Instance()->Update(dt); }
};

// The play layer's side of touches: every touch the dispatcher delivers goes to the receiver.
class TouchLayer : public engine::Layer {
public:
    static TouchLayer* create() {
        auto* layer = new TouchLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    // An unset handler drops the touch, so the layer can be in the scene before SetUp binds the
    // handlers.
    void touchesBegan(const engine::TouchSet& touches) override {
        if (began) began(touches);
    }
    void touchesMoved(const engine::TouchSet& touches) override {
        if (moved) moved(touches);
    }
    void touchesEnded(const engine::TouchSet& touches) override {
        if (ended) ended(touches);
    }
    // SetUp points these at the card or cell choice under test; StartLogic rebinds them to the
    // rules engine, after which receiver and choice no longer get touches from the layer.
    std::function<void(const engine::TouchSet&)> began, moved, ended;
};

// The HUD's count-down: counts on the scheduler and, when it runs out, posts "CountDown" with its type
// and a payload object of its own, then leaves its holder.
class FakeCountDown : public CountDownWidget {
public:
    static FakeCountDown* create() {
        auto* widget = new FakeCountDown();
        widget->init();
        widget->autorelease();
        ++made;
        return widget;
    }
    ~FakeCountDown() override { engine::safeRelease(m_payload); }
    // The values go into static fields, so a test can still read them after the widget has removed
    // itself and been freed. A later show overwrites them, so they describe the latest count-down.
    void show(float seconds, int type, int player) override {
        shownSeconds = seconds;
        shownType = type;
        shownPlayer = player;
        scheduleOnce(&FakeCountDown::expire, seconds);
    }
    // The pending expiry is cancelled first, so a hidden widget does not post "CountDown" later.
    // Leaving the parent may drop the last reference and delete the widget, so it comes last and
    // no member is touched after it.
    void hide() override {
        ++hidden;
        unschedule(&FakeCountDown::expire);
        removeFromParentAndCleanup(true);
    }
    // Null until the count has run out; from then on it is the very object posted with the
    // notification, so an observer can tell this widget's expiry from another's by comparing
    // pointers, even if both carry the same text.
    const engine::Ref* GetExpiryPayload() const override { return m_payload; }
    // The widget holds a reference to itself throughout, because an observer may call hide while
    // the notification is being posted and so drop the parent's reference. The payload is stored
    // before posting so that GetExpiryPayload already matches inside the observer. With type 4 the
    // posted text is "4".
    void expire(float) {
        retain();
        engine::String* payload = engine::String::create(std::to_string(shownType));
        engine::safeAssign(m_payload, payload);
        ++expired;
        engine::NotificationCenter::getInstance().postNotification("CountDown", payload);
        removeFromParentAndCleanup(true);
        release();
    }
    static inline int made = 0;
    static inline int hidden = 0;
    static inline int expired = 0;
    static inline float shownSeconds = -1.0f;
    static inline int shownType = -1;
    static inline int shownPlayer = -2;
    // The counters and last values are shared by all widgets of the process, so SetUp calls this
    // before each test; otherwise counts from an earlier test would carry over.
    static void Reset() {
        made = hidden = expired = 0;
        shownSeconds = -1.0f;
        shownType = shownPlayer = -2;
    }

private:
    FakeCountDown() = default;
    engine::String* m_payload = nullptr;
};

class ArtificeEffects : public turntest::FakeEffects {
public:
    void PlayAcquireArtifice(const Vec2& from, const Vec2& to) override {
        // The start point is scaled by a tenth before it is turned into text, and of the end point
        // just the x goes into the record, cut to a whole number: 412.7 becomes "412".
        calls.push_back("artifice flies " + turntest::CellText(from * 0.1f) + " to " +
                        std::to_string(static_cast<int>(to.x)));
    }
};

// ---------------------------------------------------------------------------------------------------
// Popups (timed as the turn tests' are: turntest::TimedPopUp)

class FakeQuestion : public TimedPopUp<IMatchQuestionPopUp> {
public:
    using TimedPopUp::TimedPopUp;
    int GetAnswer() const override { return answer; }
    // This default counts for a question built directly; ShowArtificeQuestion overwrites it with
    // questionAnswer, which starts at 0.
    int answer = 1;
};

// Enabling and limiting are merely noted: a limit does not change selected, so a test that sets a
// limit must also choose a matching answer through targetChoice.
class FakeTargetChoice : public TimedPopUp<IArtificeTargetPopUp> {
public:
    using TimedPopUp::TimedPopUp;
    int GetSelectedPlayer() const override { return selected; }
    void SetEnable(bool on) override { enabled = on; }
    void SetLimitTargetIndex(int target) override { limit = target; }
    int selected = 0;
    bool enabled = true;
    int limit = -1;
};

using FakeResult = TimedPopUp<IMatchPopUp>;

class ArtificePopUps : public turntest::FakePopUps {
public:
    // Frames an artifice popup stays open (-1: until the test closes it), and what it answers.
    std::map<int, int> artificeCloseFrames;
    // Copied into the popup when it opens, as targetChoice is, so it must be set before the card
    // asks. Changing it afterwards affects the next popup; for one already open, change the entry
    // in questions or targets.
    int questionAnswer = 0;
    int targetChoice = 2;
    // While set, the question, target choice and result calls return null, add nothing to their
    // lists and use up no notification codes, which lets a test see how a card copes without its
    // popup.
    bool makeNone = false;  // every artifice popup fails to be made

    std::shared_ptr<IMatchQuestionPopUp> ShowArtificeQuestion(int held, int drawn, const std::string& text,
                                                              int user) override {
        if (makeNone) return nullptr;
        // The 19 is also the key under which artificeCloseFrames is searched, as are 23 for the
        // target choice and 14, 15 and 16 for the swap, take and degrade results. For held 3,
        // drawn 7, text "t" and user 1, args reads "3 7 t @1".
        auto popUp = std::make_shared<FakeQuestion>(19, NextCode(), FramesOf(19));
        popUp->answer = questionAnswer;
        popUp->args =
            std::to_string(held) + " " + std::to_string(drawn) + " " + text + " @" + std::to_string(user);
        questions.push_back(popUp);
        return popUp;
    }
    // Records the alert and returns null whatever makeNone says, so the caller has no popup to
    // wait for and no open or close number is posted.
    std::shared_ptr<IMatchPopUp> ShowArtificeAlert(int id, int lord) override {
        alerts.push_back(std::to_string(id) + " " + std::to_string(lord));
        return nullptr;
    }
    std::shared_ptr<IArtificeTargetPopUp> ShowSelectArtificeTarget(int id) override {
        if (makeNone) return nullptr;
        auto popUp = std::make_shared<FakeTargetChoice>(23, NextCode(), FramesOf(23));
        popUp->selected = targetChoice;
        popUp->args = std::to_string(id);
        targets.push_back(popUp);
        return popUp;
    }
    std::shared_ptr<IMatchPopUp> ShowArtificeTakeCastle(int userLord, int targetLord, int userColour,
                                                        int targetColour, int size,
                                                        const std::string& name) override {
        // The record lists the numbers in parameter order and then the name: lords 21 and 22,
        // colours 0 and 1, size 2 and name "n" give "21 22 0 1 2 n".
        return Result(15, Join({userLord, targetLord, userColour, targetColour, size}) + " " + name);
    }
    std::shared_ptr<IMatchPopUp> ShowArtificeDegradeCastle(int userLord, int targetLord, int userColour,
                                                           int targetColour, int size,
                                                           const std::string& name) override {
        return Result(16, Join({userLord, targetLord, userColour, targetColour, size}) + " " + name);
    }
    std::shared_ptr<IMatchPopUp> ShowArtificeSwapCastle(int userLord, int targetLord, int userColour,
                                                        int targetColour, int sizeToTarget, int sizeToUser,
                                                        const std::string& nameToTarget,
                                                        const std::string& nameToUser) override {
        return Result(14, Join({userLord, targetLord, userColour, targetColour, sizeToTarget, sizeToUser}) +
                              " " + nameToTarget + " " + nameToUser);
    }
    // The base class does not know the three lists kept here, so they are ticked after its own
    // popups; without this they would never reach their closing frame. Closed popups stay in the
    // lists for tests to inspect.
    void TickAll() {
        Tick();
        for (const auto& p : questions)
            p->Tick();
        for (const auto& p : targets)
            p->Tick();
        for (const auto& p : results)
            p->Tick();
    }

    std::vector<std::shared_ptr<FakeQuestion>> questions;
    std::vector<std::shared_ptr<FakeTargetChoice>> targets;
    std::vector<std::shared_ptr<FakeResult>> results;
    std::vector<std::string> alerts;

private:
    // Yields 1000, 1002, 1004 and so on. Steps of two leave the odd number after each code free
    // for that popup's closing, and the counter is shared by the question, target and result
    // popups, so no two of them share a pair.
    int NextCode() { return 1000 + 2 * m_next++; }
    // A kind without an entry closes after 5 frames; an entry of -1 keeps the popup open until the
    // test closes it.
    int FramesOf(int kind) const {
        const auto it = artificeCloseFrames.find(kind);
        return it != artificeCloseFrames.end() ? it->second : 5;
    }
    static std::string Join(std::initializer_list<int> values) {
        std::string out;
        for (int v : values)
            out += (out.empty() ? "" : " ") + std::to_string(v);
        return out;
    }
    // Common end of the three result popups. The popup is stored under its concrete type, so a
    // test can reach its args and closing, while the card sees just the interface.
    std::shared_ptr<IMatchPopUp> Result(int kind, const std::string& args) {
        if (makeNone) return nullptr;
        auto popUp = std::make_shared<FakeResult>(kind, NextCode(), FramesOf(kind));
        popUp->args = args;
        results.push_back(popUp);
        return popUp;
    }
    int m_next = 0;
};

// ---------------------------------------------------------------------------------------------------
// Requests

// Records every artifice, cell-choice and rest request (and the ones the turn needs).
class ArtificeListener : public turntest::RecordingListener {
public:
    using RecordingListener::RecordingListener;
    // Requests are kept as short texts in the order they are made, for example "use 1 7 yes" when
    // seat 1 plays card 7.
    void Artifice(int player, int id, bool use) override {
        requests.push_back("use " + std::to_string(player) + " " + std::to_string(id) +
                           (use ? " yes" : " no"));
    }
    void DoNotUseBluff(int player) override { requests.push_back("no bluff " + std::to_string(player)); }
    void DoNotUseImpregnable(int player) override {
        requests.push_back("no impregnable " + std::to_string(player));
    }
    void ChangeArtifice(int player, bool replace) override {
        requests.push_back("change " + std::to_string(player) + (replace ? " yes" : " no"));
    }
    void Warp(int player, int x, int y) override { requests.push_back("warp " + Of(player, {x, y})); }
    void UpgradeFortress(int player, int x, int y) override {
        requests.push_back("upgrade " + Of(player, {x, y}));
    }
    void RecruitingFortress(int player, int x, int y) override {
        requests.push_back("recruiting " + Of(player, {x, y}));
    }
    void Steal(int player, int target) override { requests.push_back("steal " + Of(player, {target})); }
    void GeneralDisease(int player, int target) override {
        requests.push_back("disease " + Of(player, {target}));
    }
    void PassOut(int player, int target) override { requests.push_back("pass out " + Of(player, {target})); }
    void TakeFortress(int player, int target, int x, int y) override {
        requests.push_back("take " + Of(player, {target, x, y}));
    }
    // The user's own fortress comes before the target's: seat 1 giving (2,0) to seat 2 for (4,0)
    // is recorded as "swap 1 2 2 0 4 0".
    void SwapFortress(int player, int target, int ownX, int ownY, int x, int y) override {
        requests.push_back("swap " + Of(player, {target, ownX, ownY, x, y}));
    }
    void DegradeFortress(int player, int target, int x, int y) override {
        requests.push_back("degrade " + Of(player, {target, x, y}));
    }
    // Requests other than the turn's own (dice, sync, finish).
    std::vector<std::string> Choices() const {
        std::vector<std::string> out;
        for (const auto& r : requests) {
            // rfind with position 0 tests for a prefix, so dice and sync requests drop out
            // whatever follows the word, whereas "finish" must match in full. A new request text
            // that begins with "dice" or "sync" would be hidden from Choices too.
            if (r.rfind("dice", 0) == 0 || r.rfind("sync", 0) == 0 || r == "finish") continue;
            out.push_back(r);
        }
        return out;
    }

private:
    static std::string Of(int player, std::initializer_list<int> values) {
        std::string out = std::to_string(player);
        for (int v : values)
            out += " " + std::to_string(v);
        return out;
    }
};

// ---------------------------------------------------------------------------------------------------
// The local seat's controller for the artifice and cell Actions, as the person's controller works
// them: the card's question or choice on this device, the answer sent by the card's rule.
class LocalSeat : public PlayerLogic {
public:
    LocalSeat(_GAMEOBJECT_SET* objects, ArtificeEvent& hand) : PlayerLogic(objects, hand) {}
    // The kind of each Action received, in order, so a test can check what the rules engine asked
    // of this seat.
    std::vector<int> kinds;

    // Starts the Action; Update completes those that must wait for a popup. The state becomes
    // Acting before the switch, because the branches may finish at once or send a request, and
    // setting it later would overwrite the state they leave.
    void Progress(const Action& action) override {
        kinds.push_back(action.kind);
        SetState(EState::Acting);
        SetAction(action);
        m_waited = false;
        switch (action.kind) {
            case EAction::Throw:
                ThrowDice(false, 0, 0);
                break;
            case EAction::PayTax:
                // The toll is paid at once when the check finds no defence card to offer.
                // Otherwise nothing is sent here, and Update passes the card's answer on.
                if (!CheckDefenceArtifice(EInvocationTime::Confliction, 0, true)) PayCurrentToll();
                break;
            case EAction::ReplaceArtifice: {
                const GamePlayerData* seat = GetPlayerData();
                // A missing seat record is treated as holding card 0.
                Hand().ShowReplaceQuestion(action.args[0], seat != nullptr ? seat->GetArtifice() : 0);
                break;
            }
            case EAction::DefenceArtifice:
                if (!CheckDefenceArtifice(EInvocationTime::ArtificeDefence, action.args[0], true))
                    Finish(EResult::Nothing);
                break;
            case EAction::SiegeDefence:
                // Set before the check so that the text is already in place when the check runs.
                SetDefenceText("under siege");
                if (!CheckDefenceArtifice(EInvocationTime::FortressDefence, action.args[0], true))
                    Finish(EResult::Nothing);
                break;
            case EAction::UseArtifice: {
                // The card is tried first with 0 as the last argument and then with 4, so a card
                // refused for the first can still be found by the second. UseCard does the same.
                std::shared_ptr<::Artifice> card = Hand().Use(GetPlayerIndex(), action.args[0], 0);
                if (card == nullptr) card = Hand().Use(GetPlayerIndex(), action.args[0], 4);
                // Stored even when null, so that Update does not go on driving the card of an
                // earlier Action.
                SetArtifice(card);
                if (card != nullptr) {
                    card->ShowDescription();
                } else {
                    Finish(EResult::Nothing);
                }
                break;
            }
            case EAction::WarpCell:
            case EAction::UpgradeCell:
            case EAction::RecruitingCell:
                if (GetCellInterface() != nullptr) {
                    GetCellInterface()->ShowDescription();
                } else {
                    Finish(EResult::Nothing);
                }
                break;
            default:
                Finish(EResult::Nothing);
                break;
        }
    }

    // The card and the cell choice are updated before the state is checked, so they keep running
    // after the request has been sent. The local shared pointer keeps the card alive for this call
    // even if handling it replaces the seat's card.
    void Update(float dt) override {
        const std::shared_ptr<::Artifice> card = GetArtifice();
        if (card != nullptr) card->Update(dt);
        if (GetCellInterface() != nullptr) GetCellInterface()->Update(dt);
        if (GetState() != EState::Acting) return;
        switch (GetAction().kind) {
            case EAction::PayTax:
            case EAction::DefenceArtifice:
            case EAction::SiegeDefence:
                // Offered on each frame while the seat is Acting; the card itself decides when
                // there is an answer to send. The cast skips a seat whose current card is not a
                // defence card.
                if (auto* defence = dynamic_cast<DefenceArtifice*>(card.get())) defence->SendAnswer(*this);
                break;
            case EAction::ReplaceArtifice:
                if (Hand().GetState() == ArtificeEvent::kHandled) ChangeArtifice(Hand().GetReplaceAnswer());
                break;
            case EAction::UseArtifice:
                // m_waited makes sure WaitAction is asked once per Action, since the card may
                // report kDone on many frames. A result other than 0 means the seat now waits for
                // a reply; 0 means there is nothing to wait for, so the Action ends here.
                if (card != nullptr && card->GetState() == ::Artifice::kDone && !m_waited) {
                    m_waited = true;
                    if (card->WaitAction(true) != 0) {
                        SetState(EState::RequestSent);
                    } else {
                        Finish(EResult::ArtificeFinished);
                    }
                }
                break;
            case EAction::WarpCell:
            case EAction::UpgradeCell:
            case EAction::RecruitingCell: {
                const std::shared_ptr<CellInterface>& choice = GetCellInterface();
                if (choice == nullptr || choice->GetState() != CellInterface::kDescribed) break;
                // Tells WaitAction whether this seat is the account playing on this device;
                // without a match the answer is false.
                const bool local = Match() != nullptr && Match()->GetLocalUserId() == GetPlayerIndex();
                if (choice->WaitAction(local) != 0) {
                    SetState(EState::RequestSent);
                } else {
                    MutableResult() = Result();
                    // Written before Finish, so the kind of cell is already in the result when the
                    // Action is reported as done.
                    MutableResult().value1 = choice->GetKind();
                    Finish(EResult::CellChoiceDone);
                }
                break;
            }
            default:
                break;
        }
    }

private:
    // Without a match or a fortress record the toll is sent as 0, so the Action still gets its
    // request instead of stalling.
    void PayCurrentToll() {
        const GamePlayingData* match = Match();
        const GameFortressData* fortress =
            match != nullptr ? match->GetFortressData(GetCurrentFortressIndex()) : nullptr;
        PayTax(GetCurrentFortressIndex(), fortress != nullptr ? fortress->GetTax() : 0);
    }
    bool m_waited = false;
};

// ---------------------------------------------------------------------------------------------------
// The fixture

class ArtificeRig : public ::testing::Test {
public:
    static constexpr int kLocal = 1;

    ArtificeRig() : scope(&rnd) {}

    void SetUp() override {
        // The map object layouts come from the source tree named by this variable. Without it
        // SetUp stops here, before the scene and board exist.
        const char* source = std::getenv("MORVEL_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        const std::string root = harness.writableDir() + "resources/";
        std::filesystem::create_directories(root + "common/ccbi");
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(source) + "/assets/ccbi/MapObjects")) {
            // Overwriting lets the copy succeed when the writable directory still holds the files
            // of an earlier run.
            std::filesystem::copy_file(entry.path(), root + "common/ccbi/" + entry.path().filename().string(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the resource root is set and anything can try to load it.
        std::ofstream(root + "common/ccbi/Z_ingameUiCountdown.ccbi")
            << R"({"format": "morvel-layout", "version": 1,
                   "root": {"type": "Layer", "class": "CountDownUI", "size": [80, 80]}})";
        harness.setResourceRoot(root);
        FakeCountDown::Reset();
        // From here on count-down widgets made through the factory are fakes. The factory is
        // static, so TearDown has to clear it or it would reach into later tests.
        CountDownWidget::SetFactory([]() -> CountDownWidget* { return FakeCountDown::create(); });

        // The play scene's shape: the play layer at the window centre holds the board layer the camera
        // moves and the touch layer.
        Camera::DestroyInstance();
        scene = harness.runScene(engine::Scene::create());
        play = engine::Layer::create();
        // Places the layer at (400, 240) for the 800 by 480 window. WindowPointOf allows for this
        // offset by converting through the play layer.
        play->setPosition(Vec2(kWindow.width / 2, kWindow.height / 2));
        boardLayer = engine::Layer::create();
        scene->addChild(CameraDriver::create());
        scene->addChild(play);
        play->addChild(boardLayer, 1);
        touches = TouchLayer::create();
        touches->setTouchEnabled(true);
        play->addChild(touches, 9);
        ui.countDownHolder = engine::Node::create();
        scene->addChild(ui.countDownHolder);

        map = engine::TMXTiledMap::createWithXML(boardtest::BuildTmx(boardtest::Rows(BoardRows())));
        ASSERT_NE(map, nullptr);
        setGlobalTileMap(map);
        boardLayer->addChild(map);
        board = MapLogic::create(1, -1, &boardTables, &presentation);
        ASSERT_TRUE(board->initializeTileMap(map));
        const engine::Size tile = map->getTileSize();
        // Despite its name this is the full size of the map in points, columns times tile width
        // and rows times tile height, and not a midpoint.
        const engine::Size centre(map->getMapSize().width * tile.width,
                                  map->getMapSize().height * tile.height);
        Camera::Instance()->Initialize();
        Camera::Instance()->Init(boardLayer, kWindow, board->getPathAreaSize(), centre, centre, 3);
        Camera::Instance()->MoveToTop(0.0f);
        harness.step(2);

        for (int id = 101; id <= 108; ++id) {
            // The table row is added before the match's own record for the same id. The four sizes
            // share one toll, 300, and one tribute, 10 percent, so expected amounts do not depend
            // on the size a test picks.
            _FORTRESS_DATA& row = mf.tables->AddFortress(id, 1000, 3000, 6000, 10000);
            for (int size = 0; size < 4; ++size) {
                row.toll[size] = 300;
                row.tributePercent[size] = 10;
            }
            mf.AddFortress(id);
        }
        for (int player = 1; player <= 3; ++player) {
            // The third value is the zero-based colour, the same owner - 1 that Own paints with.
            // The generals get ids 11 and 12 for seat 1, 21 and 22 for seat 2, and 31 and 32 for
            // seat 3.
            GamePlayerData* seat = mf.AddSeat(player, 50000, player - 1, 20 + player);
            seat->SetType(player == kLocal ? EPlayerType::Local : EPlayerType::Remote);
            mf.AddGeneral(player, player * 10 + 1, 50, 50, 100);
            mf.AddGeneral(player, player * 10 + 2, 50, 50, 60);
        }
        mf.SetOrder({1, 2, 3});
        mf.match->SetLocalUserId(kLocal);
        mf.match->SetBoard(board);
        writer = std::make_shared<WritableGameDataAccessor>(mf.match);
        pieces.Place(1, Cell(1, 0), Cell(0, 0));
        pieces.Place(2, Cell(1, 0), Cell(0, 0));
        pieces.Place(3, Cell(1, 0), Cell(0, 0));
        // Asked at the time of use, so the pieces follow the match as the turn passes from seat to
        // seat.
        pieces.currentPlayer = [this] { return mf.match->GetCurrentPlayerIndex(); };

        // The factory is set before the listener type, so that selecting Local produces a
        // recording listener. The first one made is the one tests read; further ones would work,
        // but their requests would not show up in Choices.
        comm.SetListenerFactory([this](GameCommunicator::EListener::Type, GameCommunicator* owner) {
            auto* made = new ArtificeListener(owner);
            if (listener == nullptr) listener = made;
            return made;
        });
        comm.Initialize(writer);
        comm.SetListenerType(GameCommunicator::EListener::Local);

        session.communicator = &comm;
        session.match = mf.match.get();
        // The set holds plain pointers to members of this fixture, so none of them is owned by it.
        // It is filled before the hand receives it.
        set.session = &session;
        set.inGameUI = &ui;
        set.mapLogic = board;
        set.diceBoard = &dice;
        set.gamePlayers = &pieces;
        set.camera = &camera;
        set.effects = &effects;
        set.popUps = &popUps;
        set.tables = &turnTables;
        set.alertGuide = &guide;

        hand.Initialize(writer);
        hand.SetGameObjectSet(&set);
        hand.SetTables(&tables);
        // Touches go to the card under test unless a test hands them to the rules engine.
        touches->began = [this](const engine::TouchSet& t) {
            // A card and a cell choice may both be set, and then both see the touch, so a test of
            // one should not leave the other in place.
            if (receiver) receiver->TouchesBegan(t);
            if (choice) choice->TouchesBegan(t);
        };
        touches->moved = [this](const engine::TouchSet& t) {
            if (receiver) receiver->TouchesMoved(t);
            if (choice) choice->TouchesMoved(t);
        };
        touches->ended = [this](const engine::TouchSet& t) {
            if (receiver) receiver->TouchesEnded(t);
            if (choice) choice->TouchesEnded(t);
        };
    }

    // Drops the objects that use the rig before the things they use: cards, choices, controllers
    // and the engine go before the hand, the camera and the global map. Those last two and the
    // factory outlive a single fixture, so leaving them set would affect the next test.
    void TearDown() override {
        receiver.reset();
        choice.reset();
        seats.clear();
        logic.reset();
        hand.Destroy();
        CountDownWidget::SetFactory(nullptr);
        Camera::DestroyInstance();
        clearGlobalTileMap();
        engine::AutoreleasePool::getInstance().clear();
    }

    // Rows are y and characters are x: the S in the first row is cell (1,0), and 3, 4, 5 and 6 at
    // the right edge are the recruiting, shop, warp and upgrade cells. An override must suit the
    // eight fortress records of SetUp and the 8 by 8 ring assumed by WalkFromStart.
    virtual std::vector<std::string> BoardRows() const {
        return {
            "FSF#FF#F", "#......3", "#......4", "#......5", "#......6", "F......#", "#......#", "#F#F####",
        };
    }

    // ---- the match
    // Gives a seat a fortress of that size (and the soldiers it holds), painted on the board; the owner's
    // fortress list takes it as the record's owner changes.
    void Own(int fortress, int owner, int size, int soldiers = 500) {
        // The record is used without a null check, so the id must be one that SetUp added, 101 to
        // 108. Seat numbers start at 1 and board colours at 0, hence owner - 1 in the painting.
        GameFortressData* record = mf.match->GetFortressData_NConst(fortress);
        record->ChangeOwnerPlayerIndex(owner);
        record->AddMilitary(soldiers);
        record->SetSize(size);
        board->changeFortressColor(fortress, owner - 1, size, false);
    }
    // A card of the hand in use by the user, as the controller takes it.
    template <class Card>
    std::shared_ptr<Card> UseCard(int id, int user = kLocal) {
        std::shared_ptr<Artifice> card = hand.Use(user, id, 0);
        if (card == nullptr) card = hand.Use(user, id, 4);
        auto typed = std::dynamic_pointer_cast<Card>(card);
        // A wrong or missing card fails the test without stopping it, and null is returned, so the
        // caller must be ready for that. The card also becomes receiver, replacing the previous
        // one, so that Frame updates it and touches reach it.
        EXPECT_NE(typed, nullptr) << "card " << id;
        receiver = typed;
        return typed;
    }

    // The local seat's controller over the test's hand, updated every frame.
    std::shared_ptr<LocalSeat> MakeLocalSeat(int player = kLocal) {
        auto seat = std::make_shared<LocalSeat>(&set, hand);
        seat->SetPlayerIndex(player);
        seats.push_back(seat);
        return seat;
    }
    // A cell choice of the kind for the user, as the turn state machine hands it out.
    template <class Choice>
    std::shared_ptr<Choice> UseChoice(int user = kLocal) {
        // The writer, object set and tables are in place before Clear and SetUser run. The result
        // also becomes choice, which Frame updates and the touch layer feeds.
        auto made = std::make_shared<Choice>();
        made->SetWriter(writer);
        made->SetGameObjectSet(&set);
        made->SetTables(&tables);
        made->Clear();
        made->SetUser(user);
        choice = made;
        return made;
    }

    // ---- frames and touches
    void Frame() {
        // The engine goes first, so scheduled work such as the count-down's expiry has happened
        // before the rules run. The fakes tick after the rules, so the numbers a popup posts are
        // acted on by the updates of the next frame.
        harness.step(1);
        if (receiver) receiver->Update(kDt);
        if (choice) choice->Update(kDt);
        for (const auto& seat : seats)
            seat->Update(kDt);
        if (logicRunning) logic->Update(kDt);
        ui.Tick();
        pieces.Tick();
        dice.Tick();
        popUps.TickAll();
        // Frees autoreleased objects that nothing has retained, so a node made by a test must be
        // in the scene, or retained, before the next frame.
        engine::AutoreleasePool::getInstance().clear();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // The condition is checked before the first frame, so nothing advances if it already holds,
    // and once more after the last one. At most cap frames are run.
    bool RunUntil(const std::function<bool()>& predicate, int cap = 3000) {
        for (int i = 0; i < cap; ++i) {
            if (predicate()) return true;
            Frame();
        }
        return predicate();
    }
    // The window point where the board shows the cell (the camera's conversion in reverse).
    Vec2 WindowPointOf(const Vec2& cell) const {
        // Converts the cell to a map position, then through the camera to the play layer, then to
        // the window. The result holds for the camera's present position, so it should not be kept
        // while the camera is moving.
        return play->convertToWorldSpace(Camera::Instance()->WorldToScreen(tilePosFromTileCoord(cell)));
    }
    // A tap on the cell through the engine's touch dispatch.
    void TapCell(const Vec2& cell) { harness.tap(WindowPointOf(cell)); }
    // A drag of 30 points that starts on the cell.
    void DragFromCell(const Vec2& cell) {
        // The start is worked out once, so the move and the end stay 30 points from it even if the
        // board scrolls under the finger.
        const Vec2 start = WindowPointOf(cell);
        harness.touchBegan(start);
        harness.touchMoved(start + Vec2(30, 0));
        harness.touchEnded(start + Vec2(30, 0));
    }
    // A window point well inside the ring, on no path cell.
    Vec2 OffPathPoint() const { return WindowPointOf(Cell(4, 4)); }

    std::vector<std::string> Choices() const { return listener->Choices(); }
    int ChoiceCount() const { return static_cast<int>(Choices().size()); }
    std::string LastChoice() const {
        const auto all = Choices();
        return all.empty() ? std::string() : all.back();
    }

    // ---- the rules engine (for the tests of whole turns)
    void StartLogic(std::function<std::shared_ptr<PlayerLogic>(const GamePlayerData&)> makeOther = nullptr) {
        // The engine has a hand of its own, separate from the rig's member, so its tables must be
        // set here as well, before play starts.
        logic = std::make_shared<GameLogicBase>(&set);
        logic->Initialize(writer);
        logic->GetArtificeEvent().SetTables(&tables);
        logic->SetPlayerLogicMaker(
            [this, makeOther](const GamePlayerData& seat, _GAMEOBJECT_SET* objects,
                              ArtificeEvent& machineHand) -> std::shared_ptr<PlayerLogic> {
                // Seat 1 gets the LocalSeat, kept so tests can read it. Other seats come from
                // makeOther when given, which sees just the seat's data, and otherwise follow the
                // script.
                if (seat.GetPlayerIndex() == kLocal) {
                    localSeat = std::make_shared<LocalSeat>(objects, machineHand);
                    return localSeat;
                }
                if (makeOther) return makeOther(seat);
                return std::make_shared<turntest::ScriptedPlayer>(objects, machineHand, &pieces);
            });
        touches->began = [this](const engine::TouchSet& t) { logic->TouchesBegan(t); };
        touches->moved = [this](const engine::TouchSet& t) { logic->TouchesMoved(t); };
        touches->ended = [this](const engine::TouchSet& t) { logic->TouchesEnded(t); };
        // Must be set before RunUntil below, since Frame updates the engine only while it is true.
        // On return the first seat is waiting for its dice, ready for Throw.
        logicRunning = true;
        logic->Start();
        ASSERT_TRUE(RunUntil([&] { return logic->GetStatus() == GameLogicBase::EGameStatus::DiceAction; }));
    }
    // The current seat throws: a dice reply walking the path.
    void Throw(std::vector<Vec2> path, int nextArtifice = 0) {
        // Counted before the path is moved into the reply. The two dice add up to the path's
        // length: five cells give 1 and 4. For a single cell, or an empty path, the second die is
        // 0 and never negative.
        const int steps = static_cast<int>(path.size());
        comm.OnRepliedFromListener(
            EReply::DiceNumber,
            std::make_shared<DiceNumberReplyData>(1, std::max(0, steps - 1), 0, 0, -1, 0, nextArtifice,
                                                  std::move(path), 0, 0, 0, 0, 20, 0, 0));
    }
    template <typename Record, typename... Args>
    std::shared_ptr<Record> Reply(EReply::Type kind, Args&&... args) {
        // The record is returned after delivery, so a test can still look at the object the
        // handlers received.
        auto record = std::make_shared<Record>(std::forward<Args>(args)...);
        comm.OnRepliedFromListener(kind, record);
        return record;
    }
    // The cells walked clockwise from the start, steps 1..n.
    static std::vector<Vec2> WalkFromStart(int steps) {
        // The full ring has 28 cells: 6 along the top, 7 down the right side, 7 along the bottom,
        // 7 up the left side, and the start again. Step 7 is the recruiting cell (7,1), step 8 the
        // shop, step 9 the warp cell and step 10 the upgrade cell. Steps must lie between 0 and
        // 28, as the copy does not check the end.
        std::vector<Vec2> ring;
        for (int x = 2; x <= 7; ++x)
            ring.push_back(Cell(x, 0));
        for (int y = 1; y <= 7; ++y)
            ring.push_back(Cell(7, y));
        for (int x = 6; x >= 0; --x)
            ring.push_back(Cell(x, 7));
        for (int y = 6; y >= 0; --y)
            ring.push_back(Cell(0, y));
        ring.push_back(Cell(1, 0));
        return std::vector<Vec2>(ring.begin(), ring.begin() + steps);
    }

    // Declared first so that the engine is built before the other members and destroyed after
    // them; the members below depend on that order.
    engine::testing::EngineHarness harness;
    // The fixed seed makes random choices repeat from run to run. It stands before scope, which
    // holds its address, so the source outlives the scope that installs it.
    turntest::SeededRandom rnd{11};
    ScopedRandomSource scope;
    engine::Scene* scene = nullptr;
    engine::Layer* play = nullptr;
    engine::Layer* boardLayer = nullptr;
    TouchLayer* touches = nullptr;
    engine::TMXTiledMap* map = nullptr;
    boardtest::FakeTables boardTables;
    boardtest::RecordingPresentation presentation;
    MapLogic* board = nullptr;
    MatchFixture mf;
    std::shared_ptr<WritableGameDataAccessor> writer;
    GameCommunicator comm;
    ArtificeListener* listener = nullptr;
    turntest::FakeSession session;
    ArtificeUI ui;
    turntest::FakePieces pieces;
    CameraSeam camera;
    turntest::FakeDice dice;
    ArtificeEffects effects;
    ArtificePopUps popUps;
    turntest::FakeTurnTables turnTables;
    RecordingGuide guide;
    FakeArtificeTables tables;
    _GAMEOBJECT_SET set;
    ArtificeEvent hand;
    std::shared_ptr<Artifice> receiver;
    std::shared_ptr<CellInterface> choice;
    std::vector<std::shared_ptr<PlayerLogic>> seats;  // controllers updated every frame
    std::shared_ptr<GameLogicBase> logic;
    std::shared_ptr<LocalSeat> localSeat;
    bool logicRunning = false;
};

}  // namespace arttest
