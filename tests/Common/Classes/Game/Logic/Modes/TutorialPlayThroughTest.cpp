// The four tutorials played to their end by the launched application, as the main command plays them,
// with a new player's hand at the local seat: it taps where the overlay points, answers the popups by
// tapping their buttons and holds the throw button of the dice board. Every tutorial step reached is
// recorded and compared with the committed list golden/tutorial<id>_steps.txt
// (MORVEL_UPDATE_GOLDEN=1 writes the lists again). A tutorial that stalls fails with the step it
// stalled at, by the frame cap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Common/Classes/Game/Logic/Modes/TutorialGameLogic.h"
#include "Common/Classes/Game/Match/MatchAppFixture.h"
#include "Common/Classes/Game/Match/OfflineMatch.h"
#include "Common/Classes/Game/Match/ResultScreenTapper.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/UI/InGame/DiceBoard.h"
#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/TouchDispatcher.h"

#ifndef MORVEL_MODES_GOLDEN_DIR
#error "MORVEL_MODES_GOLDEN_DIR must name the folder of the golden step lists"
#endif

namespace {

// About 25 minutes of game time: far more than a tutorial takes.
constexpr std::uint64_t kFrameCap = 45ULL * 60 * 25;
// The tutorials the sample board does not fit wait for ever at a step: about 8 minutes of game time,
// well after the last step they reach.
constexpr std::uint64_t kPartialFrameCap = 45ULL * 60 * 8;
// Frames a player looks at a screen before touching it.
constexpr int kReactionFrames = 20;
// Frames the throw button is held.
constexpr int kHoldFrames = 12;

bool IsShown(const engine::Node* node) {
    for (const engine::Node* n = node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) return false;
        if (n->getParent() == nullptr) return n->isRunning();
    }
    return false;
}

engine::Vec2 WindowPointOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 design =
        node->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
    return engine::Director::getInstance().convertToUI(design);
}

void Touch(engine::TouchPhase phase, const engine::Vec2& window) {
    engine::TouchDispatcher::getInstance().handleTouches(phase, {engine::TouchPoint{0, window}});
}

// The buttons a new player presses on a popup, most wanted first: the page turner before the exit of a
// help, the confirms before anything else; a cancel only when nothing else is on.
const std::vector<std::string>& WantedButtons() {
    static const std::vector<std::string> names = {
        "_btnNextPlayerNum", "_btn_Exit",      "_s2_btnOK",
        "_s1_btnOK",         "_m_btnOK",       "_btnOK",
        "_okButton",         "_confirmButton", "_confirmButtonCenter",
        "_btnSingleOK",      "_btnStart",      "_btnStop",
        "_btnSelect",        "_siegeButton",
    };
    return names;
}

// What the player's hand does next.
struct Aim {
    enum Kind { None, TapPoint, TapButton, HoldThrow } kind = None;
    engine::Vec2 window;
    const engine::Node* target = nullptr;  // what was aimed at (to see it stayed the same)
    std::string what;
};

bool WantedOf(const PopUpBase& popUp, Aim* aim) {
    const IBoundMemberList::Members members = popUp.GetDeclaredMembers();
    auto usable = [](const engine::Node* node) {
        const auto* button = dynamic_cast<const engine::ControlButton*>(node);
        return button != nullptr && button->isEnabled() && IsShown(button);
    };
    for (const std::string& name : WantedButtons()) {
        for (const auto& member : members) {
            if (member.first == name && usable(member.second)) {
                aim->kind = Aim::TapButton;
                aim->target = member.second;
                aim->window = WindowPointOf(member.second);
                aim->what = std::to_string(popUp.GetPopUpKind()) + ":" + name;
                return true;
            }
        }
    }
    // Any other button on (a choice, a general's slot); a cancel or a change of the offer last.
    const std::pair<std::string, const engine::Node*>* cancel = nullptr;
    for (const auto& member : members) {
        if (!usable(member.second)) continue;
        if (member.first.find("ancel") != std::string::npos ||
            member.first.find("hange") != std::string::npos) {
            if (cancel == nullptr) cancel = &member;
            continue;
        }
        aim->kind = Aim::TapButton;
        aim->target = member.second;
        aim->window = WindowPointOf(member.second);
        aim->what = std::to_string(popUp.GetPopUpKind()) + ":" + member.first;
        return true;
    }
    if (cancel != nullptr) {
        aim->kind = Aim::TapButton;
        aim->target = cancel->second;
        aim->window = WindowPointOf(cancel->second);
        aim->what = std::to_string(popUp.GetPopUpKind()) + ":" + cancel->first;
        return true;
    }
    return false;
}

// Looks under node for the overlay, the topmost popup with a button on and the dice board.
struct Screen {
    SystemTutorialUI* overlay = nullptr;
    Aim popUp;
    DiceBoard* dice = nullptr;
};

void Search(engine::Node* node, Screen* screen) {
    if (node == nullptr || !node->isVisible()) return;
    if (auto* overlay = dynamic_cast<SystemTutorialUI*>(node)) screen->overlay = overlay;
    if (auto* dice = dynamic_cast<DiceBoard*>(node)) screen->dice = dice;
    if (const auto* popUp = dynamic_cast<const PopUpBase*>(node)) {
        Aim aim;
        if (WantedOf(*popUp, &aim)) screen->popUp = aim;
    }
    for (engine::Node* child : node->getChildren())
        Search(child, screen);
}

// A new player at the local seat: reads what is shown, then touches it.
class NewPlayer {
public:
    // One frame; rules ended: the end screens are the runner's.
    void Update(engine::Node* root, bool ended) {
        if (m_holding > 0) {
            if (--m_holding == 0) Touch(engine::TouchPhase::Ended, m_holdAt);
            return;
        }
        if (ended || root == nullptr) {
            m_frames = 0;
            return;
        }
        const Aim aim = Choose(root);
        if (aim.kind == Aim::None || aim.target != m_aim.target || aim.what != m_aim.what) {
            m_aim = aim;
            m_frames = 0;
            return;
        }
        if (++m_frames < kReactionFrames) return;
        m_frames = 0;
        ++m_touches;
        if (aim.kind == Aim::HoldThrow) {
            Touch(engine::TouchPhase::Began, aim.window);
            m_holdAt = aim.window;
            m_holding = kHoldFrames;
        } else {
            Touch(engine::TouchPhase::Began, aim.window);
            Touch(engine::TouchPhase::Ended, aim.window);
        }
        m_last = aim.what;
        m_aim = Aim();
    }
    int Touches() const { return m_touches; }
    const std::string& Last() const { return m_last; }

private:
    static Aim Choose(engine::Node* root) {
        Screen screen;
        Search(root, &screen);
        Aim aim;
        SystemTutorialUI* overlay = screen.overlay;
        if (overlay != nullptr && IsShown(overlay) && overlay->GetKind() != SystemTutorialUI::kNothing) {
            // The overlay shows a step: tap where it points (its confirm when it has one on).
            engine::ControlButton* confirm = overlay->GetConfirmButton();
            if (overlay->GetKind() == SystemTutorialUI::kTextWithConfirm && confirm != nullptr &&
                confirm->isEnabled() && IsShown(confirm)) {
                aim.kind = Aim::TapButton;
                aim.window = WindowPointOf(confirm);
            } else {
                aim.kind = Aim::TapPoint;
                aim.window = engine::Director::getInstance().convertToUI(overlay->GetPoint());
            }
            aim.target = overlay;
            aim.what = "overlay " + std::to_string(SystemTutorialUI::_tutorialType) + "/" +
                       std::to_string(SystemTutorialUI::_step);
            // A text box takes the tap; a pointer lets it through to what it points at.
            return aim;
        }
        if (screen.popUp.kind != Aim::None) return screen.popUp;
        DiceBoard* dice = screen.dice;
        if (dice != nullptr && dice->IsActive() && dice->IsInteractive() && dice->GetThrowState() == 3) {
            // A bet the board offers alone (the other one off) is the one to choose first.
            auto on = [](const engine::ControlButton* button) {
                return button != nullptr && button->isEnabled() && IsShown(button);
            };
            const bool even = on(dice->GetEvenButton()) && !dice->IsEvenChosen();
            const bool odd = on(dice->GetOddButton()) && !dice->IsOddChosen();
            if (even != odd) {
                engine::ControlButton* bet = even ? dice->GetEvenButton() : dice->GetOddButton();
                aim.kind = Aim::TapButton;
                aim.window = WindowPointOf(bet);
                aim.target = bet;
                aim.what = even ? "even" : "odd";
                return aim;
            }
            engine::ControlButton* button = dice->GetThrowButton();
            if (button != nullptr && button->isEnabled() && IsShown(button)) {
                aim.kind = Aim::HoldThrow;
                aim.window = WindowPointOf(button);
                aim.target = button;
                aim.what = "throw";
            }
        }
        return aim;
    }

    Aim m_aim;
    int m_frames = 0;
    int m_holding = 0;
    engine::Vec2 m_holdAt;
    int m_touches = 0;
    std::string m_last;
};

// What one play-through saw.
struct PlayThrough {
    OfflineMatchOutcome outcome;
    std::string transcript;
    std::vector<int> steps;
    std::vector<int> lessonTargets;
    // The dice the board showed once step 25's throw was revealed.
    std::pair<int, int> diceAtPerfectThrow{0, 0};
    // The even-odd bet's rest counters each time they changed.
    std::vector<std::pair<int, int>> betCounters;
    int touches = 0;
    std::string lastAim;
    std::uint64_t lastStepFrame = 0;  // the frame the last step was reached in
};

std::string GoldenPath(int gameId) {
    return std::string(MORVEL_MODES_GOLDEN_DIR) + "/tutorial" + std::to_string(gameId) + "_steps.txt";
}

std::string StepList(const std::vector<int>& steps) {
    std::ostringstream out;
    for (int step : steps)
        out << step << "\n";
    return out.str();
}

class TutorialPlayThroughTest : public match_test::MatchAppTest {
protected:
    static PlayThrough Play(int gameId, std::uint64_t frameCap = kFrameCap) {
        PlayThrough seen;
        OfflineMatchSetup setup;
        setup.gameId = gameId;
        setup.tutorial = true;
        setup.seed = gameId;
        setup.frameCap = frameCap;
        std::string error;
        EXPECT_TRUE(SeatPlan::Parse("touch", &setup.seats, &error)) << error;
        NewPlayer player;
        GameManager& session = *GameManager::Instance();
        std::ostringstream transcript;
        seen.outcome = OfflineMatch::Play(setup, transcript, [&](std::uint64_t frame) {
            const std::shared_ptr<GameLogicBase> rules = session.GetRules();
            const auto* tutorial = dynamic_cast<const TutorialGameLogic*>(rules.get());
            if (tutorial != nullptr) {
                if (tutorial->GetStepHistory().size() > seen.steps.size()) {
                    seen.steps = tutorial->GetStepHistory();
                    seen.lastStepFrame = frame;
                }
                seen.lessonTargets = tutorial->GetLessonTargets();
                if (auto* dice = dynamic_cast<DiceBoard*>(session.GetObjectSet()->diceBoard)) {
                    if (tutorial->GetTutorialStatus() == 26 && seen.diceAtPerfectThrow.first == 0)
                        seen.diceAtPerfectThrow = {dice->GetDice1(), dice->GetDice2()};
                    const std::pair<int, int> counter{dice->GetBetsLeft(), dice->GetBetsAllowed()};
                    if (counter.second > 0 &&
                        (seen.betCounters.empty() || seen.betCounters.back() != counter))
                        seen.betCounters.push_back(counter);
                }
            }
            const bool ended = rules == nullptr || rules->GetStatus() == GameLogicBase::EGameStatus::End;
            player.Update(engine::Director::getInstance().getRunningScene(), ended);
        });
        seen.transcript = transcript.str();
        seen.touches = player.Touches();
        seen.lastAim = player.Last();
        return seen;
    }

    static void CompareWithGolden(int gameId, const std::vector<int>& steps) {
        const std::string path = GoldenPath(gameId);
        const std::string actual = StepList(steps);
        const char* update = std::getenv("MORVEL_UPDATE_GOLDEN");
        if (update != nullptr && std::string(update) == "1") {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << actual;
            ASSERT_TRUE(out.good()) << "could not write " << path;
            return;
        }
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in.good()) << "no golden step list " << path << " (MORVEL_UPDATE_GOLDEN=1 writes it)";
        std::ostringstream golden;
        golden << in.rdbuf();
        EXPECT_EQ(actual, golden.str()) << "the steps of tutorial " << gameId << " differ from " << path;
    }
};

bool Reached(const PlayThrough& seen, int step) {
    for (int s : seen.steps)
        if (s == step) return true;
    return false;
}

std::string Describe(const PlayThrough& seen) {
    const int at = seen.steps.empty() ? -1 : seen.steps.back();
    std::ostringstream out;
    out << "last step " << at << " (reached in frame " << seen.lastStepFrame << ") after "
        << seen.outcome.frames << " frames and " << seen.touches << " touches (last aim: " << seen.lastAim
        << ")\nsteps:\n"
        << StepList(seen.steps) << "\ntranscript tail:\n"
        << seen.transcript.substr(seen.transcript.size() > 3000 ? seen.transcript.size() - 3000 : 0);
    return out.str();
}

void KeepTranscript(int gameId, const PlayThrough& seen) {
    // MORVEL_TUTORIAL_TRANSCRIPTS=<folder> keeps the printed matches, to see what a change of rules did.
    if (const char* folder = std::getenv("MORVEL_TUTORIAL_TRANSCRIPTS")) {
        std::ofstream(std::string(folder) + "/tutorial" + std::to_string(gameId) + ".txt") << seen.transcript;
    }
}

// The first tutorial, played by touch from its first step to the end of the match: the result shown,
// the lobby running.
TEST_F(TutorialPlayThroughTest, TheFirstTutorialIsPlayedToItsEndByTouch) {
    const PlayThrough seen = Play(1001);
    KeepTranscript(1001, seen);
    ASSERT_EQ(seen.outcome.result, OfflineMatchOutcome::Ended) << "tutorial 1001 stalled: " << Describe(seen);
    EXPECT_GT(seen.touches, 0) << "the tutorial was played by touch";
    ASSERT_FALSE(seen.steps.empty());
    EXPECT_EQ(seen.steps.front(), 0);
    EXPECT_EQ(seen.steps.back(), 34) << "the tutorial's last step, its end";
    CompareWithGolden(1001, seen.steps);
    // The lesson of the perfect throw shows 4 and 5 whatever the reply held.
    ASSERT_TRUE(Reached(seen, 25));
    EXPECT_EQ(seen.diceAtPerfectThrow, std::make_pair(4, 5)) << "the perfect throw of step 25";
}

// The other three, played by touch as far as the sample tutorial board lets them: their scripts were
// written for boards whose cells lie where their scripted dice walk, and the sample board fits only the
// first tutorial's walk. Each is played until the frame cap; what it reached is compared with its golden
// list, and the lessons it reached on the way are checked. A list that grows (a board that fits more of
// a script) is written again with MORVEL_UPDATE_GOLDEN=1.
TEST_F(TutorialPlayThroughTest, TheSecondTutorialsEvenOddBetCountsDownByTouch) {
    const PlayThrough seen = Play(1002, kPartialFrameCap);
    KeepTranscript(1002, seen);
    ASSERT_FALSE(seen.steps.empty()) << Describe(seen);
    EXPECT_EQ(seen.steps.front(), 39);
    CompareWithGolden(1002, seen.steps);
    ASSERT_TRUE(Reached(seen, 59)) << "the third even-odd lesson: " << Describe(seen);
    const std::vector<std::pair<int, int>> counters = {{3, 3}, {2, 3}, {1, 3}};
    EXPECT_EQ(seen.betCounters, counters) << "the even-odd bet's rest counters";
    EXPECT_TRUE(Reached(seen, 63)) << "the siege lesson: " << Describe(seen);
}

TEST_F(TutorialPlayThroughTest, TheThirdTutorialsFirstManagementLessonsByTouch) {
    const PlayThrough seen = Play(1003, kPartialFrameCap);
    KeepTranscript(1003, seen);
    ASSERT_FALSE(seen.steps.empty()) << Describe(seen);
    EXPECT_EQ(seen.steps.front(), 112);
    CompareWithGolden(1003, seen.steps);
}

TEST_F(TutorialPlayThroughTest, TheFourthTutorialStartsByTouch) {
    const PlayThrough seen = Play(1004, kPartialFrameCap);
    KeepTranscript(1004, seen);
    ASSERT_FALSE(seen.steps.empty()) << Describe(seen);
    EXPECT_EQ(seen.steps.front(), 135);
    CompareWithGolden(1004, seen.steps);
    // Whatever lessons were reached aimed the card in the script's order: 2004, seat 1, 2001, 2009.
    const std::vector<int> order = {2004, 1, 2001, 2009};
    ASSERT_LE(seen.lessonTargets.size(), order.size());
    EXPECT_TRUE(std::equal(seen.lessonTargets.begin(), seen.lessonTargets.end(), order.begin()))
        << "the lessons' targets out of order";
}

}  // namespace
