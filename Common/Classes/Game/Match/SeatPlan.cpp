/*
 * Turns a seat list into one kind per seat and later builds the player logic for each seat the
 * plan names. The list parser cuts the text at commas and hands each item to the single-kind
 * parser, which finds policy names in a table that printing also reads. Both parsers fill a local
 * object and write the caller's only on success. A controller is chosen by the colour in the
 * seat's record, and a null result leaves the choice to the caller. Parsing does not know the
 * local seat, so a person placed elsewhere has to be asked for separately.
 */
#include "Common/Classes/Game/Match/SeatPlan.h"

#include "Common/Classes/Game/Logic/AIPlayerLogic.h"
#include "Common/Classes/Game/Logic/LocalPlayerLogic.h"
#include "Common/Classes/Game/Logic/LocalPlayerLogicWithAI.h"
#include "Common/Classes/Game/State/GameRecords.h"

namespace {

struct PolicyName {
    const char* name;
    int policy;
};

// Read in both directions, so a row added here is parsed and printed alike. The fixed words are
// tested first, so a policy with one of their names could not be reached.
const PolicyName kPolicies[] = {
    {"idiot", AIPlayerLogic::EAIPlayer::Idiot},
    {"smart", AIPlayerLogic::EAIPlayer::Smart},
    {"tutorial", AIPlayerLogic::EAIPlayer::Tutorial},
    {"genius", AIPlayerLogic::EAIPlayer::Genius},
};

// Get returns a reference, so a seat out of range needs an object that outlives the call.
const SeatKind kStageSeat{};

}  // namespace

bool SeatKind::Parse(const std::string& text, SeatKind* out) {
    SeatKind kind;
    if (text == "stage") {
        kind.type = Stage;
    } else if (text == "auto") {
        kind.type = Auto;
    } else if (text == "touch") {
        kind.type = Touch;
    } else if (text == "hand") {
        kind.type = Hand;
    } else {
        bool found = false;
        for (const PolicyName& policy : kPolicies) {
            if (text != policy.name) continue;
            kind.type = Computer;
            kind.policy = policy.policy;
            found = true;
        }
        if (!found) return false;
    }
    if (out != nullptr) *out = kind;
    return true;
}

std::string SeatKind::Name() const {
    switch (type) {
        case Auto:
            return "auto";
        case Touch:
            return "touch";
        case Hand:
            return "hand";
        case Computer:
            for (const PolicyName& entry : kPolicies) {
                if (entry.policy == policy) return entry.name;
            }
            // A policy number without a row prints a word that Parse refuses.
            return "computer";
        default:
            return "stage";
    }
}

SeatPlan SeatPlan::Default() {
    return SeatPlan();
}

// For "smart,auto" the comma is at 5, so seat 0 gets "smart", start becomes 6 and seat 1 gets
// "auto"; two seats are named and the others stay on Stage. An empty list or a trailing comma
// yields an empty item, which is refused.
bool SeatPlan::Parse(const std::string& list, SeatPlan* out, std::string* error) {
    SeatPlan plan;
    std::size_t start = 0;
    int seat = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        const std::string item =
            list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Tested before the item is parsed, which keeps the array index below kSeats.
        if (seat >= kSeats) {
            if (error != nullptr) *error = "more than four seats in \"" + list + "\"";
            return false;
        }
        SeatKind kind;
        if (!SeatKind::Parse(item, &kind)) {
            if (error != nullptr) {
                *error = "seat " + std::to_string(seat) + ": no seat kind \"" + item +
                         "\" (stage, idiot, smart, tutorial, genius, auto, touch or hand)";
            }
            return false;
        }
        plan.m_seats[static_cast<std::size_t>(seat++)] = kind;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    plan.m_named = seat;
    if (out != nullptr) *out = plan;
    return true;
}

const SeatKind& SeatPlan::Get(int seat) const {
    if (seat < 0 || seat >= kSeats) return kStageSeat;
    return m_seats[static_cast<std::size_t>(seat)];
}

void SeatPlan::Set(int seat, const SeatKind& kind) {
    if (seat < 0 || seat >= kSeats) return;
    m_seats[static_cast<std::size_t>(seat)] = kind;
}

int SeatPlan::MisplacedPerson(int localSeat) const {
    for (int seat = 0; seat < kSeats; ++seat) {
        if (seat != localSeat && Get(seat).IsPerson()) return seat;
    }
    return -1;
}

std::shared_ptr<PlayerLogic> SeatPlan::MakeController(const GamePlayerData& seat, _GAMEOBJECT_SET* objects,
                                                      ArtificeEvent& hand,
                                                      const std::function<void(bool)>& preBattle) const {
    const SeatKind& kind = Get(seat.GetColor());
    const bool local = seat.GetType() == EPlayerType::Local;
    switch (kind.type) {
        case SeatKind::Computer:
            return std::make_shared<AIPlayerLogic>(kind.policy, objects, hand);
        case SeatKind::Auto:
        case SeatKind::Touch:
        case SeatKind::Hand: {
            // A person's kind on a seat that is not local gives null, not an error;
            // MisplacedPerson finds such a seat beforehand.
            if (!local) return nullptr;
            std::shared_ptr<LocalPlayerLogic> person =
                kind.type == SeatKind::Auto ? std::make_shared<LocalPlayerLogicWithAI>(
                                                  LocalPlayerLogicWithAI::EAIPlayer::Basic, objects, hand)
                                            : std::make_shared<LocalPlayerLogic>(objects, hand);
            person->SetPreBattleAnswer(preBattle);
            return person;
        }
        default:
            return nullptr;
    }
}
