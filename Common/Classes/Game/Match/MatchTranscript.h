// The match as text, one line per event, as the session's match observer: the rules' events (every reply
// record as it reaches the rules, with the match state as it stood before), the changes the match
// state's writer reports that no reply announced (a toll, the salary of a lap, tribute, the volcano, a
// fortune card, the lord's bonus at the start, a tutorial's gifts, the garden's health), and what the
// match state shows once a frame (a new round with every seat's soldiers and fortresses, a seat gone
// bankrupt, a warning that a seat is one step from winning, the round warnings), then the end with the
// ranking.
//
// Every change of a seat's soldiers is a line that names it and its amount, so that the standings at a
// new round are those of the round before with the changes printed in between: a line that moves
// soldiers names the seats it moves them from and to, or moves the soldiers of the seat of the turn.
//
// Every line begins with the round and the seat whose turn it is ("r03 blue: ..."); seats are named by
// their colour. It prints nothing that differs between two runs of the same match: no time, no address,
// nothing from an unordered container. It never draws a random number and never changes the match.
// GL thread only.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Common/Classes/Game/Scene/MatchSeams.h"

class MatchTranscript : public IMatchObserver {
public:
    explicit MatchTranscript(std::ostream& out) : m_out(out) {}

    // What plays a seat (by colour), named in the seat lines at the start.
    void SetSeatLabel(int colour, const std::string& label) { m_labels[colour] = label; }
    // A line of the host's own (the result screens), with the same prefix.
    void Note(const std::string& text);

    void OnMatchStarted(const GamePlayingData& match, const MapLogic* board) override;
    void OnReply(EReply::Type kind, const IReplyData& data, const GamePlayingData& match) override;
    void OnStateChanged(const MatchStateChange& change, const GamePlayingData& match) override;
    void OnFrame(const GamePlayingData& match, const GameLogicBase* rules,
                 const _GAMEOBJECT_SET& objects) override;
    void OnMatchEnded(const GamePlayingData& match) override;
    void OnMatchAbandoned(int gameId) override;

    // What the transcript saw.
    bool Started() const { return m_started; }
    bool Ended() const { return m_ended; }
    bool Abandoned() const { return m_abandoned; }
    // The rounds played: the round of the last throw (the round counter has moved on when the round
    // limit ends the match).
    int Rounds() const { return m_playedRound; }
    // The rules' finish record: the winning kind (GamePlayingData::EWinning::Type; -1 before it came) and
    // the ranking, best first.
    int WinningKind() const { return m_winningKind; }
    // A stage's own winning kind (ScenarioGameLogic::EWinningType::Type) as its rules found it; -1 when
    // none was found (a tutorial, a match that did not end).
    int StageWinningKind() const { return m_stageKind; }
    // The player index of the seat that left the stage (0: nobody left).
    int Leaver() const { return m_leaver; }
    const std::vector<int>& Ranking() const { return m_ranking; }
    // The local seat's player index (0 when none); whether the ranking puts it first.
    int LocalPlayer() const { return m_local; }
    bool LocalWon() const { return m_local != 0 && !m_ranking.empty() && m_ranking.front() == m_local; }
    // Fortresses bought (not raised) by each seat, by colour; the colours of the computer seats.
    const std::map<int, int>& Purchases() const { return m_purchases; }
    const std::vector<int>& ComputerSeats() const { return m_computers; }
    int Lines() const { return m_lines; }
    // Replies of each kind seen, by kind.
    const std::map<int, int>& ReplyCounts() const { return m_replyCounts; }

    // Names used in the lines.
    static const char* ColourName(int colour);
    static const char* WinningName(int kind);
    static const char* StageWinningName(int kind);

private:
    std::string Seat(const GamePlayingData& match, int player) const;
    std::string Prefix(const GamePlayingData& match) const;
    std::string Cell(const engine::Vec2& cell) const;
    void Line(const GamePlayingData& match, const std::string& text);
    void Standings(const GamePlayingData& match, const char* title);
    void Describe(EReply::Type kind, const IReplyData& data, const GamePlayingData& match);
    void DescribeChange(const MatchStateChange& change, const GamePlayingData& match);
    // The seat's name and a space when it is not the seat of the turn; "" when it is.
    std::string Actor(const GamePlayingData& match, int player) const;
    // The player's fortresses along the rules' move under way, as "fortress 1040" or "fortresses 1040,
    // 1043".
    std::string OwnFortressesOnWalk(const GamePlayingData& match, int player) const;

    std::ostream& m_out;
    std::map<int, std::string> m_labels;
    const MapLogic* m_board = nullptr;
    const GamePlayingData* m_match = nullptr;
    bool m_started = false;
    bool m_ended = false;
    bool m_abandoned = false;
    int m_round = 0;
    int m_playedRound = 0;
    int m_lastStatus = -1;
    std::string m_lastLine;  // the last line printed
    int m_mover = 0;         // the seat whose piece walks (its landing is printed when the walk ends)
    int m_roundWarned = 0;
    int m_winningKind = -1;
    std::vector<int> m_ranking;
    int m_stageKind = -1;
    std::vector<int> m_stageWinners;  // the stage's rules' ranking, best first
    int m_leaver = 0;                 // the seat that left the stage
    // By player index, in its order (walked beside the match's seats every frame).
    std::vector<std::pair<int, bool>> m_bankrupt;
    std::vector<std::pair<int, std::vector<int>>> m_warnings;  // as the state flags them
    std::map<int, int> m_replyCounts;
    int m_local = 0;
    std::map<int, int> m_purchases;
    std::vector<int> m_computers;
    std::vector<MatchStateChange> m_early;   // reported before the match started, printed at its start
    const GameLogicBase* m_rules = nullptr;  // the rules, as the last frame showed them
    // Whether rules of the last class seen are a stage's (the language's cast is asked once per class).
    const std::type_info* m_rulesClass = nullptr;
    bool m_rulesAreStage = false;
    int m_battle = -1;  // the kind of the last battle begun (EBattle::Type)
    int m_lines = 0;
};
