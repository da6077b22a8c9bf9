// Stand-ins for what the single-player rules use beyond the match's object set, behaving like the real
// parts in time: a request to the single-player service is answered on a later tick (or never, when the
// test loses it), a popup closes on a later frame, a question closes when the test answers it, a notice
// dialog posts its answer on its own notification, and the overlay runs through two rows per type.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Common/Classes/Game/Logic/Modes/SingleMatchSeams.h"
#include "Common/Classes/Game/Logic/TurnTestSupport.h"
#include "Common/Classes/Game/UI/OnlineServices.h"

namespace modestest {

using turntest::FakePopUp;
using turntest::PostPopUp;

// The single-player service: each request kind answers as planned (in order; an unplanned request
// succeeds) one tick after it was made; a lost request is never answered.
class FakeSinglePlay : public ISinglePlayService {
public:
    // Lost differs from Fail in that the ticket stays Pending for good, so the rules get past it
    // by their own time limit and not by a reply.
    enum Answer { Ok, Fail, Lost };

    // The key is the first word of a request, while calls keeps its whole text: a plan for
    // "reward" serves the request logged as "reward 7", and a test that counts it must ask for
    // "reward 7".
    std::map<std::string, std::deque<Answer>> plan;
    std::vector<std::string> calls;
    int gold = 0;
    // The finish tests lean on this default and on the limit below: 10 gold pays for the extension
    // and 9 does not, and 5 plays today use up the day's rewards.
    int price = 10;
    int plays = 0;
    int limit = 5;
    std::vector<SingleReward> rewards;
    bool tutorialStarted = true;
    bool tutorialProgress = true;

    int QuickLogin(const std::string&) override { return Ask("login"); }
    void ClearReward() override {
        calls.push_back("clear reward");
        rewards.clear();
    }
    int GetSingleReward(int stage, int, int) override { return Ask("reward " + std::to_string(stage)); }
    int RetrySingle() override { return Ask("retry"); }
    int RequestTutorialClear(int tutorial) override { return Ask("tutorial " + std::to_string(tutorial)); }
    // A number that was never handed out reads as Failed, so it cannot pass for a request still
    // under way. Tickets start at 1, which makes 0 such a number.
    int GetTicketState(int ticket) const override {
        const auto it = m_state.find(ticket);
        return it != m_state.end() ? it->second : Failed;
    }
    std::vector<SingleReward> GetRewardList() const override { return rewards; }
    int GetGold() const override { return gold; }
    int GetExtensionPrice() const override { return price; }
    int GetScenarioPlaysToday() const override { return plays; }
    int GetDailyScenarioLimit() const override { return limit; }
    // Both tutorial flags start true and these two calls are what changes them, so a test can tell
    // whether the rules made the call.
    void SetSystemTutorialStart(bool started) override { tutorialStarted = started; }
    void ClearTutorialProgress() override { tutorialProgress = false; }
    // Replies do not hang on this call: a ticket leaves Pending in Tick alone, which keeps the
    // moment of an answer in the hands of the test.
    void Update(float) override {}

    // The replies of the requests made before this tick.
    void Tick() {
        // Walks all the requests ever made. A lost one is passed over on each tick and stays
        // Pending; one already answered is passed over too, so its first result stands.
        for (auto& entry : m_answers) {
            if (entry.second == Lost || m_state[entry.first] != Pending) continue;
            m_state[entry.first] = entry.second == Ok ? Succeeded : Failed;
        }
    }
    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }

private:
    // Logs the request, takes its planned answer and hands out a Pending ticket. The answer is
    // fixed here but shows in GetTicketState after the next Tick, so the rules have to wait for it
    // as they would for a server.
    int Ask(const std::string& kind) {
        calls.push_back(kind);
        // "reward 7" has its space at index 6 and gives "reward". "login" has none: find returns
        // npos, and substr then takes the whole text.
        const std::string key = kind.substr(0, kind.find(' '));
        Answer answer = Ok;
        // The lookup adds an empty queue for a kind without a plan, which leaves the answer at Ok.
        // A planned answer is used up, so {Fail, Ok} refuses the first request and grants the
        // second.
        auto& planned = plan[key];
        if (!planned.empty()) {
            answer = planned.front();
            planned.pop_front();
        }
        const int ticket = m_next++;
        m_state[ticket] = Pending;
        m_answers[ticket] = answer;
        return ticket;
    }

    int m_next = 1;
    std::map<int, int> m_state;
    std::map<int, Answer> m_answers;
};

// A question popup: posts its opening number when made, its close number when the test answers it.
class FakeQuestion : public IMatchQuestion {
public:
    // The opening number goes out while the object is still being made, before ShowQuestion has
    // put it in its list or returned it; a listener cannot find it there yet.
    FakeQuestion(std::string text, int code) : text(std::move(text)), code(code) { PostPopUp(code); }
    int GetPopUpCode() const override { return code; }
    bool IsOpen() const override { return open; }
    void SetPostOnClose(bool) override {}
    // Closes silently: the close number is posted by Answer and not here.
    void doCloseWithoutNoti() override { open = false; }
    bool IsCancelled() const override { return cancelled; }
    // The answer and the closed state are set before the close number is posted, so a listener
    // that reads the question then finds both. A second answer is dropped and posts nothing.
    void Answer(bool cancel) {
        if (!open) return;
        cancelled = cancel;
        open = false;
        PostPopUp(code + 1);
    }
    std::string text;
    int code;
    bool open = true;
    bool cancelled = false;
};

// Neither flag changes the other: the test sets finished when the player is through, and open goes
// down when the rules call Close.
class FakeHelp : public ITutorialHelp {
public:
    explicit FakeHelp(int content) : content(content) {}
    bool GetIsFinish() const override { return finished; }
    void Close() override { open = false; }
    int content;
    bool finished = false;
    bool open = true;
};

// A notice dialog: the test answers it; the answer goes out on the dialog kind's notification.
class FakeNotice : public IMatchNotice {
public:
    FakeNotice(int kind, std::string text) : kind(kind), text(std::move(text)) {}
    bool IsOpen() const override { return open; }
    void Close() override { open = false; }
    // The post carries the answer but not the dialog it came from: all kinds but 88 and 89 share
    // one name, so a listener must know by itself whether the answer is meant for it. Close, by
    // contrast, posts nothing.
    void Answer(bool ok) {
        if (!open) return;
        open = false;
        const char* name = kind == 88   ? "NoticeSkipTutorial"
                           : kind == 89 ? "NoticeAskTutorialComplete"
                                        : "NoticePopUpUI";
        engine::NotificationCenter::getInstance().postNotification(name,
                                                                   engine::String::create(ok ? "1" : "2"));
    }
    int kind;
    std::string text;
    bool open = true;
};

// The overlay: every type has two rows; a step advances by the test's tap.
class FakeOverlay : public ITutorialOverlay {
public:
    static constexpr int kRows = 2;
    int type = -1;
    int step = 0;
    bool complete = false;
    bool loaded = false;
    bool visible = false;
    std::vector<int> shown;  // every type shown, in order

    void Load() override { loaded = true; }
    // A change of type starts again at the first row. Showing the same type again keeps step and
    // complete, so a type already read to its end comes back visible but complete, and TapThrough
    // has nothing to do.
    void Show(int t) override {
        if (t != type) {
            step = 0;
            complete = false;
        }
        type = t;
        visible = true;
        shown.push_back(t);
    }
    // With two rows, the first tap takes step to 1 and the second to 2, which completes the type
    // and hides it.
    void Advance() override {
        if (++step >= kRows) {
            complete = true;
            visible = false;
        }
    }
    void Hide() override { visible = false; }
    // With type back at -1, the next lesson's Show counts as a change even for the type shown
    // last, and that is where complete is cleared.
    void Finish() override {
        type = -1;
        step = 0;
        loaded = false;
    }
    int GetType() const override { return type; }
    bool IsStepComplete() const override { return complete; }
    // The player reads the shown rows to the end.
    void TapThrough() {
        // Ends after two taps at most, and at once when the overlay is hidden or its rows are
        // already read.
        while (visible && !complete)
            Advance();
    }
};

// The tutorial side of the dice board: records what the lessons set; the test plays the player's taps.
class FakeTutorialDice : public ITutorialDiceBoard {
public:
    // A test plays a tap by setting these flags directly. The setters with empty bodies below take
    // what the lessons set without keeping it; the needle angle, the price and the counters are
    // what a test can check.
    bool active = true;
    bool throwStarted = false;
    bool revealed = true;
    bool evenChosen = false;
    bool oddChosen = false;
    float needleAngle = -30.0f;
    int price = -1;
    std::vector<std::pair<int, int>> counters;  // every even-odd count set, in order

    bool IsActive() const override { return active; }
    bool IsThrowStarted() const override { return throwStarted; }
    bool IsDiceRevealed() const override { return revealed; }
    bool IsEvenChosen() const override { return evenChosen; }
    bool IsOddChosen() const override { return oddChosen; }
    void SetThrowInput(bool) override {}
    void SetNeedleHeld(bool) override {}
    void SetNeedleStartAngle(float degrees) override { needleAngle = degrees; }
    void SetFirstTutorialDice(bool) override {}
    void SetTutorialPoint(bool) override {}
    void SetButtonsEnable(bool) override {}
    void SetEvenButton(bool, bool) override {}
    void SetOddButton(bool, bool) override {}
    void SetThrowButton(bool) override {}
    void SetTutorialEvenOddCount(int left, int total) override { counters.emplace_back(left, total); }
    void SetEvenOddPrice(int p) override { price = p; }
    void SetShown(bool) override {}
};

class FakeModeUI : public ISingleMatchUI {
public:
    // The tutorial side of the board when the test gives one (else the board's own, if it has one).
    ITutorialDiceBoard* tutorialDice = nullptr;
    // Read when a popup is made, so a change reaches later popups and leaves those already open as
    // they are.
    int closeFrames = 5;
    std::vector<std::shared_ptr<FakePopUp>> popUps;
    std::vector<std::shared_ptr<FakeQuestion>> questions;
    std::vector<std::shared_ptr<FakeHelp>> helps;
    std::vector<std::shared_ptr<FakeNotice>> notices;
    std::vector<std::string> alerts;
    // A test sets this false to make the dice hint due; ShowLoadingDice sets it true again, as if
    // the player had now seen it.
    bool diceDone = true;
    int spinners = 0;
    bool spinning = false;
    int resultKind = -1;
    bool resultWon = false;
    std::vector<std::string> conditionNames;
    FakeOverlay overlay;

    // Opening numbers go up by two per kind: kind 46 gets 292, well below the questions, which
    // start at 600. The list keeps closed popups too, so Count tells how often a kind was shown.
    std::shared_ptr<FakePopUp> Make(int kind) {
        auto popUp = std::make_shared<FakePopUp>(kind, 200 + 2 * kind, closeFrames);
        popUps.push_back(popUp);
        return popUp;
    }
    std::shared_ptr<IMatchPopUp> ShowWinningCondition(bool, float, int, bool,
                                                      const std::vector<std::string>& names, bool) override {
        conditionNames = names;
        return Make(28);
    }
    std::shared_ptr<IMatchQuestion> ShowQuestion(const std::string&, const std::string& text, bool) override {
        // The size is read before the question joins the list: the first gets 600 and closes with
        // 601, the second 602 and 603, so no two questions share a number.
        auto question = std::make_shared<FakeQuestion>(text, 600 + 2 * static_cast<int>(questions.size()));
        questions.push_back(question);
        return question;
    }
    std::shared_ptr<IMatchPopUp> ShowAlertText(const std::string& text, float) override {
        alerts.push_back(text);
        return Make(10);
    }
    std::shared_ptr<IMatchPopUp> ShowGameResultEvent() override { return Make(39); }
    bool IsLoadingDiceDone(int) override { return diceDone; }
    std::shared_ptr<IMatchPopUp> ShowLoadingDice(int) override {
        diceDone = true;
        return Make(43);
    }
    std::shared_ptr<IMatchPopUp> ShowGameResultSingle(int kind, int, bool won) override {
        resultKind = kind;
        resultWon = won;
        return Make(46);
    }
    std::shared_ptr<ITutorialHelp> ShowTutorialHelp(int content) override {
        helps.push_back(std::make_shared<FakeHelp>(content));
        return helps.back();
    }
    std::shared_ptr<IMatchNotice> ShowNotice(int kind, const std::string&, const std::string& text,
                                             bool) override {
        notices.push_back(std::make_shared<FakeNotice>(kind, text));
        return notices.back();
    }
    // spinning is a flag and not a depth: one stop ends it after any number of starts, while
    // spinners keeps the total.
    void StartSpinner() override {
        ++spinners;
        spinning = true;
    }
    void StopSpinner() override { spinning = false; }
    ITutorialOverlay& Overlay() override { return overlay; }
    void WinningCount(int kind, int count) override { counts[kind] = count; }
    bool IsSkipRequested() const override { return skipRequested; }
    void ClearSkipRequest() override { skipRequested = false; }
    ITutorialDiceBoard* TutorialDiceOf(IDiceBoard& board) override {
        if (tutorialDice != nullptr) return tutorialDice;
        return dynamic_cast<ITutorialDiceBoard*>(&board);
    }
    std::shared_ptr<IGuidedPopUp> GuidedPopUpOf(PlayerLogic& controller) override {
        // The controller keeps ownership of its popup: the shared pointer has a deleter that does
        // nothing and must not be used after the controller drops the popup. A controller that is
        // not guided, or has no popup, gives null.
        auto* guided = dynamic_cast<IGuidedController*>(&controller);
        IGuidedPopUp* popUp = guided != nullptr ? guided->GetGuidedPopUp() : nullptr;
        return popUp != nullptr ? std::shared_ptr<IGuidedPopUp>(popUp, [](IGuidedPopUp*) {}) : nullptr;
    }
    std::map<int, int> counts;
    bool skipRequested = false;

    int Count(int kind) const {
        int n = 0;
        for (const auto& popUp : popUps)
            n += popUp->kind == kind ? 1 : 0;
        return n;
    }
    // Gives the oldest question still open, or null. Closed ones stay in the list, so a test can
    // still read their text and answer.
    std::shared_ptr<FakeQuestion> OpenQuestion() const {
        for (const auto& question : questions)
            if (question->open) return question;
        return nullptr;
    }
    std::shared_ptr<FakeNotice> OpenNotice() const {
        for (const auto& notice : notices)
            if (notice->open) return notice;
        return nullptr;
    }
    void Tick() {
        // The loop runs over a copy because a popup that closes may lead the rules to show
        // another, and growing popUps would break the iteration. A popup added this way gets its
        // first tick on the next frame.
        const auto open = popUps;
        for (const auto& popUp : open)
            popUp->Tick();
    }
};

class FakeModeSession : public ISingleMatchSession {
public:
    engine::Node* GetPlayLayer() override { return nullptr; }
    int GetTutorialBattleStep() const override { return battleStep; }
    void SetTutorialBattleStep(int step) override { battleStep = step; }
    bool IsTutorialExitAsked() const override { return exitAsked; }
    void SetTutorialExitAsked(bool asked) override { exitAsked = asked; }
    void SetTutorialInputAllowed(bool allowed) override { inputAllowed = allowed; }
    bool IsScenarioExitAsked() const override { return scenarioExitAsked; }
    void SetScenarioExitAsked(bool asked) override { scenarioExitAsked = asked; }

    // Tests set and read these fields directly. Raising scenarioExitAsked stands for opening the
    // exit question, without any dialog being made.
    int battleStep = 0;
    bool exitAsked = false;
    bool inputAllowed = true;
    bool scenarioExitAsked = false;
};

}  // namespace modestest
