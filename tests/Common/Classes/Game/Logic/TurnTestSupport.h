// Fakes of the match's presentation and session for the turn state machine, behaving like the real
// parts in time: a piece walks one cell every few frames and lands on a later frame, the dice board
// ends its show on a later frame, a popup posts its even number when it opens and its odd number when
// it closes a few frames later, the toll animation and the camera move end on later frames. Replies
// reach the machine through the communicator's queue (GameCommunicator::Procceed).
//
// MatchRig puts a machine over these fakes, a board, a match state and a communicator, and steps
// frames.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Communication/LocalListener.h"
#include "Common/Classes/Game/Logic/GameLogicBase.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Common/Classes/Game/State/WritableGameDataAccessor.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Ref.h"
#include "Engine/Base/Value.h"

namespace turntest {

using engine::Vec2;

// The casts drop the fraction toward zero, so (3.9, 4.2) reads "(3,4)". The result is for
// comparing text in the call logs and is not a rounding of a position to its nearest cell.
inline std::string CellText(const Vec2& c) {
    return "(" + std::to_string(static_cast<int>(c.x)) + "," + std::to_string(static_cast<int>(c.y)) + ")";
}

// A deterministic generator (a 48-bit linear congruential one, as lrand48) and a fixed clock.
class SeededRandom : public IRandomSource {
public:
    // The seed fills the bits above the low sixteen, which hold the constant that srand48 also
    // uses. The state may exceed 48 bits here, since the first draw masks it, so seeds that differ
    // only above their low 32 bits give the same sequence.
    explicit SeededRandom(unsigned long long seed) : m_state((seed << 16) | 0x330E) {}
    long Lrand48() override {
        // Unsigned overflow wraps at 64 bits, and masking to 48 afterwards still gives the exact
        // remainder. Starting from seed 0 the state is 0x330E and the first value returned is
        // 366850414.
        m_state = (0x5DEECE66DULL * m_state + 0xB) & ((1ULL << 48) - 1);
        ++draws;
        // Dropping the low 17 of 48 bits leaves a 31-bit number, so the result is never negative
        // and stays below 2147483648.
        return static_cast<long>(m_state >> 17);
    }
    // Puts the state where the constructor would for the same seed, but leaves draws alone, so
    // that counter covers the object's whole life and not just the current sequence.
    void Srand48(long seed) override { m_state = (static_cast<unsigned long long>(seed) << 16) | 0x330E; }
    // Must stay equal to the seconds in GetTimeOfDay, or code that compares the two clocks would
    // see them disagree. Neither advances with the frames.
    std::time_t Time() override { return 1700000000; }
    int GetTimeOfDay(timeval* out) override {
        out->tv_sec = 1700000000;
        out->tv_usec = 0;
        return 0;
    }
    // Counts calls of Lrand48, which lets a test check how much randomness a step consumed. An
    // extra draw shifts every later value of the sequence.
    long draws = 0;

private:
    unsigned long long m_state;
};

// Answers the machine's questions from public fields that a test sets at will, and keeps what the
// machine asks for in counters and lists. Nothing here acts by itself: ending the game or changing
// the scene only leaves a record, so the machine keeps running until the test stops stepping it.
class FakeSession : public IGameSession {
public:
    int gameType = EGameType::Scenario;
    int gameId = 1;
    bool preGameDone = true;
    bool cubePending = false;
    bool autoDice = false;
    bool panelRefresh = true;
    // Both this pointer and match are borrowed and start null. They have to be set before a
    // machine that asks for them is stepped, and the objects behind them must outlive that use.
    GameCommunicator* communicator = nullptr;
    GamePlayingData* match = nullptr;
    int endGames = 0;
    int disconnects = 0;
    std::vector<int> scenes;
    std::vector<std::string> stageEvents;

    int GetGameType() const override { return gameType; }
    int GetGameId() const override { return gameId; }
    bool IsPreGameDone() const override { return preGameDone; }
    void SetPanelRefresh(bool refresh) override { panelRefresh = refresh; }
    bool IsCubePending() const override { return cubePending; }
    bool IsAutoDice() const override { return autoDice; }
    GameCommunicator* GetGameCommunicator() override { return communicator; }
    GamePlayingData* GetPlayingData() override { return match; }
    void DisconnectToGameServer() override { ++disconnects; }
    void EndGame() override { ++endGames; }
    void ChangeScene(int next, bool) override { scenes.push_back(next); }
    void SetAfterMatchDestination(int) override {}
    void SetReviewInfo() override {}
    // Folds the outcome into the text, so a call with name "x" and false is stored as "x failed"
    // and one comparison checks both.
    void SendStageEvent(const std::string& name, bool complete) override {
        stageEvents.push_back(name + (complete ? " complete" : " failed"));
    }
    int GetStoryChallengeStage() const override { return 0; }
};

// Filled by position from a braced list in showAlarm. Several neighbours are ints, so changing the
// order of the fields would swap values without a compile error.
struct Alarm {
    int kind, player, count;
    bool flag;
    int value;
};

class FakeUI : public IInGameUI {
public:
    // Read when showPayTax starts a toll, so a change affects the next toll and not one already
    // running. It has to be positive for the toll to finish, because Tick only counts down from
    // above zero.
    int tollFrames = 4;
    // One list for calls of many kinds, in the order they came, so a test can check that one thing
    // was shown before another. Alarms and used items have their own lists and leave no trace
    // here.
    std::vector<std::string> calls;
    std::vector<Alarm> alarms;
    std::vector<std::pair<int, int>> items;  // (player, item)

    void updatePlayer(bool) override {}
    void SetTurn(int player, bool on) override {
        calls.push_back("turn " + std::to_string(player) + (on ? " on" : " off"));
    }
    void showWait(int kind) override { calls.push_back("wait " + std::to_string(kind)); }
    void hideWait() override {}
    // Starts the toll's countdown over, even when an earlier one is still running.
    // IsPayTaxFinished turns false at once and true again during the fourth Tick with the default
    // tollFrames.
    void showPayTax(int payer, int owner, int amount, int) override {
        calls.push_back("toll " + std::to_string(payer) + ">" + std::to_string(owner) + " " +
                        std::to_string(amount));
        m_tollLeft = tollFrames;
        m_tollFinished = false;
    }
    // Only records the call: hiding does not finish a running toll, which still needs its
    // remaining ticks.
    void hidePayTax() override { calls.push_back("toll hidden"); }
    bool IsPayTaxFinished() const override { return m_tollFinished; }
    void showAlarm(int kind, int player, int count, bool flag, int value) override {
        alarms.push_back({kind, player, count, flag, value});
    }
    void showSpeechInform(int player, const std::string& text, float) override {
        calls.push_back("inform " + std::to_string(player) + " " + text);
    }
    void showSpeechStatUp(int player, int icon, const std::string&, const std::string& text, float) override {
        calls.push_back("statup " + std::to_string(player) + " " + std::to_string(icon) + " " + text);
    }
    void showSpeechOnemore(int player, const std::string& text, float) override {
        calls.push_back("onemore " + std::to_string(player) + " " + text);
    }
    void showSpeechDiceEvent(int player, const std::string& text, const std::string& image, float) override {
        calls.push_back("dice event " + std::to_string(player) + " " + text + " " + image);
    }
    void hideSpeech(int) override {}
    void showEmoticon(int player, int id) override {
        calls.push_back("emoticon " + std::to_string(player) + " " + std::to_string(id));
    }
    void SetEmotionEnable(bool) override {}
    void showBankruptcy(int player) override { calls.push_back("bankruptcy " + std::to_string(player)); }
    void SiegeBattleLose(int) override { calls.push_back("siege lose"); }
    // Keeps the player's index and not the data object, so later changes to that object cannot
    // alter the record.
    void SetUseGameItem(const GamePlayerData& player, int item) override {
        items.emplace_back(player.GetPlayerIndex(), item);
    }
    Vec2 GetPlayerUiPos(int player) const override { return Vec2(static_cast<float>(player), 0); }
    void doNotification(const std::string& value) override { calls.push_back("announce " + value); }

    void Tick() {
        // The order of the tests matters: the counter is decremented only while a toll is running,
        // so extra ticks after the end change nothing.
        if (!m_tollFinished && m_tollLeft > 0 && --m_tollLeft == 0) m_tollFinished = true;
    }
    // Counts the entries that begin with the prefix. Matching is by characters and not by words:
    // "toll " also counts "toll hidden", and "turn 1" would count a "turn 12 on", so end a number
    // with a space to pin it.
    int Count(const std::string& prefix) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }

private:
    int m_tollLeft = 0;
    // True from the start, so a machine that asks before any toll was shown does not wait for one.
    bool m_tollFinished = true;
};

// The pieces: one cell every framesPerCell frames; the landing on the frame after the last cell.
class FakePieces : public IGamePieces {
public:
    // Holds both where a piece stands (cell) and where it is going (the back of path). The two
    // differ only while cells are left in path.
    struct Piece {
        Vec2 cell;
        Vec2 prev;
        std::deque<Vec2> path;
        int status = kIdle;
        // Ticks left until the next step or the landing. It counts down only while status is
        // kMoving.
        int wait = 0;
        bool footprints = false;
    };
    // Read afresh after each step, so changing it during a walk alters the pace from the next cell
    // on.
    int framesPerCell = 2;
    // Tells MoveBy whose piece to move when the call names no player. Left unset, such a move goes
    // to player 0.
    std::function<int()> currentPlayer;
    std::map<int, Piece> pieces;
    std::vector<std::vector<Vec2>> moves;  // every path handed to MoveBy
    std::vector<std::string> calls;

    // Puts a piece down without walking, creating it if needed. Status and any path still left are
    // kept, so placing a piece in the middle of a walk does not end that walk.
    void Place(int player, const Vec2& cell, const Vec2& prev) {
        pieces[player].cell = cell;
        pieces[player].prev = prev;
    }
    // Answers with the destination while a piece walks. With a path of (1,0), (2,0), (3,0) it
    // gives (3,0) from the moment MoveBy is called, while getCurCellTileCoord follows the piece
    // cell by cell. Once the path is used up the two agree.
    Vec2 getTileCoord(int player) const override {
        auto it = pieces.find(player);
        if (it == pieces.end()) return MapLogic::kNoCell;
        return it->second.path.empty() ? it->second.cell : it->second.path.back();
    }
    Vec2 getCurCellTileCoord(int player) const override {
        auto it = pieces.find(player);
        return it == pieces.end() ? MapLogic::kNoCell : it->second.cell;
    }
    // The cell left at the latest step, not the cell where the walk began, because Tick moves prev
    // along with every step.
    Vec2 getPrevTileCoord(int player) const override {
        auto it = pieces.find(player);
        return it == pieces.end() ? MapLogic::kNoCell : it->second.prev;
    }
    // One cell is ten units here. FakeEffects::PlayDecreaseLife multiplies by a tenth to get the
    // cell back, so the two factors must change together.
    Vec2 getPosition(int player) const override { return getCurCellTileCoord(player) * 10.0f; }
    void MoveBy(const std::vector<Vec2>& path, int, int eventPlayer) override {
        const int player = eventPlayer != 0 ? eventPlayer : (currentPlayer ? currentPlayer() : 0);
        moves.push_back(path);
        Piece& piece = pieces[player];
        // Replaces whatever was left of an earlier path, so a second call redirects the piece from
        // the cell it has reached. The path should hold only the cells ahead, since the first one
        // is stepped onto as a move of its own.
        piece.path.assign(path.begin(), path.end());
        piece.status = kMoving;
        piece.wait = framesPerCell;
    }
    void ReadyPlayer(int) override {}
    void WaitingDicePlayer(int) override {}
    void WaitingCasinoPlayer(int) override {}
    void SadPlayer(int player) override { calls.push_back("sad " + std::to_string(player)); }
    void HappyPlayer(int player) override { calls.push_back("happy " + std::to_string(player)); }
    // Ends a walk as well, because Tick passes over pieces that are not kMoving. Cells left in
    // path stay there, and getTileCoord keeps reporting the last of them.
    void GiveUpPlayer(int player) override {
        pieces[player].status = kGaveUp;
        calls.push_back("give up " + std::to_string(player));
    }
    void PoisonPlayer(int player) override { calls.push_back("poison " + std::to_string(player)); }
    void TakeCasino(int, int) override {}
    void TakeLibraryPlayer(int, int, int, int, int, int, int) override {}
    void TakeRecoveryCenterPlayer(int, int) override {}
    void TakePoisonCenterPlayer(int, int) override {}
    void Speak(int player, const std::string& text, int, float) override {
        calls.push_back("speak " + std::to_string(player) + " " + text);
    }
    void RefreshPlayerOrder(const Vec2&, bool) override {}
    void ActiveArtifice(int, int) override {}
    int GetStatus(int player) const override {
        auto it = pieces.find(player);
        return it == pieces.end() ? kIdle : it->second.status;
    }
    // Takes a piece out of kLanded, which otherwise lasts until the next status change. Like the
    // other uses of pieces[player], it creates an entry for an unknown player, whose cell is then
    // a default one and no longer kNoCell.
    void TurnEnd(int player) override { pieces[player].status = kIdle; }
    void TurnFinish(int) override {}
    void SetIsMatengPassive(int player, bool on) override { pieces[player].footprints = on; }
    bool GetIsMatengPassive(int player) const override {
        auto it = pieces.find(player);
        return it != pieces.end() && it->second.footprints;
    }
    void PrepareForArrival(int) override {}
    void SetVisible(bool visible) override { calls.push_back(visible ? "shown" : "hidden"); }

    // With framesPerCell at 2 and a path of two cells, the piece steps on ticks 2 and 4 and turns
    // kLanded on tick 6. The landing thus takes a full wait of its own after the last cell. An
    // empty path lands on tick 2 without moving.
    void Tick() {
        for (auto& entry : pieces) {
            Piece& piece = entry.second;
            // The status test comes first so that the wait of a standing piece is not run down.
            if (piece.status != kMoving || --piece.wait > 0) continue;
            if (piece.path.empty()) {
                piece.status = kLanded;
                continue;
            }
            // The old cell has to be saved before it is overwritten, as the rules read it as the
            // cell the piece came from.
            piece.prev = piece.cell;
            piece.cell = piece.path.front();
            piece.path.pop_front();
            piece.wait = framesPerCell;
        }
    }
};

class FakeCamera : public IBoardCamera {
public:
    int busyFrames = 0;
    void MoveToTop(float seconds) override {
        // Turns seconds into ticks at 45 a second, dropping the fraction: 0.5 gives 22. Taking the
        // larger value means a short move cannot cut a longer one off. A move of zero seconds is
        // instant and leaves a running one as it was.
        if (seconds > 0.0f) busyFrames = std::max(busyFrames, static_cast<int>(seconds * 45.0f));
    }
    bool IsBusy() const override { return busyFrames > 0; }
    void Tick() {
        if (busyFrames > 0) --busyFrames;
    }
};

// The throw is a small cycle driven from outside: Throw makes it kThrowing, enough ticks make it
// kHidden, and Clear returns it to kIdle. Show only records the player and does not touch the
// state.
class FakeDice : public IDiceBoard {
public:
    // Ticks between Throw and kHidden, copied when the throw starts. Zero or less still takes one
    // tick, so the end is never seen within the call to Throw itself.
    int showFrames = 6;
    int state = kIdle;
    int die1 = 0, die2 = 0;
    int throws = 0;
    std::vector<int> shownFor;

    void Show(int player, bool, float, int, int, int, bool) override { shownFor.push_back(player); }
    // The numbers can be read at once, before the show ends, so code that must wait has to look at
    // GetThrowState and not at the dice.
    void Throw(int d1, int d2, int, bool) override {
        die1 = d1;
        die2 = d2;
        state = kThrowing;
        m_left = showFrames;
        ++throws;
    }
    // Also stops a show in progress, since Tick counts only in kThrowing. The dice keep their last
    // numbers and throws its count.
    void Clear() override { state = kIdle; }
    int GetThrowState() const override { return state; }
    int GetDice1() const override { return die1; }
    int GetDice2() const override { return die2; }
    bool IsPerfect() const override { return false; }
    int GetBet() const override { return 0; }
    int GetZone() const override { return 0; }
    void Tick() {
        if (state == kThrowing && --m_left <= 0) state = kHidden;
    }

private:
    int m_left = 0;
};

class FakeEffects : public IMatchEffects {
public:
    std::vector<std::string> calls;
    void Play(int kind, const Vec2&, float) override { calls.push_back("effect " + std::to_string(kind)); }
    void PlayWithLabel(int kind, const std::string& text, const Vec2&) override {
        calls.push_back("label " + std::to_string(kind) + " " + text);
    }
    void PlayDecreaseLife(const Vec2& at, int n, float) override {
        // Scales the pixel position back to a cell before it is written, so a piece at (30,40) is
        // logged as "(3,4)". As 0.1f lies slightly above one tenth, the product of a whole cell
        // does not drop below its number and the truncation in CellText loses nothing.
        calls.push_back("life down " + CellText(at * 0.1f) + " " + std::to_string(n));
    }
    void PlayRecoveryLife(const Vec2&, int n) override { calls.push_back("life up " + std::to_string(n)); }
    void PlayAvatarFootEffect(const Vec2&, int) override { calls.push_back("foot"); }
    // Writes the base number and the bonus apart, as "soldiers 500+50", so a test can tell a
    // missing bonus from a smaller base.
    void PlayAcquireSoldier(const Vec2&, int n, int bonus, const Vec2&) override {
        calls.push_back("soldiers " + std::to_string(n) + "+" + std::to_string(bonus));
    }
    void PlaySalarySoldier(const Vec2&, int n) override { calls.push_back("salary " + std::to_string(n)); }
    void PlayVolcanoDamage(const Vec2&, int n, float) override {
        calls.push_back("volcano " + std::to_string(n));
    }
    void PlayCastleSoldier(const Vec2&, int, int n, int) override {
        calls.push_back("castle " + std::to_string(n));
    }
    int Count(const std::string& prefix) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
};

// The number travels as decimal text, so whoever receives the notification has to parse it.
inline void PostPopUp(int value) {
    engine::NotificationCenter::getInstance().postNotification("PopUp",
                                                               engine::String::create(std::to_string(value)));
}

// A popup of that interface: posts its even number when made and closes closeFrames frames later
// (never when negative) with its odd number.
template <class Interface>
class TimedPopUp : public Interface {
public:
    // Posts from inside the constructor, before the caller has the pointer and before FakePopUps
    // has added it to made. Code that reacts at that very moment cannot find this popup there yet.
    TimedPopUp(int kind, int code, int closeFrames) : kind(kind), code(code), left(closeFrames) {
        PostPopUp(code);
    }
    int GetPopUpCode() const override { return code; }
    bool IsOpen() const override { return open; }
    void SetPostOnClose(bool post) override { postOnClose = post; }
    // Because open is already false afterwards, neither a later Close nor the countdown in Tick
    // posts the odd number.
    void doCloseWithoutNoti() override { open = false; }
    void Close() {
        if (!open) return;
        // Cleared before posting, so a receiver that calls Close again returns at the first test
        // and the number goes out once.
        open = false;
        if (postOnClose) PostPopUp(code + 1);
    }
    void Tick() {
        // Only a count above zero runs down: 5 closes on the fifth tick, while 0 and -1 both leave
        // the popup open until something closes it.
        if (open && left > 0 && --left == 0) Close();
    }
    int kind;
    int code;
    int left;
    bool open = true;
    bool postOnClose = true;
    std::string args;  // what it was made with, for the tests that check it
};

using FakePopUp = TimedPopUp<IMatchPopUp>;

class FakePopUps : public IMatchPopUps {
public:
    // Frames each kind stays open; -1 keeps it open until the test closes it.
    std::map<int, int> closeFrames;
    int defaultCloseFrames = 5;
    // Holds every popup ever made, closed ones too, in the order they were made. That keeps them
    // alive for checks after they close.
    std::vector<std::shared_ptr<FakePopUp>> made;

    // The code follows from the kind: 45 posts 190 on opening and 191 on closing. Doubling the
    // kind keeps the pairs of different kinds apart. The open time is looked up once, here, so
    // later changes to closeFrames do not reach popups already made.
    std::shared_ptr<FakePopUp> Make(int kind) {
        const auto it = closeFrames.find(kind);
        auto popUp = std::make_shared<FakePopUp>(kind, 100 + 2 * kind,
                                                 it != closeFrames.end() ? it->second : defaultCloseFrames);
        made.push_back(popUp);
        return popUp;
    }
    std::shared_ptr<IMatchPopUp> ShowAlertText(const std::string&, float) override { return Make(10); }
    std::shared_ptr<IMatchPopUp> ShowLibraryResult(int, int, int, int, int, int, int, float) override {
        return Make(12);
    }
    std::shared_ptr<IMatchPopUp> ShowDecideTurn(int, int) override { return Make(24); }
    std::shared_ptr<IMatchPopUp> ShowDefeat(int) override { return Make(34); }
    std::shared_ptr<IMatchPopUp> ShowGameResultMulti(int kind, const std::vector<RANKLIST>& rows, bool,
                                                     std::uint8_t, int, const std::vector<_RewardItem>&, int,
                                                     bool) override {
        // The kind and the rows are kept apart from the popup and overwritten by each call, so
        // they describe the latest result shown.
        resultKind = kind;
        resultRows = rows;
        return Make(45);
    }
    std::shared_ptr<IMatchPopUp> ShowGardenResult(int, int, float) override { return Make(47); }
    std::shared_ptr<IMatchPopUp> ShowExhaustedAll(int, int) override { return Make(48); }
    std::shared_ptr<IMatchPopUp> ShowSiegeBattle(const SiegeBattleResultReplyData&, const std::vector<int>&,
                                                 int, int, int code) override {
        siegeCode = code;
        return Make(4);
    }
    std::shared_ptr<IMatchPopUp> ShowManToManBattle(const ManToManBattleResultReplyData&, int, int) override {
        return Make(3);
    }
    // The one call that makes no popup: it posts nothing, leaves no entry in made, and its caller
    // gets null.
    std::shared_ptr<ICasinoPopUp> ShowCasino(bool, const std::string&, int) override { return nullptr; }

    // Includes popups that have closed, so it tells how often a kind was shown and not how many
    // are open.
    int Count(int kind) const {
        return static_cast<int>(
            std::count_if(made.begin(), made.end(), [kind](const auto& p) { return p->kind == kind; }));
    }
    // Searches from the newest back. A kind that was never shown gives null, so check the result
    // before using it.
    std::shared_ptr<FakePopUp> Last(int kind) const {
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            if ((*it)->kind == kind) return *it;
        }
        return nullptr;
    }
    // Adding to made while looping over it could move its storage and break the loop, hence the
    // copy of the pointers. A popup opened during this pass is not in the copy and gets its first
    // tick on the next frame.
    void Tick() {
        const auto open = made;  // a closing popup may make the machine open another
        for (const auto& popUp : open)
            popUp->Tick();
    }

    int resultKind = -1;
    std::vector<RANKLIST> resultRows;
    int siegeCode = 0;
};

// Rows come straight from containers that a test fills. Pointers to dice stay valid as more are
// added, because a map does not move its entries, but adding a card to good or bad may move all
// cards of that list, so fill those before the machine runs.
class FakeTurnTables : public ITurnTables {
public:
    std::map<int, _FORTUNEDICE_DATA> dice;
    std::vector<_FORTUNE_DATA> good;
    std::vector<_FORTUNE_DATA> bad;
    std::map<int, std::string> names;

    const _FORTUNEDICE_DATA* GetFortuneDice(int id) const override {
        auto it = dice.find(id);
        return it == dice.end() ? nullptr : &it->second;
    }
    int GetGoodFortuneCount() const override { return static_cast<int>(good.size()); }
    const _FORTUNE_DATA* GetGoodFortune(int i) const override { return At(good, i); }
    const _FORTUNE_DATA* GetMisfortune(int i) const override { return At(bad, i); }
    std::string GetGeneralName(int id) const override {
        auto it = names.find(id);
        return it == names.end() ? std::string() : it->second;
    }
    int GetGeneralSecondColumn(int) const override { return 0; }
    bool IsGeneralFemale(int) const override { return false; }
    std::string GetLordResourceName(int) const override { return "lord"; }

    // A die whose six faces are all of one kind (value for a movement face).
    void AddDie(int id, int kind, int value = 0) {
        _FORTUNEDICE_DATA row;
        row.id = id;
        for (int f = 0; f < 6; ++f) {
            row.faceKind[f] = kind;
            row.faceValue[f] = value;
        }
        // Adding an id that exists overwrites its row in place, so a pointer handed out earlier
        // sees the new faces.
        dice[id] = row;
    }
    // Only the first entry of values is set from the arguments. An effect that reads further ones
    // needs them filled in by the test.
    static _FORTUNE_DATA Card(int effect, const std::string& text, int value0 = 0) {
        _FORTUNE_DATA row;
        row.effect = effect;
        row.name = text;
        row.values[0] = value0;
        return row;
    }

private:
    static const _FORTUNE_DATA* At(const std::vector<_FORTUNE_DATA>& rows, int i) {
        // Card numbers start at 1: number 1 is row 0, and with three rows 0 and 4 both give null.
        // The bounds are tested before the subtraction, so the index cannot turn negative.
        return i >= 1 && i <= static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(i - 1)]
                                                            : nullptr;
    }
};

// The pieces' cells as the on-device rules read them.
class PiecesForRules : public ILocalRulesPieces {
public:
    // Keeps a reference, so the pieces must outlive this object.
    explicit PiecesForRules(const IGamePieces& pieces) : m_pieces(pieces) {}
    // Uses the destination of a walking piece, so the rules see it as arrived as soon as the move
    // is ordered. The previous cell, by contrast, still changes as the piece walks, and matches
    // the last step only after the final cell is reached.
    bool GetCells(int player, Vec2* cell, Vec2* previous) const override {
        *cell = m_pieces.getTileCoord(player);
        *previous = m_pieces.getPrevTileCoord(player);
        // Both outputs are written even when this is false. A caller must test the result before
        // using them.
        return !MapLogic::IsNoCell(*cell);
    }

private:
    const IGamePieces& m_pieces;
};

// A listener that records the requests it gets and answers nothing (tests answer through the queue).
class RecordingListener : public SilentListener {
public:
    using SilentListener::SilentListener;
    // Each request becomes one line of words in the order of its arguments, so a test can compare
    // a whole line or count by its first word. Arguments without a name in the signature are left
    // out of the line.
    std::vector<std::string> requests;
    void DiceNumber(int player, bool, int, int) override {
        requests.push_back("dice " + std::to_string(player));
    }
    void Rest(int player) override { requests.push_back("rest " + std::to_string(player)); }
    void FortressManagement(int player, int fortress, int size) override {
        requests.push_back("manage " + std::to_string(player) + " " + std::to_string(fortress) + " " +
                           std::to_string(size));
    }
    // Uses a space between the payer and the fortress, unlike the "toll 1>2 50" of FakeUI, which
    // names the owner and the amount.
    void TaxPayment(int payer, int fortress) override {
        requests.push_back("toll " + std::to_string(payer) + " " + std::to_string(fortress));
    }
    void Sync(int player) override { requests.push_back("sync " + std::to_string(player)); }
    void WaitForGameFinish() override { requests.push_back("finish"); }
    void SiegeBattleStart(int player, int fortress) override {
        requests.push_back("siege " + std::to_string(player) + " " + std::to_string(fortress));
    }
    void Book(int player) override { requests.push_back("book " + std::to_string(player)); }
    void Battle(int kind, int attacker, int slot, int fortress) override {
        requests.push_back("battle " + std::to_string(kind) + " " + std::to_string(attacker) + " " +
                           std::to_string(slot) + " " + std::to_string(fortress));
    }
    void Nomination(int kind, int defender, int slot, int fortress) override {
        requests.push_back("nominate " + std::to_string(kind) + " " + std::to_string(defender) + " " +
                           std::to_string(slot) + " " + std::to_string(fortress));
    }
    void MapWarp(int player, int x, int y) override {
        requests.push_back("map warp " + std::to_string(player) + " " + std::to_string(x) + "," +
                           std::to_string(y));
    }
    void UpgradeFortress(int player, int, int) override {
        requests.push_back("upgrade " + std::to_string(player));
    }
    void RecruitingFortress(int player, int, int) override {
        requests.push_back("recruiting " + std::to_string(player));
    }
    // Matches the start of a line by characters, so "siege 1" takes in "siege 1 7" and would take
    // in "siege 12 7" as well.
    int Count(const std::string& prefix) const {
        return static_cast<int>(std::count_if(requests.begin(), requests.end(),
                                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
};

}  // namespace turntest
