// The figures: the state table (which timeline each state runs, the same state doing nothing, the
// results that keep the idle timeline away), what the end of a timeline does, the facings, the result
// panels, the landing shake, the ready sound, and a figure whose file lacks a timeline.
#include <gtest/gtest.h>

#include <set>

#include "Common/Classes/Game/Models/DiceInWorld.h"
#include "Common/Classes/Game/Models/TargetFlag.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteTesting.h"
#include "tests/Common/Classes/Game/Models/PiecesTestSupport.h"

namespace {

using engine::Vec2;
using piecestest::PiecesFixture;
using State = Avatar::AvatarState;
using Facing = Avatar::ImageDirection;

// Puts figures, a flag and dice on the fixture's map, drives them through their setters and reads
// back timelines, visibility, labels and flags. Setting a state picks its timeline within the
// call, while the effects of a timeline's end come only as the harness steps frames, so the tests
// set, check, step and check again. Most tests walk a table with a fresh figure for each row and
// take it off the map afterwards; the facing test keeps one figure to show that each facing undoes
// the one before.
class AvatarTest : public PiecesFixture {
protected:
    // Reports a failed load with EXPECT and returns null, because the ASSERT macros cannot be used
    // in a function that returns a value. The figure is already on map_ when the caller gets it.
    Avatar3D* Figure(int lordId, int grade, int player = 1) {
        Avatar3D* figure = Avatar3D::Load(lordId, 1, grade, nullptr, false, player, 0);
        EXPECT_NE(figure, nullptr);
        if (figure != nullptr) map_->addChild(figure);
        return figure;
    }
    // Steps until the figure's timelines last completed the named one.
    bool Ends(Avatar3D* figure, const std::string& name) {
        // A negative count from FramesUntil means the timeline did not end within the frames it
        // allows. The test is on the last completed name, so a timeline that is still running does
        // not count.
        return FramesUntil([figure, name] {
                   return figure->GetAnimations()->getLastCompletedSequenceName() == name;
               }) >= 0;
    }
};

struct StateCase {
    int state;
    int grade;
    bool horse;
    bool fast;
    bool own;
    // Compared with both the figure's own record and the name the animation manager is running.
    const char* timeline;  // "" = nothing started
};

TEST_F(AvatarTest, EachStateRunsItsTimeline) {
    // The rows show which trait wins. The horse goes before grade and speed, so a fast grade-5
    // rider still runs kHorseStart. Speed counts at grade 5, where a slow figure starts with the
    // plain kStart and moves with grade 4's kMove4. Ownership matters for Ready, where a piece of
    // one's own runs kOn and another player's runs kSituation.
    const StateCase cases[] = {
        {State::Idle, 1, false, false, false, Avatar::kIdle},
        {State::Ready, 1, false, false, true, Avatar::kOn},
        {State::Ready, 1, false, false, false, Avatar::kSituation},
        {State::MoveStart, 1, false, false, false, Avatar::kStart},
        {State::MoveStart, 5, false, true, false, Avatar::kStart5},
        {State::MoveStart, 5, false, false, false, Avatar::kStart},
        {State::MoveStart, 5, true, true, false, Avatar::kHorseStart},
        {State::Moving, 1, false, false, false, Avatar::kMove},
        {State::Moving, 4, false, false, false, Avatar::kMove4},
        {State::Moving, 5, false, true, false, Avatar::kMove5},
        {State::Moving, 5, false, false, false, Avatar::kMove4},
        {State::Moving, 4, true, false, false, Avatar::kHorseMove},
        {State::MoveEnd, 1, false, false, false, Avatar::kMoveEnd},
        {State::MoveEnd, 5, false, true, false, Avatar::kMoveEnd5},
        {State::MoveEnd, 1, true, false, false, Avatar::kHorseEnd},
        {State::Transparent, 1, false, false, false, ""},
        {State::Opaque, 1, false, false, false, ""},
        {State::Happy, 1, false, false, false, Avatar::kRotateGood},
        {State::Sad, 1, false, false, false, Avatar::kRotateBad},
        {State::JumpStart, 1, false, false, false, Avatar::kJumpStart},
        {State::Jump, 1, false, false, false, Avatar::kJump},
        {State::JumpEnd, 1, false, false, false, Avatar::kJumpEnd},
        {State::WaitingDice, 1, false, false, false, Avatar::kSituation},
        {State::WaitingCasino, 1, false, false, false, Avatar::kSituation},
        {State::RecoveryCenter, 1, false, false, false, Avatar::kSituation2},
        {State::LibraryOne, 1, false, false, false, Avatar::kSituation2},
        {State::CasinoResult, 1, false, false, false, ""},
        {State::LibraryTwo, 1, false, false, false, Avatar::kLibDouble},
        {State::Unused, 1, false, false, false, ""},
        {State::Volcano, 1, false, false, false, Avatar::kVolcano},
        {State::Poison, 1, false, false, false, Avatar::kPoison},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " grade " << c.grade << " horse " << c.horse
                                        << " fast " << c.fast << " own " << c.own);
        Avatar3D* figure = Figure(c.grade == 5 ? piecestest::kLordGrade5 : piecestest::kLordGrade1, c.grade);
        ASSERT_NE(figure, nullptr);
        // Horse, speed and ownership come before SetState, since the timeline is chosen when the
        // state is set.
        figure->SetHorsePassive(c.horse);
        figure->SetFast(c.fast);
        figure->SetIsOwnPiece(c.own);
        figure->SetState(c.state);
        EXPECT_EQ(figure->GetState(), c.state);
        // GetCurrentTimeline is what the figure believes it started and the next line is what is
        // really playing; the two must agree, also on the empty name when nothing was started.
        EXPECT_EQ(figure->GetCurrentTimeline(), c.timeline);
        EXPECT_EQ(figure->GetAnimations()->getRunningSequenceName(), c.timeline);
        // One row meets this, the fast grade-5 move without a horse. The same figure stays in view
        // at MoveStart and MoveEnd, and a slow or mounted one stays in view while moving.
        const bool hidden = c.state == State::Moving && c.grade == 5 && c.fast && !c.horse;
        EXPECT_EQ(figure->isVisible(), !hidden) << "a grade-5 figure is hidden on a long flight";
        // Another player's Ready shows the same dice panel as WaitingDice, while one's own Ready
        // is left out of the check.
        if (c.state == State::WaitingDice || (c.state == State::Ready && !c.own)) {
            EXPECT_TRUE(figure->GetWaitingDiceNode()->isVisible());
            EXPECT_FALSE(figure->GetWaitingCasinoNode()->isVisible());
        }
        if (c.state == State::WaitingCasino) {
            EXPECT_FALSE(figure->GetWaitingDiceNode()->isVisible());
            EXPECT_TRUE(figure->GetWaitingCasinoNode()->isVisible());
        }
        map_->removeChild(figure);
    }
}

TEST_F(AvatarTest, TheSameStateAgainStartsNothing) {
    Avatar3D* figure = Figure(piecestest::kLordGrade1, 1);
    figure->SetState(State::Happy);
    harness_.step(10);
    const double played = figure->GetAnimations()->getRunningTime();
    ASSERT_GT(played, 0.0);
    figure->SetState(State::Happy);
    // An exact comparison of doubles is right here, because no frame is stepped between the two
    // readings.
    EXPECT_EQ(figure->GetAnimations()->getRunningTime(), played) << "not restarted";
    // One more frame shows that the timeline was left running and not stopped by the repeated
    // call.
    harness_.step(1);
    EXPECT_GT(figure->GetAnimations()->getRunningTime(), played);

    // A grade-5 figure hidden on a long flight shows again only with the landing.
    Avatar3D* fast = Figure(piecestest::kLordGrade5, 5);
    fast->SetFast(true);
    fast->SetState(State::Moving);
    // The repeat must leave visibility alone as well, or the figure would pop into view in
    // mid-flight.
    fast->SetState(State::Moving);
    EXPECT_FALSE(fast->isVisible());
    fast->SetState(State::MoveEnd);
    EXPECT_TRUE(fast->isVisible());
}

struct EndCase {
    const char* what;
    // Runs right after the figure is loaded; some rows set a state and others call the method that
    // fills a result panel.
    std::function<void(Avatar3D*)> start;
    const char* ends;      // the timeline whose end is awaited
    int stateAfter;        // the figure's state once it has ended
    const char* timeline;  // the current timeline then
};

TEST_F(AvatarTest, TheEndOfAResultLeavesTheIdleTimelineAwayAndOthersGoBackToIdle) {
    // The rows fall into three groups. Casino results and the artifice end in the idle state but
    // keep their own timeline current. Happy, sad and the dice waits go back to both the idle
    // state and kIdle. The casino wait and the recovery centre keep state and timeline. The dice
    // and casino waits share kSituation yet end differently, so the name of the ended timeline
    // alone does not decide what follows.
    const EndCase cases[] = {
        {"casino won", [](Avatar3D* f) { f->TakeCasino(1200); }, Avatar::kCasino, State::Idle,
         Avatar::kCasino},
        {"casino lost", [](Avatar3D* f) { f->TakeCasino(0); }, Avatar::kCasinoFail, State::Idle,
         Avatar::kCasinoFail},
        {"artifice", [](Avatar3D* f) { f->ActiveArtifice(1); }, Avatar::kSituation3, State::Idle,
         Avatar::kSituation3},
        {"happy", [](Avatar3D* f) { f->SetState(State::Happy); }, Avatar::kRotateGood, State::Idle,
         Avatar::kIdle},
        {"sad", [](Avatar3D* f) { f->SetState(State::Sad); }, Avatar::kRotateBad, State::Idle, Avatar::kIdle},
        {"waiting for the dice", [](Avatar3D* f) { f->SetState(State::WaitingDice); }, Avatar::kSituation,
         State::Idle, Avatar::kIdle},
        {"another player ready", [](Avatar3D* f) { f->SetState(State::Ready); }, Avatar::kSituation,
         State::Idle, Avatar::kIdle},
        {"waiting for the casino", [](Avatar3D* f) { f->SetState(State::WaitingCasino); }, Avatar::kSituation,
         State::WaitingCasino, Avatar::kSituation},
        {"recovery centre", [](Avatar3D* f) { f->TakeRecoveryCenter(20); }, Avatar::kSituation2,
         State::RecoveryCenter, Avatar::kSituation2},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        Avatar3D* figure = Figure(piecestest::kLordGrade1, 1);
        c.start(figure);
        ASSERT_TRUE(Ends(figure, c.ends));
        // Allows one more frame after the end, so the checks do not depend on the change falling
        // in the very frame the timeline completes.
        harness_.step(1);
        EXPECT_EQ(figure->GetState(), c.stateAfter);
        EXPECT_EQ(figure->GetCurrentTimeline(), c.timeline);
        // Going idle also turns the figure to its standing pose; rows that keep their state leave
        // the facing unchecked.
        if (c.stateAfter == State::Idle) {
            EXPECT_EQ(figure->GetDirection(), Facing::Stand);
        }
        map_->removeChild(figure);
    }
}

TEST_F(AvatarTest, TheIdleStateKeepsAResultOnShow) {
    for (const char* result :
         {Avatar::kSituation2, Avatar::kCasino, Avatar::kCasinoFail, Avatar::kSituation3, Avatar::kLibDouble})
        EXPECT_TRUE(Avatar::KeepsIdleAway(result)) << result;
    // The empty name and a name that has no constant here stand for anything unknown, which must
    // let the idle timeline through.
    for (const char* other :
         {Avatar::kRotateGood, Avatar::kMoveEnd, Avatar::kSituation, "", "characterAnotherSituationFail"})
        EXPECT_FALSE(Avatar::KeepsIdleAway(other)) << other;

    // After a recovery the piece's turn ends: the figure goes idle without cutting the result short.
    Avatar3D* figure = Figure(piecestest::kLordGrade1, 1);
    figure->TakeRecoveryCenter(15);
    harness_.step(3);
    // Three frames in, the recovery timeline is still running. The state changes at once, but the
    // idle timeline is not started over the result.
    figure->SetState(State::Idle);
    EXPECT_EQ(figure->GetState(), State::Idle);
    EXPECT_EQ(figure->GetAnimations()->getRunningSequenceName(), Avatar::kSituation2);
}

struct FlagCase {
    int state;
    bool horse;
    const char* ends;
    bool ready;
    bool landed;
    // The value of Facing expected after the timeline's end; the rows with -1 leave it open.
    int facing;  // -1: not checked
};

TEST_F(AvatarTest, TheEndsOfMoveTimelinesSetTheReadyAndLandedFlags) {
    const FlagCase cases[] = {
        {State::MoveStart, false, Avatar::kStart, true, false, -1},
        {State::MoveStart, true, Avatar::kHorseStart, true, false, -1},
        {State::JumpStart, false, Avatar::kJumpStart, true, false, Facing::Jump},
        {State::MoveEnd, false, Avatar::kMoveEnd, false, true, -1},
        {State::MoveEnd, true, Avatar::kHorseEnd, false, true, Facing::Stand},
        {State::JumpEnd, false, Avatar::kJumpEnd, false, true, Facing::Stand},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.ends);
        Avatar3D* figure = Figure(piecestest::kLordGrade1, 1);
        figure->SetHorsePassive(c.horse);
        // A starting pose that no row expects at the end, so Jump or Stand can only come from the
        // timeline's end.
        figure->SetDirection(Facing::DownRight);
        // Starts from the opposite of the expected value, so the flag has to be changed to pass.
        // MoveStart goes from false to true, and MoveEnd goes from true to false, which shows that
        // a landing also clears the ready flag.
        figure->SetReady(!c.ready);
        figure->SetLanded(false);
        figure->SetState(c.state);
        EXPECT_EQ(figure->IsReady(), !c.ready) << "nothing before the timeline has ended";
        harness_.step(1);
        // One frame into the timeline is still too early for the landed flag, including in the
        // rows that set it at the end.
        EXPECT_FALSE(figure->IsLanded());
        ASSERT_TRUE(Ends(figure, c.ends));
        EXPECT_EQ(figure->IsReady(), c.ready);
        EXPECT_EQ(figure->IsLanded(), c.landed);
        if (c.facing >= 0) {
            EXPECT_EQ(figure->GetDirection(), c.facing);
        }
        map_->removeChild(figure);
    }
}

TEST_F(AvatarTest, ALandingShakesTheBoard) {
    Avatar3D* figure = Figure(piecestest::kLordGrade1, 1);
    figure->SetState(State::MoveEnd);
    EXPECT_FALSE(Camera::Instance()->IsShaking());
    // More than 0 and not 0 or more: the shake has to start on a later frame, not inside SetState.
    ASSERT_GT(FramesUntil([] { return Camera::Instance()->IsShaking(); }), 0);
    EXPECT_FALSE(figure->IsLanded()) << "the shake comes during the landing";
}

struct FacingCase {
    int facing;
    bool horse;
    // Names from the parts table in the test; a part that is not listed must be hidden.
    std::set<std::string> shown;
    // A horizontal scale of -1 mirrors the drawing, so one picture serves both left and right.
    float downScale;
    float upScale;
};

TEST_F(AvatarTest, EachFacingShowsItsParts) {
    const std::set<std::string> down = {"down", "downEffect"};
    const std::set<std::string> up = {"up", "upEffect"};
    const std::set<std::string> stand = {"stand", "stand5"};
    // Facings 0 and 1 use the down drawing and 2 and 3 the up drawing, with 1 and 3 mirrored. A
    // horse adds three parts of the matching side while walking and nothing to the standing facing
    // 4. Facings 5 to 7 show a mix of the plain parts, and 8 shows none.
    const FacingCase cases[] = {
        {0, false, down, 1, 1},
        {1, false, down, -1, 1},
        {2, false, up, 1, 1},
        {3, false, up, 1, -1},
        {0, true, {"down", "downEffect", "horseDownEffect", "horseDown1", "horseDown2"}, 1, 1},
        {3, true, {"up", "upEffect", "horseUpEffect", "horseUp1", "horseUp2"}, 1, -1},
        {4, false, stand, 1, 1},
        {4, true, stand, 1, 1},
        {5, false, {"down", "up"}, 1, 1},
        {6, false, {"stand", "stand5", "down"}, 1, 1},
        {7, false, {"stand", "stand5", "down"}, 1, 1},
        {8, false, {}, 1, 1},
    };
    // One figure serves all rows, so a part or a mirroring left over from an earlier facing would
    // show up. Grade 5 is used because it has the second standing part too.
    Avatar3D* figure = Figure(piecestest::kLordGrade5, 5);
    const std::pair<std::string, const engine::Node*> parts[] = {
        {"down", figure->GetMoveDown()},
        {"up", figure->GetMoveUp()},
        {"stand", figure->GetStand()},
        {"stand5", figure->GetStand5star()},
        {"downEffect", figure->GetMoveDownEffect()},
        {"upEffect", figure->GetMoveUpEffect()},
        {"horseUpEffect", figure->GetHorsePart(0)},
        {"horseUp1", figure->GetHorsePart(1)},
        {"horseUp2", figure->GetHorsePart(2)},
        {"horseDownEffect", figure->GetHorsePart(3)},
        {"horseDown1", figure->GetHorsePart(4)},
        {"horseDown2", figure->GetHorsePart(5)},
    };
    for (const FacingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "facing " << c.facing << " horse " << c.horse);
        figure->SetHorsePassive(c.horse);
        figure->SetDirection(1);  // from a mirrored facing, which the next one must undo
        figure->SetDirection(c.facing);
        EXPECT_EQ(figure->GetDirection(), c.facing);
        for (const auto& part : parts) {
            ASSERT_NE(part.second, nullptr) << part.first;
            // Checks both ways: listed parts are visible and all the others in the table are
            // hidden.
            EXPECT_EQ(part.second->isVisible(), c.shown.count(part.first) == 1) << part.first;
        }
        EXPECT_EQ(figure->GetMoveDown()->getScaleX(), c.downScale);
        EXPECT_EQ(figure->GetMoveUp()->getScaleX(), c.upScale);
    }
    // A path direction turns the figure to the same screen direction; none leaves it.
    const std::pair<int, int> passive[] = {{0, 2}, {1, 3}, {2, 0}, {3, 1}};
    // The two numberings are two apart and wrap round, so direction 0 gives facing 2 and direction
    // 2 gives facing 0.
    for (const auto& p : passive) {
        figure->SetPassiveMoveDirection(p.first);
        EXPECT_EQ(figure->GetDirection(), p.second) << "direction " << p.first;
    }
    figure->SetPassiveMoveDirection(4);
    // Direction 4 stands for none, so the facing stays at the 1 that the last pair set.
    EXPECT_EQ(figure->GetDirection(), 1);
}

TEST_F(AvatarTest, TheFigureCopiedByAnAfterImageIsTheOneOnShow) {
    Avatar3D* figure = Figure(piecestest::kLordGrade5, 5);
    figure->SetDirection(Facing::Stand);
    EXPECT_EQ(figure->GetCurrentAvatarSprite(), figure->GetStand());
    EXPECT_EQ(figure->GetCurrentAvatarClothSprite(), figure->GetStand5star());
    // The node belongs to a walk; a standing figure has just its body and cloth sprites.
    EXPECT_EQ(figure->GetCurrentAvatarNode(), nullptr);
    figure->SetDirection(Facing::UpRight);
    figure->SetState(State::Moving);
    // Stepping 27 frames looks at the walk on many frames, also where one picture gives way to the
    // next, when none or two could be on show.
    for (int frame = 0; frame < 27; ++frame) {
        harness_.step(1);
        // The walk shows one frame at a time; the after-image copies that one.
        engine::Sprite* body = figure->GetCurrentAvatarSprite();
        ASSERT_NE(body, nullptr);
        // Counts the visible pictures among the six of the up walk. An after-image copies a single
        // body sprite, so exactly one may be visible at a time.
        int shown = 0;
        for (int k = 1; k <= 6; ++k)
            if (figure->GetMoveFrame(true, k)->isVisible()) ++shown;
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(body->isVisible());
        EXPECT_EQ(figure->GetCurrentAvatarNode(), figure->GetMoveUp());
    }
    AfterImage* image = AfterImage::Create(figure);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetBody()->getScaleX(), -1.0f) << "mirrored as the up-right walk";
    ASSERT_NE(image->GetCloth(), nullptr);
    EXPECT_EQ(image->GetBody()->getOpacity(), 255);
    image->Update(0.25f);
    // The image fades over half a second: after 0.25 it is at half of 255, cut down to 127, and a
    // second 0.25 brings it to 0 and finishes it.
    EXPECT_EQ(image->GetBody()->getOpacity(), 127);
    image->Update(0.25f);
    EXPECT_TRUE(image->IsFinished());
    EXPECT_EQ(image->GetBody()->getOpacity(), 0);

    figure->SetDirection(8);  // nothing shown: no after-image
    // With no body on show there is nothing to copy, so Create gives null and a caller must check
    // for it.
    EXPECT_EQ(AfterImage::Create(figure), nullptr);
}

struct LibraryCase {
    // Each ability is a kind, a value and a bonus, and the label shows value plus bonus.
    int kind1, value1, bonus1, kind2, value2, bonus2;
    // Whether the single panel and the double panel are visible.
    bool first, second;
    int state;
    const char* firstText;
    const char* secondText;
};

TEST_F(AvatarTest, TheLibraryPanelShowsOneOrTwoAbilities) {
    // A second kind of 3 means no second ability and gives LibraryOne with the single panel. Kinds
    // 0 and 1 give LibraryTwo with both panels, where 3 + 1 reads "+4" and 2 + 2 reads "+4". The
    // last row has an unknown second kind, 9: the state is still LibraryTwo and the first label is
    // filled, but neither panel appears.
    const LibraryCase cases[] = {
        {0, 3, 1, 3, 0, 0, true, false, State::LibraryOne, "+4", ""},
        {1, 2, 0, 3, 0, 0, true, false, State::LibraryOne, "+2", ""},
        {0, 3, 1, 1, 2, 2, true, true, State::LibraryTwo, "+4", "+4"},
        {1, 5, 0, 0, 1, 0, true, true, State::LibraryTwo, "+5", "+1"},
        {0, 3, 0, 9, 1, 1, false, false, State::LibraryTwo, "+3", ""},
    };
    for (const LibraryCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind1 << "/" << c.kind2);
        Avatar3D* figure = Figure(piecestest::kLordGrade1, 1);
        // Shown by hand first, so that the check below proves the library takes the recovery panel
        // away.
        figure->GetRecoveryCenterNode()->setVisible(true);
        figure->TakeLibraryAbility(c.kind1, c.value1, c.bonus1, c.kind2, c.value2, c.bonus2);
        EXPECT_EQ(figure->GetLibraryNode()->isVisible(), c.first);
        EXPECT_EQ(figure->GetLibraryDoubleNode()->isVisible(), c.second);
        EXPECT_FALSE(figure->GetRecoveryCenterNode()->isVisible());
        EXPECT_EQ(figure->GetState(), c.state);
        EXPECT_EQ(figure->GetLibraryAbilityLabel()->getString(), c.firstText);
        // The colour follows the first kind: yellow-green for 0 and cyan otherwise.
        EXPECT_EQ(figure->GetLibraryAbilityLabel()->getColor(),
                  c.kind1 == 0 ? engine::Color3B(200, 210, 0) : engine::Color3B(0, 255, 255));
        EXPECT_EQ(figure->GetLibraryAbilitySecondLabel()->getString(), c.secondText);
        map_->removeChild(figure);
    }
}

TEST_F(AvatarTest, TheCentresAndTheCasinoShowTheirValues) {
    Avatar3D* figure = Figure(piecestest::kLordGrade1, 1);
    figure->TakeRecoveryCenter(30);
    EXPECT_EQ(figure->GetRecoveryHealthLabel()->getString(), "+30");
    EXPECT_TRUE(figure->GetRecoveryCenterNode()->isVisible());
    EXPECT_EQ(figure->GetState(), State::RecoveryCenter);
    // The poison centre writes to the recovery centre's label. The minus comes from the number
    // itself, while a gain gets a plus put in front.
    figure->TakePoisonCenter(-12);
    EXPECT_EQ(figure->GetRecoveryHealthLabel()->getString(), "-12");
    EXPECT_EQ(figure->GetState(), State::Sad);
    figure->TakeCasino(12500);
    // The reward is printed with a comma between the thousands.
    EXPECT_EQ(figure->GetRewardMilitaryLabel()->getString(), "12,500");
    EXPECT_EQ(figure->GetState(), State::CasinoResult);
    EXPECT_EQ(figure->GetCurrentTimeline(), Avatar::kCasino);
    figure->ActiveArtifice(2);
    // Compared with the text manager's entry and not a fixed word, so the check holds whatever the
    // text says.
    EXPECT_EQ(figure->GetArtificeName()->getString(), TextManager::Instance()->GetText("artifice_name_2"));
    EXPECT_EQ(figure->GetState(), State::CasinoResult) << "the artifice leaves the state";
}

TEST_F(AvatarTest, TheOwnPieceSoundsOnlyWhenItsTurnComes) {
    SoundManager::Instance()->InitializeFromJSON(SoundManager::kSoundListFile);
    AddPlayer(1, piecestest::kLordGrade1, 0);
    AddPlayer(2, piecestest::kLordGrade1, 1);
    SetCurrent(1);
    auto played = [] {
        int count = 0;
        for (const engine::AudioCall& call : engine::AudioEngine::getInstance().takeRecording())
            if (call.name == "playEffect") ++count;
        return count;
    };
    struct Case {
        int player;
        bool own;
        int sounds;
    };
    // Throws away what was recorded during the setup, so the first row counts its own sounds
    // alone.
    played();
    // Each row after the first changes one condition. Player 1 has the turn and owns the piece, so
    // one sound plays; the own piece of player 2, whose turn it is not, stays silent, and so does
    // a piece of player 1 that is not one's own.
    for (const Case& c : {Case{1, true, 1}, Case{2, true, 0}, Case{1, false, 0}}) {
        Avatar3D* figure = Figure(piecestest::kLordGrade1, 1, c.player);
        figure->SetIsOwnPiece(c.own);
        // The match view goes in before the state, because the sound depends on whose turn it is
        // when Ready is set.
        figure->SetMatch(&matchView_);
        figure->SetState(State::Ready);
        EXPECT_EQ(played(), c.sounds) << "player " << c.player << " own " << c.own;
        map_->removeChild(figure);
    }
}

TEST_F(AvatarTest, ATimelineTheFileLacksStillEndsOnTheNextFrame) {
    // A figure file with only the idle timeline.
    const std::string layout = R"({"root": {"type": "Layer", "class": "Avatar3D"},
        "sequences": [{"name": "character", "length": 1.0}]})";
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    // Ties the class name in the layout text to the type, so that the reader builds an Avatar3D as
    // the root.
    library->registerClass<Avatar3D>("Avatar3D");
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    // Gives null when the root turns out to be another type, which the next check catches.
    auto* figure = dynamic_cast<Avatar3D*>(
        reader->readNodeGraphFromData(layout.data(), layout.size(), nullptr, engine::Size(800, 480)));
    ASSERT_NE(figure, nullptr);
    map_->addChild(figure);
    figure->SetState(State::MoveStart);
    // The name is recorded although the file has no such timeline to play.
    EXPECT_EQ(figure->GetCurrentTimeline(), Avatar::kStart);
    EXPECT_FALSE(figure->IsReady()) << "not inside the call";
    harness_.step(2);
    // The ready flag comes from a timeline's end, so one that could never end would hold the piece
    // back for good. The missing timeline is therefore treated as ending a frame later, not inside
    // SetState, so callers see the same order as with a complete file.
    EXPECT_TRUE(figure->IsReady()) << "the piece is not left waiting";
    figure->SetState(State::MoveEnd);
    harness_.step(2);
    EXPECT_TRUE(figure->IsLanded());
}

TEST_F(AvatarTest, TheDestinationFlagTakesItsColourAndMarksTheCell) {
    // Must exist before Load, since the picture names are asked for while the flag is being built.
    engine::testing::FrameLookupRecorder lookups;
    TargetFlag* flag = TargetFlag::Load(2, map_);
    ASSERT_NE(flag, nullptr);
    for (int n = 1; n <= TargetFlag::kFlags; ++n) {
        ASSERT_NE(flag->GetFlag(n), nullptr);
        // Colour 2 asks for the pictures numbered 3, both for the flags and for the focus ring
        // checked below, so colours count from 0 and file names from 1.
        EXPECT_TRUE(lookups.wasAsked("ingame_flag_color3_0" + std::to_string(n) + ".png")) << n;
    }
    EXPECT_TRUE(lookups.wasAsked("ingame_focus_bg_03.png"));
    map_->addChild(flag);
    // Hides the flag first, so that its being visible after Targetting is that call's doing.
    flag->FadeOut();
    flag->Targetting(Vec2(120, 40), 3400);
    EXPECT_TRUE(flag->isVisible());
    EXPECT_EQ(flag->getPosition(), Vec2(120, 40));
    EXPECT_EQ(flag->getZOrder(), 3400);
    EXPECT_EQ(flag->GetCurrentTimeline(), TargetFlag::kTargetingTimeline);
    flag->FadeOut();
    // No frame is stepped in between, so the flag is hidden within the call itself.
    EXPECT_FALSE(flag->isVisible());
}

struct SuffixCase {
    int kind;
    int value;
    const char* suffix;
};

TEST_F(AvatarTest, TheFortuneFaceChoosesTheResultTimeline) {
    // Kind 1 is the one that depends on the value here: 4 gives Quick, 5 and 6 give RedHorse, and
    // 3 and 7 give nothing. Each kind from 2 to 7 has its own suffix, and 0, 8 and -1 have none.
    const SuffixCase cases[] = {
        {1, 4, "Quick"},    {1, 5, "RedHorse"},  {1, 6, "RedHorse"},    {1, 3, ""},
        {1, 7, ""},         {2, 0, "OneMore"},   {3, 9, "GoodFortune"}, {4, 0, "MisFortune"},
        {5, 1, "Artifice"}, {6, 0, "Volunteer"}, {7, 0, "Poison"},      {0, 4, ""},
        {8, 0, ""},         {-1, 0, ""},
    };
    for (const SuffixCase& c : cases)
        EXPECT_EQ(DiceInWorld::ResultSuffix(c.kind, c.value), c.suffix) << c.kind << "/" << c.value;

    // The shipped dice 1: faces 1-2 move 1 and 2, 3 draw, 4 good fortune, 5 misfortune, 6 one more.
    DiceInWorld* dice = DiceInWorld::Load(map_);
    ASSERT_NE(dice, nullptr);
    map_->addChild(dice, DiceInWorld::kZOrder);
    EXPECT_FALSE(dice->isVisible());
    // The timeline's name is "Open" followed by the suffix of the face, so face 1, a plain move
    // with no suffix, runs "Open" itself.
    const std::pair<int, const char*> faces[] = {{4, "OpenGoodFortune"}, {6, "OpenOneMore"}, {1, "Open"}};
    for (const auto& face : faces) {
        // The last argument is the fortune face, and giving one brings the third dice into view.
        dice->Set(1, 3, 5, face.first);
        EXPECT_TRUE(dice->GetThirdDice()->isVisible());
        dice->Show();
        EXPECT_TRUE(dice->isVisible());
        EXPECT_EQ(dice->GetAnimations()->getRunningSequenceName(), face.second) << "face " << face.first;
    }
    harness_.step(1);
    dice->Hide();
    // Hide fades the dice over time, and 0.6 seconds is enough for the opacity to reach 0.
    harness_.stepSeconds(0.6);
    EXPECT_EQ(dice->GetFirstDice()->getOpacity(), 0);
    // Without a fortune face: the two dice, no result timeline.
    dice->GetAnimations()->stopSequence();
    dice->Set(1, 2, 2, 0);
    dice->Show();
    EXPECT_FALSE(dice->GetThirdDice()->isVisible());
    // The earlier Hide left the opacity at 0, so showing again has to bring it back to full.
    EXPECT_EQ(dice->GetFirstDice()->getOpacity(), 255);
    EXPECT_EQ(dice->GetAnimations()->getRunningSequenceName(), "");
}

}  // namespace
