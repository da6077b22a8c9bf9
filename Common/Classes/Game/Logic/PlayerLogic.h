// The controller of one seat of a match. The turn state machine never decides for a seat: it hands the
// seat's controller an Action (Progress), updates it every frame, offers it the replies meant for the
// controllers (UpdateCommunicationData) and polls its state and result. The controller decides (a
// person through popups, automatic play, a computer policy, or not at all for a remote seat) and turns
// its decisions into requests on the match communicator.
//
// This base holds the Action in progress, the result handed back, copies of the replies the rules
// engine reads later, the artifice and the cell choice the seat works, and the request operations
// every controller shares. Each request sets the state to "request sent"; the reply, once taken, sets
// "done".
//
// A reply is taken only by the controller of a seat it names: a reply for another seat (or whose record
// does not match its kind) is left in the queue and logged.
//
// GL thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Game/Communication/ReplyData.h"
#include "Common/Classes/Game/State/GameDataTypes.h"
#include "Engine/Base/Geometry.h"
#include "Engine/Base/Ref.h"

struct _GAMEOBJECT_SET;
class Artifice;
class ArtificeEvent;
class CellInterface;
class GameCommunicator;
class GamePlayerData;
class GamePlayingData;
class ICasinoPopUp;

class PlayerLogic : public engine::Ref {
public:
    struct EAction {
        enum Type {
            Throw = 0,
            FortressManagement = 1,
            PayTax = 2,
            ReplaceArtifice = 4,  // argument 1: the drawn artifice id
            DefenceArtifice = 5,  // argument 1: the attacking artifice id
            UseArtifice = 6,      // argument 1: the artifice id
            Revival = 7,          // defence when the soldiers ran out
            Casino = 8,
            Library = 9,
            PayOrFight = 12,
            ChooseGeneral = 13,  // arguments: attacker, defender, fortress id, EBattle::Type
            SiegeDefence = 14,   // argument 1: the fortress id
            WarpCell = 15,
            UpgradeCell = 16,
            RecruitingCell = 17,
            RecoveryCenter = 18,
            Volcano = 19,
            None = 20,
            Done = 21,
        };
    };

    struct EState {
        enum Type { Acting = 0, RequestSent = 1, Done = 2, Idle = 3 };
    };

    // What a controller reports when it is done.
    struct EResult {
        enum Type {
            Casino = 0,            // value 1 = the reward (negative: lost)
            TaxPaid = 1,           // the toll was paid by reply
            FortressManaged = 2,   // its fortress-management reply
            ArtificeReplaced = 3,  // the replace question was answered
            DefenceUsed = 4,       // a defence artifice was used at time 1
            ArtificeFinished = 5,  // the drawn artifice (or a cell choice's reply) finished
            ArtificeWarp = 7,      // value 1 next artifice index, value 2 cells kept, the cells
            CellWarp = 8,          // its map-warp reply
            BattleChosen = 9,
            Nominated = 10,
            BookRead = 11,        // its book reply
            PayToll = 12,         // value 1 payer, value 2 fortress, value 3 amount; flag: an artifice paid
            SiegeStarted = 13,    // value 1 attacker, value 2 defender, flag: no siege defence
            SiegeResult = 14,     // its siege-result reply
            DuelResult = 15,      // its man-to-man-result reply
            SiegeDefence = 17,    // value 1 = 1 when the impregnable artifice was used
            CellChoiceDone = 18,  // value 1: the cell (a computer seat: 1 upgrade, else 0)
            RecoveryCenter = 19,
            Volcano = 20,  // value 1 = 1 when the fireguard was used
            Nothing = 21,
        };
    };

    struct Action {
        int kind = EAction::None;
        int args[4] = {0, 0, 0, 0};

        Action() = default;
        explicit Action(int kind_, int a1 = 0, int a2 = 0, int a3 = 0, int a4 = 0)
            : kind(kind_), args{a1, a2, a3, a4} {}
    };

    // The cells a warp result keeps.
    static constexpr int kMaxResultCells = 12;

    struct Result {
        int kind = EResult::Nothing;
        int value1 = 0;
        int value2 = 0;
        int value3 = 0;
        std::uint8_t flag = 0;
        std::vector<engine::Vec2> cells;  // at most kMaxResultCells
    };

    PlayerLogic(_GAMEOBJECT_SET* objects, ArtificeEvent& hand);
    ~PlayerLogic() override;

    // ---- the rules engine's side
    virtual void Clear();
    virtual void Progress(const Action& action) = 0;
    virtual void Update(float dt) = 0;
    // True when the controller took the reply (it is then removed from the queue).
    virtual bool UpdateCommunicationData(EReply::Type kind, IReplyData* reply);

    // ---- requests (each sets the state to "request sent")
    virtual void Cancel();
    virtual void ThrowDice(bool perfect, int bet, int zone);
    virtual void ManagedFortress(int fortress, EFortressSize::Type size);
    virtual void PayTaxes();
    virtual void Conflict(EBattle::Type kind, int generalSlot);
    virtual void ChangeArtifice(bool replace);
    virtual void Artifice(int id, bool use);
    virtual void Nominate(EBattle::Type kind, int generalSlot, int fortress);
    virtual void Battle(EBattle::Type kind, int generalSlot, int fortress);
    virtual void ReadBook();
    virtual void DoNotUseBluff();
    virtual void DoNotUseImpregnable();
    virtual void SiegeBattleStart(int fortress);
    // ---- results without a request (state done, action none)
    virtual void ArtificeResult();
    virtual void RecoveryCenter();
    virtual void Volcano(bool used);
    // The toll to pay: result 12 {the seat, fortress, amount, flag 0}.
    virtual void PayTax(int fortress, int amount);

    // ---- operations of the controllers that decide by policy (computer seats, automatic play)
    // State done, Action none, the result left as it is.
    void EndAction();
    // Result 5; done.
    void ArtificeDone();
    // Result 18 with that value (a person's seat: the cell choice's ECellInterface::Type); done.
    void CellChoiceDone(int value);
    // Result 0 with the winnings (a positive amount scaled by the lord's casino bonus); done.
    void CasinoDone(int winnings);
    // Hands the target player to the held offence card, which sends its request.
    void ChooseThePlayer(int player);
    void StartCasino();
    void SelectCasinoBowl(int bowl);
    // The match and its objects as the policies read them (null match between matches).
    GamePlayingData* GetMatch() const { return Match(); }
    _GAMEOBJECT_SET* GetObjects() const { return m_objects; }

    // ---- state
    int GetPlayerIndex() const { return m_player; }
    void SetPlayerIndex(int player) { m_player = player; }
    int GetState() const { return m_state; }
    const Action& GetAction() const { return m_action; }
    const Result& GetResult() const { return m_result; }
    int GetResultKind() const { return m_result.kind; }
    // Done: state 2, and the held artifice (if any) in its done state.
    bool IsDone() const;

    const std::shared_ptr<FortressMngReplyData>& GetFortressMngReply() const { return m_fortressMng; }
    const std::shared_ptr<TaxPaymentReplyData>& GetTaxPaymentReply() const { return m_taxPayment; }
    const std::shared_ptr<BattleReplyData>& GetBattleReply() const { return m_battle; }
    const std::shared_ptr<NominationReplyData>& GetNominationReply() const { return m_nomination; }
    const std::shared_ptr<BookReplyData>& GetBookData() const { return m_book; }
    const std::shared_ptr<SiegeBattleStartReplyData>& GetSiegeBattleStartReply() const {
        return m_siegeStart;
    }
    const std::shared_ptr<SiegeBattleResultReplyData>& GetSiegeBattleResultReply() const {
        return m_siegeResult;
    }
    const std::shared_ptr<ManToManBattleResultReplyData>& GetManToManBattleResultReply() const {
        return m_duelResult;
    }
    const std::shared_ptr<MapWarpReplyData>& GetMapWarpReply() const { return m_mapWarp; }

    // The seat's record; null when the match has none.
    const GamePlayerData* GetPlayerData() const;
    // Fortress id or shop id at the seat's cell; 0 when none.
    int GetCurrentFortressIndex() const;
    int GetCurrentShopIndex() const;

    const std::shared_ptr<::Artifice>& GetArtifice() const { return m_artifice; }
    void ClearArtifice();
    void SetArtificeEnable(bool enable);
    void SetArtificeLimitTargetIndex(int target);
    bool GetArtificeChooseDone() const;
    void SetArtificeChooseDone(bool done);

    const std::shared_ptr<CellInterface>& GetCellInterface() const { return m_cellInterface; }
    void SetCellInterface(std::shared_ptr<CellInterface> choice) { m_cellInterface = std::move(choice); }
    void SetUpgradeLimitTargetIndex(int target);
    bool GetUpgradeChooseDone() const;
    // Arms (or disarms) the cell choice's decision.
    void SetWaitCellInterface(bool wait);
    // Whether the seat answers the pay-or-fight question and the warp cell while its piece still walks (a
    // person's seat does; a seat played by a policy is asked them on arrival).
    virtual bool AsksBeforeArrival() const { return true; }

    int GetCasinoHint() const { return m_casinoHint; }
    void SetCasinoHint(int hint) { m_casinoHint = hint; }
    bool GetPreBattle() const { return m_preBattle; }
    void SetPreBattle(bool on) { m_preBattle = on; }
    const std::string& GetDefenceText() const { return m_defenceText; }
    void SetDefenceText(const std::string& text) { m_defenceText = text; }

    // ---- defence
    // Takes the seat's held artifice usable as a defence at that time; false when there is none.
    bool CheckDefenceArtifice(int time, int value, bool prompt);
    bool CheckVolcanoDefenceArtifice(int time);
    void UseDefenceArtifice();

    // The seats a reply names as its parties (player, payer, attacker and defender, ...); empty for a
    // reply that names none (rest). A record that is not of its kind's class names the seat -1.
    static std::vector<int> NamedPlayers(EReply::Type kind, const IReplyData* reply);

protected:
    GameCommunicator* Communicator() const;
    GamePlayingData* Match() const;
    _GAMEOBJECT_SET* Objects() const { return m_objects; }
    ArtificeEvent& Hand() const { return m_hand; }
    void SetState(int state) { m_state = state; }
    void SetAction(const Action& action) { m_action = action; }
    Result& MutableResult() { return m_result; }
    void SetArtifice(std::shared_ptr<::Artifice> artifice) { m_artifice = std::move(artifice); }
    // Result of that kind, state done, action none.
    void Finish(int resultKind);
    // Whether the reply is this seat's to take (logs a record of the wrong class). A reply that names
    // another seat is no fault: the rules offer each reply to both seats of an exchange, and the one it
    // does not name says no.
    bool IsMeantForThisSeat(EReply::Type kind, const IReplyData* reply) const;
    // The held artifice takes the reply and finishes.
    void ArtificeTakesReply(EReply::Type kind, IReplyData* reply);
    // The casino with the current player's lord and the seat's hint (interactive for the person on this
    // device); null when none could be shown.
    std::shared_ptr<ICasinoPopUp> ShowCasinoPopUp(bool interactive) const;
    // The popup's winnings, scaled by the lord's casino bonus when above 0.
    int CasinoReward(int winnings) const;
    // The Action's drawn artifice (usable now, or after the draw) becomes the held one and shows its
    // description; false when the hand offers none (the Action then ends with a Rest request).
    bool TakeDrawnArtifice();
    // Plays a casino reply in the seat's casino popup: the go-on start, or the bowl record meant for
    // this seat (a bowl other than 0-2 changes nothing). True when taken; a reply the popup does not
    // wait for now is left.
    bool PlayCasinoReply(ICasinoPopUp& casino, EReply::Type kind, IReplyData* reply);

private:
    _GAMEOBJECT_SET* m_objects;
    ArtificeEvent& m_hand;
    int m_player = 0;
    int m_state = EState::Idle;
    Action m_action;
    Result m_result;
    std::shared_ptr<FortressMngReplyData> m_fortressMng;
    std::shared_ptr<TaxPaymentReplyData> m_taxPayment;
    std::shared_ptr<BattleReplyData> m_battle;
    std::shared_ptr<NominationReplyData> m_nomination;
    std::shared_ptr<BookReplyData> m_book;
    std::shared_ptr<SiegeBattleStartReplyData> m_siegeStart;
    std::shared_ptr<SiegeBattleResultReplyData> m_siegeResult;
    std::shared_ptr<ManToManBattleResultReplyData> m_duelResult;
    std::shared_ptr<MapWarpReplyData> m_mapWarp;
    std::shared_ptr<::Artifice> m_artifice;
    std::shared_ptr<CellInterface> m_cellInterface;
    std::string m_defenceText;
    int m_casinoHint = 0;
    bool m_preBattle = false;
};
