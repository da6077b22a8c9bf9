// A plain computer seat for whole-match tests: it makes simple legal choices for every Action through
// the same requests a person's controller sends, drawing what it needs from the match's random seam.
#pragma once

#include <algorithm>

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Logic/Artifice/CellInterface.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/Logic/PlayerLogic.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/MatchRandom.h"

namespace turntest {

// Answers each Action inside the Progress call that delivers it: the Action is recorded and
// counted, then one branch sends a request through the PlayerLogic methods, goes to the
// communicator or cell interface directly, or finishes locally. Casino and cell choices bypass the
// base request methods, so those branches set RequestSent themselves. A casino visit spans several
// calls, and UpdateCommunicationData closes it when a reply ends the game. Fortress and
// LiveGeneralSlot read the match afresh on each call, so decisions follow its current state.
class TestComputerPlayer : public PlayerLogic {
public:
    // largestSize: the largest fortress size the seat buys or raises to.
    TestComputerPlayer(_GAMEOBJECT_SET* objects, ArtificeEvent& hand, int largestSize = EFortressSize::XLarge)
        : PlayerLogic(objects, hand), m_largestSize(largestSize) {}

    // Counts of the choices made, by Action kind (for the test's report).
    std::map<int, int> actions;

    // State and Action are stored before the switch because a later casino reply is accepted only
    // when both still match. A branch that finishes at once overwrites the Acting state set here.
    void Progress(const Action& action) override {
        SetState(EState::Acting);
        SetAction(action);
        ++actions[action.kind];
        const GamePlayerData* seat = GetPlayerData();
        switch (action.kind) {
            case EAction::Throw:
                Objects()->Dice().Show(GetPlayerIndex(), false, 1.0f, 0, 0, 0, false);
                // One draw is spent on each throw, and a remainder of 0 out of 0, 1 and 2 passes
                // true.
                ThrowDice(Draw(3) == 0, 0, 0);
                break;
            case EAction::FortressManagement:
                ManageOrCancel(seat);
                break;
            case EAction::PayTax: {
                const GameFortressData* fortress = Fortress();
                // With no fortress under the current index the tax sent is 0, so the request still
                // goes out and the Action is answered.
                PayTax(GetCurrentFortressIndex(), fortress != nullptr ? fortress->GetTax() : 0);
                break;
            }
            case EAction::ReplaceArtifice:
                ChangeArtifice(false);
                break;
            case EAction::DefenceArtifice:
                Artifice(action.args[0], false);
                break;
            case EAction::Revival:
                ArtificeResult();
                break;
            case EAction::Casino:
                // Bowl 0 comes up for half of the draws, and bowls 1 and 2 for a quarter each. The
                // second draw happens only when the first is not 0, so a visit uses one or two
                // numbers of the shared random sequence.
                if (GameCommunicator* c = Objects()->Session().GetGameCommunicator())
                    c->SelectCasinoBowl(GetPlayerIndex(), Draw(2) == 0 ? 0 : 1 + static_cast<int>(Draw(2)));
                SetState(EState::RequestSent);
                break;
            case EAction::Library:
                ReadBook();
                break;
            case EAction::PayOrFight: {
                const GameFortressData* fortress = Fortress();
                // A siege needs a living general and at least three times the garrison: 1000
                // defenders call for 3000 soldiers. An empty garrison counts as 1, so even then
                // the seat needs 3 soldiers.
                if (seat != nullptr && fortress != nullptr && LiveGeneralSlot(GetPlayerIndex()) >= 0 &&
                    seat->GetMilitary() >= 3 * std::max(1, fortress->GetMilitary())) {
                    SiegeBattleStart(fortress->GetFortressID());
                } else {
                    Cancel();
                }
                break;
            }
            case EAction::ChooseGeneral: {
                // The args hold the attacker, the defender, the fortress id and the battle kind,
                // in that order. Both sides receive the same four values, so comparing args[0]
                // with the own index tells the attacker, who calls Battle, from the defender, who
                // calls Nominate.
                const auto kind = static_cast<EBattle::Type>(action.args[3]);
                const int slot = LiveGeneralSlot(GetPlayerIndex());
                if (action.args[0] == GetPlayerIndex()) {
                    // With no living general the attacker's slot of -1 is raised to 0, while the
                    // defender's Nominate receives the -1 as it is.
                    Battle(kind, std::max(0, slot), action.args[2]);
                } else {
                    Nominate(kind, slot, action.args[2]);
                }
                break;
            }
            case EAction::SiegeDefence:
                DoNotUseImpregnable();
                break;
            case EAction::WarpCell:
            case EAction::UpgradeCell:
            case EAction::RecruitingCell:
                if (GetCellInterface() == nullptr) {
                    Cancel();
                    break;
                }
                GetCellInterface()->ShowDescription();
                // A nonzero answer means a decision is expected, so one is sent with no cell and
                // the seat waits. Zero means there is nothing to decide, and the Action finishes
                // locally with the interface's kind as its value.
                if (GetCellInterface()->WaitAction(false) != 0) {
                    // This seat chooses no cell.
                    GetCellInterface()->Decision(CellInterface::kNoCellCoord, CellInterface::kNoCellCoord);
                    SetState(EState::RequestSent);
                } else {
                    // Clearing the whole result first keeps values of an earlier Action out of
                    // this one.
                    MutableResult() = Result();
                    MutableResult().value1 = GetCellInterface()->GetKind();
                    Finish(EResult::CellChoiceDone);
                }
                break;
            case EAction::RecoveryCenter:
                RecoveryCenter();
                break;
            case EAction::Volcano:
                Volcano(false);
                break;
            case EAction::UseArtifice:
                Cancel();
                break;
            // Kinds without a branch, such as None, end at once, and the stored Action is cleared
            // so that it no longer counts as pending.
            default:
                SetState(EState::Done);
                SetAction(Action());
                break;
        }
    }

    void Update(float dt) override {
        if (GetCellInterface() != nullptr) GetCellInterface()->Update(dt);
    }

    // The base class gets the reply first, and a reply it handles goes no further. What remains is
    // taken only as a casino reply while this seat's own casino request is open; false leaves the
    // reply unhandled.
    bool UpdateCommunicationData(EReply::Type kind, IReplyData* reply) override {
        if (PlayerLogic::UpdateCommunicationData(kind, reply)) return true;
        if (kind != EReply::Casino || GetAction().kind != EAction::Casino ||
            GetState() != EState::RequestSent)
            return false;
        if (!IsMeantForThisSeat(kind, reply)) return false;
        const auto* casino = dynamic_cast<const CasinoReplyData*>(reply);
        // A reply that does not end the game leaves the state at RequestSent, so the reply to the
        // follow-up bowl passes the same checks above.
        if (casino->ends != 0) {
            MutableResult() = Result();
            MutableResult().value1 = casino->reward;
            Finish(EResult::Casino);
        } else if (GameCommunicator* c = Objects()->Session().GetGameCommunicator()) {
            c->SelectCasinoBowl(GetPlayerIndex(), 0);  // a round won is enough
        }
        return true;
    }

private:
    // Gives a remainder below n, which must not be 0. Every call advances the match's sequence by
    // one, so adding or reordering draws changes all later choices of a seeded match.
    static long Draw(long n) { return MatchRandom::Lrand48() % n; }

    const GameFortressData* Fortress() const {
        const GamePlayingData* match = Match();
        return match != nullptr ? match->GetFortressData(GetCurrentFortressIndex()) : nullptr;
    }

    // Returns the position in the seat's general list, not the general's id. Generals that are
    // missing or at 0 HP are passed over: HP of 0, 40 and 70 gives slot 1. The result is -1 when
    // there is no match, seat or living general.
    int LiveGeneralSlot(int player) const {
        const GamePlayingData* match = Match();
        const GamePlayerData* seat = match != nullptr ? match->GetPlayerData(player) : nullptr;
        if (seat == nullptr) return -1;
        const std::vector<int>& generals = seat->GetGeneralList();
        for (std::size_t slot = 0; slot < generals.size(); ++slot) {
            const GameGeneralData* general = match->GetGeneralData(player, generals[slot]);
            if (general != nullptr && general->GetHP() > 0) return static_cast<int>(slot);
        }
        return -1;
    }

    // Buys or raises the fortress to the largest size that costs at most half the seat's soldiers.
    void ManageOrCancel(const GamePlayerData* seat) {
        const GameFortressData* fortress = Fortress();
        if (seat == nullptr || fortress == nullptr) {
            Cancel();
            return;
        }
        // Sizes are tried from large to small, so the first affordable one is also the largest.
        for (int size = m_largestSize; size >= EFortressSize::Small; --size) {
            // An own fortress is only ever raised: on reaching its present size the search stops
            // and the Action is cancelled.
            if (fortress->GetOwnerPlayerIndex() == GetPlayerIndex() && size <= fortress->GetSize()) break;
            const int price = fortress->GetPriceMilitaryTo(GetPlayerIndex(), size);
            // A price of 0 or less is no offer. The half is rounded down: 5001 soldiers allow a
            // price of 2500 but not 2501.
            if (price > 0 && price <= seat->GetMilitary() / 2) {
                ManagedFortress(fortress->GetFortressID(), static_cast<EFortressSize::Type>(size));
                return;
            }
        }
        Cancel();
    }

    int m_largestSize;
};

}  // namespace turntest
