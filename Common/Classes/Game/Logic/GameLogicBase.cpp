// The turn state machine: construction and life cycle, the per-frame dispatch, the seat controllers,
// touches, the popup protocol, the reply queue and its routing, system messages and the turn
// hand-over. The phases are in GameLogicTurn.cpp (throw and move), GameLogicCell.cpp (cell actions and
// events) and GameLogicFinish.cpp (winning checks and the end of the match).
#include "Common/Classes/Game/Logic/GameLogicBase.h"

#include <cstdlib>

#include "Common/Classes/Game/Logic/AIPlayerLogic.h"
#include "Common/Classes/Game/Logic/Artifice/RecruitingCellInterface.h"
#include "Common/Classes/Game/Logic/Artifice/UpgradeCellInterface.h"
#include "Common/Classes/Game/Logic/Artifice/WarpCellInterface.h"
#include "Common/Classes/Game/Logic/LocalPlayerLogicWithAI.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Logic/NetworkPlayerLogic.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Common/Classes/Game/State/WritableGameDataAccessor.h"
#include "Common/Classes/Manager/NamedTexts.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/Formatting.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"

namespace {

// The set a logic made without one works on: every part does nothing.
_GAMEOBJECT_SET g_emptySet;

template <typename Record>
const Record* As(const IReplyData* reply) {
    return dynamic_cast<const Record*>(reply);
}

// The lords' passive speeches (ShowPlayerSpeaking) and the alerts before a return to the lobby.
const NamedTextList kNamedTexts(
    "GameLogicBase",
    {"lordpassive_speak_dicemilitary", "lordpassive_speak_userconfliction", "lordpassive_speak_interestbonus",
     "lordpassive_speak_randomproperty", "lordpassive_speak_casinobonus",
     "lordpassive_speak_siegedamagebonus", "lordpassive_speak_propertybonus",
     "lordpassive_speak_lastinterestbonus", "lordpassive_speak_ignoremisfortune",
     "lordpassive_speak_mantomaninfinitehealth", "lordpassive_speak_increasehealthdicefortune",
     "lordpassive_speak_increaserunlap", "lordpassive_speak_poison_garden",
     "lordpassive_speak_library_double", "alert_error_returnlobby", "alert_player_returnlobby",
     "alert_kick_returnlobby", "alert_disconnect_returnlobby"});

}  // namespace

MatchTrace& GameLogicBase::StatusTrace() {
    static MatchTrace trace("status.txt", kStatusTraceBytes);
    return trace;
}

MatchTrace& GameLogicBase::TributeTrace() {
    static MatchTrace trace("tribute.txt", kTributeTraceBytes);
    return trace;
}

// ---------------------------------------------------------------------------------------------------
// Life cycle

GameLogicBase::GameLogicBase(_GAMEOBJECT_SET* set) : m_objects(set != nullptr ? set : &g_emptySet) {}

GameLogicBase::~GameLogicBase() {
    Destroy();
}

void GameLogicBase::Initialize(std::shared_ptr<WritableGameDataAccessor> writer) {
    Clear();
    m_writer = std::move(writer);
    m_diceEvent.Initialize(m_writer, m_objects);
    m_artificeEvent.Initialize(m_writer);
    m_artificeEvent.SetGameObjectSet(m_objects);
    m_artificeEvent.SetDiceEvent(&m_diceEvent);
    if (GameCommunicator* communicator = Communicator()) communicator->RegisterObserver(this);
    m_cellInterfaces.clear();
    m_cellInterfaces.push_back(std::make_shared<WarpCellInterface>());
    m_cellInterfaces.push_back(std::make_shared<UpgradeCellInterface>());
    m_cellInterfaces.push_back(std::make_shared<RecruitingCellInterface>());
    for (const auto& choice : m_cellInterfaces) {
        choice->SetWriter(m_writer);
        choice->SetGameObjectSet(m_objects);
    }
}

void GameLogicBase::Destroy() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    if (GameCommunicator* communicator = Communicator()) communicator->UnregisterObserver(this);
}

void GameLogicBase::Clear() {
    if (m_currentPlayer != 0) {
        if (auto current = CurrentPlayerLogic()) current->Clear();
    }
    if (m_targetPlayer != 0) {
        if (auto target = TargetPlayerLogic()) target->Clear();
    }
    m_currentPlayer = 0;
    m_targetPlayer = 0;
    m_revivalPlayer = 0;
    m_lastInterestFortress = 0;
    m_status = EGameStatus::Idle;
    ReleasePopUp();
    m_popUpClosed = true;
    m_presentationStep = kNothingStarted;
    m_timer = 0.0f;
    m_offenceSoldiers = 0;
    m_defenceSoldiers = 0;
    m_totalTribute = 0;
    m_nextArtificeIndex = 0;
    m_players.clear();
    m_winners.clear();
    m_finishWarnings.clear();
    m_firstAlarms.clear();
    m_queue.Clear();
    m_systemMessageBlocked = false;
    if (m_mapLogic != nullptr) m_mapLogic->setMatchStarted(false);
    m_mapLogic = nullptr;
    m_mapLayer = nullptr;
    m_diceReply.reset();
    m_conflictReply.reset();
    m_finishReply.reset();
    m_systemMessage.reset();
    m_systemMessageKind = 4;
    m_largeFortressAlarmed.assign(4, false);
    m_importantFortressAlarmed.assign(4, false);
    m_lowSoldierAlarmed.assign(4, false);
    m_taxArtifice = false;
    m_runningTime = 0.0f;
    m_analyticsPending = true;
    m_levelUpCounted = false;
    m_firstCell = engine::Vec2();
    m_lapsPending = false;
    m_laps = 0;
    m_gardenAmount = 0;
    m_preCellAction = false;
    m_preBattleAsked = false;
    m_preBattleAnswered = false;
    m_fightChosen = false;
    m_cellChoiceActive = false;
    m_exhaustionShown = false;
    m_ownFortressReached = false;
    m_resultDelay = 0.0f;
    m_cellEventApplied = false;
    m_replyWait = 0.0f;
}

void GameLogicBase::Start() {
    m_runningTime = 0.0f;
    MakePlayerLogic();
    m_mapLayer = m_objects->mapLayer;
    m_mapLogic = m_objects->mapLogic;
    if (m_mapLogic != nullptr) m_mapLogic->setMatchStarted(true);
    Camera().MoveToTop(0.0f);
    m_status = EGameStatus::WaitingForLoading;
    GameStatus& status = Match().GetGameStatus();
    status.SetTurnLimit(kTurnLimit);
    status.SetExtraTurns(0);
    UI().SetEmotionEnable(false);
}

GamePlayingData& GameLogicBase::Match() const {
    return *m_writer->GetPlayingData();
}

bool GameLogicBase::IsLocalPlayer(int player) const {
    return player != 0 && m_writer != nullptr && player == Match().GetLocalUserId();
}

// ---------------------------------------------------------------------------------------------------
// The frame

void GameLogicBase::Update(float dt) {
    if (m_writer == nullptr) return;
    // The replies to the requests made since the last frame.
    if (GameCommunicator* communicator = Communicator()) communicator->Procceed();
    m_runningTime += dt;
    CheckSystemMessage();
    if (m_status == EGameStatus::Idle) return;
    // A held popup that went away without posting its close number ends the wait for it.
    if (!m_popUpClosed && m_popUp != nullptr && !m_popUp->IsOpen()) m_popUpClosed = true;

    if (auto current = CurrentPlayerLogic()) current->Update(dt);
    if (m_targetPlayer != 0) {
        if (auto target = TargetPlayerLogic()) target->Update(dt);
    }

    switch (m_status) {
        case EGameStatus::WaitingForLoading:
            UpdateWaitingForLoading(dt);
            break;
        case EGameStatus::WinningRequirement:
            UpdateWinningRequirement(dt);
            break;
        case EGameStatus::Opening:
            UpdateOpening(dt);
            break;
        case EGameStatus::DicePresentation:
            UpdateDicePresentation(dt);
            break;
        case EGameStatus::PassOut:
            UpdatePassOut(dt);
            break;
        case EGameStatus::DiceAction:
            UpdateDiceAction(dt);
            break;
        case EGameStatus::DiceThrowing:
            UpdateDiceThrowing(dt);
            break;
        case EGameStatus::DiceEvent:
            UpdateDiceEvent(dt);
            break;
        case EGameStatus::Moving:
            UpdateMoving(dt);
            break;
        case EGameStatus::PlayerConflict:
            UpdatePlayerConflict(dt);
            break;
        case EGameStatus::CellAction:
            UpdateCellAction(dt);
            break;
        case EGameStatus::CellEvent:
            UpdateCellEvent(dt);
            break;
        case EGameStatus::CameraAction:
            UpdateCameraAction(dt);
            break;
        case EGameStatus::BankruptcyChecking:
        case EGameStatus::BankruptcyCheckingUnused:
            UpdateBankruptcyChecking(dt);
            break;
        case EGameStatus::GameFinishWarning:
            UpdateGameFinishWarning(dt);
            break;
        case EGameStatus::CheckGameFinish:
            UpdateCheckGameFinish(dt);
            break;
        case EGameStatus::ReadyForNext:
            UpdateReadyForNext(dt);
            break;
        case EGameStatus::SystemMessage:
            UpdateSystemMessage(dt);
            break;
        case EGameStatus::End:
            UpdateEnd(dt);
            break;
        default:
            break;
    }
}

void GameLogicBase::UpdateWaitingForLoading(float /*dt*/) {
    if (Session().IsPreGameDone()) Begin();
}

void GameLogicBase::Begin() {
    const GamePlayerData* seat = Match().GetPlayerDataFromOrder(Match().GetGameStatus().GetCurrentOrder());
    m_currentPlayer = seat != nullptr ? seat->GetPlayerIndex() : 0;
    WinningRequirement();
}

void GameLogicBase::WinningRequirement() {
    ShowOpening();
}

void GameLogicBase::ShowOpening() {
    WaitDiceAction();
}

// ---------------------------------------------------------------------------------------------------
// Controllers

void GameLogicBase::MakePlayerLogic() {
    m_players.clear();
    for (int player : Match().GetGameStatus().GetTurnOrder()) {
        const GamePlayerData* seat = Match().GetPlayerData(player);
        std::shared_ptr<PlayerLogic> controller;
        if (seat != nullptr && m_maker) controller = m_maker(*seat, m_objects, m_artificeEvent);
        if (controller == nullptr && seat != nullptr && seat->GetType() == EPlayerType::AI) {
            controller =
                std::make_shared<AIPlayerLogic>(AIPlayerLogic::EAIPlayer::Smart, m_objects, m_artificeEvent);
        }
        if (controller == nullptr && seat != nullptr && seat->GetType() == EPlayerType::Local) {
            std::shared_ptr<LocalPlayerLogic> local =
                seat->IsAutoDice() ? std::make_shared<LocalPlayerLogicWithAI>(
                                         LocalPlayerLogicWithAI::EAIPlayer::Basic, m_objects, m_artificeEvent)
                                   : std::make_shared<LocalPlayerLogic>(m_objects, m_artificeEvent);
            local->SetPreBattleAnswer([this](bool fight) { EndPreWaitBattleAction(fight); });
            controller = local;
        }
        if (controller == nullptr) {
            if (seat == nullptr) {
                engine::logError("rules: the turn order names seat %d, which has no record", player);
            } else if (seat->GetType() != EPlayerType::Remote) {
                engine::logWarning("rules: no controller for seat %d of kind %d; it follows the replies only",
                                   player, seat->GetType());
            }
            controller = std::make_shared<NetworkPlayerLogic>(m_objects, m_artificeEvent);
        }
        controller->SetPlayerIndex(player);
        m_players.push_back(std::move(controller));
    }
}

std::shared_ptr<PlayerLogic> GameLogicBase::CurrentPlayerLogic() const {
    if (m_writer == nullptr) return nullptr;
    const int position = Match().GetGameStatus().GetCurrentOrder();
    if (position < 0 || position >= static_cast<int>(m_players.size())) return nullptr;
    return m_players[static_cast<std::size_t>(position)];
}

std::shared_ptr<PlayerLogic> GameLogicBase::GetPlayerLogic(int player) const {
    if (player == 0) return nullptr;
    for (const auto& controller : m_players) {
        if (controller->GetPlayerIndex() == player) return controller;
    }
    return nullptr;
}

std::shared_ptr<PlayerLogic> GameLogicBase::TargetPlayerLogic() const {
    return GetPlayerLogic(m_targetPlayer);
}

std::shared_ptr<PlayerLogic> GameLogicBase::RevivalPlayerLogic() const {
    return GetPlayerLogic(m_revivalPlayer);
}

std::shared_ptr<CellInterface> GameLogicBase::GetCellInterface(int player, int kind) {
    if (kind < 0 || kind >= static_cast<int>(m_cellInterfaces.size())) return nullptr;
    std::shared_ptr<CellInterface> choice = m_cellInterfaces[static_cast<std::size_t>(kind)];
    choice->Clear();
    choice->SetUser(player);
    if (auto controller = GetPlayerLogic(player)) controller->SetCellInterface(choice);
    return choice;
}

void GameLogicBase::ClearActionData() {
    if (auto current = CurrentPlayerLogic()) current->Clear();
    if (auto target = TargetPlayerLogic()) target->Clear();
    if (auto revival = RevivalPlayerLogic()) revival->Clear();
    m_targetPlayer = 0;
    m_revivalPlayer = 0;
    m_presentationStep = kNothingStarted;
    m_diceReply.reset();
    m_conflictReply.reset();
}

// ---------------------------------------------------------------------------------------------------
// Touches

namespace {

bool CellChoiceInUse(const std::shared_ptr<CellInterface>& choice) {
    if (choice == nullptr) return false;
    const int state = choice->GetState();
    return state == CellInterface::kDescribed || state == CellInterface::kWaiting;
}

}  // namespace

void GameLogicBase::TouchesBegan(const engine::TouchSet& touches) {
    if (!m_cellChoiceActive && m_status != EGameStatus::CellAction && m_status != EGameStatus::CellEvent)
        return;
    auto current = CurrentPlayerLogic();
    if (current != nullptr && current->GetArtifice() != nullptr)
        current->GetArtifice()->TouchesBegan(touches);
    if (current != nullptr && CellChoiceInUse(current->GetCellInterface()))
        current->GetCellInterface()->TouchesBegan(touches);
    auto target = m_targetPlayer != 0 ? TargetPlayerLogic() : nullptr;
    if (target != nullptr && target->GetArtifice() != nullptr) target->GetArtifice()->TouchesBegan(touches);
}

void GameLogicBase::TouchesMoved(const engine::TouchSet& touches) {
    if (!m_cellChoiceActive && m_status != EGameStatus::CellAction && m_status != EGameStatus::CellEvent)
        return;
    auto current = CurrentPlayerLogic();
    if (current != nullptr && current->GetArtifice() != nullptr)
        current->GetArtifice()->TouchesMoved(touches);
    if (current != nullptr && CellChoiceInUse(current->GetCellInterface()))
        current->GetCellInterface()->TouchesMoved(touches);
    auto target = m_targetPlayer != 0 ? TargetPlayerLogic() : nullptr;
    if (target != nullptr && target->GetArtifice() != nullptr) target->GetArtifice()->TouchesMoved(touches);
}

void GameLogicBase::TouchesEnded(const engine::TouchSet& touches) {
    if (!m_cellChoiceActive && m_status != EGameStatus::CellAction && m_status != EGameStatus::CellEvent)
        return;
    auto current = CurrentPlayerLogic();
    if (current != nullptr && current->GetArtifice() != nullptr)
        current->GetArtifice()->TouchesEnded(touches);
    if (current != nullptr && CellChoiceInUse(current->GetCellInterface()))
        current->GetCellInterface()->TouchesEnded(touches);
    auto target = m_targetPlayer != 0 ? TargetPlayerLogic() : nullptr;
    if (target != nullptr && target->GetArtifice() != nullptr) target->GetArtifice()->TouchesEnded(touches);
}

// ---------------------------------------------------------------------------------------------------
// Popups

void GameLogicBase::ReleasePopUp() {
    engine::NotificationCenter::getInstance().removeObserver(this, "PopUp");
    m_popUp.reset();
}

void GameLogicBase::HoldPopUp(std::shared_ptr<IMatchPopUp> popUp) {
    m_popUp = std::move(popUp);
    if (m_popUp == nullptr) {
        m_popUpClosed = true;
        return;
    }
    engine::NotificationCenter::getInstance().addObserver(this, &GameLogicBase::DoNotification, "PopUp");
}

void GameLogicBase::DoNotification(engine::Ref* payload) {
    const auto* text = dynamic_cast<const engine::String*>(payload);
    if (text == nullptr || m_popUp == nullptr) return;
    char* end = nullptr;
    const long value = std::strtol(text->getCString(), &end, 10);
    if (end == text->getCString() || value < 0 || value % 2 == 0) return;
    // Only the close number of the popup this machine holds ends its wait.
    if (value == static_cast<long>(m_popUp->GetPopUpCode()) + 1) m_popUpClosed = true;
}

void GameLogicBase::ShowMessage(const std::string& text, float seconds) {
    ReleasePopUp();
    m_popUpClosed = false;
    HoldPopUp(PopUps().ShowAlertText(text, seconds));
}

void GameLogicBase::ShowDecideTurn() {
    ReleasePopUp();
    m_presentationStep = kMatchPopUpShown;
    m_popUpClosed = false;
    const GameStatus& status = Match().GetGameStatus();
    const GamePlayerData* first = Match().GetPlayerDataFromOrder(status.GetFirstOrder());
    const int style = static_cast<int>(MatchRandom::Lrand48() % 3);
    HoldPopUp(PopUps().ShowDecideTurn(first != nullptr ? first->GetPlayerIndex() : 0, style));
}

void GameLogicBase::ShowPlayerSpeaking(int player, int passive, float delay) {
    const GamePlayerData* seat = Match().GetPlayerData(player);
    if (seat == nullptr || seat->GetLordData().GetPassiveType() != passive) return;
    const char* key = nullptr;
    switch (passive) {
        case ELordPassiveKind::DiceMilitary:
            key = "lordpassive_speak_dicemilitary";
            break;
        case ELordPassiveKind::UserConfliction:
            key = "lordpassive_speak_userconfliction";
            break;
        case ELordPassiveKind::InterestBonus:
            key = "lordpassive_speak_interestbonus";
            break;
        case ELordPassiveKind::RandomProperty:
            key = "lordpassive_speak_randomproperty";
            break;
        case ELordPassiveKind::CasinoBonus:
        case ELordPassiveKind::RecruitingBonus:
            key = "lordpassive_speak_casinobonus";
            break;
        case ELordPassiveKind::SiegeDamageBonus:
            key = "lordpassive_speak_siegedamagebonus";
            break;
        case ELordPassiveKind::PropertyBonus:
            key = "lordpassive_speak_propertybonus";
            break;
        case ELordPassiveKind::LastInterestBonus:
            key = "lordpassive_speak_lastinterestbonus";
            break;
        case ELordPassiveKind::IgnoreMisfortune:
            key = "lordpassive_speak_ignoremisfortune";
            break;
        case ELordPassiveKind::ManToManInfiniteHealth:
            key = "lordpassive_speak_mantomaninfinitehealth";
            break;
        case ELordPassiveKind::IncreaseHealthDiceFortune:
            key = "lordpassive_speak_increasehealthdicefortune";
            break;
        case ELordPassiveKind::IncreaseRunLap:
            key = "lordpassive_speak_increaserunlap";
            break;
        case ELordPassiveKind::PoisonGarden:
            key = "lordpassive_speak_poison_garden";
            break;
        case ELordPassiveKind::LibraryDouble:
            key = "lordpassive_speak_library_double";
            break;
        default:
            return;
    }
    m_passiveSpoken = true;
    Pieces().Speak(player, TextManager::Instance()->GetText(key), 2, delay);
}

// ---------------------------------------------------------------------------------------------------
// Replies

bool GameLogicBase::IsRecordOfKind(EReply::Type kind, const IReplyData* record) {
    switch (kind) {
        case EReply::DiceNumber:
            return As<DiceNumberReplyData>(record) != nullptr;
        case EReply::PlayerConflict:
            return As<PlayerConflictReplyData>(record) != nullptr;
        case EReply::Cancel:
            return As<CancelReplyData>(record) != nullptr;
        case EReply::CasinoStart:
            return As<CasinoStartReplyData>(record) != nullptr;
        case EReply::Replay:
            return As<ReplayReplyData>(record) != nullptr;
        case EReply::TurnSync:
            return As<TurnSyncReplyData>(record) != nullptr;
        case EReply::GameReward:
            return As<GameRewardReplyData>(record) != nullptr;
        case EReply::GameFinish:
            return As<GameFinishData>(record) != nullptr;
        case EReply::SystemMessage:
            return As<SystemMessageData>(record) != nullptr;
        default:
            // The seat records: NamedPlayers checks their class.
            if (kind < EReply::DiceNumber || kind > EReply::DegradeFortress) return false;
            {
                const std::vector<int> named = PlayerLogic::NamedPlayers(kind, record);
                return named.empty() || named.front() != -1;
            }
    }
}

void GameLogicBase::OnReplied(EReply::Type kind, std::shared_ptr<IReplyData> data) {
    if (data == nullptr || !IsRecordOfKind(kind, data.get())) {
        engine::logWarning("rules: a reply of kind %d without its record; dropped", static_cast<int>(kind));
        return;
    }
    if (kind == EReply::GameFinish) {
        m_systemMessageBlocked = true;
    } else if (kind == EReply::Emoticon) {
        const auto* emoticon = As<EmoticonData>(data.get());
        UI().showEmoticon(emoticon->player, emoticon->emoticon);
        return;
    } else if (kind == EReply::SystemMessage) {
        if (m_systemMessageBlocked) return;
        m_systemMessage = std::make_shared<SystemMessageData>(*As<SystemMessageData>(data.get()));
        return;
    }
    if (GetCommunicorType(kind) == ECommunicator::Nobody) {
        // Nothing takes it here: queued, it would hold back every reply behind it.
        engine::logWarning("rules: a reply of kind %d has no taker in this match; dropped",
                           static_cast<int>(kind));
        return;
    }
    if (!m_queue.Put({kind, std::move(data)}))
        engine::logWarning("rules: the same reply of kind %d arrived twice; kept once",
                           static_cast<int>(kind));
}

int GameLogicBase::GetCommunicorType(EReply::Type kind) const {
    if (kind < EReply::DiceNumber || kind > EReply::DegradeFortress) return ECommunicator::Nobody;
    switch (kind) {
        case EReply::DiceNumber:
        case EReply::PlayerConflict:
        case EReply::Invalidate:
        case EReply::TurnSync:
        case EReply::GameFinish:
            return ECommunicator::Logic;
        case EReply::Replay:
        case EReply::GameReward:
        case EReply::SystemMessage:
        case EReply::Emoticon:
            return ECommunicator::Nobody;
        default:
            return ECommunicator::Players;
    }
}

void GameLogicBase::CheckCommunicationData(int target) {
    const ReplyDataQueue::_ELEMENT head = m_queue.First();
    if (head.kind == EReply::Empty) return;
    if (GetCommunicorType(head.kind) != target) return;
    const bool taken = target == ECommunicator::Logic ? UpdateCommunicationData(head.kind, head.data.get())
                                                      : DeliverCommunicationData(head.kind, head.data.get());
    if (taken) {
        UpdateGameData(m_queue.Pop());
        return;
    }
    if (target != ECommunicator::Players) return;
    // A reply for a seat that takes no part in the current exchange would wait for ever.
    const std::vector<int> named = PlayerLogic::NamedPlayers(head.kind, head.data.get());
    bool party = named.empty();
    for (int player : named) {
        if (player != 0 &&
            (player == m_currentPlayer || player == m_targetPlayer || player == m_revivalPlayer))
            party = true;
    }
    if (!party) {
        engine::logWarning("rules: a reply of kind %d names seat %d, which takes no part now; dropped",
                           static_cast<int>(head.kind), named.front());
        m_queue.Pop();
    }
}

bool GameLogicBase::DropStaleControllerReply() {
    const ReplyDataQueue::_ELEMENT head = m_queue.First();
    if (head.kind == EReply::Empty || GetCommunicorType(head.kind) != ECommunicator::Players) return false;
    if (DeliverCommunicationData(head.kind, head.data.get())) {
        UpdateGameData(m_queue.Pop());
        return true;
    }
    engine::logWarning("rules: a reply of kind %d arrived when no seat waits for one; dropped",
                       static_cast<int>(head.kind));
    m_queue.Pop();
    return true;
}

bool GameLogicBase::DeliverCommunicationData(EReply::Type kind, IReplyData* reply) {
    bool taken = false;
    if (m_targetPlayer != 0) {
        if (auto target = TargetPlayerLogic()) taken = target->UpdateCommunicationData(kind, reply) || taken;
    }
    if (auto current = CurrentPlayerLogic()) taken = current->UpdateCommunicationData(kind, reply) || taken;
    return taken;
}

bool GameLogicBase::UpdateCommunicationData(EReply::Type kind, IReplyData* reply) {
    switch (kind) {
        case EReply::DiceNumber: {
            const auto* dice = As<DiceNumberReplyData>(reply);
            m_diceReply = std::make_shared<DiceNumberReplyData>(*dice);
            m_nextArtificeIndex = dice->nextArtificeIndex;
            m_taxArtifice = dice->tollArtifice != 0;
            m_gardenAmount = dice->gardenRecovery;
            Writer().SetEvenOddRestCount(dice->evenOddRestCount, m_currentPlayer);
            if (auto current = CurrentPlayerLogic()) current->SetCasinoHint(dice->casinoHint);
            return true;
        }
        case EReply::PlayerConflict:
            m_conflictReply = std::make_shared<PlayerConflictReplyData>(*As<PlayerConflictReplyData>(reply));
            return true;
        case EReply::Invalidate: {
            const auto* invalidate = As<InvalidateReplyData>(reply);
            auto target = GetPlayerLogic(invalidate->target);
            if (target == nullptr || invalidate->target == m_currentPlayer) {
                engine::logWarning("rules: an invalidation names seat %d, which cannot defend; dropped",
                                   invalidate->target);
                return true;
            }
            m_targetPlayer = invalidate->target;
            target->Progress(
                PlayerLogic::Action(PlayerLogic::EAction::DefenceArtifice, invalidate->artifice));
            return true;
        }
        case EReply::TurnSync: {
            if (Camera().IsBusy()) return false;
            Camera().MoveToTop(0.3f);
            const auto* sync = As<TurnSyncReplyData>(reply);
            if (Match().IsNewRound()) {
                const std::vector<int>& order = Match().GetGameStatus().GetTurnOrder();
                for (std::size_t i = 0; i < order.size(); ++i) {
                    const GamePlayerData* seat = Match().GetPlayerData(order[i]);
                    if (seat == nullptr || seat->IsBankruptcy()) continue;
                    const int recovery = i < sync->recovery.size() ? sync->recovery[i] : 0;
                    Effects().PlayRecoveryLife(Pieces().getPosition(order[i]), recovery);
                    Pieces().HappyPlayer(order[i]);
                }
            }
            Next();
            return true;
        }
        case EReply::GameFinish: {
            const auto* finish = As<GameFinishData>(reply);
            m_finishReply = std::make_shared<GameFinishData>(*finish);
            const int local = Match().GetLocalUserId();
            for (std::size_t i = 0; i < finish->ranking.size(); ++i) {
                if (finish->ranking[i] != local) continue;
                MultiGameEndSendDataEye(static_cast<int>(i));
                m_analyticsPending = false;
                break;
            }
            return true;
        }
        default:
            return false;
    }
}

void GameLogicBase::UpdateGameData(const ReplyDataQueue::_ELEMENT& element) {
    IReplyData* reply = element.data.get();
    WritableGameDataAccessor& writer = Writer();
    switch (element.kind) {
        case EReply::FortressMng:
            writer.UpdateFortressManagement(As<FortressMngReplyData>(reply));
            break;
        case EReply::TaxPayment:
            writer.UpdateTaxPayment(As<TaxPaymentReplyData>(reply));
            break;
        case EReply::Nomination: {
            auto current = CurrentPlayerLogic();
            if (current == nullptr || current->GetBattleReply() == nullptr) {
                engine::logWarning("rules: a nomination without the battle it answers; not applied");
                break;
            }
            writer.UpdateBattleResult(current->GetBattleReply().get(), As<NominationReplyData>(reply));
            break;
        }
        case EReply::Book:
            writer.UpdateLibraryResult(As<BookReplyData>(reply));
            break;
        case EReply::Casino:
            writer.UpdateCasinoResult(As<CasinoReplyData>(reply));
            break;
        case EReply::ChangeArtifice:
            writer.UpdateChangingArtifice(As<ChangeArtificeReplyData>(reply));
            break;
        case EReply::Artifice:
            writer.UpdateUsingArtfice(As<ArtificeReplyData>(reply));
            break;
        case EReply::Warp:
            m_taxArtifice = As<WarpReplyData>(reply)->tollArtifice != 0;
            break;
        case EReply::MapWarp: {
            const auto* warp = As<MapWarpReplyData>(reply);
            m_taxArtifice = warp->tollArtifice != 0;
            m_lapsPending = warp->laps > 0;
            m_laps = warp->laps;
            m_gardenAmount = warp->gardenRecovery;
            break;
        }
        case EReply::Steal:
            writer.UpdateSteal(As<StealReplyData>(reply));
            break;
        case EReply::GeneralDisease:
            writer.UpdateGeneralDisease(As<GeneralDiseaseReplyData>(reply));
            break;
        case EReply::PassOut:
            writer.UpdatePassOut(As<PassOutReplyData>(reply));
            break;
        case EReply::TakeFortress:
            writer.UpdateTakingFortress(As<TakeFortressReplyData>(reply));
            break;
        case EReply::TurnSync:
            writer.UpdateTurnSync(As<TurnSyncReplyData>(reply));
            break;
        case EReply::SwapFortress:
            writer.UpdateSwapingFortress(As<SwapFortressReplyData>(reply));
            break;
        case EReply::SiegeBattleResult:
            writer.UpdateSiegeBattleResult(As<SiegeBattleResultReplyData>(reply));
            break;
        case EReply::ManToManBattleResult:
            writer.UpdateManToManBattleResult(As<ManToManBattleResultReplyData>(reply));
            break;
        case EReply::DegradeFortress:
            writer.UpdateDegradeFortress(As<DegradeFortressReplyData>(reply));
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------------
// System messages

void GameLogicBase::CheckSystemMessage() {
    if (m_systemMessage == nullptr || m_systemMessageBlocked) return;
    const std::shared_ptr<SystemMessageData> message = std::move(m_systemMessage);
    m_systemMessage.reset();
    m_systemMessageKind = message->message;
    ShowSystemMessage(message->message, message->player);
    m_status = EGameStatus::SystemMessage;
}

void GameLogicBase::ShowSystemMessage(int kind, int value) {
    TextManager* texts = TextManager::Instance();
    std::string text;
    switch (kind) {
        case EMessage::Error:
            text = FormatString(texts->GetText("alert_error_returnlobby"), value);
            break;
        case EMessage::PlayerLeft: {
            const GamePlayerData* seat = m_writer != nullptr ? Match().GetPlayerData(value) : nullptr;
            text = FormatString(texts->GetText("alert_player_returnlobby"),
                                seat != nullptr ? seat->GetName() : std::string(), value);
            break;
        }
        case EMessage::Kicked:
            text = texts->GetText("alert_kick_returnlobby");
            break;
        case EMessage::Disconnected:
            text = texts->GetText("alert_disconnect_returnlobby");
            break;
        default:
            break;
    }
    ShowMessage(text, 5.0f);
}

void GameLogicBase::UpdateSystemMessage(float /*dt*/) {
    if (!m_popUpClosed) return;
    // Once: the session may drop this logic while it ends the match.
    m_status = EGameStatus::Idle;
    IGameSession& session = Session();
    session.DisconnectToGameServer();
    session.EndGame();
    session.ChangeScene(3, true);
}

// ---------------------------------------------------------------------------------------------------
// The turn hand-over

void GameLogicBase::ReadyForNext() {
    DumpStatus();
    m_taxArtifice = false;
    m_gardenAmount = 0;
    m_ownFortressReached = false;
    m_releaseOnTax = true;
    m_presentationStep = kNothingStarted;
    if (auto current = CurrentPlayerLogic()) current->Clear();
    if (m_targetPlayer != 0) {
        if (auto target = TargetPlayerLogic()) target->Clear();
        m_targetPlayer = 0;
    }
    // A revival still offered at the end of the turn is withdrawn.
    if (m_revivalPlayer != 0) {
        if (auto revival = RevivalPlayerLogic()) revival->Clear();
        m_revivalPlayer = 0;
    }
    m_diceReply.reset();
    if (m_currentPlayer != 0) {
        Pieces().TurnFinish(m_currentPlayer);
        UI().SetTurn(m_currentPlayer, false);
    }
    m_preBattleAsked = false;
    m_preBattleAnswered = false;
    m_fightChosen = false;
    m_cellChoiceActive = false;
    m_exhaustionShown = false;
    m_replyWait = 0.0f;

    if (m_diceEvent.IsOneMore() && !Match().IsBankruptcyPlayerIndex(m_currentPlayer)) {
        Next();
        return;
    }
    Match().UpdateOrder();
    if (CheckWinnerFromTurn()) {
        if (GameCommunicator* communicator = Communicator()) communicator->WaitForGameFinish();
        m_status = EGameStatus::CheckGameFinish;
    } else {
        RequestSyncTurn();
        m_status = EGameStatus::ReadyForNext;
    }
}

void GameLogicBase::RequestSyncTurn() {
    if (GameCommunicator* communicator = Communicator()) communicator->SyncTurn(Match().GetLocalUserId());
}

void GameLogicBase::UpdateReadyForNext(float dt) {
    DropStaleControllerReply();
    CheckCommunicationData(ECommunicator::Logic);
    if (m_finishReply != nullptr) {
        Finish();
        return;
    }
    if (m_status != EGameStatus::ReadyForNext) return;
    m_replyWait += dt;
    if (m_replyWait >= kReplyWaitSeconds) {
        engine::logWarning("rules: no turn hand-over reply after %.0f s; the next turn starts without it",
                           static_cast<double>(kReplyWaitSeconds));
        m_replyWait = 0.0f;
        Next();
    }
}

void GameLogicBase::Next() {
    m_passiveSpoken = false;
    m_replyWait = 0.0f;
    const GamePlayerData* seat = Match().GetPlayerDataFromOrder(Match().GetGameStatus().GetCurrentOrder());
    m_currentPlayer = seat != nullptr ? seat->GetPlayerIndex() : 0;
    GameFinishWarning();
}

void GameLogicBase::DumpStatus() {
    const GamePlayingData& match = Match();
    MatchTrace& trace = StatusTrace();
    std::string block =
        FormatPrintf("Index %d(CurrentPlayer %d, Turn %d, Recruiting %d)\n", trace.NextIndex(),
                     m_currentPlayer, match.GetGameStatus().GetRound(), match.GetRecruitingMilitary());
    for (int player : match.GetGameStatus().GetTurnOrder()) {
        const GamePlayerData* seat = match.GetPlayerData(player);
        if (seat == nullptr) continue;
        block += FormatPrintf("Player %d : Military(%d), TotalMilitary(%d)\n", player, seat->GetMilitary(),
                              seat->GetTotalMilitary());
        for (int id : seat->GetGeneralList()) {
            const GameGeneralData* general = match.GetGeneralData(player, id);
            if (general == nullptr) continue;
            block += FormatPrintf("    General %d : HP(%d), Strength(%d), Intellect(%d)\n", id,
                                  general->GetHP(), general->GetStrength(), general->GetIntellect());
        }
        for (int id : seat->GetFortressList()) {
            const GameFortressData* fortress = match.GetFortressData(id);
            if (fortress == nullptr) continue;
            block += FormatPrintf(
                "    Fortress %d : Owner(%d), Military(%d), United(%d), Size(%d), Tax(%d), "
                "InterestRate(%d)\n",
                id, fortress->GetOwnerPlayerIndex(), fortress->GetMilitary(), fortress->GetUnitedCount(),
                fortress->GetSize(), fortress->GetTaxValue(), fortress->GetInterestValue());
        }
    }
    trace.Append(block);
}
