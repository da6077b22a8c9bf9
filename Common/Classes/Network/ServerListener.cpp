/*
 * Links a running match to the game server. Game actions go out as MessageManager requests,
 * completed with the room number or user id that the context's callbacks give at that moment; in
 * the other direction, payloads and the loss of the connection arrive through OnNotificed once
 * Activate has registered the listener. Finish and reward data are held as pending until the game
 * asks for them, then handed on once through Reply. The casino step and the battle type are kept
 * here between calls.
 */
#include "Common/Classes/Network/ServerListener.h"

#include <cstring>

#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Manager/MessageManager.h"

ServerListener::ServerListener(GameCommunicator* communicator, ServerListenerContext context)
    : ICommunicationListener(communicator), m_context(std::move(context)) {}

ServerListener::~ServerListener() {
    Deactivate();
}

void ServerListener::Activate() {
    MessageManager* messages = MessageManager::Instance();
    // Unregistering first keeps a repeated Activate from registering the listener twice.
    messages->UnregisterObjerver(this);
    messages->RegisterObjerver(this);
    m_active = true;
}

void ServerListener::Deactivate() {
    // Also runs from the destructor, when the manager may already be gone; HasInstance is asked
    // first so that Instance is not called then. A second call finds m_active false and does
    // nothing.
    if (m_active && MessageManager::HasInstance()) MessageManager::Instance()->UnregisterObjerver(this);
    m_active = false;
}

int ServerListener::Room() const {
    // Without a callback the room is 0, the value that _RoomInfo uses for no room. Asking on each
    // request means that a change of room needs no update here.
    return m_context.roomNumber ? m_context.roomNumber() : 0;
}

int ServerListener::Uid() const {
    return m_context.userId ? m_context.userId() : 0;
}

const GamePlayingData* ServerListener::Match() const {
    // May be null, so callers test the match before looking up a seat or a fortress.
    return m_context.match ? m_context.match() : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Requests

void ServerListener::DiceNumber(int player, bool perfect, int bet, int zone) {
    // Cleared before the seat is checked, so a throw by a seat that is not local resets it too.
    m_drawnArtifice = 0;
    const GamePlayingData* match = Match();
    const GamePlayerData* seat = match != nullptr ? match->GetPlayerData(player) : nullptr;
    // Only a local seat's throw is sent; with no match or no such seat nothing goes out.
    if (seat == nullptr || seat->GetType() != EPlayerType::Local) return;
    MessageManager::Instance()->DiceControl(player, perfect, Room(), bet, zone);
}

// Nothing is sent for this step.
void ServerListener::ConflictWinner(int) {}

void ServerListener::Rest(int player) {
    MessageManager::Instance()->Rest(player, Room());
}

void ServerListener::FortressManagement(int player, int fortress, int size) {
    const GamePlayingData* match = Match();
    const GameFortressData* record = match != nullptr ? match->GetFortressData(fortress) : nullptr;
    // The after-battle request is used only for a fortress on record that is still and whose size
    // would change. If the size stays the same, or no match or record is available, the ordinary
    // request goes out.
    if (record != nullptr && record->IsStill() && size != record->GetSize()) {
        MessageManager::Instance()->AfterBattleManageFortress(player, Room(), fortress, size);
    } else {
        MessageManager::Instance()->ManageFortress(player, Room(), fortress, size);
    }
}

void ServerListener::TaxPayment(int player, int value) {
    MessageManager::Instance()->TaxPayment(player, Room(), value);
}

// Remembers the battle type and sends with the attack flag set. Nomination sends through the same
// path with the flag cleared and leaves the remembered type alone.
void ServerListener::Battle(int battle, int player, int a, int b) {
    m_battleType = battle;
    SendBattle(battle, player, a, b, true);
}

void ServerListener::Nomination(int battle, int player, int a, int b) {
    SendBattle(battle, player, a, b, false);
}

void ServerListener::SendBattle(int battle, int player, int a, int b, bool attack) {
    // The builders take the second value first.
    MessageManager* messages = MessageManager::Instance();
    // Battle(EBattle::Normal, 1, 20, 30) in room 7 becomes NormalBattle(1, 7, 30, true, 20). A
    // battle type without a case sends nothing.
    switch (battle) {
        case EBattle::ManToMan:
            messages->ManToManBattle(player, Room(), b, attack, a);
            break;
        case EBattle::Normal:
            messages->NormalBattle(player, Room(), b, attack, a);
            break;
        case EBattle::Siege:
            messages->SiegeBattle(player, Room(), b, attack, a);
            break;
        default:
            break;
    }
}

void ServerListener::CasinoStart(int player) {
    MessageManager::Instance()->CasinoStart(player, Room());
}

void ServerListener::Casino(int player, int bowl) {
    // The request takes a short, so bowl has to fit in 16 bits.
    MessageManager::Instance()->Casino(player, Room(), static_cast<short>(bowl));
}

void ServerListener::Book(int player) {
    MessageManager::Instance()->Library(player, Room());
}

void ServerListener::ChangeArtifice(int player, bool replace) {
    MessageManager::Instance()->ChangeArtifice(player, Room(), replace);
}

void ServerListener::Artifice(int player, int artifice, bool flag) {
    MessageManager::Instance()->UseArtifice(player, Room(), artifice, flag);
}

void ServerListener::Warp(int player, int x, int y) {
    MessageManager::Instance()->ArtificeWarp(player, Room(), x, y);
}

void ServerListener::MapWarp(int player, int x, int y) {
    MessageManager::Instance()->MapWarp(player, Room(), x, y);
}

void ServerListener::UpgradeFortress(int player, int x, int y) {
    MessageManager::Instance()->ArtificeUpgradeFortress(player, Room(), x, y);
}

void ServerListener::RecruitingFortress(int player, int x, int y) {
    MessageManager::Instance()->ArtificeRecruitingFortress(player, Room(), x, y);
}

void ServerListener::Steal(int player, int target) {
    MessageManager::Instance()->ArtificeSteal(player, Room(), target);
}

void ServerListener::GeneralDisease(int player, int target) {
    MessageManager::Instance()->ArtificeGeneralDisease(player, Room(), target);
}

void ServerListener::PassOut(int player, int target) {
    MessageManager::Instance()->ArtificePassOut(player, Room(), target);
}

void ServerListener::TakeFortress(int player, int target, int x, int y) {
    MessageManager::Instance()->ArtificeTakeFortress(player, Room(), target, x, y);
}

void ServerListener::SwapFortress(int player, int, int ownX, int ownY, int enemyX, int enemyY) {
    // The two fortresses name the target; it is not sent.
    MessageManager::Instance()->ArtificeSwapFortress(player, Room(), ownX, ownY, enemyX, enemyY);
}

void ServerListener::DegradeFortress(int player, int target, int x, int y) {
    MessageManager::Instance()->ArtificeDegradeFortress(player, Room(), target, x, y);
}

void ServerListener::WaitForGameFinish() {}

void ServerListener::Replay() {
    // Identifies the sender by user id, not by player number as the turn requests do; Betting and
    // Emoticon do the same.
    MessageManager::Instance()->ReplayUser(Uid(), Room());
}

void ServerListener::Sync(int player) {
    MessageManager::Instance()->SyncTurn(player, Room());
}

void ServerListener::Betting(int value) {
    MessageManager::Instance()->Betting(Uid(), Room(), value);
}

void ServerListener::Emoticon(int emoticon) {
    // Only the low eight bits survive: 255 goes out unchanged, 256 would go out as 0.
    MessageManager::Instance()->Emoticon(Uid(), Room(), static_cast<unsigned char>(emoticon));
}

void ServerListener::GoodByeSync(int player) {
    MessageManager::Instance()->GoodByeSync(player, Room());
}

void ServerListener::DoNotUseBluff(int player) {
    MessageManager::Instance()->DoNotUseBluff(player, Room());
}

void ServerListener::DoNotUseImpregnable(int player) {
    MessageManager::Instance()->DoNotUseImpregnable(player, Room());
}

// The second argument is not part of the request.
void ServerListener::SiegeBattleStart(int player, int) {
    MessageManager::Instance()->SiegeBattleStart(player, Room());
}

// ---------------------------------------------------------------------------------------------------
// The casino steps and the battle results

bool ServerListener::UpdateCasinoReward(int result) {
    // Three wins in a row climb from 0 through the three entries of kCasinoSteps; the first two
    // return false and the third returns true. A loss returns true and drops the step to 0, while
    // a stop returns true and keeps the step reached.
    switch (result) {
        case kCasinoLose:
            m_casinoRewardStep = 0;
            return true;
        case kCasinoStop:
            return true;
        case kCasinoWin:
            if (m_casinoRewardStep == 0) {
                m_casinoRewardStep = kCasinoSteps[0];
                return false;
            }
            if (m_casinoRewardStep == kCasinoSteps[0]) {
                m_casinoRewardStep = kCasinoSteps[1];
                return false;
            }
            if (m_casinoRewardStep == kCasinoSteps[1]) {
                m_casinoRewardStep = kCasinoSteps[2];
                return true;
            }
            // A further win at the last step changes nothing and returns false.
            return false;
        default:
            return false;
    }
}

// The server's 1, -1 and 0 become 1, 2 and 0 for the client; a value outside these also becomes 0.
// ConvertToServerBattleResult is the inverse for the three.
int ServerListener::ConvertToClientBattleResult(int server) {
    if (server == 1) return 1;
    if (server == -1) return 2;
    return 0;
}

int ServerListener::ConvertToServerBattleResult(int client) {
    if (client == 1) return 1;
    if (client == 2) return -1;
    return 0;
}

void ServerListener::ReplyGameFinish() {
    if (m_pendingFinish == nullptr) return;
    // The pointer is taken out of the member before Reply runs, so a call that comes back here
    // during the reply finds nothing pending and the result is not delivered twice.
    std::shared_ptr<GameFinishData> finish = std::move(m_pendingFinish);
    m_pendingFinish.reset();
    Reply(EReply::GameFinish, finish);
}

void ServerListener::ReplyGameRewardReplyData() {
    if (m_pendingReward == nullptr) return;
    // Same order as in ReplyGameFinish: the member is emptied first, then the reply goes out.
    std::shared_ptr<GameRewardReplyData> reward = std::move(m_pendingReward);
    m_pendingReward.reset();
    Reply(EReply::GameReward, reward);
}

void ServerListener::SystemMessage(int kind, int value) {
    Reply(EReply::SystemMessage, std::make_shared<SystemMessageData>(kind, value));
}

// The type decides what data points to: a payload record, or the name of the server whose
// connection was lost. It must therefore be checked before either cast.
void ServerListener::OnNotificed(ENetworkNoti::Type type, const void* data) {
    if (data == nullptr) return;
    if (type == ENetworkNoti::Payload) {
        // A payload does not name its origin here, so the manager is asked; those of other servers
        // are dropped.
        if (MessageManager::GetNotificationSource() != MessageManager::GAME_SERVER) return;
        OnPayload(*static_cast<const ServerProtocol::_payload*>(data));
        return;
    }
    // Only the game server's disconnection reaches the game, as system message kind 3; the names
    // are compared by content.
    if (type == ENetworkNoti::Disconnected &&
        std::strcmp(static_cast<const char*>(data), MessageManager::GAME_SERVER) == 0) {
        SystemMessage(3, 0);
    }
}
