/*
 * Runs an online match on top of GameLogicBase: the opening, the warnings between turns, the
 * bankrupt local player's bet, the early exit, and the replies for rejoining and rewards. Update
 * samples the HUD's join and exit controls before the base advances the match; the opening steps
 * then wait for m_popUpClosed before they move m_status on. Requests such as m_bettingPending and
 * m_exitRequested are raised in one step and acted on later in CheckGameFinish. Replies are
 * offered to the base before this class handles its own kinds.
 */
#include "Common/Classes/Game/Logic/Modes/GameLogic.h"

#include <algorithm>
#include <cstdlib>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/Logic/LocalPlayerLogicWithAI.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Logic/MatchInfoPopUps.h"
#include "Common/Classes/Game/State/GameTableSource.h"
#include "Common/Classes/Game/State/WritableGameDataAccessor.h"
#include "Engine/Base/Context.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Scene/Node.h"

using EWinning = GamePlayingData::EWinning;

namespace {
// The account of each application.
IOnlineMatchAccount*& Installed() {
    static engine::ContextLocal<IOnlineMatchAccount*> accounts;
    return accounts.get();
}
}  // namespace

IOnlineMatchAccount* OnlineMatchAccount::Installed() {
    // The leading :: picks the helper above; the bare name would find this member and recurse
    // without end.
    return ::Installed();
}

// Stores the bare pointer and returns the one it replaces, so a caller can put the former account
// back later. Null leaves no account installed.
IOnlineMatchAccount* OnlineMatchAccount::Install(IOnlineMatchAccount* account) {
    IOnlineMatchAccount* previous = ::Installed();
    ::Installed() = account;
    return previous;
}

// The account is held as a plain pointer and must outlive this object. Null is accepted and turns
// CheckLevelUp off.
GameLogic::GameLogic(_GAMEOBJECT_SET* set, IOnlineMatchAccount* account)
    : GameLogicBase(set), m_account(account) {
    // An online arrival keeps the piece's footprint mark and says nothing of the last interest.
    m_footprintOffOnArrival = false;
    m_lastInterestSpeech = false;
}

GameLogic::~GameLogic() {
    // Named with its class because a destructor does not dispatch to an override further down. The
    // betting release in it tolerates a second run after an explicit Destroy.
    GameLogic::Destroy();
}

void GameLogic::Destroy() {
    // The observer goes first, so no betting notification can arrive while the base is being torn
    // down.
    ReleaseBettingPopUp();
    GameLogicBase::Destroy();
}

void GameLogic::Clear() {
    GameLogicBase::Clear();
    SetRejoined(false);
    m_exitRequested = false;
    m_replayRequested = false;
    m_bettingPending = false;
    // This flag and m_generalCountFilled limit the bet and the general refill to once each until
    // the next Clear.
    m_bettingOffered = false;
    m_generalCountFilled = false;
}

void GameLogic::Update(float dt) {
    if (m_status == EGameStatus::Idle) return;
    if (m_objects->inGameUI != nullptr) {
        if (IOnlineMatchUI* ui = OnlineUI()) {
            // m_replayRequested stays set until Clear, so a join control that reports pressed over
            // many frames sends a single Replay request.
            if (ui->GetJoin() && !m_replayRequested) {
                if (GameCommunicator* communicator = Communicator()) communicator->Replay();
                m_replayRequested = true;
            }
            // The press is only remembered here; the exit takes effect when the turn reaches
            // CheckGameFinish.
            if (ui->GetExit()) m_exitRequested = true;
        }
    }
    GameLogicBase::Update(dt);
}

void GameLogic::HideGuide() {
    if (m_objects->alertGuideUI != nullptr) m_objects->alertGuideUI->setVisible(false);
}

// ---------------------------------------------------------------------------------------------------
// The opening

void GameLogic::WinningRequirement() {
    if (IsRejoined()) {
        // A resumed match skips the shows: the bankruptcy and winner checks lead into the hand-over.
        UI().SetEmotionEnable(true);
        CheckBankruptcy(false);
        return;
    }
    ShowWinningRequirement();
    m_status = EGameStatus::WinningRequirement;
}

void GameLogic::ShowWinningRequirement() {
    ReleasePopUp();
    // A flag left true by an earlier popup would let UpdateWinningRequirement move on at the next
    // frame.
    m_popUpClosed = false;
    const IGameTableSource* tables = Match().Tables();
    if (Board() != nullptr) {
        for (const auto& entry : Match().GetFortressDataMap()) {
            const _FORTRESS_DATA* row = tables != nullptr ? tables->GetFortress(entry.first) : nullptr;
            // A fortress without a table row is drawn at size 0. A row's size is held to 0 to 3,
            // so 5 would be drawn as 3.
            const int size = row != nullptr ? std::clamp(row->initialSize, 0, 3) : 0;
            Board()->changeFortressColor(entry.first, EPlayerColor::None, size, true);
        }
    }
    IMatchInfoPopUps* info = InfoPopUpsOf(m_objects);
    HoldPopUp(info != nullptr ? info->ShowWinningCondition(REQUIREMENT_VIEWING_TIME, Session().GetGameId(),
                                                           true, {}, true)
                              : nullptr);
    m_presentationStep = kResultShown;
}

void GameLogic::UpdateWinningRequirement(float) {
    if (!m_popUpClosed) return;
    ReleasePopUp();
    ShowOpening();
}

void GameLogic::ShowOpening() {
    ShowDecideTurn();
    m_status = EGameStatus::Opening;
}

void GameLogic::UpdateOpening(float) {
    if (!m_popUpClosed) return;
    m_presentationStep = kNothingStarted;
    ReleasePopUp();
    WaitDiceAction();
    Pieces().SetVisible(true);
    UI().SetEmotionEnable(true);
    // Library and chest cells receive their contents from the match data once the opening popup
    // has closed. Without a board the turn begins all the same.
    if (Board() != nullptr) {
        for (const GamePlayingData::_GAMELIBRARYDATA& library : Match().GetLibraryDataContainer()) {
            Board()->changeLibraryValueByIndex(library.cell, library.kind, library.amount, library.kind,
                                               library.amount, 3, 0);
        }
        for (const GamePlayingData::_GAMETREASURECHESTDATA& chest : Match().GetTreasureChestDataContainer())
            Board()->setTreasureChest(chest.cell, chest.value);
    }
}

// ---------------------------------------------------------------------------------------------------
// The turn hand-over and the warnings before a throw

void GameLogic::RequestSyncTurn() {
    if (IsRejoined()) {
        // The first hand-over of a resumed match is made here: it asks the server nothing and heals
        // nobody.
        const std::size_t seats = Match().GetGameStatus().GetTurnOrder().size();
        // The made-up reply carries one zero per seat, so four seats give 0, 0, 0, 0. It goes to
        // the front, ahead of replies already queued, and the flag cleared below makes the next
        // hand-over take the base's way.
        m_queue.PutFront({EReply::TurnSync, std::make_shared<TurnSyncReplyData>(std::vector<int>(seats, 0))});
        SetRejoined(false);
        return;
    }
    GameLogicBase::RequestSyncTurn();
}

// Collects pairs of player and kind to warn about before the next throw. A chance of the player
// who moved last outranks the others: it clears the entries gathered before it and stops the later
// fortress checks from adding theirs. With mover 2 and checks giving 1, 2 and 3, the entry for 1
// is dropped, 2 stays and 3 is not added; with 1, 3 and 4, all three stay.
void GameLogic::GameFinishWarning() {
    const GamePlayerData* moved = Match().GetPlayerDataFromOrder(Match().GetPreviousOrder());
    const int mover = moved != nullptr ? moved->GetPlayerIndex() : 0;
    CheckFirstWinningCondition();
    m_finishWarnings.clear();
    const int important = Match().CheckWinningChance(EWinning::ImportantFortress);
    if (important != 0) m_finishWarnings.emplace_back(important, EWinning::ImportantFortress);
    int last = important;
    // Keeps the memory of the runs of two that the next check relies on.
    Match().CheckWinningChance(EWinning::NearThreeFortress);
    const int nearTwo = Match().CheckWinningChance(EWinning::NearTwoFortress);
    if (nearTwo != 0 && important != mover) {
        if (nearTwo == mover) m_finishWarnings.clear();
        m_finishWarnings.emplace_back(nearTwo, EWinning::NearTwoFortress);
        last = nearTwo;
    }
    const int large = Match().CheckWinningChance(EWinning::XLargeFortress);
    if (large != 0 && last != mover) {
        if (large == mover) m_finishWarnings.clear();
        m_finishWarnings.emplace_back(large, EWinning::XLargeFortress);
    }
    const int turn = Match().CheckTurn();
    // This entry carries CheckTurn's result where the others carry a player. A result of 2 adds
    // nothing; any other joins whatever the fortress checks left.
    if (turn != 2) m_finishWarnings.emplace_back(turn, EWinning::Turn);
    // The second call runs only if the first returned false. When both do, there is nothing to
    // wait for and the throw comes next.
    if (ShowGameFinishWaring() || FirstWinningShowAlarm()) {
        m_status = EGameStatus::GameFinishWarning;
    } else {
        WaitDiceAction();
    }
}

// ---------------------------------------------------------------------------------------------------
// Bankruptcy, the bet and the winner check

bool GameLogic::CheckBankruptcy(int player, bool show) {
    const bool bankrupt = GameLogicBase::CheckBankruptcy(player, show);
    if (!bankrupt || m_bettingOffered) return bankrupt;
    const GamePlayerData* seat = Match().GetPlayerData(player);
    if (seat == nullptr || seat->GetType() != EPlayerType::Local) return bankrupt;
    const GameStatus& status = Match().GetGameStatus();
    const int alive =
        static_cast<int>(status.GetTurnOrder().size()) - static_cast<int>(Match().GetBankruptcyList().size());
    // A bet needs an open outcome: with four seats and two bankrupt, 4 - 2 = 2 players remain and
    // it is offered; with three bankrupt, 1 remains and it is not.
    if (alive > 1 && status.GetRound() <= kLastBettingRound) {
        // Pending makes the next CheckGameFinish open the popup; offered outlasts it, so later
        // bankruptcy checks do not raise the bet again.
        m_bettingPending = true;
        m_bettingOffered = true;
    }
    return bankrupt;
}

void GameLogic::CheckGameFinish(bool arrived) {
    // Comes before the exits below, so a pending bet is opened even when this call goes on to end
    // the match.
    if (m_bettingPending) {
        ShowUserBetting();
        m_bettingPending = false;
    }
    // A requested exit takes precedence over the winner check, which is then not reached.
    if (m_exitRequested) {
        ShowExitResult();
        m_status = EGameStatus::End;
        return;
    }
    m_winners.clear();
    Match().CheckGameWinner(&m_winners);
    if (!m_winners.empty()) {
        if (GameCommunicator* communicator = Communicator()) communicator->WaitForGameFinish();
        // The reply wait is counted from zero for this request, not from what an earlier wait
        // left.
        m_replyWait = 0.0f;
        m_status = EGameStatus::CheckGameFinish;
        return;
    }
    if (!arrived) {
        ReadyForNext();
        return;
    }
    // Online the exhausted generals are not shown: the pay-or-fight answer given during the walk, or
    // the battle step.
    auto current = CurrentPlayerLogic();
    const GameFortressData* fortress = CurrentFortress();
    // An answer from the walk counts only if the question was both asked and answered and the
    // controller and fortress exist. In every other case the battle step takes over.
    if (!AvailablePreCellAction() || !m_preBattleAsked || !m_preBattleAnswered || current == nullptr ||
        fortress == nullptr) {
        WaitBattleAction();
        return;
    }
    // Plays the stored answer through the controller: the pay-or-fight action first, then the
    // siege for a fight or Cancel for paying.
    current->Progress(PlayerLogic::Action(PlayerLogic::EAction::PayOrFight));
    if (m_fightChosen) {
        current->SiegeBattleStart(fortress->GetFortressID());
    } else {
        current->Cancel();
    }
    m_status = EGameStatus::CellAction;
    current->SetPreBattle(false);
}

void GameLogic::ShowUserBetting() {
    if (IOnlineMatchUI* ui = OnlineUI()) ui->SetBettingOpen(true);
    // Drops a former popup together with its observer, so this object is not registered twice for
    // the same notification.
    ReleaseBettingPopUp();
    IMatchInfoPopUps* info = InfoPopUpsOf(m_objects);
    m_bettingPopUp = info != nullptr ? info->ShowUserBetting() : nullptr;
    engine::NotificationCenter::getInstance().addObserver(this, &GameLogic::DoBettingNotification,
                                                          kBettingNotification);
    m_observingBetting = true;
}

void GameLogic::DoBettingNotification(engine::Ref* payload) {
    const auto* text = dynamic_cast<const engine::String*>(payload);
    if (text == nullptr) return;
    char* end = nullptr;
    const long value = std::strtol(text->getCString(), &end, 10);
    // When no digits were read, end still points at the start, which keeps text without a number
    // from passing as 0. The popup's opening number is dropped here too; only the closing one goes
    // on.
    if (end == text->getCString() || value != kBettingClosed) return;
    // The choice must be read before ReleaseBettingPopUp lets go of the popup. Without a popup 0
    // is sent, the same value as for no bet.
    const int chosen = m_bettingPopUp != nullptr ? m_bettingPopUp->GetChosenPlayer() : 0;
    if (GameCommunicator* communicator = Communicator()) communicator->Betting(chosen);
    ReleaseBettingPopUp();
    if (IOnlineMatchUI* ui = OnlineUI()) ui->SetBettingOpen(false);
}

void GameLogic::ReleaseBettingPopUp() {
    // The flag pairs each removal with a registration, so this can be called at any time: before a
    // new popup, after the close, and from Destroy.
    if (m_observingBetting) {
        engine::NotificationCenter::getInstance().removeObserver(this, kBettingNotification);
        m_observingBetting = false;
    }
    m_bettingPopUp.reset();
}

void GameLogic::ShowExitResult() {
    ReleasePopUp();
    m_presentationStep = kMatchPopUpShown;
    // Has to precede the branch below, which raises the flag again when there is no popup to wait
    // for.
    m_popUpClosed = false;
    HideGuide();
    if (m_rewardReply == nullptr) {
        // The exit control shows only once the rewards are held; without them there is nothing to show
        // and the match is left at once.
        engine::logWarning("rules: the exit was asked before the rewards came; leaving without them");
        m_popUpClosed = true;
    } else {
        HoldPopUp(PopUps().ShowExitResult(*m_rewardReply));
    }
    m_systemMessageBlocked = true;
}

// ---------------------------------------------------------------------------------------------------
// The end of the match

void GameLogic::Finish() {
    if (auto current = CurrentPlayerLogic()) current->Clear();
    // 0 means that no target player is set, so there is no second controller to clear.
    if (m_targetPlayer != 0) {
        if (auto target = TargetPlayerLogic()) target->Clear();
    }
    ReleasePopUp();
    // Lowered before ShowResult, so that an earlier popup's closing is not taken for the result's.
    m_popUpClosed = false;
    ShowResult();
    m_status = EGameStatus::End;
    m_finishReply.reset();
    m_systemMessageBlocked = true;
}

void GameLogic::ShowResult() {
    UI().SetEmotionEnable(false);
    HideGuide();
    GameLogicBase::ShowResult();
}

// ---------------------------------------------------------------------------------------------------
// Replies

int GameLogic::GetCommunicorType(EReply::Type kind) const {
    // Routes to the logic the two kinds that UpdateCommunicationData handles below; the base
    // decides on the others.
    if (kind == EReply::Replay || kind == EReply::GameReward) return ECommunicator::Logic;
    return GameLogicBase::GetCommunicorType(kind);
}

void GameLogic::UpdateGameData(const ReplyDataQueue::_ELEMENT& element) {
    GameLogicBase::UpdateGameData(element);
    // This is the data side of a rejoin; the seat's controller is exchanged in
    // UpdateCommunicationData.
    if (element.kind == EReply::Replay) Writer().ReplayUser();
}

bool GameLogic::UpdateCommunicationData(EReply::Type kind, IReplyData* reply) {
    // True means the reply was consumed, so the cases below see only what the base left.
    if (GameLogicBase::UpdateCommunicationData(kind, reply)) return true;
    const int uid = LocalUser();
    switch (kind) {
        case EReply::Replay: {
            // The loop variable is a reference, so assigning to it replaces the local seat's
            // controller inside m_players.
            for (std::shared_ptr<PlayerLogic>& controller : m_players) {
                if (controller == nullptr || controller->GetPlayerIndex() != uid) continue;
                const GamePlayerData* seat = Match().GetPlayerData(uid);
                std::shared_ptr<PlayerLogic> local;
                // An installed maker has the first say. If it is missing or returns null, a local
                // controller is built instead, the one with AI when the seat has automatic dice.
                if (seat != nullptr && m_maker) local = m_maker(*seat, m_objects, m_artificeEvent);
                if (local == nullptr) {
                    std::shared_ptr<LocalPlayerLogic> own =
                        seat != nullptr && seat->IsAutoDice()
                            ? std::make_shared<LocalPlayerLogicWithAI>(
                                  LocalPlayerLogicWithAI::EAIPlayer::Basic, m_objects, m_artificeEvent)
                            : std::make_shared<LocalPlayerLogic>(m_objects, m_artificeEvent);
                    // Without this callback the pay-or-fight answer given during the walk would
                    // not reach this object. It captures this, so the controller must not answer
                    // after the logic is gone.
                    own->SetPreBattleAnswer([this](bool fight) { EndPreWaitBattleAction(fight); });
                    local = own;
                }
                // The search above compares this index, so a later Replay could not find the new
                // controller without it.
                local->SetPlayerIndex(uid);
                controller = local;
                break;
            }
            // The break leaves only the loop, so the marker is hidden whether or not a controller
            // was replaced.
            if (IOnlineMatchUI* ui = OnlineUI()) ui->hideAI(uid);
            return true;
        }
        case EReply::GameReward: {
            const auto* reward = dynamic_cast<const GameRewardReplyData*>(reply);
            // A reply of another type is still reported as consumed, but nothing is stored from
            // it.
            if (reward == nullptr) return true;
            // Kept as a copy because ShowExitResult needs the rewards long after this call. It is
            // stored before the exit control appears, so a press finds them in place.
            m_rewardReply = std::make_shared<GameRewardReplyData>(*reward);
            if (IOnlineMatchUI* ui = OnlineUI()) ui->showExit(uid);
            CheckLevelUp(*reward);
            return true;
        }
        default:
            return false;
    }
}

void GameLogic::CheckLevelUp(const GameRewardReplyData& reward) {
    if (m_account == nullptr) return;
    const int level = m_account->GetLevel();
    const ExpUserData* table =
        DataManager::HasInstance() ? DataManager::Instance()->GetTable<ExpUserData>("exp_user") : nullptr;
    // A missing manager, table or row skips just the level-up test; the refill at the end still
    // runs.
    const _EXP_USER_DATA* row = table != nullptr ? table->GetData(level) : nullptr;
    if (row != nullptr && level != kMaxLevel) {
        const long long gained = reward.values[5];
        // Tests the experience with the gain, less values[1], against values[2]. With a gain of
        // 50, experience 1020, values[1] 1000 and values[2] 60, 50 + 1020 - 1000 = 70 reaches 60
        // and the level-up is set. The long long gain widens the sum.
        if (gained + m_account->GetExperience() - row->values[1] >= row->values[2])
            m_account->SetLevelUp(true);
    }
    // Uses the level read at the top, so an account at level 1 gets its refill even when this same
    // reward raised the level-up flag.
    if (level == 1 && !m_generalCountFilled) {
        m_account->FillGeneralCount();
        m_generalCountFilled = true;
    }
}
