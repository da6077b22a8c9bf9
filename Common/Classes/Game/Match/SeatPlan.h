// Who plays each seat of an offline match: for each of the four seats of a stage (its colour: 0 red,
// 1 blue, 2 yellow, 3 green), the stage's own choice or a controller named on the command line:
//   "stage"                                the rules' choice (the stage's computer policy, the person
//                                          at the local seat)
//   "idiot", "smart", "tutorial", "genius" a computer policy (any seat, the local one included)
//   "auto"                                 the local seat on automatic play
//   "touch"                                the local seat played by a person's touches (a touch script)
//   "hand"                                 the local seat of a tutorial played by a new player's hand
//                                          (NewPlayerHand: it taps what the tutorial points at); a
//                                          tutorial's local seat plays so unless told otherwise
// The local seat is the stage's user seat; "auto", "touch" and "hand" are refused for any other.
// GL thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "Common/Classes/Game/Logic/GameLogicBase.h"

struct SeatKind {
    enum Type { Stage = 0, Computer = 1, Auto = 2, Touch = 3, Hand = 4 };
    Type type = Stage;
    int policy = 0;  // AIPlayerLogic::EAIPlayer::Type of a computer seat

    // "stage", a policy name, "auto", "touch" or "hand"; false for anything else.
    static bool Parse(const std::string& text, SeatKind* out);
    // The name Parse reads (the policy's name for a computer seat).
    std::string Name() const;
    bool IsPerson() const { return type == Auto || type == Touch || type == Hand; }
};

class SeatPlan {
public:
    static constexpr int kSeats = 4;

    SeatPlan() = default;
    // Every seat left to the stage, the local one on automatic play.
    static SeatPlan Default();
    // A comma-separated list of kinds in seat order (fewer than four leaves the rest to the stage);
    // false with a message for a kind that does not exist or a list of more than four.
    static bool Parse(const std::string& list, SeatPlan* out, std::string* error);

    const SeatKind& Get(int seat) const;
    // How many seats the list named (0 for the default plan).
    int Named() const { return m_named; }
    void Set(int seat, const SeatKind& kind);
    // The kind of the local seat.
    const SeatKind& Local(int localSeat) const { return Get(localSeat); }
    // A seat other than localSeat that is given to a person; -1 when none is.
    int MisplacedPerson(int localSeat) const;
    // The local seat plays automatically (its controller follows the session's auto-play switch).
    bool IsLocalAuto(int localSeat) const { return Get(localSeat).type == SeatKind::Auto; }

    // Makes the controller of a seat by its record's colour; null leaves it to the rules (a seat of the
    // stage's own). A person's seat answers a pay-or-fight question it gave during the walk through
    // preBattle.
    std::shared_ptr<PlayerLogic> MakeController(const GamePlayerData& seat, _GAMEOBJECT_SET* objects,
                                                ArtificeEvent& hand,
                                                const std::function<void(bool)>& preBattle) const;

private:
    std::array<SeatKind, kSeats> m_seats{};
    int m_named = 0;
};
