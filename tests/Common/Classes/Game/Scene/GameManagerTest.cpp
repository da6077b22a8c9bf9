// The game session: the match set up for each mode, the seats' screen positions, the one frame in which
// loading ends, the end of a match, and the collaborators the session gives the match.
#include <gtest/gtest.h>

#include <set>

#include "Common/Classes/Game/Communication/ScenarioListener.h"
#include "Common/Classes/Game/Communication/TutorialListener.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Models/GamePlayers.h"
#include "Common/Classes/Game/Models/Map/BoardCastles.h"
#include "Common/Classes/Game/Models/PlayerLayer.h"
#include "Common/Classes/Game/Scene/BoardPresentation.h"
#include "Common/Classes/Game/Scene/MapTileLayer.h"
#include "Common/Classes/Game/Scene/SessionFakes.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Common/Classes/Game/State/WritableGameDataAccessor.h"
#include "Engine/Scene/Director.h"

namespace {

using session_test::SessionTest;

// ---- offline set-up

struct SeatExpect {
    // The player index: 100 is the user and the computer seats count up from 101. The remaining
    // fields are what the set-up must have stored for that seat.
    int index;
    int type;
    int colour;
    int position;
    int cup;
    int cupLevel;
    int dice;
};

// One offline match and everything expected of its seats. The order of the seats is itself
// checked, as it must equal the match's turn order.
struct ScenarioCase {
    int gameId;
    std::vector<SeatExpect> seats;  // in turn order
    bool items;                     // the user's three item flags
};

class ScenarioSetUpTest : public SessionTest, public ::testing::WithParamInterface<ScenarioCase> {};

TEST_P(ScenarioSetUpTest, StageRowGivesTheSeats) {
    const ScenarioCase& c = GetParam();
    // Type 0 is a tutorial and 1 a scenario stage, chosen here by id: 1002 gives 0, while 3 and
    // 999 give 1. ReadyGame has to come first, since ReadyForGameData builds the seats for the
    // type and id it was given.
    session()->ReadyGame(c.gameId >= 1000 ? 0 : 1, c.gameId, -1);
    session()->ReadyForGameData();
    ASSERT_TRUE(session()->IsGameDataReady());
    const GamePlayingData& match = *session()->GetPlayingData();
    std::vector<int> order;
    for (const SeatExpect& seat : c.seats)
        order.push_back(seat.index);
    EXPECT_EQ(match.GetGameStatus().GetTurnOrder(), order);
    // The loop below looks up expected seats only, so the size is compared first to catch a seat
    // too many.
    ASSERT_EQ(match.GetPlayerDataMap().size(), c.seats.size());
    for (const SeatExpect& seat : c.seats) {
        const GamePlayerData* player = match.GetPlayerData(seat.index);
        ASSERT_NE(player, nullptr) << seat.index;
        EXPECT_EQ(player->GetType(), seat.type) << seat.index;
        EXPECT_EQ(player->GetColor(), seat.colour) << seat.index;
        EXPECT_EQ(player->GetUiPosition(), seat.position) << seat.index;
        EXPECT_EQ(player->GetCupID(), seat.cup) << seat.index;
        EXPECT_EQ(player->GetCupUpgradeLevel(), seat.cupLevel) << seat.index;
        EXPECT_EQ(player->GetDiceID(), seat.dice) << seat.index;
        const bool user = seat.index == 100;
        EXPECT_EQ(player->HasGinSeng() && player->HasManifesto() && player->HasDoubleLapBonus(),
                  user && c.items);
        EXPECT_EQ(player->GetGeneralList().size(), 5u);
    }
    const GamePlayerData* user = match.GetPlayerData(100);
    EXPECT_EQ(user->GetName(), "Me");
    EXPECT_EQ(user->GetLordData().GetLordID(), 6);
    EXPECT_EQ(user->GetLordData().GetLordLevel(), 4);
    // The lord card keeps the account's cup 3 at level 2 even when the seat plays with another: in
    // the 1002 row the seat itself has cup 1 at level 0.
    EXPECT_EQ(user->GetLordData().GetCupID(), 3);
    EXPECT_EQ(user->GetLordData().GetCupUpgradeLevel(), 2);
    EXPECT_EQ(match.GetPlayerData(101)->GetLordData().GetLordLevel(), 1);
    EXPECT_FALSE(match.GetPlayerData(101)->GetName().empty());
    // At this point the match holds a record for every row of the fortress table. The pre-game
    // step later narrows this to the fortresses on the board.
    EXPECT_EQ(
        static_cast<int>(match.GetFortressDataMap().size()),
        static_cast<int>(DataManager::Instance()->GetTable<FortressData>("fortress")->GetContainer().size()));
}

// The user's seat in the stage rows: cup 3 at level 2 comes from the account. The tutorial rows do
// not use it, because there the user plays with cup 1 at level 0.
const SeatExpect kUser{100, 0, 0, 0, 3, 2, 1};
INSTANTIATE_TEST_SUITE_P(
    Stages, ScenarioSetUpTest,
    ::testing::Values(
        ScenarioCase{1, {kUser, {101, 1, 1, 1, 1, 0, 2}}, false},
        ScenarioCase{
            3, {kUser, {101, 1, 1, 1, 1, 0, 2}, {102, 1, 2, 2, 1, 0, 3}, {103, 1, 3, 3, 1, 0, 4}}, false},
        ScenarioCase{999, {kUser, {101, 1, 1, 1, 1, 0, 2}}, false},  // not a stage: the first row
        ScenarioCase{1002,
                     {{100, 0, 0, 0, 1, 0, 1},
                      {101, 1, 1, 1, 7, 0, 2},
                      {102, 1, 2, 2, 7, 0, 3},
                      {103, 1, 3, 3, 7, 0, 4}},
                     false},
        ScenarioCase{1004,
                     {{100, 0, 0, 0, 1, 0, 1},
                      {101, 1, 1, 1, 1, 0, 2},
                      {102, 1, 2, 2, 1, 0, 3},
                      {103, 1, 3, 3, 1, 0, 4}},
                     true}));

TEST_F(SessionTest, TheUsersGeneralsAreTheDeckWithTheirTrainingAndTheLordsPartners) {
    // Only the first slot is set by hand, so general 11 becomes a lord's partner. It is also in
    // the deck, which lets one match show a plain general and a partner side by side.
    services_.account.lordCard.generalSlots[0] = 11;  // slots 1 and 2: the lord's defaults 7 and 8
    session()->ReadyGame(1, 1, -1);
    session()->ReadyForGameData();
    const GamePlayingData& match = *session()->GetPlayingData();
    EXPECT_EQ(match.GetPlayerData(100)->GetGeneralList(), (std::vector<int>{10, 11, 12, 13, 14}));
    // The deck entries are different numbers from the general ids: entry 50 stands at the place of
    // general 10, entry 54 at that of general 14. Both lists must keep the same order.
    EXPECT_EQ(session()->GetDeckEntries(), (std::vector<int>{50, 51, 52, 53, 54}));
    // General 10 (113 HP, 56, 80) with class 2 level 3 (+6, +2, +2).
    const GameGeneralData* plain = match.GetGeneralData(100, 10);
    ASSERT_NE(plain, nullptr);
    // Training is added to the base values: 113 + 6 = 119, 56 + 2 = 58 and 80 + 2 = 82. The
    // maximum rises with the current HP, so the general starts the match at full health.
    EXPECT_EQ(plain->GetHP(), 119);
    EXPECT_EQ(plain->GetMaxHP(), 119);
    EXPECT_EQ(plain->GetStrength(), 58);
    EXPECT_EQ(plain->GetIntellect(), 82);
    EXPECT_EQ(plain->GetClass(), 2);
    EXPECT_EQ(plain->GetLevel(), 3);
    EXPECT_EQ(plain->GetLordPartner(), 0);
    // General 11 is assigned to the lord: its second set (140, 88, 51) plus the training.
    const GameGeneralData* partner = match.GetGeneralData(100, 11);
    // The same training now goes on top of the partner values: 140 + 6 = 146, 88 + 2 = 90 and 51 +
    // 2 = 53.
    EXPECT_EQ(partner->GetHP(), 146);
    EXPECT_EQ(partner->GetStrength(), 90);
    EXPECT_EQ(partner->GetIntellect(), 53);
    EXPECT_EQ(partner->GetLordPartner(), 1);
    // A computer seat takes its lord's generals unchanged, class 1 and level 1.
    const GamePlayerData* computer = match.GetPlayerData(101);
    // Which generals the computer has depends on its lord, so the test takes the first of its list
    // instead of naming an id.
    const int first = computer->GetGeneralList().front();
    const GameGeneralData* theirs = match.GetGeneralData(101, first);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(theirs->GetClass(), 1);
    EXPECT_EQ(theirs->GetLordPartner(), 0);
}

TEST_F(SessionTest, TheSiegeTutorialPlaysTheLordsOwnGenerals) {
    session()->ReadyGame(0, 1002, -1);
    session()->ReadyForGameData();
    const GamePlayingData& match = *session()->GetPlayingData();
    EXPECT_EQ(match.GetPlayerData(100)->GetGeneralList(), (std::vector<int>{6, 7, 8, 9, 10}));
    // Here the entries equal the general ids, unlike the stage match where they are 50 to 54: the
    // account's deck is left out altogether. Class 1 below shows that its training is left out
    // too.
    EXPECT_EQ(session()->GetDeckEntries(), (std::vector<int>{6, 7, 8, 9, 10}));
    EXPECT_EQ(match.GetGeneralData(100, 6)->GetClass(), 1);
}

TEST_F(SessionTest, TutorialsBeginAtTheirFixedSeatAndStagesAtARandomOne) {
    struct Case {
        int type;
        int gameId;
        long draw;
        int first;
    };
    // Returns the number set by the current case for each draw, so that a random first seat
    // becomes predictable. It is declared before the scope that installs it and therefore outlives
    // that scope.
    class FixedDraw : public SystemRandomSource {
    public:
        long value = 0;
        long Lrand48() override { return value; }
    } source;
    ScopedRandomSource scoped(&source);
    // Stage 3 has four seats, so draw 3 gives seat 3 and draw 6 gives 6 % 4 = 2. The tutorial
    // draws are picked to disagree with the fixed seat: tutorial 1001 starts at 1 on a draw of 0,
    // and 1002 starts at 0 on a draw of 3.
    for (Case c : {Case{0, 1001, 0, 1}, Case{0, 1002, 3, 0}, Case{0, 1004, 1, 0}, Case{1, 3, 3, 3},
                   Case{1, 3, 6, 2}}) {
        source.value = c.draw;
        // The session is reused between cases, so the previous match is cleared before the next is
        // set up.
        session()->Clear();
        session()->ReadyGame(c.type, c.gameId, -1);
        session()->ReadyForGameData();
        const GameStatus& status = session()->GetPlayingData()->GetGameStatus();
        EXPECT_EQ(status.GetFirstOrder(), c.first) << c.gameId << " draw " << c.draw;
        EXPECT_EQ(status.GetCurrentOrder(), c.first) << c.gameId;
    }
}

TEST_F(SessionTest, EachModeTakesItsListener) {
    struct Case {
        int type;
        GameCommunicator::EListener::Type listener;
    };
    for (Case c :
         {Case{0, GameCommunicator::EListener::Tutorial}, Case{1, GameCommunicator::EListener::Scenario}}) {
        session()->Clear();
        session()->ReadyGame(c.type, c.type == 0 ? 1001 : 1, -1);
        session()->ReadyForGameData();
        // The listener decides who answers the match's requests, so it must follow the game type.
        // The rules must have been made for that same type and initialised exactly once, not again
        // for each set-up step.
        EXPECT_EQ(session()->GetGameCommunicator()->GetListenerType(), c.listener);
        ASSERT_NE(rules(), nullptr);
        EXPECT_EQ(rules()->gameType, c.type);
        EXPECT_EQ(rules()->initialized, 1);
    }
}

// ---- seats' screen positions

struct PositionCase {
    int players;
    // The place of the local player within the turn order, counted from zero. It is not a player
    // index such as 200.
    int local;  // local turn-order position
    std::vector<int> positions;
    std::vector<int> expected;  // by turn-order position
};

class UiPositionTest : public SessionTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(UiPositionTest, TheLocalSeatIsBottomRightAndTheOthersFollowInTurnOrder) {
    const PositionCase& c = GetParam();
    GamePlayingData& match = *session()->GetPlayingData();
    std::vector<int> order;
    for (int i = 0; i < c.players; ++i) {
        order.push_back(200 + i);
        match.AddPlayerData(GamePlayerData(200 + i, 2, 1000, i, 4));
    }
    // The turn order is written straight into the match, because no ReadyGame runs here. It and
    // the local position must both be in place before FillPlayerUIPos, which hands out the
    // positions relative to them.
    match.GetGameStatus() = GameStatus(0, 0, order);
    session()->SetLocalTurnOrderPosition(c.local);
    session()->FillPlayerUIPos(c.positions);
    for (int i = 0; i < c.players; ++i) {
        EXPECT_EQ(match.GetPlayerData(order[static_cast<std::size_t>(i)])->GetUiPosition(),
                  c.expected[static_cast<std::size_t>(i)])
            << "order position " << i;
    }
}

// The list of positions starts at the local seat and wraps round the turn order. With three
// players and local place 2, that place gets 2, place 0 gets 0 and place 1 gets 1, hence {0, 1,
// 2}. In the last row four players share a list of three: places 1, 2 and 3 take 2, 0 and 1, and
// place 0, left without an entry of its own, gets 2 again.
INSTANTIATE_TEST_SUITE_P(Seats, UiPositionTest,
                         ::testing::Values(PositionCase{2, 0, {2, 0, 1}, {2, 0}},
                                           PositionCase{2, 1, {2, 0, 1}, {0, 2}},
                                           PositionCase{3, 0, {2, 0, 1}, {2, 0, 1}},
                                           PositionCase{3, 2, {2, 0, 1}, {0, 1, 2}},
                                           PositionCase{4, 0, {2, 3, 0, 1}, {2, 3, 0, 1}},
                                           PositionCase{4, 3, {2, 3, 0, 1}, {3, 0, 1, 2}},
                                           PositionCase{4, 1, {2, 0, 1}, {2, 2, 0, 1}}));

// ---- the frame

TEST_F(SessionTest, UpdateGameAnswersZeroInExactlyOneFrameAndPreGameRunsTheFrameAfter) {
    session()->ReadyGame(1, 1, -1);
    session()->LoadGameResource(RunPlayParent());
    int zeros = 0;
    int loadedFrame = -1;
    int preGameFrame = -1;
    // The loop runs its full 450 frames and does not stop once loading is reported, because a
    // second report in a later frame is exactly what must not happen.
    for (int frame = 1; frame <= 45 * 10; ++frame) {
        harness_.step(1);
        if (session()->UpdateGame(kFrame) == GameManager::UPDATE_LOADED) {
            ++zeros;
            loadedFrame = frame;
            // The pre-game step must still be open in the frame that reports the end of loading.
            // The caller uses this frame to start the game, and the step follows on the next
            // update.
            EXPECT_FALSE(session()->IsPreGameDone());
            session()->StartGame();
        }
        // Records the first frame only: the flag stays set, and later frames would otherwise
        // overwrite the number.
        if (preGameFrame < 0 && session()->IsPreGameDone()) preGameFrame = frame;
    }
    EXPECT_EQ(zeros, 1);
    EXPECT_EQ(preGameFrame, loadedFrame + 1);
    EXPECT_TRUE(session()->IsResourceLoaded());
    EXPECT_TRUE(session()->IsPanelRefresh());
    ASSERT_NE(rules(), nullptr);
    EXPECT_EQ(rules()->started, 1);
    EXPECT_GT(rules()->updates, 0);
    // The factory logs each object it makes, so this checks the order of creation as well as that
    // each was made once.
    EXPECT_EQ(objects_.log, (std::vector<std::string>{"guide", "hud", "dice"}));
    // The pieces: one per seat in player-index order, the account's marked, hidden on the start cell.
    const _GAMEOBJECT_SET* objects = session()->GetObjectSet();
    GamePlayers* pieces = session()->GetPieces();
    ASSERT_NE(pieces, nullptr);
    // The set holds interface pointers. The cast turns the concrete object into the same interface
    // before the addresses are compared.
    EXPECT_EQ(objects->gamePlayers, static_cast<IGamePieces*>(pieces));
    std::vector<int> added;
    for (const auto& entry : pieces->GetPlayers()) {
        added.push_back(entry.first);
        EXPECT_EQ(entry.second->IsLocal(), entry.first == 100) << entry.first;
        EXPECT_FALSE(entry.second->isVisible()) << entry.first;
        EXPECT_EQ(entry.second->GetTileCoord(), objects->mapLogic->getStartCell()) << entry.first;
    }
    EXPECT_EQ(added, (std::vector<int>{100, 101}));
    // Two, because stage 1 has two seats: the display must be filled after all of them exist.
    EXPECT_EQ(objects_.hud->filledWith, 2u);
    EXPECT_GT(objects_.hud->refreshes, 0);
    EXPECT_EQ(objects_.diceMapLayer, objects->mapLayer);
    EXPECT_EQ(objects->diceBoard, static_cast<IDiceBoard*>(objects_.dice));
    EXPECT_EQ(objects->camera, static_cast<IBoardCamera*>(Camera::Instance()));
    EXPECT_EQ(objects->session, static_cast<IGameSession*>(session()));
}

// The rules reach the session through the set: the flags they share are the session's own.
TEST_F(SessionTest, TheSetsSessionIsTheGameSession) {
    // Taken before ReadyGame, so the checks below also show that the reference in the set stays
    // good while a match is set up.
    IGameSession& rules = session()->GetObjectSet()->Session();
    ASSERT_EQ(&rules, static_cast<IGameSession*>(session()));
    session()->ReadyGame(1, 3, -1);
    EXPECT_EQ(rules.GetGameType(), IGameSession::EGameType::Scenario);
    EXPECT_EQ(rules.GetGameId(), 3);
    EXPECT_EQ(rules.GetGameCommunicator(), session()->GetGameCommunicator());
    // Written through the interface and read from the session. The automatic dice and the cube
    // flag below go the other way, so a copy kept on either side would show.
    rules.SetPanelRefresh(true);
    EXPECT_TRUE(session()->IsPanelRefresh());
    rules.SetPanelRefresh(false);
    EXPECT_FALSE(session()->IsPanelRefresh());
    session()->SetAutoDice(true);
    EXPECT_TRUE(rules.IsAutoDice());
    session()->SetCubePending(true);
    EXPECT_TRUE(rules.IsCubePending());
    rules.SetAfterMatchDestination(4);
    rules.SetReviewInfo();
    EXPECT_EQ(session()->GetAfterMatchDestination(), 4);
    EXPECT_TRUE(session()->IsReviewPending());
    rules.EndGame();
    EXPECT_FALSE(rules.IsCubePending()) << "a new match waits for no cube reward";
    EXPECT_EQ(rules.GetGameType(), IGameSession::EGameType::None);
}

// The rules drive the real pieces through the set: each call reaches the player's own piece.
TEST_F(SessionTest, TheSetsPiecesAreTheRealPiecesOfTheMatch) {
    session()->ReadyGame(1, 1, -1);
    session()->LoadGameResource(RunPlayParent());
    // The pieces are made during loading, so the set has none to offer until this has succeeded.
    ASSERT_GT(UpdateUntilLoaded(), 0);
    IGamePieces& pieces = session()->GetObjectSet()->Pieces();
    PlayerLayer* mine = session()->GetPieces()->GetPlayer(100);
    PlayerLayer* other = session()->GetPieces()->GetPlayer(101);
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(other, nullptr);
    // Both pieces start with the opposite of what PrepareForArrival sets. A change on piece 100 is
    // then visible, and so is any accidental change on piece 101.
    for (PlayerLayer* piece : {mine, other}) {
        piece->SetIsFirstCell(true);
        piece->SetIsCellActionStart(false);
    }
    pieces.PrepareForArrival(100);
    EXPECT_FALSE(mine->GetIsFirstCell());
    EXPECT_TRUE(mine->GetIsCellActionStart());
    EXPECT_TRUE(other->GetIsFirstCell());
    EXPECT_FALSE(other->GetIsCellActionStart());
    pieces.SetIsMatengPassive(101, true);
    EXPECT_TRUE(pieces.GetIsMatengPassive(101));
    EXPECT_FALSE(pieces.GetIsMatengPassive(100));
    EXPECT_EQ(pieces.GetStatus(100), IGamePieces::kIdle);
    EXPECT_EQ(pieces.getCurCellTileCoord(101), session()->GetObjectSet()->mapLogic->getStartCell());
    SpeechManager::Instance()->SetLayer(RunPlayParent());
    // The next id is read before speaking, so the test knows which bubble to expect without
    // assuming that the numbering starts afresh.
    const int first = SpeechManager::Instance()->GetNextId();
    pieces.Speak(101, "hello", 2, 0.0f);
    ASSERT_EQ(SpeechManager::Instance()->GetRunningIds(), (std::vector<int>{first}));
    // Index 999 has no seat in the match. The call must pass without effect, so the count stays at
    // the one bubble from before.
    pieces.Speak(999, "nobody", 2, 0.0f);
    EXPECT_EQ(SpeechManager::Instance()->GetRunningIds().size(), 1u) << "no piece, no bubble";
}

TEST_F(SessionTest, TouchesBeforeLoadingReachNoRules) {
    session()->ReadyGame(1, 1, -1);
    session()->LoadGameResource(RunPlayParent());
    harness_.step(1);
    session()->UpdateGame(kFrame);
    session()->DeliveryTouchesBegan({});
    // The rules already exist at this point. The count of zero therefore means that the session
    // held the touch back during loading, not that there was nobody to receive it.
    ASSERT_NE(rules(), nullptr);
    EXPECT_EQ(rules()->touches, 0);
    ASSERT_GT(UpdateUntilLoaded(), 0);
    session()->DeliveryTouchesBegan({});
    EXPECT_EQ(rules()->touches, 1);
}

TEST_F(SessionTest, TheOfflinePreGameAddsTheLibrariesOfTheBoard) {
    session()->ReadyGame(1, 1, -1);
    session()->LoadGameResource(RunPlayParent());
    ASSERT_GT(UpdateUntilLoaded(), 0);
    // Loading has just been reported, and the pre-game step belongs to the frame after it. Without
    // this extra update the libraries would not have been added yet.
    harness_.step(1);
    session()->UpdateGame(kFrame);
    ASSERT_TRUE(session()->IsPreGameDone());
    GamePlayingData& match = *session()->GetPlayingData();
    const std::vector<int> libraries = session()->GetObjectSet()->mapLogic->getLibraryIndex();
    EXPECT_EQ(match.GetLibraryDataContainer().size(), libraries.size());
    EXPECT_NE(match.GetImportantFortressCount(), -1);
    const std::vector<int>& ids = session()->GetObjectSet()->mapLogic->getFortressIds();
    // The board may list a fortress id more than once, while the match keeps one record per id, so
    // the ids are reduced to a set before counting. The full table loaded at set-up has shrunk to
    // this board's fortresses.
    EXPECT_EQ(match.GetFortressDataMap().size(), std::set<int>(ids.begin(), ids.end()).size());
}

TEST_F(SessionTest, EndGameThenReadyGameStartsClean) {
    session()->ReadyGame(1, 3, -1);
    session()->LoadGameResource(RunPlayParent());
    ASSERT_GT(UpdateUntilLoaded(), 0);
    // These two must be present first; otherwise finding them null after EndGame would prove
    // nothing.
    EXPECT_NE(EffectManager::Instance()->GetWorldLayer(), nullptr);
    EXPECT_NE(getGlobalTileMap(), nullptr);
    session()->EndGame();
    // The set itself survives the end of a match and only its slots are emptied. The same holds
    // for the playing data and the communicator, which are asked again below.
    const _GAMEOBJECT_SET* objects = session()->GetObjectSet();
    EXPECT_EQ(objects->mapLogic, nullptr);
    EXPECT_EQ(objects->mapLayer, nullptr);
    EXPECT_EQ(objects->inGameUI, nullptr);
    EXPECT_EQ(objects->gamePlayers, nullptr);
    EXPECT_EQ(session()->GetPieces(), nullptr);
    EXPECT_EQ(objects->diceBoard, nullptr);
    EXPECT_EQ(objects->alertGuideUI, nullptr);
    EXPECT_EQ(session()->GetRules(), nullptr);
    EXPECT_EQ(session()->GetGameType(), GameManager::EGameType::None);
    EXPECT_EQ(session()->GetGameCommunicator()->GetListenerType(), GameCommunicator::EListener::None);
    EXPECT_TRUE(session()->GetPlayingData()->GetPlayerDataMap().empty());
    EXPECT_TRUE(session()->GetPlayingData()->GetFortressDataMap().empty());
    EXPECT_EQ(EffectManager::Instance()->GetWorldLayer(), nullptr);
    EXPECT_EQ(EffectManager::Instance()->GetScreenLayer(), nullptr);
    EXPECT_EQ(SpeechManager::Instance()->GetLayer(), nullptr);
    EXPECT_EQ(getGlobalTileMap(), nullptr);
    EXPECT_EQ(Camera::Instance()->GetBoardLayer(), nullptr) << "the camera forgot the board";
    EXPECT_EQ(objects->camera, nullptr);

    // The first match had four seats and this one has two, so a seat left over from it would show
    // up in the count.
    session()->ReadyGame(1, 1, -1);
    session()->LoadGameResource(RunPlayParent());
    ASSERT_GT(UpdateUntilLoaded(), 0);
    EXPECT_EQ(session()->GetPlayingData()->GetPlayerDataMap().size(), 2u)
        << "no seat of the first match left";
    EXPECT_EQ(rules_.size(), 2u);
    // Each match gets rules of its own. These have not been started, because loading alone does
    // not do it: the owner of the session has to call StartGame.
    EXPECT_EQ(rules()->started, 0);
}

// The end of a match forgets a result still marked pending (an end screen gone with its cube unshown), so
// that the next match's end does not wait for it; the automatic-play setting stays as the player left it.
TEST_F(SessionTest, EndGameDropsAPendingResultAndKeepsAutomaticPlay) {
    session()->ReadyGame(1, 3, -1);
    session()->LoadGameResource(RunPlayParent());
    ASSERT_GT(UpdateUntilLoaded(), 0);
    session()->SetResultPending(true);
    session()->SetAutoDice(true);
    session()->EndGame();
    EXPECT_FALSE(session()->IsResultPending());
    EXPECT_TRUE(session()->IsAutoDice());
    // Ending the match does not reset this setting, so the test puts it back by hand.
    session()->SetAutoDice(false);
}

TEST_F(SessionTest, TheSessionSeedsTheMatchRandomSourceAtInitialize) {
    // Answers a fixed time and notes each seed instead of applying it, which ties the seed to the
    // clock: the time 4242 must arrive as the seed 4242, once.
    class Recording : public SystemRandomSource {
    public:
        std::time_t Time() override { return 4242; }
        void Srand48(long seed) override { seeds.push_back(seed); }
        std::vector<long> seeds;
    } source;
    // Must be in force before Initialize, because that call is the one that seeds.
    ScopedRandomSource scoped(&source);
    session()->Initialize();
    EXPECT_EQ(source.seeds, (std::vector<long>{4242}));
}

// ---- the collaborators

TEST_F(SessionTest, EverySlotOfTheCommunicatorAnswers) {
    const auto& listeners = session()->GetGameCommunicator()->GetListeners();
    ASSERT_EQ(listeners.size(), 4u);
    EXPECT_NE(dynamic_cast<LocalListener*>(listeners[0]), nullptr);
    // The server's slot is checked by what it is not: it must hold a listener that answers, since
    // a request left without a reply would keep the match waiting.
    EXPECT_EQ(dynamic_cast<SilentListener*>(listeners[1]), nullptr);
    EXPECT_NE(dynamic_cast<TutorialListener*>(listeners[2]), nullptr);
    EXPECT_NE(dynamic_cast<ScenarioListener*>(listeners[3]), nullptr);
    // Without the networking layer the game server's slot refuses with a rest, so nothing waits.
    GameCommunicator& communicator = *session()->GetGameCommunicator();
    communicator.SetListenerType(GameCommunicator::EListener::Server);
    communicator.RequestDiceNumber(100, false, 0, 0);
    // The refusal is queued like any other reply, so it counts as pending until the communicator
    // is next run.
    EXPECT_EQ(communicator.PendingReplyCount(), 1u);
}

TEST_F(SessionTest, TheRulesOnTheDeviceSeeTheMatchTheBoardAndThePieces) {
    session()->ReadyGame(1, 1, -1);
    session()->LoadGameResource(RunPlayParent());
    ASSERT_GT(UpdateUntilLoaded(), 0);
    // Collects the kind of each reply in order and keeps the path of a dice reply, which the base
    // type does not offer. It lives on the stack, so it must be unregistered before the test ends.
    class Replies : public GameCommunicator::ICommunicatinoObserver {
    public:
        void OnReplied(EReply::Type kind, std::shared_ptr<IReplyData> data) override {
            kinds.push_back(kind);
            if (auto* dice = dynamic_cast<DiceNumberReplyData*>(data.get())) path = dice->path;
        }
        std::vector<int> kinds;
        ReplyPath path;
    } replies;
    GameCommunicator& communicator = *session()->GetGameCommunicator();
    communicator.RegisterObserver(&replies);
    // The stage's rules answer a throw (a refusal would be a rest: no seat or no piece).
    communicator.RequestDiceNumber(100, false, 0, 0);
    // A request only queues its reply; observers hear of it when the communicator is run. Each
    // request in this test is therefore followed by this call.
    communicator.Procceed();
    ASSERT_EQ(replies.kinds, (std::vector<int>{EReply::DiceNumber}));
    // The plain rules walk the throw on the match's board from the piece's cell.
    communicator.SetListenerType(GameCommunicator::EListener::Local);
    communicator.RequestDiceNumber(100, false, 0, 0);
    communicator.Procceed();
    communicator.UnregisterObserver(&replies);
    ASSERT_EQ(replies.kinds.size(), 2u);
    EXPECT_EQ(replies.kinds.back(), EReply::DiceNumber);
    // A path can only be walked with the board and the piece's cell at hand, so a filled one shows
    // that the plain rules reach both.
    EXPECT_FALSE(replies.path.empty());
    // Between matches the rules see no match.
    session()->EndGame();
    // Ending the match sets the listener back to none, so the local rules have to be chosen again
    // before they can be asked.
    communicator.SetListenerType(GameCommunicator::EListener::Local);
    communicator.RegisterObserver(&replies);
    communicator.RequestDiceNumber(100, false, 0, 0);
    communicator.Procceed();
    communicator.UnregisterObserver(&replies);
    // With no match to look at, the local rules still reply, but with a cancel in place of a
    // throw. The caller is thus never left waiting.
    EXPECT_EQ(replies.kinds.back(), EReply::Cancel);
}

TEST_F(SessionTest, TheBoardGetsItsCastlesAndTheEffectsTheirLayers) {
    session()->ReadyGame(1, 1, -1);
    session()->LoadGameResource(RunPlayParent());
    ASSERT_GT(UpdateUntilLoaded(), 0);
    const _GAMEOBJECT_SET* objects = session()->GetObjectSet();
    ASSERT_NE(objects->mapLogic, nullptr);
    BoardPresentation* presentation = session()->GetLoader()->GetBoardPresentation();
    ASSERT_NE(presentation, nullptr);
    // Walks the ids the board itself reports, so the test holds for whatever fortresses the map
    // contains.
    for (int id : objects->mapLogic->getFortressIds()) {
        EXPECT_NE(presentation->Castles().castleOf(id), nullptr) << id;
    }
    EXPECT_EQ(EffectManager::Instance()->GetWorldLayer(), objects->mapLayer);
    EXPECT_EQ(session()->GetPlayingData()->Board(), objects->mapLogic);
}

TEST_F(SessionTest, ABoardThatCannotBeLoadedEndsTheMatch) {
    ui_test::AddFixtureSearchPath();
    const char* source = std::getenv("MORVEL_SOURCE_DIR");
    engine::FileUtils::getInstance().addSearchPath(std::string(source) +
                                                   "/tests/Common/Classes/Game/Scene/fixtures/broken/");
    session()->ReadyGame(1, 1, -1);  // stage 1's map/board_01.tmx is broken here
    session()->LoadGameResource(RunPlayParent());
    int aborted = 0;
    // Runs on for 360 frames whatever the result, to show that the failure is reported once and
    // that no later frame claims the board was loaded.
    for (int frame = 0; frame < 45 * 8; ++frame) {
        harness_.step(1);
        const int result = session()->UpdateGame(kFrame);
        EXPECT_NE(result, GameManager::UPDATE_LOADED);
        if (result == GameManager::UPDATE_ABORTED) ++aborted;
    }
    EXPECT_EQ(aborted, 1);
    // The session cleans up by itself here: the test never calls EndGame, yet the type, the board,
    // the loading page and the global map must all be gone.
    EXPECT_EQ(session()->GetGameType(), GameManager::EGameType::None);
    EXPECT_EQ(session()->GetObjectSet()->mapLogic, nullptr);
    EXPECT_EQ(session()->GetLoader()->GetLoadingPage(), nullptr);
    EXPECT_EQ(getGlobalTileMap(), nullptr);
}

TEST_F(SessionTest, TutorialsStartTheSystemTutorialAtTheirStep) {
    std::vector<int> steps;
    // Stands in for the real tutorial and records the step it is asked to begin at, in call order.
    session()->SetSystemTutorialStarter([&steps](int step) { steps.push_back(step); });
    harness_.runScene(engine::Scene::create());
    // Five ids give four steps: 1001 to 1004 begin at 0, 43, 79 and 88, while 1000 starts none. It
    // comes last, so the session must still have taken over its id, which the checks below read.
    for (int id : {1001, 1002, 1003, 1004, 1000})
        session()->StartTutorial(id);
    EXPECT_EQ(steps, (std::vector<int>{0, 43, 79, 88}));
    EXPECT_EQ(session()->GetGameType(), GameManager::EGameType::Tutorial);
    EXPECT_EQ(session()->GetGameId(), 1000);
    EXPECT_EQ(session()->GetOption(), -1);
    // The new scene is only requested: the harness is not stepped after the calls, so the change
    // is still waiting to be carried out.
    EXPECT_TRUE(engine::Director::getInstance().isSceneChangePending());
}

TEST_F(SessionTest, CameraForwardsOfTheSession) {
    Camera* camera = Camera::Instance();
    camera->Initialize();
    session()->DiceView();
    EXPECT_TRUE(camera->IsActionMode());
    EXPECT_EQ(camera->GetCurrentAction().duration, 0.3f) << "the move to the whole board";
    // An empty queue means that the move became the current action at once. The shake is checked
    // as off before ShakeView, so that the last line can be credited to that call.
    EXPECT_EQ(camera->GetQueuedActions(), 0u);
    EXPECT_FALSE(camera->IsShaking());
    session()->ShakeView();
    EXPECT_TRUE(camera->IsShaking());
}

// A logout may come before any match was set up (the start-up clears the session on its way back to
// the login screen): clearing a session that was never initialised leaves it empty, and it still
// initialises and clears as usual afterwards.
TEST_F(SessionTest, ClearBeforeInitializeLeavesAnEmptySession) {
    // Drops the session prepared by the fixture, so that the next Instance call makes one that has
    // never been initialised and has no factories.
    GameManager::DestroyInstance();
    GameManager* fresh = GameManager::Instance();
    fresh->Clear();
    // The playing data and the communicator do not exist before Initialize, so Clear has to cope
    // with both being absent, and must not create them either.
    EXPECT_EQ(fresh->GetPlayingData(), nullptr);
    EXPECT_EQ(fresh->GetGameCommunicator(), nullptr);
    EXPECT_EQ(fresh->GetRules(), nullptr);
    EXPECT_EQ(fresh->GetGameType(), GameManager::EGameType::None);

    // The new session knows nothing of the fixture's factories. They are handed over again before
    // a match is set up, because that is when the rules are made.
    fresh->SetObjectFactory(&objects_);
    fresh->SetRulesFactory([this](int type, _GAMEOBJECT_SET* objects) {
        auto made = std::make_shared<session_test::FakeRules>(type, objects);
        rules_.push_back(made);
        return made;
    });
    fresh->Initialize();
    fresh->ReadyGame(1, 3, -1);
    fresh->ReadyForGameData();
    ASSERT_TRUE(fresh->IsGameDataReady());
    fresh->Clear();
    EXPECT_FALSE(fresh->IsGameDataReady());
    EXPECT_EQ(fresh->GetGameType(), GameManager::EGameType::None);
    EXPECT_EQ(fresh->GetRules(), nullptr);
    // After Initialize, Clear empties the playing data but keeps the object, whereas the first
    // Clear above found none. The pointer can therefore be followed here.
    EXPECT_TRUE(fresh->GetPlayingData()->GetPlayerDataMap().empty());
}

}  // namespace
